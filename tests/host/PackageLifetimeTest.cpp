// The master-form package outlives the module: a host keeps it loaded after
// dlclosing Vintrel.odzl, then reads and replaces the globals the module
// wrote and exits. Runs the host as its own process, so that a crash shows
// as a failed test with the host's output.

#include "server/Database.h"
#include "server/tool/DemoData.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PackageLifetime, GlobalsOutliveTheUnloadedModule)
{
    const QString password = QStringLiteral("clave-demo");
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("demo.sqlite"));
    znmresce::CreateDatabase(database);
    znmresce::LoadDemoData(database, password);

    const QString binaries = qEnvironmentVariable("ZELVAR_BINARY_DIR");
    QProcess host;
    host.start(binaries + QStringLiteral("/bin/package_host"),
               {binaries + QStringLiteral("/lib/Vintrel.odzl"), database, password});
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString output = QString::fromUtf8(host.readAllStandardOutput());
    const QString errors = QString::fromUtf8(host.readAllStandardError());
    ASSERT_EQ(host.exitStatus(), QProcess::NormalExit) << "the host crashed\n" << output.toStdString() << errors.toStdString();
    ASSERT_NE(host.exitCode(), 3) << "the module stayed mapped after dlclose";
    EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(output.split(u'\n'), QStringList({"ZNmResce", "COD_EMPR", "dd/MM/yyyy", "uno,\"AND x = 1\"",
                                                "AND x = 1", "nuevo", ""}));
}

} // namespace
