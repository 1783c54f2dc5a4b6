#pragma once

#include <QString>
#include <QStringList>

// Splits the host's extra-parameters text into blank-separated tokens (a
// token opened by a double quote may hold blanks), stores them as a new
// gSlParams and rewrites `text` to the last token that begins with "AND" in
// any letter case, or to the empty string.
void ParsearParametros(QString& text);

// The splitting alone: the tokens in the order of the text, empty and
// repeated ones included.
QStringList SplitExtraParameters(const QString& text);
