#include "platform/suite/ctl/ZNotas.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZNotasDialog.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

TZNotas::TZNotas(TComponent* owner) : TSpeedButton(owner) {}

TZNotas::~TZNotas()
{
    SetDataSet(nullptr);
    SetRemoteServer(nullptr);
}

void TZNotas::SetDataSet(TDataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->RemoveFreeNotification(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->FreeNotification(this);
}

TDispatchConnection* TZNotas::RemoteServer() const
{
    if (remoteServer_)
        return remoteServer_;
    if (const auto* client = dynamic_cast<const TClientDataSet*>(dataSet_))
        return client->RemoteServer();
    return nullptr;
}

void TZNotas::SetRemoteServer(TDispatchConnection* connection)
{
    if (remoteServer_ == connection)
        return;
    if (remoteServer_)
        remoteServer_->RemoveFreeNotification(this);
    remoteServer_ = connection;
    if (remoteServer_)
        remoteServer_->FreeNotification(this);
}

TDispatchConnection* TZNotas::Connection() const
{
    TDispatchConnection* connection = RemoteServer();
    if (!connection)
        throw EDatabaseError(QStringLiteral("%1: no tiene conexión con el servidor").arg(Name()));
    return connection;
}

QString TZNotas::Llave() const
{
    if (!dataSet_ || !dataSet_->Active())
        return {};
    return dataSet_->FieldByName(campo_)->AsString();
}

QString TZNotas::LeerNota(const QString& llave)
{
    QList<TDispatchConnection::TDispArg> args{{forma_, false}, {llave, false}, {QString(), true}};
    Connection()->Invoke(QStringLiteral("LeerNota"), args);
    return args.at(2).value.toString();
}

void TZNotas::GuardarNota(const QString& llave, const QString& nota)
{
    QList<TDispatchConnection::TDispArg> args{{forma_, false}, {llave, false}, {nota, false}};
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
        TZNotasDialog dialog(nullptr, tituloForma_, LeerNota(llave),
                             [this, llave](const QString& nota) { GuardarNota(llave, nota); });
        dialog.ShowModal();
    });
}

void TZNotas::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation != TOperation::Remove)
        return;
    if (component == dataSet_)
        dataSet_ = nullptr;
    if (component == remoteServer_)
        remoteServer_ = nullptr;
}
