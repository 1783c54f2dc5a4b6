#pragma once

// The suite's connection to its application server: a dispatch connection
// that opens with the host's login and turns a refused login or an
// unreachable server into one error that names the server.

#include "platform/db/Connection.h"

class XDCOMConnection : public TDispatchConnection {
public:
    explicit XDCOMConnection(TComponent* owner = nullptr);

    // Closes any open server, then opens one with `login`. On failure the
    // connection stays closed and EDatabaseError says which server could not
    // be reached and why (the server's own message; never the password).
    void Conectar(const zdb::ServerLogin& login);
};
