/*
 * Sends message boxes and the printer set-up dialog through Interaction().AskMessage, passing the
 * real Qt dialog as a callback. ShowMessage, MessageDlg and ShowErrorBox all end in Ask, whose
 * callback ShowRealBox maps the framework's buttons to Qt's and the clicked one back to a modal
 * result. The printer dialog takes the same route but works on a printer kept between runs.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Interaction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <array>
#include <utility>
#include <vector>

namespace {

struct ButtonMap {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
};

// The order matters: ShowRealBox adds buttons in this order and makes the first one shown the
// default. A set written {mbNo, mbYes} therefore still defaults to Yes, as the set keeps only
// bits.
constexpr std::array<ButtonMap, 12> kButtons = {{
    {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel},
    {mbAbort, QMessageBox::Abort},
    {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},
    {mbAll, QMessageBox::NoButton}, // no standard button: added by text
    {mbNoToAll, QMessageBox::NoToAll},
    {mbYesToAll, QMessageBox::YesToAll},
    {mbHelp, QMessageBox::Help},
    {mbClose, QMessageBox::Close},
}};

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

int ShowRealBox(const QString& caption, const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox box(IconOf(type), caption, message, QMessageBox::NoButton, QApplication::activeWindow());
    // Pairs each widget with its button so that the click can be matched by pointer; the "&All"
    // button has no standard value to compare.
    std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> shown;
    for (const ButtonMap& map : kButtons)
        if (buttons.Contains(map.button))
            shown.emplace_back(map.standard == QMessageBox::NoButton
                                   ? box.addButton(QStringLiteral("&All"), QMessageBox::YesRole)
                                   : box.addButton(map.standard),
                               map.button);
    // An empty set still gets an OK button, which also keeps shown.front() below valid.
    if (shown.empty())
        shown.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
    box.setDefaultButton(qobject_cast<QPushButton*>(shown.front().first));
    box.exec();
    for (const auto& [widget, button] : shown)
        if (box.clickedButton() == widget)
            return ModalResultOf(button);
    // Reached when the box closed without a click on one of the listed buttons.
    return mrCancel;
}

int Ask(const QString& caption, const QString& message, TMsgDlgType type, TMsgDlgButtons buttons)
{
    // The callback captures the arguments by reference, so it must not be kept beyond this call.
    return Interaction().AskMessage(TShownKind::Message, type, caption, message,
                                    [&] { return ShowRealBox(caption, message, type, buttons); });
}

} // namespace

TModalResult ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return mrNone;
}

QString MsgDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Advertencia");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Información");
    case mtConfirmation: return QStringLiteral("Confirmación");
    case mtCustom: break;
    }
    return Application()->Title();
}

void ShowMessage(const QString& message)
{
    Ask(Application()->Title(), message, mtCustom, {mbOK});
}

int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpCtx*/)
{
    return Ask(MsgDlgCaption(type), message, type, buttons);
}

void ShowErrorBox(const QString& caption, const QString& message)
{
    Ask(caption, message, mtError, {mbOK});
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}

// Defined here, where QPrinter is a complete type, because destroying the unique_ptr needs it.
TPrinterSetupDialog::~TPrinterSetupDialog() = default;

QPrinter& TPrinterSetupDialog::Printer()
{
    // Created on first use and then kept, so settings from one Execute are there for the next.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool TPrinterSetupDialog::Execute()
{
    QPrinter& printer = Printer();
    // The callback answers in modal results, as a message box does, so a scripted answer and a
    // real one meet the same mrOk test.
    const int answer = Interaction().AskMessage(TShownKind::PrinterSetup, mtCustom, QStringLiteral("Print Setup"),
                                                QString(), [&printer] {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
    return answer == mrOk;
}
