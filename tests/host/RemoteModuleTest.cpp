// The module loaded by this host against a znmresce-server on loopback, used
// as a clerk uses it (mouse clicks and keys on its real widgets), gives what
// the same steps give with the server in-process, on SQLite and on
// PostgreSQL; two hosts posting one request: one wins, the other is told.

#include "tests/host/HostFixture.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/Registration.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/RunningServer.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using hosttest::kPassword;
using hosttest::LoadTexts;
using hosttest::Module;
using hosttest::Notice;
using hosttest::Requests;
using servertest::Backend;

// Both conflict tests compare the whole notice with this text. The lost-server check expects the
// same "Registro no grabado: " prefix, so a refused post shows its cause in what follows the
// prefix.
const QString kChangedByOther = QStringLiteral("Registro no grabado: La solicitud fue modificada o eliminada por otro "
                                               "usuario. Vuelva a consultar los datos antes de guardar.");

// The settings a host process makes before it loads the module.
void PrepareHostProcess()
{
    // Must be in place before a DemoDatabase loads its data with the password, so both suites call
    // this function before they build one. Processes started later with the system environment
    // inherit it.
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    // The server class and the remote servers are both installed, because the tests switch between
    // in-process and remote within one process, by nothing more than the server text they give to
    // the load.
    znmresce::RegisterServerClass();
    ztransport::InstallRemoteServers({});
}

// The demo data in a database of its own: an SQLite file, or a scratch
// database of the PostgreSQL test cluster.
class DemoDatabase {
public:
    // Both branches end in one text, location_, which then serves as the module's server text
    // in-process or as the database setting of a started server. Callers therefore never ask which
    // backend they have.
    explicit DemoDatabase(Backend backend)
    {
        if (backend == Backend::Postgres) {
            scratch_ = std::make_unique<zelvartest::ScratchPostgresDatabase>();
            location_ = scratch_->uri();
        } else {
            location_ = dir_.filePath(QStringLiteral("demo.sqlite"));
        }
        // The tables have to exist before the demo rows go in. kPassword must also be the password
        // the later logins use, since it is the one the data is loaded with.
        znmresce::CreateDatabase(location_);
        znmresce::LoadDemoData(location_, kPassword);
    }
    const QString& location() const { return location_; }
    // The log lies in the temporary directory even when the data is in PostgreSQL, so it
    // disappears with this object. A server writing to it has to be stopped first.
    QString serverLog() const { return dir_.filePath(QStringLiteral("server.log")); }

private:
    QTemporaryDir dir_;
    // Stays null for SQLite. For PostgreSQL it owns the scratch database, so location_ is of use
    // just as long as this object lives.
    std::unique_ptr<zelvartest::ScratchPostgresDatabase> scratch_;
    QString location_;
};

// The named fields of the current request, as the screen shows them.
QString Current(TDataSet& requests, const QStringList& fields)
{
    QStringList values;
    for (const QString& name : fields)
        values << name + QLatin1Char('=') + requests.FieldByName(name)->AsString();
    // The bar stands between fields and not at the ends: two fields give
    // "RMT_COCE=101|COD_EMPL=10001005". Expectations such as "|RMT_COCE=101|" match because that
    // field is neither first nor last in the lists they search.
    return values.join(u'|');
}

// Every request the dataset lists, one text line each.
QStringList Listed(TDataSet& requests)
{
    QStringList lines;
    for (requests.First(); !requests.Eof(); requests.Next())
        lines << Current(requests, {"COD_EMPR", "RMT_COCE", "COD_EMPL", "NRO_CONT", "VAL_RESE", "FEC_RESE", "OBS_ERVA"});
    // The walk ends past the last row. Going back to the first one gives the caller a known
    // current request instead of the end of the dataset.
    requests.First();
    return lines;
}

