#pragma once

#include "platform/report/ReportModel.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <variant>
#include <vector>

// Prepared pages: device-independent primitives in millimetres from the paper's
// top left corner. Texts are already broken into lines, so every device shows
// the same lines.

struct TTextBox {
    QRectF Bounds;
    QStringList Lines;
    double LineHeight = 0;
    double GapX = 0;
    double GapY = 0;
    TReportFont Font;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool Clip = false; // the lines overflow Bounds
};

struct TFrameBox {
    QRectF Bounds;
    QColor Fill; // invalid: none
    TFrameSides Frame;
};

struct TLineShape {
    QLineF Line;
    double PenWidth = 0.2;
    QColor Color = Qt::black;
};

struct TImageBox {
    QRectF Bounds; // where the picture goes, already centred and scaled
    QImage Image;
};

using TPrimitive = std::variant<TFrameBox, TTextBox, TLineShape, TImageBox>;

struct TPreparedPage {
    QSizeF Size; // mm
    std::vector<TPrimitive> Primitives;
};

// Moves every primitive by (dx, dy) mm; used when a laid-out band is placed on a page.
void TranslatePrimitive(TPrimitive& primitive, double dx, double dy);

// Where the first line of `box` starts, in mm, as its vertical alignment places it.
double FirstLineTop(const TTextBox& box);
