/*
 * Paints a gradient badge with a white letter and a bold word beside it onto a new image of the
 * asked size. The badge takes a square on the left, and the word gets the width that remains.
 */
#include "lookup/ZelvarLogo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lookup {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kSky(0x3a, 0x7b, 0xd5);

void DrawBadge(QPainter& painter, const QRectF& box)
{
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, kSky);
    fill.setColorAt(1.0, kNavy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, box.height() * 0.18, box.height() * 0.18);

    // A "Z" made of two bars and a diagonal.
    const qreal m = box.height() * 0.2;
    // In a box of 100 by 100, m is 20, the letter fills 60 by 60, a bar is 12 high and the
    // diagonal is cut in by 15.6.
    const QRectF in = box.adjusted(m, m, -m, -m);
    const qreal bar = in.height() * 0.2;
    QPainterPath z;
    z.moveTo(in.left(), in.top());
    z.lineTo(in.right(), in.top());
    z.lineTo(in.right(), in.top() + bar);
    z.lineTo(in.left() + bar * 1.3, in.bottom() - bar);
    z.lineTo(in.right(), in.bottom() - bar);
    z.lineTo(in.right(), in.bottom());
    z.lineTo(in.left(), in.bottom());
    z.lineTo(in.left(), in.bottom() - bar);
    z.lineTo(in.right() - bar * 1.3, in.top() + bar);
    z.lineTo(in.left(), in.top() + bar);
    z.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(z);
}

void DrawWordmark(QPainter& painter, const QRectF& box)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    const QString word = QStringLiteral("ZELVAR");
    int pixels = qMax(8, int(box.height() * 0.55));
    font.setPixelSize(pixels);
    // Shrinks one pixel at a time until the word fits, but stops at 6 even if it is still too
    // wide.
    while (pixels > 6 && QFontMetricsF(font).horizontalAdvance(word) > box.width()) {
        font.setPixelSize(--pixels);
    }
    painter.setFont(font);
    painter.setPen(kNavy);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, word);
}

} // namespace

QImage ZelvarLogo(const QSize& size)
{
    // A new QImage holds undefined pixels, so it is filled before painting.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For 200 by 44, side is 40: the badge spans 2 to 42 and the word 48 to 198.
    const qreal side = size.height() - 4;
    DrawBadge(painter, QRectF(2, 2, side, side));
    DrawWordmark(painter, QRectF(side + 8, 0, size.width() - side - 10, size.height()));
    painter.end();
    return image;
}

} // namespace lookup
