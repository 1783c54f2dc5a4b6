#pragma once

// A band report whose data band runs over one of the platform's datasets and
// shows itself on the application's screen.

#include "platform/report/Report.h"
#include "platform/rtl/Component.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TReportDBDataset;

class TDataSetReport : public TReport {
public:
    explicit TDataSetReport(TComponent* owner = nullptr);

    using TReport::SetDataSet;
    // The dataset the data band and its child bands run over, once per record;
    // its fields are read under the dataset's name.
    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return dataSet_; }
    // Makes `dataSet`'s fields readable under its name without running over it.
    void BindDataSet(TDataSet* dataSet, const QStringList& fieldNames = {});

    // Runs before the pages are prepared; clearing the flag prepares nothing.
    std::function<void(TDataSetReport& sender, bool& PrintReport)> BeforePrint;
    // BeforePrint, then the pages unless it said no; true when pages were prepared.
    bool Prepare();

private:
    TReportDBDataset* Binding(TDataSet* dataSet);

    TReference<TDataSet> dataSet_{this};
    QHash<QString, TReportDBDataset*> bindings_;
};
