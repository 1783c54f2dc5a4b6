#include "module/ParsearParametros.h"

#include "platform/rtl/StrUtils.h"
#include "platform/suite/frm/Ugnnorma.h"

#include <QStringView>

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kBlank = u' ';

bool IsWhite(QChar c) { return c.unicode() <= 0x20; }

// One pass over the text, by index: every character is looked at a bounded
// number of times, so the work grows linearly with the text.
class TokenScanner {
public:
    explicit TokenScanner(QStringView text) : text_(text), end_(text.size())
    {
        while (end_ > 0 && IsWhite(text_.at(end_ - 1)))
            --end_;
        SkipWhite();
    }

    bool AtEnd() const { return pos_ >= end_; }

    QString Next()
    {
        const QString token = text_.at(pos_) == kQuote ? TakeQuoted() : TakePlain();
        SkipWhite();
        return token;
    }

private:
    // A token opened by a quote runs to the next quote (or to the end of the
    // text without one) and may hold blanks.
    QString TakeQuoted()
    {
        const qsizetype start = pos_ + 1;
        qsizetype close = start;
        while (close < end_ && text_.at(close) != kQuote)
            ++close;
        pos_ = close < end_ ? close + 1 : end_;
        return Trimmed(start, close);
    }

    // A plain token ends at the first blank. A quote inside it ends the token
    // too and is consumed with it, so no token ever holds a quote.
    QString TakePlain()
    {
        const qsizetype start = pos_;
        qsizetype stop = start;
        while (stop < end_ && text_.at(stop) != kBlank && text_.at(stop) != kQuote)
            ++stop;
        pos_ = stop < end_ && text_.at(stop) == kQuote ? stop + 1 : stop;
        return Trimmed(start, stop);
    }

    QString Trimmed(qsizetype from, qsizetype to) const
    {
        while (from < to && IsWhite(text_.at(from)))
            ++from;
        while (to > from && IsWhite(text_.at(to - 1)))
            --to;
        return text_.sliced(from, to - from).toString();
    }

    void SkipWhite()
    {
        while (pos_ < end_ && IsWhite(text_.at(pos_)))
            ++pos_;
    }

    QStringView text_;
    qsizetype end_;
    qsizetype pos_ = 0;
};

bool beginsWithAnd(const QString& token) { return UpperCase(token.left(3)) == QLatin1String("AND"); }

} // namespace

QStringList SplitExtraParameters(const QString& text)
{
    QStringList tokens;
    TokenScanner scanner(text);
    while (!scanner.AtEnd())
        tokens.append(scanner.Next());
    return tokens;
}

void ParsearParametros(QString& text)
{
    const QStringList tokens = SplitExtraParameters(text);
    QString chosen;
    for (const QString& token : tokens)
        if (beginsWithAnd(token))
            chosen = token;
    StoreParameterTokens(tokens);
    text = chosen;
}
