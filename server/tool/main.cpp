// znmresce-db: makes and maintains databases of the ZNmResce server.
//   znmresce-db init DB          the schema (a new file, or an existing PostgreSQL database)
//   znmresce-db demo DB          the schema and the demo data
//   znmresce-db passwd DB USER   new password of USER, one line on standard input
// DB is an SQLite file path or a libpq URI (postgresql://…, postgres://…);
// PostgreSQL's password comes from libpq's PGPASSWORD, PGPASSFILE or ~/.pgpass.
// The demo users' password comes from ZELVAR_DEMO_PASSWORD (default "zelvar").
// Passwords are always hashed with the normal cost: the tool refuses to run
// with ZELVAR_PWHASH_LIMITS=min, the tests' cheap cost; it refuses an empty
// password.

#include "platform/rtl/Exceptions.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/PasswordHash.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fputs("uso: znmresce-db init BASE | demo BASE | passwd BASE USUARIO\n"
               "  BASE: ruta de un archivo SQLite o URI de PostgreSQL (postgresql://...)\n", stderr);
    return 2;
}

QString demoPassword()
{
    const QString setting = qEnvironmentVariable("ZELVAR_DEMO_PASSWORD");
    return setting.isEmpty() ? QStringLiteral("zelvar") : setting;
}

// Keeps the typed password off the screen when standard input is a terminal.
class EchoOff {
public:
    EchoOff()
    {
        active_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!active_)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("Nueva clave: ", stderr);
    }
    ~EchoOff()
    {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
            std::fputs("\n", stderr);
        }
    }

private:
    termios saved_{};
    bool active_ = false;
};

QString readPasswordLine()
{
    const EchoOff echoOff;
    QTextStream in(stdin);
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

void refuseTestHashCost()
{
    if (znmresce::UsesTestHashCost())
        throw Exception(QStringLiteral("ZELVAR_PWHASH_LIMITS=min es solo para las pruebas; esta herramienta guarda las "
                                       "claves con el costo normal. Quite esa variable y vuelva a intentarlo."));
}

QString newPassword()
{
    const QString password = readPasswordLine();
    if (password.isEmpty())
        throw Exception(QStringLiteral("La clave no puede estar vacía."));
    return password;
}

int run(const QStringList& args)
{
    if (args.size() > 1 && args[1] != QLatin1String("init"))
        refuseTestHashCost();
    if (args.size() == 3 && args[1] == QLatin1String("init")) {
        znmresce::CreateDatabase(args[2]);
    } else if (args.size() == 3 && args[1] == QLatin1String("demo")) {
        znmresce::CreateDatabase(args[2]);
        znmresce::LoadDemoData(args[2], demoPassword());
    } else if (args.size() == 4 && args[1] == QLatin1String("passwd")) {
        znmresce::SetUserPassword(args[2], args[3], newPassword());
    } else {
        return usage();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const Exception& e) {
        std::fprintf(stderr, "znmresce-db: %s\n", e.what());
        return 1;
    }
}
