/*
 * Fills a new test database with known rows and gives server tests the helpers to query it and to
 * log in over it. setUpOn() must run first: it sets the location that login() passes to the server
 * registry and the connection that exec(), storedValue() and snapshot() share. Tests can thus act
 * through the server's providers and check the outcome by direct SQL. The free functions at the
 * end need no fixture; they turn files, refusals and row sets into values a test can compare.
 */
#include "tests/server/ServerFixture.h"

#include "platform/rtl/Exceptions.h"
#include "server/Database.h"
#include "server/DateText.h"
#include "server/Registration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace servertest {

namespace {

// Run in order by setUpOn(). The inserts without a column list depend on the column order of their
// tables, so a changed schema means changing them too. Contract C-1 fills many columns, while C-2
// and C-3 name just four and leave the rest to the column defaults.
const char* kFixture[] = {
    "INSERT INTO GN_EMPRE VALUES (1, 'Empresa Uno', 900123456, NULL)",
    "INSERT INTO GN_EMPRE VALUES (2, 'Empresa Dos', 900654321, NULL)",
    "INSERT INTO GN_DIGIF VALUES ('Z0000030', 'Variable', 'S')",
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('ADMIN', 'Administrador', 'A', 5001)",
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('Consulta', 'Consulta', 'U', 5002)",
    "INSERT INTO GN_PROGR VALUES ('ZNmContr', 'C:\\Zelvar\\nm\\ZNmContr.exe')",
    "INSERT INTO GN_PROGR VALUES ('ZNmMreti', 'C:\\Zelvar\\nm\\ZNmMreti.exe')",
    "INSERT INTO GN_PROGR VALUES ('ZBiEmple', 'C:\\Archivos de Programa\\ZBiEmple.exe')",
    "INSERT INTO GN_WEBSE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, TIP_SERV, WES_URLU, CAS_CONT, MAN_CONT)"
    " VALUES ('ADMIN', '2024-02-01 10:00:00.000', 'A', 1, 'D', 'https://x.example', 7, 'N')",
    "INSERT INTO BI_EMPLE VALUES (1, 5001, 'García López', 'Ana', 'E0001')",
    "INSERT INTO BI_EMPLE VALUES (1, 5002, 'Pérez Díaz', 'Luis', 'E0002')",
    "INSERT INTO BI_EMPLE VALUES (2, 5003, 'Ruiz', 'Eva', 'E0003')",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, TIP_SALA, tip_remu, cod_carg, cod_empl, sue_basi, cod_tnom, cod_empr,"
    " cod_niv1, rmt_nive, fec_ingr) VALUES ('C-1', 'A', 'F', 'M', 'CAR001', 5001, 1500000, 1, 1, 3, 9,"
    " '2020-03-01 00:00:00.000')",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-2', 'I', 5002, 1)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-3', 'A', 5003, 2)",
    "INSERT INTO NM_MRETI VALUES (1, '3', 'Renuncia')",
    "INSERT INTO NM_MRETI VALUES (1, '4', 'Pensión')",
    "INSERT INTO NM_TPROT VALUES (1, 2, 'Protocolo dos')",
    "INSERT INTO WF_NHTAR VALUES (77, 5001, 3)",
    "INSERT INTO NM_RESCE VALUES ('ADMIN', '2024-03-01 09:30:00.000', 'A', 1, 5001, 'C-1', '2024-03-01 00:00:00.000',"
    " 1, 1250000.5, '3', '2024-06-01 00:00:00.000', 'S', '2024-03-05 00:00:00.000', 'Primera', 77)",
    "INSERT INTO NM_RESCE (ACT_USUA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('ADMIN', 1, 5002, 'C-2', 2, '4', 'T')",
};

} // namespace

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return zelvartest::BackendParamName(info);
}

void ServerFixture::setUpOn(Backend backend)
{
    backend_ = backend;
    zelvartest::MakeTestDatabase(backend, database_, QStringLiteral("server.db"));
    // Happens when the backend is unavailable and the test was already skipped or failed;
    // connection_ then stays null, so the other helpers must not be used.
    if (!database_)
        return;
    path_ = database_->location();
    connection_ = &database_->connection();
    database_->ExecAll(kFixture);
    // The bytes are bound rather than written in kFixture because SQLite and PostgreSQL spell
    // binary literals differently. The row of company 1 must already exist.
    exec(QStringLiteral("UPDATE GN_EMPRE SET BMP_REPO = ? WHERE COD_EMPR = 1"), {QByteArray::fromHex("89504E47")});
    database_->SetPassword(QStringLiteral("ADMIN"), kAdminPassword);
    database_->SetPassword(QStringLiteral("consulta"), kViewerPassword);
    // login() creates its server by class name from the registry, so the class has to be
    // registered before any test body runs.
    znmresce::RegisterServerClass();
}

// After this exec(), storedValue() and snapshot() have no connection to use, but path_ is kept, so
// login() and Fingerprint() still have their location.
void ServerFixture::closeConnection()
{
    connection_ = nullptr;
    database_->CloseConnection();
}

