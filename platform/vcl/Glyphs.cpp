/*
 * Builds a resource path from a base name and loads it: "open" gives ":/glyphs/open.png".
 */
#include "platform/vcl/Glyphs.h"

#include <QtDebug>

QPixmap LoadGlyph(QStringView name)
{
    const QString path = QStringLiteral(":/glyphs/%1.png").arg(name);
    QPixmap glyph(path);
    if (glyph.isNull())
        qWarning("No picture %s among the resources", qPrintable(path));
    return glyph;
}
