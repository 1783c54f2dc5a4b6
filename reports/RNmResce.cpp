/*
 * Extends the generic report form with the fields of the requests. The constructor registers the
 * data set in the template, adds an employee block to the column header and a reserve block in a
 * child band, and then compiles the layout. FormCreate later attaches the live data set and sets
 * the titles, so DtmNmResce must exist by then. While printing, the column header's event fills in
 * the one value that is not a plain field, the employee's name.
 */
#include "reports/RNmResce.h"

#include "data/DNmResce.h"
#include "platform/report/ReportModel.h"

TRptNmResce* RptNmResce = nullptr;

namespace {

const QString kRequests = QStringLiteral("QryNmResce");
// Both blocks share two columns: captions start at 0 and values at 40, running to 160.
constexpr double kCaptionLeft = 0;
constexpr double kCaptionWidth = 40;
constexpr double kValueLeft = 40;
constexpr double kValueWidth = 120;
constexpr double kRowHeight = 5;

// Callers keep the address of the returned object in the form's members, so it has to stay in
// place while the band gains more objects.
TReportObject& AddText(TReportBand& band, const QString& name, double left, double top, double width, bool bold)
{
    TReportObject& object = band.AddObject(TObjectKind::Text, name);
    object.Bounds = QRectF(left, top, width, kRowHeight);
    object.Font.Family = QStringLiteral("Arial");
    object.Font.Size = 10;
    object.Font.Bold = bold;
    return object;
}

// A caption, printed as it is and as wide as its text.
TReportObject* AddLabel(TReportBand& band, const char* name, double left, double top, double width, const char* caption,
                        bool bold = true)
{
    TReportObject& label = AddText(band, QString::fromLatin1(name), left, top, width, bold);
    label.SetHasExpressions(false);
    // Captions hold accented letters and are read as UTF-8, while the object names are plain
    // Latin-1.
    label.SetText(QString::fromUtf8(caption));
    label.AutoSize = true;
    return &label;
}

// The value of a field of the requests.
TReportObject* AddDBText(TReportBand& band, const char* name, double top, const char* field)
{
    TReportObject& text = AddText(band, QString::fromLatin1(name), kValueLeft, top, kValueWidth, false);
    // For NRO_CONT the text becomes [QryNmResce."NRO_CONT"], an expression the report evaluates.
    // The data set name in it must be the one the constructor registers.
    text.SetText(QStringLiteral("[%1.\"%2\"]").arg(kRequests, QString::fromLatin1(field)));
    return &text;
}

} // namespace

TRptNmResce::TRptNmResce(TComponent* owner) : TRptReporteMaestro(owner)
{
    SetName(QStringLiteral("RptNmResce"));
    TReportTemplate& layout = QCKReporte->Template();
    // The loaded template may already list the data set in any letter case; it is added only when
    // absent.
    if (!layout.DataSets().contains(kRequests, Qt::CaseInsensitive))
        layout.AddDataSet(kRequests);
    CreateEmployeeBlock();
    CreateReserveBlock();
    // Comes after both blocks, so that their field expressions are part of the template when it is
    // compiled.
    layout.Compile();
    // The result of FindBand is used unchecked: the layout loaded by the base class must hold a
    // band of this name, as it must hold DetailBand1.
    QCKReporte->FindBand(QStringLiteral("ColumnHeaderBand1"))->BeforePrint
        = [this](TReportBand& band, bool& print) { ColumnHeaderBand1BeforePrint(band, print); };
}

TRptNmResce::~TRptNmResce() = default;

