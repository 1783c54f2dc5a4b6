/*
 * Keeps an ordered list of texts and converts it to and from two text forms, lines and comma text.
 * Edits work on items_ and then call Changed, so a handler sees the finished contents. The two
 * parsers build a separate list first and replace items_ in one step, which raises a single
 * notification however many items were read.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/StrUtils.h"

namespace {

// Reads a quoted item starting at the opening quote; `pos` ends after the closing
// quote (or at the end when none follows). A doubled quote stands for one.
QString ReadQuotedItem(const QString& text, qsizetype& pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == u'"') {
            if (pos + 1 < text.size() && text.at(pos + 1) == u'"') {
                item += u'"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        item += c;
        ++pos;
    }
    return item;
}

// Ends at a blank or a comma. Standing on a comma, it returns an empty item without moving, and
// the caller steps over the comma.
QString ReadPlainItem(const QString& text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && !IsBlankChar(text.at(pos)) && text.at(pos) != u',')
        ++pos;
    return text.mid(start, pos - start);
}

void SkipWhite(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && IsBlankChar(text.at(pos)))
        ++pos;
}

bool NeedsQuotes(const QString& item)
{
    // An empty item is written as a pair of quotes, so a list holding one empty item differs from
    // an empty list, which gives empty text.
    if (item.isEmpty())
        return true;
    for (QChar c : item)
        if (IsBlankChar(c) || c == u',' || c == u'"')
            return true;
    return false;
}

QString QuotedItem(const QString& item)
{
    QString inner = item;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

TStringList::~TStringList() = default;

TStringList& TStringList::operator=(const TStringList& other)
{
    // Leaves this list's own OnChange in place and fires it through Assign; assigning a list to
    // itself does nothing.
    Assign(other);
    return *this;
}

void TStringList::Changed()
{
    if (OnChange)
        OnChange();
}

int TStringList::Add(const QString& s)
{
    items_.append(s);
    Changed();
    return Count() - 1;
}

void TStringList::Insert(int index, const QString& s)
{
    // The index may equal Count(), which appends; Delete and Put need an index below it.
    items_.insert(index, s);
    Changed();
}

void TStringList::Delete(int index)
{
    items_.removeAt(index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list changes nothing, so no notification is sent.
    if (items_.isEmpty())
        return;
    items_.clear();
    Changed();
}

void TStringList::Put(int index, const QString& s)
{
    items_[index] = s;
    Changed();
}

int TStringList::IndexOf(const QString& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_.at(i).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TStringList::Assign(const TStringList& other)
{
    if (&other == this)
        return;
    items_ = other.items_;
    Changed();
}

void TStringList::AddStrings(const TStringList& other)
{
    const QStringList added = other.items_; // `other` may be this list
    items_.append(added);
    Changed();
}

QString TStringList::Text() const
{
    QString text;
    for (const QString& line : items_)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TStringList::SetText(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, pos - start));
            // Takes CR LF as one break; otherwise the LF would add an empty line. "a", CR LF, CR
            // LF, "b" gives "a", an empty line and "b".
            if (c == u'\r' && pos + 1 < text.size() && text.at(pos + 1) == u'\n')
                ++pos;
            start = pos + 1;
        }
        ++pos;
    }
    // Adds a last line that has no break after it.
    if (start < text.size())
        lines.append(text.mid(start));
    items_ = lines;
    Changed();
}

QString TStringList::CommaText() const
{
    QStringList parts;
    for (const QString& item : items_)
        parts.append(NeedsQuotes(item) ? QuotedItem(item) : item);
    return parts.join(u',');
}

void TStringList::SetCommaText(const QString& text)
{
    QStringList items;
    qsizetype pos = 0;
    SkipWhite(text, pos);
    // Blanks separate items just as commas do: a b,"c,d", gives a, b, c,d and an empty item. The
    // loop ends at the end of the text, so the item after a trailing comma has to be added inside
    // it.
    while (pos < text.size()) {
        items.append(text.at(pos) == u'"' ? ReadQuotedItem(text, pos) : ReadPlainItem(text, pos));
        SkipWhite(text, pos);
        if (pos < text.size() && text.at(pos) == u',') {
            ++pos;
            SkipWhite(text, pos);
            if (pos == text.size())
                items.append(QString()); // a trailing comma
        }
    }
    items_ = items;
    Changed();
}
