/*
 * Builds the environment of each lookup test and supplies the helpers that drive it. SetUpOn goes
 * from the database to the server registrations, the connection, the target dataset and the
 * button, and creates the global dialog last; the order matters because the login needs the
 * database's location and the target needs the connection. A test then fills the button through
 * one of the Use methods and calls Run, which queues a modal script and enters AbrirCaptura.
 * Results are read from the global Captura, the target's fields and the recorded messages.
 */
#include "tests/lookup/LookupFixture.h"
#include "tests/support/CountingServer.h"
#include "tests/support/LookupDialog.h"

#include "platform/vcl/Application.h"
#include "server/Registration.h"

#include <QApplication>
#include <QUuid>

namespace lookuptest {

namespace {

// The real server behind a counting wrapper, so a run can make the lookup
// provider fail.
const QString kCountingProgId = QStringLiteral("ZNmResce.LookupCounting");
const QString kCountingGuid = QStringLiteral("{0C7E5A21-94B3-4D6F-8E12-6A3B5C7D9E01}");

// Expected results elsewhere rest on these rows. Company 1 has four withdrawal codes and company 2
// one, so a query filtered on company 1 gives 4 rows and an unfiltered one 5. AB3 and AB7 share a
// prefix, and the names mix capitals, small letters and accents for the text comparisons.
const char* kFixture[] = {
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('PRUEBA', 'Usuario de prueba', 'A', 7)",
    "INSERT INTO NM_MRETI VALUES (1, 'R01', 'Renuncia voluntaria')",
    "INSERT INTO NM_MRETI VALUES (1, 'AB3', 'Abandono del cargo')",
    "INSERT INTO NM_MRETI VALUES (1, 'AB7', 'abono de cesantías')",
    "INSERT INTO NM_MRETI VALUES (1, 'P10', 'Pensión')",
    "INSERT INTO NM_MRETI VALUES (2, 'X99', 'Otra empresa')",
    "INSERT INTO BI_EMPLE VALUES (1, 7, 'Ruiz', 'Eva', 'E0007')",
    "INSERT INTO BI_EMPLE VALUES (1, 12, 'García López', 'Ana', 'E0012')",
    "INSERT INTO BI_EMPLE VALUES (1, 125, 'Pérez Díaz', 'Luis', 'E0125')",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-7', 'A', 7, 1)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-12', 'A', 12, 1)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-125', 'I', 125, 1)",
};

// The dataset is set last, so it receives a field that already has its name and size. A size of 0
// means the field keeps its own default, as for the float field.
template <class F>
F* PersistentField(TComponent* owner, TDataSet* dataSet, const char* name, int size = 0)
{
    auto* field = new F(owner);
    field->SetFieldName(QString::fromLatin1(name));
    if (size > 0)
        field->SetSize(size);
    field->SetDataSet(dataSet);
    return field;
}

// Replaces the whole list, so a Use method can follow another without leaving old lines behind.
void SetLines(TStringList& list, const QStringList& lines)
{
    list.Clear();
    for (const QString& line : lines)
        list.Add(line);
}

} // namespace

// When no database results, this returns with the connection, target and button still null. Code
// that runs after it must test database_ first, as PromptTest::SetUp does.
void LookupFixture::SetUpOn(zelvartest::Backend backend)
{
    zelvartest::MakeTestDatabase(backend, database_, QStringLiteral("lookup.db"));
    if (!database_)
        return;
    path_ = database_->location();
    database_->ExecAll(kFixture);
    // A password made for this run only.
    const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The user comes from the first fixture statement, so the password can only be set after
    // ExecAll.
    database_->SetPassword(QStringLiteral("PRUEBA"), password);
    znmresce::RegisterServerClass();
    // The connection below asks for this ProgID and not the real server's, which is why Lookups()
    // can find a CountingServer behind it.
    zdbtest::RegisterCountingServer(kCountingProgId, kCountingGuid, QString::fromLatin1(znmresce::kServerProgId),
                                    QString::fromLatin1(znmresce::kServerClassGuid));

    owner_ = std::make_unique<TComponent>();
    connection_ = new TDispatchConnection(owner_.get());
    connection_->SetServerName(kCountingProgId);
    zdb::ServerLogin login;
    login.location = path_;
    login.user = QStringLiteral("PRUEBA");
    login.password = password;
    connection_->SetLogin(login);

    target_ = new XClientDataSet(owner_.get());
    target_->SetName(QStringLiteral("QryDestino"));
    target_->SetRemoteServer(connection_);
    target_->SetProviderName(QStringLiteral("DtsPNmResce"));
    // The fields must exist before Open, otherwise the dataset would make its own and these
    // pointers would not be the ones the dialog writes.
    nroCont_ = PersistentField<TStringField>(owner_.get(), target_, "NRO_CONT", 12);
    codEmpl_ = PersistentField<TFloatField>(owner_.get(), target_, "COD_EMPL");
    codReti_ = PersistentField<TStringField>(owner_.get(), target_, "COD_RETI", 12);
    obsErva_ = PersistentField<TStringField>(owner_.get(), target_, "OBS_ERVA", 255);
    target_->Open();
    target_->Insert();

    button_ = new TZPField(owner_.get());
    button_->SetName(QStringLiteral("ZPField1"));
    button_->SetRemoteServer(connection_);
    button_->SetDataSet(target_);
    button_->SetTitulo(QStringLiteral(" Lista de Valores"));

    // This search text is global and would carry over from an earlier test in the same process.
    gStBusqueda.clear();
    Application()->CreateForm(Captura);
}

