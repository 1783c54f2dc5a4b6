// znmresce-server: the application server "ZNmResce.ZNmResceDmr" as a
// program of its own, which alone opens the database and which hosts reach
// over the network.
//   znmresce-server --database DB [--listen HOST:PORT] [--tls-cert FILE --tls-key FILE]
// Listens on 127.0.0.1 unless told otherwise, and on any other address only
// with TLS. Port 0 takes a free port; the line "escuchando en HOST:PORT" on
// standard output gives the one taken. SIGTERM or SIGINT stop it once the
// calls in flight have finished.

#include "platform/rtl/Exceptions.h"
#include "platform/transport/AppServerService.h"
#include "platform/transport/ServerListener.h"
#include "server/Registration.h"
#include "server/SqlBackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

constexpr auto kStopGrace = std::chrono::seconds(30);

struct Options {
    QString database;
    ztransport::ListenSettings listen;
};

Options ParseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servidor de aplicaciones ZNmResce.ZNmResceDmr"));
    parser.addHelpOption();
    const QCommandLineOption database("database", "Base de datos del servidor.", "db");
    const QCommandLineOption listen("listen", "Dirección de escucha HOST:PUERTO (puerto 0: uno libre).",
                                    "host:port", "127.0.0.1:7950");
    const QCommandLineOption cert("tls-cert", "Certificado TLS (PEM).", "file");
    const QCommandLineOption key("tls-key", "Clave privada del certificado TLS (PEM).", "file");
    parser.addOptions({database, listen, cert, key});
    parser.process(app);
    if (!parser.isSet(database)) {
        std::fputs("znmresce-server: falta --database\n", stderr);
        std::exit(2);
    }
    return {parser.value(database), {parser.value(listen), parser.value(cert), parser.value(key)}};
}

// Every thread the server starts inherits the blocked stop stopSignals, so only
// the main thread's sigwait takes them.
sigset_t BlockStopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

int Run(const Options& options)
{
    const sigset_t stopSignals = BlockStopSignals();
    znmresce::RegisterServerClass();
    // A database that cannot be opened stops the server here: an SQLite file
    // or, for a libpq URI, a PostgreSQL database. The connection stays open
    // while the server runs: closing an SQLite file's last connection in a
    // process checkpoints and drops its write-ahead log, which other
    // processes still reading the file would not see.
    const auto startupCheck = znmresce::OpenSqlBackend(options.database);
    ztransport::ServerLog log;
    ztransport::AppServerService service(options.database, ztransport::SessionLimits{}, log);
    ztransport::ServerListener listener(options.listen, service);
    std::printf("znmresce-server: escuchando en %s\n", qUtf8Printable(listener.address()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    log.note(QStringLiteral("stopping on signal %1").arg(signal));
    service.endStreams();
    listener.shutdown(kStopGrace);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options options = ParseOptions(app);
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "znmresce-server: %s\n", e.what());
        return 1;
    }
}
