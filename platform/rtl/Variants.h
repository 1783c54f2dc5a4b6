#pragma once

#include <QMetaType>
#include <QVariant>

// The runtime's variant cast: converts `value` to `targetType` or throws
// EVariantError "Could not convert variant of type (<from>) into type (<to>)".
// Text is trimmed and read with the format settings: numbers as
// TryStrToFloat reads them (platform/rtl/RealText.h), "true"/"false" (any
// case) or a number for booleans, and the short date format (then ISO 8601)
// for dates; reals are written as FloatToStr writes them. QMetaType::UnknownType returns the value unchanged.
QVariant VarCast(const QVariant& value, QMetaType::Type targetType);
