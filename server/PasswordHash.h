#pragma once

// Salted slow password hashes (libsodium crypto_pwhash_str). The work
// factor comes from ZELVAR_PWHASH_LIMITS: "interactive" (default) or "min"
// (for test fixtures only).

#include <QByteArray>
#include <QString>

namespace znmresce {

QByteArray HashPassword(const QString& password);
bool VerifyPassword(const QByteArray& storedHash, const QString& password);
// A hash of a random secret made with the current limits, so that checking
// an unknown user costs the same as checking a known one.
const QByteArray& DummyPasswordHash();

} // namespace znmresce
