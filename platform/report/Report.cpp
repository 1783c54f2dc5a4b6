/*
 * Holds a report's template, data sets and prepared pages, and passes them between loading,
 * running and output. Loading replaces the template and drops the pages; PrepareReport runs the
 * template and stores new ones. Exporting and printing prepare the report first if that has not
 * been done, whereas ShowPreparedReport shows the pages as they are.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrint.h"
#include "platform/report/ReportRunner.h"
#include "platform/report/ReportScreen.h"
#include "platform/report/ReportXml.h"
#include "platform/rtl/Exceptions.h"

TReport::TReport(TComponent* owner) : TComponent(owner) {}

TReport::~TReport() = default;

void TReport::LoadFromFile(const QString& path)
{
    // Loaded first, so if this throws, the previous template and its pages stay in place.
    template_ = LoadReportTemplateFile(path);
    pages_.clear();
    prepared_ = false;
}

void TReport::LoadFromXml(const QByteArray& xml)
{
    template_ = LoadReportTemplateXml(xml);
    pages_.clear();
    prepared_ = false;
}

TReportTemplate& TReport::Template() const
{
    if (!template_)
        throw Exception(QStringLiteral("Report %1 has no template").arg(Name()));
    return *template_;
}

TReportBand* TReport::FindBand(const QString& name) const
{
    return template_ ? template_->FindBand(name) : nullptr;
}

TReportObject* TReport::FindObject(const QString& name) const
{
    return template_ ? template_->FindObject(name) : nullptr;
}

void TReport::SetDataSet(const QString& name, IReportDataset* dataSet)
{
    if (dataSet)
        dataSets_.insert(name, dataSet);
    else
        dataSets_.remove(name);
}

bool TReport::PrepareReport(bool clearLastReport)
{
    TReportRunInput input;
    // Throws when no template is loaded, before anything in the report has changed.
    input.Template = &Template();
    input.DataSets = dataSets_;
    input.MasterDataSet = masterDataSet_;
    input.OnGetValue = OnGetValue;
    input.RunTime = runTime_.isValid() ? runTime_ : QDateTime::currentDateTime();
    input.ReportTitle = ReportTitle();
    std::unique_ptr<IReportProgress> progress;
    if (Screen)
        input.OnProgress = [this, &progress](int done, int total) {
            // Created on the first progress call, because the total is not known earlier.
            if (!progress)
                progress = Screen->StartProgress(QStringLiteral("Preparando el informe…"), qMax(0, total), ProgressDelayMs);
            progress->SetValue(done);
            if (progress->Canceled())
                Abort();
        };
    QStringList warnings;
    input.OnWarning = [&warnings](const QString& warning) { warnings.append(warning); };
    // The pages go into a local first: if the run throws, for instance after a cancel, the earlier
    // pages and warnings remain.
    std::vector<TPreparedPage> pages = RunReport(input);
    warnings_ = warnings;
    if (clearLastReport)
        pages_.clear();
    // Without clearing, new pages follow the old ones: 3 kept and 2 new make 5. The result then
    // tells whether there are pages at all, not whether this run made some.
    for (TPreparedPage& page : pages)
        pages_.push_back(std::move(page));
    prepared_ = true;
    return !pages_.empty();
}

void TReport::PaintPage(int index, QPainter& painter) const
{
    // An index out of range throws std::out_of_range.
    PaintPreparedPage(pages_.at(index), painter);
}

void TReport::ShowReport(bool clearLastReport)
{
    PrepareReport(clearLastReport);
    if (!warnings_.isEmpty() && Screen)
        Screen->ShowWarnings(warnings_);
    ShowPreparedReport();
}

void TReport::ShowPreparedReport()
{
    // Works on a copy, so the title filled in below does not stick in PdfExport.
    TPdfExportSettings settings = PdfExport;
    if (settings.Title.isEmpty())
        settings.Title = ReportTitle();
    TReportPreview preview(pages_, settings);
    // A handler can adjust the preview before it opens; the dialog is then run directly, without
    // going through Screen.
    if (OnPreview) {
        OnPreview(preview);
        preview.exec();
        return;
    }
    if (Screen)
        Screen->ShowPreview(preview, settings.Title, static_cast<int>(pages_.size()));
    else
        preview.exec();
}

void TReport::EnsurePrepared()
{
    // Asks the flag and not the page list, so a report that came out empty is not run again.
    if (!prepared_)
        PrepareReport();
}

void TReport::ExportToPdf(const QString& path)
{
    TPdfExportSettings settings = PdfExport;
    if (settings.Title.isEmpty())
        settings.Title = ReportTitle();
    ExportToPdf(path, settings);
}

void TReport::ExportToPdf(const QString& path, const TPdfExportSettings& settings)
{
    // These settings are used as given: an empty title stays empty here, unlike in the overload
    // above.
    EnsurePrepared();
    ExportPagesToPdf(pages_, path, settings);
}

void TReport::Print(QPrinter& printer)
{
    EnsurePrepared();
    PrintPages(pages_, printer);
}

bool TReport::PrintWithDialog(QWidget* parent)
{
    EnsurePrepared();
    return PrintPagesWithDialog(pages_, parent);
}
