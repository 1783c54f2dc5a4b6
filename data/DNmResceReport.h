#pragma once

// The report side of the program's data: datasets handed to the band report
// engine under a name of their own, and the settings of the PDF export the
// request report's preview offers.

#include "platform/report/PdfExport.h"
#include "platform/report/ReportData.h"
#include "platform/rtl/Component.h"

#include <QString>
#include <QStringList>
#include <memory>

class TDataSet;
class TField;

// One of the program's datasets as a report dataset. The engine moves the
// source dataset itself; nothing here closes it, so it stays open after the
// report. Past the last record the fields still read the last record.
class TReportDBDataset : public TComponent {
public:
    explicit TReportDBDataset(TComponent* owner = nullptr);
    ~TReportDBDataset() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    // The name the report's expressions use.
    const QString& UserName() const { return userName_; }
    void SetUserName(const QString& name) { userName_ = name; }
    // The fields offered, each under its own name; empty offers every field
    // of the source dataset.
    const QStringList& FieldNames() const { return fieldNames_; }
    void SetFieldNames(const QStringList& names);
    bool CloseDataSource = false;
    bool BCDToCurrency = false;

    // What the report engine reads.
    IReportDataset* Dataset() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    class TView;
    TField* OfferedField(const QString& name) const;

    TDataSet* dataSet_ = nullptr;
    QString userName_;
    QStringList fieldNames_;
    std::unique_ptr<TView> view_;
};

// The PDF export filter: the document settings the export writes, and the
// options of its dialog, which have no effect of their own here.
class TReportPdfExport : public TComponent {
public:
    explicit TReportPdfExport(TComponent* owner = nullptr) : TComponent(owner) {}

    TPdfExportSettings Settings;
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    bool DataOnly = false;
    bool PrintOptimized = false;
    bool Background = false;
    bool HTMLTags = true;
    bool Transparency = false;
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;
};
