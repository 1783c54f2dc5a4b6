/*
 * Converts between doubles and text under the process-wide format settings. Both directions go
 * through the C notation with a point: FloatToStr formats that way and then swaps in the
 * configured separator, while TryStrToFloat strips the grouping, swaps the separator back and lets
 * the C locale parse.
 */
#include "platform/rtl/RealText.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace {

// "1e+20" as the runtime writes it: "1E+20"; the exponent loses its leading zeros ("1e-05" gives "1E-5").
QString RuntimeExponent(const QString& text)
{
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return text;
    // Skips the "e" and the sign after it; the loop below keeps at least one digit.
    QString digits = text.mid(e + 2);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return text.left(e) + u'E' + text.at(e + 1) + digits;
}

// The number with its thousands separators taken out; nullopt when they do
// not group the integer digits by three.
std::optional<QString> WithoutGrouping(const QString& text, QChar decimal, QChar thousands)
{
    if (thousands.isNull() || thousands == decimal || !text.contains(thousands))
        return text;
    qsizetype end = text.indexOf(decimal);
    if (end < 0)
        end = text.size();
    const qsizetype start = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    // With a comma as thousands separator, "1,234.5" splits into "1" and "234" and passes, while
    // "12,34" fails on its two-digit last group and ",123" on its empty first one.
    const QStringList groups = text.mid(start, end - start).split(thousands);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        const bool sized = i == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sized || !std::all_of(group.begin(), group.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
    }
    // A thousands separator after the decimal separator is refused too.
    if (text.indexOf(thousands, end) >= 0)
        return std::nullopt;
    return text.left(start) + groups.join(QString()) + text.mid(end);
}

} // namespace

QString FloatToStr(double value)
{
    QString text = RuntimeExponent(QString::number(value, 'g', 15));
    const QChar decimal = FormatSettings().DecimalSeparator;
    if (decimal != u'.')
        text.replace(u'.', decimal);
    return text;
}

std::optional<double> TryStrToFloat(const QString& text)
{
    const QChar decimal = FormatSettings().DecimalSeparator;
    std::optional<QString> plain = WithoutGrouping(Trim(text), decimal, FormatSettings().ThousandSeparator);
    if (!plain)
        return std::nullopt;
    if (decimal != u'.')
        plain->replace(decimal, u'.');
    QLocale c = QLocale::c();
    // The C locale would otherwise accept commas as grouping, even when the settings name no
    // thousands separator.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(*plain, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
