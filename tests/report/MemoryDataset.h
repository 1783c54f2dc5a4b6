/*
 * Feeds report tests from a list of rows through a cursor: First and Next move it and count the
 * calls, Eof compares it with the row count, and Value reads the row it stands on.
 */
#pragma once

#include "platform/report/ReportData.h"

#include <QList>
#include <QVariantList>

// A small in-memory dataset for report tests: rows of values in field order.
class TMemoryDataset : public IReportDataset {
public:
    TMemoryDataset(QString name, QStringList fields, QList<QVariantList> rows = {})
        : name_(std::move(name)), fields_(std::move(fields)), rows_(std::move(rows)) {}

    void Append(const QVariantList& row) { rows_.append(row); }
    int Moves() const { return moves_; }

    QString Name() const override { return name_; }
    QStringList FieldNames() const override { return fields_; }
    void First() override { current_ = 0; ++moves_; }
    // The cursor stops one past the last row, but the call is still counted.
    void Next() override { if (current_ < rows_.size()) ++current_; ++moves_; }
    bool Eof() const override { return current_ >= rows_.size(); }
    QVariant Value(const QString& field) const override
    {
        const qsizetype column = IndexOf(field);
        // Past the end the last row is read: with three rows, cursor 3 gives row 2. Without rows
        // this is -1 and the value is null.
        const qsizetype row = qMin(current_, rows_.size() - 1);
        if (column < 0 || row < 0 || column >= rows_.at(row).size())
            return {};
        return rows_.at(row).at(column);
    }

private:
    qsizetype IndexOf(const QString& field) const
    {
        for (qsizetype i = 0; i < fields_.size(); ++i)
            if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QString name_;
    QStringList fields_;
    QList<QVariantList> rows_;
    qsizetype current_ = 0;
    int moves_ = 0;
};
