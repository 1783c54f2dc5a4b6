/*
 * Creates application servers from a login, either through the remote factory or from the classes
 * registered in this process. Registration and lookup share one list, where a ProgID is held once
 * and a lookup key may match either the ProgID or the class GUID.
 */
#include "platform/protocol/AppServer.h"

#include "platform/protocol/ServerAddress.h"
#include "platform/rtl/Exceptions.h"

namespace zdb {

ServerRegistry& ServerRegistry::instance()
{
    static ServerRegistry registry;
    return registry;
}

void ServerRegistry::registerClass(const QString& progId, const QString& classGuid, ServerFactory factory)
{
    // Registering a ProgID again replaces its entry in place, so its position in the search order
    // stays.
    for (Entry& e : entries_) {
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0) {
            e = Entry{progId, classGuid, std::move(factory)};
            return;
        }
    }
    entries_.append(Entry{progId, classGuid, std::move(factory)});
}

const ServerRegistry::Entry* ServerRegistry::find(const QString& key) const
{
    // An empty key must not match an entry registered with an empty ProgID or GUID.
    if (key.isEmpty())
        return nullptr;
    for (const Entry& e : entries_)
        if (e.progId.compare(key, Qt::CaseInsensitive) == 0 || e.classGuid.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool ServerRegistry::isRegistered(const QString& progIdOrGuid) const { return find(progIdOrGuid) != nullptr; }

void ServerRegistry::setRemoteFactory(RemoteServerFactory factory) { remote_ = std::move(factory); }

std::unique_ptr<IAppServer> ServerRegistry::create(const QString& progId, const QString& classGuid,
                                                   const ServerLogin& login) const
{
    // Tested before the local list, so a remote address wins even when the class is also
    // registered here.
    if (remote_ && IsServerAddress(login.location))
        return remote_(progId, classGuid, login);
    const Entry* e = find(progId);
    if (!e)
        e = find(classGuid);
    if (!e)
        throw EDatabaseError(QStringLiteral("Servidor de aplicaciones no registrado: %1 %2").arg(progId, classGuid));
    return e->factory(login);
}

} // namespace zdb
