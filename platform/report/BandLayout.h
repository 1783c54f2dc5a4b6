#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportModel.h"

#include <QStringList>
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
    QStringList Warnings;               // for the user: what could not be printed as designed
};

// Evaluates the band's objects and lays them out: texts that adjust their height
// grow to their lines, objects below a grown one shift down as their shift mode
// says, the band grows to hold them, and objects stretched to the band's
// maximum height reach its bottom. Pictures are scaled down to about 300 dpi
// of their printed size; one that cannot be read prints as an empty frame.
TLaidOutBand LayoutBand(const TReportBand& band, const TBandValues& values);
