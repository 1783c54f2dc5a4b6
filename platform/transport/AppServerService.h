#pragma once

// The gRPC side of a remote application server: logs clients in to the
// server classes registered in this process, on the one database the
// server holds, and serves every later call of a session on its own thread
// once its token checks out. Failures of the server's code go back as that
// code's exception, with the database's location taken out of the text.

#include "platform/transport/LoginThrottle.h"
#include "platform/transport/ServerLog.h"
#include "platform/transport/Sessions.h"
#include "platform/transport/appserver.grpc.pb.h"

namespace ztransport {

class AppServerService final : public zelvar::appserver::AppServer::Service {
public:
    AppServerService(QString database, SessionLimits limits, ServerLog& log);
    ~AppServerService() override;

    grpc::Status Login(grpc::ServerContext* context, const zelvar::appserver::LoginRequest* request,
                       zelvar::appserver::LoginReply* reply) override;
    grpc::Status Logout(grpc::ServerContext* context, const zelvar::appserver::LogoutRequest* request,
                        zelvar::appserver::LogoutReply* reply) override;
    grpc::Status OpenProvider(grpc::ServerContext* context, const zelvar::appserver::ProviderRequest* request,
                              zelvar::appserver::ProviderReply* reply) override;
    grpc::Status Fetch(grpc::ServerContext* context, const zelvar::appserver::FetchRequest* request,
                       zelvar::appserver::FetchReply* reply) override;
    grpc::Status Apply(grpc::ServerContext* context, const zelvar::appserver::ApplyRequest* request,
                       zelvar::appserver::ApplyReply* reply) override;
    grpc::Status Invoke(grpc::ServerContext* context, const zelvar::appserver::InvokeRequest* request,
                        zelvar::appserver::InvokeReply* reply) override;

    size_t sessionCount() const { return sessions_.size(); }

private:
    template <class Reply, class Work>
    grpc::Status serve(grpc::ServerContext* context, const char* call, Reply* reply, Work&& work);
    void fail(const char* call, const Session& session, const std::exception& error,
              zelvar::appserver::Failure* failure);

    const QString database_;
    ServerLog& log_;
    SessionTable sessions_;
    LoginThrottle throttle_;
};

} // namespace ztransport
