#pragma once

// Comma text as the suite's string lists read and write it: items separated
// by commas or white space; an item in double quotes may hold both, a
// doubled quote standing for one.

#include <QString>
#include <QStringList>

namespace znmresce {

QStringList ParseCommaText(const QString& text);
// Quotes every item that is empty or holds a blank, a comma, a quote or a
// control character.
QString ToCommaText(const QStringList& items);

} // namespace znmresce
