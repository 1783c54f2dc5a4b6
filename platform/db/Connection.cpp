#include "platform/db/Connection.h"

TDispatchConnection::TDispatchConnection(TComponent* owner) : TComponent(owner) {}

TDispatchConnection::~TDispatchConnection() = default;

void TDispatchConnection::Open()
{
    if (server_)
        return;
    server_ = zdb::ServerRegistry::instance().create(serverName_, serverGuid_, login_);
}

void TDispatchConnection::Close() { server_.reset(); }

zdb::IAppServer* TDispatchConnection::AppServer()
{
    Open();
    return server_.get();
}

zdb::IProvider* TDispatchConnection::GetProvider(const QString& providerName)
{
    return AppServer()->provider(providerName);
}

void TDispatchConnection::Invoke(const QString& method, QList<TDispArg>& args)
{
    QVariantList values;
    values.reserve(args.size());
    for (const TDispArg& a : args)
        values.append(a.value);
    AppServer()->invoke(method, values);
    for (int i = 0; i < args.size() && i < values.size(); ++i)
        if (args[i].byRef)
            args[i].value = values.at(i);
}
