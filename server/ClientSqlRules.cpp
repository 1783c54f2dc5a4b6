/*
 * Answers from two fixed lists, ignoring letter case, what a client's SQL may use. The lists work
 * in opposite ways: a function is refused unless listed, while a column is visible unless listed.
 */
#include "server/ClientSqlRules.h"

#include <QSet>

namespace znmresce {

bool IsAllowedClientFunction(const QString& name)
{
    // Built once, on the first call. Entries must be in lower case, because the name is lowered
    // before the lookup: "UPPER" finds "upper", but an entry written with a capital would never
    // match.
    static const QSet<QString> allowed = {
        // text
        "upper", "lower", "like", "glob", "substr", "substring", "trim", "ltrim", "rtrim", "length", "octet_length",
        "replace", "instr", "printf", "format", "char", "unicode", "hex", "quote", "concat", "concat_ws",
        // values and conditions
        "coalesce", "ifnull", "nullif", "iif", "typeof", "likely", "unlikely", "likelihood",
        // numbers
        "abs", "round", "sign", "random", "ceil", "ceiling", "floor", "trunc", "mod", "pow", "power", "sqrt",
        // aggregates
        "count", "sum", "total", "min", "max", "avg", "group_concat", "string_agg",
        // dates
        "date", "time", "datetime", "julianday", "unixepoch", "strftime", "timediff",
        // window functions
        "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value",
        "last_value", "nth_value",
    };
    return allowed.contains(name.toLower());
}

namespace {

struct HiddenColumn {
    QLatin1String table;
    QLatin1String column;
};

// Serves both lookups below. HiddenColumnTable returns the first table that matches, so a column
// name listed under two tables would be ambiguous there.
const HiddenColumn kHiddenColumns[] = {
    {QLatin1String("GN_USUAR"), QLatin1String("PAS_HASH")},
    {QLatin1String("GN_WEBSE"), QLatin1String("BDE_PASS")},
};

} // namespace

bool IsHiddenColumn(const QString& table, const QString& column)
{
    // Both parts must match: PAS_HASH counts as hidden only together with GN_USUAR, so the caller
    // has to pass the real table name, not an alias.
    for (const HiddenColumn& hidden : kHiddenColumns)
        if (table.compare(hidden.table, Qt::CaseInsensitive) == 0 && column.compare(hidden.column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString HiddenColumnTable(const QString& column)
{
    for (const HiddenColumn& hidden : kHiddenColumns)
        if (column.compare(hidden.column, Qt::CaseInsensitive) == 0)
            return hidden.table;
    return {};
}

} // namespace znmresce
