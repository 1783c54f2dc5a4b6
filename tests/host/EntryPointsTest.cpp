// Drives Vintrel.odzl as the suite's host does: dlopen, the exported entries,
// the objects the load creates and what the unload frees.

#include "tests/host/HostFixture.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RuntimeStrings.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/Registration.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using hosttest::kPassword;
using hosttest::LoadTexts;
using hosttest::Module;
using LoadWFn = int32_t (*)(int32_t, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                            const char16_t*, const char16_t*, const char16_t*, const char16_t*);
using BstrFn = void (*)(BSTR*);
using WideFn = const char16_t* (*)(const char16_t**);
using SizeFn = void (*)(int32_t, int32_t);
using SizeWFn = void (*)(const char16_t*, const char16_t*);

// The tests share one demo database, one registered server class and one loaded module, so globals
// and objects left by a test are visible to the next. Tests that load therefore unload before they
// end.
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
    // Deleting the QTemporaryDir also removes the directory from disk, with the database in it.
    static void TearDownTestSuite() { delete dir_; }
    // A fatal failure in SetUp keeps the test body from running, so the bodies can take the module
    // as loaded.
    void SetUp() override { ASSERT_TRUE(Module::Get().IsLoaded()) << Module::Get().LoadError().toStdString(); }

    LoadTexts Texts() const
    {
        LoadTexts t;
        t.server = database_;
        return t;
    }
    static int32_t Load(const LoadTexts& t) { return hosttest::Load(t); }
    int32_t LoadW(const LoadTexts& t)
    {
        // utf16() points into the QString's own buffer, so the pointers hold only while t lives
        // and is unchanged. The caller's t outlasts the call, and no copy has to be freed.
        auto w = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
        return Module::Get().Entry<LoadWFn>("ZOpLoadDllW")(0, w(t.protocol), w(t.alias), w(t.server), w(t.user),
                                                            w(t.password), w(t.company), w(t.extra),
                                                            w(t.versionAndDate));
    }
    static void Unload() { hosttest::Unload(); }

    // Names come back in the order of the list below, not in the order of creation; a comparison
    // with the result proves presence only.
    static QStringList ModuleObjects()
    {
        QStringList names;
        for (const char* name : {"DtmNmResce", "FrmNmResce", "RptNmResce", "Captura"})
            if (Application()->FindComponent(QLatin1String(name)))
                names << QLatin1String(name);
        return names;
    }
    static QWidget* MainFormWidget(int32_t handle) { return hosttest::MainFormWidget(handle); }

    static QTemporaryDir* dir_;
    static QString database_;
};

QTemporaryDir* EntryPoints::dir_ = nullptr;
QString EntryPoints::database_;

// Records the order in which watched components go away.
class FreeWatcher : public TComponent {
public:
    // Notes the name up front and asks the component to report its own destruction, which arrives
    // in Notification. The watcher must be attached before the unload it is to observe.
    void Watch(TComponent* c)
    {
        names_[c] = c->Name();
        c->FreeNotification(this);
    }
    QStringList freed;

protected:
    void Notification(TComponent* c, TOperation op) override
    {
        // Reacts to watched components only. take() drops the entry as it reads the name, so a
        // component is listed once even if it is reported again.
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
    // Reads the dynamic symbol table with undefined symbols left out, so what the module imports
    // doesn't count as exported.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), hosttest::ModulePath()});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QSet<QString> exported;
    // The name is the last field: a line such as "0000000000001130 T ZOpLoadDll" gives
    // "ZOpLoadDll".
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        exported.insert(line.section(u' ', -1));
    const QSet<QString> expected{"ZOpLoadDll",        "ZOpLoadDllW",       "ZOpUnLoadDll",      "getServerGuidNet",
                                 "getServerNameNet",  "getServerPublicT",  "getServerGuidNetW", "getServerNameNetW",
                                 "getServerPublicTW", "CambiarAltura",     "CambiarTamano",     "CambiarTamanoW"};
    // Set equality works both ways: an extra exported symbol fails the test just as a missing one
    // does.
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
    // The token is checked by its shape only, 16 lowercase hexadecimal digits, so a different key
    // doesn't break the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(gStPublicKeyToken).hasMatch());
    // Version and date arrive as one text, "7.2;2026-12-01", and are split at the semicolon.
    EXPECT_EQ(gStVersionCliente, QStringLiteral("7.2"));
    EXPECT_EQ(gStFechaCliente, QStringLiteral("2026-12-01"));
    EXPECT_EQ(gStParHpv, QStringLiteral("   ")) << "blank extra parameters are kept as given";

    QWidget* form = MainFormWidget(handle);
    ASSERT_NE(form, nullptr) << "the handle names an existing window";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("GESTION Y ADMON. REC. HUMANOS - Nómina -  Reserva de Cesantías"));

