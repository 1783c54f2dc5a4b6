#pragma once

#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"

#include <QDialog>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class TPreviewPageView;

// The preview window of prepared pages: zoom in, out and to fit, first, prior,
// next and last page, print through the print dialog, export to PDF. The pages
// are shown, never edited.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(const std::vector<TPreparedPage>& pages, const TPdfExportSettings& pdfSettings,
                   QWidget* parent = nullptr);
    ~TReportPreview() override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    int PageIndex() const { return pageIndex_; } // 0-based
    double Zoom() const { return zoom_; }        // 1 is 100 %

    void ShowPage(int index);
    void FirstPage() { ShowPage(0); }
    void PriorPage() { ShowPage(pageIndex_ - 1); }
    void NextPage() { ShowPage(pageIndex_ + 1); }
    void LastPage() { ShowPage(PageCount() - 1); }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit(); // the whole page in the window

    bool PrintWithDialog();
    void ExportToPdf(const QString& path) const;
    bool ExportWithDialog();

    // The page view, so a picture of it can be taken.
    QWidget* PageView() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildToolBar();
    void UpdateState();

    const std::vector<TPreparedPage>& pages_;
    TPdfExportSettings pdfSettings_;
    int pageIndex_ = 0;
    double zoom_ = 1.0;
    TPreviewPageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction* first_ = nullptr;
    QAction* prior_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
};
