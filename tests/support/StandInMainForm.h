#pragma once

// The main form as the data module finds it by name: a root component
// "FrmNmResce" owning the connection "DCOMCnction", opened on the server
// class `progId` with `login`. The caller deletes `form`.

#include "platform/db/Connection.h"
#include "platform/rtl/Fixups.h"

namespace zelvartest {

struct StandInMainForm {
    TComponent* form = nullptr;
    TDispatchConnection* connection = nullptr;
};

inline StandInMainForm OpenStandInMainForm(const QString& progId, const zdb::ServerLogin& login)
{
    StandInMainForm made;
    made.form = new TComponent(nullptr);
    made.form->SetName(QStringLiteral("FrmNmResce"));
    made.connection = new TDispatchConnection(made.form);
    made.connection->SetName(QStringLiteral("DCOMCnction"));
    made.connection->SetServerName(progId);
    made.connection->SetLogin(login);
    ResolveGlobalFixups(made.form);
    made.connection->Open();
    return made;
}

} // namespace zelvartest
