#pragma once

// Message boxes and the printer set-up dialog. In production they are real
// Qt dialogs; with the interaction seam scripted (Interaction.h) they are
// recorded and answered from its queue.

#include "platform/rtl/Component.h"
#include "platform/vcl/ModalResult.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>

class QPrinter;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };

// A set of buttons, written as the framework writes it: {mbOK, mbCancel}.
class TMsgDlgButtons {
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            bits_ |= 1u << b;
    }
    bool Contains(TMsgDlgBtn button) const { return bits_ & (1u << button); }
    bool Empty() const { return bits_ == 0; }

private:
    uint32_t bits_ = 0;
};

// The modal result that answers with `button` (mbOK -> mrOk ...).
TModalResult ModalResultOf(TMsgDlgBtn button);
// The caption a message box of `type` carries.
QString MsgDlgCaption(TMsgDlgType type);

// A plain message box with an OK button, captioned with the application title.
void ShowMessage(const QString& message);
// A message box of the given type and buttons; returns the modal result of
// the button chosen. The help context is kept for the record only.
int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx);
// The error box of the application's exception handling.
void ShowErrorBox(const QString& caption, const QString& message);

class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* owner = nullptr);
    ~TPrinterSetupDialog() override;

    // Shows Qt's print dialog on the kept printer; true when the user confirmed.
    // The chosen settings stay in Printer() for the next run and for printing.
    bool Execute();
    QPrinter& Printer();

private:
    std::unique_ptr<QPrinter> printer_;
};