// The main form as its user works it: mouse clicks on its buttons, keys
// into its edits.
namespace screen {

// Throws instead of returning null, because callers use the result in the same expression. A
// component that is no control, or a control without a widget, fails the same way as an unknown
// name.
TControl* Control(const char* name)
{
    auto* control = dynamic_cast<TControl*>(hosttest::ModuleComponent(QStringLiteral("FrmNmResce"), QLatin1String(name)));
    if (!control || !control->Widget())
        throw Exception(QStringLiteral("the main form has no control %1").arg(QLatin1String(name)));
    return control;
}

// The ASSERT macros need a void function, and a failure in them ends this function but not the
// test that called it. The window has to be active before keys are sent, or focus set on an edit
// may not take effect.
void Show(int32_t handle)
{
    QWidget* window = hosttest::MainFormWidget(handle);
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The click is delivered at once, so when it opens a modal dialog this call returns after that
// dialog has closed. Answers to the dialog must be queued before the click.
void Click(const char* name) { QTest::mouseClick(Control(name)->Widget(), Qt::LeftButton); }

void Press(TNavigateBtn button)
{
    auto* navigator = dynamic_cast<TDBNavigator*>(Control("ZNvgdrFrm"));
    ASSERT_NE(navigator, nullptr);
    QTest::mouseClick(navigator->Button(button), Qt::LeftButton);
}

// Selects what the edit holds and types over it.
void TypeInto(const char* name, const QString& text)
{
    TControl* edit = Control(name);
    // Focus comes first so that the keys reach this edit. Ctrl+A then makes the typed text replace
    // the old content, and the closing Tab leaves the edit without adding to it: the memo is later
    // expected to hold exactly the typed text.
    edit->SetFocus();
    QTest::keyClick(edit->Widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit->Widget(), text);
    QTest::keyClick(edit->Widget(), Qt::Key_Tab);
}

// Answers the list-of-values dialog the next click opens: notes how many
// rows it lists, types the search text and accepts the row found with Enter.
void PickInLookup(const QString& search, int& rows)
{
    // Nothing runs here; the steps wait until the dialog opens. They write to rows by reference,
    // so the caller's variable must outlive the click. The count is taken before the search text
    // is typed, and is -1 when the dialog has no CdsTmp, which fails the caller's check for more
    // than zero.
    Interaction().QueueModal(TInteraction::Steps({
        [&rows](TForm& form) {
            auto* listed = dynamic_cast<TDataSet*>(form.FindComponent(QStringLiteral("CdsTmp")));
            rows = listed ? listed->RecordCount() : -1;
        },
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), search),
        TInteraction::PressKey(Qt::Key_Return),
    }));
}

QString StateName(TDataSetState state)
{
    switch (state) {
    case TDataSetState::Browse: return QStringLiteral("browse");
    case TDataSetState::Edit: return QStringLiteral("edit");
    case TDataSetState::Insert: return QStringLiteral("insert");
    // States the steps should not end in share one name, so landing in such a state still shows up
    // as a difference from "browse", "edit" or "insert".
    default: return QStringLiteral("other");
    }
}

// What a step leaves on the screen: the dataset's state and the notice.
QString Outcome(TDataSet& requests) { return StateName(requests.State()) + QStringLiteral(" [") + Notice() + u']'; }

} // namespace screen

// The same module against a znmresce-server on loopback: what it lists is
// what the in-process server lists; a post another host got in first, or
// one the lost server never answered, stays in edit with the user's values
// and says why; once the server is back the same post goes through.
class RemoteModule : public ::testing::Test {
protected:
    // One database and one server serve all tests of this suite, so what one test stores is there
    // for the next. Each test therefore writes notes of its own and does not count on the demo
    // note still being there.
    static void SetUpTestSuite()
    {
        PrepareHostProcess();
        database_ = new DemoDatabase(Backend::Sqlite);
        zelvartest::ServerSettings settings;
        settings.database = database_->location();
        server_ = new zelvartest::RunningServer(settings);
    }
    static void TearDownTestSuite()
    {
        // The server goes first, since it has the database open; deleting the database removes its
        // files.
        delete server_;
        delete database_;
    }
    void SetUp() override { ASSERT_TRUE(Module::Get().IsLoaded()) << Module::Get().LoadError().toStdString(); }

