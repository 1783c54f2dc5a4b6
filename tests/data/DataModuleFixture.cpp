#include "tests/data/DataModuleFixture.h"
#include "tests/support/CountingServer.h"
#include "tests/support/StandInMainForm.h"

#include "platform/protocol/AppServer.h"
#include "platform/db/Connection.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"


namespace datatest {

namespace {

const QString kPassword = QStringLiteral("clave-de-prueba");
const QString kCountingProgId = QStringLiteral("ZNmResce.DataModuleCounting");
const QString kCountingGuid = QStringLiteral("{5B0F3D7E-2C41-4E8A-9A57-1D2E3F405162}");

// The counting class has ids of its own and is handed those of the real server class, so a
// connection must name kCountingProgId for its requests to be counted.
void RegisterCountingServer()
{
    znmresce::RegisterServerClass();
    zdbtest::RegisterCountingServer(kCountingProgId, kCountingGuid, QString::fromLatin1(znmresce::kServerProgId),
                                    QString::fromLatin1(znmresce::kServerClassGuid));
}

// Three companies' worth of rows: 7 is the application's company, 3 holds
// the same employee and withdrawal codes under other names, and the requests
// of companies 0, -2 and (in a file) empty text must stay hidden.
const char* kFixture[] = {
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('PRUEBA', 'Usuario de prueba', 'A', 1001)",
    "INSERT INTO GN_EMPRE VALUES (7, 'Empresa Siete', 800700700, NULL)",
    "INSERT INTO GN_DIGIF VALUES ('Z0000030', 'Variable', 'N')",
    "INSERT INTO BI_EMPLE VALUES (7, 1001, 'Pérez Gómez', 'Ana María', 'E1001')",
    "INSERT INTO BI_EMPLE VALUES (7, 1002, 'Ruiz', 'Luis', 'E1002')",
    "INSERT INTO BI_EMPLE VALUES (3, 1001, 'Otra Persona', 'Carlos', 'X3001')",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-1001', 'A', 1001, 7)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-3001', 'A', 1001, 3)",
    "INSERT INTO NM_MRETI VALUES (7, '01', 'Renuncia voluntaria')",
    "INSERT INTO NM_MRETI VALUES (7, 'AB', 'Código con letras')",
    "INSERT INTO NM_MRETI VALUES (3, '01', 'Despido')",
    "INSERT INTO WF_NHTAR VALUES (55, 1001, 2)",
    "INSERT INTO NM_RESCE VALUES ('OTRO', '2024-01-10 08:00:00.000', 'A', 7, 1001, 'C-1001', '2024-01-09 00:00:00.000',"
    " 1, 1500000.25, '01', '2024-07-01 00:00:00.000', 'S', NULL, 'Primera', 55)",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, RMT_COCE, COD_RETI, EST_SOLI) VALUES ('OTRO', 'A', 7, 2, 'ZZ', 'A')",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('OTRO', 'A', 7, 1002, 'C-9', 3, 'AB', 'C')",
    "INSERT INTO NM_RESCE (COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI) VALUES (0, 1001, 1, '01', 'S')",
    "INSERT INTO NM_RESCE (COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI) VALUES (-2, 1001, 1, '01', 'S')",
    "INSERT INTO NM_RESCE (COD_EMPR, COD_EMPL, NRO_CONT, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES (3, 1001, 'C-3001', 1, '01', 'T')",
};

// An SQLite file may hold text in a numeric column; a PostgreSQL column cannot.
const char* kSqliteOnlyFixture[] = {
    "INSERT INTO NM_RESCE (COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI) VALUES ('', 1001, 9, '01', 'S')",
};

} // namespace

void DataModuleFixture::SetUpOn(zelvartest::Backend backend)
{
    zelvartest::MakeTestDatabase(backend, database_, QStringLiteral("nmresce.db"));
    if (!database_)
        return;
    path_ = database_->location();
    database_->ExecAll(kFixture);
    // With this row a file holds seven requests, while PostgreSQL holds the six of kFixture.
    if (!OnPostgres())
        database_->ExecAll(kSqliteOnlyFixture);
    // The row of kUser in GN_USUAR comes from kFixture, so the password follows the inserts; the
    // login below uses the same pair.
    database_->SetPassword(kUser, kPassword);
    RegisterCountingServer();

    Application()->SetTag(kCompany);
    gStCodiUsua = kUser;

    // The module exists before the connection does, yet its datasets must end up with connection_
    // as their remote server, which DataSetsTest checks.
    Application()->CreateForm(DtmNmResce);

    const zelvartest::StandInMainForm mainForm =
        zelvartest::OpenStandInMainForm(kCountingProgId, zdb::ServerLogin{{}, {}, path_, kUser, kPassword});
    mainForm_ = mainForm.form;
    connection_ = mainForm.connection;
}

// Also works after a set-up that stopped early, since deleting a null pointer does nothing. The
// module goes first, while the connection its datasets refer to still exists.
void DataModuleFixture::TearDown()
{
    delete DtmNmResce;
    DtmNmResce = nullptr;
    delete mainForm_;
    Application()->SetTag(0);
    gStCodiUsua.clear();
}

// Throws when the connection has no server as well as when the server is of another class: the
// cast gives null in both cases.
zdbtest::CountingProvider& DataModuleFixture::Provider(const char* name)
{
    auto* server = dynamic_cast<zdbtest::CountingServer*>(connection_->AppServer());
    if (!server)
        throw Exception(QStringLiteral("the connection did not make the counting server"));
    return server->counting(QString::fromLatin1(name));
}

void DataModuleFixture::ResetCounts()
{
    if (auto* server = dynamic_cast<zdbtest::CountingServer*>(connection_->AppServer()))
        server->resetCounts();
}

// An invalid result can mean that no request was recorded or that the request lacked the
// parameter.
QVariant DataModuleFixture::SentParam(const char* provider, const char* param)
{
    const auto& request = Provider(provider).LastRequest();
    if (!request)
        return QVariant();
    const zdb::Param* found = request->findParam(QString::fromLatin1(param));
    return found ? found->value : QVariant();
}

void DataModuleFixture::Exec(const QString& sql, const QVariantList& values)
{
    database_->Exec(sql, values);
}

QVariant DataModuleFixture::QueryValue(const QString& sql, const QVariantList& values)
{
    return database_->Value(sql, values);
}

void DataModuleFixture::OpenRequests()
{
    dm()->QryNmResce->Open();
}

// A failed assertion leaves only this method, so the calling test goes on from whatever record is
// current. A move also fetches the workflow case, so tests that count from a known record call
// ResetCounts after it.
void DataModuleFixture::GoTo(int company, int sequence, const char* withdrawalCode)
{
    ASSERT_TRUE(dm()->QryNmResce->Locate(QStringLiteral("COD_EMPR;RMT_COCE;COD_RETI"),
        QVariantList{company, sequence, QString::fromLatin1(withdrawalCode)}))
        << "request " << company << "/" << sequence << "/" << withdrawalCode;
}

ZELVAR_ON_BOTH_BACKENDS(DataModuleTest);

} // namespace datatest
