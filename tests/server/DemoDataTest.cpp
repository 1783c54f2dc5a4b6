/*
 * Fills a new database in a temporary folder with the demo data, checks with plain SQL that the
 * rows are numerous and varied enough, then logs in to a server on the same path and calls one of
 * its methods. The SQL half uses a connection whose block ends before the server is created. The
 * expected counts are fixed, so a change to the demo data has to be matched here.
 */
#include "platform/protocol/AppServer.h"
#include "platform/rtl/StringList.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/Registration.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the first column of the first row, or -1 when the statement fails or gives no row, so a
// misspelt table fails even a check that expects 0.
int count(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    query.exec(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

TEST(DemoData, CoversEveryTableAndServesTheModule)
{
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    znmresce::CreateDatabase(path);
    znmresce::LoadDemoData(path, QStringLiteral("demo-clave"));
    {
        znmresce::SqlConnection connection = znmresce::OpenDatabase(path);
        QSqlDatabase& db = connection.db();
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM GN_EMPRE WHERE LENGTH(BMP_REPO) > 100"), 3);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM BI_EMPLE"), 60);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM NM_CONTR WHERE ind_acti = 'A'"), 40);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM NM_CONTR WHERE ind_acti <> 'A'"), 5);
        EXPECT_EQ(count(db, "SELECT MIN(n) FROM (SELECT COUNT(*) AS n FROM NM_MRETI GROUP BY COD_EMPR)"), 12);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM NM_RESCE"), 300);
        EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT EST_SOLI) FROM NM_RESCE"), 6);
        EXPECT_GT(count(db, "SELECT COUNT(*) FROM WF_NHTAR"), 2);
        // Counts requests whose CAS_CONT is set but has no row in WF_NHTAR.
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM NM_RESCE r WHERE CAS_CONT IS NOT NULL AND NOT EXISTS "
                            "(SELECT 1 FROM WF_NHTAR w WHERE w.CAS_CONT = r.CAS_CONT)"), 0);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM REQUEST_SEQUENCE s WHERE LAST_RMT_COCE = "
                            "(SELECT MAX(RMT_COCE) FROM NM_RESCE r WHERE r.COD_EMPR = s.COD_EMPR)"), 3)
            << "each company's counter starts at its highest request";
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM GN_DIGIF WHERE COD_VARI = 'Z0000030'"), 1);
        EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT TIP_USUA) FROM GN_USUAR"), 2);
        EXPECT_EQ(count(db, "SELECT COUNT(*) FROM GN_USUAR WHERE PAS_HASH LIKE '$argon2%'"), 2);
    }

    znmresce::RegisterServerClass();
    auto server = zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), {},
                                                         {{}, {}, path, QStringLiteral("ADMIN"), QStringLiteral("demo-clave")});
    // The codes travel as one quoted, comma-separated string inside a one-item list; the call
    // answers in the slots after the credentials.
    QVariantList args = {QVariantList{QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"")},
                         QStringLiteral("ADMIN demo-clave 1A"), QString(), QString(), QVariant()};
    server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), args);
    TStringList pathList;
    // Splitting takes the quotes into account; an unquoted path with a blank would break into two
    // items and the size would exceed 3.
    pathList.SetCommaText(args[4].toList().at(0).toString());
    const QStringList paths = pathList.ToQStringList();
    ASSERT_EQ(paths.size(), 3) << "the path holding a blank comes back quoted";
    EXPECT_TRUE(paths.at(2).contains(QLatin1Char(' ')));
}

} // namespace
