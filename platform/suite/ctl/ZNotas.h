#pragma once

// A speed button that opens the notes of the current record: the server
// keeps one note per form (Forma, else the program the button works for)
// and key (the record's values of its key fields, joined by ";"), read and
// written through the connection's late-bound methods "LeerNota" (forma,
// llave, nota by reference) and "GuardarNota" (forma, llave, nota).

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
    const QString& Campo() const { return campo_; }
    void SetCampo(const QString& campo) { campo_ = campo; }
    // Caption of the notes window.
    const QString& TituloForma() const { return tituloForma_; }
    void SetTituloForma(const QString& titulo) { tituloForma_ = titulo; }
    // The form the notes belong to.
    const QString& Forma() const { return forma_; }
    void SetForma(const QString& forma) { forma_ = forma; }
    // The program code, used when no Forma is given.
    const QString& Programa() const { return programa_; }
    void SetPrograma(const QString& programa) { programa_ = programa; }

    // The connection the methods run on: the one set here, else the remote
    // server of DataSet when that is a client dataset.
    TDispatchConnection* RemoteServer() const;
    void SetRemoteServer(TDispatchConnection* connection);

    // The current record's values of the key fields, as text joined by ";".
    // Throws, with a message for the user, when there is no current record
    // or a key field is empty.
    QString Llave() const;
    QString LeerNota(const QString& llave);
    void GuardarNota(const QString& llave, const QString& nota);

    // Opens the notes window for the current record; an inactive or empty
    // dataset shows "No hay registro seleccionado", a record without its
    // key says which field is missing.
    void Click() override;

protected:

private:
    TDispatchConnection* Connection() const;
    QString FormaDeNotas() const;
    QList<TField*> CamposLlave() const;

    TReference<TDataSet> dataSet_{this};
    QString campo_;
    QString tituloForma_;
    QString forma_;
    QString programa_;
    TReference<TDispatchConnection> remoteServer_{this};
};