    static int32_t Load(const LoadTexts& t) { return hosttest::Load(t); }
    static void Unload() { hosttest::Unload(); }
    // As returned, these texts select the in-process server on the shared database. A test that
    // wants the remote server replaces the server text with the address and keeps the rest, so
    // both loads see the same data.
    static LoadTexts Texts()
    {
        LoadTexts t;
        t.server = database_->location();
        return t;
    }
    // Another host changes the first request's note behind the module's back.
    static void ChangeFirstRequestElsewhere(const QString& note)
    {
        const zdb::ServerLogin login{QStringLiteral("DCOM"), QStringLiteral("DBZelvar"), server_->address(),
                                     QStringLiteral("ADMIN"), kPassword};
        // This client talks to the provider directly and never touches the module's dataset. The
        // module thus keeps the row as it read it earlier, which is what turns its next post into
        // a conflict.
        ztransport::RemoteAppServer other(*zdb::ParseServerAddress(server_->address()), {},
                                          QString::fromLatin1(znmresce::kServerProgId), QString(), login);
        zdb::IProvider* provider = other.provider(QStringLiteral("DtsPNmResce"));
        // The order matters: the first row here must be the request on which the module's First()
        // lands. Otherwise a different request would change and the late post would meet no
        // conflict.
        const zdb::RowSet rows = provider->fetch({QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE"), {}});
        const QStringList columns = rows.columnNames();
        // A copy, so that the fetched row stays as it was. The update below carries both: the
        // values as read and the values to store, which here differ in OBS_ERVA alone.
        QVariantList changed = rows.rows.first();
        changed[columns.indexOf(QStringLiteral("OBS_ERVA"))] = note;
        const QList<zdb::ApplyResult> results =
            provider->apply({{zdb::ChangeKind::Update, columns, rows.rows.first(), changed}});
        // The size is tested first, so an empty answer fails the assertion instead of reading a
        // result that is not there.
        ASSERT_TRUE(results.size() == 1 && results[0].ok);
    }

    static DemoDatabase* database_;
    static zelvartest::RunningServer* server_;
};

// Null until SetUpTestSuite fills them, because building the objects during static initialization
// would come before PrepareHostProcess has run.
DemoDatabase* RemoteModule::database_ = nullptr;
zelvartest::RunningServer* RemoteModule::server_ = nullptr;

// Runs through four stages on one request: equal listings, a post that succeeds, a post that comes
// after another host's, and a post without a server. Every stage starts from the note the previous
// one left on the server, so their order cannot be changed freely.
TEST_F(RemoteModule, ListsEditsAndConflictsAsInProcessAndKeepsTheEditWhenTheServerIsLost)
{
    Load(Texts());
    ASSERT_NE(Requests(), nullptr);
    // Read before the first edit. Both loads use the same database, so a note posted earlier would
    // not be part of this baseline and the comparison would lose its meaning.
    const QStringList inProcess = Listed(*Requests());
    Unload();

    LoadTexts remote = Texts();
    remote.server = server_->address();
    Load(remote);
    // Asked for again after the second load; the dataset of the first load belonged to a module
    // state that Unload has ended.
    TDataSet* requests = Requests();
    ASSERT_NE(requests, nullptr);
    // Two empty listings would be equal too and prove nothing, so the baseline must hold rows.
    ASSERT_FALSE(inProcess.isEmpty());
    EXPECT_EQ(Listed(*requests), inProcess);

    // Leaves the dataset in edit without posting, so each stage can change the server's side
    // between the typing and the post.
    auto editNote = [&](const QString& note) {
        requests->First();
        requests->Edit();
        requests->FieldByName(QStringLiteral("OBS_ERVA"))->SetAsString(note);
    };
    // Closing and reopening makes the dataset read its rows again, so the answer is the stored
    // note and not the local copy. It must not be called while an edit is still to be kept.
    auto firstNoteOnServer = [&] {
        requests->Close();
        requests->Open();
        return requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString();
    };
    editNote(QStringLiteral("nota remota"));
    requests->Post();
    EXPECT_EQ(requests->State(), TDataSetState::Browse);
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("nota remota"));

    // The module last read "nota remota" and still holds it, while the server now has "la otra
    // terminal". The edit that follows therefore starts from an outdated row.
    ChangeFirstRequestElsewhere(QStringLiteral("la otra terminal"));
    editNote(QStringLiteral("llega tarde"));
    // The exception is a silent abort; the reason reaches the user through the notice, which is
    // why state, value and notice are all checked after it.
    EXPECT_THROW(requests->Post(), EAbort);
    EXPECT_EQ(requests->State(), TDataSetState::Edit);
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("llega tarde"));
    EXPECT_EQ(Notice(), kChangedByOther);
    requests->Cancel();
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("la otra terminal"));

    editNote(QStringLiteral("sin servidor"));
    // Killed after the edit has begun, so the post is the first thing to meet the lost connection
    // and the typed note is what is at stake.
    server_->kill();
    EXPECT_THROW(requests->Post(), EAbort);
    EXPECT_EQ(requests->State(), TDataSetState::Edit);
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("sin servidor"));
    // Just the start is compared, up to the address, since the rest is the connection's own error
    // text.
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("Registro no grabado: Sin conexión con el servidor %1: ")
                                        .arg(server_->address())))
        << Notice().toStdString();

    server_->restart();
    // No new Edit and no retyping: the dataset is still in edit from the failed post, so the same
    // values are sent a second time.
    requests->Post();
    EXPECT_EQ(requests->State(), TDataSetState::Browse);
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("sin servidor")) << "the next post logs in again and goes through";
    Unload();
}


