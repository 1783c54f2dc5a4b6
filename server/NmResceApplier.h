#pragma once

// Posted rows of NM_RESCE: each insert, update or delete in a transaction of
// its own. Updates and deletes match the row on every original value sent,
// so a row another user changed or removed meanwhile is refused. An insert
// with RMT_COCE 0 gets the next sequence number of its company, one never
// given before.

#include "platform/protocol/Provider.h"
#include "server/SqlBackend.h"

namespace znmresce {

class NmResceApplier {
public:
    explicit NmResceApplier(ISqlBackend& backend);

    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes);

private:
    struct PostedValue {
        QString column;
        zdb::FieldType type;
        QVariant oldValue;
        QVariant newValue;
    };

    zdb::ApplyResult applyOne(const zdb::RowChange& change);
    QList<PostedValue> resolve(const zdb::RowChange& change) const;
    void insertRow(QList<PostedValue>& values, zdb::ApplyResult& result);
    void updateRow(const QList<PostedValue>& values);
    void deleteRow(const QList<PostedValue>& values);
    QString matchOriginal(const QList<PostedValue>& values) const;
    void execMatched(const QString& sql, const QList<PostedValue>& values, bool bindNew);

    ISqlBackend& backend_;
    QList<zdb::ColumnDef> columns_;  // of the table, in its order
};

} // namespace znmresce
