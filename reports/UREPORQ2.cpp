#include "reports/UREPORQ2.h"

#include "data/DNmResceReport.h"
#include "platform/db/DataSet.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/Dialogs.h"

static void InitReportFormResources()
{
    Q_INIT_RESOURCE(reports);
}

// --- TDataSetReport

void TDataSetReport::SetDataSet(TDataSet* dataSet)
{
    SetReference(dataSet_, dataSet);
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

void TDataSetReport::Notification(TComponent* component, TOperation operation)
{
    TReport::Notification(component, operation);
    if (operation == TOperation::Remove && component == dataSet_)
        dataSet_ = nullptr;
}

// --- TRptReporteMaestro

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
