// The request report printed from the data module over the real datasets,
// exported from its preview to PDF and read back with poppler's tools.

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "tests/reports/ReportsFixture.h"

#include <QFile>
#include <QImage>

namespace reportstest {
namespace {

// Adds two steps to the base fixture: PrintToPdf makes the file and PdfText turns it back into
// text, so the tests judge what a reader sees instead of the report's objects. The printing tests
// open the company and then QryNmResce before they print, because the report takes its rows from
// that open dataset.
class RequestReport : public ReportsTest {
protected:
    // Prints through Imprimir and exports what the preview shows.
    QString PrintToPdf(const QString& fileName)
    {
        const QString path = OutputPath(fileName);
        // A PDF left by an earlier run would let a failed export pass, so it goes first.
        QFile::remove(path);
        Print([&](TReportPreview& preview) { preview.ExportToPdf(path); });
        return path;
    }

    // Page 0 means the whole document. Real pages count from 1, and giving the same number as
    // first and last page limits the output to that page.
    static QString PdfText(const QString& path, int page = 0)
    {
        // Keeps the printed arrangement, so a label and its value stay on one line; the patterns
        // of the tests depend on that.
        QStringList arguments{QStringLiteral("-layout")};
        if (page > 0)
            arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        // The final dash sends the text to standard output instead of a file beside the PDF.
        return RunTool(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
    }
};

TEST_F(RequestReport, OneBlockPerEmployeeWithTheFirstRequestsData)
{
    AddRequest(1, 1001, QStringLiteral("C-1001"), QStringLiteral("01"), 1500000.25);
    AddRequest(2, 1002, QStringLiteral("C-1002"), QStringLiteral("02"), 720.5);
    AddRequest(3, 1001, QStringLiteral("C-1001"), QStringLiteral("02"), 987654);
    OpenCompany();
    // Sorting by employee first puts requests 1 and 3 of employee 1001 next to each other, which
    // is what lets them share one block. The text has to be set before Open.
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY COD_EMPL, RMT_COCE\r\n"));
    dm()->QryNmResce->Open();

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-blocks.pdf")));

    // Three requests give two blocks, one for 1001 and one for 1002, while the detail count
    // further down still says 3.
    EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Información Reserva :")), 2);
    const QStringList expected = {
        // the first block: employee 1001, first request
        "Contrato :\\s+C-1001\\n", "Identificación :\\s+1001\\n", "Nombres :\\s+Pérez Gómez Ana María\\n",
        "Código Interno :\\s+E1001\\n", "Secuencial :\\s+1\\n", "Fecha Reserva :\\s+09/01/2024\\n",
        "Valor Reserva :\\s+1500000.25\\n", "Fecha Aprobación :\\s*\\n", "Fecha Expiración :\\s+01/07/2024\\n",
        "Código Retiro :\\s+01\\n", "Nombre Retiro :\\s+Renuncia voluntaria\\n",
        // the second block: employee 1002
        "Nombres :\\s+Ruiz Luis\\n", "Secuencial :\\s+2\\n", "Valor Reserva :\\s+720.5\\n", "Nombre Retiro :\\s+Pensión\\n",
        "Número de Registros de Detalle :\\s+3\\n"};
    for (const QString& pattern : expected)
        EXPECT_TRUE(Matches(text, pattern)) << pattern.toStdString();
    // The second request of 1001 prints nothing of its own and only counts.
    EXPECT_FALSE(text.contains(QStringLiteral("987654")));
    // Request 3 belongs to 1001 and follows request 1 in the sort, so its number must be missing
    // just like its amount.
    EXPECT_FALSE(Matches(text, QStringLiteral("Secuencial :\\s+3")));
    EXPECT_LT(text.indexOf(QStringLiteral("Ana María")), text.indexOf(QStringLiteral("Ruiz Luis")));
    // Company 3's name for the same employee code never shows.
    EXPECT_FALSE(text.contains(QStringLiteral("Carlos")));
}

// A block starts whenever the employee differs from the row before, not once per distinct
// employee. Ordered by request number the rows run 1001, 1002, 1001, which gives three blocks and
// prints the name of 1001 twice.
TEST_F(RequestReport, RecordsOfOneEmployeeApartMakeSeparateBlocks)
{
    AddRequest(1, 1001);
    AddRequest(2, 1002);
    AddRequest(3, 1001);
    OpenCompany();
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY RMT_COCE\r\n"));
    dm()->QryNmResce->Open();

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-apart.pdf")));

    EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Pérez Gómez Ana María")), 2);
    EXPECT_TRUE(Matches(text, QStringLiteral("Número de Registros de Detalle :\\s+3\\n")));
}

TEST_F(RequestReport, AnEmptyDatasetPrintsNoBlockAndACountOfZero)
{
    OpenCompany();
    dm()->QryNmResce->Open();
    // Stops here if rows are present, since the checks below would then say nothing about the
    // empty case.
    ASSERT_TRUE(dm()->QryNmResce->IsEmpty());

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-empty.pdf")));

    // Without rows the header, the footer and the closing count still print; only the employee
    // block is left out.
    EXPECT_FALSE(text.contains(QStringLiteral("Información Empleado")));
    EXPECT_TRUE(Matches(text, QStringLiteral("Número de Registros de Detalle :\\s+0\\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa Siete S.A.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario: PRUEBA")));
}

// Three employee blocks fit on a Letter page; every page has the company
// header and the footer with the program code and the user.
TEST_F(RequestReport, EveryPageCarriesTheHeaderAndTheFooter)
{
    // The codes come out as 1001, 1002, 1003, 1011, 1012, 1013 and 1021. No two neighbours are
    // equal in any order, so each request opens its own block.
    for (int i = 0; i < 7; ++i)
        AddRequest(i + 1, 1001 + i % 3 + 10 * (i / 3)); // seven different employees
    OpenCompany();
    dm()->QryNmResce->Open();
    // The footer prints this global, so it must be set before the report is printed.
    gStCodiUsua = QStringLiteral("OPERADOR");

    const QString path = PrintToPdf(QStringLiteral("request-pages.pdf"));

    // Seven blocks at three per page fill pages of 3, 3 and 1. The loop below relies on exactly
    // three pages, hence the assertion.
    ASSERT_TRUE(Matches(RunTool(QStringLiteral("pdfinfo"), {path}), QStringLiteral("Pages:\\s+3\\n")));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText(path, page);
        const QStringList expected = {
            "Empresa Siete S\\.A\\.", "Nómina - Reserva de Cesantías", "NIT: 800700700\\b",
            "Definición : Reserva de Cesantías", QStringLiteral("Página: %1\\n").arg(page), "Fecha: 05/03/2024",
            "Hora: 14:07:09", "Zelvar: ZNmResce", "Usuario: OPERADOR", "Zelvar by Tavrino", "Brenvox"};
        for (const QString& pattern : expected)
            EXPECT_TRUE(Matches(text, pattern)) << pattern.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), page < 3 ? 3 : 1);
        // The detail count closes the report, so it belongs on the last page and on no earlier
        // one.
        EXPECT_EQ(text.contains(QStringLiteral("Número de Registros de Detalle")), page == 3);
        QStringList lines = text.split(u'\n');
        // pdftotext ends a page with a form feed; trimmed() treats it as white space, so that
        // leftover line is dropped and the last line with real text comes at the end.
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        // Calling back() on an empty list is undefined, so the test stops first.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.back().contains(QStringLiteral("Brenvox"))) << lines.back().toStdString();
    }
}

