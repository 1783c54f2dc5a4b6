/*
 * Cuts the text at its first and last blank, so the password between them may hold blanks itself:
 * "ana my key 01A" gives "ana", "my key", company "01" and user type "A".
 */
#include "server/Credentials.h"

namespace znmresce {

std::optional<Credentials> ParseCredentials(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char(' '));
    const qsizetype last = text.lastIndexOf(QLatin1Char(' '));
    if (first < 0 || last == first)
        return std::nullopt;
    Credentials result;
    result.user = text.left(first);
    result.password = text.mid(first + 1, last - first - 1);
    const QString tail = text.mid(last + 1);
    qsizetype digits = 0;
    while (digits < tail.size() && tail.at(digits).isDigit())
        ++digits;
    result.company = tail.left(digits);
    result.userType = tail.mid(digits);
    return result;
}

} // namespace znmresce
