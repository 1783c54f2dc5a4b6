#pragma once

// A znmresce-server that a benchmark starts on its database, on a free
// loopback port, and stops with SIGTERM at the end. address() is empty when
// it did not start.

#include "tests/support/ServerAddressLine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

namespace zelvarbench {

class ServerProcess {
public:
    explicit ServerProcess(const QString& database)
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/znmresce-server");
        process_.start(program, {QStringLiteral("--database"), database, QStringLiteral("--listen"),
                                 QStringLiteral("127.0.0.1:0")});
        address_ = zelvartest::ReadListeningAddress(process_);
    }
    ~ServerProcess()
    {
        process_.terminate();
        process_.waitForFinished(-1);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess process_;
    QString address_;
};

} // namespace zelvarbench
