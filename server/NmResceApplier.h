#pragma once

// Posted rows of NM_RESCE: each insert, update or delete in a transaction of
// its own. Updates and deletes find the row by its original key and compare
// every original value sent, as a value of its column's type, with the row as
// the server reads it now, so a row another user changed or removed meanwhile
// is refused and a row whose stored text differs only in form is not. An
// update writes only the columns whose value changed; the others keep their
// stored text. An insert with RMT_COCE 0 gets the next sequence number of its
// company, one never given before. A row whose connection was lost while
// its transaction ran is refused with a message saying so; the next row
// goes on a new connection.

#include "platform/protocol/Provider.h"
#include "server/EngineErrors.h"
#include "server/SqlBackend.h"

#include <QSqlQuery>
#include <map>

namespace znmresce {

class NmResceApplier {
public:
    explicit NmResceApplier(ISqlBackend& backend);

    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes);

private:
    struct PostedValue {
        const zdb::ColumnDef* column;
        QVariant oldValue;   // as the client read it
        QVariant newValue;   // in stored form
        bool changed;
    };

    // How far a row's transaction got when it failed.
    enum class WriteStage { NotBegun, Writing, Committing };

    zdb::ApplyResult applyOne(const zdb::RowChange& change);
    void useCurrentConnection();
    QList<PostedValue> resolve(const zdb::RowChange& change) const;
    void insertRow(QList<PostedValue>& values, zdb::ApplyResult& result);
    void updateRow(const QList<PostedValue>& values);
    void deleteRow(const QList<PostedValue>& values);
    // Refuses the change unless the row of the original key still holds every original value.
    void checkOriginal(const QList<PostedValue>& values);
    QString keyCondition() const;
    void bindKey(QSqlQuery& query, const QList<PostedValue>& values) const;
    QSqlQuery& prepared(const QString& sql);
    bool worthRetrying(const EEngineError& e) const;

    ISqlBackend& backend_;
    unsigned generation_;            // of the connection the statements are prepared on
    QList<zdb::ColumnDef> columns_;  // of the table, in its order
    std::map<QString, QSqlQuery> statements_;  // kept prepared, by text
};

} // namespace znmresce
