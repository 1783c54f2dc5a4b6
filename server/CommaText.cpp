/*
 * Reads and writes comma text with a single cursor, `at`, which the local helpers move past
 * whatever they consume. ParseCommaText picks the quoted or the plain reader by an item's first
 * character, then steps over at most one comma. ToCommaText quotes what the plain reader would cut
 * short or misread, so its output parses back into the same items.
 */
#include "server/CommaText.h"

namespace znmresce {

namespace {

bool isSeparatorSpace(QChar c) { return c.unicode() <= ' '; }

void skipSpaces(const QString& text, qsizetype& at)
{
    while (at < text.size() && isSeparatorSpace(text.at(at)))
        ++at;
}

QString readQuoted(const QString& text, qsizetype& at)
{
    QString item;
    ++at;  // opening quote
    // Text that runs out before a closing quote ends the item with what was read so far.
    while (at < text.size()) {
        const QChar c = text.at(at++);
        if (c != QLatin1Char('"')) {
            item += c;
        } else if (at < text.size() && text.at(at) == QLatin1Char('"')) {
            item += c;
            ++at;
        } else {
            break;
        }
    }
    return item;
}

QString readPlain(const QString& text, qsizetype& at)
{
    const qsizetype start = at;
    while (at < text.size() && text.at(at) != QLatin1Char(',') && !isSeparatorSpace(text.at(at)))
        ++at;
    return text.mid(start, at - start);
}

} // namespace

QStringList ParseCommaText(const QString& text)
{
    QStringList items;
    qsizetype at = 0;
    skipSpaces(text, at);
    while (at < text.size()) {
        items.append(text.at(at) == QLatin1Char('"') ? readQuoted(text, at) : readPlain(text, at));
        skipSpaces(text, at);
        if (at < text.size() && text.at(at) == QLatin1Char(',')) {
            ++at;
            skipSpaces(text, at);
            // A comma at the very end announces one more, empty item: "a," gives "a" and "". The
            // loop stops here and would otherwise drop it.
            if (at == text.size())
                items.append(QString());
        }
    }
    return items;
}

QString ToCommaText(const QStringList& items)
{
    QStringList written;
    for (const QString& item : items) {
        bool quote = item.isEmpty();
        for (QChar c : item)
            quote = quote || isSeparatorSpace(c) || c == QLatin1Char(',') || c == QLatin1Char('"');
        if (quote) {
            QString doubled = item;
            doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            written.append(QLatin1Char('"') + doubled + QLatin1Char('"'));
        } else {
            written.append(item);
        }
    }
    return written.join(QLatin1Char(','));
}

} // namespace znmresce
