#pragma once

// The severance-reserve module loaded at run time, as the suite's host loads
// its plug-ins: the library and its entry points.

#include "platform/rtl/WideStrings.h"

#include <QString>
#include <cstdint>

class ModuleLibrary {
public:
    using LoadFn = int32_t (*)(int32_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
    using LoadWFn = int32_t (*)(int32_t, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                const char16_t*, const char16_t*, const char16_t*, const char16_t*);
    using UnloadFn = void (*)();
    using ResizeFn = void (*)(int32_t, int32_t);

    // Throws Exception with the loader's message when the library or one of
    // its entries cannot be found.
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    LoadFn ZOpLoadDll = nullptr;
    LoadWFn ZOpLoadDllW = nullptr;
    UnloadFn ZOpUnLoadDll = nullptr;
    ResizeFn CambiarTamano = nullptr;

private:
    void* resolve(const char* name);

    void* handle_ = nullptr;
};