// The export the preview offers carries the data module's document settings.
TEST_F(RequestReport, ThePdfCarriesTheExportSettings)
{
    AddRequest(1, 1001);
    OpenCompany();
    dm()->QryNmResce->Open();
    const QString info = RunTool(QStringLiteral("pdfinfo"), {PrintToPdf(QStringLiteral("request-settings.pdf"))});
    EXPECT_TRUE(Matches(info, QStringLiteral("Author:\\s+FastReport\\n"))) << info.toStdString();
    EXPECT_TRUE(Matches(info, QStringLiteral("Subject:\\s+FastReport PDF export\\n"))) << info.toStdString();
}

// Page 1 as a picture in the build tree, to look at the layout.
TEST_F(RequestReport, WritesPageOneAsPng)
{
    // Requests 1 and 2 share an employee, so the picture can also show how a repeated employee
    // looks beside single ones.
    AddRequest(1, 1001, QStringLiteral("C-1001"), QStringLiteral("01"), 1500000.25);
    AddRequest(2, 1001, QStringLiteral("C-1001"), QStringLiteral("02"), 5000);
    AddRequest(3, 1002, QStringLiteral("C-1002"), QStringLiteral("02"), 720.5);
    AddRequest(4, 1003, QStringLiteral("C-1003"), QStringLiteral("01"), 10);
    OpenCompany();
    dm()->QryNmResce->Open();
    const QString pdf = PrintToPdf(QStringLiteral("request-report.pdf"));
    const QString prefix = OutputPath(QStringLiteral("request-report-page"));
    // With -singlefile the tool adds no page number to the name, so the result is the prefix plus
    // .png. At 80 dots per inch a Letter page becomes about 680 by 880 pixels.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    // A missing or unreadable picture loads as a null image, whose zero height would spoil the
    // ratio below.
    ASSERT_FALSE(page.isNull());
    // The sides of Letter paper in millimetres: 215.9 / 279.4 is about 0.773, as is 680 / 880.
    EXPECT_NEAR(page.width() / double(page.height()), 215.9 / 279.4, 0.01);
    // The logo's blue is in the top left corner, inside the page margin.
    const QColor logo = page.pixelColor(int(page.width() * 30 / 215.9), int(page.height() * 20 / 279.4));
    // The sample lies 30 mm from the left and 20 mm from the top, about pixel (94, 62). White
    // paper would fail the limit on red, and black would fail this one on blue.
    EXPECT_GT(logo.blue(), 120);
    EXPECT_LT(logo.red(), 200);
}

