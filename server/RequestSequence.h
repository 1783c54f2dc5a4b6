#pragma once

// The per-company counter of request sequence numbers (RMT_COCE), kept in
// table REQUEST_SEQUENCE. The statements are plain SQL that SQLite and
// PostgreSQL both run; the caller holds the write transaction, and the
// counter row's UPDATE comes first so that it locks the row where the engine
// locks rows.

#include "server/SqlBackend.h"

#include <QSqlDatabase>
#include <QVariant>

namespace znmresce {

// Takes the next number of the company: one above the highest it ever held
// and above every number its requests hold now.
int TakeNextSequence(QSqlDatabase& db, const QVariant& company);

// Records a number the client gave, so it is never assigned later.
void NoteSequenceHeld(QSqlDatabase& db, const QVariant& company, const QVariant& sequence);

// Seeds the counters from the requests stored: every company's highest number.
void SeedRequestSequences(QSqlDatabase& db);

// Brings the counter table into a file made before it existed, seeded.
void EnsureRequestSequences(ISqlBackend& backend);

} // namespace znmresce
