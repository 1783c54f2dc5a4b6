/*
 * Shows prepared pages in a dialog, one at a time, and lets the user move, zoom, print and export.
 * A move or a zoom change first clamps the new page index or zoom, then goes through UpdateState,
 * which gives the page view its page and refreshes the label and the buttons. The view turns zoom
 * and screen resolution into pixels per millimetre and paints itself from the page. The dialog
 * holds the page vector by reference and the view holds a pointer into it, so the caller must keep
 * the vector alive and unchanged while the dialog exists.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPrint.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// In and out undo each other except at a limit: zooming in from 7 stops at 8, and zooming out then
// gives 6.4.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
} // namespace

// Paints one prepared page at the preview's zoom.
class TPreviewPageView : public QWidget {
public:
    // With this attribute Qt does not clear the background, so paintEvent has to fill the whole
    // rectangle itself.
    explicit TPreviewPageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void SetPage(const TPreparedPage* page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        // Without a page the view stays a blank sheet of 210 by 297 mm. Sizes round up so the last
        // fraction of a pixel is not cut off: at 96 dpi and zoom 1, 210 mm is 793.7 pixels and
        // becomes 794.
        const QSizeF size = page ? page->Size : QSizeF(210, 297);
        resize(qCeil(size.width() * PixelsPerMm().width()), qCeil(size.height() * PixelsPerMm().height()));
        // Pages of equal size leave the widget's size unchanged, so the resize alone would not
        // repaint it.
        update();
    }

    QSizeF PixelsPerMm() const { return QSizeF(zoom_ * logicalDpiX() / 25.4, zoom_ * logicalDpiY() / 25.4); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!page_)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The fill above works in pixels, so the scale to millimetres has to come after it.
        painter.scale(PixelsPerMm().width(), PixelsPerMm().height());
        PaintPreparedPage(*page_, painter);
    }

private:
    const TPreparedPage* page_ = nullptr;
    double zoom_ = 1.0;
};

TReportPreview::TReportPreview(const std::vector<TPreparedPage>& pages, const TPdfExportSettings& pdfSettings,
                               QWidget* parent)
    : QDialog(parent), pages_(pages), pdfSettings_(pdfSettings)
{
    setWindowTitle(pdfSettings.Title.isEmpty() ? QStringLiteral("Vista previa") : pdfSettings.Title);
    // The order matters: BuildToolBar adds to this layout, and ShowPage needs the view, the label
    // and the page actions to exist.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildToolBar();
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new TPreviewPageView(scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    resize(900, 700);
    ShowPage(0);
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    layout()->addWidget(bar);
    bar->addAction(QStringLiteral("Imprimir"), this, [this] { PrintWithDialog(); });
    bar->addAction(QStringLiteral("Exportar a PDF"), this, [this] { ExportWithDialog(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Acercar"), this, &TReportPreview::ZoomIn);
    bar->addAction(QStringLiteral("Alejar"), this, &TReportPreview::ZoomOut);
    bar->addAction(QStringLiteral("Página completa"), this, &TReportPreview::ZoomToFit);
    bar->addSeparator();
    first_ = bar->addAction(QStringLiteral("Primera"), this, &TReportPreview::FirstPage);
    prior_ = bar->addAction(QStringLiteral("Anterior"), this, &TReportPreview::PriorPage);
    pageLabel_ = new QLabel(bar);
    bar->addWidget(pageLabel_);
    next_ = bar->addAction(QStringLiteral("Siguiente"), this, &TReportPreview::NextPage);
    last_ = bar->addAction(QStringLiteral("Última"), this, &TReportPreview::LastPage);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Cerrar"), this, &QDialog::reject);
}

void TReportPreview::ShowPage(int index)
{
    // PriorPage and NextPage pass the index without a check and rely on this clamp: -1 becomes 0.
    // An empty report is handled apart, as its upper bound would be -1.
    pageIndex_ = PageCount() == 0 ? 0 : qBound(0, index, PageCount() - 1);
    UpdateState();
}

void TReportPreview::SetZoom(double zoom)
{
    zoom_ = qBound(kMinZoom, zoom, kMaxZoom);
    UpdateState();
}

void TReportPreview::ZoomIn() { SetZoom(zoom_ * kZoomStep); }
void TReportPreview::ZoomOut() { SetZoom(zoom_ / kZoomStep); }

void TReportPreview::ZoomToFit()
{
    if (PageCount() == 0)
        return;
    const QSizeF page = pages_[pageIndex_].Size;
    // The spare pixels leave room for SetPage rounding the size up, which could otherwise bring up
    // scroll bars.
    const QSize room = scroll_->viewport()->size() - QSize(4, 4);
    const double perMmX = view_->logicalDpiX() / 25.4;
    const double perMmY = view_->logicalDpiY() / 25.4;
    // The tighter direction wins. At 96 dpi a viewport of 900 by 650 leaves 896 by 646 for an A4
    // page of about 794 by 1123 pixels, so the ratios are 1.13 and 0.58 and the zoom becomes 0.58.
    SetZoom(qMin(room.width() / (page.width() * perMmX), room.height() / (page.height() * perMmY)));
}

void TReportPreview::UpdateState()
{
    const bool any = PageCount() > 0;
    view_->SetPage(any ? &pages_[pageIndex_] : nullptr, zoom_);
    pageLabel_->setText(any ? QStringLiteral(" Página %1 de %2 ").arg(pageIndex_ + 1).arg(PageCount())
                            : QStringLiteral(" Sin páginas "));
    first_->setEnabled(any && pageIndex_ > 0);
    prior_->setEnabled(any && pageIndex_ > 0);
    next_->setEnabled(any && pageIndex_ < PageCount() - 1);
    last_->setEnabled(any && pageIndex_ < PageCount() - 1);
}

bool TReportPreview::PrintWithDialog()
{
    return PrintPagesWithDialog(pages_, this);
}

void TReportPreview::ExportToPdf(const QString& path) const
{
    ExportPagesToPdf(pages_, path, pdfSettings_);
}

bool TReportPreview::ExportWithDialog()
{
    // False covers both a cancelled dialog and a failed export; the user has already seen the
    // message for the failure.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a PDF"), QString(),
                                                      QStringLiteral("Documento PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    try {
        ExportToPdf(path);
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.Message());
        return false;
    }
    return true;
}

QWidget* TReportPreview::PageView() const
{
    return view_;
}

void TReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: NextPage(); return;
    case Qt::Key_PageUp: PriorPage(); return;
    // Home and End change the page only with Ctrl; alone they go on to QDialog, like every key not
    // handled here.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) { FirstPage(); return; }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) { LastPage(); return; }
        break;
    case Qt::Key_Plus: ZoomIn(); return;
    case Qt::Key_Minus: ZoomOut(); return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}
