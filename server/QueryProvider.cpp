#include "server/QueryProvider.h"

namespace znmresce {

QueryProvider::QueryProvider(ISqlBackend& backend, ProviderDefinition definition, RowApplier applier)
    : backend_(backend), definition_(std::move(definition)), applier_(std::move(applier))
{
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
        client_.reset();
        client_ = backend_.prepareRead(sql);
        clientSql_ = sql;
    }
    return *client_;
}

zdb::RowSet QueryProvider::fetch(const zdb::ProviderRequest& request)
{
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
    for (qsizetype i = 0; i < changes.size(); ++i)
        results.append({false, QStringLiteral("El proveedor %1 no admite cambios").arg(definition_.name), {}});
    return results;
}

} // namespace znmresce
