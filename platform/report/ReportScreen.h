#pragma once

// What showing a report needs from the application around it. The report
// engine knows no application framework: whoever shows reports hands a
// report one of these (platform/reportdb's ApplicationReportScreen goes
// through the screen platform and its interaction seam; a test may hand its
// own).

#include <QString>
#include <QStringList>
#include <memory>

class TReportPreview;

// The progress of one run, shown once the run has lasted the given delay.
class IReportProgress {
public:
    virtual ~IReportProgress() = default;
    virtual void SetValue(int value) = 0;
    // The user asked to stop; the run then aborts.
    virtual bool Canceled() const = 0;
};

class IReportScreen {
public:
    virtual ~IReportScreen() = default;
    // Tells the user, once for the whole run, what it could not print as designed.
    virtual void ShowWarnings(const QStringList& warnings) = 0;
    // Shows the preview of `pageCount` pages modally; returns when it closes.
    virtual void ShowPreview(TReportPreview& preview, const QString& title, int pageCount) = 0;
    // Called when a run starts going through its records.
    virtual std::unique_ptr<IReportProgress> StartProgress(const QString& text, int maximum, int delayMs) = 0;
};
