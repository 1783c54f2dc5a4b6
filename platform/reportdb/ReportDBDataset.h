#pragma once

// One of the platform's datasets as a dataset of the band report engine.

#include "platform/report/ReportData.h"
#include "platform/rtl/Component.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDataSet;
class TField;

// A dataset handed to the report engine under a name of its own. The engine
// moves the source dataset itself; nothing here closes it, so it stays open
// after the report. Past the last record the fields still read the last record.
class TReportDBDataset : public TComponent {
public:
    explicit TReportDBDataset(TComponent* owner = nullptr);
    ~TReportDBDataset() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }
    // The name the report's expressions use.
    const QString& UserName() const { return userName_; }
    void SetUserName(const QString& name) { userName_ = name; }
    // The fields offered, each under its own name; empty offers every field
    // of the source dataset.
    const QStringList& FieldNames() const { return fieldNames_; }
    void SetFieldNames(const QStringList& names) { fieldNames_ = names; }
    bool CloseDataSource = false;
    bool BCDToCurrency = false;

    // What the report engine reads.
    IReportDataset* Dataset() const;

private:
    class TView;
    TField* OfferedField(const QString& name) const;

    TReference<TDataSet> dataSet_{this};
    QString userName_;
    QStringList fieldNames_;
    std::unique_ptr<TView> view_;
};