void LookupFixture::TearDown()
{
    // The dialog goes first, while the button and connection it worked with still exist. Resetting
    // the owner then frees every component the raw pointers refer to.
    zelvartest::FreeLookupDialog();
    owner_.reset();
}

void LookupFixture::Exec(const QString& sql, const QVariantList& values)
{
    database_->Exec(sql, values);
}

// Variables and Destino pair up by position: NOM_RETI stands opposite OBS_ERVA, so the description
// lands in a field of another name.
void LookupFixture::UseWithdrawalReasons()
{
    SetLines(button_->SQL(), {QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"),
                              QStringLiteral("WHERE COD_EMPR = 1")});
    SetLines(button_->Variables(), {QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")});
    SetLines(button_->Destino(), {QStringLiteral("COD_RETI"), QStringLiteral("OBS_ERVA")});
    SetLines(button_->Titulos(), {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")});
}

// The query shows five columns but hands back two. The blanks, the tab and the mixed case around
// the names make a run depend on names being matched regardless of them. Nothing filters on
// ind_acti, so the inactive contract C-125 is listed too.
void LookupFixture::UseEmployees()
{
    SetLines(button_->SQL(),
             {QStringLiteral("select a.nro_cont, a.cod_empl, b.ape_empl, b.nom_empl, b.cod_inte"),
              QStringLiteral("from NM_CONTR a, BI_EMPLE b"),
              QStringLiteral(" where a.cod_empr = 1 and b.cod_empr = a.cod_empr and b.cod_empl = a.cod_empl")});
    SetLines(button_->Variables(), {QStringLiteral(" nro_cont "), QStringLiteral("\tcod_empl ")});
    SetLines(button_->Destino(), {QStringLiteral("nro_cont"), QStringLiteral(" Cod_Empl")});
    SetLines(button_->Titulos(), {QStringLiteral("Nro. Contrato"), QStringLiteral("Identificación"),
                                  QStringLiteral("Apellido Empleado"), QStringLiteral("Nombre Empleado"),
                                  QStringLiteral("Código Interno")});
}

void LookupFixture::UseEmployeesWithoutWhere()
{
    SetLines(button_->SQL(), {QStringLiteral("SELECT COD_EMPL, APE_EMPL, NOM_EMPL"),
                              QStringLiteral("FROM BI_EMPLE")});
    SetLines(button_->Variables(), {QStringLiteral("COD_EMPL")});
    SetLines(button_->Destino(), {QStringLiteral("COD_EMPL")});
    // Cleared explicitly, since titles from an earlier setup would not fit these three columns.
    button_->Titulos().Clear();
}

// Opens the connection first, so it can be called before the dialog has used it. A server of
// another type raises an exception here instead of a null access later.
zdbtest::CountingProvider& LookupFixture::Lookups()
{
    connection_->Open();
    auto* server = dynamic_cast<zdbtest::CountingServer*>(connection_->AppServer());
    if (!server)
        throw Exception(QStringLiteral("the connection did not make the counting server"));
    return server->counting(QStringLiteral("DtsPTemporal"));
}

bool LookupFixture::Run(TModalScript script)
{
    // Queued beforehand because AbrirCaptura returns only once the dialog is done.
    Interaction().QueueModal(std::move(script));
    return AbrirCaptura(button_);
}

int LookupFixture::FirstRow(const QString& column, const std::function<bool(const QVariant&)>& matches) const
{
    const TField* field = Captura->CdsTmp->FieldByName(column);
    for (int i = 0; i < Captura->CdsTmp->RecordCount(); ++i) {
        // Rows are read from index 0 but reported from 1, which leaves 0 free for "none": a match
        // at index 2 gives 3.
        if (matches(Captura->CdsTmp->RowValue(i, field)))
            return i + 1;
    }
    return 0;
}

QStringList LookupFixture::Messages() const
{
    QStringList texts;
    for (const TShownDialog& shown : Interaction().Shown()) {
        // Other kinds of shown dialogs are recorded in the same list and are left out here.
        if (shown.Kind == TShownKind::Message)
            texts.append(shown.Text);
    }
    return texts;
}

// Returns at once; the check runs from the event loop. Call it before the modal call it is meant
// for, whose loop then delivers it. Both functions are copied into each posting, but whatever they
// capture by reference must live until the step has run. The condition has to come true at some
// point, as the number of tries has no limit.
void WhenTopModal(std::function<bool(TForm&)> ready, std::function<void(TForm&)> step)
{
    QMetaObject::invokeMethod(
        qApp,
        [ready, step] {
            QWidget* top = QApplication::activeModalWidget();
            // No modal window, or one that is not a TForm, counts as not ready and is tried again.
            auto* form = top ? dynamic_cast<TForm*>(TControl::FromWidget(top)) : nullptr;
            if (form && ready(*form))
                step(*form);
            else
                WhenTopModal(ready, step);
        },
        Qt::QueuedConnection);
}

// The cases of this suite are spread over several test files, so it is instantiated once, here.
ZELVAR_ON_BOTH_BACKENDS(LookupTest);

} // namespace lookuptest