// --- the values of the report's variables

struct ValueCase {
    const char* name;
    QVariant expected; // invalid: the slot stays as passed
};

// Names must match to the letter: another case, a leading or trailing space, an empty name or an
// unknown one leaves the slot untouched.
TEST_F(RequestReport, GetValueAnswersTheFourExactNamesOnly)
{
    // The handler reports this tag as gSmCodEmpr, as a 32-bit integer.
    Application()->SetTag(12);
    gStCodiUsua = QStringLiteral("JPEREZ");
    // The format settings are shared by the whole process, so the old value is put back at the
    // end. The checks in between are EXPECT, which carry on after a failure and so still reach
    // that line.
    const QString savedFormat = FormatSettings().ShortDateFormat;
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");

    const ValueCase cases[] = {
        {"gStDateFormat", QStringLiteral("yyyy-mm-dd")},
        {"gSmCodEmpr", QVariant::fromValue<qint32>(12)},
        {"gStCodUsua", QStringLiteral("JPEREZ")},
        {"gStNomProg", QStringLiteral("ZNmResce")},
        {"gStActividad", {}},
        {"gstcodusua", {}},
        {"GSMCODEMPR", {}},
        {" gStNomProg", {}},
        {"gStDateFormat ", {}},
        {"", {}},
    };
    const QVariant passed = QStringLiteral("lo que trae el motor");
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a recognisable text shows the difference between a slot left alone and one
        // that was cleared.
        QVariant slot = passed;
        dm()->frxRNmResceGetValue(QString::fromLatin1(c.name), slot);
        const QVariant expected = c.expected.isValid() ? c.expected : passed;
        // QVariant compares numbers by value across types, so a 64-bit 12 would equal the expected
        // one; the type needs its own check.
        EXPECT_EQ(slot.typeId(), expected.typeId());
        EXPECT_EQ(slot, expected);
    }
    // The report asks the same handler.
    QVariant slot;
    // Goes through the report's event instead of calling the handler directly, which proves the
    // two are connected.
    dm()->frxRNmResce->OnGetValue(QStringLiteral("gStNomProg"), slot);
    EXPECT_EQ(slot, QVariant(QStringLiteral("ZNmResce")));
    FormatSettings().ShortDateFormat = savedFormat;
}

} // namespace
} // namespace reportstest
