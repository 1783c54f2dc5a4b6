/*
 * Checks the expression parser and the text form of values with tables of input and expected
 * result. The parser tests hand over their text with the same small scope of datasets, bands and
 * variables, then look at the segments that come back or at the message of the Exception thrown.
 * Well-formed texts are compared as a string of letters, so a table row stays short while the
 * number, kind and order of the segments are still checked. The value test needs no scope but
 * depends on the short date format in FormatSettings.
 */
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportValueText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The parser resolves names against these lists, so the malformed cases rely on Nadie, Banda9,
// Otro and gStActividad being absent. Adding one of those here would turn its error case into a
// valid text.
TExpressionScope Scope()
{
    TExpressionScope scope;
    scope.DataSets = {QStringLiteral("QryNmResce"), QStringLiteral("QryGnEmpre")};
    scope.Bands = {QStringLiteral("MasterData1"), QStringLiteral("GroupHeader1")};
    scope.Variables = {QStringLiteral("gStNomProg"), QStringLiteral("gStCodUsua")};
    return scope;
}

// One letter per segment: L literal, F field, V variable, P page, D date, T time, R title, C count.
QString Shape(const TExpressionText& text)
{
    QString shape;
    for (const TExprSegment& s : text.Segments()) {
        // There is no default case: a kind without a letter would drop out of the shape and make
        // it shorter than the segment list.
        switch (s.Kind) {
        case TExprKind::Literal: shape += u'L'; break;
        case TExprKind::Field: shape += u'F'; break;
        case TExprKind::Variable: shape += u'V'; break;
        case TExprKind::PageNumber: shape += u'P'; break;
        case TExprKind::Date: shape += u'D'; break;
        case TExprKind::Time: shape += u'T'; break;
        case TExprKind::ReportTitle: shape += u'R'; break;
        case TExprKind::Count: shape += u'C'; break;
        }
    }
    return shape;
}

struct WellFormed {
    const char* text;
    const char* shape;
};

TEST(ReportExpression, ParsesEveryKindOfExpression)
{
    // The blank between two bracketed fields is a literal of its own, hence FLF, while an empty
    // text gives no segment at all. The last rows show that COUNT may be in lower case, padded
    // with blanks and without its second argument, and that a ] inside the quotes does not end the
    // expression.
    const WellFormed cases[] = {
        {"Zelvar by Tavrino", "L"},
        {"", ""},
        {"[QryNmResce.\"COD_EMPL\"]", "F"},
        {"NIT: [QryGnEmpre.\"NIT_EMPR\"]", "LF"},
        {"[QryNmResce.\"DtfApEmpleado\"] [QryNmResce.\"DtfNmEmpleado\"]", "FLF"},
        {"Zelvar: [gStNomProg]", "LV"},
        {"Página: [Page#]", "LP"},
        {"Fecha: [Date] Hora: [Time]", "LDLT"},
        {"[ReportTitle]", "R"},
        {"[COUNT(MasterData1,1)]", "C"},
        {"[ count ( GroupHeader1 ) ]", "C"},
        {"[qrynmresce.\"a]b\"]", "F"},
    };
    for (const WellFormed& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shape(ParseExpressionText(QString::fromUtf8(c.text), Scope())), QString::fromLatin1(c.shape));
    }
}

TEST(ReportExpression, ResolvesNamesToTheirDeclaredSpelling)
{
    const TExpressionText text = ParseExpressionText(
        QStringLiteral("[qrynmresce.\"cod_empl\"][GSTNOMPROG][count(masterdata1,1)]"), Scope());
    // Stops here on a wrong count, because the lines below index the segments directly.
    ASSERT_EQ(text.Segments().size(), 3u);
    EXPECT_EQ(text.Segments()[0].DataSet, QStringLiteral("QryNmResce"));
    EXPECT_EQ(text.Segments()[0].Field, QStringLiteral("cod_empl")); // the dataset matches the field's case
    EXPECT_EQ(text.Segments()[1].Text, QStringLiteral("gStNomProg"));
    EXPECT_EQ(text.Segments()[2].Band, QStringLiteral("MasterData1"));
}

struct Malformed {
    // The reason is a fragment looked for inside the message, so the wording around it can change
    // without breaking a case.
    const char* text;
    const char* reason;
};

TEST(ReportExpression, MalformedTextsAreClearErrors)
{
    const Malformed cases[] = {
        {"[QryNmResce.\"COD_EMPL\"", "unbalanced brackets"},
        {"Total ]", "unbalanced brackets"},
        {"[[Page#]]", "unbalanced brackets"},
        {"[]", "empty brackets"},
        {"[Nadie.\"COD_EMPL\"]", "unknown dataset \"Nadie\""},
        {"[QryNmResce.\"COD_EMPL]", "bad quoting"},
        {"[QryNmResce.COD_EMPL]", "must be in double quotes"},
        {"[QryNmResce.\"\"]", "bad quoting"},
        {"[\"COD_EMPL\"]", "bad quoting"},
        {"[COUNT(Banda9,1)]", "unknown band \"Banda9\""},
        {"[COUNT(MasterData1,x)]", "COUNT takes a band name"},
        {"[gStActividad]", "unknown variable \"gStActividad\""},
        {"[1 + 2]", "cannot read"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseExpressionText(QString::fromUtf8(c.text), Scope());
            // Reached when the parser accepted the text. The failure is recorded and the loop goes
            // on with the next case.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.reason))) << e.Message().toStdString();
        }
    }
}

TEST(ReportExpression, FieldReferenceOfAGroupCondition)
{
    // A group condition is a bare reference without brackets. Blanks around it are dropped, but a
    // field without its dataset is refused, as is a dataset outside the scope.
    const TFieldReference ref = ParseFieldReference(QStringLiteral(" QryNmResce.\"COD_EMPL\" "), Scope());
    EXPECT_EQ(ref.DataSet, QStringLiteral("QryNmResce"));
    EXPECT_EQ(ref.Field, QStringLiteral("COD_EMPL"));
    EXPECT_THROW(ParseFieldReference(QStringLiteral("COD_EMPL"), Scope()), Exception);
    EXPECT_THROW(ParseFieldReference(QStringLiteral("Otro.\"COD_EMPL\""), Scope()), Exception);
}

TEST(ReportValueText, PrintsValuesAsTheRuntimeShowsThem)
{
    // The date rows below are written for this format, so another setting stops the test here
    // instead of failing them one by one.
    ASSERT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    // An invalid variant and a typed null both print as empty text. The sum 0.1 + 0.2 is slightly
    // above 0.3 as a double and must still print 0.3, and a date-time at midnight prints its date
    // alone.
    const std::pair<QVariant, QString> cases[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType::fromType<double>()), QString()},
        {QVariant(1500000.0), QStringLiteral("1500000")},
        {QVariant(12.5), QStringLiteral("12.5")},
        {QVariant(0.1 + 0.2), QStringLiteral("0.3")},
        {QVariant(-3.0), QStringLiteral("-3")},
        {QVariant(1e20), QStringLiteral("1E+20")},
        {QVariant(1.5e-7), QStringLiteral("1.5E-7")},
        {QVariant(42), QStringLiteral("42")},
        {QVariant(qlonglong(9000000000LL)), QStringLiteral("9000000000")},
        {QVariant(QStringLiteral("PEREZ")), QStringLiteral("PEREZ")},
        {QVariant(QDate(2024, 3, 5)), QStringLiteral("05/03/2024")},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024")},
        {QVariant(true), QStringLiteral("True")},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_EQ(ReportValueText(value), text);
    }
}

} // namespace