    // Attached after the load and before the unload, while the four objects exist. The expected
    // order of freeing is the reverse of the list checked at the top of this test.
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
    // Gathers the globals as values, so the copy taken after the first load survives the second.
    // gSlParams may be null and then counts as an empty text.
    auto snapshot = [] {
        return QStringList{gStParSrv,     gStParUsu,        gStParPas,         gStParEmp,         gStParHpv,
                           gStAliasCnx,   gStProtocolo,     gStServerGUID,     gStServerName,     gStServerGUIDNet,
                           gStServerNameNet, gStPublicKeyToken, gStVersionCliente, gStFechaCliente,
                           gSlParams ? gSlParams->CommaText() : QString()};
    };
    Load(texts);
    const QStringList viaBstr = snapshot();
    const QStringList objectsViaBstr = ModuleObjects();
    // The first load is undone before the second, so the objects found afterwards come from the
    // wide entry.
    Unload();
    LoadW(texts);
    EXPECT_EQ(snapshot(), viaBstr);
    EXPECT_EQ(ModuleObjects(), objectsViaBstr);
    // The extra text splits into three tokens at the blanks outside the quotes: uno, AND x = 1 and
    // dos. gStParHpv receives the middle one, without its quotes.
    EXPECT_EQ(gStParHpv, QStringLiteral("AND x = 1"));
    EXPECT_EQ(gSlParams->ToQStringList(), QStringList({"uno", "AND x = 1", "dos"}));
    Unload();
}

// A first load with "a b" creates the token list, and a second with only blanks must not replace
// it, although gStParHpv does take the blank text as given.
TEST_F(EntryPoints, BlankExtraParametersLeaveTheTokenListAlone)
{
    LoadTexts texts = Texts();
    texts.extra = QStringLiteral("a b");
    Load(texts);
    Unload();
    // Keeps the address, not the contents, because the check below is about the list object being
    // the same one. It is read after Unload, so the list has to outlive the module's objects.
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
    // The wide entries answer twice, through the return value and through the out pointer, and
    // both must give the same address. The text is the module's own, so nothing here frees it.
    const char16_t* first = guidW(&out);
    EXPECT_EQ(out, first);
    EXPECT_EQ(guidW(&out), first) << "the same address every time";
    EXPECT_EQ(QString::fromUtf16(first), QStringLiteral("{BDB01096-E356-4878-BB94-D68EF57166E3}"));
    // 36 characters of GUID and two braces take indexes 0 to 37, so index 38 must hold the
    // terminator.
    EXPECT_EQ(first[38], u'\0');

    // Starts with a text already in the BSTR, to show that the entry replaces what it finds
    // instead of needing an empty variable.
    BSTR result = QStringToBstr(QStringLiteral("texto anterior"));
    Module::Get().Entry<BstrFn>("getServerNameNet")(&result);
    EXPECT_EQ(BstrToQString(result), QStringLiteral("ZNmResceBD.ZNmResce"));
    // "ZNmResceBD" is 10 characters, the dot 1 and "ZNmResce" 8, which makes 19.
    EXPECT_EQ(SysStringLen(result), 19u);
    Module::Get().Entry<BstrFn>("getServerPublicT")(&result);
    const char16_t* token = Module::Get().Entry<WideFn>("getServerPublicTW")(&out);
    EXPECT_EQ(BstrToQString(result), QString::fromUtf16(token));
    // The BSTR belongs to the caller, so the last text handed out is freed here.
    SysFreeString(result);
}

TEST_F(EntryPoints, IdentityEntriesLeaveANullOutPointerAlone)
{
    // These entries return nothing to compare; coming back from the call with a null pointer is
    // the whole check.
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
    // The size the form really took is kept as the reference, so the comparison doesn't depend on
    // it being exactly 800 by 600.
    const QSize byNumbers = form->size();
    // Moves the form away from the reference size; otherwise a text entry that did nothing would
    // pass.
    Module::Get().Entry<SizeFn>("CambiarTamano")(700, 500);

    const char16_t* w = UStrFromQString(QStringLiteral("800"));
    const char16_t* h = UStrFromQString(QStringLiteral("600"));
    auto resizeW = Module::Get().Entry<SizeWFn>("CambiarTamanoW");
    resizeW(w, h);
    EXPECT_EQ(form->size(), byNumbers);

    // The width is valid and only the height is bad, so the unchanged size below shows that both
    // texts are converted before the form is touched.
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
    // A count of 1 is this test's own reference: the entry gave back whatever it took, even when
    // the conversion threw.
    EXPECT_EQ(UStrRefCount(w), 1) << "the references are released";
    EXPECT_EQ(UStrRefCount(bad), 1);
    // Drops those last references, which frees the three strings.
    for (const char16_t* s : {w, h, bad})
        UStrRelease(s);
    Unload();
}

} // namespace
