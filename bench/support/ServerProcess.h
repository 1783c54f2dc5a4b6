#pragma once

// A znmresce-server that a benchmark starts on its database, on a free
// loopback port, and stops with SIGTERM at the end. address() is empty when
// it did not start.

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
        QString output;
        while (!output.contains(QLatin1Char('\n')) && process_.waitForReadyRead(60000))
            output += QString::fromUtf8(process_.readAllStandardOutput());
        address_ = output.section(QStringLiteral("escuchando en "), 1).trimmed();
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
