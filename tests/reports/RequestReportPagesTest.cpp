// The pages of the request report, read back from its PDF with poppler's
// tools: first the template in the report engine over rows held in memory
// (layout, document settings, pictures), then the report as the data module
// prints it through Imprimir over the real datasets.

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/reportdb/ApplicationReportScreen.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Interaction.h"
#include "tests/report/MemoryDataset.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/reports/ReportsFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <functional>

namespace reportstest {
namespace {

// Both fixtures write into the reports' output folder; the engine's test
// support names another, found too by argument-dependent lookup, hence the
// qualified reportstest::OutputPath.

// The text of a PDF file as laid out on its pages; of one page (1-based) when given.
QString PdfText(const QString& path, int page = 0)
{
    // The layout mode keeps a caption and its value on one line, which patterns such as
    // "Secuencial :\s+1\n" rely on.
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The final dash sends the text to standard output, which RunTool returns. With page 2 the
    // arguments before the path read -layout -f 2 -l 2, a range of one page; with 0 the range is
    // left out and the whole file is read.
    return RunTool(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// A report of seven employees: three blocks to a Letter page, the record
// count on the last; every page carries the company's header (`company` and
// `nit` are patterns) and the footer with the program and `user`.
void ExpectSevenBlocksOnThreePages(const QString& path, const QString& company, const QString& nit, const QString& user)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so code after the call
    // still runs.
    ASSERT_TRUE(Matches(RunTool(QStringLiteral("pdfinfo"), {path}), QStringLiteral("Pages:\\s+3\\n")));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText(path, page);
        // All of these are used as regular expressions, the page number and user included. The
        // date and hour are those of the fixed run time that both fixtures give their report.
        const QStringList expected = {
            company, "Nómina - Reserva de Cesantías", nit,
            "Definición : Reserva de Cesantías", QStringLiteral("Página: %1\\n").arg(page), "Fecha: 05/03/2024",
            "Hora: 14:07:09", "Zelvar: ZNmResce", QStringLiteral("Usuario: %1").arg(user), "Zelvar by Tavrino", "Brenvox"};
        for (const QString& pattern : expected)
            EXPECT_TRUE(Matches(text, pattern)) << pattern.toStdString();
        // Seven blocks split as 3 + 3 + 1, so the heading is counted three times on pages 1 and 2
        // and once on page 3.
        EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), page < 3 ? 3 : 1);
        EXPECT_EQ(text.contains(QStringLiteral("Número de Registros de Detalle")), page == 3);
        // The footer is the last line of the page, the header the first.
        EXPECT_TRUE(Matches(text, QStringLiteral("Brenvox\\s*\\f?$")));
        // pdftotext ends a page with a form feed, which would be left as a last line of its own.
        // It counts as white space, so trimming empties that line and it is dropped before the
        // last one is looked at.
        QStringList lines = text.split(u'\n');
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.back().contains(QStringLiteral("Brenvox"))) << lines.back().toStdString();
    }
}

// --- the template over rows held in memory


const QStringList kRequestFields = {
    "ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "FEC_RESE", "RMT_COCE", "VAL_RESE",
    "COD_RETI", "FEC_EXPI", "EST_SOLI", "FEC_APRO", "OBS_ERVA", "DtfNmEmpleado", "DtfApEmpleado", "DtfCodInterno",
    "DtfNmRetiro", "CAS_CONT"};

// One row for the memory dataset. The values are matched to kRequestFields by position, so a field
// added to or moved in that list needs the same change here.
QVariantList Request(int employee, int contract, const QString& names, const QString& surnames, int sequence,
                     const QDate& reserved, double value, const QVariant& approved, const QString& reason)
{
    // Some values are derived so that a test can predict them: sequence 1 gives the withdrawal
    // code "R1", employee 71234567 gives the internal code "E-71234567", and a reservation on
    // 31/01/2024 expires on 31/01/2025.
    return {QStringLiteral("ADMIN"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)), QStringLiteral("A"), 1, employee,
            contract, QDateTime(reserved, QTime(0, 0)), sequence, value, QStringLiteral("R%1").arg(sequence),
            QDateTime(reserved.addYears(1), QTime(0, 0)), QStringLiteral("P"), approved, QString(), names, surnames,
            QStringLiteral("E-%1").arg(employee), reason, QStringLiteral("N")};
}

