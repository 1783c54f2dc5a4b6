#pragma once

// The modal notes window: "MemNota" (the note), "BtnGuardar" (stores the
// note through the given action, then closes with mrOk; a failing store
// leaves the window open) and "BtnCerrar" (mrCancel).

#include "platform/vcl/Form.h"

#include <QString>
#include <functional>

class TMemo;

class TZNotasDialog : public TForm {
public:
    using TGuardar = std::function<void(const QString& nota)>;

    TZNotasDialog(TComponent* owner, const QString& caption, const QString& nota, TGuardar guardar);

    QString Nota() const;
    TMemo* Memo() const { return memo_; }

private:
    TMemo* memo_ = nullptr;
    TGuardar guardar_;
};
