#pragma once

// Text rules of the lookup dialog: how column and target lines are compared,
// how a lookup query is tested for a WHERE clause, and the version caption.

#include "platform/rtl/StringList.h"

#include <QDateTime>
#include <QString>

namespace lookup {

// Blanks and control characters trimmed at both ends, a-z in capitals;
// every other character (accented letters too) unchanged.
QString NormalizedName(const QString& line);

// Whether any line, upper-cased, holds "WHERE" (also inside a longer word).
bool HoldsWhere(const TStrings& sql);

// The condition that opens the lookup query with its columns and no rows.
QString EmptyResultCondition(bool queryHoldsWhere);

// "Versión " + two-digit year + ".0 " + four-digit year of `now`.
QString VersionCaption(const QDateTime& now);

} // namespace lookup
