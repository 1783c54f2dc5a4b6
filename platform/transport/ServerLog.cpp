/*
 * Writes each event as one line with a UTC time on standard error. The public methods flatten
 * user, peer and message text, then pass the line to write, which threads may call at the same
 * time.
 */
#include "platform/transport/ServerLog.h"

#include <QDateTime>
#include <cstdio>

namespace ztransport {

namespace {

QString OneLine(QString text)
{
    // Carriage return and line feed are both controls, so a CR LF pair becomes two spaces and the
    // length stays the same.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QString Peer(const std::string& peer) { return OneLine(QString::fromStdString(peer)); }

} // namespace

void ServerLog::login(const QString& user, const std::string& peer)
{
    write(QStringLiteral("login user=%1 peer=%2").arg(OneLine(user), Peer(peer)));
}

void ServerLog::refusal(const QString& call, const QString& user, const std::string& peer, const QString& why)
{
    // One arg call with all the values fills the places in a single pass, so a %2 inside a user
    // code stays as typed.
    write(QStringLiteral("refused %1 user=%2 peer=%3: %4").arg(call, OneLine(user), Peer(peer), OneLine(why)));
}

void ServerLog::error(const QString& call, const QString& user, const std::string& peer, const QString& message)
{
    write(QStringLiteral("error %1 user=%2 peer=%3: %4").arg(call, OneLine(user), Peer(peer), OneLine(message)));
}

void ServerLog::note(const QString& text) { write(OneLine(text)); }

void ServerLog::write(const QString& line)
{
    const QByteArray text =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + line + QLatin1Char('\n'))
            .toUtf8();
    // Held over write and flush so that lines from two threads do not mix.
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace ztransport
