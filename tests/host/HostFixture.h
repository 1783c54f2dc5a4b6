#pragma once

// Vintrel.odzl loaded with dlopen as the suite's host loads it, once for the
// whole test program: its exported entries, the load's texts, and the
// module's objects as a host finds them (by name, through the platform's
// classes).

#include "platform/rtl/WideStrings.h"

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

class QWidget;
class TComponent;
class TDataSet;

namespace hosttest {

inline const QString kPassword = QStringLiteral("clave-demo");

QString ModulePath();

class Module {
public:
    static Module& Get();
    bool IsLoaded() const { return handle_ != nullptr; }
    const QString& LoadError() const { return loadError_; }

    // A missing entry throws, so the test fails instead of calling nothing.
    template <class F>
    F Entry(const char* name)
    {
        void* symbol = handle_ ? lookUp(name) : nullptr;
        if (!symbol)
            throw std::runtime_error(std::string("entry not exported: ") + name);
        return reinterpret_cast<F>(symbol);
    }

private:
    Module();
    void* lookUp(const char* name) const;
    void* handle_;
    QString loadError_;
};

struct Bstr {
    explicit Bstr(const QString& s) : p(QStringToBstr(s)) {}
    ~Bstr() { SysFreeString(p); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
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

// ZOpLoadDll and ZOpUnLoadDll.
int32_t Load(const LoadTexts& texts);
void Unload();

// The window whose handle the load answered.
QWidget* MainFormWidget(int32_t handle);

// A component the load made, found by its owner's name and its own.
TComponent* ModuleComponent(const QString& owner, const QString& name);
// The data module's requests, QryNmResce.
TDataSet* Requests();
// The main form's notice line.
QString Notice();

} // namespace hosttest
