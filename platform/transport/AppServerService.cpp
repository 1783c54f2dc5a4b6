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

} // namespace

AppServerService::AppServerService(QString database, SessionLimits limits, ServerLog& log)
    : database_(std::move(database)), log_(log), sessions_(limits)
{
}

AppServerService::~AppServerService() = default;

grpc::Status AppServerService::Login(grpc::ServerContext* context, const wire::LoginRequest* request,
                                     wire::LoginReply* reply)
{
    sessions_.sweep();
    const QString user = Text(request->user());
    const std::string peer = context->peer();
    if (!throttle_.mayTry(user)) {
        throttle_.failed(user);
        log_.refusal(QStringLiteral("login"), user, peer, QStringLiteral("waiting after failed logins"));
        CaptureFailure(zdb::ELoginRefused(), reply->mutable_failure());
        return grpc::Status::OK;
    }
    auto session = std::make_shared<Session>(user, peer);
    const zdb::ServerLogin login{Text(request->protocol()), Text(request->alias()), database_, user,
                                 Text(request->password())};
    try {
        session->worker.run([&] {
            session->server = zdb::ServerRegistry::instance().create(Text(request->prog_id()),
                                                                     Text(request->class_guid()), login);
        });
    } catch (const zdb::ELoginRefused& refusal) {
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
    if (sessions_.find(token, context->peer()))
        sessions_.remove(token);
    return grpc::Status::OK;
}

void AppServerService::fail(const char* call, const Session& session, const std::exception& error,
                            wire::Failure* failure)
{
    CaptureFailure(error, failure);
    QString message = Text(failure->message());
    if (!database_.isEmpty() && message.contains(database_)) {
        message.replace(database_, QStringLiteral("(base de datos)"));
        failure->set_message(message.toStdString());
    }
    log_.error(QLatin1String(call), session.user, session.peer, QString::fromUtf8(error.what()));
}

// The call's work runs on the session's thread; work that the engine can
// stop (a long query) stops once the caller's deadline passes. Work that
// failed because its call was over answers as a call past its deadline, so
// the caller sees the same outcome whether its own timer or this answer
// comes first.
template <class Reply, class Work>
grpc::Status AppServerService::serve(grpc::ServerContext* context, const char* call, Reply* reply, Work&& work)
{
    const std::shared_ptr<Session> session = sessions_.find(TokenOf(*context), context->peer());
    if (!session) {
        log_.refusal(QLatin1String(call), QString(), context->peer(), QStringLiteral("no valid session"));
        return grpc::Status(grpc::StatusCode::UNAUTHENTICATED, zdb::ELoginRefused().Message().toStdString());
    }
    bool callEnded = false;
    session->worker.run([&] {
        const zdb::CallInterruptionScope interruption([context] {
            return context->IsCancelled() || std::chrono::system_clock::now() >= context->deadline();
        });
        try {
            work(*session->server);
        } catch (const std::exception& error) {
            callEnded = zdb::CallInterrupted();
            if (callEnded)
                log_.error(QLatin1String(call), session->user, session->peer,
                           QStringLiteral("stopped: the caller's deadline passed or the caller went away"));
            else
                fail(call, *session, error, reply->mutable_failure());
        }
    });
    if (callEnded)
        return grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "the call's deadline passed");
    return grpc::Status::OK;
}

grpc::Status AppServerService::OpenProvider(grpc::ServerContext* context, const wire::ProviderRequest* request,
                                            wire::ProviderReply* reply)
{
    return serve(context, "provider", reply,
                 [&](zdb::IAppServer& server) { server.provider(Text(request->provider())); });
}

grpc::Status AppServerService::Fetch(grpc::ServerContext* context, const wire::FetchRequest* request,
                                     wire::FetchReply* reply)
{
    return serve(context, "fetch", reply, [&](zdb::IAppServer& server) {
        ToWire(server.provider(Text(request->provider()))->fetch(FromWire(*request)), reply->mutable_rows());
    });
}

grpc::Status AppServerService::Apply(grpc::ServerContext* context, const wire::ApplyRequest* request,
                                     wire::ApplyReply* reply)
{
    return serve(context, "apply", reply, [&](zdb::IAppServer& server) {
        QList<zdb::RowChange> changes;
        for (const wire::RowChange& change : request->changes())
            changes.append(FromWire(change));
        for (const zdb::ApplyResult& result : server.provider(Text(request->provider()))->apply(changes))
            ToWire(result, reply->add_results());
    });
}

grpc::Status AppServerService::Invoke(grpc::ServerContext* context, const wire::InvokeRequest* request,
                                      wire::InvokeReply* reply)
{
    return serve(context, "invoke", reply, [&](zdb::IAppServer& server) {
        QVariantList args = ListFromWire(request->args());
        server.invoke(Text(request->method()), args);
        ToWire(args, reply->mutable_args());
    });
}

} // namespace ztransport
