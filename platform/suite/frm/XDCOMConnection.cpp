/*
 * Reopens the dispatch connection under a given login and rewords a failed opening.
 */
#include "platform/suite/frm/XDCOMConnection.h"

#include "platform/rtl/Exceptions.h"

XDCOMConnection::XDCOMConnection(TComponent* owner) : TDispatchConnection(owner) {}

void XDCOMConnection::Conectar(const zdb::ServerLogin& login)
{
    Close();
    SetLogin(login);
    try {
        Open();
    } catch (const Exception& error) {
        Close();
        // The name wins; the GUID identifies the server only when no name is set.
        const QString server = ServerName().isEmpty() ? ServerGUID() : ServerName();
        throw EDatabaseError(QStringLiteral("No fue posible conectar con el servidor de aplicaciones \"%1\": %2")
                                 .arg(server, error.Message()));
    }
}
