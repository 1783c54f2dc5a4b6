#pragma once

#include <QString>
#include <QVariant>

// A value as a report prints it without a display format: null as empty, whole
// numbers as they are, floating-point numbers with up to 15 significant digits
// and no trailing zeros (1500000, 12.5) with the process decimal separator,
// dates with the process short date format (a time of day only when not
// midnight), booleans as True/False.
QString ReportValueText(const QVariant& value);
