#pragma once

// The application object shared by the host and the module: one instance per
// process (it lives in this shared library), standing beside the process's
// QApplication. Its Tag is the current company code; it owns the forms made
// with CreateForm and reports the errors of event handlers.

#include "platform/rtl/Component.h"
#include "platform/rtl/Fixups.h"

#include <QString>
#include <exception>
#include <functional>

class TApplication : public TComponent {
public:
    // Creates T owned by the application, stores it in `ref`, then runs its
    // AfterConstruction, so a creation event already finds the variable set.
    // When AfterConstruction throws, the instance is freed, `ref` is reset and
    // the error passes to the caller.
    template <class T>
    void CreateForm(T*& ref)
    {
        ref = new T(this);
        // References of other roots to this one's components resolve now
        // that its component tree exists, before its creation event runs.
        ResolveGlobalFixups(ref);
        if constexpr (requires { ref->AfterConstruction(); }) {
            try {
                ref->AfterConstruction();
            } catch (...) {
                delete ref;
                ref = nullptr;
                throw;
            }
        }
    }

    // Shows the error's message in a message box; EAbort shows nothing. When
    // OnException is set, it is called instead.
    void HandleException(const std::exception& error);
    std::function<void(const std::exception&)> OnException;

    QString Title() const;
    void SetTitle(const QString& title) { title_ = title; }

    // Frees every component the application still owns (its forms), last first.
    void DestroyComponents();
    void ProcessMessages();

private:
    friend TApplication* Application();
    TApplication();

    QString title_;
};

// The one application object. Requires a QApplication in the process.
TApplication* Application();

// Runs an event handler so that no exception reaches Qt's event loop: an error
// goes to Application()->HandleException. Returns false when the handler failed.
bool RunHandler(const std::function<void()>& handler);
