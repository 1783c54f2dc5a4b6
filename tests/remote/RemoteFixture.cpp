/*
 * Starts a server process on the fixture's database for each test and turns calls into outcomes
 * that tests can compare. OutcomeOf runs a call and reduces an exception to its runtime class and
 * message, so that a remote failure and an in-process one can be checked for equality. remoteLogin
 * builds a client for the running server, or for another address if one is given.
 */
#include "tests/remote/RemoteFixture.h"

#include "platform/rtl/Exceptions.h"
#include "server/Registration.h"

namespace remotetest {

namespace {

// A server's own exception classes (an engine error) travel as the runtime
// class they derive from; that class is what callers can tell apart.
std::string RuntimeClassOf(const Exception& e)
{
    if (dynamic_cast<const zdb::ELoginRefused*>(&e))
        return typeid(zdb::ELoginRefused).name();
    if (dynamic_cast<const EAbort*>(&e))
        return typeid(EAbort).name();
    if (dynamic_cast<const EDatabaseError*>(&e))
        return typeid(EDatabaseError).name();
    if (dynamic_cast<const EConvertError*>(&e))
        return typeid(EConvertError).name();
    if (dynamic_cast<const EVariantError*>(&e))
        return typeid(EVariantError).name();
    if (dynamic_cast<const EInvalidCast*>(&e))
        return typeid(EInvalidCast).name();
    return typeid(Exception).name();
}

} // namespace

Outcome OutcomeOf(const std::function<void()>& call)
{
    // Catches only Exception and what derives from it; anything else passes through to the test
    // framework.
    try {
        call();
    } catch (const Exception& e) {
        return {RuntimeClassOf(e), e.Message()};
    }
    // An outcome with empty kind and message means that the call threw nothing.
    return {};
}

void RemoteTest::SetUp()
{
    // Comes first because the server is started on path_, which the base fixture provides.
    SqliteServerTest::SetUp();
    zelvartest::ServerSettings settings;
    settings.database = path_;
    server_ = std::make_unique<zelvartest::RunningServer>(settings);
    ASSERT_FALSE(server_->address().isEmpty()) << "no server to test against";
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
