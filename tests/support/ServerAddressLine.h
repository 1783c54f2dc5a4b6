#pragma once

// The address a starting znmresce-server prints on its first line of
// standard output ("… escuchando en HOST:PORT"); empty when the process
// ends or stays silent for a minute without printing it.

#include <QProcess>
#include <QString>

namespace zelvartest {

inline QString ReadListeningAddress(QProcess& process)
{
    constexpr int kStartBoundMs = 60000;  // a server that has not started by then has failed
    const QString listening = QStringLiteral("escuchando en ");
    QString output;
    while (!output.contains(QLatin1Char('\n')) && process.waitForReadyRead(kStartBoundMs))
        output += QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype at = output.indexOf(listening);
    if (at < 0)
        return QString();
    return output.mid(at + listening.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace zelvartest