// A failed ASSERT returns from this function only; the calling test is marked failed but goes on.
void ServerFixture::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection_->db());
    if (values.isEmpty()) {  // PostgreSQL prepares no DDL
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        return;
    }
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
}

// Uses EXPECT because ASSERT cannot return from a function with a result. When the query fails or
// has no row, the test fails and the answer is an invalid QVariant.
QVariant ServerFixture::storedValue(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(connection_->db());
    EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
    return query.value(0);
}

QString ServerFixture::snapshot()
{
    QString text;
    QSqlQuery tables(connection_->db());
    // Both queries give a name and a definition, sorted by name so that two snapshots line up.
    // PostgreSQL keeps no CREATE text, so the definition is built from the kind and the columns,
    // as in "r:cod_empr integer, nom_empr text"; attnum > 0 leaves out the system columns.
    tables.exec(onPostgres() ? QStringLiteral("SELECT c.relname, c.relkind || ':' || string_agg(a.attname || ' ' ||"
                                              " format_type(a.atttypid, a.atttypmod), ', ' ORDER BY a.attnum)"
                                              " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                              " LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0"
                                              " WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
                                              " GROUP BY c.relname, c.relkind ORDER BY 1")
                             : QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    QStringList names;
    while (tables.next()) {
        text += tables.value(1).toString() + QLatin1Char('\n');
        // Only ordinary tables have their rows dumped; indexes, for instance, add just their
        // definition line.
        if (tables.value(1).toString().startsWith(onPostgres() ? QLatin1String("r:") : QLatin1String("CREATE TABLE")))
            names.append(tables.value(0).toString());
    }
    for (const QString& table : names) {
        QSqlQuery rows(connection_->db());
        // Sorts by physical position, as no key is common to all tables. In PostgreSQL an UPDATE
        // writes a new row version with another ctid, so even one that changes no value can
        // reorder the text.
        rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, onPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid")));
        while (rows.next()) {
            // A NULL becomes an empty string: the row (1, NULL, 'A') reads "1||A|".
            for (int i = 0; i < rows.record().count(); ++i)
                text += rows.value(i).toString() + QLatin1Char('|');
            text += QLatin1Char('\n');
        }
    }
    return text;
}

std::unique_ptr<zdb::IAppServer> ServerFixture::login(const QString& user, const QString& password)
{
    zdb::ServerLogin credentials;
    credentials.location = path_;
    credentials.user = user;
    credentials.password = password;
    return zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), QString(), credentials);
}

zdb::RowSet ServerFixture::fetch(zdb::IAppServer& server, const QString& provider, const QList<zdb::Param>& params,
                              const QString& commandText)
{
    zdb::ProviderRequest request;
    request.commandText = commandText;
    request.params = params;
    return server.provider(provider)->fetch(request);
}

std::string Fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    // The sorted listing shows files left beside the database, such as an SQLite "-journal" or
    // "-wal", which the hash alone would miss.
    const QDir folder = QFileInfo(path).dir();
    return (QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()) +
            QLatin1Char(' ') + folder.entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(',')))
        .toStdString();
}

// Other exception types pass through to GoogleTest, which reports them as failures.
QString RefusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

QString FieldTypeName(zdb::FieldType type)
{
    switch (type) {
    case zdb::FieldType::String: return QStringLiteral("String");
    case zdb::FieldType::SmallInt: return QStringLiteral("SmallInt");
    case zdb::FieldType::Integer: return QStringLiteral("Integer");
    case zdb::FieldType::Float: return QStringLiteral("Float");
    case zdb::FieldType::DateTime: return QStringLiteral("DateTime");
    case zdb::FieldType::Blob: return QStringLiteral("Blob");
    }
    return {};
}

void ExpectValuesTyped(const zdb::RowSet& rows)
{
    for (const QVariantList& row : rows.rows) {
        // Guards the column lookup below, which uses the value's index; a mismatch ends the whole
        // check.
        ASSERT_EQ(row.size(), rows.columns.size());
        for (int i = 0; i < row.size(); ++i) {
            // An invalid QVariant stands for NULL and has no type to compare.
            if (!row.at(i).isValid())
                continue;
            // Stays unknown for a column type without a case, so a valid value there fails the
            // check.
            int expected = QMetaType::UnknownType;
            switch (rows.columns.at(i).type) {
            case zdb::FieldType::String: expected = QMetaType::QString; break;
            // Both integer types must arrive as int; a 64-bit qlonglong fails even when its value
            // would fit.
            case zdb::FieldType::SmallInt:
            case zdb::FieldType::Integer: expected = QMetaType::Int; break;
            case zdb::FieldType::Float: expected = QMetaType::Double; break;
            case zdb::FieldType::DateTime: expected = QMetaType::QDateTime; break;
            case zdb::FieldType::Blob: expected = QMetaType::QByteArray; break;
            }
            EXPECT_EQ(row.at(i).typeId(), expected) << rows.columns.at(i).name.toStdString();
        }
    }
}

} // namespace servertest
