#include "platform/suite/ctl/ZXDBQbe.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZQbePrompt.h"
#include "platform/vcl/Application.h"

TZXDBQbe::TZXDBQbe(TComponent* owner) : TSpeedButton(owner) {}


void TZXDBQbe::SetDataset(TDataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    SetReference(dataSet_, dataSet);
    baseQuery_.clear();
    baseTaken_ = false;
    condicion_.clear();
    lastCommand_.clear();
}

TClientDataSet* TZXDBQbe::ClientDataSet() const
{
    return dynamic_cast<TClientDataSet*>(dataSet_);
}

QString TZXDBQbe::CommandText() const
{
    const TClientDataSet* client = ClientDataSet();
    return client ? client->CommandText() : QString();
}

void TZXDBQbe::SetCommandText(const QString& text)
{
    // The suite's dataset keeps its SQL lines in step with the command text.
    if (auto* suite = dynamic_cast<XClientDataSet*>(dataSet_))
        suite->SetCommandText(text);
    else if (TClientDataSet* client = ClientDataSet())
        client->SetCommandText(text);
    lastCommand_ = text;
}

void TZXDBQbe::EnsureBaseQuery()
{
    if (!baseTaken_)
        Inicializar(false);
}

TQbeOptions TZXDBQbe::Options() const
{
    TQbeOptions options;
    options.FormatoFecha = formatoFecha_;
    options.SQLUpperCase = sqlUpperCase_;
    options.Tag = Tag();
    return options;
}

void TZXDBQbe::Inicializar(bool abrir)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("%1: no tiene un conjunto de datos asignado").arg(Name()));
    const QString current = CommandText();
    if (!baseTaken_ || current != lastCommand_)
        baseQuery_ = current;
    baseTaken_ = true;
    condicion_.clear();
    if (abrir)
        Zquery(QString());
}

void TZXDBQbe::Zquery(const QString& condition)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("%1: no tiene un conjunto de datos asignado").arg(Name()));
    if (!ClientDataSet() && !condition.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: el conjunto de datos no admite condiciones").arg(Name()));
    EnsureBaseQuery();
    const QString text = baseQuery_ + condition;
    condicion_ = condition;
    if (!refrescar_ && dataSet_->Active() && CommandText() == text)
        return;
    dataSet_->Close();
    if (ClientDataSet())
        SetCommandText(text);
    dataSet_->Open();
}

bool TZXDBQbe::Ejecutar()
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("%1: no tiene un conjunto de datos asignado").arg(Name()));
    EnsureBaseQuery();
    // The fields the prompt offers are those of the open dataset.
    if (!dataSet_->Active())
        Zquery(condicion_);
    TZQbePrompt prompt(nullptr, *dataSet_, Options(), permiteFiltro_);
    switch (prompt.ShowModal()) {
    case mrOk:
        Zquery(prompt.Condicion());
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
    if (!activo_ || !Enabled())
        return;
    RunHandler([this] { Ejecutar(); });
}

void TZXDBQbe::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation == TOperation::Remove && component == dataSet_) {
        dataSet_ = nullptr;
        baseTaken_ = false;
    }
}
