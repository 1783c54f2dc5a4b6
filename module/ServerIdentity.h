#pragma once

// Identities of the module's application servers.

namespace vintrel {

inline constexpr char16_t kServerGUID[] = u"{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}";
inline constexpr char16_t kServerName[] = u"ZNmResce.ZNmResceDmr";

// The .NET server: constant texts with a stable address for the W entries.
inline constexpr char16_t kServerGUIDNet[] = u"{BDB01096-E356-4878-BB94-D68EF57166E3}";
inline constexpr char16_t kServerNameNet[] = u"ZNmResceBD.ZNmResce";
inline constexpr char16_t kPublicKeyToken[] = u"5f3c8a1e9b27d460";

} // namespace vintrel
