#pragma once

// Reals written and read as text the way the runtime does, after the
// process's format settings (platform/rtl/FormatSettings.h).

#include <QString>
#include <optional>

// The general format: up to 15 significant digits, the decimal separator of
// the settings and, for very large or small magnitudes, an exponent written
// "E+n" or "E-n" (1E+20, 1.5E-7).
QString FloatToStr(double value);

// The trimmed text typed with the settings' decimal separator and, when they
// name one, thousands separators grouping the integer digits by three (no
// other grouping is accepted); an exponent may follow. NaN and infinities
// read as such; std::nullopt when the text is no number.
std::optional<double> TryStrToFloat(const QString& text);
