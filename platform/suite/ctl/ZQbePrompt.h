#pragma once

// The query-by-example prompt: a modal form with one row per field that the
// dataset offers (title, operator, value) and Aceptar / Cancelar, plus
// "Quitar filtro" when allowed. Aceptar builds the condition and closes with
// mrOk; a value that does not fit its field is reported and the prompt stays
// open for correction. "Quitar filtro" closes with mrAll (run the base query).
//
// Component names, for scripts: "CmbOperator<FIELD>" and "EdtValor<FIELD>"
// per row, "BtnAceptar", "BtnCancelar", "BtnQuitarFiltro".

#include "platform/suite/ctl/QbeCondition.h"
#include "platform/vcl/Form.h"

#include <QList>
#include <QString>

class TDataSet;
class TComboBox;
class TEdit;

class TZQbePrompt : public TForm {
public:
    TZQbePrompt(TComponent* owner, const TDataSet& dataSet, const TQbeOptions& options, bool permiteFiltro);

    // The terms as the rows stand.
    QList<TQbeTerm> Terms() const;
    // The condition Aceptar built.
    const QString& Condition() const { return condition_; }

    static QString OperatorComboName(const QString& fieldName);
    static QString ValueEditName(const QString& fieldName);

private:
    struct Row {
        QString fieldName;
        TComboBox* operatorCombo = nullptr;
        TEdit* valueEdit = nullptr;
    };
    void AddRow(TControl* parent, const class TField* field, int top);
    void AddButtons(int top, bool permiteFiltro);
    void Accept();

    const TDataSet& dataSet_;
    TQbeOptions options_;
    QList<Row> rows_;
    QString condition_;
};
