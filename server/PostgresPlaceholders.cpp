/*
 * Copies a query text from left to right while replacing each :NAME with a numbered parameter. At
 * each position it recognises one piece, such as a comment, a literal, a cast or a word, and the
 * skip helpers return the index just past it so that the piece is copied unchanged. An unclosed
 * literal or comment runs to the end of the text, leaving the server to report it.
 */
#include "server/PostgresPlaceholders.h"

namespace znmresce {

namespace {

bool startsName(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool insideName(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The index just past a literal or quoted name opened at `from` by `quote`;
// a doubled quote stays inside, and so does a backslash escape when
// `backslashes` is set (E'…' strings).
qsizetype skipQuoted(const QString& sql, qsizetype from, QChar quote, bool backslashes)
{
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (backslashes && sql.at(i) == QLatin1Char('\\')) {
            i += 2;
        } else if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return i;
}

// The index just past a $tag$…$tag$ string opened at `from`, or `from` when
// the '$' opens none.
qsizetype skipDollarQuoted(const QString& sql, qsizetype from)
{
    qsizetype end = from + 1;
    // The tag may be empty, as in $$, but may not start with a digit, so $1 opens no string. In
    // $f$a$b$f$ the inner $b$ does not close it, because the whole tag $f$ is searched for.
    while (end < sql.size() && insideName(sql.at(end)) && !(end == from + 1 && sql.at(end).isDigit()))
        ++end;
    if (end >= sql.size() || sql.at(end) != QLatin1Char('$'))
        return from;
    const QString tag = sql.mid(from, end - from + 1);
    const qsizetype close = sql.indexOf(tag, end + 1);
    return close < 0 ? sql.size() : close + tag.size();
}

qsizetype skipBlockComment(const QString& sql, qsizetype from)
{
    int depth = 0;
    qsizetype i = from;
    while (i + 1 < sql.size()) {
        if (sql.at(i) == QLatin1Char('/') && sql.at(i + 1) == QLatin1Char('*')) {
            ++depth;
            i += 2;
        } else if (sql.at(i) == QLatin1Char('*') && sql.at(i + 1) == QLatin1Char('/')) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return sql.size();
}

// The index just past a comment starting at `i`, or `i` when none starts there.
qsizetype skipComment(const QString& sql, qsizetype i)
{
    const QStringView rest = QStringView(sql).mid(i);
    if (rest.startsWith(u"--")) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (rest.startsWith(u"/*"))
        return skipBlockComment(sql, i);
    return i;
}

} // namespace

NumberedQuery NumberPlaceholders(const QString& sql)
{
    NumberedQuery result;
    bool afterSemicolon = false;
    qsizetype i = 0;
    auto copyTo = [&](qsizetype end) {
        result.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // Comments are tested before anything else, so a quote, colon or semicolon inside one has
        // no effect.
        const qsizetype commentEnd = skipComment(sql, i);
        if (commentEnd != i) {
            copyTo(commentEnd);
            continue;
        }
        if (c.isSpace()) {
            copyTo(i + 1);
            continue;
        }
        // "SELECT 1; SELECT 2" sets the mark at the second SELECT; "SELECT 1;; -- end" does not.
        if (afterSemicolon && c != QLatin1Char(';'))
            result.trailingText = true;
        if (c == QLatin1Char(';')) {
            afterSemicolon = true;
            copyTo(i + 1);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // The E must stand alone to be a prefix: E'a\'b' is one literal, while a longer word
            // that merely ends in E does not turn escapes on.
            const bool escapes = c == QLatin1Char('\'') && i > 0 && sql.at(i - 1).toUpper() == QLatin1Char('E') &&
                                 (i < 2 || !insideName(sql.at(i - 2)));
            copyTo(skipQuoted(sql, i, c, escapes));
        } else if (c == QLatin1Char('$') && (i == 0 || !insideName(sql.at(i - 1)))) {
            const qsizetype end = skipDollarQuoted(sql, i);
            copyTo(end == i ? i + 1 : end);
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(':')) {
            // Both colons are passed together; otherwise the second one in x::date would start a
            // parameter named date.
            copyTo(i + 2);
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && startsName(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && insideName(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            // ":ID, :NAME, :id" becomes "$1, $2, $1" with the names ID and NAME, so the caller
            // binds two values.
            qsizetype number = 0;
            while (number < result.names.size() && result.names.at(number).compare(name, Qt::CaseInsensitive) != 0)
                ++number;
            if (number == result.names.size())
                result.names.append(name);
            result.sql += QLatin1Char('$') + QString::number(number + 1);
            i = end;
        } else {
            qsizetype end = i + 1;
            if (insideName(c))
                while (end < sql.size() && insideName(sql.at(end)))
                    ++end;
            copyTo(end);
        }
    }
    return result;
}

} // namespace znmresce
