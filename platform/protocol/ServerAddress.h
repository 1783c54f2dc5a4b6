#pragma once

// The server text a host hands over at load: "HOST:PORT" names a remote
// application server; anything else is the location of a database that an
// in-process server opens.

#include <QString>
#include <optional>

namespace zdb {

struct ServerAddress {
    QString host;  // a name, an IPv4 address or an IPv6 address without brackets
    int port = 0;
};

// Answers the address when `text` is HOST:PORT or [IPV6]:PORT, port 0 to 65535.
std::optional<ServerAddress> ParseServerAddress(const QString& text);

// The address as HOST:PORT, an IPv6 host in brackets: what ParseServerAddress reads.
QString ServerAddressText(const ServerAddress& address);

inline bool IsServerAddress(const QString& text) { return ParseServerAddress(text).has_value(); }

} // namespace zdb
