/*
 * Takes the password from the environment or prompts on stderr, which leaves stdout free for other
 * output.
 */
#include "host/PasswordSource.h"

#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QString readLineWithoutEcho()
{
    termios saved {};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops input typed before the prompt and not yet read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        // Restores the saved settings, then prints the line break that the silent Enter did not
        // show.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

} // namespace

QString ReadPassword(const QString& user)
{
    if (qEnvironmentVariableIsSet("ZELVAR_PASSWORD"))
        return qEnvironmentVariable("ZELVAR_PASSWORD");
    std::fprintf(stderr, "Contraseña de %s: ", qUtf8Printable(user));
    std::fflush(stderr);
    return readLineWithoutEcho();
}
