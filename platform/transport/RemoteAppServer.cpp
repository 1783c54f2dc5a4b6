#include "platform/transport/RemoteAppServer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/transport/LockOrderChecks.h"
#include "platform/transport/SessionToken.h"
#include "platform/transport/TlsFiles.h"
#include "platform/transport/WireFailure.h"
#include "platform/transport/WireValues.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <optional>
#include <set>

namespace ztransport {

namespace {

namespace wire = zelvar::appserver;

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

// A connection refused at its TLS handshake is, for gRPC, a server that
// is not there; only the status text tells the certificate's fault.
QString UnavailableReason(const grpc::Status& status)
{
    const std::string& text = status.error_message();
    if (text.find("wrong version number") != std::string::npos)
        return QStringLiteral("no se pudo establecer la conexión segura (TLS): el servidor no usa TLS");
    if (text.find("Ssl handshake failed") != std::string::npos ||
        text.find("not in peer certificate") != std::string::npos)
        return QStringLiteral("no se pudo establecer la conexión segura (TLS): el certificado del servidor no está "
                              "firmado por la autoridad indicada o no corresponde a su dirección");
    return QStringLiteral("el servidor no responde");
}

// Why the carriage failed, in the user's words; gRPC's own texts are
// English and technical.
QString Reason(const grpc::Status& status, std::chrono::milliseconds deadline)
{
    switch (status.error_code()) {
    case grpc::StatusCode::UNAVAILABLE: return UnavailableReason(status);
    case grpc::StatusCode::DEADLINE_EXCEEDED:
        return QStringLiteral("la operación superó su tiempo límite de %1 ms").arg(deadline.count());
    case grpc::StatusCode::CANCELLED: return QStringLiteral("el servidor cerró la conexión");
    case grpc::StatusCode::RESOURCE_EXHAUSTED: return QStringLiteral("el mensaje supera el tamaño permitido");
    case grpc::StatusCode::UNIMPLEMENTED: return QStringLiteral("el servidor no atiende esta llamada");
    default: return QStringLiteral("error de comunicación (código gRPC %1)").arg(int(status.error_code()));
    }
}

// The server's own failure of a call, thrown as its exception.
template <class Reply>
const Reply& Checked(const Reply& reply)
{
    if (reply.has_failure())
        ThrowFailure(reply.failure());
    return reply;
}

} // namespace

// The stream a session's calls go on: one call at a time, each answer
// waited for until the call's deadline. A stream that failed or whose call
// went past its deadline is done with; status() says why.
class RemoteAppServer::CallStream {
public:
    CallStream(Stub& stub, const std::string& token)
    {
        context_.AddMetadata(kTokenMetadata, token);
        stream_ = stub.AsyncCalls(&context_, &queue_, Tag(kStart));
        pending_.insert(kStart);
    }
    ~CallStream()
    {
        if (started_ && !broken_) {
            stream_->WritesDone(Tag(kWritesDone));
            finish(&status_);
            pending_.insert(kWritesDone);
            await({kWritesDone, kFinish}, Clock::now() + kLogoutDeadline);
        }
        endAll();
        queue_.Shutdown();
        void* tag = nullptr;
        bool ok = false;
        while (queue_.Next(&tag, &ok)) {
        }
    }
    CallStream(const CallStream&) = delete;
    CallStream& operator=(const CallStream&) = delete;

    // The answer to `call`, or none once the stream has failed.
    std::optional<wire::Answer> exchange(const wire::Call& call, Clock::time_point deadline)
    {
        if (!started_ && !(started_ = await({kStart}, deadline)))
            return fail(deadline);
        wire::Answer answer;
        delivered_ = false;
        stream_->Write(call, Tag(kWrite));
        stream_->Read(&answer, Tag(kRead));
        pending_.insert({kWrite, kRead});
        if (!await({kWrite, kRead}, deadline))
            return fail(deadline);
        // An answer that came with the deadline is one the server gave up
        // on at that deadline too.
        if (Clock::now() >= deadline)
            return giveUp();
        return answer;
    }

    const grpc::Status& status() const { return status_; }
    // Whether the last call left for the server, answered or not.
    bool delivered() const { return delivered_; }

