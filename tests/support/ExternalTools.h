#pragma once

// The programs tests read their output with (pdftotext, pdfinfo, pdftoppm),
// and where tests leave files for a person to look at.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace zelvartest {

// Runs the program without a shell and answers its standard output; a
// program that fails fails the test and answers empty text.
inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file in `folder` of the build tree (made when missing).
inline QString OutputPath(const QString& folder, const QString& fileName)
{
    QString dir = qEnvironmentVariable("ZELVAR_BINARY_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir(dir).mkpath(folder);
    return QDir(dir).filePath(folder + u'/' + fileName);
}

} // namespace zelvartest