QByteArray LogoBmp()
{
    // The same 8:5 shape as the 40 x 25 mm frame, so the picture fills it without a border.
    QImage logo(160, 100, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(200 + (x * 7 + y * 13) % 56, (x * y) % 60, (x ^ y) % 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// What the data module's get-value handler answers: exact names only.
void ModuleGetValue(const QString& name, QVariant& value)
{
    // The comparisons are case-sensitive and there is no final else: a name that matches none of
    // them leaves `value` as the caller passed it.
    if (name == QStringLiteral("gStDateFormat"))
        value = FormatSettings().ShortDateFormat;
    if (name == QStringLiteral("gSmCodEmpr"))
        value = qint32(1);
    if (name == QStringLiteral("gStCodUsua"))
        value = QStringLiteral("ADMIN");
    if (name == QStringLiteral("gStNomProg"))
        value = QStringLiteral("ZNmResce");
}

// Runs the report template without database or data module. A test appends rows to `requests`, may
// replace the company dataset or a callback, and then exports or prepares the report.
class RequestReportOverRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.LoadFromFile(QStringLiteral(":/reports/NmResceReport.xml"));
        // The datasets are handed over by address under the names the template uses. A test that
        // binds another dataset under the same name replaces the one set here.
        report.SetDataSet(QStringLiteral("QryNmResce"), &requests);
        report.SetDataSet(QStringLiteral("QryGnEmpre"), &company);
        report.OnGetValue = ModuleGetValue;
        report.SetRunTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        report.Screen = &ApplicationReportScreen();
    }

    void AddEmployees(int count)
    {
        // The codes 1000, 1001, 1002 and so on all differ, so each row starts a block of its own
        // although contract and sequence are 1 throughout. The values are 1000, 2000, 3000 and so
        // on.
        for (int i = 0; i < count; ++i)
            requests.Append(Request(1000 + i, 1, QStringLiteral("NOMBRE%1").arg(i), QStringLiteral("APELLIDO%1").arg(i), 1,
                                    QDate(2024, 1, 31), 1000.0 * (i + 1), QVariant(), QStringLiteral("Renuncia")));
    }

    QString ExportText(const QString& fileName)
    {
        // The file stays in the output folder after the test, so each test passes a name of its
        // own.
        const QString path = reportstest::OutputPath(fileName);
        report.ExportToPdf(path);
        return PdfText(path);
    }

    // The datasets are declared before the report. Members are destroyed in reverse order, so the
    // report goes first, while the datasets it points to still exist.
    TMemoryDataset requests{QStringLiteral("QryNmResce"), kRequestFields};
    TMemoryDataset company{QStringLiteral("QryGnEmpre"),
                           {QStringLiteral("COD_EMPR"), QStringLiteral("NOM_EMPR"), QStringLiteral("NIT_EMPR"),
                            QStringLiteral("BMP_REPO")},
                           {{1, QStringLiteral("CONSTRUCTORA ANDINA S.A.S."), QStringLiteral("900123456-7"), LogoBmp()}}};
    TReport report;
};

TEST_F(RequestReportOverRows, PdfShowsOneBlockPerEmployeeWithTheFirstRequestsData)
{
    // Two neighbouring rows of one employee and one row of another: three records but two blocks.
    // The two rows of the first employee differ in date, value and reason, so a value from the
    // wrong row would show.
    requests.Append(Request(71234567, 3, QStringLiteral("JUAN CARLOS"), QStringLiteral("PÉREZ GÓMEZ"), 1,
                            QDate(2024, 1, 31), 1500000.0, QDateTime(QDate(2024, 2, 5), QTime(0, 0)), QStringLiteral("Renuncia")));
    requests.Append(Request(71234567, 3, QStringLiteral("JUAN CARLOS"), QStringLiteral("PÉREZ GÓMEZ"), 2,
                            QDate(2024, 6, 30), 987654.5, QVariant(), QStringLiteral("Despido")));
    requests.Append(Request(80111222, 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), 7, QDate(2023, 12, 31), 12.5,
                            QVariant(), QStringLiteral("Pensión")));
    const QString text = ExportText(QStringLiteral("request-report-blocks.pdf"));

    EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Información Reserva :")), 2);
    // The first block has an approval date and the second has none, hence one pattern with
    // 05/02/2024 and one that ends right after the caption. The count is 3 because it counts
    // records, not blocks.
    const QStringList expected = {
        "Contrato :\\s+3\\n", "Identificación :\\s+71234567", "Nombres :\\s+PÉREZ GÓMEZ JUAN CARLOS",
        "Código Interno :\\s+E-71234567", "Secuencial :\\s+1\\n", "Fecha Reserva :\\s+31/01/2024",
        "Valor Reserva :\\s+1500000\\n", "Fecha Aprobación :\\s+05/02/2024", "Fecha Expiración :\\s+31/01/2025",
        "Código Retiro :\\s+R1\\n", "Nombre Retiro :\\s+Renuncia", "Nombres :\\s+RUIZ ANA", "Valor Reserva :\\s+12.5\\n",
        "Fecha Aprobación :\\s*\\n", "Nombre Retiro :\\s+Pensión", "Número de Registros de Detalle :\\s+3\\n"};
    for (const QString& pattern : expected)
        EXPECT_TRUE(Matches(text, pattern)) << pattern.toStdString();
    // The second request of the first employee prints nothing of its own.
    EXPECT_FALSE(text.contains(QStringLiteral("987654")));
    // Date and reason are checked as well as the value, since each is printed by a field of its
    // own.
    EXPECT_FALSE(text.contains(QStringLiteral("30/06/2024")));
    EXPECT_FALSE(text.contains(QStringLiteral("Despido")));
    EXPECT_LT(text.indexOf(QStringLiteral("PÉREZ GÓMEZ JUAN")), text.indexOf(QStringLiteral("RUIZ ANA")));
}

