#include "platform/transport/RemoteAppServer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/transport/SessionToken.h"
#include "platform/transport/TlsFiles.h"
#include "platform/transport/WireFailure.h"
#include "platform/transport/WireValues.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

namespace ztransport {

namespace {

constexpr auto kLogoutDeadline = std::chrono::seconds(2);
constexpr int kMaxReplyBytes = 1 << 30;

std::string Utf8(const QString& text) { return text.toStdString(); }

class RemoteProvider : public zdb::IProvider {
public:
    RemoteProvider(RemoteAppServer& server, QString name) : server_(server), name_(std::move(name)) {}
    zdb::RowSet fetch(const zdb::ProviderRequest& request) override { return server_.fetch(name_, request); }
    QList<zdb::ApplyResult> apply(const QList<zdb::RowChange>& changes) override
    {
        return server_.apply(name_, changes);
    }

private:
    RemoteAppServer& server_;
    QString name_;
};

QString Reason(const grpc::Status& status, std::chrono::milliseconds deadline)
{
    switch (status.error_code()) {
    case grpc::StatusCode::UNAVAILABLE: return QStringLiteral("el servidor no responde");
    case grpc::StatusCode::DEADLINE_EXCEEDED:
        return QStringLiteral("la operación superó su tiempo límite de %1 ms").arg(deadline.count());
    default: return QString::fromStdString(status.error_message());
    }
}

} // namespace

RemoteAppServer::RemoteAppServer(const zdb::ServerAddress& address, const ClientOptions& options,
                                 const QString& progId, const QString& classGuid, const zdb::ServerLogin& login)
    : target_(address.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address.host).arg(address.port)
                                                       : QStringLiteral("%1:%2").arg(address.host).arg(address.port)),
      options_(options)
{
    loginRequest_.set_prog_id(Utf8(progId));
    loginRequest_.set_class_guid(Utf8(classGuid));
    loginRequest_.set_protocol(Utf8(login.protocol));
    loginRequest_.set_alias(Utf8(login.alias));
    loginRequest_.set_user(Utf8(login.user));
    loginRequest_.set_password(Utf8(login.password));
    logIn();
}

RemoteAppServer::~RemoteAppServer() { logOut(); }

void RemoteAppServer::connect()
{
    std::shared_ptr<grpc::ChannelCredentials> credentials =
        options_.tlsCaFile.isEmpty() ? grpc::InsecureChannelCredentials()
                                     : grpc::SslCredentials({ReadTlsFile(options_.tlsCaFile), {}, {}});
    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(kMaxReplyBytes);
    // A fresh channel per connection: never wait out the backoff of an earlier failure.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    channel_ = grpc::CreateCustomChannel(Utf8(target_), credentials, arguments);
    stub_ = zelvar::appserver::AppServer::NewStub(channel_);
}

void RemoteAppServer::prepare(grpc::ClientContext& context) const
{
    context.set_deadline(std::chrono::system_clock::now() + options_.callDeadline);
    if (!token_.empty())
        context.AddMetadata(kTokenMetadata, token_);
}

// A call past its deadline leaves the session as it was (the server gives
// the call up at the same deadline); any other failure starts afresh.
void RemoteAppServer::lost(const grpc::Status& status)
{
    if (status.error_code() != grpc::StatusCode::DEADLINE_EXCEEDED) {
        token_.clear();
        stub_.reset();
        channel_.reset();
    }
    throw EDatabaseError(
        QStringLiteral("Sin conexión con el servidor %1: %2").arg(target_, Reason(status, options_.callDeadline)));
}

void RemoteAppServer::logIn()
{
    token_.clear();
    if (!stub_)
        connect();
    grpc::ClientContext context;
    prepare(context);
    zelvar::appserver::LoginReply reply;
    const grpc::Status status = stub_->Login(&context, loginRequest_, &reply);
    if (!status.ok())
        lost(status);
    if (reply.has_failure())
        ThrowFailure(reply.failure());
    token_ = reply.token();
}

void RemoteAppServer::logOut()
{
    if (!stub_ || token_.empty())
        return;
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + kLogoutDeadline);
    context.AddMetadata(kTokenMetadata, token_);
    zelvar::appserver::LogoutReply reply;
    stub_->Logout(&context, {}, &reply);
    token_.clear();
}

// A call the server refused for want of a valid session did nothing there,
// so it goes once more after a new login.
template <class Request, class Reply>
Reply RemoteAppServer::call(Method<Request, Reply> method, const Request& request)
{
    for (int attempt = 0;; ++attempt) {
        if (token_.empty() || !stub_)
            logIn();
        grpc::ClientContext context;
        prepare(context);
        Reply reply;
        const grpc::Status status = (stub_.get()->*method)(&context, request, &reply);
        if (status.error_code() == grpc::StatusCode::UNAUTHENTICATED) {
            token_.clear();
            if (attempt == 0)
                continue;
            throw Exception(QString::fromStdString(status.error_message()));
        }
        if (!status.ok())
            lost(status);
        if (reply.has_failure())
            ThrowFailure(reply.failure());
        return reply;
    }
}

zdb::IProvider* RemoteAppServer::provider(const QString& name)
{
    const QString key = name.toUpper();
    auto found = providers_.find(key);
    if (found != providers_.end())
        return found->second.get();
    zelvar::appserver::ProviderRequest request;
    request.set_provider(Utf8(name));
    call(&Stub::OpenProvider, request);
    return providers_.emplace(key, std::make_unique<RemoteProvider>(*this, name)).first->second.get();
}

void RemoteAppServer::invoke(const QString& method, QVariantList& args)
{
    zelvar::appserver::InvokeRequest request;
    request.set_method(Utf8(method));
    ToWire(args, request.mutable_args());
    const zelvar::appserver::InvokeReply reply = call(&Stub::Invoke, request);
    args = ListFromWire(reply.args());
}

zdb::RowSet RemoteAppServer::fetch(const QString& provider, const zdb::ProviderRequest& request)
{
    zelvar::appserver::FetchRequest wireRequest;
    wireRequest.set_provider(Utf8(provider));
    ToWire(request, &wireRequest);
    return FromWire(call(&Stub::Fetch, wireRequest).rows());
}

QList<zdb::ApplyResult> RemoteAppServer::apply(const QString& provider, const QList<zdb::RowChange>& changes)
{
    zelvar::appserver::ApplyRequest request;
    request.set_provider(Utf8(provider));
    for (const zdb::RowChange& change : changes)
        ToWire(change, request.add_changes());
    const zelvar::appserver::ApplyReply reply = call(&Stub::Apply, request);
    QList<zdb::ApplyResult> results;
    for (const zelvar::appserver::ApplyResult& result : reply.results())
        results.append(FromWire(result));
    return results;
}

void InstallRemoteServers(const ClientOptions& options)
{
    zdb::ServerRegistry::instance().setRemoteFactory(
        [options](const QString& progId, const QString& classGuid, const zdb::ServerLogin& login) {
            return std::unique_ptr<zdb::IAppServer>(std::make_unique<RemoteAppServer>(
                *zdb::ParseServerAddress(login.location), options, progId, classGuid, login));
        });
}

} // namespace ztransport
