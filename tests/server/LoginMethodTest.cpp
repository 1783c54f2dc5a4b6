/*
 * Covers logging in and the BuscarPathProgramaArreglo method, which checks credentials of its own
 * on a server already logged in. Logins go through the fixture or straight through the registry,
 * which finds the server class by ProgID or GUID. The method takes five arguments and answers
 * through the last three; when it raises, the path list must stay empty. The TEST_P cases run on
 * the backends the fixture is instantiated with, while the SqliteServerTest ones look at database
 * files, registration and password hashes.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "server/Database.h"
#include "server/PasswordHash.h"
#include "server/Registration.h"
#include "tests/server/ServerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

namespace servertest {
namespace {

// The third code is the one whose stored path holds blanks, so its answer has to come back quoted.
const QString kCodes = QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"");

// Slots 2 and 3 start with values that differ from the stored ones, "X" and a lower-case "admin",
// and slot 4 starts invalid, so a test can tell an answer from an untouched argument.
QVariantList methodArgs(const QString& credentials, const QString& codes = kCodes)
{
    return {QVariantList{codes}, credentials, QStringLiteral("X"), QStringLiteral("admin"), QVariant()};
}

TEST_P(ServerTest, LoginChecksUserAndPassword)
{
    EXPECT_NE(login(), nullptr);
    EXPECT_NE(login(QStringLiteral("admin"), kAdminPassword), nullptr) << "user codes ignore letter case";
    EXPECT_NE(login(QStringLiteral("CONSULTA"), kViewerPassword), nullptr);
    // One text for each refusal: an unknown user must read the same as a wrong password, or the
    // message would tell which user codes exist.
    const QString refused = QStringLiteral("Usuario o contraseña no válidos");
    EXPECT_EQ(RefusalOf([&] { login(QStringLiteral("ADMIN"), QStringLiteral("mala")); }), refused);
    EXPECT_EQ(RefusalOf([&] { login(QStringLiteral("ADMIN"), QString()); }), refused);
    EXPECT_EQ(RefusalOf([&] { login(QStringLiteral("NADIE"), kAdminPassword); }), refused);
    EXPECT_EQ(RefusalOf([&] { login(QStringLiteral("ADMIN"), kViewerPassword); }), refused);
}

// The row is inserted without PAS_HASH; even an empty password must not match a hash that is not
// there.
TEST_P(ServerTest, UserWithoutStoredHashCannotLogIn)
{
    exec(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, TIP_USUA) VALUES ('NUEVO', 'U')"));
    EXPECT_EQ(RefusalOf([&] { login(QStringLiteral("NUEVO"), QString()); }), QStringLiteral("Usuario o contraseña no válidos"));
}

// SQLite by default creates a file it is told to open, so the exception alone proves too little
// and the path is checked afterwards. The class is named by GUID here, with an empty ProgID.
TEST_F(SqliteServerTest, MissingDatabaseFileIsAnErrorAndIsNotCreated)
{
    zdb::ServerLogin credentials{QString(), QString(), dir_.filePath(QStringLiteral("falta.db")), QStringLiteral("ADMIN"),
                                 kAdminPassword};
    EXPECT_THROW(zdb::ServerRegistry::instance().create(QString(), QString::fromLatin1(znmresce::kServerClassGuid),
                                                        credentials),
                 EDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(credentials.location));
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed
// when the function ends, so the bytes are written out before a login opens it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a valid SQLite database whose only table is not one of this program's, so a login has to
// look beyond the file format to refuse it.
void writeForeignSqliteFile(const QString& path, const QString& journalMode)
{
    znmresce::SqlConnection connection(QStringLiteral("QSQLITE"));
    connection.db().setDatabaseName(path);
    ASSERT_TRUE(connection.db().open());
    QSqlQuery query(connection.db());
    // WAL mode is recorded in the file itself, so merely opening it later can create -wal and -shm
    // files beside it, which a refused login must not leave behind.
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode=") + journalMode));
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE FOTOS (ID INTEGER PRIMARY KEY, NOMBRE TEXT)")));
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO FOTOS VALUES (1, 'playa')")));
}

TEST_F(SqliteServerTest, ARefusedLoginLeavesTheFileAndItsFolderAsTheyWere)
{
    closeConnection();  // the fixture's file, closed, is this program's own database
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        QString password;
        QString refusal;  // how the message starts
    };
    const QString notOurs = QStringLiteral("El archivo ");
    const QList<Case> cases = {
        {"empty file", [](const QString& p) { writeFile(p, {}); }, kAdminPassword, notOurs},
        {"text file", [](const QString& p) { writeFile(p, QByteArray("COD_USUA;PAS_HASH\nADMIN;x\n").repeated(200)); },
         kAdminPassword, notOurs},
        {"foreign SQLite file", [](const QString& p) { writeForeignSqliteFile(p, QStringLiteral("DELETE")); },
         kAdminPassword, notOurs},
        {"foreign SQLite file in WAL mode", [](const QString& p) { writeForeignSqliteFile(p, QStringLiteral("WAL")); },
         kAdminPassword, notOurs},
        {"own database, wrong password",
         [&](const QString& p) { ASSERT_TRUE(QFile::copy(path_, p)); }, QStringLiteral("mala"),
         QStringLiteral("Usuario o contraseña no válidos")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so files left beside one database cannot be mistaken
        // for another's: "text file" becomes text-file.
        const QString folder = dir_.filePath(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-')));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/datos.db");
        c.make(path);
        // Taken after the file is made and before the login, so a difference can only come from
        // the login.
        const std::string before = Fingerprint(path);
        const zdb::ServerLogin credentials{QString(), QString(), path, QStringLiteral("ADMIN"), c.password};
        const QString message = RefusalOf(
            [&] { zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), {}, credentials); });
        EXPECT_TRUE(message.startsWith(c.refusal)) << message.toStdString();
        EXPECT_EQ(Fingerprint(path), before);
    }
}

// Calling RegisterServerClass again must do no harm, and the one class answers to both of its
// names.
TEST_F(SqliteServerTest, RegistrationIsFoundByProgIdOrGuidAndRepeatable)
{
    znmresce::RegisterServerClass();
    EXPECT_TRUE(zdb::ServerRegistry::instance().isRegistered(QStringLiteral("znmresce.znmrescedmr")));
    EXPECT_TRUE(zdb::ServerRegistry::instance().isRegistered(QStringLiteral("{8546bbae-fc5f-4c4a-afe9-f6f125b419dd}")));
}

TEST_F(SqliteServerTest, DummyHashCostsTheSameAsAStoredOne)
{
    // Same algorithm and limits: everything up to the salt agrees.
    const QByteArray stored = znmresce::HashPassword(QStringLiteral("x"));
    const QByteArray dummy = znmresce::DummyPasswordHash();
    // The salt and the digest are the last two fields between '$' signs. Cutting at the second '$'
    // from the end, as "a$b$c$d" gives "a$b", leaves the algorithm and its cost settings, which
    // must agree for a check against either hash to take the same work.
    EXPECT_EQ(stored.left(stored.lastIndexOf('$', stored.lastIndexOf('$') - 1)),
              dummy.left(dummy.lastIndexOf('$', dummy.lastIndexOf('$') - 1)));
    EXPECT_TRUE(znmresce::VerifyPassword(stored, QStringLiteral("x")));
    EXPECT_FALSE(znmresce::VerifyPassword(stored, QStringLiteral("y")));
}

TEST_P(ServerTest, ProgramPathsAnswerInTheOrderAskedWithStoredUser)
{
    auto server = login();
    QVariantList args = methodArgs(QStringLiteral("admin ") + kAdminPassword + QStringLiteral(" 1U"));
    server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), args);

    ASSERT_EQ(args.size(), 5);
    ASSERT_EQ(args[4].typeId(), QMetaType::QVariantList);
    const QVariantList answer = args[4].toList();
    ASSERT_EQ(answer.size(), 1);
    // The answer is comma text: only the path with blanks is quoted, and the order is that of the
    // codes asked for.
    EXPECT_EQ(answer.at(0).toString(),
              QStringLiteral("C:\\Zelvar\\nm\\ZNmContr.exe,C:\\Zelvar\\nm\\ZNmMreti.exe,"
                             "\"C:\\Archivos de Programa\\ZBiEmple.exe\""));
    EXPECT_EQ(args[2].toString(), QStringLiteral("A")) << "the stored user type";
    EXPECT_EQ(args[3].toString(), QStringLiteral("ADMIN")) << "the stored user code";

    // Codes asked for in another order and letter case, under a lower-case method name, must still
    // be found; the paths follow the new order.
    QVariantList reversed = methodArgs(QStringLiteral("Consulta ") + kViewerPassword + QStringLiteral(" 2A"),
                                       QStringLiteral("\"ZBiEmple\", \"znmcontr\""));
    server->invoke(QStringLiteral("buscarpathprogramaarreglo"), reversed);
    TStringList reversedPaths;
    reversedPaths.SetCommaText(reversed[4].toList().at(0).toString());
    EXPECT_EQ(reversedPaths.ToQStringList(),
              QStringList({"C:\\Archivos de Programa\\ZBiEmple.exe", "C:\\Zelvar\\nm\\ZNmContr.exe"}));
    EXPECT_EQ(reversed[2].toString(), QStringLiteral("U"));
    EXPECT_EQ(reversed[3].toString(), QStringLiteral("Consulta"));
}

// The credentials are one string of user, password and a tail, parted by blanks. For a password to
// be empty or hold blanks itself, the first and the last blank have to be its bounds: "CONSULTA
// 1U" has nothing between them.
TEST_P(ServerTest, CredentialsMayHoldAnEmptyPasswordOrOneWithBlanks)
{
    auto server = login();
    // Changed after the server has logged in, so the method has to check against the hash stored
    // at the time of the call.
    znmresce::SetUserPassword(path_, QStringLiteral("CONSULTA"), QString());
    QVariantList empty = methodArgs(QStringLiteral("CONSULTA  1U"));
    server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), empty);
    EXPECT_EQ(empty[3].toString(), QStringLiteral("Consulta"));

    QVariantList blanks = methodArgs(QStringLiteral("ADMIN ") + kAdminPassword + QStringLiteral(" 1"));
    server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), blanks);
    EXPECT_EQ(blanks[2].toString(), QStringLiteral("A"));
}

TEST_P(ServerTest, WrongCredentialsOrUnknownCodesRaiseAndLeaveTheAnswerEmpty)
{
    auto server = login();
    struct Case {
        const char* what;
        QString credentials;
        QString codes;
        QString message;
    };
    const QList<Case> cases = {
        {"wrong password", QStringLiteral("ADMIN mala 1A"), kCodes, QStringLiteral("Usuario o contraseña no válidos")},
        {"unknown user", QStringLiteral("NADIE x 1A"), kCodes, QStringLiteral("Usuario o contraseña no válidos")},
        {"no blanks", QStringLiteral("ADMIN"), kCodes, QStringLiteral("Usuario o contraseña no válidos")},
        {"unknown code", QStringLiteral("ADMIN ") + kAdminPassword + QStringLiteral(" 1A"),
         QStringLiteral("\"ZNmContr\", \"ZNoExiste\""), QStringLiteral("Programa no registrado: ZNoExiste")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList args = methodArgs(c.credentials, c.codes);
        EXPECT_EQ(RefusalOf([&] { server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), args); }), c.message);
        // The refusal must come before the arguments are written: slot 4 is still invalid and slot
        // 2 still holds the "X" it was given.
        EXPECT_FALSE(args[4].isValid());
        EXPECT_EQ(args[2].toString(), QStringLiteral("X"));
    }
    // Three arguments where five are needed; the message has to state the number expected.
    QVariantList three = {QVariantList{kCodes}, QStringLiteral("a b c"), QString()};
    EXPECT_TRUE(RefusalOf([&] { server->invoke(QStringLiteral("BuscarPathProgramaArreglo"), three); }).contains("5"));
    QVariantList none;
    EXPECT_TRUE(RefusalOf([&] { server->invoke(QStringLiteral("MetodoInexistente"), none); })
                    .contains(QStringLiteral("MetodoInexistente")));
}

} // namespace
} // namespace servertest