TEST_F(RequestReportOverRows, EveryPageCarriesTheHeaderAndFooter)
{
    AddEmployees(7); // three employee blocks fit on a Letter page
    const QString path = reportstest::OutputPath(QStringLiteral("request-report-pages.pdf"));
    report.ExportToPdf(path);
    // Company and NIT are taken as patterns, so the dots of the name are escaped to match only
    // dots.
    ExpectSevenBlocksOnThreePages(path, QStringLiteral("CONSTRUCTORA ANDINA S\\.A\\.S\\."),
                                  QStringLiteral("NIT: 900123456-7"), QStringLiteral("ADMIN"));
    // Every page shows the one logo stored once: the same image object throughout.
    const QStringList rows = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .mid(2);
    // The first two lines of the pdfimages list are its titles and a rule, which mid(2) drops.
    // What remains is one row per picture drawn, here one for each of the three pages.
    ASSERT_EQ(rows.size(), 3);
    QSet<QString> objects;
    // Column 10, counted from 0, is the PDF object number. Three rows with the same number leave
    // one element in the set.
    for (const QString& row : rows)
        objects.insert(row.simplified().split(u' ').value(10));
    EXPECT_EQ(objects.size(), 1) << rows.join(u'\n').toStdString();
}

TEST_F(RequestReportOverRows, EmptyDatasetPrintsNoBlockAndCountZero)
{
    // Only the requests are empty; the company row is still there, and the page with its footer is
    // printed all the same.
    const QString text = ExportText(QStringLiteral("request-report-empty.pdf"));
    EXPECT_FALSE(text.contains(QStringLiteral("Información Empleado")));
    EXPECT_TRUE(Matches(text, QStringLiteral("Número de Registros de Detalle :\\s+0\\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario: ADMIN")));
}

TEST_F(RequestReportOverRows, VariablesComeFromTheCallbackByExactName)
{
    AddEmployees(1);
    QStringList asked;
    // Replaces the callback of SetUp. It records each name asked for and answers two near misses,
    // one in other case and one with a trailing blank, with "MAL". That text in the output would
    // mean the engine had altered a name before asking.
    report.OnGetValue = [&asked](const QString& name, QVariant& value) {
        asked.append(name);
        if (name == QStringLiteral("gstcodusua") || name == QStringLiteral("gStNomProg "))
            value = QStringLiteral("MAL");
        if (name == QStringLiteral("gStCodUsua"))
            value = QStringLiteral("JPEREZ");
    };
    const QString text = ExportText(QStringLiteral("request-report-variables.pdf"));
    // How often and in which order the engine asks is not part of the check, so duplicates go and
    // the names are sorted before the comparison.
    asked.removeDuplicates();
    asked.sort();
    EXPECT_EQ(asked, QStringList({QStringLiteral("gStCodUsua"), QStringLiteral("gStNomProg")}));
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario: JPEREZ")));
    // gStNomProg is asked for but gets no answer here, so the caption is followed by white space
    // rather than a program name.
    EXPECT_TRUE(Matches(text, QStringLiteral("Zelvar:\\s")));
    EXPECT_FALSE(text.contains(QStringLiteral("MAL")));
}

