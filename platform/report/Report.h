#pragma once

#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportModel.h"
#include "platform/rtl/Component.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class IReportScreen;
class QPainter;
class QPrinter;
class QWidget;
class TReportPreview;

// A band report: a template, the datasets bound to its names, the variables'
// get-value handler, and the pages of its last run. Preview, printing and PDF
// export all paint the prepared pages through PaintPage.
class TReport : public TComponent {
public:
    explicit TReport(TComponent* owner = nullptr);
    ~TReport() override;

    // A file or a Qt resource (":/..."); the template's faults are Exceptions.
    void LoadFromFile(const QString& path);
    void LoadFromXml(const QByteArray& xml);
    bool HasTemplate() const { return template_ != nullptr; }
    TReportTemplate& Template() const; // throws when no template is loaded
    TReportBand* FindBand(const QString& name) const;
    TReportObject* FindObject(const QString& name) const;

    // Binds `dataSet` (not owned; nullptr unbinds) to the template's dataset `name`.
    void SetDataSet(const QString& name, IReportDataset* dataSet);
    // The dataset of a data band that names none of its own.
    void SetMasterDataSet(const QString& name) { masterDataSet_ = name; }

    GetValueHandler OnGetValue;
    // Printed by [ReportTitle]; the template's title until set.
    QString ReportTitle() const { return reportTitle_.isNull() && template_ ? template_->Title : reportTitle_; }
    void SetReportTitle(const QString& title) { reportTitle_ = title; }
    // Date and time the next runs print; the clock's when invalid.
    void SetRunTime(const QDateTime& time) { runTime_ = time; }
    // Settings of the PDF export the preview offers and ExportToPdf uses by default.
    TPdfExportSettings PdfExport;
    // A run longer than this shows its progress on the screen.
    int ProgressDelayMs = 1000;
    // Where the run's progress and warnings and the preview are shown (not
    // owned). Without one a run shows neither progress nor warnings and the
    // preview runs its own modal loop.
    IReportScreen* Screen = nullptr;
    // Called with the preview before its modal loop starts; the preview then
    // runs its own loop, not the screen's.
    std::function<void(TReportPreview& preview)> OnPreview;

    // Runs the report; with clearLastReport false the new pages follow the old ones.
    bool PrepareReport(bool clearLastReport = true);
    int PreparedPageCount() const { return static_cast<int>(pages_.size()); }
    const TPreparedPage& PreparedPage(int index) const { return pages_.at(index); }
    const std::vector<TPreparedPage>& PreparedPages() const { return pages_; }
    // What the last run could not print as designed (an unreadable picture), once each.
    const QStringList& Warnings() const { return warnings_; }
    // Paints prepared page `index` with the painter's units in millimetres.
    void PaintPage(int index, QPainter& painter) const;

    // Prepares the report, tells the user its warnings once, shows it in the
    // preview window and returns when the window closes.
    void ShowReport(bool clearLastReport = true);
    void ShowPreparedReport();
    // PDF export of the prepared pages (prepared first when there are none).
    void ExportToPdf(const QString& path);
    void ExportToPdf(const QString& path, const TPdfExportSettings& settings);
    void Print(QPrinter& printer);
    bool PrintWithDialog(QWidget* parent = nullptr);

private:
    void EnsurePrepared();

    std::unique_ptr<TReportTemplate> template_;
    QHash<QString, IReportDataset*> dataSets_;
    QString masterDataSet_;
    QString reportTitle_;
    QDateTime runTime_;
    std::vector<TPreparedPage> pages_;
    QStringList warnings_;
    bool prepared_ = false;
};
