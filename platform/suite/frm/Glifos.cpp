/*
 * Draws the tool bar icons in code, so no image files are needed. Each public function takes a
 * blank canvas from Lienzo, paints shapes over one another from back to front and returns the
 * result as an icon. Pixmaps need a running QGuiApplication, so call these after it exists.
 */
#include "platform/suite/frm/Glifos.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The coordinates below are written for 16 pixels and do not scale with this value.
constexpr int kLado = 16;

QPixmap Lienzo()
{
    QPixmap pixmap(kLado, kLado);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon GlifoImprimir()
{
    QPixmap pixmap = Lienzo();
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 8, 6);        // the sheet going in
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(1, 6, 14, 6);       // the body
    painter.setBrush(Qt::white);
    painter.drawRect(4, 10, 8, 5);       // the printed sheet
    painter.setPen(QColor(0, 150, 0));
    painter.drawPoint(13, 8);
    return QIcon(pixmap);
}

QIcon GlifoVistaPrevia()
{
    QPixmap pixmap = Lienzo();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 10, 13);      // the page
    painter.setPen(QColor(120, 120, 120));
    // Gives three text lines, at y 4, 7 and 10.
    for (int y = 4; y <= 10; y += 3)
        painter.drawLine(3, y, 8, y);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    // Partly transparent, so the page shows through the lens.
    painter.setBrush(QColor(200, 220, 255, 180));
    painter.drawEllipse(QPointF(10, 9), 3.5, 3.5);   // the lens
    painter.drawLine(QPointF(12.5, 11.5), QPointF(15, 14.5));
    return QIcon(pixmap);
}

QIcon GlifoConsulta()
{
    QPixmap pixmap = Lienzo();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(255, 200, 60));
    const QPointF embudo[] = {{1, 2}, {15, 2}, {9.5, 8.5}, {9.5, 14}, {6.5, 12.5}, {6.5, 8.5}};
    // drawPolygon joins the last point to the first, so the outline closes itself.
    painter.drawPolygon(embudo, 6);
    return QIcon(pixmap);
}

QIcon GlifoNotas()
{
    QPixmap pixmap = Lienzo();
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(255, 255, 170));
    const QPoint hoja[] = {{2, 1}, {14, 1}, {14, 10}, {9, 15}, {2, 15}};
    painter.drawPolygon(hoja, 5);
    // These two lines meet at (9, 10) and form the folded corner.
    painter.drawLine(9, 15, 9, 10);
    painter.drawLine(9, 10, 14, 10);
    painter.setPen(QColor(0, 0, 160));
    for (int y = 4; y <= 10; y += 3)
        painter.drawLine(4, y, y < 10 ? 12 : 7, y);
    return QIcon(pixmap);
}