TEST_F(RequestReportOverRows, PdfCarriesTheDocumentSettings)
{
    AddEmployees(2);
    const QString path = reportstest::OutputPath(QStringLiteral("request-report-settings.pdf"));
    report.ExportToPdf(path);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(Matches(info, QStringLiteral("Author:\\s+FastReport\\n"))) << info.toStdString();
    EXPECT_TRUE(Matches(info, QStringLiteral("Subject:\\s+FastReport PDF export\\n"))) << info.toStdString();
    // Nothing is restricted: a plain file any reader or printer takes.
    EXPECT_TRUE(Matches(info, QStringLiteral("Encrypted:\\s+no\\n"))) << info.toStdString();
    // The author also has to be in the XMP metadata, which pdfinfo prints separately from the
    // document information checked above.
    const QString meta = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    EXPECT_TRUE(meta.contains(QStringLiteral("<rdf:li>FastReport</rdf:li>"))) << meta.toStdString();

    // The logo is stored as JPEG, smaller at a lower quality.
    auto imageBytes = [&](int quality) {
        // Each quality is exported to its own file, so that both can be compared by eye after the
        // run.
        TPdfExportSettings settings;
        settings.ImageQuality = quality;
        const QString file = reportstest::OutputPath(QStringLiteral("request-report-q%1.pdf").arg(quality));
        report.ExportToPdf(file, settings);
        const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(u'\n');
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // one. The value() calls below give an empty string for a row or column that does not
        // exist, so a short list fails the checks instead of reading out of range.
        EXPECT_GE(lines.size(), 3);
        // The third line is the first picture, after the titles and the rule. Counted from 0,
        // column 8 is the encoding and column 14 the stored size.
        const QStringList columns = lines.value(2).simplified().split(u' ');
        EXPECT_EQ(columns.value(8), QStringLiteral("jpeg")) << lines.value(2).toStdString();
        return columns.value(14);
    };
    const QString fine = imageBytes(95);
    const QString coarse = imageBytes(20);
    // pdfimages prints sizes with a unit as the last character. That character is cut off and a K
    // multiplies by 1024: "4.5K" gives 4608 and "812B" gives 812.
    auto bytes = [](const QString& size) {
        return size.endsWith(u'K') ? size.chopped(1).toDouble() * 1024 : size.chopped(1).toDouble();
    };
    // Only the order of the two sizes is checked, since the exact bytes depend on the JPEG
    // encoder.
    EXPECT_GT(bytes(fine), bytes(coarse)) << fine.toStdString() << " " << coarse.toStdString();

}

// Only settings that restrict something encrypt the file.
TEST_F(RequestReportOverRows, PdfIsEncryptedOnlyWhenSomethingIsRestricted)
{
    AddEmployees(1);
    struct Case {
        const char* name;
        std::function<void(TPdfExportSettings&)> change;
        const char* encrypted; // pdfinfo's "Encrypted:" line
    };
    // The expected texts are inserted into a regular expression, so the opening parenthesis is
    // escaped. They stop after addNotes, which leaves the rest of the line, such as the algorithm,
    // unchecked.
    const Case cases[] = {
        {"all allowed", [](TPdfExportSettings&) {}, "no"},
        {"an owner password alone", [](TPdfExportSettings& s) { s.OwnerPassword = QStringLiteral("x"); }, "no"},
        {"no copy, no change",
         [](TPdfExportSettings& s) {
             s.AllowModify = false;
             s.AllowCopy = false;
         },
         "yes \\(print:yes copy:no change:no addNotes:yes"},
        {"no print", [](TPdfExportSettings& s) { s.AllowPrint = false; }, "yes \\(print:no copy:yes change:yes addNotes:yes"},
        {"no notes", [](TPdfExportSettings& s) { s.AllowAnnotate = false; }, "yes \\(print:yes copy:yes change:yes addNotes:no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for every case: a restriction set by one case must not carry over into
        // the next.
        TPdfExportSettings settings;
        c.change(settings);
        const QString path = reportstest::OutputPath(QStringLiteral("request-report-permissions.pdf"));
        report.ExportToPdf(path, settings);
        const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
        // For the first case the pattern becomes "Encrypted:\s+no". The info text is printed on
        // failure because it shows which permission differed.
        EXPECT_TRUE(Matches(info, QStringLiteral("Encrypted:\\s+%1").arg(QString::fromLatin1(c.encrypted)))) << info.toStdString();
        // The document information has to stay readable without a password in the encrypted files
        // too.
        EXPECT_TRUE(Matches(info, QStringLiteral("Author:\\s+FastReport\\n"))) << info.toStdString();
    }
    // A user password restricts who opens it.
    TPdfExportSettings opening;
    // All permissions keep their defaults here, so the encryption comes from the user password
    // alone.
    opening.UserPassword = QStringLiteral("abrir");
    const QString path = reportstest::OutputPath(QStringLiteral("request-report-password.pdf"));
    report.ExportToPdf(path, opening);
    // pdfinfo is given the user password, because it cannot open the file without one.
    EXPECT_TRUE(Matches(RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("abrir"), path}),
                        QStringLiteral("Encrypted:\\s+yes")));
}

