#include "tests/remote/RemoteFixture.h"

#include "platform/rtl/Exceptions.h"
#include "server/Registration.h"

namespace remotetest {

Outcome OutcomeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return {typeid(e).name(), e.Message()};
    }
    return {};
}

void RemoteTest::SetUp()
{
    ServerTest::SetUp();
    zelvartest::ServerSettings settings;
    settings.database = path_;
    server_ = std::make_unique<zelvartest::RunningServer>(settings);
}

std::unique_ptr<zdb::IAppServer> RemoteTest::remoteLogin(const QString& user, const QString& password,
                                                         const ztransport::ClientOptions& options,
                                                         const QString& address)
{
    const QString target = address.isEmpty() ? server_->address() : address;
    zdb::ServerLogin login{QStringLiteral("DCOM"), QStringLiteral("DBZelvar"), target, user, password};
    return std::make_unique<ztransport::RemoteAppServer>(*zdb::ParseServerAddress(target), options,
                                                         QString::fromLatin1(znmresce::kServerProgId), QString(),
                                                         login);
}

} // namespace remotetest
