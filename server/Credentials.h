#pragma once

// The credentials text of the suite's client: user code, a blank, the
// password (which may be empty or hold blanks), a blank, then the company
// code directly followed by the user type.

#include <QString>
#include <optional>

namespace znmresce {

struct Credentials {
    QString user;
    QString password;
    QString company;
    QString userType;
};

// Answers nothing when the text lacks its two blanks.
std::optional<Credentials> ParseCredentials(const QString& text);

} // namespace znmresce