TEST_F(RequestReportOverRows, FirstPageAsPngForLookingAtItsLayout)
{
    requests.Append(Request(71234567, 3, QStringLiteral("JUAN CARLOS"), QStringLiteral("PÉREZ GÓMEZ"), 1,
                            QDate(2024, 1, 31), 1500000.0, QDateTime(QDate(2024, 2, 5), QTime(0, 0)), QStringLiteral("Renuncia")));
    // Four employees in all, so the first page is full and a fourth block follows on the next.
    // Only page 1 is rendered, by the range 1 to 1.
    AddEmployees(3);
    const QString pdf = reportstest::OutputPath(QStringLiteral("request-report-page1.pdf"));
    report.ExportToPdf(pdf);
    // pdftoppm appends ".png" to this prefix. With -singlefile it adds no page number, so the name
    // read back below is known beforehand.
    const QString prefix = reportstest::OutputPath(QStringLiteral("request-report-page1"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                         pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Checked before any pixel is read, because the conversion from millimetres below assumes
    // exactly 60 dots per inch: 8.5 x 60 = 510 and 11 x 60 = 660.
    EXPECT_EQ(page.size(), QSize(510, 660)); // Letter at 60 dpi
    // Millimetres to pixels, rounded down: 150 mm x 60 / 25.4 = 354.3 gives column 354, and 37.5
    // mm gives row 88.
    auto pixel = [&page](double xMm, double yMm) { return page.pixelColor(int(xMm * 60 / 25.4), int(yMm * 60 / 25.4)); };
    // The first heading's silver background: page margin 10 + header 25 mm, right of its text.
    const QColor fill = pixel(150, 37.5);
    // Silver is 192 in each channel; the margin of 8 allows for small differences in rendering.
    EXPECT_NEAR(fill.red(), 192, 8);
    EXPECT_NEAR(fill.green(), 192, 8);
    // The logo, centred in its 40 x 25 frame at the page's top left margin.
    const QColor logo = pixel(30, 22.5);
    // The point is the middle of the frame, which spans 10 to 50 mm across and 10 to 35 mm down.
    // The drawn logo has red of at least 200 and green below 60, so the limits leave room for
    // scaling and JPEG loss.
    EXPECT_GT(logo.red(), 150);
    EXPECT_LT(logo.green(), 90);
    // Outside the printed area the paper is white.
    EXPECT_EQ(pixel(3, 3), QColor(Qt::white));
}


QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Same company as in the fixture, with the given bytes as its logo; they need not be a picture.
// The report keeps only the address it is given, so the caller holds the result in a variable that
// outlives the printing.
TMemoryDataset CompanyWithLogo(const QByteArray& logo)
{
    return TMemoryDataset(QStringLiteral("QryGnEmpre"),
                          {QStringLiteral("COD_EMPR"), QStringLiteral("NOM_EMPR"), QStringLiteral("NIT_EMPR"),
                           QStringLiteral("BMP_REPO")},
                          {{1, QStringLiteral("CONSTRUCTORA ANDINA S.A.S."), QStringLiteral("900123456-7"), logo}});
}

// A long name wraps onto a second line: the rows below move down, each
// caption together with its value.
TEST_F(RequestReportOverRows, CaptionsMoveDownWithTheirValues)
{
    // The report prints surnames before names, so the joined text is far longer than one line of
    // its box.
    requests.Append(Request(71234567, 3, QStringLiteral("JUAN CARLOS ANTONIO FRANCISCO DE ASÍS JOSÉ MARÍA"),
                            QStringLiteral("DE LA SANTÍSIMA TRINIDAD Y TODOS LOS SANTOS DEL VALLE DEL CAUCA MONTOYA"), 7,
                            QDate(2024, 1, 31), 1500000.0, QVariant(), QStringLiteral("Renuncia")));
    // Only prepares the pages: the boxes and their positions are compared directly, which the text
    // of a PDF could not show.
    report.PrepareReport();
    const TPreparedPage& page = report.PreparedPage(0);
    const TTextBox* names = nullptr;
    // The lines of a box are joined before the search, because the word may stand on any of them
    // once the text has wrapped.
    for (const TPrimitive& primitive : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&primitive); box && box->Lines.join(u' ').contains(QStringLiteral("TRINIDAD")))
            names = box;
    ASSERT_TRUE(names);
    // Without a second line nothing would have to move down and the checks below would prove
    // nothing.
    ASSERT_GE(names->Lines.size(), 2);
    const std::pair<const char*, const char*> rows[] = {
        {"Código Interno :", "E-71234567"}, {"Secuencial :", "7"},        {"Fecha Reserva :", "31/01/2024"},
        {"Valor Reserva :", "1500000"},     {"Código Retiro :", "R7"},   {"Nombre Retiro :", "Renuncia"}};
    for (const auto& [caption, value] : rows) {
        SCOPED_TRACE(caption);
        const TTextBox* captionBox = FindTextBox(page, QString::fromUtf8(caption));
        const TTextBox* valueBox = FindTextBox(page, QString::fromUtf8(value));
        // Ends the test before either pointer is used if a caption or value is not on the page.
        ASSERT_TRUE(captionBox && valueBox);
        // Caption and value must start at the same height, so a row whose value moved alone fails
        // here.
        EXPECT_DOUBLE_EQ(captionBox->Bounds.top(), valueBox->Bounds.top());
        // The row must start at or below the lower edge of the wrapped name. The 1e-6 absorbs
        // rounding in the floating-point positions.
        EXPECT_GE(captionBox->Bounds.top(), names->Bounds.bottom() - 1e-6);
    }
    // The rendered page reads each caption beside its value.
    const QString pdf = reportstest::OutputPath(QStringLiteral("request-report-wrapped.pdf"));
    report.ExportToPdf(pdf);
    const QString text = PdfText(pdf);
    for (const char* pattern : {"Código Interno :\\s+E-71234567\\n", "Secuencial :\\s+7\\n", "Nombre Retiro :\\s+Renuncia\\n"})
        EXPECT_TRUE(Matches(text, QString::fromUtf8(pattern))) << pattern << "\n" << text.toStdString();
    // The picture is for looking at only; no check reads it.
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-singlefile"), pdf,
                                         reportstest::OutputPath(QStringLiteral("request-report-wrapped"))});
}