    // Lets the connection take in what reached it while the session was
    // idle (a server that went away), so the channel's state tells it.
    void takeInWhatCame()
    {
        void* tag = nullptr;
        bool ok = false;
        // A deadline already past polls without waiting; "now" would wait
        // for gRPC's next millisecond tick.
        while (queue_.AsyncNext(&tag, &ok, gpr_inf_past(GPR_CLOCK_MONOTONIC)) == grpc::CompletionQueue::GOT_EVENT)
            pending_.erase(reinterpret_cast<std::intptr_t>(tag));
    }

private:
    enum Step : std::intptr_t { kStart = 1, kWrite, kRead, kWritesDone, kFinish };
    static void* Tag(Step step) { return reinterpret_cast<void*>(step); }

    // Waits until every step of `steps` is done; false when one failed or
    // the deadline came first.
    bool await(std::set<std::intptr_t> steps, Clock::time_point deadline)
    {
        bool allOk = true;
        while (!steps.empty()) {
            void* tag = nullptr;
            bool ok = false;
            if (queue_.AsyncNext(&tag, &ok, deadline) != grpc::CompletionQueue::GOT_EVENT)
                return false;
            const auto step = reinterpret_cast<std::intptr_t>(tag);
            delivered_ = delivered_ || (step == kWrite && ok);
            pending_.erase(step);
            steps.erase(step);
            allOk = allOk && ok;
        }
        return allOk;
    }

    // Takes the server's status when it ended the stream; past the deadline
    // the stream is cancelled and the status says so.
    std::nullopt_t fail(Clock::time_point deadline)
    {
        broken_ = true;
        if (pending_.empty()) {
            finish(&status_);
            if (await({kFinish}, deadline)) {
                if (status_.ok())
                    status_ = grpc::Status(grpc::StatusCode::UNAVAILABLE, "the server ended the stream unanswered");
                return std::nullopt;
            }
        }
        return giveUp();
    }

    std::nullopt_t giveUp()
    {
        broken_ = true;
        status_ = grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "deadline exceeded");
        endAll();
        return std::nullopt;
    }

    // Cancels what is still under way and collects every step, so the queue
    // can go.
    void endAll()
    {
        context_.TryCancel();
        void* tag = nullptr;
        bool ok = false;
        while (!pending_.empty() && queue_.Next(&tag, &ok))
            pending_.erase(reinterpret_cast<std::intptr_t>(tag));
        if (!finishing_) {
            finish(&abandoned_);
            queue_.Next(&tag, &ok);
            pending_.clear();
        }
    }

    void finish(grpc::Status* status)
    {
        stream_->Finish(status, Tag(kFinish));
        pending_.insert(kFinish);
        finishing_ = true;
    }

    grpc::ClientContext context_;
    grpc::CompletionQueue queue_;
    std::unique_ptr<grpc::ClientAsyncReaderWriter<wire::Call, wire::Answer>> stream_;
    std::set<std::intptr_t> pending_;
    bool started_ = false;
    bool broken_ = false;
    bool finishing_ = false;  // Finish asked for
    bool delivered_ = false;
    grpc::Status status_;
    grpc::Status abandoned_;  // of a stream given up
};

RemoteAppServer::RemoteAppServer(const zdb::ServerAddress& address, const ClientOptions& options,
                                 const QString& progId, const QString& classGuid, const zdb::ServerLogin& login)
    : target_(zdb::ServerAddressText(address)), options_(options)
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
    TurnLockOrderChecksOff();
    std::shared_ptr<grpc::ChannelCredentials> credentials =
        options_.tlsCaFile.isEmpty() ? grpc::InsecureChannelCredentials()
                                     : grpc::SslCredentials({ReadTlsFile(options_.tlsCaFile), {}, {}});
    grpc::ChannelArguments arguments;
    arguments.SetMaxReceiveMessageSize(kMaxReplyBytes);
    // A fresh channel per connection: never wait out the backoff of an earlier failure.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    channel_ = grpc::CreateCustomChannel(Utf8(target_), credentials, arguments);
    stub_ = wire::AppServer::NewStub(channel_);
}

void RemoteAppServer::dropStream() { stream_.reset(); }

// A call past its deadline leaves the session as it was (the server gives
// the call up at the same deadline); any other failure starts afresh.
void RemoteAppServer::lost(const grpc::Status& status, bool changesMayBeSaved)
{
    dropStream();
    const bool pastDeadline = status.error_code() == grpc::StatusCode::DEADLINE_EXCEEDED;
    if (!pastDeadline) {
        token_.clear();
        stub_.reset();
        channel_.reset();
    }
    QString message =
        QStringLiteral("Sin conexión con el servidor %1: %2").arg(target_, Reason(status, options_.callDeadline));
    // A server that goes away after it got the changes may have saved them
    // (one past its deadline rolls them back).
    if (changesMayBeSaved && !pastDeadline)
        message += QStringLiteral("; no se sabe si los cambios quedaron guardados. Vuelva a consultar los datos antes "
                                  "de intentarlo de nuevo.");
    throw EDatabaseError(message);
}

