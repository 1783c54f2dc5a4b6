/*
 * Splits a host and port out of a text by one anchored pattern and writes them back in the same
 * form.
 */
#include "platform/protocol/ServerAddress.h"

#include <QRegularExpression>

namespace zdb {

std::optional<ServerAddress> ParseServerAddress(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9](?:[A-Za-z0-9.\-]*[A-Za-z0-9])?)):([0-9]{1,5})$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // At most five digits reach this point, so the conversion cannot overflow; 65536 to 99999 are
    // refused below.
    const int port = match.captured(3).toInt();
    if (port > 65535)
        return std::nullopt;
    const QString host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return ServerAddress{host, port};
}

QString ServerAddressText(const ServerAddress& address)
{
    // A colon can only come from the bracketed form, so "[::1]:8080" is held as "::1" and gets its
    // brackets back.
    return address.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address.host).arg(address.port)
                                                   : QStringLiteral("%1:%2").arg(address.host).arg(address.port);
}

} // namespace zdb
