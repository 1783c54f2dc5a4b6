// A host that outlives its module: it keeps the master-form package loaded,
// loads Vintrel.odzl, lets the module write the shared globals (load, main
// form, lookup dialog), unloads and dlcloses it, then reads and replaces the
// globals and exits, so that the package's destructors run too.
//
// Usage: package_host <module> <database> <password>. Prints the globals it
// read, one per line; exit code 0 when everything ran, 3 when the module
// stayed mapped after dlclose (then the run proves nothing).

#include "platform/db/DataSet.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/WideStrings.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/SpeedButton.h"
#include "server/Registration.h"

#include <QApplication>
#include <cstdio>
#include <dlfcn.h>

namespace {

using LoadFn = int32_t (*)(int32_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
using UnloadFn = void (*)();

struct Bstr {
    explicit Bstr(const QString& s) : p(QStringToBstr(s)) {}
    ~Bstr() { SysFreeString(p); }
    BSTR p;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "package_host: %s\n", what);
    return 2;
}

void Print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// Opens the lookup dialog of the withdrawal code on a new request and
// cancels it: the dialog fills in a blank short date format on the way.
bool RunLookupDialog()
{
    TComponent* data = Application()->FindComponent(QStringLiteral("DtmNmResce"));
    TComponent* form = Application()->FindComponent(QStringLiteral("FrmNmResce"));
    auto* requests = data ? dynamic_cast<TDataSet*>(data->FindComponent(QStringLiteral("QryNmResce"))) : nullptr;
    auto* button = form ? dynamic_cast<TSpeedButton*>(form->FindComponent(QStringLiteral("ZPField1"))) : nullptr;
    if (!requests || !button)
        return false;
    FormatSettings().ShortDateFormat = QString(u' ');
    const TScriptedInteraction seam;
    Interaction().QueueModal(TInteraction::ClickButton(QStringLiteral("BitBtn2")));
    requests->Insert();
    button->Click();
    requests->Cancel();
    return Interaction().PendingModals() == 0 && Interaction().Problems().isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return Fail("usage: package_host <module> <database> <password>");
    znmresce::RegisterServerClass();
    Application()->SetTag(1);

    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return Fail(dlerror());
    auto load = reinterpret_cast<LoadFn>(dlsym(module, "ZOpLoadDll"));
    auto unload = reinterpret_cast<UnloadFn>(dlsym(module, "ZOpUnLoadDll"));
    if (!load || !unload)
        return Fail("entry points missing");
    {
        const Bstr protocol(QStringLiteral("DCOM")), alias(QStringLiteral("DBZelvar")),
            server(QString::fromLocal8Bit(argv[2])), user(QStringLiteral("ADMIN")),
            password(QString::fromLocal8Bit(argv[3])), company(QStringLiteral("1")),
            extra(QStringLiteral("uno \"AND x = 1\"")), version(QStringLiteral("7.2;2026-12-01"));
        load(0, protocol.p, alias.p, server.p, user.p, password.p, company.p, extra.p, version.p);
    }
    const bool dialogRan = RunLookupDialog();
    unload();
    if (!dialogRan)
        return Fail("the lookup dialog did not run");
    dlclose(module);
    if (dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD))
        return 3;

    Print(gStNombProg);
    Print(gStCampoLlave);
    Print(FormatSettings().ShortDateFormat);
    Print(gSlParams ? gSlParams->CommaText() : QStringLiteral("(none)"));
    Print(gStParHpv);

    gStNombProg = QStringLiteral("ZOtro");
    gStCampoLlave = QStringLiteral("COD_OTRO");
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    gSlParams = std::make_unique<TStringList>(QStringList{QStringLiteral("nuevo")});
    Print(gSlParams->CommaText());
    return 0;
}
