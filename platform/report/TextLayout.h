#pragma once

#include "platform/report/ReportModel.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>

// Texts are measured and drawn with fonts sized in hundredths of a millimetre,
// so line breaks do not depend on any device's resolution.
constexpr double kTextUnitsPerMm = 100.0;

// The installed family for `family`: itself, or for Arial a metric-compatible
// stand-in (Liberation Sans, then DejaVu Sans) when Arial is missing.
QString ResolveFontFamily(const QString& family);

// The font in text units (1 pixel = 0.01 mm).
QFont MakeTextFont(const TReportFont& font);

struct TTextLines {
    QStringList Lines;
    double LineHeight = 0; // mm
    double Height() const { return Lines.size() * LineHeight; }
};

// Breaks `text` into lines no wider than `width` mm (at word boundaries, or
// anywhere for a word too long); line breaks in the text are kept. Without word
// wrap only those breaks make lines.
TTextLines BreakTextLines(const QString& text, const TReportFont& font, double width, bool wordWrap);

// Width in mm of one line of text.
double TextWidth(const QString& text, const TReportFont& font);

// One line shaped for painting: its glyphs placed as a painter draws the line
// at the top left corner of a rectangle, and its advance, in text units.
struct TShapedLine {
    QList<QGlyphRun> Runs;
    double Advance = 0;
};

// The shaped `line` in `font`; lines printed again reuse their shapes.
TShapedLine ShapeLine(const QString& line, const TReportFont& font);
