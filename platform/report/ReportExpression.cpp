/*
 * Splits a text with bracketed expressions into an ordered list of literal and expression
 * segments, checking names against a scope as it goes. ParseExpressionText walks the text once and
 * hands each bracket body to ReadExpression, which picks the kind by a fixed order of tests.
 * Dataset, band and variable names match in any letter case and are stored as declared. Faults
 * leave through Fail as an Exception, so a caller gets a complete result or none.
 */
#include "platform/report/ReportExpression.h"

#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

namespace {

// Callers pass the whole text, not just the faulty bracket, so the message shows where the fault
// sits. Being noreturn, it also lets FindClosingBracket end without a return value.
[[noreturn]] void Fail(const QString& text, const QString& reason)
{
    throw Exception(QStringLiteral("Invalid expression in \"%1\": %2").arg(text, reason));
}

// Returns the declared spelling, not the one asked for: "orders" gives "Orders" when the template
// declares it so. An empty result means not found.
QString FindDeclared(const QStringList& names, const QString& name)
{
    for (const QString& declared : names)
        if (declared.compare(name, Qt::CaseInsensitive) == 0)
            return declared;
    return {};
}

bool IsIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(text).hasMatch();
}

// The body must hold a dot; both callers check that first. The split is at the first dot, so
// Orders."Ship.City" gives dataset Orders and field Ship.City. The field itself is not looked up,
// as the scope lists no fields.
TFieldReference ReadFieldReference(const QString& whole, const QString& body, const TExpressionScope& scope)
{
    const qsizetype dot = body.indexOf(u'.');
    const QString dataSetName = body.left(dot).trimmed();
    const QString fieldPart = body.mid(dot + 1).trimmed();
    if (!IsIdentifier(dataSetName))
        Fail(whole, QStringLiteral("\"%1\" is not a dataset name").arg(dataSetName));
    const QString dataSet = FindDeclared(scope.DataSets, dataSetName);
    if (dataSet.isEmpty())
        Fail(whole, QStringLiteral("unknown dataset \"%1\"").arg(dataSetName));
    // The length test turns away a lone quote, which would otherwise count as both the opening and
    // the closing one.
    if (fieldPart.size() < 2 || !fieldPart.startsWith(u'"') || !fieldPart.endsWith(u'"'))
        Fail(whole, QStringLiteral("the field name after \"%1.\" must be in double quotes").arg(dataSetName));
    const QString field = fieldPart.mid(1, fieldPart.size() - 2);
    if (field.isEmpty() || field.contains(u'"'))
        Fail(whole, QStringLiteral("bad quoting of the field name"));
    return {dataSet, field};
}

