#pragma once

// The query-by-example button. Bound to a client dataset, it remembers the
// dataset's command text as its base query (Inicializar) and re-opens the
// dataset with the base query followed by a condition (Zquery), never adding
// one condition to another. Its click opens a prompt with one row per field
// of the dataset whose values become a filter on the query's output columns
// (ApplyFilter, see QbeCondition.h). A run whose open fails puts the
// dataset back as it stood, open with its earlier command text, and passes
// the error on.

#include "platform/suite/ctl/QbeCondition.h"
#include "platform/vcl/SpeedButton.h"

#include <QString>

class TDataSet;
class XClientDataSet;

class TZXDBQbe : public TSpeedButton {
public:
    explicit TZXDBQbe(TComponent* owner = nullptr);

    // Binds the button to `dataSet`; dropped when the dataset is freed.
    // Conditions need the suite's client dataset. The base query is taken by
    // the next Inicializar (or the first Zquery).
    void SetDataset(TDataSet* dataSet);
    TDataSet* Dataset() const { return dataSet_; }

    // Tag (inherited): 1 when the base query already holds WHERE, else 0;
    // callers of Zquery choose their condition's first word by it.

    // The format the prompt reads typed dates with.
    const QString& FormatoFecha() const { return dateFormat_; }
    void SetFormatoFecha(const QString& format) { dateFormat_ = format; }
    // Clicking opens the prompt only while the button is active.
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // The prompt offers "Quitar filtro", which runs the base query unchanged.
    bool PermiteFiltro() const { return allowFilter_; }
    void SetPermiteFiltro(bool allow) { allowFilter_ = allow; }
    // On: Zquery always re-reads the rows. Off: an open dataset whose command
    // text would not change is left as it is.
    bool Refrescar() const { return refresh_; }
    void SetRefrescar(bool refresh) { refresh_ = refresh; }
    // Text columns and typed text values are compared in capitals.
    bool SQLUpperCase() const { return sqlUpperCase_; }
    void SetSQLUpperCase(bool upper) { sqlUpperCase_ = upper; }

    // Takes the dataset's command text as the base query; a command text
    // that Zquery itself produced keeps the base query it came from. With
    // `abrir`, the dataset is then opened with the base query.
    void Inicializar(bool abrir);
    // Closes the dataset, sets its command text to the base query followed
    // by `condition` (the base query alone when empty) and opens it.
    void Zquery(const QString& condition);
    // Closes the dataset, sets its command text to the base query filtered by
    // `condition` as built by BuildQbeCondition (the base query alone when
    // empty) and opens it.
    void ApplyFilter(const QString& condition);
    // Runs the last Zquery or ApplyFilter again, with the same condition.
    void Requery();

    const QString& BaseQuery() const { return baseQuery_; }
    // The condition of the last Zquery or ApplyFilter.
    const QString& Condition() const { return condition_; }
    // Whether the last run was an ApplyFilter.
    bool Filtered() const { return filtered_; }
    TQbeOptions Options() const;

    // Opens the query-by-example prompt (as a click does while Active);
    // true when the user ran a query from it.
    bool Ejecutar();

    void Click() override;

private:
    XClientDataSet* ClientDataSet() const;
    QString CommandText() const;
    void EnsureBaseQuery();
    void Run(const QString& condition, bool filtered);
    void CheckDataset() const;

    TReference<TDataSet> dataSet_{this, [this] { baseTaken_ = false; }};
    QString dateFormat_ = QStringLiteral("dd/MM/yyyy");
    bool active_ = true;
    bool allowFilter_ = true;
    bool refresh_ = true;
    bool sqlUpperCase_ = false;
    QString baseQuery_;
    bool baseTaken_ = false;
    QString condition_;
    bool filtered_ = false;
    QString lastCommand_;
};
