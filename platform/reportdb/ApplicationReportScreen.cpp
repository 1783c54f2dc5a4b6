/*
 * Adapts the application's message box, progress and interaction services to the interfaces
 * through which a report talks to the user. One shared object serves all callers, while each
 * progress is a separate object that the caller owns.
 */
#include "platform/reportdb/ApplicationReportScreen.h"

#include "platform/report/ReportPreview.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Progress.h"

namespace {

class TApplicationProgress : public IReportProgress {
public:
    TApplicationProgress(const QString& text, int maximum, int delayMs) : progress_(text, maximum, delayMs) {}

    void SetValue(int value) override { progress_.SetValue(value); }
    bool Canceled() const override { return progress_.Canceled(); }

private:
    TProgress progress_;
};

class TApplicationReportScreen : public IReportScreen {
public:
    void ShowWarnings(const QStringList& warnings) override
    {
        MessageDlg(warnings.join(u'\n'), mtWarning, {mbOK}, 0);
    }

    // The window opens only if Interaction() runs the callback. The callback borrows `preview`,
    // which must therefore still exist at that point, and it answers mrOk however the window was
    // closed.
    void ShowPreview(TReportPreview& preview, const QString& title, int pageCount) override
    {
        Interaction().AskMessage(TShownKind::ReportPreview, mtCustom, title,
                                 QStringLiteral("%1 páginas").arg(pageCount), [&preview] {
                                     preview.exec();
                                     return static_cast<int>(mrOk);
                                 });
    }

    std::unique_ptr<IReportProgress> StartProgress(const QString& text, int maximum, int delayMs) override
    {
        return std::make_unique<TApplicationProgress>(text, maximum, delayMs);
    }
};

} // namespace

IReportScreen& ApplicationReportScreen()
{
    static TApplicationReportScreen screen;
    return screen;
}
