#pragma once

// The condition a query-by-example run adds to its base query. Every value
// typed by the user becomes a literal of the field's own type (text quoted
// with inner quotes doubled, numbers parsed as numbers, dates read with the
// run's date format and written in the server's stored form), and field
// names come only from the dataset's own data fields, so no typed value can
// change the structure of the SQL.
//
// The condition filters the output columns of the dataset's query, which is
// wrapped as a derived table for it (QbeFilteredQuery): a column that a
// joined query takes from one of several tables is then named unambiguously,
// and the query's own WHERE clause stays as it is.

#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TField;

enum class TQbeOperator { Igual, Distinto, Menor, Mayor, MenorIgual, MayorIgual, Contiene, EstaVacio };

// The operators in the order the prompt offers them, with their captions.
QList<TQbeOperator> QbeOperators();
QString QbeOperatorCaption(TQbeOperator op);

// One row of the prompt: a field of the dataset, an operator and a value as typed.
struct TQbeTerm {
    QString FieldName;
    TQbeOperator Operator = TQbeOperator::Igual;
    QString Value;
};

struct TQbeOptions {
    QString FormatoFecha = QStringLiteral("dd/MM/yyyy");
    // Text columns and typed text are both compared in capitals (UPPER of
    // the column, every letter folded, accented ones included).
    bool SQLUpperCase = false;
};

// Whether the prompt offers `field`: a data field with a plain SQL name.
bool QbeAcceptsField(const TField* field);

// The SQL literal for `value` as `field` stores it. Throws EConvertError with
// a message naming the field when the value does not fit the field's type.
QString QbeLiteral(const TField* field, const QString& value, const TQbeOptions& options);

// One comparison ("COD_EMPL = 12", "UPPER(NOM_EMPL) = 'ANA'"), or an empty
// text when the term has no value and needs one (the row is left out).
QString QbePredicate(const TField* field, const TQbeTerm& term, const TQbeOptions& options);

// " WHERE a AND b " for the terms that carry a value, ending in a blank so
// that a clause such as ORDER BY can follow; an empty text when none does.
// Throws EDatabaseError for a field the dataset does not have or does not
// offer, EConvertError for a value that does not fit.
QString BuildQbeCondition(const TDataSet& dataSet, const QList<TQbeTerm>& terms, const TQbeOptions& options);

// The query that applies `condition` to the output columns of `baseQuery`:
// the base query as a derived table followed by the condition; the base
// query itself when the condition is empty.
QString QbeFilteredQuery(const QString& baseQuery, const QString& condition);

// The server's stored text of a date-time: 'yyyy-MM-dd HH:mm:ss.zzz'.
QString QbeDateText(const class QDateTime& value);
