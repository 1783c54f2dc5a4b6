#include "tests/report/ReportTestSupport.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

QStringList PageTexts(const TPreparedPage& page)
{
    QStringList texts;
    for (const TPrimitive& primitive : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&primitive))
            texts.append(box->Lines.join(u'\n'));
    return texts;
}

QStringList AllTexts(const std::vector<TPreparedPage>& pages)
{
    QStringList texts;
    for (const TPreparedPage& page : pages)
        texts.append(PageTexts(page));
    return texts;
}

const TTextBox* FindTextBox(const TPreparedPage& page, const QString& firstLine)
{
    for (const TPrimitive& primitive : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&primitive))
            if (!box->Lines.isEmpty() && box->Lines.front() == firstLine)
                return box;
    ADD_FAILURE() << "no text box starting with " << firstLine.toStdString();
    return nullptr;
}

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString OutputPath(const QString& fileName)
{
    QString dir = qEnvironmentVariable("ZELVAR_BINARY_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir(dir).mkpath(QStringLiteral("report-output"));
    return QDir(dir).filePath(QStringLiteral("report-output/") + fileName);
}
