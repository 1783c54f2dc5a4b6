#pragma once

#include "platform/db/ClientDataSet.h"

// The server connection behind a dataset: a provider-fed dataset's remote
// server, or nullptr for any other dataset.
inline TDispatchConnection* RemoteServerOf(const TDataSet* dataSet)
{
    const auto* client = dynamic_cast<const TClientDataSet*>(dataSet);
    return client ? client->RemoteServer() : nullptr;
}