// Two hosts edit the first request; the other one posts first. This host's
// post is refused with the conflict message and keeps what the user typed.
TEST_F(RemoteModule, OfTwoHostsPostingOneRequestTheLaterIsToldAndKeepsItsValues)
{
    const TScriptedInteraction seam;
    LoadTexts texts = Texts();
    texts.server = server_->address();
    screen::Show(hosttest::Load(texts));
    TDataSet* requests = Requests();
    ASSERT_NE(requests, nullptr);
    screen::Press(nbFirst);
    // Nothing calls Edit here. Typing into the memo has to put the dataset in edit by itself,
    // which the next assertion checks.
    screen::TypeInto("DBMObserva", QStringLiteral("de esta terminal"));
    ASSERT_EQ(requests->State(), TDataSetState::Edit);

    // A process of its own gives the second clerk a separate module and dataset. It runs to its
    // end while the request stays open in edit here, so its post is certain to come first.
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZELVAR_PASSWORD"), kPassword);
    other.setProcessEnvironment(environment);
    other.start(qEnvironmentVariable("ZELVAR_BINARY_DIR") + QStringLiteral("/bin/second_host"),
                {server_->address(), QStringLiteral("de la otra terminal")});
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    // The exit code is 0 even when that post is refused, so the output decides: "guardado", then
    // an empty notice on the second line, which gives "guardado\n\n".
    EXPECT_EQ(QString::fromUtf8(other.readAllStandardOutput()), QStringLiteral("guardado\n\n"));

    // The refusal does not come out of a mouse click as an exception, so it is read from the state
    // and the notice.
    screen::Press(nbPost);
    EXPECT_EQ(requests->State(), TDataSetState::Edit);
    EXPECT_EQ(Notice(), kChangedByOther);
    // The memo and the field are checked separately, since a refused post could leave the field
    // alone and still refresh the widget.
    auto* memo = dynamic_cast<TDBMemo*>(screen::Control("DBMObserva"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), QStringLiteral("de esta terminal"));
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("de esta terminal"));

    screen::Press(nbCancel);
    requests->Close();
    requests->Open();
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("de la otra terminal"));
    hosttest::Unload();
}

// --- the same steps in-process and over the server

struct Step {
    // Labels the step in failure traces and in the final comparison.
    const char* what;
    std::function<QString(TDataSet& requests)> run;  // answers what the user then sees
};

