#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportModel.h"

#include <QVariant>
#include <functional>

// Space between a text's frame and its lines, in mm.
constexpr double kTextGapX = 0.53;
constexpr double kTextGapY = 0.26;

struct TBandValues {
    std::function<QString(const TExpressionText&)> Evaluate;
    std::function<QVariant(const TFieldReference&)> FieldValue;
};

struct TLaidOutBand {
    double Height = 0;
    std::vector<TPrimitive> Primitives; // relative to the band's top left corner
};

// Evaluates the band's objects and lays them out: texts that adjust their height
// grow to their lines, objects below a grown one shift down as their shift mode
// says, the band grows to hold them, and objects stretched to the band's
// maximum height reach its bottom.
TLaidOutBand LayoutBand(const TReportBand& band, const TBandValues& values);
