#pragma once

// The generic report form of the suite's programs: a company header, the
// report title, audit columns, the record count and a footer. A program's
// report form derives from it and adds its own blocks. The form itself is
// never shown.

#include "platform/reportdb/DataSetReport.h"
#include "platform/reportdb/ReportExportFilters.h"
#include "platform/vcl/Form.h"

class TPrinterSetupDialog;
class TReportObject;
class XClientDataSet;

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
