/*
 * Answers reads from prepared statements and hands changes to the applier, when there is one.
 * fetch runs fetchOnce through RunRead, and fetchOnce starts by dropping statements of an earlier
 * connection, so an attempt made after a reconnection prepares them anew.
 */
#include "server/QueryProvider.h"

namespace znmresce {

QueryProvider::QueryProvider(ISqlBackend& backend, ProviderDefinition definition, RowApplier applier)
    : backend_(backend), definition_(std::move(definition)), applier_(std::move(applier)),
      generation_(backend.generation())
{
}

void QueryProvider::forgetStaleStatements()
{
    // clientSql_ may keep its old text here, since an empty client_ is enough to force a new
    // preparation.
    if (generation_ == backend_.generation())
        return;
    own_.reset();
    client_.reset();
    generation_ = backend_.generation();
}

IReadStatement& QueryProvider::ownStatement()
{
    if (!own_)
        own_ = backend_.prepareOwnRead(definition_.ownSql);
    return *own_;
}

IReadStatement& QueryProvider::clientStatement(const QString& sql)
{
    if (!client_ || sql != clientSql_) {
        // Released first: if the new text does not prepare, client_ stays empty and the next call
        // prepares again.
        client_.reset();
        client_ = backend_.prepareRead(sql);
        clientSql_ = sql;
    }
    return *client_;
}

zdb::RowSet QueryProvider::fetch(const zdb::ProviderRequest& request)
{
    return RunRead(backend_, [&] { return fetchOnce(request); });
}

zdb::RowSet QueryProvider::fetchOnce(const zdb::ProviderRequest& request)
{
    forgetStaleStatements();
    // Text of nothing but spaces counts as none and falls back to the provider's own query.
    if (definition_.runsClientSql && !request.commandText.trimmed().isEmpty())
        return clientStatement(request.commandText).run(request);
    if (definition_.ownSql.isEmpty())
        return {};
    return ownStatement().run(request);
}

QList<zdb::ApplyResult> QueryProvider::apply(const QList<zdb::RowChange>& changes)
{
    if (applier_)
        return applier_(changes);
    QList<zdb::ApplyResult> results;
    // One refusal per change, so the results match the changes by position.
    for (qsizetype i = 0; i < changes.size(); ++i)
        results.append({false, QStringLiteral("El proveedor %1 no admite cambios").arg(definition_.name), {}});
    return results;
}

} // namespace znmresce
