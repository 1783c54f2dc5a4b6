/*
 * Small stateless text rules for the lookup dialog.
 */
#include "lookup/LookupText.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

namespace lookup {

QString NormalizedName(const QString& line)
{
    return UpperCase(Trim(line));
}

bool HoldsWhere(const TStrings& sql)
{
    for (int i = 0; i < sql.Count(); ++i) {
        if (UpperCase(sql[i]).contains(QStringLiteral("WHERE")))
            return true;
    }
    return false;
}

// The leading blank keeps the condition apart from the query's last word; AND extends a WHERE that
// is already there.
QString EmptyResultCondition(bool queryHoldsWhere)
{
    return queryHoldsWhere ? QStringLiteral(" AND 1=0") : QStringLiteral(" WHERE 1=0");
}

// For a date in 2024 the result is "Versión 24.0 2024".
QString VersionCaption(const QDateTime& now)
{
    return QStringLiteral("Versión ") + FormatDateTime(QStringLiteral("YY"), now) + QStringLiteral(".0 ")
        + FormatDateTime(QStringLiteral("yyyy"), now);
}

} // namespace lookup
