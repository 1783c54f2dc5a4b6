#pragma once

// Pictures of windows that tests leave in the build tree for a person to
// look at, and a measure of whether a region of one shows anything.

#include "platform/vcl/Control.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

namespace zelvartest {

// `fileName` in the build tree when ctest runs the test, else in the current folder.
inline QString ScreenshotPath(const QString& fileName)
{
    return QDir(qEnvironmentVariable("ZELVAR_BINARY_DIR", QDir::currentPath())).filePath(fileName);
}

// `control`'s rectangle in the coordinates of `window`'s widget.
inline QRect RegionIn(const TControl* control, const TControl* window)
{
    return QRect(control->Widget()->mapTo(window->Widget(), QPoint(0, 0)), control->Widget()->size());
}

// The distinct colours of every second pixel of `region`: a blank region has one or two.
inline int DistinctColours(const QImage& image, const QRect& region)
{
    QSet<QRgb> colours;
    for (int y = region.top(); y <= region.bottom(); y += 2)
        for (int x = region.left(); x <= region.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace zelvartest
