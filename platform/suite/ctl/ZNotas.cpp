/*
 * Turns the current record into a text key and moves its note between the server and a modal
 * dialog. A click checks the dataset, builds the key, reads the note and gives the dialog a
 * callback that saves under that same key. Reading and saving share NotesForm() for the form
 * argument and Connection() for the link, which throws where RemoteServer() would return null.
 */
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

QString TZNotas::NotesForm() const
{
    return form_.isEmpty() ? program_ : form_;
}

// Uses dataSet_ without a null check; RecordKey tests it before calling here.
QList<TField*> TZNotas::KeyFields() const
{
    QStringList names = keyFieldNames_.split(u';', Qt::SkipEmptyParts);
    // Once names is filled, by the configured list or by an earlier unique index, later indexes
    // are passed over, so the first unique index with fields wins.
    for (const TIndexDef& index : dataSet_->IndexDefs())
        if (names.isEmpty() && index.Unique)
            names = index.Fields;
    QList<TField*> fields;
    for (const QString& name : names)
        if (!name.trimmed().isEmpty())
            fields.append(dataSet_->FieldByName(name.trimmed()));
    // A configured list of blanks alone also ends here: it suppresses the index fallback but
    // yields no field.
    if (fields.isEmpty())
        throw Exception(QStringLiteral("%1: no tiene campos llave para las notas").arg(Name()));
    return fields;
}

QString TZNotas::RecordKey() const
{
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
        throw Exception(QStringLiteral("No hay registro seleccionado"));
    QStringList values;
    for (const TField* field : KeyFields()) {
        // A null would otherwise join as an empty piece. Key fields holding 12 and A give "12;A".
        if (field->IsNull())
            throw Exception(QStringLiteral("El registro no tiene valor en «%1»; sus notas no se pueden abrir")
                                .arg(field->DisplayLabel()));
        values.append(field->AsString());
    }
    return values.join(u';');
}

QString TZNotas::ReadNote(const QString& key)
{
    QList<TDispatchConnection::TDispArg> args{{NotesForm(), false}, {key, false}, {QString(), true}};
    Connection()->Invoke(QStringLiteral("LeerNota"), args);
    // The third argument is passed by reference, so the note is taken from args after the call,
    // not from a return value.
    return args.at(2).value.toString();
}

void TZNotas::SaveNote(const QString& key, const QString& note)
{
    QList<TDispatchConnection::TDispArg> args{{NotesForm(), false}, {key, false}, {note, false}};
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
        // The callback copies this key, so a save goes to the record the note was read for even if
        // the dataset moves meanwhile.
        const QString key = RecordKey();
        TNoteDialog dialog(nullptr, windowCaption_, ReadNote(key),
                           [this, key](const QString& note) { SaveNote(key, note); });
        dialog.ShowModal();
    });
}
