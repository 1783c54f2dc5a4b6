#pragma once

// Column definitions from declared SQL column types, and the conversion of
// values between the provider protocol and what the database stores.

#include "platform/protocol/Provider.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace znmresce {

// VARCHAR(n), CHAR(n) (fixed width), SMALLINT, INTEGER, DOUBLE [PRECISION],
// TIMESTAMP, BLOB/BYTEA; answers nothing for a type it does not know.
std::optional<zdb::ColumnDef> ColumnFromDeclaredType(const QString& name, const QString& declaredType);

// The form a value takes in a RowSet row for a column of the given type. A
// stored value the server cannot read (a date-time in no form it stores, or
// outside the runtime's range) reads as NULL and sets `unreadable`.
QVariant ToFieldValue(const QVariant& stored, zdb::FieldType type, const QString& columnName,
                      bool* unreadable = nullptr);

// The form a posted value is stored in; throws EDatabaseError when the value
// does not fit the column: no conversion to its type, an integer outside its
// width, a NaN or infinite real, a date-time the server could not read back,
// text beyond its size or outside the single-byte code page.
QVariant ToStoredValue(const QVariant& value, const zdb::ColumnDef& column);
QVariant ToStoredValue(const QVariant& value, zdb::FieldType type, const QString& columnName);

// Gives a text column without a declared size (an expression) the width of
// its longest value.
void SizeUndeclaredText(zdb::RowSet& result);

} // namespace znmresce