// After the heading at 11 the rows follow every 6 units, from 17 to 41. Each is 5 high, so the
// last ends at 46, within the band's 55. A new row has to keep to this step and may need a taller
// band.
void TRptNmResce::CreateEmployeeBlock()
{
    TReportBand& header = *QCKReporte->FindBand(QStringLiteral("ColumnHeaderBand1"));
    header.Height = 55.0;
    QCKReporte->FindBand(QStringLiteral("DetailBand1"))->Height = 4.8;

    QRLabel8 = AddLabel(header, "QRLabel8", kCaptionLeft, 11, 80, "Información Empleado : ");
    QRLabel10 = AddLabel(header, "QRLabel10", kCaptionLeft, 17, kCaptionWidth, "Contrato : ");
    QRDBText1 = AddDBText(header, "QRDBText1", 17, "NRO_CONT");
    QRLabel11 = AddLabel(header, "QRLabel11", kCaptionLeft, 23, kCaptionWidth, "Identificacion : ");
    QRDBText2 = AddDBText(header, "QRDBText2", 23, "COD_EMPL");
    QRLabel12 = AddLabel(header, "QRLabel12", kCaptionLeft, 29, kCaptionWidth, "Nombre :");
    // The text is a placeholder. ColumnHeaderBand1BeforePrint replaces it, because the name is
    // joined from two fields.
    QRLabel9 = AddLabel(header, "QRLabel9", kValueLeft, 29, kValueWidth, "QRLabel9", false);
    QRLabel13 = AddLabel(header, "QRLabel13", kCaptionLeft, 35, kCaptionWidth, "Codigo Interno : ");
    QRDBText3 = AddDBText(header, "QRDBText3", 35, "DtfCodInterno");
    QRLabel14 = AddLabel(header, "QRLabel14", kCaptionLeft, 41, kCaptionWidth, "Secuencial : ");
    QRDBText4 = AddDBText(header, "QRDBText4", 41, "RMT_COCE");
}

void TRptNmResce::CreateReserveBlock()
{
    // Tied to the detail band by name through Parent, so renaming DetailBand1 in the layout would
    // break the link. The rows run from 7 to 37, the last ending at 42 of 49.2.
    TReportBand& child = QCKReporte->Template().AddBand(TBandKind::Child, QStringLiteral("QRChildBand1"));
    child.Parent = QStringLiteral("DetailBand1");
    child.Height = 49.2;
    child.Width = 195.9;
    QRChildBand1 = &child;

    QRLabel1 = AddLabel(child, "QRLabel1", kCaptionLeft, 1, 80, "Información Reserva : ");
    QRLabel2 = AddLabel(child, "QRLabel2", kCaptionLeft, 7, kCaptionWidth, "Fecha Reserva : ");
    QRDBText5 = AddDBText(child, "QRDBText5", 7, "FEC_RESE");
    QRLabel3 = AddLabel(child, "QRLabel3", kCaptionLeft, 13, kCaptionWidth, "Valor Reserva : ");
    QRDBText6 = AddDBText(child, "QRDBText6", 13, "VAL_RESE");
    QRLabel4 = AddLabel(child, "QRLabel4", kCaptionLeft, 19, kCaptionWidth, "Fecha Aprovación : ");
    QRDBText7 = AddDBText(child, "QRDBText7", 19, "FEC_APRO");
    QRLabel5 = AddLabel(child, "QRLabel5", kCaptionLeft, 25, kCaptionWidth, "Fecha Expiración : ");
    QRDBText8 = AddDBText(child, "QRDBText8", 25, "FEC_EXPI");
    QRLabel6 = AddLabel(child, "QRLabel6", kCaptionLeft, 31, kCaptionWidth, "Codigo Retiro : ");
    QRDBText9 = AddDBText(child, "QRDBText9", 31, "COD_RETI");
    QRLabel7 = AddLabel(child, "QRLabel7", kCaptionLeft, 37, kCaptionWidth, "Nombre Retiro : ");
    QRDBText10 = AddDBText(child, "QRDBText10", 37, "DtfNmRetiro");
}

void TRptNmResce::FormCreate(TComponent* Sender)
{
    QCKReporte->SetDataSet(DtmNmResce->QryNmResce);
    // The titles are set after the base call, so nothing the base form may set there can override
    // them.
    TRptReporteMaestro::FormCreate(Sender);
    QCKReporte->SetReportTitle(QStringLiteral("NOMINA"));
    QRLblDescripcion->SetText(QStringLiteral("Centros de Beneficios"));
}

// Runs at the top of every page, with the requests on their current record.
void TRptNmResce::ColumnHeaderBand1BeforePrint(TReportBand& /*Sender*/, bool& /*PrintBand*/)
{
    // QRLabel9 has expressions switched off, so a name with brackets in it prints as it stands.
    if (DtmNmResce->QryNmResceCOD_EMPL->AsFloat() > 0)
        QRLabel9->SetText(DtmNmResce->QryNmResceDtfNmEmpleado->AsString() + QStringLiteral(" ")
                          + DtmNmResce->QryNmResceDtfApEmpleado->AsString());
}
