/*
 * Turns the host's load call into global settings, creates the module's forms and returns the main
 * form's window handle. The BSTR and the wide-text load entries convert their arguments into the
 * same record, so both follow one path. Settings are stored before the forms are created, so that
 * code run during creation can read them. Unloading deletes the four objects in the reverse order
 * of their creation, and the remaining entries hand out server identities or resize the loaded
 * form.
 */
#include "module/Vintrel.h"

#include "data/DNmResce.h"
#include "forms/UNmResce.h"
#include "lookup/DLLUFORM.h"
#include "module/ParsearParametros.h"
#include "module/ServerIdentity.h"
#include "platform/rtl/RuntimeStrings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "reports/RNmResce.h"

TfrmFormaMaestro* gFrmMaestro = nullptr;

namespace {

struct LoadArguments {
    QString protocol, alias, server, user, password, company, extra, versionAndDate;
};

void StoreGlobals(const LoadArguments& a)
{
    gStParSrv = a.server;
    gStParUsu = a.user;
    gStParPas = a.password;
    gStParEmp = a.company;
    gStParHpv = a.extra;
    gStAliasCnx = a.alias;
    // Parsing rewrites gStParHpv itself: the text 5 "AND A=1" X leaves AND A=1 there. A blank text
    // skips the parser and is kept as it came.
    if (!Trim(gStParHpv).isEmpty())
        ParsearParametros(gStParHpv);
    gStProtocolo = a.protocol;
    gStServerGUID = QString::fromUtf16(vintrel::kServerGUID);
    gStServerName = QString::fromUtf16(vintrel::kServerName);
    gStServerGUIDNet = QString::fromUtf16(vintrel::kServerGUIDNet);
    gStServerNameNet = QString::fromUtf16(vintrel::kServerNameNet);
    gStPublicKeyToken = QString::fromUtf16(vintrel::kPublicKeyToken);
    const QStringList parts = SplitString(a.versionAndDate, QStringLiteral(";"), 2);
    // value() yields an empty string for a missing part, so a text without a date leaves
    // gStFechaCliente empty.
    gStVersionCliente = parts.value(0);
    gStFechaCliente = parts.value(1);
}

int32_t Load(const LoadArguments& arguments)
{
    StoreGlobals(arguments);
    // Must run before the handle is read, because it is what sets gFrmMaestro.
    CrearFormas();
    return gFrmMaestro->Handle();
}

// A null out-pointer leaves nothing to store into: the entry does nothing.
void ReplaceBstr(BSTR* result, const char16_t* text)
{
    if (!result)
        return;
    // The old string is released first, so the caller must pass the address of a null or a valid
    // BSTR. The new string is the caller's to free.
    SysFreeString(*result);
    *result = SysAllocString(text);
}

// Gives the same pointer through the return value and, if present, through out. The text is a
// constant, so callers must not free it.
const char16_t* HandOut(const char16_t** out, const char16_t* text)
{
    if (out)
        *out = text;
    return text;
}

template <class T>
void FreeAndNil(T*& object)
{
    delete object;
    object = nullptr;
}

} // namespace

void CrearFormas()
{
    Application()->CreateForm(DtmNmResce);
    Application()->CreateForm(FrmNmResce);
    Application()->CreateForm(RptNmResce);
    Application()->CreateForm(Captura);
    // Comes after the CreateForm calls, since FrmNmResce has no form to point at before them.
    gFrmMaestro = FrmNmResce;
}

extern "C" int32_t ZOpLoadDll(int32_t, BSTR protocol, BSTR alias, BSTR server, BSTR user, BSTR password,
                              BSTR company, BSTR extra, BSTR versionAndDate)
{
    return Load({BstrToQString(protocol), BstrToQString(alias), BstrToQString(server), BstrToQString(user),
                 BstrToQString(password), BstrToQString(company), BstrToQString(extra),
                 BstrToQString(versionAndDate)});
}

extern "C" int32_t ZOpLoadDllW(int32_t, const char16_t* protocol, const char16_t* alias, const char16_t* server,
                               const char16_t* user, const char16_t* password, const char16_t* company,
                               const char16_t* extra, const char16_t* versionAndDate)
{
    return Load({WideToQString(protocol), WideToQString(alias), WideToQString(server), WideToQString(user),
                 WideToQString(password), WideToQString(company), WideToQString(extra),
                 WideToQString(versionAndDate)});
}

extern "C" void ZOpUnLoadDll(void)
{
    // Each object is tested and its pointer cleared, so a second unload finds nothing left to
    // delete.
    if (Captura)
        FreeAndNil(Captura);
    if (RptNmResce)
        FreeAndNil(RptNmResce);
    if (FrmNmResce) {
        FrmNmResce->Close();
        // The second pointer to the form is dropped before the form is deleted, so the resize
        // entries cannot reach a deleted object.
        gFrmMaestro = nullptr;
        FreeAndNil(FrmNmResce);
    }
    if (DtmNmResce)
        FreeAndNil(DtmNmResce);
}

extern "C" void getServerGuidNet(BSTR* result) { ReplaceBstr(result, vintrel::kServerGUIDNet); }
extern "C" void getServerNameNet(BSTR* result) { ReplaceBstr(result, vintrel::kServerNameNet); }
extern "C" void getServerPublicT(BSTR* result) { ReplaceBstr(result, vintrel::kPublicKeyToken); }

extern "C" const char16_t* getServerGuidNetW(const char16_t** out) { return HandOut(out, vintrel::kServerGUIDNet); }
extern "C" const char16_t* getServerNameNetW(const char16_t** out) { return HandOut(out, vintrel::kServerNameNet); }
extern "C" const char16_t* getServerPublicTW(const char16_t** out) { return HandOut(out, vintrel::kPublicKeyToken); }

// The resize entries are only called between a load and its unload; outside
// that window there is no form to resize and they do nothing.
extern "C" void CambiarAltura(int32_t height)
{
    if (gFrmMaestro)
        gFrmMaestro->CambiarAltura(height);
}

extern "C" void CambiarTamano(int32_t first, int32_t second)
{
    if (gFrmMaestro)
        gFrmMaestro->CambiarTamano(first, second);
}

extern "C" void CambiarTamanoW(const char16_t* first, const char16_t* second)
{
    const UStrRef holdFirst(first);
    const UStrRef holdSecond(second);
    // Both numbers are read before the form is touched; the integer entry then tests whether a
    // form is loaded.
    const int32_t a = StrToInt(UStrToQString(first));
    const int32_t b = StrToInt(UStrToQString(second));
    CambiarTamano(a, b);
}
