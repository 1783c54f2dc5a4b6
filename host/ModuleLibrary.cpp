/*
 * Opens a shared library and binds its four entry points, so an object that finishes construction
 * has them all. The pointers are usable only while the object lives, since the destructor closes
 * the library.
 */
#include "host/ModuleLibrary.h"

#include "platform/rtl/Exceptions.h"

#include <dlfcn.h>

ModuleLibrary::ModuleLibrary(const QString& path)
{
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception(QStringLiteral("No se pudo cargar el módulo %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
    ZOpLoadDll = reinterpret_cast<LoadFn>(resolve("ZOpLoadDll"));
    ZOpLoadDllW = reinterpret_cast<LoadWFn>(resolve("ZOpLoadDllW"));
    ZOpUnLoadDll = reinterpret_cast<UnloadFn>(resolve("ZOpUnLoadDll"));
    CambiarTamano = reinterpret_cast<ResizeFn>(resolve("CambiarTamano"));
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* ModuleLibrary::resolve(const char* name)
{
    void* symbol = dlsym(handle_, name);
    if (!symbol) {
        // A throwing constructor never gets its destructor run, so the library is closed here.
        dlclose(handle_);
        handle_ = nullptr;
        throw Exception(QStringLiteral("El módulo no exporta %1").arg(QLatin1String(name)));
    }
    return symbol;
}
