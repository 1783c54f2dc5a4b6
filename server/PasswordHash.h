#pragma once

// Salted slow password hashes (libsodium crypto_pwhash_str). The work
// factor comes from ZELVAR_PWHASH_LIMITS: "interactive" (default) or "min",
// the cheap cost that only the tests ask for. Outside a process that asks for
// it, a hash made with less work than "interactive" is refused at login, and
// the database tool refuses to run with "min" at all.

#include <QByteArray>
#include <QString>

namespace znmresce {

QByteArray HashPassword(const QString& password);
bool VerifyPassword(const QByteArray& storedHash, const QString& password);
// Whether this process runs with the cheap cost (ZELVAR_PWHASH_LIMITS=min).
bool UsesTestHashCost();
// Whether the stored hash was made with less work than "interactive".
bool IsCheaperThanInteractive(const QByteArray& storedHash);
// A hash of a random secret made with the current limits, so that checking
// an unknown user costs the same as checking a known one.
const QByteArray& DummyPasswordHash();

} // namespace znmresce
