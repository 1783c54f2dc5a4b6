#include "platform/suite/ctl/ZNotas.h"

#include "platform/suite/ctl/DataSetConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/NoteDialog.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

#include <QStringList>

TZNotas::TZNotas(TComponent* owner) : TSpeedButton(owner) {}

void TZNotas::SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

TDispatchConnection* TZNotas::RemoteServer() const
{
    return remoteServer_ ? remoteServer_ : RemoteServerOf(dataSet_);
}

void TZNotas::SetRemoteServer(TDispatchConnection* connection) { remoteServer_ = connection; }

TDispatchConnection* TZNotas::Connection() const
{
    TDispatchConnection* connection = RemoteServer();
    if (!connection)
        throw EDatabaseError(QStringLiteral("%1: no tiene conexión con el servidor").arg(Name()));
    return connection;
}

QString TZNotas::FormaDeNotas() const
{
    return forma_.isEmpty() ? programa_ : forma_;
}

QList<TField*> TZNotas::CamposLlave() const
{
    QStringList nombres = campo_.split(u';', Qt::SkipEmptyParts);
    for (const TIndexDef& index : dataSet_->IndexDefs())
        if (nombres.isEmpty() && index.Unique)
            nombres = index.Fields;
    QList<TField*> campos;
    for (const QString& nombre : nombres)
        if (!nombre.trimmed().isEmpty())
            campos.append(dataSet_->FieldByName(nombre.trimmed()));
    if (campos.isEmpty())
        throw Exception(QStringLiteral("%1: no tiene campos llave para las notas").arg(Name()));
    return campos;
}

QString TZNotas::Llave() const
{
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        throw Exception(QStringLiteral("No hay registro seleccionado"));
    QStringList valores;
    for (const TField* campo : CamposLlave()) {
        if (campo->IsNull())
            throw Exception(QStringLiteral("El registro no tiene valor en «%1»; sus notas no se pueden abrir")
                                .arg(campo->DisplayLabel()));
        valores.append(campo->AsString());
    }
    return valores.join(u';');
}

QString TZNotas::LeerNota(const QString& llave)
{
    QList<TDispatchConnection::TDispArg> args{{FormaDeNotas(), false}, {llave, false}, {QString(), true}};
    Connection()->Invoke(QStringLiteral("LeerNota"), args);
    return args.at(2).value.toString();
}

void TZNotas::GuardarNota(const QString& llave, const QString& nota)
{
    QList<TDispatchConnection::TDispArg> args{{FormaDeNotas(), false}, {llave, false}, {nota, false}};
    Connection()->Invoke(QStringLiteral("GuardarNota"), args);
}

void TZNotas::Click()
{
    TSpeedButton::Click();
    RunHandler([this] {
        if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty()) {
            ShowMessage(QStringLiteral("No hay registro seleccionado"));
            return;
        }
        const QString llave = Llave();
        TNoteDialog dialog(nullptr, tituloForma_, LeerNota(llave),
                             [this, llave](const QString& nota) { GuardarNota(llave, nota); });
        dialog.ShowModal();
    });
}
