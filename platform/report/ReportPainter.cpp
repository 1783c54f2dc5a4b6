#include "platform/report/ReportPainter.h"

#include "platform/report/TextLayout.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

void PaintFrame(const TFrameBox& box, QPainter& painter)
{
    if (box.Fill.isValid())
        painter.fillRect(box.Bounds, box.Fill);
    if (!box.Frame.Any())
        return;
    QPen pen(Qt::black, box.Frame.Width);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF& r = box.Bounds;
    if (box.Frame.Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (box.Frame.Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (box.Frame.Right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (box.Frame.Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

Qt::Alignment HorizontalFlag(THAlign align)
{
    switch (align) {
    case THAlign::Center: return Qt::AlignHCenter;
    case THAlign::Right: return Qt::AlignRight;
    case THAlign::Left: break;
    }
    return Qt::AlignLeft;
}

double FirstLineTop(const TTextBox& box)
{
    const double lines = box.Lines.size() * box.LineHeight;
    switch (box.VAlign) {
    case TVAlign::Center: return box.Bounds.top() + (box.Bounds.height() - lines) / 2;
    case TVAlign::Bottom: return box.Bounds.bottom() - box.GapY - lines;
    case TVAlign::Top: break;
    }
    return box.Bounds.top() + box.GapY;
}

// Text is drawn in text units (0.01 mm) so the font's pixel size keeps its precision.
void PaintText(const TTextBox& box, QPainter& painter)
{
    painter.save();
    if (box.Clip)
        painter.setClipRect(box.Bounds, Qt::IntersectClip);
    painter.scale(1 / kTextUnitsPerMm, 1 / kTextUnitsPerMm);
    painter.setFont(MakeTextFont(box.Font));
    painter.setPen(box.Font.Color);
    const double left = (box.Bounds.left() + box.GapX) * kTextUnitsPerMm;
    const double width = (box.Bounds.width() - 2 * box.GapX) * kTextUnitsPerMm;
    const double lineHeight = box.LineHeight * kTextUnitsPerMm;
    double top = FirstLineTop(box) * kTextUnitsPerMm;
    const int flags = int(HorizontalFlag(box.HAlign) | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip;
    for (const QString& line : box.Lines) {
        painter.drawText(QRectF(left, top, width, lineHeight), flags, line);
        top += lineHeight;
    }
    painter.restore();
}

void PaintLine(const TLineShape& shape, QPainter& painter)
{
    painter.setPen(QPen(shape.Color, shape.PenWidth));
    painter.drawLine(shape.Line);
}

void PaintImage(const TImageBox& box, QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures go into a PDF losslessly; the export compresses them to its own JPEG quality.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(box.Bounds, box.Image);
    painter.restore();
}

} // namespace

void PaintPreparedPage(const TPreparedPage& page, QPainter& painter)
{
    painter.save();
    for (const TPrimitive& primitive : page.Primitives) {
        std::visit(
            [&painter](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, TFrameBox>)
                    PaintFrame(shape, painter);
                else if constexpr (std::is_same_v<Shape, TTextBox>)
                    PaintText(shape, painter);
                else if constexpr (std::is_same_v<Shape, TLineShape>)
                    PaintLine(shape, painter);
                else
                    PaintImage(shape, painter);
            },
            primitive);
    }
    painter.restore();
}

void ScalePainterToMillimetres(QPainter& painter, const QPaintDevice& device)
{
    painter.scale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
}
