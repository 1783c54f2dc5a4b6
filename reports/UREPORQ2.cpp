#include "reports/UREPORQ2.h"

#include "platform/db/DataSet.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/Dialogs.h"

static void InitReportFormResources()
{
    Q_INIT_RESOURCE(reports);
}

TRptReporteMaestro::TRptReporteMaestro(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("RptReporteMaestro"));
    CreateReport();
    CreateDataSets();
    CreateDialogs();
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TRptReporteMaestro::~TRptReporteMaestro() = default;

void TRptReporteMaestro::CreateReport()
{
    InitReportFormResources();
    QCKReporte = new TDataSetReport(this);
    QCKReporte->SetName(QStringLiteral("QCKReporte"));
    QCKReporte->LoadFromFile(QStringLiteral(":/reports/ReporteMaestro.xml"));
    QCKReporte->SetReportTitle(QStringLiteral(""));
    QRLblDescripcion = QCKReporte->FindObject(QStringLiteral("QRLblDescripcion"));
    QCKReporte->BeforePrint = [this](TDataSetReport& sender, bool& print) { QCKReporteBeforePrint(sender, print); };
}

void TRptReporteMaestro::CreateDataSets()
{
    QryEmpresa = new XClientDataSet(this);
    QryEmpresa->SetName(QStringLiteral("QryEmpresa"));
    QryEmpresa->SetProviderName(QStringLiteral("DtsPEmpresa"));
    QryEmpresa->SetCommandText(
        QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));
    QryEmpresa->Params().CreateParam(zdb::ParamType::Unknown, QStringLiteral("CODEMPR"));

    QryTemp = new XClientDataSet(this);
    QryTemp->SetName(QStringLiteral("QryTemp"));
    QryTemp->SetProviderName(QStringLiteral("DtsPTemporal"));

    // The page header reads the company; the dataset stays closed, so it prints empty.
    QCKReporte->BindDataSet(QryEmpresa,
                            {QStringLiteral("NOM_EMPR"), QStringLiteral("NIT_EMPR"), QStringLiteral("BMP_REPO")});
}

void TRptReporteMaestro::CreateDialogs()
{
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->SetName(QStringLiteral("PrinterSetupDialog1"));

    QRTextFilter1 = new TReportTextFilter(this);
    QRTextFilter1->SetName(QStringLiteral("QRTextFilter1"));
    QRHTMLFilter1 = new TReportHTMLFilter(this);
    QRHTMLFilter1->SetName(QStringLiteral("QRHTMLFilter1"));
    QRCSVFilter1 = new TReportCSVFilter(this);
    QRCSVFilter1->SetName(QStringLiteral("QRCSVFilter1"));
}

void TRptReporteMaestro::FormCreate(TComponent* /*Sender*/) {}

void TRptReporteMaestro::QCKReporteBeforePrint(TDataSetReport& /*Sender*/, bool& /*PrintReport*/) {}
