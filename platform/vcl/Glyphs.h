#pragma once

// Icons and button glyphs ship as PNG files, one per picture, in the Qt
// resources of the library that uses them, under ":/glyphs/"; they are loaded
// by the file's base name.

#include <QPixmap>
#include <QStringView>

// The picture ":/glyphs/<name>.png"; a null pixmap (and a warning) when the
// library that uses it carries no such file.
QPixmap LoadGlyph(QStringView name);
