// Drives Vintrel.odzl as the suite's host does: dlopen, the exported entries,
// the objects the load creates and what the unload frees.

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RuntimeStrings.h"
#include "platform/rtl/WideStrings.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/suite/frm/FormaMaestro.h"
#include "platform/transport/RemoteAppServer.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/Registration.h"
#include "tests/support/RunningServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using LoadFn = int32_t (*)(int32_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
using LoadWFn = int32_t (*)(int32_t, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                            const char16_t*, const char16_t*, const char16_t*, const char16_t*);
using VoidFn = void (*)();
using BstrFn = void (*)(BSTR*);
using WideFn = const char16_t* (*)(const char16_t**);
using SizeFn = void (*)(int32_t, int32_t);
using SizeWFn = void (*)(const char16_t*, const char16_t*);

const QString kPassword = QStringLiteral("clave-demo");

QString ModulePath() { return qEnvironmentVariable("ZELVAR_BINARY_DIR") + QStringLiteral("/lib/Vintrel.odzl"); }

// The module stays loaded for the whole test program, as in a host session.
class Module {
public:
    static Module& Get()
    {
        static Module module;
        return module;
    }
    bool IsLoaded() const { return handle_ != nullptr; }
    const QString& LoadError() const { return loadError_; }

    // A missing entry throws, so the test fails instead of calling nothing.
    template <class F>
    F Entry(const char* name)
    {
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        if (!symbol)
            throw std::runtime_error(std::string("entry not exported: ") + name);
        return reinterpret_cast<F>(symbol);
    }

private:
    Module() : handle_(dlopen(ModulePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            loadError_ = QString::fromLocal8Bit(dlerror());
    }
    void* handle_;
    QString loadError_;
};

struct Bstr {
    explicit Bstr(const QString& s) : p(QStringToBstr(s)) {}
    ~Bstr() { SysFreeString(p); }
    BSTR p;
};

struct LoadTexts {
    QString protocol = QStringLiteral("DCOM");
    QString alias = QStringLiteral("DBZelvar");
    QString server;
    QString user = QStringLiteral("ADMIN");
    QString password = kPassword;
    QString company = QStringLiteral("1");
    QString extra = QStringLiteral("   ");
    QString versionAndDate = QStringLiteral("7.2;2026-12-01");
};

class EntryPoints : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("ZELVAR_PWHASH_LIMITS", "min");
        dir_ = new QTemporaryDir;
        database_ = dir_->filePath(QStringLiteral("demo.sqlite"));
        znmresce::CreateDatabase(database_);
        znmresce::LoadDemoData(database_, kPassword);
        znmresce::RegisterServerClass();
    }
    static void TearDownTestSuite() { delete dir_; }
    void SetUp() override { ASSERT_TRUE(Module::Get().IsLoaded()) << Module::Get().LoadError().toStdString(); }

    LoadTexts Texts() const
    {
        LoadTexts t;
        t.server = database_;
        return t;
    }
    int32_t Load(const LoadTexts& t)
    {
        const Bstr a(t.protocol), b(t.alias), c(t.server), d(t.user), e(t.password), f(t.company), g(t.extra),
            h(t.versionAndDate);
        return Module::Get().Entry<LoadFn>("ZOpLoadDll")(0, a.p, b.p, c.p, d.p, e.p, f.p, g.p, h.p);
    }
    int32_t LoadW(const LoadTexts& t)
    {
        auto w = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
        return Module::Get().Entry<LoadWFn>("ZOpLoadDllW")(0, w(t.protocol), w(t.alias), w(t.server), w(t.user),
                                                            w(t.password), w(t.company), w(t.extra),
                                                            w(t.versionAndDate));
    }
    void Unload() { Module::Get().Entry<VoidFn>("ZOpUnLoadDll")(); }

    static QStringList ModuleObjects()
    {
        QStringList names;
        for (const char* name : {"DtmNmResce", "FrmNmResce", "RptNmResce", "Captura"})
            if (Application()->FindComponent(QLatin1String(name)))
                names << QLatin1String(name);
        return names;
    }
    static QWidget* MainFormWidget(int32_t handle) { return QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle))); }

    static QTemporaryDir* dir_;
    static QString database_;
};

QTemporaryDir* EntryPoints::dir_ = nullptr;
QString EntryPoints::database_;

