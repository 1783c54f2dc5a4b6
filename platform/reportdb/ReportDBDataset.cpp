/*
 * Lets the report engine read a platform dataset through a view that keeps no copy of the rows,
 * names or settings. BeginReport and EndReport bracket a run; in between, First, Next and Eof move
 * and test the source's own cursor, and Value reads its current record. A missing or closed source
 * counts as being at its end, but First and Next throw when there is none.
 */
#include "platform/reportdb/ReportDBDataset.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Exceptions.h"

#include <utility>

class TReportDBDataset::TView : public IReportDataset {
public:
    explicit TView(TReportDBDataset& owner) : owner_(owner) {}

    QString Name() const override { return owner_.UserName(); }

    QStringList FieldNames() const override
    {
        // A list set on the owner wins even without a source; with neither, the result is empty.
        if (!owner_.fieldNames_.isEmpty() || !owner_.dataSet_)
            return owner_.fieldNames_;
        QStringList names;
        for (int i = 0; i < owner_.dataSet_->FieldCount(); ++i)
            names.append(owner_.dataSet_->Fields(i)->FieldName());
        return names;
    }

    // A closed source is opened, as the report needs its rows.
    void First() override
    {
        TDataSet& dataSet = Source();
        if (!dataSet.Active())
            dataSet.Open();
        dataSet.First();
    }

    void Next() override { Source().Next(); }

    bool Eof() const override { return !owner_.dataSet_ || !owner_.dataSet_->Active() || owner_.dataSet_->Eof(); }

    // The run moves the dataset with its bound controls held still; the
    // user's record is current again afterwards.
    void BeginReport() override
    {
        TDataSet* dataSet = owner_.dataSet_;
        // 0 means there is no record to return to, as when First has yet to open the source.
        userRecNo_ = dataSet && dataSet->Active() ? dataSet->RecNo() : 0;
        disabled_ = dataSet;
        if (dataSet)
            dataSet->DisableControls();
    }

    void EndReport() override
    {
        TDataSet* dataSet = owner_.dataSet_;
        // disabled_ is only compared, not dereferenced, because that dataset may have been
        // replaced or destroyed during the run. Clearing it keeps a second EndReport from enabling
        // the controls twice.
        const bool disabled = std::exchange(disabled_, nullptr) == dataSet && dataSet;
        // The destructor runs on leaving the function, so the controls wake after the record is
        // restored, even if SetRecNo throws.
        struct TEnable {
            TDataSet* dataSet;
            ~TEnable()
            {
                if (dataSet)
                    dataSet->EnableControls();
            }
        } enable{disabled ? dataSet : nullptr};
        // The source may have shrunk: record 8 is not restored when only 5 are left.
        if (dataSet && dataSet->Active() && userRecNo_ > 0 && userRecNo_ <= dataSet->RecordCount()
            && dataSet->RecNo() != userRecNo_)
            dataSet->SetRecNo(userRecNo_);
    }

    int RecordCount() const override
    {
        return owner_.dataSet_ && owner_.dataSet_->Active() ? owner_.dataSet_->RecordCount() : -1;
    }

    QVariant Value(const QString& field) const override
    {
        if (!owner_.dataSet_ || !owner_.dataSet_->Active())
            return {};
        const TField* source = owner_.OfferedField(field);
        if (!source || source->IsNull())
            return {};
        return source->Value();
    }

private:
    TDataSet& Source() const
    {
        if (!owner_.dataSet_)
            throw Exception(QStringLiteral("The report dataset \"%1\" has no dataset").arg(owner_.UserName()));
        return *owner_.dataSet_;
    }

    TReportDBDataset& owner_;
    TDataSet* disabled_ = nullptr;
    int userRecNo_ = 0;
};

TReportDBDataset::TReportDBDataset(TComponent* owner) : TComponent(owner), view_(std::make_unique<TView>(*this)) {}

// Defined here because unique_ptr needs the complete TView to delete it.
TReportDBDataset::~TReportDBDataset() = default;

IReportDataset* TReportDBDataset::Dataset() const
{
    return view_.get();
}

// dataSet_ must be set, as FindField is called through it; Value tests that first.
TField* TReportDBDataset::OfferedField(const QString& name) const
{
    if (!fieldNames_.isEmpty() && !fieldNames_.contains(name, Qt::CaseInsensitive))
        return nullptr;
    return dataSet_->FindField(name);
}
