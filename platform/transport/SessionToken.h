#pragma once

// The login token a session's calls carry.

#include <string>

namespace ztransport {

// The metadata entry holding the token.
inline constexpr const char* kTokenMetadata = "zelvar-token";

// 32 bytes from the system's random source, as hex.
std::string NewSessionToken();

} // namespace ztransport
