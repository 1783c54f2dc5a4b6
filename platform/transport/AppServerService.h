#pragma once

// The gRPC side of a remote application server: logs clients in to the
// server classes registered in this process, on the one database the
// server holds, and serves the calls of a session, the messages of one
// stream, on the session's own thread while its token checks out. Failures of the server's code go back as that
// code's exception, with the database's location taken out of the text.

#include "platform/transport/LoginThrottle.h"
#include "platform/transport/ServerLog.h"
#include "platform/transport/Sessions.h"
#include "platform/transport/appserver.grpc.pb.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

namespace ztransport {

class AppServerService final : public zelvar::appserver::AppServer::Service {
public:
    // `now` is the sessions' clock.
    AppServerService(QString database, SessionLimits limits, ServerLog& log,
                     std::function<SessionClock::time_point()> now = SessionClock::now);
    ~AppServerService() override;

    grpc::Status Login(grpc::ServerContext* context, const zelvar::appserver::LoginRequest* request,
                       zelvar::appserver::LoginReply* reply) override;
    grpc::Status Logout(grpc::ServerContext* context, const zelvar::appserver::LogoutRequest* request,
                        zelvar::appserver::LogoutReply* reply) override;
    grpc::Status Calls(grpc::ServerContext* context,
                       grpc::ServerReaderWriter<zelvar::appserver::Answer, zelvar::appserver::Call>* stream) override;

    // Takes no more calls on the open streams: a stream waiting for its next
    // call ends now, one serving a call ends once it has answered. Before
    // the listener's shutdown, so that idle hosts do not hold it up.
    void endStreams();

    size_t sessionCount() const { return sessions_.size(); }

private:
    using Clock = std::chrono::system_clock;
    using Work = std::function<void(zdb::IAppServer&)>;

    std::shared_ptr<Session> sessionOf(grpc::ServerContext& context, const char* call);
    // On the session's thread: `work` with its failure caught into the
    // reply, stopped once `over` says the call is over; false when it was
    // stopped so.
    template <class Reply>
    bool serveOn(Session& session, const char* call, const std::function<bool()>& over, Reply& reply,
                 const Work& work);
    bool answer(Session& session, const std::function<bool()>& over, const zelvar::appserver::Call& call,
                zelvar::appserver::Answer& answer);
    grpc::Status serveStream(grpc::ServerContext& context, const std::string& token, Session& session,
                             grpc::ServerReaderWriter<zelvar::appserver::Answer, zelvar::appserver::Call>& stream);
    bool streamBusy(grpc::ServerContext& context, bool busy);
    void forgetStream(grpc::ServerContext& context);
    void fail(const char* call, const Session& session, const std::exception& error,
              zelvar::appserver::Failure* failure);

    const QString database_;
    ServerLog& log_;
    SessionTable sessions_;
    LoginThrottle throttle_;

    std::mutex streamsMutex_;
    std::map<grpc::ServerContext*, bool> streams_;  // open streams: serving a call or not
    bool endingStreams_ = false;
};

} // namespace ztransport