void RemoteAppServer::logIn()
{
    token_.clear();
    dropStream();
    if (!stub_)
        connect();
    grpc::ClientContext context;
    context.set_deadline(Clock::now() + options_.callDeadline);
    wire::LoginReply reply;
    const grpc::Status status = stub_->Login(&context, loginRequest_, &reply);
    if (!status.ok())
        lost(status);
    token_ = Checked(reply).token();
}

void RemoteAppServer::logOut()
{
    dropStream();
    if (!stub_ || token_.empty())
        return;
    grpc::ClientContext context;
    context.set_deadline(Clock::now() + kLogoutDeadline);
    context.AddMetadata(kTokenMetadata, token_);
    wire::LogoutReply reply;
    stub_->Logout(&context, {}, &reply);
    token_.clear();
}

// A stream and a token live on one connection. Once the channel has lost
// it (the server stopped or restarted while this client was idle), the next
// call starts on a new connection with a new login, instead of failing on
// the old stream.
void RemoteAppServer::forgetLostConnection()
{
    if (!stream_)
        return;
    stream_->takeInWhatCame();
    if (channel_->GetState(false) != GRPC_CHANNEL_READY) {
        dropStream();
        token_.clear();
    }
}

// A call the server refused for want of a valid session did nothing there,
// so it goes once more after a new login.
wire::Answer RemoteAppServer::call(wire::Call& call)
{
    call.set_deadline_ms(static_cast<std::uint32_t>(options_.callDeadline.count()));
    for (int attempt = 0;; ++attempt) {
        forgetLostConnection();
        if (token_.empty() || !stub_)
            logIn();
        if (!stream_)
            stream_ = std::make_unique<CallStream>(*stub_, token_);
        std::optional<wire::Answer> answer = stream_->exchange(call, Clock::now() + options_.callDeadline);
        if (answer)
            return std::move(*answer);
        const grpc::Status status = stream_->status();
        const bool changesMayBeSaved = call.has_apply() && stream_->delivered();
        dropStream();
        if (status.error_code() == grpc::StatusCode::UNAUTHENTICATED) {
            token_.clear();
            if (attempt == 0)
                continue;
            throw Exception(QString::fromStdString(status.error_message()));
        }
        lost(status, changesMayBeSaved);
    }
}

zdb::IProvider* RemoteAppServer::provider(const QString& name)
{
    const QString key = name.toUpper();
    auto found = providers_.find(key);
    if (found != providers_.end())
        return found->second.get();
    wire::Call request;
    request.mutable_open_provider()->set_provider(Utf8(name));
    Checked(call(request).open_provider());
    return providers_.emplace(key, std::make_unique<RemoteProvider>(*this, name)).first->second.get();
}

void RemoteAppServer::invoke(const QString& method, QVariantList& args)
{
    wire::Call request;
    request.mutable_invoke()->set_method(Utf8(method));
    ToWire(args, request.mutable_invoke()->mutable_args());
    const wire::Answer answer = call(request);
    args = ListFromWire(Checked(answer.invoke()).args());
}

zdb::RowSet RemoteAppServer::fetch(const QString& provider, const zdb::ProviderRequest& request)
{
    wire::Call wireCall;
    wire::FetchRequest* wireRequest = wireCall.mutable_fetch();
    wireRequest->set_provider(Utf8(provider));
    ToWire(request, wireRequest);
    const wire::Answer answer = call(wireCall);
    return FromWire(Checked(answer.fetch()).rows());
}

QList<zdb::ApplyResult> RemoteAppServer::apply(const QString& provider, const QList<zdb::RowChange>& changes)
{
    wire::Call wireCall;
    wire::ApplyRequest* request = wireCall.mutable_apply();
    request->set_provider(Utf8(provider));
    for (const zdb::RowChange& change : changes)
        ToWire(change, request->add_changes());
    const wire::Answer answer = call(wireCall);
    QList<zdb::ApplyResult> results;
    for (const wire::ApplyResult& result : Checked(answer.apply()).results())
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
