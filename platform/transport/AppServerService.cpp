/*
 * Turns gRPC requests into calls on the application server object that each session holds. Login
 * creates that object on the session's worker thread and hands out a token; Calls finds the
 * session by that token and gives the worker the stream until it ends. Each message read there
 * goes through answer, which picks the work by request kind, and serveOn, which catches its
 * failure. Calls and endStreams may run on different threads, so the map of open streams and the
 * ending flag are touched only under streamsMutex_.
 */
#include "platform/transport/AppServerService.h"

#include "platform/protocol/CallInterruption.h"
#include "platform/transport/SessionToken.h"
#include "platform/transport/WireFailure.h"
#include "platform/transport/WireValues.h"

namespace ztransport {

namespace {

namespace wire = zelvar::appserver;

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::string TokenOf(const grpc::ServerContext& context)
{
    const auto& metadata = context.client_metadata();
    const auto found = metadata.find(kTokenMetadata);
    return found == metadata.end() ? std::string() : std::string(found->second.data(), found->second.size());
}

// The status code matters to the client: on UNAUTHENTICATED it logs in again and repeats the call
// once.
grpc::Status Refused() { return {grpc::StatusCode::UNAUTHENTICATED, zdb::ELoginRefused().Message().toStdString()}; }

void OpenProviderOn(zdb::IAppServer& server, const wire::ProviderRequest& request)
{
    // The provider itself is not sent back; the client learns only whether the lookup failed.
    server.provider(Text(request.provider()));
}

void FetchOn(zdb::IAppServer& server, const wire::FetchRequest& request, wire::FetchReply& reply)
{
    ToWire(server.provider(Text(request.provider()))->fetch(FromWire(request)), reply.mutable_rows());
}

void ApplyOn(zdb::IAppServer& server, const wire::ApplyRequest& request, wire::ApplyReply& reply)
{
    QList<zdb::RowChange> changes;
    for (const wire::RowChange& change : request.changes())
        changes.append(FromWire(change));
    for (const zdb::ApplyResult& result : server.provider(Text(request.provider()))->apply(changes))
        ToWire(result, reply.add_results());
}

void InvokeOn(zdb::IAppServer& server, const wire::InvokeRequest& request, wire::InvokeReply& reply)
{
    QVariantList args = ListFromWire(request.args());
    server.invoke(Text(request.method()), args);
    // The method may change its arguments, so the whole list goes back and replaces the caller's.
    ToWire(args, reply.mutable_args());
}

} // namespace

// The limits and the clock go to the session table only; the throttle keeps its own default clock,
// so a substitute `now` does not move the login waits.
AppServerService::AppServerService(QString database, SessionLimits limits, ServerLog& log,
                                   std::function<SessionClock::time_point()> now)
    : database_(std::move(database)), log_(log), sessions_(limits, std::move(now))
{
}

AppServerService::~AppServerService() = default;

// Failures go back inside the reply with an OK status. The client takes any other status for a
// lost connection and drops its channel, whereas a failure in the reply is thrown as the server's
// exception.
grpc::Status AppServerService::Login(grpc::ServerContext* context, const wire::LoginRequest* request,
                                     wire::LoginReply* reply)
{
    sessions_.sweep();
    const QString user = Text(request->user());
    const std::string peer = context->peer();
    if (!throttle_.mayTry(user)) {
        // A try during the wait counts as a failure too, so it pushes the end of the wait further
        // off.
        throttle_.failed(user);
        log_.refusal(QStringLiteral("login"), user, peer, QStringLiteral("waiting after failed logins"));
        CaptureFailure(zdb::ELoginRefused(), reply->mutable_failure());
        return grpc::Status::OK;
    }
    auto session = std::make_shared<Session>(user, peer);
    const zdb::ServerLogin login{Text(request->protocol()), Text(request->alias()), database_, user,
                                 Text(request->password())};
    // The server object is created on the thread that will later serve its calls.
    try {
        session->worker.run([&] {
            session->server = zdb::ServerRegistry::instance().create(Text(request->prog_id()),
                                                                     Text(request->class_guid()), login);
        });
    } catch (const zdb::ELoginRefused& refusal) {
        // Only refused credentials count against the user; the failures caught below leave the
        // throttle as it was.
        throttle_.failed(user);
        log_.refusal(QStringLiteral("login"), user, peer, QStringLiteral("credentials"));
        CaptureFailure(refusal, reply->mutable_failure());
        return grpc::Status::OK;
    } catch (const std::exception& error) {
        fail("login", *session, error, reply->mutable_failure());
        return grpc::Status::OK;
    }
    throttle_.succeeded(user);
    reply->set_token(sessions_.add(session));
    log_.login(user, peer);
    return grpc::Status::OK;
}

grpc::Status AppServerService::Logout(grpc::ServerContext* context, const wire::LogoutRequest*, wire::LogoutReply*)
{
    const std::string token = TokenOf(*context);
    // A token that finds no session still gets OK, so logging out twice is no error.
    if (sessions_.find(token, context->peer()))
        sessions_.remove(token);
    return grpc::Status::OK;
}

void AppServerService::fail(const char* call, const Session& session, const std::exception& error,
                            wire::Failure* failure)
{
    CaptureFailure(error, failure);
    QString message = Text(failure->message());
    // The empty check comes first because an empty search text matches everywhere, and the
    // replacement would then be inserted throughout the message.
    if (!database_.isEmpty() && message.contains(database_)) {
        message.replace(database_, QStringLiteral("(base de datos)"));
        failure->set_message(message.toStdString());
    }
    // The log gets the error's own text, with the database's location still in it; only the
    // client's copy was changed.
    log_.error(QLatin1String(call), session.user, session.peer, QString::fromUtf8(error.what()));
}

std::shared_ptr<Session> AppServerService::sessionOf(grpc::ServerContext& context, const char* call)
{
    std::shared_ptr<Session> session = sessions_.find(TokenOf(context), context.peer());
    if (!session)
        log_.refusal(QLatin1String(call), QString(), context.peer(), QStringLiteral("no valid session"));
    return session;
}

// Work that the engine can stop (a long query) stops once the call is over.
// Work that failed because its call was over answers nothing: the caller
// has given the call up, and the stream ends as past its deadline.
template <class Reply>
bool AppServerService::serveOn(Session& session, const char* call, const std::function<bool()>& over, Reply& reply,
                               const Work& work)
{
    const zdb::CallInterruptionScope interruption(over);
    try {
        work(*session.server);
    } catch (const std::exception& error) {
        // Asked while the interruption scope is still in place. An error raised because the call
        // was over must not reach the client as a failure of the server's code.
        if (zdb::CallInterrupted()) {
            log_.error(QLatin1String(call), session.user, session.peer,
                       QStringLiteral("stopped: the caller's deadline passed or the caller went away"));
            return false;
        }
        fail(call, session, error, reply.mutable_failure());
    }
    return true;
}

bool AppServerService::answer(Session& session, const std::function<bool()>& over, const wire::Call& call,
                              wire::Answer& answer)
{
    // Each mutable_ call creates the reply of the request's own kind before the work starts, so a
    // failure has a place to go. A call with no request set gets an empty answer.
    switch (call.request_case()) {
    case wire::Call::kOpenProvider:
        return serveOn(session, "provider", over, *answer.mutable_open_provider(),
                       [&](zdb::IAppServer& server) { OpenProviderOn(server, call.open_provider()); });
    case wire::Call::kFetch:
        return serveOn(session, "fetch", over, *answer.mutable_fetch(),
                       [&](zdb::IAppServer& server) { FetchOn(server, call.fetch(), *answer.mutable_fetch()); });
    case wire::Call::kApply:
        return serveOn(session, "apply", over, *answer.mutable_apply(),
                       [&](zdb::IAppServer& server) { ApplyOn(server, call.apply(), *answer.mutable_apply()); });
    case wire::Call::kInvoke:
        return serveOn(session, "invoke", over, *answer.mutable_invoke(),
                       [&](zdb::IAppServer& server) { InvokeOn(server, call.invoke(), *answer.mutable_invoke()); });
    case wire::Call::REQUEST_NOT_SET: break;
    }
    return true;
}

// Marks the stream as serving a call or not; false once streams are ending.
bool AppServerService::streamBusy(grpc::ServerContext& context, bool busy)
{
    const std::lock_guard<std::mutex> lock(streamsMutex_);
    // The mark is set and the ending flag read under one lock, so a stream cannot slip past
    // endStreams: either it is seen idle there and cancelled, or it sees the flag here and ends
    // itself.
    streams_[&context] = busy;
    return !endingStreams_;
}

void AppServerService::forgetStream(grpc::ServerContext& context)
{
    // Has to happen before gRPC destroys the context, since endStreams calls TryCancel on every
    // idle entry of the map while holding this lock.
    const std::lock_guard<std::mutex> lock(streamsMutex_);
    streams_.erase(&context);
}

void AppServerService::endStreams()
{
    const std::lock_guard<std::mutex> lock(streamsMutex_);
    endingStreams_ = true;
    for (const auto& [context, busy] : streams_)
        if (!busy)
            context->TryCancel();
}

// The whole stream is read, served and answered on the session's thread,
// so a call costs no hand-over between threads.
grpc::Status AppServerService::serveStream(grpc::ServerContext& context, const std::string& token, Session& session,
                                           grpc::ServerReaderWriter<wire::Answer, wire::Call>& stream)
{
    wire::Call call;
    while (stream.Read(&call)) {
        // A call read after the ending began is turned away before any work is done for it.
        if (!streamBusy(context, true))
            return {grpc::StatusCode::UNAVAILABLE, "the server is stopping"};
        // Checked again for each call, because the session may have been removed since the stream
        // opened. Comparing pointers makes sure the token still names this very session.
        if (sessions_.find(token, context.peer()).get() != &session) {
            log_.refusal(QStringLiteral("calls"), session.user, context.peer(), QStringLiteral("no valid session"));
            return Refused();
        }
        // The caller gives the call up at the same deadline (and with it the
        // stream), so the deadline or the stream's cancel says when the call
        // is over.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(call.deadline_ms());
        // The client sends a span, not a time of day, so the two machines' clocks need not agree:
        // 5000 ms means five seconds from the moment the call was read here.
        const auto over = [&context, deadline] { return context.IsCancelled() || Clock::now() >= deadline; };
        wire::Answer reply;
        if (!answer(session, over, call, reply))
            return {grpc::StatusCode::DEADLINE_EXCEEDED, "the call's deadline passed"};
        // The stream is marked idle only after the answer is written, so endStreams does not
        // cancel it with the answer still to send.
        if (!stream.Write(reply) || !streamBusy(context, false))
            return grpc::Status::OK;
    }
    return grpc::Status::OK;
}

grpc::Status AppServerService::Calls(grpc::ServerContext* context,
                                     grpc::ServerReaderWriter<wire::Answer, wire::Call>* stream)
{
    const std::shared_ptr<Session> session = sessionOf(*context, "calls");
    if (!session)
        return Refused();
    // This status stands if the streams were already ending and serveStream never ran.
    grpc::Status status{grpc::StatusCode::UNAVAILABLE, "the server is stopping"};
    if (streamBusy(*context, false)) {
        const std::string token = TokenOf(*context);
        // The lambda writes to this frame's variables, so run must return only after the stream is
        // done. The shared pointer held here keeps the session alive even if it leaves the table
        // meanwhile.
        session->worker.run([&] { status = serveStream(*context, token, *session, *stream); });
    }
    forgetStream(*context);
    return status;
}

} // namespace ztransport
