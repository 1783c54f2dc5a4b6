#pragma once

// The rows a dataset holds on the client, in the order they came or were
// posted, and the subset that the client filter lets through (the visible
// rows, which are the ones the cursor walks).

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace zdb {

struct Record {
    QVariantList data;   // one value per stored column, in column order
    QVariantList calc;   // one value per calculated field; empty until computed
};

class RecordStore {
public:
    void clear();
    // Takes the rows (moved, not copied) and makes all of them visible.
    void assign(QList<Record>&& rows);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int visibleCount() const { return static_cast<int>(visible_.size()); }
    int rowOfVisible(int visiblePos) const { return visible_.at(visiblePos); }
    Record& row(int rowIndex) { return rows_[rowIndex]; }
    const Record& row(int rowIndex) const { return rows_.at(rowIndex); }
    Record& visibleRow(int visiblePos) { return rows_[visible_.at(visiblePos)]; }
    const Record& visibleRow(int visiblePos) const { return rows_.at(visible_.at(visiblePos)); }

    // Rebuilds the visible list from a predicate over row indexes.
    template <typename Pred>
    void refilter(Pred&& keep)
    {
        visible_.clear();
        for (int r = 0; r < rowCount(); ++r)
            if (keep(r))
                visible_.append(r);
    }
    void showAll();

    // Stores `record` before the visible row at visiblePos (at the end when
    // visiblePos == visibleCount()) and makes it visible there.
    void insertAt(int visiblePos, Record record);
    // Drops the row shown at visiblePos.
    void removeAt(int visiblePos);
    // Keeps the row shown at visiblePos but hides it.
    void hideAt(int visiblePos) { visible_.remove(visiblePos); }

private:
    QList<Record> rows_;
    QList<int> visible_;
};

} // namespace zdb
