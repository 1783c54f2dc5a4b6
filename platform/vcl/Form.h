#pragma once

// A form: a top-level window (a QDialog, so it can run modally) whose client
// area holds the child controls. Construction is two-phase: the creator
// builds the component tree, then calls AfterConstruction, which runs the
// creation event (TApplication::CreateForm does both).

#include "platform/vcl/Control.h"
#include "platform/vcl/ModalResult.h"

#include <cstdint>

class TButton;
class TMainMenu;
class TFormWidget;

enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;

    // Runs the creation event (DoCreate); an error passes to the creator.
    virtual void AfterConstruction();

    QWidget* ClientWidget() const override;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void SetBounds(int left, int top, int width, int height) override;
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    void SetVisible(bool visible) override;
    void Show();
    // Shows the form modally and returns the modal result that closed it.
    int ShowModal();
    // A modal form ends with mrCancel; a shown form is hidden.
    void Close();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    // While modal, a result other than mrNone closes the form once the
    // current event has been handled.
    void SetModalResult(TModalResult result);
    // Ends the modal run now when a modal result is set (after a button's click).
    void CheckModalResult();

    // The native window id as a 32-bit integer; creates the window when needed.
    int32_t Handle();
    // Moves the form into `host` as a child widget (nullptr: back to a window).
    void SetParentWidget(QWidget* host);

    // The enabled, visible Default / Cancel button, or nullptr.
    TButton* DefaultButton() const;
    TButton* CancelButton() const;
    // Rebuilds Qt's focus chain from the TabOrder of every control.
    void UpdateTabChain();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;

protected:
    virtual void DoCreate();
    virtual void DoShow();

private:
    friend class TFormWidget;
    TFormWidget* FormWidget() const;
    void ApplyBorderStyle();
    void ApplyPosition();
    int MenuHeight() const;
    void HandleKey(int key, bool& handled);
    TButton* FindButton(bool cancel) const;

    QPointer<QWidget> client_;
    QString caption_;
    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TReference<TMainMenu> menu_{this};
    bool modal_ = false;
    int modalSession_ = 0;
    TModalResult modalResult_ = mrNone;
};
