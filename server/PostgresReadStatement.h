#pragma once

// One SELECT prepared on a PostgreSQL connection with libpq's extended
// protocol (so a text holding a second statement does not prepare). A
// guarded one runs in a transaction of its own, START TRANSACTION READ ONLY,
// under a statement timeout, in one round trip (libpq's pipeline mode).
// Columns come with the types, sizes and NOT NULL marks of their
// declarations.

#include "server/PostgresConnection.h"
#include "server/SqlBackend.h"

#include <QHash>
#include <QStringList>

typedef struct pg_result PGresult;

namespace znmresce {

struct PostgresReadSettings {
    // Client texts run guarded (read-only transaction, timeout); the server's
    // own fixed queries need neither and save the round trip's extra work.
    bool guarded = true;
    int timeoutMs = int(kReadTimeLimit.count());
    // Column names as the schema writes them, by lower-case "table.column":
    // PostgreSQL folds unquoted names, the columns come back as declared.
    QHash<QString, QString> declaredNames;
};

class PostgresReadStatement : public IReadStatement {
public:
    // Throws EDatabaseError when the text does not prepare, holds more than
    // one statement or answers no rows. Once the link's connection is gone,
    // the statement (prepared there) refuses to run.
    PostgresReadStatement(PostgresLink link, const QString& sql, const PostgresReadSettings& settings);
    ~PostgresReadStatement() override;
    PostgresReadStatement(const PostgresReadStatement&) = delete;
    PostgresReadStatement& operator=(const PostgresReadStatement&) = delete;

    zdb::RowSet run(const zdb::ProviderRequest& request) override;

private:
    struct ColumnCodec {
        unsigned typeOid;
        bool blankPadded;
        bool hidden = false;  // a password column: reads as NULL
    };
    void describe();
    QStringList readCatalog();  // table names by column, empty when none
    // A stored value that is no value of its field (a date beyond what a
    // date-time holds) reads as NULL; its column goes into `unreadable`.
    QVariantList readRow(const PGresult* result, int row, QList<int>& unreadable) const;
    struct Bound;
    zdb::RowSet answer(const PGresult* rows) const;
    zdb::RowSet runGuarded(const Bound& bound);

    PostgresLink link_;
    PGconn* connection_;
    QByteArray name_;
    bool guarded_;
    int timeoutMs_;
    QStringList parameterNames_;  // by number - 1
    QList<zdb::ColumnDef> columns_;
    QList<ColumnCodec> codecs_;
    QList<QPair<unsigned, int>> origins_;  // table oid and column number, 0 when none
    QList<int> keyColumns_;                // the answer's columns of its table's primary key
};

} // namespace znmresce
