/*
 * Turns the rows of a query-by-example prompt into a WHERE clause and wraps a base query with it.
 * BuildQbeCondition looks up each row's field, checks that it may be used and has QbePredicate
 * write one comparison, whose value QbeLiteral renders by the field's data type. Rows without a
 * needed value drop out and the others are joined with AND. Values that do not fit throw, so no
 * partial condition is returned.
 */
#include "platform/suite/ctl/QbeCondition.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RealText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

bool IsTextField(const TField* field)
{
    return field->DataType() == zdb::FieldType::String;
}

QString Quoted(QString text)
{
    // Doubling keeps a quote inside the literal: O'Hara becomes 'O''Hara'.
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

void CheckNoNul(const TField* field, const QString& value)
{
    if (value.contains(QChar(u'\0')))
        throw EConvertError(QStringLiteral("El valor para %1 contiene caracteres no permitidos")
                                .arg(field->DisplayLabel()));
}

QString IntegerLiteral(const TField* field, const QString& value)
{
    bool ok = false;
    const qlonglong number = value.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' no es un número válido para %2").arg(value, field->DisplayLabel()));
    // The parsed number is written, not the typed text, so " 007 " becomes 7 and nothing else the
    // user typed reaches the SQL.
    return QString::number(number);
}

QString FloatLiteral(const TField* field, const QString& value)
{
    const std::optional<double> number = TryStrToFloat(value);
    // Infinity and NaN are refused as well, since they have no plain numeric literal.
    if (!number || !std::isfinite(*number))
        throw EConvertError(QStringLiteral("'%1' no es un número válido para %2").arg(value, field->DisplayLabel()));
    // The C locale writes a point as decimal separator whatever the user's settings are, and the
    // shortest form still reads back as the same double.
    return QLocale::c().toString(*number, 'g', QLocale::FloatingPointShortest);
}

QString DateLiteral(const TField* field, const QString& value, const QString& format)
{
    QDateTime date;
    if (!TryStrToDateTime(value.trimmed(), format, date) || !date.isValid())
        throw EConvertError(QStringLiteral("'%1' no es una fecha válida para %2 (formato %3)")
                                .arg(value, field->DisplayLabel(), format));
    // The date is written anew in the stored form: 05/03/2024 read as dd/MM/yyyy becomes
    // '2024-03-05 00:00:00.000'.
    return Quoted(QbeDateText(date));
}

QString TextValue(const QString& value, const TQbeOptions& options)
{
    return options.SQLUpperCase ? value.toUpper() : value;
}

// LIKE pattern for "contains": the user's own % and _ stand for themselves.
QString ContainsPattern(const QString& value, const TQbeOptions& options)
{
    QString escaped;
    for (QChar c : TextValue(value, options)) {
        // The escape character has to be escaped too, or a typed backslash would act on the
        // character after it. Typed 50%_a gives '%50\%\_a%'.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return Quoted(u'%' + escaped + u'%') + QStringLiteral(" ESCAPE '\\'");
}

// The column as the comparison reads it: in capitals when typed text is.
QString ColumnSql(const TField* field, const TQbeOptions& options)
{
    // Goes together with TextValue, which capitalises the typed side; changing only one of them
    // would make matching rows fail to compare equal. Numbers and dates are left alone.
    if (options.SQLUpperCase && IsTextField(field))
        return QStringLiteral("UPPER(") + field->FieldName() + u')';
    return field->FieldName();
}

QString OperatorSql(TQbeOperator op)
{
    switch (op) {
    case TQbeOperator::Igual: return QStringLiteral("=");
    case TQbeOperator::Distinto: return QStringLiteral("<>");
    case TQbeOperator::Menor: return QStringLiteral("<");
    case TQbeOperator::Mayor: return QStringLiteral(">");
    case TQbeOperator::MenorIgual: return QStringLiteral("<=");
    case TQbeOperator::MayorIgual: return QStringLiteral(">=");
    case TQbeOperator::Contiene: return QStringLiteral("LIKE");
    case TQbeOperator::EstaVacio: return QStringLiteral("IS NULL");
    }
    return QStringLiteral("=");
}

} // namespace

QList<TQbeOperator> QbeOperators()
{
    return {TQbeOperator::Igual,      TQbeOperator::Distinto,   TQbeOperator::Menor,    TQbeOperator::Mayor,
            TQbeOperator::MenorIgual, TQbeOperator::MayorIgual, TQbeOperator::Contiene, TQbeOperator::EstaVacio};
}

QString QbeOperatorCaption(TQbeOperator op)
{
    // Only the two operators whose SQL form is a keyword get words of their own; the rest show
    // their SQL sign.
    switch (op) {
    case TQbeOperator::Contiene: return QStringLiteral("contiene");
    case TQbeOperator::EstaVacio: return QStringLiteral("está vacío");
    default: return OperatorSql(op);
    }
}

bool QbeAcceptsField(const TField* field)
{
    // Field names enter the SQL without quotes, so only letters, digits and underscores pass, with
    // no digit in front: COD_EMPL is accepted, NOM EMPL and 2COD are not.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return field && !field->IsCalculated() && field->DataType() != zdb::FieldType::Blob
        && plainName.match(field->FieldName()).hasMatch();
}

QString QbeDateText(const QDateTime& value)
{
    // Fixed widths with the largest unit first make the order of the texts the order of the dates.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString QbeLiteral(const TField* field, const QString& value, const TQbeOptions& options)
{
    CheckNoNul(field, value);
    switch (field->DataType()) {
    case zdb::FieldType::SmallInt:
    case zdb::FieldType::Integer: return IntegerLiteral(field, value);
    case zdb::FieldType::Float: return FloatLiteral(field, value);
    case zdb::FieldType::DateTime: return DateLiteral(field, value, options.FormatoFecha);
    case zdb::FieldType::String:
    // Leaves the switch to be written as quoted text, like String.
    case zdb::FieldType::Blob: break;
    }
    return Quoted(TextValue(value, options));
}

QString QbePredicate(const TField* field, const TQbeTerm& term, const TQbeOptions& options)
{
    // Handled before the check for a blank value because this operator needs none. The bare column
    // is enough, as UPPER would not change whether it is null.
    if (term.Operator == TQbeOperator::EstaVacio)
        return field->FieldName() + QStringLiteral(" IS NULL");
    const QString column = ColumnSql(field, options);
    // A value of blanks only counts as no value, even for text fields and for "<>".
    if (term.Value.trimmed().isEmpty())
        return {};
    if (term.Operator == TQbeOperator::Contiene) {
        // LIKE compares text, so numeric, date and blob fields are refused rather than left to a
        // conversion by the server.
        if (!IsTextField(field))
            throw EConvertError(QStringLiteral("El operador \"contiene\" solo se aplica a campos de texto (%1)")
                                    .arg(field->DisplayLabel()));
        // This branch does not pass through QbeLiteral, so the check made there is repeated here.
        CheckNoNul(field, term.Value);
        return column + QStringLiteral(" LIKE ") + ContainsPattern(term.Value, options);
    }
    return column + u' ' + OperatorSql(term.Operator) + u' ' + QbeLiteral(field, term.Value, options);
}

QString BuildQbeCondition(const TDataSet& dataSet, const QList<TQbeTerm>& terms, const TQbeOptions& options)
{
    QStringList predicates;
    for (const TQbeTerm& term : terms) {
        const TField* field = dataSet.FieldByName(term.FieldName);
        if (!QbeAcceptsField(field))
            throw EDatabaseError(QStringLiteral("El campo %1 no admite condiciones").arg(field->FieldName()));
        const QString predicate = QbePredicate(field, term, options);
        // For COD_EMPL = 12 and a second row left blank, only the first is kept and the result is
        // " WHERE COD_EMPL = 12 ".
        if (!predicate.isEmpty())
            predicates << predicate;
    }
    if (predicates.isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + predicates.join(QStringLiteral(" AND ")) + u' ';
}

QString QbeFilteredQuery(const QString& baseQuery, const QString& condition)
{
    // Without a condition there is nothing to wrap, and the base query keeps its own ORDER BY and
    // text.
    if (condition.isEmpty())
        return baseQuery;
    // Line breaks around the base query end a line comment it may close with.
    return QStringLiteral("SELECT * FROM (\r\n") + baseQuery + QStringLiteral("\r\n) QBE") + condition;
}
