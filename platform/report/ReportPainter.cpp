/*
 * Draws prepared pages with QPainter, on a painter already scaled to millimetres or on a paged
 * device. PaintPreparedPages opens the painter, sets each page's paper and scales to millimetres;
 * PaintPreparedPage then scales down to text units and sends each primitive to the matching Paint
 * overload. Primitives are drawn in stored order, so later ones cover earlier ones.
 */
#include "platform/report/ReportPainter.h"

#include "platform/report/TextLayout.h"
#include "platform/rtl/Exceptions.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// A page is painted in text units (0.01 mm) throughout, so texts keep their
// fonts' pixel sizes without a change of scale for each one. Lines are drawn
// from their shapes, kept for lines printed again, rather than laid out anew.
class TPagePainter {
public:
    explicit TPagePainter(QPainter& painter) : painter_(painter) {}

    // The fill goes first so that the frame lies on top of it. Frame lines are centred on the
    // box's edges, so half their width falls outside.
    void Paint(const TFrameBox& box)
    {
        const QRectF r = Units(box.Bounds);
        if (box.Fill.isValid())
            painter_.fillRect(r, box.Fill);
        if (!box.Frame.Any())
            return;
        QPen pen(Qt::black, box.Frame.Width * kTextUnitsPerMm);
        // Square caps run half a pen width past each end, which closes the corners where two sides
        // meet.
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        if (box.Frame.Left)
            painter_.drawLine(r.topLeft(), r.bottomLeft());
        if (box.Frame.Top)
            painter_.drawLine(r.topLeft(), r.topRight());
        if (box.Frame.Right)
            painter_.drawLine(r.topRight(), r.bottomRight());
        if (box.Frame.Bottom)
            painter_.drawLine(r.bottomLeft(), r.bottomRight());
    }

    void Paint(const TTextBox& box)
    {
        if (box.Clip) {
            painter_.save();
            // Intersecting keeps any clip the caller has already set on the painter.
            painter_.setClipRect(Units(box.Bounds), Qt::IntersectClip);
        }
        // Glyph runs are drawn in the pen's colour.
        painter_.setPen(box.Font.Color);
        const double left = (box.Bounds.left() + box.GapX) * kTextUnitsPerMm;
        const double width = (box.Bounds.width() - 2 * box.GapX) * kTextUnitsPerMm;
        const double lineHeight = box.LineHeight * kTextUnitsPerMm;
        double top = FirstLineTop(box) * kTextUnitsPerMm;
        for (const QString& line : box.Lines) {
            const TShapedLine shaped = ShapeLine(line, box.Font);
            const QPointF origin(left + AlignmentOffset(box.HAlign, width, shaped.Advance), top);
            for (const QGlyphRun& run : shaped.Runs)
                painter_.drawGlyphRun(origin, run);
            top += lineHeight;
        }
        if (box.Clip)
            painter_.restore();
    }

    void Paint(const TLineShape& shape)
    {
        painter_.setPen(QPen(shape.Color, shape.PenWidth * kTextUnitsPerMm));
        painter_.drawLine(QLineF(shape.Line.p1() * kTextUnitsPerMm, shape.Line.p2() * kTextUnitsPerMm));
    }

    // The image is scaled to fill Bounds, so Bounds must already have its proportions. Saving and
    // restoring keeps the render hints from reaching the primitives that follow.
    void Paint(const TImageBox& box)
    {
        painter_.save();
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        // Pictures go into a PDF losslessly; the export compresses them to its own JPEG quality.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
        painter_.drawImage(Units(box.Bounds), box.Image);
        painter_.restore();
    }

private:
    static QRectF Units(const QRectF& mm)
    {
        return {mm.left() * kTextUnitsPerMm, mm.top() * kTextUnitsPerMm, mm.width() * kTextUnitsPerMm,
                mm.height() * kTextUnitsPerMm};
    }

    // With a width of 4800 units and an advance of 3000, Center gives 900 and Right 1800. A line
    // wider than the box gives a negative offset and starts further left.
    static double AlignmentOffset(THAlign align, double width, double advance)
    {
        switch (align) {
        case THAlign::Center: return (width - advance) / 2;
        case THAlign::Right: return width - advance;
        case THAlign::Left: break;
        }
        return 0;
    }

    QPainter& painter_;
};

} // namespace

// Expects one painter unit per millimetre and leaves the painter as it found it.
void PaintPreparedPage(const TPreparedPage& page, QPainter& painter)
{
    painter.save();
    painter.scale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm);
    TPagePainter pagePainter(painter);
    for (const TPrimitive& primitive : page.Primitives)
        std::visit([&pagePainter](const auto& shape) { pagePainter.Paint(shape); }, primitive);
    painter.restore();
}

// At 600 dpi one millimetre becomes 600 / 25.4, about 23.6 device units. The scale multiplies the
// current one, so call it once on a fresh painter.
void ScalePainterToMillimetres(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
}

namespace {

// Portrait makes Qt take Size as width by height without swapping them, and zero margins ask the
// device to add no offset of its own.
void SetPaper(QPagedPaintDevice& device, const TPreparedPage& page)
{
    device.setPageLayout(QPageLayout(QPageSize(page.Size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Millimeter));
}

} // namespace

// Both first and last are included, counted from 0. With first above last the device is still
// opened and closed, but no page is painted.
void PaintPreparedPages(const std::vector<TPreparedPage>& pages, int first, int last, QPagedPaintDevice& device,
                        const QString& cannotStart)
{
    // The first page begins with the painter, so its paper must be set before begin.
    if (first <= last)
        SetPaper(device, pages.at(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(cannotStart);
    ScalePainterToMillimetres(painter, device);
    for (int index = first; index <= last; ++index) {
        if (index > first) {
            // The new layout applies to the page that newPage starts, hence this order.
            SetPaper(device, pages.at(index));
            device.newPage();
        }
        PaintPreparedPage(pages.at(index), painter);
    }
    painter.end();
}
