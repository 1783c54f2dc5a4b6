/*
 * Checks the loading of report templates from XML, from a resource file and from strings built in
 * place. One test reads the request template and compares its datasets, variables, page, bands and
 * a few objects with the expected values. Another feeds small faulty templates, mostly a single
 * bad fragment inside the valid shell that Wrap builds, and looks for a telling part of each
 * exception's message. The last follows text content through loading and later through SetText,
 * with expressions on and off.
 */
#include "platform/report/ReportXml.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Surrounds band markup with a report that is valid by itself, so a fault comes from the bands
// passed in. The names declared here, dataset Ds and variable gVar, are what the fragments may
// refer to; Otro and Otra are left undeclared on purpose of the cases that need an unknown name.
QByteArray Wrap(const QByteArray& bands)
{
    return "<report name=\"r\"><datasets><dataset name=\"Ds\"/></datasets>"
           "<variables><variable name=\" Cat\"/><variable name=\"gVar\"/></variables>"
           "<page>" + bands + "</page></report>";
}

TEST(ReportTemplateXml, RequestTemplateHoldsItsBandsDatasetsAndVariables)
{
    const auto report = LoadReportTemplateFile(QStringLiteral(":/reports/NmResceReport.xml"));
    EXPECT_EQ(report->DataSets(), QStringList({QStringLiteral("QryGnEmpre"), QStringLiteral("QryNmResce")}));

    QStringList variables;
    for (const TReportVariable& v : report->Variables())
        variables.append(v.Name + u'|' + v.Category);
    // Each entry is name|category. The leading blank belongs to the name and marks a category, and
    // a category entry carries the category before it: " Reporte" is listed under " Globales",
    // while the very first has nothing after the bar.
    EXPECT_EQ(variables, QStringList({QStringLiteral(" Globales|"), QStringLiteral("gStCodUsua| Globales"),
                                      QStringLiteral("gStDateFormat| Globales"), QStringLiteral("gStNomProg| Globales"),
                                      QStringLiteral(" Reporte| Globales"), QStringLiteral("gSmCodEmpr| Reporte"),
                                      QStringLiteral("gStActividad| Reporte")}));
    // Index 4 is " Reporte", the second category in the list above.
    EXPECT_TRUE(report->Variables()[4].IsCategory());

    EXPECT_DOUBLE_EQ(report->Page.Width(), 215.9);
    EXPECT_DOUBLE_EQ(report->Page.Height(), 279.4);
    // The sum alone is compared here. The band width of 195.9 checked below is the paper's 215.9
    // less 20, which leaves the other 20 of these 40 to the top and bottom.
    EXPECT_DOUBLE_EQ(report->Page.LeftMargin + report->Page.TopMargin + report->Page.RightMargin + report->Page.BottomMargin, 40);

    // Expected bands in template order, since the loop compares them by index; a band moved in the
    // template must move here as well.
    struct BandCase { const char* name; TBandKind kind; double height; int objects; };
    const BandCase bands[] = {
        {"PageHeader1", TBandKind::PageHeader, 25, 8},   {"GroupHeader1", TBandKind::GroupHeader, 68, 24},
        {"MasterData1", TBandKind::MasterData, 0.01, 0}, {"GroupFooter1", TBandKind::GroupFooter, 6, 0},
        {"ReportSummary1", TBandKind::ReportSummary, 7, 2}, {"PageFooter1", TBandKind::PageFooter, 4, 4}};
    // An assertion rather than an expectation, because the loop then reads Bands(0) to Bands(5)
    // and must not run on a shorter list.
    ASSERT_EQ(report->BandCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(bands[i].name);
        const TReportBand& band = report->Bands(i);
        EXPECT_EQ(band.Name, QString::fromLatin1(bands[i].name));
        EXPECT_EQ(band.Kind, bands[i].kind);
        EXPECT_DOUBLE_EQ(band.Height, bands[i].height);
        EXPECT_DOUBLE_EQ(band.Width, 195.9);
        EXPECT_EQ(band.ObjectCount(), bands[i].objects);
    }
    // The condition of the group header is split by the loader: this is its field part alone,
    // without the dataset.
    EXPECT_EQ(report->Bands(1).Condition.Field, QStringLiteral("COD_EMPL"));
    EXPECT_EQ(report->Bands(2).DataSet, QStringLiteral("QryNmResce"));

    const TReportObject* name = report->FindObject(QStringLiteral("MemNomEmpr"));
    // Stops the test when the object is missing, as the pointer is dereferenced next.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Bounds, QRectF(40, 3, 120, 5));
    EXPECT_EQ(name->Stretch, TStretchMode::MaxHeight);
    EXPECT_TRUE(name->Font.Bold);
    EXPECT_EQ(name->Font.Family, QStringLiteral("Arial"));
    const TReportObject* heading = report->FindObject(QStringLiteral("TitEmpleado"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->Fill, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(heading->Frame.Left && heading->Frame.Top && heading->Frame.Right && heading->Frame.Bottom);
    EXPECT_EQ(heading->Text(), QStringLiteral("Información Empleado :"));
    EXPECT_EQ(report->FindObject(QStringLiteral("MemTitulo"))->Shift, TShiftMode::WhenOverlapped);
    EXPECT_EQ(report->FindObject(QStringLiteral("MemBrenvox"))->Font.Italic, true);
    EXPECT_EQ(report->FindObject(QStringLiteral("MemZelvar"))->HAlign, THAlign::Right);
}

// One faulty template: a label for the trace, the XML to load, and a piece of text the exception's
// message must contain.
struct BadTemplate {
    const char* what;
    QByteArray xml;
    const char* message;
};

TEST(ReportTemplateXml, FaultsAreExceptionsNamingTheirPlace)
{
    // Most messages name the attribute, element or object at fault, and that part is what is
    // matched. Some cases depend on small details: the duplicate bands are "b" and "B", so band
    // names clash regardless of case, and the duplicate objects are a text and a line, so both
    // kinds share one set of names. The number cases include inf, nan and 1e300, which can be read
    // as doubles and so need a range check beyond plain parsing.
    const BadTemplate cases[] = {
        {"not XML", "<report><page>", "Report template, line"},
        {"wrong root", "<informe/>", "root element must be <report>"},
        {"unknown element", Wrap("<band name=\"b\" kind=\"masterData\" dataset=\"Ds\"><box/></band>"), "unexpected <box>"},
        {"unknown attribute", Wrap("<band name=\"b\" kind=\"masterData\" hieght=\"3\"/>"), "no attribute \"hieght\""},
        {"bad number", Wrap("<band name=\"b\" kind=\"masterData\" height=\"tres\"/>"), "not a valid height"},
        {"bad kind", Wrap("<band name=\"b\" kind=\"footer\"/>"), "not a valid kind"},
        {"bad expression", Wrap("<band name=\"b\" kind=\"masterData\" dataset=\"Ds\"><text name=\"t1\">[Ds.\"A\"</text></band>"),
         "Object t1: Invalid expression"},
        {"unknown COUNT band", Wrap("<band name=\"b\" kind=\"reportSummary\"><text name=\"t1\">[COUNT(Otra,1)]</text></band>"),
         "unknown band \"Otra\""},
        {"unknown condition dataset", Wrap("<band name=\"g\" kind=\"groupHeader\" condition='Otro.\"A\"'/>"),
         "Band g: Invalid expression"},
        {"missing condition", Wrap("<band name=\"g\" kind=\"groupHeader\"/>"), "needs the attribute \"condition\""},
        {"unknown data band dataset", Wrap("<band name=\"b\" kind=\"masterData\" dataset=\"Otro\"/>"), "unknown dataset \"Otro\""},
        {"duplicate band", Wrap("<band name=\"b\" kind=\"masterData\"/><band name=\"B\" kind=\"pageFooter\"/>"),
         "already exists"},
        {"duplicate object", Wrap("<band name=\"b\" kind=\"pageFooter\"><text name=\"t\"/><line name=\"t\"/></band>"),
         "already exists"},
        {"bad colour", Wrap("<band name=\"b\" kind=\"pageFooter\"><text name=\"t\" fill=\"plateado\"/></band>"),
         "not a colour"},
        {"picture from an unknown dataset",
         Wrap("<band name=\"b\" kind=\"pageHeader\"><picture name=\"p\" dataset=\"Otro\" field=\"F\"/></band>"),
         "unknown dataset \"Otro\" of the picture"},
        {"group header after the last data band",
         Wrap("<band name=\"b\" kind=\"masterData\" dataset=\"Ds\"/><band name=\"g\" kind=\"groupHeader\" condition='Ds.\"A\"'/>"),
         "Band g: a group header needs a data band after it"},
        {"group footer before any data band",
         Wrap("<band name=\"f\" kind=\"groupFooter\"/><band name=\"b\" kind=\"masterData\" dataset=\"Ds\"/>"),
         "Band f: a group footer needs a data band before it"},
        {"huge font size", Wrap("<band name=\"b\" kind=\"pageFooter\"><text name=\"t\" fontSize=\"1e9\"/></band>"),
         "not a valid fontSize"},
        {"zero report font size", "<report name=\"r\" fontSize=\"0\"><page/></report>", "not a valid fontSize"},
        {"infinite band height", Wrap("<band name=\"b\" kind=\"masterData\" height=\"inf\"/>"), "not a valid height"},
        {"width not a number", Wrap("<band name=\"b\" kind=\"pageFooter\"><line name=\"l\" width=\"nan\"/></band>"),
         "not a valid width"},
        {"paper wider than ten metres", "<report name=\"r\"><page paperWidth=\"1e300\"/></report>",
         "not a valid paperWidth"},
    };
    for (const BadTemplate& c : cases) {
        SCOPED_TRACE(c.what);
        // The exception is caught by hand because EXPECT_THROW would check its type but not its
        // message. A template that loads is recorded as a failure and the loop goes on to the next
        // case.
        try {
            LoadReportTemplateXml(c.xml);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // A substring match, so the wording around it can change freely; the full message is
            // printed when the match fails.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.Message().toStdString();
        }
    }
}

TEST(ReportTemplateXml, PlainLabelsKeepBracketsAndTextsAreKeptExactly)
{
    // Two texts that differ in their expressions attribute: "lbl" turns parsing off, "t" leaves it
    // at the default and refers to the declared gVar.
    const auto report = LoadReportTemplateXml(Wrap(
        "<band name=\"b\" kind=\"pageFooter\">"
        "<text name=\"lbl\" expressions=\"false\">[no es] expresión</text>"
        "<text name=\"t\">  dos  espacios \n[gVar]</text></band>"));
    // With parsing off, "[no es] expresión" stays one segment; brackets read as an expression
    // would have split it from the words that follow.
    EXPECT_EQ(report->FindObject(QStringLiteral("lbl"))->ParsedText().Segments().size(), 1u);
    // Leading blanks, double blanks and the line break all survive, so the loader must not trim or
    // collapse whitespace in a text.
    EXPECT_EQ(report->FindObject(QStringLiteral("t"))->Text(), QStringLiteral("  dos  espacios \n[gVar]"));
    TReportObject* label = report->FindObject(QStringLiteral("lbl"));
    // The setting outlives loading: a text given later to the same object is taken literally too.
    label->SetText(QStringLiteral("[sigue] literal"));
    EXPECT_EQ(label->ParsedText().Segments().front().Text, QStringLiteral("[sigue] literal"));
    // With expressions on, SetText checks the new text at once, and Nada is not a name that Wrap
    // declares.
    EXPECT_THROW(report->FindObject(QStringLiteral("t"))->SetText(QStringLiteral("[Nada]")), Exception);
}

} // namespace
