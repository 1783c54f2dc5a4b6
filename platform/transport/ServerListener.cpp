/*
 * Starts a gRPC server for one service and stops it again. The constructor parses the address,
 * picks credentials for its host, binds, and only then records the address, because port 0 becomes
 * a real port during the bind. A refused setting or a failed bind throws, so a constructed
 * listener has its port.
 */
#include "platform/transport/ServerListener.h"

#include "platform/protocol/ServerAddress.h"
#include "platform/rtl/Exceptions.h"
#include "platform/transport/LockOrderChecks.h"
#include "platform/transport/TlsFiles.h"

#include <QHostAddress>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>

namespace ztransport {

namespace {

// 64 MiB, or 67,108,864 bytes, for one received message; gRPC's own default is 4 MiB.
constexpr int kMaxRequestBytes = 64 << 20;
// A session's stream holds one of the server's threads while its host is
// idle. A host that went away without closing its connection (switched off,
// cut off the network) stops answering these pings, and its stream ends.
constexpr int kKeepaliveMs = 5 * 60 * 1000;
constexpr int kKeepaliveAnswerMs = 20 * 1000;

std::shared_ptr<grpc::ServerCredentials> Credentials(const ListenSettings& settings, const QString& host)
{
    // Either file alone asks for TLS, so a half-filled setting is refused below instead of falling
    // back to an unencrypted port.
    const bool tls = !settings.tlsCertFile.isEmpty() || !settings.tlsKeyFile.isEmpty();
    if (tls && (settings.tlsCertFile.isEmpty() || settings.tlsKeyFile.isEmpty()))
        throw Exception(QStringLiteral("TLS necesita el certificado y la clave"));
    if (!tls) {
        if (!IsLoopbackHost(host))
            throw Exception(QStringLiteral("Solo se escucha sin TLS en una dirección local (127.0.0.1, ::1): %1")
                                .arg(settings.address));
        return grpc::InsecureServerCredentials();
    }
    grpc::SslServerCredentialsOptions options;
    options.pem_key_cert_pairs.push_back({ReadTlsFile(settings.tlsKeyFile), ReadTlsFile(settings.tlsCertFile)});
    return grpc::SslServerCredentials(options);
}

} // namespace

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress parses numeric addresses and looks up no names, so a host name other than
    // localhost gives a null address and counts as not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServerListener::ServerListener(const ListenSettings& settings, grpc::Service& service)
{
    const std::optional<zdb::ServerAddress> address = zdb::ParseServerAddress(settings.address);
    if (!address)
        throw Exception(QStringLiteral("Dirección de escucha no válida (HOST:PUERTO): %1").arg(settings.address));
    TurnLockOrderChecksOff();
    int port = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort(zdb::ServerAddressText(*address).toStdString(),
                             Credentials(settings, address->host), &port);
    builder.SetMaxReceiveMessageSize(kMaxRequestBytes);
    builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIME_MS, kKeepaliveMs);
    builder.AddChannelArgument(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, kKeepaliveAnswerMs);
    // The builder keeps only a pointer, so the service must outlive the running server.
    builder.RegisterService(&service);
    server_ = builder.BuildAndStart();
    // The bind fills in port; 0 here means that no port was taken.
    if (!server_ || port == 0)
        throw Exception(QStringLiteral("No se pudo escuchar en %1").arg(settings.address));
    address_ = zdb::ServerAddressText({address->host, port});
}

ServerListener::~ServerListener() { shutdown(std::chrono::milliseconds(0)); }

void ServerListener::shutdown(std::chrono::milliseconds grace)
{
    if (!server_)
        return;
    // Calls still running when the grace ends are cancelled, and Wait returns once the server has
    // shut down. The reset makes a later shutdown, such as the destructor's, return at once.
    server_->Shutdown(std::chrono::system_clock::now() + grace);
    server_->Wait();
    server_.reset();
}

} // namespace ztransport
