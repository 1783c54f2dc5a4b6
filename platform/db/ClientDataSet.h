#pragma once

// A dataset whose rows come from a named provider of an application server.
// Opening sends the command text and the parameters; with ApplyOnPost on,
// every stored or deleted row goes through the provider inside the store step.

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Params.h"

#include <QString>

class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(TComponent* owner = nullptr);
    ~TClientDataSet() override;

    const QString& ProviderName() const { return providerName_; }
    void SetProviderName(const QString& name) { providerName_ = name; }
    TDispatchConnection* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TDispatchConnection* connection);
    // Sent from the next open on.
    const QString& CommandText() const { return commandText_; }
    void SetCommandText(const QString& text) { commandText_ = text; }
    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }

    bool ApplyOnPost() const { return applyOnPost_; }
    void SetApplyOnPost(bool on) { applyOnPost_ = on; }

    // The request the next open sends.
    zdb::ProviderRequest MakeRequest() const;

protected:
    zdb::RowSet InternalFetch() override;
    void InternalApply(const zdb::RowChange& change, QVariantMap& assigned) override;
    void InternalBeginCalculating() override;
    void InternalEndCalculating() override;

private:
    TDispatchConnection& Server() const;

    QString providerName_;
    TReference<TDispatchConnection> remoteServer_{this};
    QString commandText_;
    TParams params_;
    bool applyOnPost_ = false;
    TReference<TDispatchConnection> calculatingOn_{this};  // the connection told of the calculating under way
};
