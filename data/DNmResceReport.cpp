// The request report of the data module: its report datasets, the report
// with its template, the PDF export settings, printing and the values of the
// report's variables.

#include "data/DNmResce.h"

#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/reportdb/ApplicationReportScreen.h"
#include "platform/reportdb/ReportDBDataset.h"
#include "platform/reportdb/ReportPdfExport.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FormBuilder.h"

// The templates are compiled into the module's static library; their
// registration has to be pulled in explicitly, from the global namespace.
static void InitReportResources()
{
    Q_INIT_RESOURCE(reports);
}

// --- the data module's report

namespace {

const QString kRequestTemplate = QStringLiteral(":/reports/NmResceReport.xml");
const QString kRequestKey = QStringLiteral("COD_EMPR;RMT_COCE");

const QStringList kRequestFields = {
    QStringLiteral("ACT_USUA"),      QStringLiteral("ACT_HORA"),      QStringLiteral("ACT_ESTA"),
    QStringLiteral("COD_EMPR"),      QStringLiteral("COD_EMPL"),      QStringLiteral("NRO_CONT"),
    QStringLiteral("FEC_RESE"),      QStringLiteral("RMT_COCE"),      QStringLiteral("VAL_RESE"),
    QStringLiteral("COD_RETI"),      QStringLiteral("FEC_EXPI"),      QStringLiteral("EST_SOLI"),
    QStringLiteral("FEC_APRO"),      QStringLiteral("OBS_ERVA"),      QStringLiteral("DtfNmEmpleado"),
    QStringLiteral("DtfApEmpleado"), QStringLiteral("DtfCodInterno"), QStringLiteral("DtfNmRetiro"),
    QStringLiteral("CAS_CONT")};

const QStringList kCompanyFields = {QStringLiteral("COD_EMPR"), QStringLiteral("NOM_EMPR"),
                                    QStringLiteral("NIT_EMPR"), QStringLiteral("BMP_REPO")};

TReportDBDataset* AddReportDataSet(TComponent* owner, const char* name, TDataSet* source, const QString& userName,
                                   const QStringList& fields)
{
    auto* dataSet = TFormBuilder(owner).Component<TReportDBDataset>(QString::fromLatin1(name));
    dataSet->SetDataSet(source);
    dataSet->SetUserName(userName);
    dataSet->SetFieldNames(fields);
    dataSet->CloseDataSource = false;
    dataSet->BCDToCurrency = false;
    return dataSet;
}

} // namespace

void TDtmNmResce::CreateReportComponents()
{
    InitReportResources();
    frxNmResce = AddReportDataSet(this, "frxNmResce", QryNmResce, QStringLiteral("QryNmResce"), kRequestFields);
    frxGnEmpre = AddReportDataSet(this, "frxGnEmpre", QryGnEmpre, QStringLiteral("QryGnEmpre"), kCompanyFields);

    const TFormBuilder build(this);
    frxPDFExport1 = build.Component<TReportPdfExport>(QStringLiteral("frxPDFExport1"));
    TPdfExportSettings& pdf = frxPDFExport1->Settings;
    pdf.Author = QStringLiteral("FastReport");
    pdf.Subject = QStringLiteral("FastReport PDF export");
    pdf.ImageQuality = 95;
    pdf.Outline = false;
    pdf.PdfA = false;
    pdf.AllowPrint = true;
    pdf.AllowModify = true;
    pdf.AllowCopy = true;
    pdf.AllowAnnotate = true;

    frxRNmResce = build.Component<TReport>(QStringLiteral("frxRNmResce"));
    frxRNmResce->Screen = &ApplicationReportScreen();
    frxRNmResce->LoadFromFile(kRequestTemplate);
    frxRNmResce->SetDataSet(frxGnEmpre->UserName(), frxGnEmpre->Dataset());
    frxRNmResce->SetDataSet(frxNmResce->UserName(), frxNmResce->Dataset());
    frxRNmResce->PdfExport = frxPDFExport1->Settings;
    frxRNmResce->OnGetValue = [this](const QString& name, QVariant& value) { frxRNmResceGetValue(name, value); };
}

// The user's request is found again by its key after the re-opening; the
// report itself comes back to it after its run.
void TDtmNmResce::Imprimir()
{
    const QString upperText = UpperCase(QryNmResce->CommandText());
    // A text the server refuses with the ordering leaves the list open on
    // its earlier text, and the refusal reaches the user.
    if (!upperText.contains(QStringLiteral("ORDER BY"))) {
        const QVariant userRequest = CurrentRequestKey();
        QryNmResce->Reopen(upperText + QStringLiteral("ORDER BY COD_EMPL"));
        if (userRequest.isValid())
            QryNmResce->Locate(kRequestKey, userRequest);
    }
    frxRNmResce->ShowReport(true);
}

QVariant TDtmNmResce::CurrentRequestKey() const
{
    if (!QryNmResce->Active() || QryNmResce->IsEmpty())
        return {};
    return QVariantList{QryNmResceCOD_EMPR->Value(), QryNmResceRMT_COCE->Value()};
}

// Each name is tested on its own, in full and with letter case significant;
// any other name leaves the slot as the engine passed it.
void TDtmNmResce::frxRNmResceGetValue(const QString& VarName, QVariant& Value)
{
    if (VarName == QStringLiteral("gStDateFormat"))
        Value = FormatSettings().ShortDateFormat;
    if (VarName == QStringLiteral("gSmCodEmpr"))
        Value = QVariant::fromValue<qint32>(Application()->Tag());
    // The user code, as the main form's CodiUsua gives it.
    if (VarName == QStringLiteral("gStCodUsua"))
        Value = gStCodiUsua;
    if (VarName == QStringLiteral("gStNomProg"))
        Value = QStringLiteral("ZNmResce");
}