// A 4000 x 3000 logo goes into the pages and the PDF at what its 33 x 25 mm
// need at 300 dpi, not at full size.
TEST_F(RequestReportOverRows, ALargeLogoIsKeptAtItsPrintedSize)
{
    // The shape is 4:3, narrower than the 40 x 25 mm frame, so the height limits it: 25 x 4 / 3 =
    // 33.33 mm of width.
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(QColor(200, 30, 30));
    TMemoryDataset bigLogo = CompanyWithLogo(Png(large));
    // Takes the place of the company dataset bound in SetUp, so the small logo is not printed in
    // this test.
    report.SetDataSet(QStringLiteral("QryGnEmpre"), &bigLogo);
    AddEmployees(1);
    report.PrepareReport();
    const TImageBox* logo = nullptr;
    for (const TPrimitive& primitive : report.PreparedPage(0).Primitives)
        if (const auto* box = std::get_if<TImageBox>(&primitive))
            logo = box;
    ASSERT_TRUE(logo);
    EXPECT_NEAR(logo->Bounds.width(), 33.33, 0.1);
    // 33.33 mm / 25.4 x 300 gives 394 pixels and 25 mm gives 295.3. The tolerance of 2 covers
    // either way of rounding.
    EXPECT_NEAR(logo->Image.width(), 394, 2);
    EXPECT_NEAR(logo->Image.height(), 296, 2);

    const QString pdf = reportstest::OutputPath(QStringLiteral("request-report-large-logo.pdf"));
    report.ExportToPdf(pdf);
    const QStringList columns = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                    .split(u'\n').value(2).simplified().split(u' ');
    // Column 3 of the pdfimages list is the width in pixels. It is checked in the file too, since
    // the export could store a picture other than the prepared one.
    EXPECT_LE(columns.value(3).toInt(), 400) << columns.join(u' ').toStdString();
    EXPECT_LT(QFile(pdf).size(), 200 * 1024);
}

// Bytes that are no picture print as an empty frame, and the user hears of
// it once for the whole run, not once per page.
TEST_F(RequestReportOverRows, AnUnreadableLogoPrintsAnEmptyFrameAndSaysSoOnce)
{
    TMemoryDataset broken = CompanyWithLogo(QByteArray("no es una imagen"));
    report.SetDataSet(QStringLiteral("QryGnEmpre"), &broken);
    // Seven employees fill three pages, so a warning raised per page would be counted three times.
    AddEmployees(7);
    // Has to exist before ShowReport, so that the dialogs raised during the run are in the list
    // read afterwards.
    TScriptedInteraction seam;
    // ShowReport opens a modal preview. The queued accept closes it as soon as its event loop
    // runs, otherwise the test would wait for a user.
    report.OnPreview = [](TReportPreview& preview) {
        QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
    };
    report.ShowReport();
    ASSERT_EQ(report.PreparedPageCount(), 3);
    QStringList warnings;
    // The list holds every kind of dialog, so only messages of the warning type are counted.
    for (const TShownDialog& shown : Interaction().Shown())
        if (shown.Kind == TShownKind::Message && shown.DlgType == mtWarning)
            warnings.append(shown.Text);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    // The warning has to name dataset and field, so that the user knows which picture to look for.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("QryGnEmpre.BMP_REPO"))) << warnings[0].toStdString();
    for (const TPreparedPage& page : report.PreparedPages()) {
        bool frame = false;
        for (const TPrimitive& primitive : page.Primitives) {
            EXPECT_FALSE(std::holds_alternative<TImageBox>(primitive));
            // The frame is recognised by its exact place, 10 mm from the left and top edges and 40
            // x 25 mm in size, with at least its left and bottom sides drawn. Other frames on the
            // page do not count.
            if (const auto* box = std::get_if<TFrameBox>(&primitive))
                frame = frame || (box->Bounds == QRectF(10, 10, 40, 25) && box->Frame.Left && box->Frame.Bottom);
        }
        EXPECT_TRUE(frame);
    }
}

