#pragma once

#include "platform/report/PreparedReport.h"
#include "tests/support/ExternalTools.h"

#include <QString>
#include <QStringList>
#include <vector>

// Every text line of a prepared page, in painting order.
QStringList PageTexts(const TPreparedPage& page);
QStringList AllTexts(const std::vector<TPreparedPage>& pages);
// The text box whose first line is `firstLine`; fails the test when missing.
const TTextBox* FindTextBox(const TPreparedPage& page, const QString& firstLine);

// Runs a poppler tool without a shell; returns its standard output, fails the test on error.
using zelvartest::RunTool;
// Where tests write their files: the build tree when ctest runs them.
inline QString OutputPath(const QString& fileName)
{
    return zelvartest::OutputPath(QStringLiteral("report-output"), fileName);
}
