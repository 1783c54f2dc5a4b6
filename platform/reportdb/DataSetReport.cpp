/*
 * Connects platform datasets to a band report by registering an adapter for each under the
 * dataset's name; the main dataset's name also becomes the report's master.
 */
#include "platform/reportdb/DataSetReport.h"

#include "platform/db/DataSet.h"
#include "platform/reportdb/ApplicationReportScreen.h"
#include "platform/reportdb/ReportDBDataset.h"

TDataSetReport::TDataSetReport(TComponent* owner) : TReport(owner)
{
    Screen = &ApplicationReportScreen();
}

void TDataSetReport::SetDataSet(TDataSet* dataSet)
{
    dataSet_ = dataSet;
    if (!dataSet) {
        SetMasterDataSet(QString());
        return;
    }
    BindDataSet(dataSet);
    SetMasterDataSet(dataSet->Name());
}

void TDataSetReport::BindDataSet(TDataSet* dataSet, const QStringList& fieldNames)
{
    TReportDBDataset* binding = Binding(dataSet);
    binding->SetFieldNames(fieldNames);
    TReport::SetDataSet(binding->UserName(), binding->Dataset());
}

TReportDBDataset* TDataSetReport::Binding(TDataSet* dataSet)
{
    // Keys are lower case, so "Orders" and "ORDERS" share one adapter. The reference lets a first
    // use fill the slot in place, and the dataset is set every time because another object may
    // bear the same name.
    TReportDBDataset*& binding = bindings_[dataSet->Name().toLower()];
    if (!binding) {
        binding = new TReportDBDataset(this);
        binding->SetUserName(dataSet->Name());
    }
    binding->SetDataSet(dataSet);
    return binding;
}

bool TDataSetReport::Prepare()
{
    bool print = true;
    if (BeforePrint)
        BeforePrint(*this, print);
    return print && PrepareReport(true);
}
