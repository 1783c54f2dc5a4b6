#pragma once

// A znmresce-server process that a test starts on a free loopback port and
// stops again: its address, its log, a kill and a restart on the same port.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace zelvartest {

struct ServerSettings {
    QString database;
    QString listen = QStringLiteral("127.0.0.1:0");
    QString tlsCert;
    QString tlsKey;
    // Where the server's standard error goes; empty: beside the database file.
    QString logFile;
};

class RunningServer {
public:
    // Starts the program and waits for the address it listens on; a server
    // that does not start fails the test.
    explicit RunningServer(ServerSettings settings);
    // Stops the server with SIGTERM.
    ~RunningServer();

    // HOST:PORT, as a host's server text.
    const QString& address() const { return address_; }
    // Everything the server has logged so far (kept beside the database).
    QString log();
    // SIGKILL, and waits until the process is gone.
    void kill();
    // Starts it again on the same address.
    void restart();
    // SIGTERM; answers the exit code once the server has stopped.
    int stop();

    static QString Program();

private:
    void start(const QString& listen);
    QStringList arguments(const QString& listen) const;
    QString logPath() const;

    ServerSettings settings_;
    std::unique_ptr<QProcess> process_;
    QString address_;
};

// Runs the program to its end (for settings it refuses): exit code and
// standard error.
struct ProgramOutcome {
    int exitCode = -1;
    QString errors;
};
ProgramOutcome RunServerToExit(const QStringList& arguments);

} // namespace zelvartest
