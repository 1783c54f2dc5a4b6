#pragma once

// A remote application server as the connection sees it: the same
// providers and late-bound methods as an in-process server, reached over
// gRPC. It logs in when made and again whenever the server has lost the
// session (a restart, an ended token), with the credentials it was made
// with. The calls of the session go one after another on one stream. A call
// that gets no answer within its deadline, or finds no server, throws
// EDatabaseError "Sin conexión con el servidor …"; the next call connects
// afresh.

#include "platform/protocol/AppServer.h"
#include "platform/protocol/ServerAddress.h"
#include "platform/transport/appserver.grpc.pb.h"

#include <QString>
#include <chrono>
#include <map>
#include <memory>

namespace ztransport {

struct ClientOptions {
    QString tlsCaFile;  // set: TLS, trusting the certificates this CA file signs
    std::chrono::milliseconds callDeadline{30000};
};

class RemoteAppServer : public zdb::IAppServer {
public:
    // Throws the server's refusal of the login, or EDatabaseError when the
    // server cannot be reached.
    RemoteAppServer(const zdb::ServerAddress& address, const ClientOptions& options, const QString& progId,
                    const QString& classGuid, const zdb::ServerLogin& login);
    ~RemoteAppServer() override;

    zdb::IProvider* provider(const QString& name) override;
    void invoke(const QString& method, QVariantList& args) override;

    zdb::RowSet fetch(const QString& provider, const zdb::ProviderRequest& request);
    QList<zdb::ApplyResult> apply(const QString& provider, const QList<zdb::RowChange>& changes);

private:
    using Stub = zelvar::appserver::AppServer::Stub;
    using Clock = std::chrono::system_clock;
    class CallStream;

    zelvar::appserver::Answer call(zelvar::appserver::Call& call);
    void connect();
    void logIn();
    void logOut();
    void dropStream();
    void forgetLostConnection();
    // `changesMayBeSaved`: the lost call carried changes and left for the server.
    [[noreturn]] void lost(const grpc::Status& status, bool changesMayBeSaved = false);

    QString target_;
    ClientOptions options_;
    zelvar::appserver::LoginRequest loginRequest_;
    std::shared_ptr<grpc::Channel> channel_;
    std::unique_ptr<Stub> stub_;
    std::string token_;
    std::unique_ptr<CallStream> stream_;  // of token_, opened by the first call after the login
    std::map<QString, std::unique_ptr<zdb::IProvider>> providers_;  // by upper-case name
};

// Lets every connection of this process reach remote servers: a login
// whose location is HOST:PORT gets a RemoteAppServer with these options.
void InstallRemoteServers(const ClientOptions& options);

} // namespace ztransport
