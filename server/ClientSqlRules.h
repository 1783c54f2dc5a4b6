#pragma once

// What a client's SQL text may use on the read-only connection, in one
// place: the functions it may call and the columns it may never see.

#include <QString>

namespace znmresce {

// The harmless scalar, aggregate, date and window functions (letter case
// ignored). Nothing that loads code, hands out or takes a native pointer, or
// makes large values on demand.
bool IsAllowedClientFunction(const QString& name);

// Columns holding passwords or their hashes; they read as NULL.
bool IsHiddenColumn(const QString& table, const QString& column);
// The table of the hidden column named `column`, or empty: a hidden column
// read as NULL has lost its declared type, which its table still tells.
QString HiddenColumnTable(const QString& column);

} // namespace znmresce
