/*
 * Draws the form's window icon and its button glyphs with QPainter instead of loading them. Each
 * drawing function asks Lienzo for a transparent square, paints shapes on it in fixed pixel
 * coordinates and returns the result as a QIcon. The functions share no state and build a new icon
 * at each call. Pixmaps need a running QGuiApplication, so none of them may be called before it
 * exists.
 */
#include "forms/UNmResceGlifos.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kLadoGlifo = 16;
constexpr int kLadoIcono = 32;

// A new QPixmap has undefined content, so it must be filled before anything is painted on it.
QPixmap Lienzo(int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

// A coin stack in front of a folder: the reserve kept for the employee.
QIcon IconoNmResce()
{
    QPixmap pixmap = Lienzo(kLadoIcono);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(120, 90, 20));
    painter.setBrush(QColor(240, 200, 90));
    painter.drawRect(2, 8, 24, 18);                     // the folder
    painter.drawRect(2, 5, 10, 4);                      // its tab
    painter.setPen(QColor(90, 70, 0));
    painter.setBrush(QColor(255, 215, 0));
    // Coins are drawn from the bottom up at y 22, 17 and 12. Each is 7 high but only 5 above the
    // last, so it overlaps the one below by 2.
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(14, 22 - i * 5, 16, 7));
    painter.setPen(QColor(0, 100, 0));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(QRectF(14, 10, 16, 9), Qt::AlignCenter, QStringLiteral("$"));
    return QIcon(pixmap);
}

// A sheet with a folded corner.
QIcon GlifoNotasEmpleado()
{
    QPixmap pixmap = Lienzo(kLadoGlifo);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(255, 255, 200));
    const QPoint hoja[] = {{2, 1}, {10, 1}, {14, 5}, {14, 15}, {2, 15}};
    painter.drawPolygon(hoja, 5);
    painter.drawLine(10, 1, 10, 5);
    painter.drawLine(10, 5, 14, 5);
    painter.setPen(QColor(0, 0, 160));
    for (int y = 7; y <= 13; y += 3)
        painter.drawLine(4, y, 12, y);
    return QIcon(pixmap);
}

// A list with a pointer: pick a row from a list of values.
QIcon GlifoListaValores()
{
    QPixmap pixmap = Lienzo(kLadoGlifo);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 13, 13);
    painter.setBrush(QColor(0, 0, 128));
    // Without a pen the bar covers exactly 12 by 3 pixels; an outline would add a pixel each way
    // and reach the frame.
    painter.setPen(Qt::NoPen);
    painter.drawRect(2, 6, 12, 3);                      // the chosen row
    painter.setPen(QColor(110, 110, 110));
    painter.drawLine(3, 3, 12, 3);
    painter.drawLine(3, 11, 12, 11);
    return QIcon(pixmap);
}

// A calendar sheet.
QIcon GlifoCalendario()
{
    QPixmap pixmap = Lienzo(kLadoGlifo);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 14, 13);
    painter.setBrush(QColor(190, 30, 30));
    painter.drawRect(1, 2, 14, 3);                      // the month band
    painter.setPen(QColor(80, 80, 80));
    // Rows fall at y 7, 10 and 13 and columns at x 3, 6, 9 and 12, which makes twelve day marks
    // below the band.
    for (int y = 7; y <= 13; y += 3)
        for (int x = 3; x <= 13; x += 3)
            painter.drawPoint(x, y);
    return QIcon(pixmap);
}
