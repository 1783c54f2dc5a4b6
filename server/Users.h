#pragma once

// The suite's users (table GN_USUAR): password checks and changes. User
// codes match without regard to letter case.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace znmresce {

struct UserRecord {
    QString code;  // as stored
    QString type;
};

// Answers the user when the password is right. An unknown user costs the
// same hash check as a known one. Throws Exception when the right password's
// hash was made with the tests' cheap cost outside the tests.
std::optional<UserRecord> AuthenticateUser(QSqlDatabase& db, const QString& userCode, const QString& password);

// Replaces the stored hash; throws Exception when the user does not exist.
void StoreUserPassword(QSqlDatabase& db, const QString& userCode, const QString& password);

} // namespace znmresce