// --- printed from the data module

class RequestReport : public ReportsTest {
protected:
    // Prints through Imprimir and exports what the preview shows.
    QString PrintToPdf(const QString& fileName)
    {
        const QString path = reportstest::OutputPath(fileName);
        // The output folder keeps files between runs. Removing the old one first means a print
        // that never reaches the preview cannot pass on an earlier result.
        QFile::remove(path);
        // The export runs inside Print, while the preview is up, so capturing the local path by
        // reference is sound.
        Print([&](TReportPreview& preview) { preview.ExportToPdf(path); });
        return path;
    }
};

TEST_P(RequestReport, OneBlockPerEmployeeWithTheFirstRequestsData)
{
    // Sequence 3 belongs to employee 1001 again and has its own value and reason, which must not
    // appear in the block.
    AddRequest(1, 1001, QStringLiteral("C-1001"), QStringLiteral("01"), 1500000.25);
    AddRequest(2, 1002, QStringLiteral("C-1002"), QStringLiteral("02"), 720.5);
    AddRequest(3, 1001, QStringLiteral("C-1001"), QStringLiteral("02"), 987654);
    OpenCompany();
    // The report starts a block when the employee changes from one record to the next, so the
    // order matters. Sorted by employee the sequences come as 1, 3, 2, which puts both requests of
    // 1001 together.
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY COD_EMPL, RMT_COCE\r\n"));
    dm()->QryNmResce->Open();

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-blocks.pdf")));

    EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Información Reserva :")), 2);
    // The dates come from the literals in AddRequest, reserved 09/01/2024 and expiring 01/07/2024,
    // and the approval is null there, so its caption stands alone.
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
    // Sequence 3 is in the count but must not have a line of its own.
    EXPECT_FALSE(Matches(text, QStringLiteral("Secuencial :\\s+3")));
    EXPECT_LT(text.indexOf(QStringLiteral("Ana María")), text.indexOf(QStringLiteral("Ruiz Luis")));
    // Company 3's name for the same employee code never shows.
    EXPECT_FALSE(text.contains(QStringLiteral("Carlos")));
}

TEST_P(RequestReport, RecordsOfOneEmployeeApartMakeSeparateBlocks)
{
    AddRequest(1, 1001);
    AddRequest(2, 1002);
    AddRequest(3, 1001);
    OpenCompany();
    // By sequence the employees come as 1001, 1002, 1001. The third record differs from the one
    // before it and opens a new block, although its employee was already printed.
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY RMT_COCE\r\n"));
    dm()->QryNmResce->Open();

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-apart.pdf")));

    EXPECT_EQ(text.count(QStringLiteral("Información Empleado :")), 3);
    // The name appears once in each of the two blocks of employee 1001, which shows that they are
    // not merged.
    EXPECT_EQ(text.count(QStringLiteral("Pérez Gómez Ana María")), 2);
    EXPECT_TRUE(Matches(text, QStringLiteral("Número de Registros de Detalle :\\s+3\\n")));
}

TEST_P(RequestReport, AnEmptyDatasetPrintsNoBlockAndACountOfZero)
{
    OpenCompany();
    dm()->QryNmResce->Open();
    // The checks below mean something only if the dataset really has no rows, so the test stops
    // here otherwise.
    ASSERT_TRUE(dm()->QryNmResce->IsEmpty());

    const QString text = PdfText(PrintToPdf(QStringLiteral("request-empty.pdf")));

    EXPECT_FALSE(text.contains(QStringLiteral("Información Empleado")));
    EXPECT_TRUE(Matches(text, QStringLiteral("Número de Registros de Detalle :\\s+0\\n")));
    // Header and footer depend on the company dataset and the user, not on the requests, so both
    // are still printed.
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa Siete S.A.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario: PRUEBA")));
}

// Three employee blocks fit on a Letter page; every page has the company
// header and the footer with the program code and the user.
TEST_P(RequestReport, EveryPageCarriesTheHeaderAndTheFooter)
{
    // Gives the codes 1001, 1002, 1003, 1011, 1012, 1013 and 1021: for i = 4 it is 1001 + 1 + 10 =
    // 1012. Only the first three exist in the employee table, but distinct codes are all that the
    // seven blocks need.
    for (int i = 0; i < 7; ++i)
        AddRequest(i + 1, 1001 + i % 3 + 10 * (i / 3)); // seven different employees
    OpenCompany();
    dm()->QryNmResce->Open();
    // Changed after the login was made as another user, so the footer has to take the name current
    // at printing time.
    gStCodiUsua = QStringLiteral("OPERADOR");

    const QString path = PrintToPdf(QStringLiteral("request-pages.pdf"));

    ExpectSevenBlocksOnThreePages(path, QStringLiteral("Empresa Siete S\\.A\\."), QStringLiteral("NIT: 800700700\\b"),
                                  QStringLiteral("OPERADOR"));
}

