#pragma once

// A speed button that carries a lookup definition: the lookup query, the
// columns to take from the chosen row and the fields that receive them, the
// column titles, the dialog's caption and the dataset that is written.

#include "platform/rtl/StringList.h"
#include "platform/vcl/SpeedButton.h"

#include <QString>

class TDataSet;
class TDispatchConnection;

class TZPField : public TSpeedButton {
public:
    explicit TZPField(TComponent* owner = nullptr);

    // Query columns, target field names and column captions, line by line.
    TStringList& Variables() { return variables_; }
    TStringList& Destino() { return destino_; }
    TStringList& Titulos() { return titulos_; }
    // The lookup query, filled at run time (usually by AssignSQL or the click handler).
    TStringList& SQL() { return sql_; }
    // The values of the last accepted row, in the order of Variables.
    TStringList& Valores() { return valores_; }
    const TStringList& Variables() const { return variables_; }
    const TStringList& Destino() const { return destino_; }
    const TStringList& Titulos() const { return titulos_; }
    const TStringList& SQL() const { return sql_; }
    const TStringList& Valores() const { return valores_; }

    const QString& Titulo() const { return titulo_; }
    void SetTitulo(const QString& titulo) { titulo_ = titulo; }
    // The dataset that receives the values; dropped when it is freed.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    const QString& DataBaseName() const { return dataBaseName_; }
    void SetDataBaseName(const QString& name) { dataBaseName_ = name; }
    // Optional column whose value of the accepted row goes to LookUpValue.
    const QString& LookUpField() const { return lookUpField_; }
    void SetLookUpField(const QString& field) { lookUpField_ = field; }
    const QString& LookUpValue() const { return lookUpValue_; }
    void SetLookUpValue(const QString& value) { lookUpValue_ = value; }

    // The connection the lookup query runs on: the one set here, else the
    // remote server of DataSet when that is a client dataset, else none.
    TDispatchConnection* RemoteServer() const;
    void SetRemoteServer(TDispatchConnection* connection);

    // Asked to fill SQL, with the button as sender.
    TNotifyEvent AssignSQL;
    // Runs AssignSQL when it is set.
    void DoAssignSQL();

protected:

private:
    TStringList variables_;
    TStringList destino_;
    TStringList titulos_;
    TStringList sql_;
    TStringList valores_;
    QString titulo_;
    TReference<TDataSet> dataSet_{this};
    QString dataBaseName_;
    QString lookUpField_;
    QString lookUpValue_;
    TReference<TDispatchConnection> remoteServer_{this};
};
