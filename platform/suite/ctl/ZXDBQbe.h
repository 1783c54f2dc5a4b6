#pragma once

// The query-by-example button. Bound to a client dataset, it remembers the
// dataset's command text as its base query (Inicializar) and re-opens the
// dataset with the base query followed by a condition (Zquery), never adding
// one condition to another. Its click opens a prompt with one row per field
// of the dataset whose values become the condition (see QbeCondition.h).

#include "platform/suite/ctl/QbeCondition.h"
#include "platform/vcl/SpeedButton.h"

#include <QString>

class TDataSet;
class TClientDataSet;

class TZXDBQbe : public TSpeedButton {
public:
    explicit TZXDBQbe(TComponent* owner = nullptr);

    // Binds the button to `dataSet`; dropped when the dataset is freed. The
    // base query is taken by the next Inicializar (or the first Zquery).
    void SetDataset(TDataSet* dataSet);
    TDataSet* Dataset() const { return dataSet_; }

    // Tag (inherited): 1 when the base query already holds WHERE, else 0.

    // The format the prompt reads typed dates with.
    const QString& FormatoFecha() const { return formatoFecha_; }
    void SetFormatoFecha(const QString& format) { formatoFecha_ = format; }
    // Clicking opens the prompt only while the button is active.
    bool Activo() const { return activo_; }
    void SetActivo(bool activo) { activo_ = activo; }
    // The prompt offers "Quitar filtro", which runs the base query unchanged.
    bool PermiteFiltro() const { return permiteFiltro_; }
    void SetPermiteFiltro(bool permite) { permiteFiltro_ = permite; }
    // On: Zquery always re-reads the rows. Off: an open dataset whose command
    // text would not change is left as it is.
    bool Refrescar() const { return refrescar_; }
    void SetRefrescar(bool refrescar) { refrescar_ = refrescar; }
    // Typed text values are compared in capitals.
    bool SQLUpperCase() const { return sqlUpperCase_; }
    void SetSQLUpperCase(bool upper) { sqlUpperCase_ = upper; }

    // Takes the dataset's command text as the base query; a command text
    // that Zquery itself produced keeps the base query it came from. With
    // `abrir`, the dataset is then opened with the base query.
    void Inicializar(bool abrir);
    // Closes the dataset, sets its command text to the base query followed
    // by `condition` (the base query alone when empty) and opens it.
    void Zquery(const QString& condition);

    const QString& BaseQuery() const { return baseQuery_; }
    // The condition of the last Zquery.
    const QString& Condicion() const { return condicion_; }
    TQbeOptions Options() const;

    // Opens the query-by-example prompt (as a click does while Activo);
    // true when the user ran a query from it.
    bool Ejecutar();

    void Click() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TClientDataSet* ClientDataSet() const;
    QString CommandText() const;
    void SetCommandText(const QString& text);
    void EnsureBaseQuery();

    TDataSet* dataSet_ = nullptr;
    QString formatoFecha_ = QStringLiteral("dd/MM/yyyy");
    bool activo_ = true;
    bool permiteFiltro_ = true;
    bool refrescar_ = true;
    bool sqlUpperCase_ = false;
    QString baseQuery_;
    bool baseTaken_ = false;
    QString condicion_;
    QString lastCommand_;
};