QString PrintedPages(const QString& pdfPath)
{
    auto* report = dynamic_cast<TReport*>(hosttest::ModuleComponent(QStringLiteral("DtmNmResce"),
                                                                     QStringLiteral("frxRNmResce")));
    if (!report)
        return QStringLiteral("no report");
    // A fixed clock. The printed texts of two runs are compared word for word, and the real time
    // would differ between them.
    report->SetRunTime(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    // Remains -1 when no preview opens; the page check below then fails, as no PDF reports that
    // count.
    int previewed = -1;
    report->OnPreview = [&previewed](TReportPreview& preview) {
        previewed = preview.PageCount();
        // Queued, so the preview closes when its event loop runs and not from within this handler.
        QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
    };
    screen::Click("spbReporte");
    // The handler holds a reference to a local variable and must not stay on the report after this
    // function returns.
    report->OnPreview = nullptr;
    report->ExportToPdf(pdfPath);
    const QString info = zelvartest::RunTool(QStringLiteral("pdfinfo"), {pdfPath});
    // The newline in the pattern ends the number, so 3 previewed pages do not match a PDF of 30.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(previewed)))) << info.toStdString();
    QStringList text{QStringLiteral("%1 pages").arg(previewed)};
    for (const TPreparedPage& page : report->PreparedPages())
        for (const TPrimitive& primitive : page.Primitives)
            if (const auto* box = std::get_if<TTextBox>(&primitive))
                text << box->Lines.join(u' ');
    return text.join(u'\n');
}

// The steps form a chain, each working on what the one before left, and the test picks results by
// position. Inserting or moving a step means adjusting those indexes. The lambdas keep copies of
// the field lists and the path, because they run after this function has returned.
QList<Step> Steps(const QString& pdfPath)
{
    const QStringList newRequest{"COD_RETI", "DtfNmRetiro", "NRO_CONT", "COD_EMPL", "DtfNmEmpleado", "DtfApEmpleado",
                                 "DtfCodInterno"};
    const QStringList stored{"RMT_COCE", "COD_EMPL", "NRO_CONT", "COD_RETI", "FEC_RESE", "VAL_RESE", "EST_SOLI",
                             "OBS_ERVA"};
    return {
        {"lists the company's requests", [](TDataSet& requests) { return Listed(requests).join(u'\n'); }},
        {"fills a new request through both lookups",
         [newRequest](TDataSet& requests) {
             screen::Press(nbInsert);
             int reasons = 0, contracts = 0;
             // The answer is queued before the click that needs it, once per dialog. "7" and
             // "C1-005" come back as COD_RETI and NRO_CONT of the posted request.
             screen::PickInLookup(QStringLiteral("7"), reasons);
             screen::Click("ZPField1");
             screen::PickInLookup(QStringLiteral("C1-005"), contracts);
             screen::Click("ZPFEmple");
             EXPECT_GT(reasons, 0);
             EXPECT_GT(contracts, 0);
             EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
             return QStringLiteral("%1 reasons, %2 contracts listed; ").arg(reasons).arg(contracts) +
                    screen::Outcome(requests) + u' ' + Current(requests, newRequest);
         }},
        {"types the date, the value and the note, and posts",
         [stored](TDataSet& requests) {
             screen::TypeInto("DBEdit7", QStringLiteral("28/06/2024"));
             screen::TypeInto("DBEdit8", QStringLiteral("4100000"));
             screen::TypeInto("DBMObserva", QStringLiteral("nueva por pantalla"));
             screen::Press(nbPost);
             EXPECT_EQ(requests.State(), TDataSetState::Browse) << Notice().toStdString();
             return screen::Outcome(requests) + u' ' + Current(requests, stored);
         }},
        {"edits the last request's note and posts",
         [stored](TDataSet& requests) {
             // Last in the dataset's order, which is not the request just added: the expected
             // result names request 100, while the new one is 101.
             screen::Press(nbLast);
             screen::TypeInto("DBMObserva", QStringLiteral("editada por pantalla"));
             // Taken before the post, so the step's text shows both states: "edit []" while typing
             // and "browse []" afterwards.
             const QString typing = screen::Outcome(requests);
             screen::Press(nbPost);
             EXPECT_EQ(requests.State(), TDataSetState::Browse) << Notice().toStdString();
             return typing + QStringLiteral(" then ") + screen::Outcome(requests) + u' ' + Current(requests, stored);
         }},
        {"lists what was stored", [](TDataSet& requests) {
             requests.Close();
             requests.Open();
             return Listed(requests).join(u'\n');
         }},
        {"prints the list", [pdfPath](TDataSet&) { return PrintedPages(pdfPath); }},
    };
}

class ModuleSteps : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { PrepareHostProcess(); }
    void SetUp() override
    {
        ASSERT_TRUE(Module::Get().IsLoaded()) << Module::Get().LoadError().toStdString();
        // Checked before the test body runs, because that body starts by creating a scratch
        // database in the cluster.
        if (GetParam() == Backend::Postgres)
            ZELVAR_REQUIRE_POSTGRES();
    }

    // Loads the module on the server text, runs every step, unloads.
    QStringList run(const QString& server)
    {
        const TScriptedInteraction seam;
        LoadTexts texts;
        texts.server = server;
        screen::Show(hosttest::Load(texts));
        // One text per step, in step order, so index i here belongs to step i. Without a dataset
        // the list stays empty and the caller's size check stops the test.
        QStringList seen;
        TDataSet* requests = Requests();
        if (!requests) {
            ADD_FAILURE() << "the load made no requests";
            return seen;
        }
        // The counter keeps the files apart: the in-process run exports 1.pdf and the server run
        // 2.pdf.
        for (const Step& step : Steps(pdfs_.filePath(QStringLiteral("%1.pdf").arg(++runs_)))) {
            SCOPED_TRACE(step.what);
            seen << step.run(*requests);
        }
        // An answer left in the queue means that a click did not open the dialog it was meant for.
        EXPECT_EQ(Interaction().PendingModals(), 0);
        hosttest::Unload();
        return seen;
    }

    QTemporaryDir pdfs_;
    int runs_ = 0;
};

