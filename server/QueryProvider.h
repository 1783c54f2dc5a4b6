#pragma once

// A provider answering from one SQL query: its own, prepared once and kept,
// and, when it takes them, the client's read-only SELECT texts. A read that
// met a dropped connection is answered on a new one.

#include "platform/protocol/Provider.h"
#include "server/SqlBackend.h"

#include <functional>
#include <memory>

namespace znmresce {

using RowApplier = std::function<QList<zdb::ApplyResult>(const QList<zdb::RowChange>&)>;

struct ProviderDefinition {
    QString name;
    QString ownSql;              // empty: a request without text answers no columns
    bool runsClientSql = false;  // false: any command text is ignored
};

class QueryProvider : public zdb::IProvider {
public:
    QueryProvider(ISqlBackend& backend, ProviderDefinition definition, RowApplier applier = {});

    zdb::RowSet fetch(const zdb::ProviderRequest& request) override;
    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes) override;

private:
    zdb::RowSet fetchOnce(const zdb::ProviderRequest& request);
    // Statements prepared on a connection that was opened again since.
    void forgetStaleStatements();
    IReadStatement& ownStatement();
    IReadStatement& clientStatement(const QString& sql);

    ISqlBackend& backend_;
    ProviderDefinition definition_;
    RowApplier applier_;
    std::unique_ptr<IReadStatement> own_;
    QString clientSql_;
    std::unique_ptr<IReadStatement> client_;  // the last client text, kept prepared
    unsigned generation_;                     // of the connection they were prepared on
};

} // namespace znmresce
