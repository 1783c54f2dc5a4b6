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

// The form a value takes in a RowSet row for a column of the given type.
QVariant ToFieldValue(const QVariant& stored, zdb::FieldType type, const QString& columnName);

// The form a posted value is stored in; throws EDatabaseError when the value
// does not convert to the column's type.
QVariant ToStoredValue(const QVariant& value, zdb::FieldType type, const QString& columnName);

} // namespace znmresce
