#pragma once

// The notice a RowSet carries for a stored value that the server could not
// read and sends as NULL: which row (by its key columns, else its position)
// and which column.

#include "platform/protocol/Provider.h"

#include <QList>
#include <QString>

namespace znmresce {

// Unreadable values named one by one in an answer; the rest are counted.
constexpr qsizetype kNamedUnreadable = 20;

// `keyColumns` are the positions of the row's key columns in the answer (may be empty).
QString UnreadableValueNotice(const zdb::RowSet& rows, qsizetype row, qsizetype column, const QList<int>& keyColumns);
// The notice for the unreadable values beyond the named ones.
QString MoreUnreadableNotice(qsizetype beyondNamed);

} // namespace znmresce
