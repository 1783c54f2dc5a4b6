#pragma once

// A speed button that picks a date: its click opens a calendar and writes
// the chosen date into DatField of the data source's dataset, but only
// while that dataset is being edited or inserted.

#include "platform/vcl/SpeedButton.h"

#include <QDate>
#include <QString>

class TDataSource;
class TField;

class TZxFecha : public TSpeedButton {
public:
    explicit TZxFecha(TComponent* owner = nullptr);

    const QString& DatField() const { return datField_; }
    void SetDatField(const QString& field) { datField_ = field; }
    // Dropped when the data source is freed.
    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);

    // Whether a click would write: the dataset edits or inserts.
    bool Editando() const;
    // Writes `date` (at midnight) into the field while editing; false otherwise.
    bool AssignDate(const QDate& date);

    // Opens the calendar while editing; browsing does nothing.
    void Click() override;

protected:

private:
    TField* Field() const;

    QString datField_;
    TReference<TDataSource> dataSource_{this};
};
