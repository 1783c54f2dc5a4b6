#pragma once

// The demo data set: three companies with their logos, their employees,
// contracts, withdrawal reasons and requests, workflow cases, users and
// program paths. The same on every run (fixed seed and dates).

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace znmresce {

// Fills a database made by CreateDatabase (server/Database.h) with the demo
// data in one transaction; every demo user gets `demoPassword`.
void LoadDemoData(const QString& location, const QString& demoPassword);

void InsertDemoData(QSqlDatabase& db, const QString& demoPassword);

// The PNG logo of a demo company, drawn with shapes only (no fonts needed).
QByteArray DemoLogoPng(int company);

} // namespace znmresce
