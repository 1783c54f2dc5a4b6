/*
 * Keeps the rows and the list of visible row indexes in step, renumbering the list whenever a row
 * is stored or dropped.
 */
#include "platform/db/RecordStore.h"

namespace zdb {

void RecordStore::clear()
{
    rows_.clear();
    visible_.clear();
}

void RecordStore::assign(QList<Record>&& rows)
{
    rows_ = std::move(rows);
    showAll();
}

void RecordStore::showAll()
{
    visible_.resize(rows_.size());
    for (int r = 0; r < rowCount(); ++r)
        visible_[r] = r;
}

void RecordStore::insertAt(int visiblePos, Record record)
{
    const int rowIndex = visiblePos < visibleCount() ? visible_.at(visiblePos) : rowCount();
    rows_.insert(rowIndex, std::move(record));
    // With visible rows 0, 2, 4, inserting at position 1 stores the row at 2, moves the old
    // entries to 0, 3, 5 and gives 0, 2, 3, 5.
    for (int& r : visible_)
        if (r >= rowIndex)
            ++r;
    visible_.insert(visiblePos, rowIndex);
}

void RecordStore::removeAt(int visiblePos)
{
    const int rowIndex = visible_.at(visiblePos);
    rows_.remove(rowIndex);
    visible_.remove(visiblePos);
    for (int& r : visible_)
        if (r > rowIndex)
            --r;
}

} // namespace zdb
