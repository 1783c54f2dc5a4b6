/*
 * Draws a 240 by 80 logo in memory and returns it as PNG bytes, with colours and bar count taken
 * from the company number.
 */
#include "server/tool/DemoData.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace znmresce {

QByteArray DemoLogoPng(int company)
{
    static const QColor palette[][2] = {
        {QColor(0x1f, 0x4e, 0x79), QColor(0xf2, 0xa9, 0x00)},
        {QColor(0x2e, 0x7d, 0x32), QColor(0xc6, 0x28, 0x28)},
        {QColor(0x6a, 0x1b, 0x9a), QColor(0x00, 0x83, 0x8f)},
    };
    // Companies past the third reuse the colours, so 4 gets those of 1. Adding 3 keeps company 0
    // at index 2 instead of -1.
    const auto& colors = palette[(company - 1 + 3) % 3];

    QImage image(240, 80, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 240, 0);
    band.setColorAt(0, colors[0]);
    band.setColorAt(1, colors[0].lighter(160));
    painter.fillRect(QRect(0, 60, 240, 20), band);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors[0]);
    painter.drawEllipse(QRect(10, 6, 48, 48));
    painter.setBrush(colors[1]);
    // One bar per company number; six fit, the sixth ending at x = 232.
    for (int i = 0; i < company; ++i)
        painter.drawRect(QRect(72 + i * 28, 14, 20, 32));
    painter.setBrush(colors[1].darker(130));
    painter.drawPolygon(QPolygon({QPoint(22, 44), QPoint(34, 16), QPoint(46, 44)}));
    // Painting must end before the image is saved.
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace znmresce
