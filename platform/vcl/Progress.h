#pragma once

// The progress of long work on the user-interface thread. The window appears
// only once the work has run for the given delay, so short work shows
// nothing; it is modal to the application and offers "Cancelar".

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;

class TProgress {
public:
    static constexpr int kDefaultDelayMs = 1000;

    TProgress(const QString& text, int maximum, int delayMs = kDefaultDelayMs);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // Shows the window once the delay has passed; the shown value moves in
    // hundredths of the maximum, so a step per record costs little.
    void SetValue(int value);
    bool Shown() const { return dialog_ != nullptr; }
    // The user asked to stop.
    bool Canceled() const;
    // The window once shown, for a picture of it; nullptr before.
    QProgressDialog* Dialog() const { return dialog_.get(); }

private:
    void Show();

    QString text_;
    int maximum_;
    int delayMs_;
    int shownStep_ = -1;
    QElapsedTimer clock_;
    std::unique_ptr<QProgressDialog> dialog_;
};
