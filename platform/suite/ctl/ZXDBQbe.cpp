/*
 * Re-opens a dataset with a remembered base query plus a condition. Zquery and ApplyFilter both
 * end in Run, which takes the base query first if none is held, composes the new text from that
 * base and not from the current command text, and opens the dataset. Ejecutar feeds Run from the
 * prompt, and a click reaches Ejecutar only while the button is active and enabled.
 */
#include "platform/suite/ctl/ZXDBQbe.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZQbePrompt.h"
#include "platform/vcl/Application.h"

#include <utility>

TZXDBQbe::TZXDBQbe(TComponent* owner) : TSpeedButton(owner) {}


void TZXDBQbe::SetDataset(TDataSet* dataSet)
{
    // Assigning the same dataset again keeps its base query and condition; a different one starts
    // from nothing.
    if (dataSet_ == dataSet)
        return;
    dataSet_ = dataSet;
    baseQuery_.clear();
    baseTaken_ = false;
    condition_.clear();
    filtered_ = false;
    lastCommand_.clear();
}

void TZXDBQbe::CheckDataset() const
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("%1: no tiene un conjunto de datos asignado").arg(Name()));
}

XClientDataSet* TZXDBQbe::ClientDataSet() const
{
    return dynamic_cast<XClientDataSet*>(dataSet_.get());
}

QString TZXDBQbe::CommandText() const
{
    // A dataset of another class has no command text here, so its base query is empty.
    const XClientDataSet* client = ClientDataSet();
    return client ? client->CommandText() : QString();
}

void TZXDBQbe::EnsureBaseQuery()
{
    if (!baseTaken_)
        Inicializar(false);
}

TQbeOptions TZXDBQbe::Options() const
{
    TQbeOptions options;
    options.FormatoFecha = dateFormat_;
    options.SQLUpperCase = sqlUpperCase_;
    return options;
}

void TZXDBQbe::Inicializar(bool abrir)
{
    CheckDataset();
    const QString current = CommandText();
    // Text equal to lastCommand_ came from Run and already holds a condition. If base "select *
    // from t" was run with " where a=1", taking the combined text as the new base would stack the
    // next condition on it.
    if (!baseTaken_ || current != lastCommand_)
        baseQuery_ = current;
    baseTaken_ = true;
    condition_.clear();
    filtered_ = false;
    if (abrir)
        Zquery(QString());
}

void TZXDBQbe::Zquery(const QString& condition)
{
    Run(condition, false);
}

void TZXDBQbe::ApplyFilter(const QString& condition)
{
    Run(condition, true);
}

void TZXDBQbe::Requery()
{
    Run(condition_, filtered_);
}

void TZXDBQbe::Run(const QString& condition, bool filtered)
{
    CheckDataset();
    XClientDataSet* client = ClientDataSet();
    // Refused before the state below is touched; other datasets can only be closed and opened
    // again.
    if (!client && !condition.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: el conjunto de datos no admite condiciones").arg(Name()));
    EnsureBaseQuery();
    // An unfiltered condition is appended as it stands, so it must bring its own leading space.
    const QString text = filtered ? QbeFilteredQuery(baseQuery_, condition) : baseQuery_ + condition;
    const QString earlierCondition = std::exchange(condition_, condition);
    const bool earlierFiltered = std::exchange(filtered_, filtered);
    if (!refresh_ && dataSet_->Active() && CommandText() == text)
        return;
    try {
        if (client) {
            client->Reopen(text);
            // Recorded only after Reopen returns, so a failed open never marks its text as one
            // this button produced.
            lastCommand_ = text;
        } else {
            dataSet_->Close();
            dataSet_->Open();
        }
    } catch (const Exception&) {
        condition_ = earlierCondition;
        filtered_ = earlierFiltered;
        throw;
    }
}

bool TZXDBQbe::Ejecutar()
{
    CheckDataset();
    EnsureBaseQuery();
    // The fields the prompt offers are those of the open dataset.
    if (!dataSet_->Active())
        Requery();
    TZQbePrompt prompt(nullptr, *dataSet_, Options(), allowFilter_);
    switch (prompt.ShowModal()) {
    case mrOk:
        ApplyFilter(prompt.Condition());
        return true;
    case mrAll:
        Zquery(QString());
        return true;
    default:
        return false;
    }
}

void TZXDBQbe::Click()
{
    TSpeedButton::Click();
    // The inherited click has already run by now; these flags hold back only the prompt, and a
    // direct call to Ejecutar ignores them.
    if (!active_ || !Enabled())
        return;
    RunHandler([this] { Ejecutar(); });
}
