#pragma once

// The module's entry points, called by the suite's host. The library exports
// exactly these names (see Vintrel.map); this platform has one calling
// convention and no export ordinals.

#include "platform/rtl/WideStrings.h"

#include <cstdint>

class TfrmFormaMaestro;

// The main form again, typed as the master form: what the load and resize
// entries work on.
extern TfrmFormaMaestro* gFrmMaestro;

extern "C" {
int32_t ZOpLoadDll(int32_t reserved, BSTR protocol, BSTR alias, BSTR server, BSTR user, BSTR password,
                   BSTR company, BSTR extra, BSTR versionAndDate);
int32_t ZOpLoadDllW(int32_t reserved, const char16_t* protocol, const char16_t* alias, const char16_t* server,
                    const char16_t* user, const char16_t* password, const char16_t* company,
                    const char16_t* extra, const char16_t* versionAndDate);
void ZOpUnLoadDll(void);

void getServerGuidNet(BSTR* result);
void getServerNameNet(BSTR* result);
void getServerPublicT(BSTR* result);
const char16_t* getServerGuidNetW(const char16_t** out);
const char16_t* getServerNameNetW(const char16_t** out);
const char16_t* getServerPublicTW(const char16_t** out);

void CambiarAltura(int32_t height);
void CambiarTamano(int32_t first, int32_t second);
// Both texts are runtime strings.
void CambiarTamanoW(const char16_t* first, const char16_t* second);
}

// Creates the module's four objects, owned by the application object.
void CrearFormas();
