/*
 * Connects the dataset's fetch, store and calculate steps to a named provider on a server
 * connection. Fetches and applied rows both pass through Server(), which checks the setup at the
 * moment of use, so the properties may be set in any order before that. The calculate steps tell
 * the connection when it may reuse answers.
 */
#include "platform/db/ClientDataSet.h"

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetRemoteServer(TDispatchConnection* connection)
{
    remoteServer_ = connection;
}

zdb::ProviderRequest TClientDataSet::MakeRequest() const
{
    return zdb::ProviderRequest{commandText_, params_.ToProtocol()};
}

TDispatchConnection& TClientDataSet::Server() const
{
    if (!remoteServer_)
        throw EDatabaseError(QStringLiteral("%1: Missing remote server").arg(Name()));
    if (providerName_.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Missing data provider or data packet").arg(Name()));
    return *remoteServer_;
}

zdb::RowSet TClientDataSet::InternalFetch() { return Server().Fetch(providerName_, MakeRequest()); }

void TClientDataSet::InternalApply(const zdb::RowChange& change, QVariantMap& assigned)
{
    // With applyOnPost_ off, the step succeeds without asking the provider.
    if (!applyOnPost_)
        return;
    const QList<zdb::ApplyResult> results = Server().Apply(providerName_, {change});
    if (results.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the provider gave no answer for the row").arg(Name()));
    // One change was sent, so the first result is the one that counts.
    const zdb::ApplyResult& result = results.first();
    if (!result.ok)
        throw EDatabaseError(result.error.isEmpty() ? QStringLiteral("%1: the provider refused the row").arg(Name())
                                                    : result.error);
    assigned = result.assigned;
}

// The connection may change or go while the rows are calculated: the one
// told at the start is the one told at the end, unless it went.
void TClientDataSet::InternalBeginCalculating()
{
    // calculatingOn_ also marks an open begin, so a second begin is ignored and the connection's
    // counter rises once for this dataset.
    if (calculatingOn_ || !remoteServer_)
        return;
    calculatingOn_ = remoteServer_.get();
    calculatingOn_->BeginCalculating();
}

void TClientDataSet::InternalEndCalculating()
{
    if (calculatingOn_)
        calculatingOn_->EndCalculating();
    calculatingOn_ = nullptr;
}
