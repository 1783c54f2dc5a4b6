#pragma once

// The generic report form of the suite's programs: a company header, the
// report title, audit columns, the record count and a footer. A program's
// report form derives from it and adds its own blocks. The form itself is
// never shown.

#include "platform/report/Report.h"
#include "platform/vcl/Form.h"

#include <QHash>
#include <QString>
#include <functional>

class TDataSet;
class TPrinterSetupDialog;
class TReportDBDataset;
class XClientDataSet;

// A band report whose data band runs over one of the program's datasets.
class TDataSetReport : public TReport {
public:
    explicit TDataSetReport(TComponent* owner = nullptr) : TReport(owner) {}

    using TReport::SetDataSet;
    // The dataset the data band and its child bands run over, once per record;
    // its fields are read under the dataset's name.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_; }
    // Makes `dataSet`'s fields readable under its name without running over it.
    void BindDataSet(TDataSet* dataSet, const QStringList& fieldNames = {});

    // Runs before the pages are prepared; clearing the flag prepares nothing.
    std::function<void(TDataSetReport& sender, bool& PrintReport)> BeforePrint;
    // BeforePrint, then the pages unless it said no; true when pages were prepared.
    bool Prepare();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TReportDBDataset* Binding(TDataSet* dataSet);

    TDataSet* dataSet_ = nullptr;
    QHash<QString, TReportDBDataset*> bindings_;
};

enum class TExportEncoding { Default, Ansi };

// The export filters the report's own preview would offer when saving.
class TReportTextFilter : public TComponent {
public:
    explicit TReportTextFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    TExportEncoding Encoding = TExportEncoding::Default;
};

class TReportHTMLFilter : public TComponent {
public:
    explicit TReportHTMLFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    bool MultiPage = false;
    bool PageLinks = false;
    bool FirstLastLinks = false;
    int ConcatCount = 1;
    QString LinkFontName = QStringLiteral("Arial");
    int LinkFontSize = 12;
    TExportEncoding Encoding = TExportEncoding::Ansi;
};

class TReportCSVFilter : public TComponent {
public:
    explicit TReportCSVFilter(TComponent* owner = nullptr) : TComponent(owner) {}
    QString Separator = QStringLiteral(",");
    TExportEncoding Encoding = TExportEncoding::Default;
};

class TRptReporteMaestro : public TForm {
public:
    explicit TRptReporteMaestro(TComponent* owner);
    ~TRptReporteMaestro() override;

    TDataSetReport* QCKReporte = nullptr;
    TReportObject* QRLblDescripcion = nullptr; // of QCKReporte's page header
    XClientDataSet* QryEmpresa = nullptr;
    XClientDataSet* QryTemp = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    TReportTextFilter* QRTextFilter1 = nullptr;
    TReportHTMLFilter* QRHTMLFilter1 = nullptr;
    TReportCSVFilter* QRCSVFilter1 = nullptr;

    // The form's creation event; a program's report form replaces it and calls it.
    virtual void FormCreate(TComponent* Sender);
    void QCKReporteBeforePrint(TDataSetReport& Sender, bool& PrintReport);

private:
    void CreateReport();
    void CreateDataSets();
    void CreateDialogs();
};
