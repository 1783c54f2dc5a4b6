#pragma once

// The connection to an application server: finds the server class by ProgID
// or class GUID in the server registry, creates it with the login, hands out
// its named providers and calls its methods late-bound by name.

#include "platform/protocol/AppServer.h"
#include "platform/protocol/Provider.h"
#include "platform/rtl/Component.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class TDispatchConnection : public TComponent {
public:
    explicit TDispatchConnection(TComponent* owner = nullptr);
    ~TDispatchConnection() override;

    const QString& ServerGUID() const { return serverGuid_; }
    void SetServerGUID(const QString& guid) { serverGuid_ = guid; }
    const QString& ServerName() const { return serverName_; }   // the ProgID
    void SetServerName(const QString& progId) { serverName_ = progId; }
    const zdb::ServerLogin& Login() const { return login_; }
    void SetLogin(const zdb::ServerLogin& login) { login_ = login; }

    // Creates the server; the registry's and the server's errors pass unchanged.
    void Open();
    void Close();
    bool Connected() const { return server_ != nullptr; }
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    // Opens on demand.
    zdb::IAppServer* AppServer();
    // Throws EDatabaseError naming the provider when the server has none of that name.
    zdb::IProvider* GetProvider(const QString& providerName);

    // Rows of the named provider. While a dataset computes the calculated
    // fields of rows it has just loaded (between BeginCalculating and the
    // matching EndCalculating), a request already answered in that time is
    // answered again from memory: the lookups of one load ask the server once
    // per distinct request; the next load asks afresh. Applying rows or
    // calling a method forgets what was kept.
    zdb::RowSet Fetch(const QString& providerName, const zdb::ProviderRequest& request);
    QList<zdb::ApplyResult> Apply(const QString& providerName, const QList<zdb::RowChange>& changes);
    void BeginCalculating();
    void EndCalculating();

    struct TDispArg {
        QVariant value;
        bool byRef = false;
    };
    // The server works on copies; only by-reference arguments take its result back.
    void Invoke(const QString& method, QList<TDispArg>& args);

private:
    QString serverGuid_;
    QString serverName_;
    zdb::ServerLogin login_;
    std::unique_ptr<zdb::IAppServer> server_;
    int calculating_ = 0;
    QHash<QByteArray, zdb::RowSet> fetched_;  // while calculating, by provider and request
};
