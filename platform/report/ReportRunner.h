#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportModel.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <vector>

struct TReportRunInput {
    TReportTemplate* Template = nullptr;
    // Report datasets by template name (letter case not significant).
    QHash<QString, IReportDataset*> DataSets;
    // The dataset of a data band that names none (the second report form's SetDataSet).
    QString MasterDataSet;
    GetValueHandler OnGetValue;
    QDateTime RunTime;
    QString ReportTitle;
    // After each record of a data band: the records done and the dataset's
    // count (-1 when unknown). It may throw to stop the run.
    std::function<void(int done, int total)> OnProgress;
    // Once per run for each distinct thing that could not print as designed.
    std::function<void(const QString& warning)> OnWarning;
};

// Runs through the master dataset in its order: at the first record and at
// every record whose group condition differs from the record before, the open
// groups from that level in close with their footers and new headers print;
// the data band passes once per record; after the last record the open groups
// close and the summary prints. Page header and column header open every page,
// the page footer closes it; a band that does not fit starts a new page.
// Every bound dataset hears BeginReport before and EndReport after the run,
// also when it fails. Throws Exception for a dataset that is not bound or a
// field it lacks.
std::vector<TPreparedPage> RunReport(const TReportRunInput& input);