// The number after the comma is accepted but not stored: COUNT(Band1) and COUNT(Band1,1) give
// equal segments.
TExprSegment ReadCount(const QString& whole, const QString& body, const TExpressionScope& scope)
{
    static const QRegularExpression count(
        QStringLiteral("^COUNT\\s*\\(\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(,\\s*[0-9]+\\s*)?\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = count.match(body);
    if (!match.hasMatch())
        Fail(whole, QStringLiteral("COUNT takes a band name and an optional number: COUNT(Band,1)"));
    const QString band = FindDeclared(scope.Bands, match.captured(1));
    if (band.isEmpty())
        Fail(whole, QStringLiteral("unknown band \"%1\" in COUNT").arg(match.captured(1)));
    TExprSegment segment;
    segment.Kind = TExprKind::Count;
    segment.Band = band;
    return segment;
}

TExprSegment ReadExpression(const QString& whole, const QString& rawBody, const TExpressionScope& scope)
{
    const QString body = rawBody.trimmed();
    TExprSegment segment;
    if (body.isEmpty())
        Fail(whole, QStringLiteral("empty brackets"));
    // Fields are tested first because quoted names may hold anything: Count."A(B" would otherwise
    // be taken for a COUNT call.
    if (body.contains(u'"') || body.contains(u'.')) {
        if (!body.contains(u'.'))
            Fail(whole, QStringLiteral("bad quoting in [%1]").arg(body));
        const TFieldReference ref = ReadFieldReference(whole, body, scope);
        segment.Kind = TExprKind::Field;
        segment.DataSet = ref.DataSet;
        segment.Field = ref.Field;
        return segment;
    }
    // Without a parenthesis the body goes on to the later tests, so a variable named CountTotal
    // remains usable.
    if (body.startsWith(QStringLiteral("COUNT"), Qt::CaseInsensitive) && body.contains(u'('))
        return ReadCount(whole, body, scope);
    // Must come before IsIdentifier, which would reject the # sign.
    if (body.compare(QStringLiteral("Page#"), Qt::CaseInsensitive) == 0) {
        segment.Kind = TExprKind::PageNumber;
        return segment;
    }
    if (!IsIdentifier(body))
        Fail(whole, QStringLiteral("cannot read [%1]").arg(body));
    // The built-in names are tested before the declared variables, so they win over a variable of
    // the same name.
    if (body.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0) {
        segment.Kind = TExprKind::Date;
        return segment;
    }
    if (body.compare(QStringLiteral("Time"), Qt::CaseInsensitive) == 0) {
        segment.Kind = TExprKind::Time;
        return segment;
    }
    if (body.compare(QStringLiteral("ReportTitle"), Qt::CaseInsensitive) == 0) {
        segment.Kind = TExprKind::ReportTitle;
        return segment;
    }
    const QString variable = FindDeclared(scope.Variables, body);
    if (variable.isEmpty())
        Fail(whole, QStringLiteral("unknown variable \"%1\"").arg(body));
    segment.Kind = TExprKind::Variable;
    segment.Text = variable;
    return segment;
}

// Index of the bracket that closes the one at `open`; double-quoted parts may hold brackets.
qsizetype FindClosingBracket(const QString& text, qsizetype open)
{
    bool quoted = false;
    for (qsizetype pos = open + 1; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            Fail(text, QStringLiteral("unbalanced brackets ('[' inside an expression)"));
        else if (!quoted && c == u']')
            return pos;
    }
    // The text ended inside the expression; the quote state tells which of the two faults to
    // report.
    Fail(text, quoted ? QStringLiteral("bad quoting (a double quote is not closed)")
                      : QStringLiteral("unbalanced brackets ('[' without ']')"));
}

} // namespace

TExpressionText TExpressionText::Literal(const QString& text)
{
    TExpressionText result;
    result.source_ = text;
    if (!text.isEmpty())
        result.segments_.push_back({TExprKind::Literal, text, {}, {}, {}});
    return result;
}

// "Page [Page#]" has its brackets at 5 and 11, so the body is the 5 characters from 6, and the
// result is the literal "Page " followed by a PageNumber segment. An empty text gives no segments.
TExpressionText ParseExpressionText(const QString& text, const TExpressionScope& scope)
{
    TExpressionText result;
    result.source_ = text;
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            result.segments_.push_back({TExprKind::Literal, literal, {}, {}, {}});
        literal.clear();
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == u']')
            Fail(text, QStringLiteral("unbalanced brackets (']' without '[')"));
        if (c != u'[') {
            literal += c;
            ++pos;
            continue;
        }
        const qsizetype close = FindClosingBracket(text, pos);
        // The literal collected so far goes in ahead of the expression to keep the printed order;
        // between adjacent expressions it is empty and adds nothing.
        flushLiteral();
        result.segments_.push_back(ReadExpression(text, text.mid(pos + 1, close - pos - 1), scope));
        pos = close + 1;
    }
    flushLiteral();
    return result;
}

TFieldReference ParseFieldReference(const QString& text, const TExpressionScope& scope)
{
    const QString body = text.trimmed();
    if (!body.contains(u'.'))
        Fail(text, QStringLiteral("a field is written Dataset.\"FIELD\""));
    return ReadFieldReference(text, body, scope);
}
