/*
 * Builds the report form that others derive from. The order in the constructor matters:
 * CreateReport makes QCKReporte and loads its layout, and CreateDataSets then binds the company
 * data set to it. The dialog and the export filters come last and depend on neither. The form and
 * report events are wired to methods here, which do nothing by themselves.
 */
#include "reports/UREPORQ2.h"

#include "platform/db/DataSet.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FormBuilder.h"

// Registers the embedded resource set named reports, which Qt needs done by hand when it is linked
// from a static library. The macro must be used outside any namespace, hence this separate
// function. It has to run before the layout is loaded from the ":/reports" path.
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
    // The call is virtual, so when the event fires a derived form's FormCreate runs instead of the
    // empty one here.
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TRptReporteMaestro::~TRptReporteMaestro() = default;

void TRptReporteMaestro::CreateReport()
{
    const TFormBuilder build(this);
    InitReportFormResources();
    QCKReporte = build.Component<TDataSetReport>(QStringLiteral("QCKReporte"));
    QCKReporte->LoadFromFile(QStringLiteral(":/reports/ReporteMaestro.xml"));
    QCKReporte->SetReportTitle(QStringLiteral(""));
    // Derived forms set the description through this pointer, so the layout must keep an object of
    // this name.
    QRLblDescripcion = QCKReporte->FindObject(QStringLiteral("QRLblDescripcion"));
    QCKReporte->BeforePrint = [this](TDataSetReport& sender, bool& print) { QCKReporteBeforePrint(sender, print); };
}

void TRptReporteMaestro::CreateDataSets()
{
    const TFormBuilder build(this);
    QryEmpresa = build.Component<XClientDataSet>(QStringLiteral("QryEmpresa"));
    QryEmpresa->SetProviderName(QStringLiteral("DtsPEmpresa"));
    QryEmpresa->SetCommandText(
        QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));
    // The name must match the :CODEMPR placeholder in the command text. No value is given here.
    QryEmpresa->Params().CreateParam(zdb::ParamType::Unknown, QStringLiteral("CODEMPR"));

    QryTemp = build.Component<XClientDataSet>(QStringLiteral("QryTemp"));
    QryTemp->SetProviderName(QStringLiteral("DtsPTemporal"));

    // The page header reads the company; the dataset stays closed, so it prints empty.
    QCKReporte->BindDataSet(QryEmpresa,
                            {QStringLiteral("NOM_EMPR"), QStringLiteral("NIT_EMPR"), QStringLiteral("BMP_REPO")});
}

void TRptReporteMaestro::CreateDialogs()
{
    const TFormBuilder build(this);
    PrinterSetupDialog1 = build.Component<TPrinterSetupDialog>(QStringLiteral("PrinterSetupDialog1"));

    QRTextFilter1 = build.Component<TReportTextFilter>(QStringLiteral("QRTextFilter1"));
    QRHTMLFilter1 = build.Component<TReportHTMLFilter>(QStringLiteral("QRHTMLFilter1"));
    QRCSVFilter1 = build.Component<TReportCSVFilter>(QStringLiteral("QRCSVFilter1"));
}

void TRptReporteMaestro::FormCreate(TComponent* /*Sender*/) {}

void TRptReporteMaestro::QCKReporteBeforePrint(TDataSetReport& /*Sender*/, bool& /*PrintReport*/) {}