// Records the order in which watched components go away.
class FreeWatcher : public TComponent {
public:
    void Watch(TComponent* c)
    {
        names_[c] = c->Name();
        c->FreeNotification(this);
    }
    QStringList freed;

protected:
    void Notification(TComponent* c, TOperation op) override
    {
        if (op == TOperation::Remove && names_.contains(c))
            freed << names_.take(c);
    }

private:
    QHash<TComponent*, QString> names_;
};

// Must stay the first test: nothing has been loaded yet.
TEST_F(EntryPoints, UnloadBeforeAnyLoadDoesNothing)
{
    const int before = Application()->ComponentCount();
    Unload();
    EXPECT_EQ(Application()->ComponentCount(), before);
    EXPECT_TRUE(ModuleObjects().isEmpty());
}

TEST_F(EntryPoints, ExportsExactlyTheTwelveEntries)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), ModulePath()});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QSet<QString> exported;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        exported.insert(line.section(u' ', -1));
    const QSet<QString> expected{"ZOpLoadDll",        "ZOpLoadDllW",       "ZOpUnLoadDll",      "getServerGuidNet",
                                 "getServerNameNet",  "getServerPublicT",  "getServerGuidNetW", "getServerNameNetW",
                                 "getServerPublicTW", "CambiarAltura",     "CambiarTamano",     "CambiarTamanoW"};
    EXPECT_EQ(exported, expected);
}

TEST_F(EntryPoints, LoadStoresTheGlobalsCreatesTheFourObjectsAndReturnsTheMainWindow)
{
    const int32_t handle = Load(Texts());
    EXPECT_EQ(ModuleObjects(), QStringList({"DtmNmResce", "FrmNmResce", "RptNmResce", "Captura"}));
    EXPECT_EQ(gStParSrv, database_);
    EXPECT_EQ(gStParUsu, QStringLiteral("ADMIN"));
    EXPECT_EQ(gStParPas, kPassword);
    EXPECT_EQ(gStParEmp, QStringLiteral("1"));
    EXPECT_EQ(gStAliasCnx, QStringLiteral("DBZelvar"));
    EXPECT_EQ(gStProtocolo, QStringLiteral("DCOM"));
    EXPECT_EQ(gStServerGUID, QStringLiteral("{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}"));
    EXPECT_EQ(gStServerName, QStringLiteral("ZNmResce.ZNmResceDmr"));
    EXPECT_EQ(gStServerGUIDNet, QStringLiteral("{BDB01096-E356-4878-BB94-D68EF57166E3}"));
    EXPECT_EQ(gStServerNameNet, QStringLiteral("ZNmResceBD.ZNmResce"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(gStPublicKeyToken).hasMatch());
    EXPECT_EQ(gStVersionCliente, QStringLiteral("7.2"));
    EXPECT_EQ(gStFechaCliente, QStringLiteral("2026-12-01"));
    EXPECT_EQ(gStParHpv, QStringLiteral("   ")) << "blank extra parameters are kept as given";

    QWidget* form = MainFormWidget(handle);
    ASSERT_NE(form, nullptr) << "the handle names an existing window";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("GESTION Y ADMON. REC. HUMANOS - Nómina -  Reserva de Cesantías"));

    FreeWatcher watcher;
    for (const QString& name : ModuleObjects())
        watcher.Watch(Application()->FindComponent(name));
    Unload();
    EXPECT_EQ(watcher.freed, QStringList({"Captura", "RptNmResce", "FrmNmResce", "DtmNmResce"}));
    EXPECT_TRUE(ModuleObjects().isEmpty());
}

TEST_F(EntryPoints, BothLoadEntriesLeaveTheSameGlobals)
{
    LoadTexts texts = Texts();
    texts.extra = QStringLiteral(" uno \"AND x = 1\" dos ");
    auto snapshot = [] {
        return QStringList{gStParSrv,     gStParUsu,        gStParPas,         gStParEmp,         gStParHpv,
                           gStAliasCnx,   gStProtocolo,     gStServerGUID,     gStServerName,     gStServerGUIDNet,
                           gStServerNameNet, gStPublicKeyToken, gStVersionCliente, gStFechaCliente,
                           gSlParams ? gSlParams->CommaText() : QString()};
    };
    Load(texts);
    const QStringList viaBstr = snapshot();
    const QStringList objectsViaBstr = ModuleObjects();
    Unload();
    LoadW(texts);
    EXPECT_EQ(snapshot(), viaBstr);
    EXPECT_EQ(ModuleObjects(), objectsViaBstr);
    EXPECT_EQ(gStParHpv, QStringLiteral("AND x = 1"));
    EXPECT_EQ(gSlParams->ToQStringList(), QStringList({"uno", "AND x = 1", "dos"}));
    Unload();
}

