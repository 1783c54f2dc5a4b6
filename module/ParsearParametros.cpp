#include "module/ParsearParametros.h"

#include "platform/rtl/StrUtils.h"
#include "platform/suite/frm/Ugnnorma.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kBlank = u' ';

// Takes a quoted token from the front of `rest` (which starts with a quote).
// Without a closing quote the token runs to the end of the text.
QString takeQuoted(QString& rest)
{
    const qsizetype close = rest.indexOf(kQuote, 1);
    const QString token = Trim(rest.mid(1, close < 0 ? -1 : close - 1));
    rest = close < 0 ? QString() : Trim(rest.mid(close + 1));
    return token;
}

// Takes a token up to the first blank. A quote inside it ends the token too and
// is consumed with it, so no token ever holds a quote.
QString takePlain(QString& rest)
{
    qsizetype end = rest.indexOf(kBlank);
    if (end < 0)
        end = rest.size();
    const qsizetype quote = rest.left(end).indexOf(kQuote);
    const qsizetype consumed = quote < 0 ? end : quote + 1;
    const QString token = Trim(rest.left(quote < 0 ? end : quote));
    rest = Trim(rest.mid(consumed));
    return token;
}

bool beginsWithAnd(const QString& token) { return UpperCase(token.left(3)) == QLatin1String("AND"); }

} // namespace

QStringList SplitExtraParameters(const QString& text)
{
    QStringList tokens;
    QString rest = Trim(text);
    while (!rest.isEmpty())
        tokens.append(rest.startsWith(kQuote) ? takeQuoted(rest) : takePlain(rest));
    return tokens;
}

void ParsearParametros(QString& text)
{
    gSlParams = std::make_unique<TStringList>();
    const QStringList tokens = SplitExtraParameters(text);
    QString chosen;
    for (const QString& token : tokens) {
        gSlParams->Add(token);
        if (beginsWithAnd(token))
            chosen = token;
    }
    text = chosen;
}
