#pragma once

// Push buttons. A click sets the form's modal result from the button's
// before its handler runs; a modal form closes once the handler returns.

#include "platform/vcl/Control.h"
#include "platform/vcl/ModalResult.h"

#include <QIcon>
#include <QPixmap>

class QPushButton;

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    // Enter clicks the default button, Escape the cancel button of the form.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel) { cancel_ = isCancel; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }

    // Runs the click as a user's click does, modal result included.
    virtual void Click();

    TNotifyEvent OnClick;

protected:
    QPushButton* Button() const;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// A button with a picture beside its caption.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner = nullptr) : TButton(owner) {}

    const QPixmap& Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);

private:
    QPixmap glyph_;
};
