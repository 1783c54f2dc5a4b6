/*
 * Shows the progress of work that reports through SetValue. No timer runs: the window can appear
 * only during a SetValue call made after the delay.
 */
#include "platform/vcl/Progress.h"

#include <QApplication>
#include <QProgressDialog>

TProgress::TProgress(const QString& text, int maximum, int delayMs)
    : text_(text), maximum_(qMax(0, maximum)), delayMs_(qMax(0, delayMs))
{
    clock_.start();
}

TProgress::~TProgress() = default;

void TProgress::SetValue(int value)
{
    if (!dialog_) {
        if (clock_.elapsed() < delayMs_)
            return;
        Show();
    }
    // Clamped, then scaled in 64 bits so the product cannot overflow: 40 to 59 of 2000 all give
    // step 2, and only the first of them reaches the dialog.
    const int step = maximum_ > 0 ? static_cast<int>(qint64(qBound(0, value, maximum_)) * 100 / maximum_) : 0;
    if (step == shownStep_)
        return;
    shownStep_ = step;
    // A modal progress window processes the events that paint it here.
    dialog_->setValue(qBound(0, value, maximum_));
}

bool TProgress::Canceled() const
{
    return dialog_ && dialog_->wasCanceled();
}

void TProgress::Show()
{
    dialog_ = std::make_unique<QProgressDialog>(text_, QStringLiteral("Cancelar"), 0, maximum_,
                                                QApplication::activeWindow());
    dialog_->setWindowTitle(QApplication::applicationDisplayName());
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    // With these two off, the window neither hides nor resets itself at the maximum.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
}
