#pragma once

// Where a remote application server listens: a loopback address in the
// clear, any other address only with TLS.

#include <QString>
#include <grpcpp/server.h>
#include <memory>

namespace ztransport {

struct ListenSettings {
    QString address = QStringLiteral("127.0.0.1:0");  // HOST:PORT; port 0 takes a free one
    QString tlsCertFile;  // both set: TLS with this certificate chain and key
    QString tlsKeyFile;
};

bool IsLoopbackHost(const QString& host);

class ServerListener {
public:
    // Starts serving `service`. Throws Exception when the address is not
    // HOST:PORT, is not loopback and TLS is not set, only one TLS file is
    // given, a file cannot be read or the address cannot be bound.
    ServerListener(const ListenSettings& settings, grpc::Service& service);
    ~ServerListener();

    // HOST:PORT with the port actually bound.
    const QString& address() const { return address_; }
    // Takes no more calls, lets those in flight finish (for at most `grace`).
    void shutdown(std::chrono::milliseconds grace);

private:
    std::unique_ptr<grpc::Server> server_;
    QString address_;
};

} // namespace ztransport
