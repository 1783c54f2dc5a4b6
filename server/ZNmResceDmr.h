#pragma once

// The application server "ZNmResce.ZNmResceDmr": its named providers and its
// late-bound methods, on one database.

#include "platform/protocol/AppServer.h"
#include "server/SqlBackend.h"

#include <map>
#include <memory>

namespace znmresce {

class ZNmResceDmr : public zdb::IAppServer {
public:
    // Made once the login was accepted: brings a file made by an older
    // version up to the current schema.
    explicit ZNmResceDmr(std::unique_ptr<ISqlBackend> backend);
    ~ZNmResceDmr() override;

    zdb::IProvider* provider(const QString& name) override;
    void invoke(const QString& method, QVariantList& args) override;

private:
    // Declared first so the providers' statements go before the connections.
    std::unique_ptr<ISqlBackend> backend_;
    std::map<QString, std::unique_ptr<zdb::IProvider>> providers_;  // by upper-case name
};

} // namespace znmresce
