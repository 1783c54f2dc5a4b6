#pragma once

// Named parameters (":NAME") of a query text turned into PostgreSQL's
// numbered ones ("$1"), outside string literals, quoted names, comments and
// "::" casts. The same name, letter case ignored, keeps one number.

#include <QString>
#include <QStringList>

namespace znmresce {

struct NumberedQuery {
    QString sql;
    QStringList names;          // by number - 1, as first written
    bool trailingText = false;  // something besides blanks and comments follows a ';'
};

NumberedQuery NumberPlaceholders(const QString& sql);

} // namespace znmresce