TEST_P(ModuleSteps, OverTheServerAsInProcess)
{
    const DemoDatabase local(GetParam());
    const QStringList inProcess = run(local.location());

    // A second, fresh database. The first run stores request 101 and edits request 100, so sharing
    // one database would start the server run from different data.
    const DemoDatabase remote(GetParam());
    zelvartest::ServerSettings settings;
    settings.database = remote.location();
    settings.logFile = remote.serverLog();
    // Declared after the database it serves, so it is destroyed before it.
    zelvartest::RunningServer server(settings);
    const QStringList overServer = run(server.address());

    // Built for its labels and its length; no step is run, so the empty path is not used.
    const QList<Step> steps = Steps({});
    ASSERT_EQ(inProcess.size(), steps.size());
    ASSERT_EQ(overServer.size(), steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i)
        EXPECT_EQ(overServer.at(i), inProcess.at(i)) << steps.at(i).what;
    // Equal runs could still be equally wrong, so from here on the in-process results are held
    // against fixed expectations.
    EXPECT_TRUE(inProcess.at(2).contains(QStringLiteral("RMT_COCE=101|COD_EMPL=10001005|NRO_CONT=C1-005|COD_RETI=7|")))
        << inProcess.at(2).toStdString();
    EXPECT_TRUE(inProcess.at(3).startsWith(QStringLiteral("edit [] then browse [] RMT_COCE=100|")))
        << inProcess.at(3).toStdString();
    // [^\n]* cannot cross a line end, so the edited note has to stand on the line of request 100
    // itself.
    EXPECT_TRUE(inProcess.at(4).contains(
        QRegularExpression(QStringLiteral(R"(\|RMT_COCE=100\|[^\n]*\|OBS_ERVA=editada por pantalla(\n|$))"))));
    EXPECT_TRUE(inProcess.at(4).contains(QStringLiteral("|RMT_COCE=101|")));
    EXPECT_TRUE(inProcess.at(5).contains(QRegularExpression(QStringLiteral("^[1-9][0-9]* pages\n"))))
        << inProcess.at(5).left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ModuleSteps, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         servertest::BackendName);

} // namespace
