#pragma once

// The data module and its reports against the real application server on a
// fresh database per test. The main form is stood in for by a root
// component "FrmNmResce" owning the connection "DCOMCnction". Report
// previews are answered through the report's preview hook: the test sees the
// preview, then it closes before its modal loop waits for anybody.

#include "data/DNmResce.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/ExternalTools.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class TDispatchConnection;
class TReportPreview;

namespace reportstest {

inline const QString kUser = QStringLiteral("PRUEBA");
inline const int kCompany = 7;
// The date and time every report run prints.
inline const QDateTime kRunTime(QDate(2024, 3, 5), QTime(14, 7, 9));

class ReportsFixture : public ::testing::Test {
protected:
    void SetUpOn(zelvartest::Backend backend);
    void TearDown() override;

    void Exec(const QString& sql, const QVariantList& values = {});
    // A request of the application's company; a null employee when `employee` is invalid.
    void AddRequest(int sequence, const QVariant& employee, const QString& contract = QStringLiteral("C-1"),
                    const QString& withdrawal = QStringLiteral("01"), double value = 1000.0);
    void OpenCompany();

    // Runs Imprimir; `inPreview` runs while the preview is up.
    void Print(const std::function<void(TReportPreview&)>& inPreview = {});
    int Previews() const { return previews_; }

    TDtmNmResce* dm() const { return DtmNmResce; }

    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString path_;  // the database's location
    TComponent* mainForm_ = nullptr;
    TDispatchConnection* connection_ = nullptr;

private:
    int previews_ = 0;
    std::function<void(TReportPreview&)> inPreview_;
};

// The cases run on an SQLite file and on a PostgreSQL database.
class ReportsTest : public zelvartest::OnBackend<ReportsFixture> {};

// Runs a poppler tool without a shell; returns its standard output, fails the test on error.
using zelvartest::RunTool;
// Where the tests write their files: the build tree when ctest runs them.
inline QString OutputPath(const QString& fileName)
{
    return zelvartest::OutputPath(QStringLiteral("reports-output"), fileName);
}
bool Matches(const QString& text, const QString& pattern);

} // namespace reportstest
