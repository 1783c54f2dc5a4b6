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

    bool HasField(const QString& field) const
    {
        return FieldNames().contains(field, Qt::CaseInsensitive);
    }
};

// Asked for the value of a report variable, with the variable's name exactly as
// declared. A slot the handler leaves alone prints empty.
using GetValueHandler = std::function<void(const QString& name, QVariant& value)>;
