#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// What the report engine reads from a dataset. The program adapts its own
// datasets to this interface; the engine moves only through the dataset a data
// band runs on and reads the others at their current record.
class IReportDataset {
public:
    virtual ~IReportDataset() = default;

    virtual QString Name() const = 0;
    virtual QStringList FieldNames() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // Letter case of `field` is not significant. A null value is an invalid or null QVariant.
    virtual QVariant Value(const QString& field) const = 0;

    // Once before a run moves or reads the dataset and once after it, also
    // when the run fails: a program's dataset keeps its controls still while
    // the run moves it and comes back to the user's record.
    virtual void BeginReport() {}
    virtual void EndReport() {}
    // The records a run goes through, for its progress; -1 when unknown.
    virtual int RecordCount() const { return -1; }

    bool HasField(const QString& field) const
    {
        return FieldNames().contains(field, Qt::CaseInsensitive);
    }
};

// Asked for the value of a report variable, with the variable's name exactly as
// declared. A slot the handler leaves alone prints empty.
using GetValueHandler = std::function<void(const QString& name, QVariant& value)>;
