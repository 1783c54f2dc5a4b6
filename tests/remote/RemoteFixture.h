#pragma once

// The server fixture's database served by a znmresce-server process on a
// free loopback port, with logins both in-process and remote.

#include "platform/transport/RemoteAppServer.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/RunningServer.h"

#include <functional>

namespace remotetest {

// An exception's runtime class and message, or none.
struct Outcome {
    std::string kind;
    QString message;
};
Outcome OutcomeOf(const std::function<void()>& call);

class RemoteTest : public servertest::SqliteServerTest {
public:
    using ServerFixture::fetch;

protected:
    void SetUp() override;

    std::unique_ptr<zdb::IAppServer> remoteLogin(const QString& user = QStringLiteral("ADMIN"),
                                                 const QString& password = servertest::kAdminPassword,
                                                 const ztransport::ClientOptions& options = {},
                                                 const QString& address = {});  // empty: server_

    std::unique_ptr<zelvartest::RunningServer> server_;
};

} // namespace remotetest