TEST_F(EntryPoints, BlankExtraParametersLeaveTheTokenListAlone)
{
    LoadTexts texts = Texts();
    texts.extra = QStringLiteral("a b");
    Load(texts);
    Unload();
    const TStringList* list = gSlParams.get();
    texts.extra = QStringLiteral(" \t ");
    Load(texts);
    EXPECT_EQ(gSlParams.get(), list);
    EXPECT_EQ(gStParHpv, QStringLiteral(" \t "));
    Unload();
}

TEST_F(EntryPoints, IdentityEntriesHandOutConstants)
{
    const char16_t* out = nullptr;
    auto guidW = Module::Get().Entry<WideFn>("getServerGuidNetW");
    const char16_t* first = guidW(&out);
    EXPECT_EQ(out, first);
    EXPECT_EQ(guidW(&out), first) << "the same address every time";
    EXPECT_EQ(QString::fromUtf16(first), QStringLiteral("{BDB01096-E356-4878-BB94-D68EF57166E3}"));
    EXPECT_EQ(first[38], u'\0');

    BSTR result = QStringToBstr(QStringLiteral("texto anterior"));
    Module::Get().Entry<BstrFn>("getServerNameNet")(&result);
    EXPECT_EQ(BstrToQString(result), QStringLiteral("ZNmResceBD.ZNmResce"));
    EXPECT_EQ(SysStringLen(result), 19u);
    Module::Get().Entry<BstrFn>("getServerPublicT")(&result);
    const char16_t* token = Module::Get().Entry<WideFn>("getServerPublicTW")(&out);
    EXPECT_EQ(BstrToQString(result), QString::fromUtf16(token));
    SysFreeString(result);
}

TEST_F(EntryPoints, IdentityEntriesLeaveANullOutPointerAlone)
{
    for (const char* name : {"getServerGuidNet", "getServerNameNet", "getServerPublicT"})
        Module::Get().Entry<BstrFn>(name)(nullptr);
    for (const char* name : {"getServerGuidNetW", "getServerNameNetW", "getServerPublicTW"}) {
        auto entry = Module::Get().Entry<WideFn>(name);
        const char16_t* out = nullptr;
        const char16_t* text = entry(&out);
        EXPECT_EQ(entry(nullptr), text) << name << ": the same constant, stored nowhere";
    }
}

TEST_F(EntryPoints, ResizeByTextsMatchesResizeByNumbersAndRefusesNonIntegers)
{
    QWidget* form = MainFormWidget(Load(Texts()));
    ASSERT_NE(form, nullptr);
    Module::Get().Entry<SizeFn>("CambiarTamano")(800, 600);
    const QSize byNumbers = form->size();
    Module::Get().Entry<SizeFn>("CambiarTamano")(700, 500);

    const char16_t* w = UStrFromQString(QStringLiteral("800"));
    const char16_t* h = UStrFromQString(QStringLiteral("600"));
    auto resizeW = Module::Get().Entry<SizeWFn>("CambiarTamanoW");
    resizeW(w, h);
    EXPECT_EQ(form->size(), byNumbers);

    const char16_t* bad = UStrFromQString(QStringLiteral("80x"));
    Module::Get().Entry<SizeFn>("CambiarTamano")(700, 500);
    const QSize before = form->size();
    try {
        resizeW(w, bad);
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'80x' is not a valid integer value"));
    }
    EXPECT_EQ(form->size(), before) << "nothing resized";
    EXPECT_EQ(UStrRefCount(w), 1) << "the references are released";
    EXPECT_EQ(UStrRefCount(bad), 1);
    for (const char16_t* s : {w, h, bad})
        UStrRelease(s);
    Unload();
}

// The same module against a znmresce-server on loopback: what it lists is
// what the in-process server lists; a post another host got in first, or
// one the lost server never answered, stays in edit with the user's values
// and says why; once the server is back the same post goes through.
class RemoteModule : public EntryPoints {
protected:
    static void SetUpTestSuite()
    {
        EntryPoints::SetUpTestSuite();
        ztransport::InstallRemoteServers({});
        zelvartest::ServerSettings settings;
        settings.database = database_;
        server_ = new zelvartest::RunningServer(settings);
    }
    static void TearDownTestSuite()
    {
        delete server_;
        EntryPoints::TearDownTestSuite();
    }

