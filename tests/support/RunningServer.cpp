/*
 * Runs the server program as a child process and controls it with POSIX signals. Starting it
 * blocks until its listening address is read, and that address is kept for later restarts.
 * Standard error goes to a file, which log() reads afresh on each call.
 */
#include "tests/support/RunningServer.h"
#include "tests/support/ServerAddressLine.h"

#include <QFile>
#include <gtest/gtest.h>
#include <csignal>

namespace zelvartest {

QString RunningServer::Program() { return qEnvironmentVariable("ZELVAR_BINARY_DIR") + QStringLiteral("/bin/znmresce-server"); }

RunningServer::RunningServer(ServerSettings settings) : settings_(std::move(settings)) { start(settings_.listen); }

RunningServer::~RunningServer()
{
    // After kill() or stop() the process id is 0, and signalling 0 would hit the test's own
    // process group.
    if (process_ && process_->state() != QProcess::NotRunning)
        stop();
}

QStringList RunningServer::arguments(const QString& listen) const
{
    QStringList args{QStringLiteral("--database"), settings_.database, QStringLiteral("--listen"), listen};
    if (!settings_.tlsCert.isEmpty())
        args << QStringLiteral("--tls-cert") << settings_.tlsCert;
    if (!settings_.tlsKey.isEmpty())
        args << QStringLiteral("--tls-key") << settings_.tlsKey;
    return args;
}

void RunningServer::start(const QString& listen)
{
    // Replacing the pointer destroys the previous QProcess, so call kill() or stop() before a
    // restart.
    process_ = std::make_unique<QProcess>();
    // Append keeps the log of earlier runs across a restart.
    process_->setStandardErrorFile(logPath(), QIODevice::Append);
    process_->start(Program(), arguments(listen));
    address_ = ReadListeningAddress(*process_);
    if (address_.isEmpty())
        ADD_FAILURE() << "znmresce-server did not start: " << log().toStdString();
}

QString RunningServer::logPath() const
{
    return settings_.logFile.isEmpty() ? settings_.database + QStringLiteral(".server.log") : settings_.logFile;
}

QString RunningServer::log()
{
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void RunningServer::kill()
{
    ::kill(pid_t(process_->processId()), SIGKILL);
    process_->waitForFinished(-1);
}

// Uses the address read at startup, not settings_.listen: with port 0 the system would pick
// another port.
void RunningServer::restart() { start(address_); }

int RunningServer::stop()
{
    ::kill(pid_t(process_->processId()), SIGTERM);
    process_->waitForFinished(-1);
    // A server ended by the signal itself, rather than by its own exit, gives -1.
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

ProgramOutcome RunServerToExit(const QStringList& arguments)
{
    QProcess process;
    process.start(RunningServer::Program(), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace zelvartest
