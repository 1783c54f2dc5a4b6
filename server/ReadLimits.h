#pragma once

// The limits of one read on the server, the same for every engine: how many
// rows it may answer and how long it may run, so that one lookup can neither
// hold the server nor take its memory. Backends enforce the time limit their
// own way (SQLite: a progress handler) and report it with
// ThrowReadTimeLimit; rows are added through AppendWithinRowLimit.

#include "platform/protocol/Provider.h"

#include <chrono>

namespace znmresce {

inline constexpr qsizetype kMaxReadRows = 100000;
// The largest single text or blob a read may make or answer.
inline constexpr int kMaxReadValueBytes = 16 * 1024 * 1024;
inline constexpr std::chrono::milliseconds kReadTimeLimit{30000};

// Adds the row; throws EDatabaseError when the result already holds
// kMaxReadRows rows.
void AppendWithinRowLimit(zdb::RowSet& result, QVariantList row);

[[noreturn]] void ThrowReadTimeLimit(std::chrono::milliseconds limit);

} // namespace znmresce
