#pragma once

#include <QString>

// The login password: from the environment variable ZELVAR_PASSWORD when it
// is set, else asked on the terminal without echo. Never from the command
// line, where other users could read it.
QString ReadPassword(const QString& user);