    static TDataSet* Requests()
    {
        TComponent* data = Application()->FindComponent(QStringLiteral("DtmNmResce"));
        return data ? dynamic_cast<TDataSet*>(data->FindComponent(QStringLiteral("QryNmResce"))) : nullptr;
    }
    static QString Notice()
    {
        auto* form = dynamic_cast<TfrmFormaMaestro*>(Application()->FindComponent(QStringLiteral("FrmNmResce")));
        return form ? form->Aviso() : QString();
    }
    // Every request the dataset lists, one text line each.
    static QStringList Listed(TDataSet& requests)
    {
        QStringList lines;
        for (requests.First(); !requests.Eof(); requests.Next()) {
            QStringList values;
            for (const char* name : {"COD_EMPR", "RMT_COCE", "COD_EMPL", "NRO_CONT", "VAL_RESE", "FEC_RESE", "OBS_ERVA"})
                values << requests.FieldByName(QLatin1String(name))->AsString();
            lines << values.join(u'|');
        }
        requests.First();
        return lines;
    }
    // Another host changes the first request's note behind the module's back.
    static void ChangeFirstRequestElsewhere(const QString& note)
    {
        const zdb::ServerLogin login{QStringLiteral("DCOM"), QStringLiteral("DBZelvar"), server_->address(),
                                     QStringLiteral("ADMIN"), kPassword};
        ztransport::RemoteAppServer other(*zdb::ParseServerAddress(server_->address()), {},
                                          QString::fromLatin1(znmresce::kServerProgId), QString(), login);
        zdb::IProvider* provider = other.provider(QStringLiteral("DtsPNmResce"));
        const zdb::RowSet rows = provider->fetch({QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE"), {}});
        const QStringList columns = rows.columnNames();
        QVariantList changed = rows.rows.first();
        changed[columns.indexOf(QStringLiteral("OBS_ERVA"))] = note;
        const QList<zdb::ApplyResult> results =
            provider->apply({{zdb::ChangeKind::Update, columns, rows.rows.first(), changed}});
        ASSERT_TRUE(results.size() == 1 && results[0].ok);
    }

    static zelvartest::RunningServer* server_;
};

zelvartest::RunningServer* RemoteModule::server_ = nullptr;

TEST_F(RemoteModule, ListsEditsAndConflictsAsInProcessAndKeepsTheEditWhenTheServerIsLost)
{
    Load(Texts());
    ASSERT_NE(Requests(), nullptr);
    const QStringList inProcess = Listed(*Requests());
    Unload();

    LoadTexts remote = Texts();
    remote.server = server_->address();
    Load(remote);
    TDataSet* requests = Requests();
    ASSERT_NE(requests, nullptr);
    ASSERT_FALSE(inProcess.isEmpty());
    EXPECT_EQ(Listed(*requests), inProcess);

    auto editNote = [&](const QString& note) {
        requests->First();
        requests->Edit();
        requests->FieldByName(QStringLiteral("OBS_ERVA"))->SetAsString(note);
    };
    auto firstNoteOnServer = [&] {
        requests->Close();
        requests->Open();
        return requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString();
    };
    editNote(QStringLiteral("nota remota"));
    requests->Post();
    EXPECT_EQ(requests->State(), TDataSetState::Browse);
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("nota remota"));

    ChangeFirstRequestElsewhere(QStringLiteral("la otra terminal"));
    editNote(QStringLiteral("llega tarde"));
    EXPECT_THROW(requests->Post(), EAbort);
    EXPECT_EQ(requests->State(), TDataSetState::Edit);
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("llega tarde"));
    EXPECT_EQ(Notice(), QStringLiteral("Registro no grabado: La solicitud fue modificada o eliminada por otro usuario. "
                                       "Vuelva a consultar los datos antes de guardar."));
    requests->Cancel();
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("la otra terminal"));

    editNote(QStringLiteral("sin servidor"));
    server_->kill();
    EXPECT_THROW(requests->Post(), EAbort);
    EXPECT_EQ(requests->State(), TDataSetState::Edit);
    EXPECT_EQ(requests->FieldByName(QStringLiteral("OBS_ERVA"))->AsString(), QStringLiteral("sin servidor"));
    EXPECT_TRUE(Notice().startsWith(QStringLiteral("Registro no grabado: Sin conexión con el servidor %1: ")
                                        .arg(server_->address())))
        << Notice().toStdString();

    server_->restart();
    requests->Post();
    EXPECT_EQ(requests->State(), TDataSetState::Browse);
    EXPECT_EQ(firstNoteOnServer(), QStringLiteral("sin servidor")) << "the next post logs in again and goes through";
    Unload();
}

} // namespace
