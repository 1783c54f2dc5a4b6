#pragma once

// Database files of the server, for the tool and for test fixtures.

#include "server/SqlConnection.h"

#include <QString>
#include <QStringList>

namespace znmresce {

// The statements of the server's schema, in order.
QStringList SchemaStatements();

// Creates a new database file holding the schema; throws EDatabaseError when
// the file already exists or cannot be made.
void CreateDatabase(const QString& path);

// Fills a database made by CreateDatabase with the demo data (fixed seed);
// every demo user gets `demoPassword`.
void LoadDemoData(const QString& path, const QString& demoPassword);

// Replaces a user's password; throws Exception when the user does not exist.
void SetUserPassword(const QString& path, const QString& userCode, const QString& password);

// A read-write connection on an existing database file.
SqlConnection OpenDatabase(const QString& path);

} // namespace znmresce
