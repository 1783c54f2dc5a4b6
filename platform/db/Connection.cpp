/*
 * Creates the application server on first use and passes fetches, row changes and method calls on
 * to it. While at least one dataset is calculating, answers to fetches are kept in memory under a
 * key made of provider and request. Changes, method calls, closing and the end of the last
 * calculation empty that memory.
 */
#include "platform/db/Connection.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Equal for equal requests to the same provider (its name in any letter case).
QByteArray RequestKey(const QString& providerName, const zdb::ProviderRequest& request)
{
    // QDataStream writes each string with its length, so neighbouring parts cannot run together:
    // "AB" and "C" differ from "A" and "BC". The command text keeps its letter case.
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << providerName.toUpper() << request.commandText << qint32(request.params.size());
    for (const zdb::Param& param : request.params)
        out << param.name.toUpper() << qint32(param.type) << param.value;
    return key;
}

} // namespace

TDispatchConnection::TDispatchConnection(TComponent* owner) : TComponent(owner) {}

TDispatchConnection::~TDispatchConnection() = default;

void TDispatchConnection::Open()
{
    if (server_)
        return;
    // Name, GUID and login are read here only; changing them on an open connection takes effect
    // after a Close.
    server_ = zdb::ServerRegistry::instance().create(serverName_, serverGuid_, login_);
}

void TDispatchConnection::Close()
{
    fetched_.clear();
    server_.reset();
}

zdb::IAppServer* TDispatchConnection::AppServer()
{
    Open();
    return server_.get();
}

zdb::IProvider* TDispatchConnection::GetProvider(const QString& providerName)
{
    return AppServer()->provider(providerName);
}

zdb::RowSet TDispatchConnection::Fetch(const QString& providerName, const zdb::ProviderRequest& request)
{
    if (calculating_ == 0)
        return GetProvider(providerName)->fetch(request);
    const QByteArray key = RequestKey(providerName, request);
    const auto kept = fetched_.constFind(key);
    if (kept != fetched_.cend())
        return *kept;
    zdb::RowSet rows = GetProvider(providerName)->fetch(request);
    // If the fetch throws, nothing is kept and the next equal request asks the server again.
    fetched_.insert(key, rows);
    return rows;
}

QList<zdb::ApplyResult> TDispatchConnection::Apply(const QString& providerName, const QList<zdb::RowChange>& changes)
{
    // Emptied before the call, so no old rows remain even if the apply fails midway.
    fetched_.clear();
    return GetProvider(providerName)->apply(changes);
}

void TDispatchConnection::BeginCalculating() { ++calculating_; }

void TDispatchConnection::EndCalculating()
{
    // With two datasets calculating, the first end leaves the counter at 1 and the rows kept; the
    // second clears them.
    if (--calculating_ == 0)
        fetched_.clear();
}

void TDispatchConnection::Invoke(const QString& method, QList<TDispArg>& args)
{
    fetched_.clear();
    QVariantList values;
    values.reserve(args.size());
    for (const TDispArg& a : args)
        values.append(a.value);
    AppServer()->invoke(method, values);
    // Tests both sizes because invoke works on the list itself and could leave it shorter.
    for (int i = 0; i < args.size() && i < values.size(); ++i)
        if (args[i].byRef)
            args[i].value = values.at(i);
}
