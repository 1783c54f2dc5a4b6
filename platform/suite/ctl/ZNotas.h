#pragma once

// A speed button that opens the notes of the current record: the server
// keeps one note per form (Forma, else the program the button works for)
// and key (the record's values of its key fields, joined by ";"), read and
// written through the connection's late-bound methods "LeerNota" (form,
// key, note by reference) and "GuardarNota" (form, key, note).

#include "platform/vcl/SpeedButton.h"

#include <QList>
#include <QString>

class TDataSet;
class TDispatchConnection;
class TField;

class TZNotas : public TSpeedButton {
public:
    explicit TZNotas(TComponent* owner = nullptr);

    // Dropped when the dataset is freed.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    // The key fields, separated by ";"; empty: the fields of the dataset's
    // unique index.
    const QString& Campo() const { return keyFieldNames_; }
    void SetCampo(const QString& field) { keyFieldNames_ = field; }
    // Caption of the notes window.
    const QString& TituloForma() const { return windowCaption_; }
    void SetTituloForma(const QString& caption) { windowCaption_ = caption; }
    // The form the notes belong to.
    const QString& Forma() const { return form_; }
    void SetForma(const QString& form) { form_ = form; }
    // The program code, used when no Forma is given.
    const QString& Programa() const { return program_; }
    void SetPrograma(const QString& program) { program_ = program; }

    // The connection the methods run on: the one set here, else the remote
    // server of DataSet when that is a client dataset.
    TDispatchConnection* RemoteServer() const;
    void SetRemoteServer(TDispatchConnection* connection);

    // The current record's values of the key fields, as text joined by ";".
    // Throws, with a message for the user, when there is no current record
    // or a key field is empty.
    QString RecordKey() const;
    QString ReadNote(const QString& key);
    void SaveNote(const QString& key, const QString& note);

    // Opens the notes window for the current record; an inactive or empty
    // dataset shows "No hay registro seleccionado", a record without its
    // key says which field is missing.
    void Click() override;

protected:

private:
    TDispatchConnection* Connection() const;
    QString NotesForm() const;
    QList<TField*> KeyFields() const;

    TReference<TDataSet> dataSet_{this};
    QString keyFieldNames_;
    QString windowCaption_;
    QString form_;
    QString program_;
    TReference<TDispatchConnection> remoteServer_{this};
};
