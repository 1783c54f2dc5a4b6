#pragma once

// The server methods behind the suite's notes window: one note per form and
// key value (table GN_NOTAS).

#include "server/SqlBackend.h"

#include <QVariantList>

namespace znmresce {

// args: [0] form, [1] key value, [2] the note (written: empty when none).
void ReadNote(ISqlBackend& backend, QVariantList& args);
// args: [0] form, [1] key value, [2] the note to keep.
void SaveNote(ISqlBackend& backend, QVariantList& args);

} // namespace znmresce
