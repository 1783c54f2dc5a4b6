#pragma once

// Application servers as the connection sees them: classes registered under
// a ProgID and a class GUID, instantiated with a login, handing out named
// providers and answering late-bound method calls.

#include "platform/protocol/Provider.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace zdb {

struct ServerLogin {
    QString protocol;
    QString alias;
    QString location;   // where the server finds its database (a file path for SQLite), or a
                        // remote server's HOST:PORT
    QString user;
    QString password;
};

// A login the server refuses. Every refusal says the same, whatever the
// reason (unknown user, wrong password, too many attempts, no session).
class ELoginRefused : public Exception {
public:
    ELoginRefused() : Exception(QStringLiteral("Usuario o contraseña no válidos")) {}
};

class IAppServer {
public:
    virtual ~IAppServer() = default;
    // Throws EDatabaseError naming the provider when it does not exist.
    virtual IProvider* provider(const QString& name) = 0;
    // Late-bound call by method name (letter case ignored) with positional
    // arguments; the server may rewrite any of them. The connection copies
    // back only those the caller passed by reference. Throws Exception when
    // the method does not exist or fails.
    virtual void invoke(const QString& method, QVariantList& args) = 0;
};

using ServerFactory = std::function<std::unique_ptr<IAppServer>(const ServerLogin&)>;
// Reaches the class on a remote server; the login's location is its address.
using RemoteServerFactory = std::function<std::unique_ptr<IAppServer>(const QString& progId,
                                                                      const QString& classGuid,
                                                                      const ServerLogin& login)>;

// Process-wide registry of server classes.
class ServerRegistry {
public:
    static ServerRegistry& instance();

    void registerClass(const QString& progId, const QString& classGuid, ServerFactory factory);
    // Once set, a login whose location is HOST:PORT reaches the remote server
    // there instead of a class registered in this process.
    void setRemoteFactory(RemoteServerFactory factory);
    // A remote login goes to the remote factory. Otherwise finds the class by
    // ProgID or by class GUID (letter case ignored) and creates a server with
    // the login. Throws EDatabaseError when no class is registered under
    // either name; the factory's own errors pass unchanged.
    std::unique_ptr<IAppServer> create(const QString& progId, const QString& classGuid,
                                       const ServerLogin& login) const;
    bool isRegistered(const QString& progIdOrGuid) const;

private:
    struct Entry {
        QString progId;
        QString classGuid;
        ServerFactory factory;
    };
    const Entry* find(const QString& key) const;
    QList<Entry> entries_;
    RemoteServerFactory remote_;
};

} // namespace zdb
