/*
 * Makes the server creatable by its registered name. Each creation opens a backend for the login's
 * location and checks the user through its writer connection; a refused login throws, and the
 * backend is destroyed with the local pointer.
 */
#include "server/Registration.h"

#include "platform/rtl/Exceptions.h"
#include "server/Users.h"
#include "server/ZNmResceDmr.h"

namespace znmresce {

namespace {

std::unique_ptr<zdb::IAppServer> createServer(const zdb::ServerLogin& login)
{
    std::unique_ptr<ISqlBackend> backend = OpenSqlBackend(login.location);
    if (!AuthenticateUser(backend->writer(), login.user, login.password))
        throw zdb::ELoginRefused();
    return std::make_unique<ZNmResceDmr>(std::move(backend));
}

} // namespace

void RegisterServerClass()
{
    zdb::ServerRegistry::instance().registerClass(QString::fromLatin1(kServerProgId),
                                                  QString::fromLatin1(kServerClassGuid), createServer);
}

} // namespace znmresce
