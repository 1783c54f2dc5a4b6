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

zdb::IProvider* TClientDataSet::Provider() const
{
    if (!remoteServer_)
        throw EDatabaseError(QStringLiteral("%1: Missing remote server").arg(Name()));
    if (providerName_.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: Missing data provider or data packet").arg(Name()));
    return remoteServer_->GetProvider(providerName_);
}

zdb::RowSet TClientDataSet::InternalFetch() { return Provider()->fetch(MakeRequest()); }

void TClientDataSet::InternalApply(const zdb::RowChange& change, QVariantMap& assigned)
{
    if (!applyOnPost_)
        return;
    const QList<zdb::ApplyResult> results = Provider()->apply({change});
    if (results.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the provider gave no answer for the row").arg(Name()));
    const zdb::ApplyResult& result = results.first();
    if (!result.ok)
        throw EDatabaseError(result.error.isEmpty() ? QStringLiteral("%1: the provider refused the row").arg(Name())
                                                    : result.error);
    assigned = result.assigned;
}
