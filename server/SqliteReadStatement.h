#pragma once

// One SELECT prepared on a read-only SQLite handle with the sqlite3 API, so
// that the columns come with their declared types and NOT NULL marks.

#include "server/SqlBackend.h"

#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace znmresce {

class SqliteReadGuard;

class SqliteReadStatement : public IReadStatement {
public:
    // Throws EDatabaseError when the text does not prepare, holds more than
    // one statement, or is not a read.
    SqliteReadStatement(sqlite3* handle, SqliteReadGuard& guard, const QString& sql);
    ~SqliteReadStatement() override;
    SqliteReadStatement(const SqliteReadStatement&) = delete;
    SqliteReadStatement& operator=(const SqliteReadStatement&) = delete;

    zdb::RowSet run(const zdb::ProviderRequest& request) override;

private:
    void bindParameters(const zdb::ProviderRequest& request);
    QString declaredType(int column) const;
    // Also gives the positions of the columns that belong to their table's primary key.
    QList<zdb::ColumnDef> describeColumns(bool haveRow, bool* complete, QList<int>* keyColumns) const;
    void describeOnce(zdb::RowSet& result, bool haveRow, QList<int>& keyColumns);
    // `unreadable` receives the positions of stored values read as NULL because they do not read.
    QVariantList readRow(const QList<zdb::ColumnDef>& columns, QList<int>& unreadable) const;

    sqlite3* handle_;
    SqliteReadGuard& guard_;
    sqlite3_stmt* stmt_ = nullptr;
    QStringList parameterNames_;       // by bind index - 1
    QList<zdb::ColumnDef> columns_;    // kept once every column has a declared type
    QList<int> keyColumns_;            // kept with columns_
};

} // namespace znmresce