// The export the preview offers carries the data module's document settings.
TEST_P(RequestReport, ThePdfCarriesTheExportSettings)
{
    // One request is enough, as the settings belong to the document and not to its rows.
    AddRequest(1, 1001);
    OpenCompany();
    dm()->QryNmResce->Open();
    const QString info = RunTool(QStringLiteral("pdfinfo"), {PrintToPdf(QStringLiteral("request-settings.pdf"))});
    EXPECT_TRUE(Matches(info, QStringLiteral("Author:\\s+FastReport\\n"))) << info.toStdString();
    EXPECT_TRUE(Matches(info, QStringLiteral("Subject:\\s+FastReport PDF export\\n"))) << info.toStdString();
}

// Page 1 as a picture in the build tree, to look at the layout.
TEST_P(RequestReport, WritesPageOneAsPng)
{
    // Two requests of one employee, then one each of two more; 1003 has no names in the fixture,
    // so the picture also shows a block with an empty name.
    AddRequest(1, 1001, QStringLiteral("C-1001"), QStringLiteral("01"), 1500000.25);
    AddRequest(2, 1001, QStringLiteral("C-1001"), QStringLiteral("02"), 5000);
    AddRequest(3, 1002, QStringLiteral("C-1002"), QStringLiteral("02"), 720.5);
    AddRequest(4, 1003, QStringLiteral("C-1003"), QStringLiteral("01"), 10);
    OpenCompany();
    dm()->QryNmResce->Open();
    const QString pdf = PrintToPdf(QStringLiteral("request-report.pdf"));
    const QString prefix = reportstest::OutputPath(QStringLiteral("request-report-page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // The width to height ratio of a Letter page in millimetres, about 0.773. It does not depend
    // on the resolution chosen above.
    EXPECT_NEAR(page.width() / double(page.height()), 215.9 / 279.4, 0.01);
    // The logo's blue is in the top left corner, inside the page margin.
    const QColor logo = page.pixelColor(int(page.width() * 30 / 215.9), int(page.height() * 20 / 279.4));
    // The fixture's logo has blue 160 and red of at most 149. White paper would pass the limit on
    // blue, so the one on red is what tells them apart.
    EXPECT_GT(logo.blue(), 120);
    EXPECT_LT(logo.red(), 200);
}

// --- the values of the report's variables

struct ValueCase {
    const char* name;
    QVariant expected; // invalid: the slot stays as passed
};

TEST_P(RequestReport, GetValueAnswersTheFourExactNamesOnly)
{
    // Company and user differ from those set up by the fixture, so an answer remembered from the
    // set-up would fail.
    Application()->SetTag(12);
    gStCodiUsua = QStringLiteral("JPEREZ");
    // The format settings are shared by the whole process, so the old value is kept and put back
    // at the end for the tests that follow. The checks in between are EXPECTs, which do not leave
    // the function early.
    const QString savedFormat = FormatSettings().ShortDateFormat;
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");

    // After the four known names come one the handler does not know, two in other case, and two
    // with a blank before or after.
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
    // A text that none of the answers equals, so a slot the handler leaves alone can be told from
    // one it has filled.
    const QVariant passed = QStringLiteral("lo que trae el motor");
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new slot for each name, so that an answer to the one before cannot be taken for this
        // one's.
        QVariant slot = passed;
        dm()->frxRNmResceGetValue(QString::fromLatin1(c.name), slot);
        const QVariant expected = c.expected.isValid() ? c.expected : passed;
        // The types are compared separately, because QVariant treats equal numbers of different
        // types as equal: 12 as a double would pass the next check but not this one.
        EXPECT_EQ(slot.typeId(), expected.typeId());
        EXPECT_EQ(slot, expected);
    }
    // The report asks the same handler.
    QVariant slot;
    // Goes through the report's own event instead of calling the method, which shows that the two
    // are connected.
    dm()->frxRNmResce->OnGetValue(QStringLiteral("gStNomProg"), slot);
    EXPECT_EQ(slot, QVariant(QStringLiteral("ZNmResce")));
    FormatSettings().ShortDateFormat = savedFormat;
}

// Parameterised cases run only once they are instantiated; this does it for both backends.
ZELVAR_ON_BOTH_BACKENDS(RequestReport);

} // namespace
} // namespace reportstest
