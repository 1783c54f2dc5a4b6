/*
 * Splits a Windows-style command line into a program name and its arguments and starts that
 * program. WinExec decodes the bytes, has SplitCommandLine cut the text and passes the parts to
 * QProcess one by one, so no shell interprets them again. The readers share one cursor, pos, and
 * each leaves it on the first character it did not consume.
 */
#include "platform/rtl/ProgramStart.h"

#include "platform/rtl/Ansi.h"

#include <QProcess>

namespace {

bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'\t';
}

void SkipSeparators(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && IsSeparator(line.at(pos)))
        ++pos;
}

// The program name: quotes group, nothing is escaped.
QString ReadProgram(const QString& line, qsizetype& pos)
{
    QString program;
    bool quoted = false;
    for (; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && IsSeparator(c))
            break;
        else
            program += c;
    }
    return program;
}

// One argument after the program name, with the backslash and quote rules.
QString ReadArgument(const QString& line, qsizetype& pos)
{
    QString arg;
    bool quoted = false;
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c == u'\\') {
            qsizetype slashes = 0;
            while (pos < line.size() && line.at(pos) == u'\\') {
                ++slashes;
                ++pos;
            }
            const bool beforeQuote = pos < line.size() && line.at(pos) == u'"';
            // Three backslashes before a quote give one backslash and a literal quote. Two give
            // one backslash and leave the quote for the next pass, which toggles grouping.
            // Backslashes not followed by a quote are kept one for one, so C:\dir stays intact.
            arg += QString(beforeQuote ? slashes / 2 : slashes, u'\\');
            if (beforeQuote && slashes % 2 == 1) {
                arg += u'"';
                ++pos;
            }
            continue;
        }
        if (c == u'"') {
            // Must come before the toggle below, which would otherwise end the quoted part at the
            // first of the two quotes.
            if (quoted && pos + 1 < line.size() && line.at(pos + 1) == u'"') {
                arg += u'"';
                pos += 2;
                continue;
            }
            quoted = !quoted;
            ++pos;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        arg += c;
        ++pos;
    }
    return arg;
}

} // namespace

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList parts;
    qsizetype pos = 0;
    SkipSeparators(commandLine, pos);
    if (pos == commandLine.size())
        return parts;
    parts.append(ReadProgram(commandLine, pos));
    // Separators are skipped before the end test, so trailing blanks add no argument, while a bare
    // "" still adds an empty one.
    for (SkipSeparators(commandLine, pos); pos < commandLine.size(); SkipSeparators(commandLine, pos))
        parts.append(ReadArgument(commandLine, pos));
    return parts;
}

uint32_t WinExec(const QByteArray& commandLine, [[maybe_unused]] uint16_t showMode)
{
    try {
        // The line may come from a zero-terminated buffer: it ends at the first zero.
        const qsizetype end = commandLine.indexOf('\0');
        QStringList parts = SplitCommandLine(FromAnsi(end < 0 ? commandLine : commandLine.left(end)));
        if (parts.isEmpty() || parts.first().isEmpty())
            return WinExecFileNotFound;
        const QString program = parts.takeFirst();
        return QProcess::startDetached(program, parts) ? WinExecSuccess : WinExecFileNotFound;
    } catch (...) {
        return WinExecFileNotFound;
    }
}
