#pragma once

// The host's own window: shows the module's main form inside it and tells
// the module about every resize of the space it gives the form.

#include "host/ModuleLibrary.h"

#include <QPointer>
#include <QWidget>

class HostWindow : public QWidget {
public:
    explicit HostWindow(ModuleLibrary& module);

    // Finds the module's form by the native handle the load entry returned
    // and puts it inside this window. Throws Exception when no window has
    // that handle.
    void Embed(int32_t handle);
    // Gives the module's form back before the module is unloaded.
    void Release();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ModuleLibrary& module_;
    QPointer<QWidget> form_;
};
