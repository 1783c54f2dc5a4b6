#pragma once

// The modal notes window: "MemNote" (the note), "BtnGuardar" (stores the
// note through the given action, then closes with mrOk; a failing store
// leaves the window open) and "BtnCerrar" (mrCancel).

#include "platform/vcl/Form.h"

#include <QString>
#include <functional>

class TMemo;

class TNoteDialog : public TForm {
public:
    using TSaveNote = std::function<void(const QString& note)>;

    TNoteDialog(TComponent* owner, const QString& caption, const QString& note, TSaveNote save);

    QString Note() const;
    TMemo* Memo() const { return memo_; }

private:
    TMemo* memo_ = nullptr;
    TSaveNote save_;
};
