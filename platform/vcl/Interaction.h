#pragma once

// The interaction seam. In production every modal form and message box is a
// real window. With Scripted on (tests), the seam answers them: a modal form
// takes the next queued script, run inside its modal loop (queued before the
// loop starts, never on a timer); a message box takes the next queued answer,
// or mrOk when none is queued. Scripts go to the modal forms in the order
// their loops start. Everything shown is recorded, in order.

#include "platform/vcl/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TForm;

enum class TShownKind { Message, Form, PrinterSetup, ReportPreview };

struct TShownDialog {
    TShownKind Kind = TShownKind::Message;
    TMsgDlgType DlgType = mtCustom;
    QString Caption;
    QString Text;
    int Result = mrNone;   // the answer, or the form's modal result
};

using TModalScript = std::function<void(TForm& form)>;

// A control whose rows the seam can double-click (the data grid).
class IRowDoubleClick {
public:
    virtual ~IRowDoubleClick() = default;
    // Makes row0 (0-based) current, then runs the double-click event.
    virtual void DblClickRow(int row0) = 0;
};

class TInteraction {
public:
    bool Scripted() const { return scripted_; }
    void SetScripted(bool scripted) { scripted_ = scripted; }

    // For the next modal form; a script that leaves the form open is a
    // problem: the seam records it and cancels the form.
    void QueueModal(TModalScript script);
    // For the next message box or printer set-up dialog.
    void QueueAnswer(int modalResult);
    int PendingModals() const { return static_cast<int>(modals_.size()); }
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }

    const QList<TShownDialog>& Shown() const { return shown_; }
    QList<TShownDialog> TakeShown();
    // What the scripts could not do (a missing or disabled control, a form left open).
    const QStringList& Problems() const { return problems_; }
    // Empties the queues, the record and the problems; keeps the mode.
    void Reset();

    // Scripts, found by component name anywhere in the form's ownership tree.
    static TModalScript ClickButton(const QString& name);   // a button, speed button or menu item
    static TModalScript TypeText(const QString& editName, const QString& text); // key by key
    static TModalScript PressKey(int qtKey);               // to the focused control, else the form
    static TModalScript DoubleClickRow(const QString& gridName, int row0);
    static TModalScript Cancel();
    static TModalScript Steps(QList<TModalScript> steps);

    // Framework side.
    int BeginModal(TForm& form);
    void EndModal(int record, int modalResult);
    int AskMessage(TShownKind kind, TMsgDlgType type, const QString& caption, const QString& text,
                   const std::function<int()>& showReal);
    void AddProblem(const QString& problem) { problems_.append(problem); }

private:
    // A form takes its script once its own modal loop runs as the innermost
    // one: a form that opens another modal one before its loop starts (from
    // OnShow) waits for that one to close.
    void PostScript(TForm& form, int reposts);
    void DeliverScript(TForm& form, int reposts);
    bool RunsItsLoop(const TForm& form) const;
    void RunScript(TForm& form, const TModalScript& script);

    bool scripted_ = false;
    QList<TModalScript> modals_;
    QList<int> answers_;
    QList<TShownDialog> shown_;
    QStringList problems_;

    // The modal forms begun and not ended, innermost last, with the event
    // loop level they were begun at (their own loop runs one deeper).
    struct RunningModal {
        const TForm* form;
        int loopLevel;
    };
    QList<RunningModal> running_;
};

// The process's seam.
TInteraction& Interaction();

// Turns the seam to scripted for a scope, with empty queues and record.
class TScriptedInteraction {
public:
    TScriptedInteraction();
    ~TScriptedInteraction();
    TScriptedInteraction(const TScriptedInteraction&) = delete;
    TScriptedInteraction& operator=(const TScriptedInteraction&) = delete;

private:
    bool wasScripted_;
};
