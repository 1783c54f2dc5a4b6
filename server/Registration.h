#pragma once

// Registers the application server "ZNmResce.ZNmResceDmr" in the
// connection's server registry. Creating it takes a login whose location is
// the database (an SQLite file path or a PostgreSQL URI) and whose user and
// password are checked against the suite's users.

namespace znmresce {

inline constexpr const char* kServerProgId = "ZNmResce.ZNmResceDmr";
inline constexpr const char* kServerClassGuid = "{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}";

// Safe to call more than once.
void RegisterServerClass();

} // namespace znmresce
