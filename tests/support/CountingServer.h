#pragma once

// An application server that wraps another one and hands out every provider
// wrapped in a CountingProvider, so that a test counts fetches and applies
// of a real server and makes them fail on demand.

#include "platform/protocol/AppServer.h"
#include "tests/support/CountingProvider.h"

#include <QString>
#include <map>
#include <memory>

namespace zdbtest {

class CountingServer : public zdb::IAppServer {
public:
    explicit CountingServer(std::unique_ptr<zdb::IAppServer> inner) : inner_(std::move(inner)) {}

    zdb::IProvider* provider(const QString& name) override { return &counting(name); }
    void invoke(const QString& method, QVariantList& args) override { inner_->invoke(method, args); }

    CountingProvider& counting(const QString& name)
    {
        auto& slot = providers_[name.toUpper()];
        if (!slot)
            slot = std::make_unique<CountingProvider>(*inner_->provider(name));
        return *slot;
    }
    void resetCounts()
    {
        for (auto& entry : providers_)
            entry.second->ResetCounts();
    }

private:
    std::unique_ptr<zdb::IAppServer> inner_;
    std::map<QString, std::unique_ptr<CountingProvider>> providers_;
};

// Registers, once, a class under `progId` and `guid` whose servers are
// counting wrappers of servers of the registered class `innerProgId`.
inline void RegisterCountingServer(const QString& progId, const QString& guid, const QString& innerProgId,
                                   const QString& innerGuid)
{
    zdb::ServerRegistry& registry = zdb::ServerRegistry::instance();
    if (registry.isRegistered(progId))
        return;
    registry.registerClass(progId, guid, [innerProgId, innerGuid](const zdb::ServerLogin& login) {
        auto inner = zdb::ServerRegistry::instance().create(innerProgId, innerGuid, login);
        return std::unique_ptr<zdb::IAppServer>(std::make_unique<CountingServer>(std::move(inner)));
    });
}

} // namespace zdbtest
