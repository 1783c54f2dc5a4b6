/*
 * Gives host-side tests one way into the module: Module opens it once, on the first Get(), and
 * Load and Unload call its exported entries through looked-up addresses. The remaining functions
 * find what a load created, by window handle or by component name, and answer null or an empty
 * text when it isn't there.
 */
#include "tests/host/HostFixture.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Component.h"
#include "platform/suite/frm/FormaMaestro.h"
#include "platform/vcl/Application.h"

#include <QWidget>
#include <dlfcn.h>

namespace hosttest {

namespace {

using LoadFn = int32_t (*)(int32_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
using VoidFn = void (*)();

} // namespace

QString ModulePath() { return qEnvironmentVariable("ZELVAR_BINARY_DIR") + QStringLiteral("/lib/Vintrel.odzl"); }

Module& Module::Get()
{
    static Module module;
    return module;
}

// RTLD_NOW resolves all function symbols at once, so a missing one shows up here in loadError_ and
// not in the middle of a test.
Module::Module() : handle_(dlopen(ModulePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        loadError_ = QString::fromLocal8Bit(dlerror());
}

void* Module::lookUp(const char* name) const { return dlsym(handle_, name); }

int32_t Load(const LoadTexts& t)
{
    // These locals own the strings until the function returns, so they stay valid for the whole
    // call and are freed afterwards.
    const Bstr a(t.protocol), b(t.alias), c(t.server), d(t.user), e(t.password), f(t.company), g(t.extra),
        h(t.versionAndDate);
    return Module::Get().Entry<LoadFn>("ZOpLoadDll")(0, a.p, b.p, c.p, d.p, e.p, f.p, g.p, h.p);
}

void Unload() { Module::Get().Entry<VoidFn>("ZOpUnLoadDll")(); }

QWidget* MainFormWidget(int32_t handle)
{
    // Going through uint32_t stops sign extension: with a 64-bit WId, a handle of -1 becomes
    // 0xFFFFFFFF, not sixteen F digits.
    return QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle)));
}

TComponent* ModuleComponent(const QString& owner, const QString& name)
{
    TComponent* found = Application()->FindComponent(owner);
    return found ? found->FindComponent(name) : nullptr;
}

TDataSet* Requests()
{
    return dynamic_cast<TDataSet*>(ModuleComponent(QStringLiteral("DtmNmResce"), QStringLiteral("QryNmResce")));
}

QString Notice()
{
    auto* form = dynamic_cast<TfrmFormaMaestro*>(Application()->FindComponent(QStringLiteral("FrmNmResce")));
    return form ? form->Notice() : QString();
}

} // namespace hosttest
