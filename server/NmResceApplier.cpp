/*
 * Applies posted inserts, updates and deletes to NM_RESCE, one transaction per row, and answers
 * database failures as messages for the user. resolve() pairs the posted values with the table's
 * columns; the row methods build their SQL from those pairs and run it through a cache of prepared
 * statements. Updates and deletes first compare the stored row with the originals the client
 * posted. The cached statements belong to one connection, so useCurrentConnection() has to run
 * before they are used in each attempt.
 */
#include "server/NmResceApplier.h"

#include "platform/rtl/Exceptions.h"
#include "server/ColumnTypes.h"
#include "server/EngineErrors.h"
#include "server/RequestSequence.h"
#include "server/WriteTransaction.h"

namespace znmresce {

namespace {

const QString kChangedByOther = QStringLiteral(
    "La solicitud fue modificada o eliminada por otro usuario. Vuelva a consultar los datos antes de guardar.");
const QString kIncomplete = QStringLiteral("La solicitud enviada está incompleta.");
// The order matters: insertRow picks company, sequence and withdrawal code by index, and the
// numbers of the :k placeholders follow it.
const QStringList kKeyColumns = {QStringLiteral("COD_EMPR"), QStringLiteral("RMT_COCE"), QStringLiteral("COD_RETI")};
const QString kDuplicateKey =
    QStringLiteral("Ya existe una solicitud con la misma empresa, secuencial y código de retiro.");

const QString kSaveRequest = QStringLiteral("No se pudo guardar la solicitud");

const QString kStillBusy = QStringLiteral(
    "No se pudo guardar la solicitud: la base de datos siguió ocupada por otros usuarios tras %1 intentos.");
const QString kLostNothingSaved = QStringLiteral(
    "No se pudo guardar la solicitud: se perdió la conexión con la base de datos y la solicitud no se guardó. "
    "Vuelva a intentarlo.");
const QString kLostAtCommit = QStringLiteral(
    "Se perdió la conexión con la base de datos al confirmar la solicitud: no se sabe si quedó guardada. "
    "Vuelva a consultar los datos antes de intentarlo de nuevo.");
// Counts all runs of a row, the first included, whether repeated for a lost connection or a busy
// database.
constexpr int kAttempts = 5;
constexpr std::size_t kKeptStatements = 32;

void execOrThrow(QSqlQuery& query) { ExecOrThrow(query, kSaveRequest); }

// A key already held is told in the request's own terms.
QString refusalOf(const EEngineError& e)
{
    // Other failures keep their own message; a duplicate key is rebuilt with the same engine text
    // and a more precise cause.
    if (e.failure() != EngineFailure::DuplicateKey)
        return e.Message();
    return EEngineError(kSaveRequest, e.failure(), e.engineText(), kDuplicateKey).Message();
}

// A value as a column of its type reads it; what does not read is NULL.
QVariant columnValue(const QVariant& value, const zdb::ColumnDef& column)
{
    return ToFieldValue(value, column.type, column.name);
}

} // namespace

// Statements stay prepared between rows: one freed inside a failed
// PostgreSQL transaction could not be deallocated and would stay behind.
QSqlQuery& NmResceApplier::prepared(const QString& sql)
{
    // The SQL text is the key, and it varies with the columns posted or changed, hence the limit
    // below. Clearing the cache destroys statements handed out earlier, so a caller must be done
    // with one before it asks for the next.
    const auto found = statements_.find(sql);
    if (found != statements_.end())
        return found->second;
    if (statements_.size() >= kKeptStatements)
        statements_.clear();
    return statements_.emplace(sql, PrepareOrThrow(backend_.writer(), sql, kSaveRequest)).first->second;
}

// On PostgreSQL a busy database is a deadlock or a serialization failure
// (SQLSTATE 40P01, 40001): the transaction is run again a few times. SQLite
// has already waited its busy timeout.
bool NmResceApplier::worthRetrying(const EEngineError& e) const
{
    return e.failure() == EngineFailure::Busy &&
           backend_.writer().driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

// The condition 1 = 0 matches no row: the query is run only for the table's column definitions.
NmResceApplier::NmResceApplier(ISqlBackend& backend)
    : backend_(backend), generation_(backend.generation()), columns_(backend.prepareRead(QStringLiteral("SELECT * FROM NM_RESCE WHERE 1 = 0"))->run({}).columns)
{
}

QList<zdb::ApplyResult> NmResceApplier::apply(const QList<zdb::RowChange>& changes)
{
    // Each row commits on its own, so a refused row neither undoes the ones before it nor stops
    // the ones after it.
    QList<zdb::ApplyResult> results;
    for (const zdb::RowChange& change : changes)
        results.append(applyOne(change));
    return results;
}

// A connection found lost before the transaction began is opened again and
// the row sent on it; once a statement of the transaction ran, the row is
// never sent twice: the user is told what is known of it.
zdb::ApplyResult NmResceApplier::applyOne(const zdb::RowChange& change)
{
    for (int attempt = 1;; ++attempt) {
        // Made anew for each attempt, so a sequence number assigned in a failed run is not
        // reported to the client.
        zdb::ApplyResult result;
        WriteStage stage = WriteStage::NotBegun;
        try {
            useCurrentConnection();
            // Resolved again on each attempt because insertRow writes the assigned sequence into
            // these values; a second run must start from the posted zero.
            QList<PostedValue> values = resolve(change);
            WriteTransaction transaction(backend_, kSaveRequest);
            stage = WriteStage::Writing;
            switch (change.kind) {
            case zdb::ChangeKind::Insert: insertRow(values, result); break;
            case zdb::ChangeKind::Update: updateRow(values); break;
            case zdb::ChangeKind::Delete: deleteRow(values); break;
            }
            // Set before commit() is called: if the connection drops during it, the outcome is
            // unknown and the user must not be told that nothing was saved.
            stage = WriteStage::Committing;
            transaction.commit();
            result.ok = true;
            return result;
        } catch (const EEngineError& e) {
            // Tested before the failure kind, since after a loss the answer depends on the stage
            // reached. Before the transaction began the row may be tried again, up to the last
            // attempt.
            if (backend_.connectionLost()) {
                if (stage == WriteStage::NotBegun && attempt < kAttempts)
                    continue;
                return zdb::ApplyResult{false, stage == WriteStage::Committing ? kLostAtCommit : kLostNothingSaved, {}};
            }
            if (!worthRetrying(e))
                return zdb::ApplyResult{false, refusalOf(e), {}};
            // A busy failure below the limit falls out of the handler and the loop runs the whole
            // row again at once, without a pause.
            if (attempt == kAttempts)
                return zdb::ApplyResult{false, kStillBusy.arg(kAttempts), {}};
        } catch (const Exception& e) {
            return zdb::ApplyResult{false, e.Message(), {}};
        }
    }
}

// Opens a lost connection again; statements prepared on the old one are
// dropped before the first one on the new connection runs.
void NmResceApplier::useCurrentConnection()
{
    if (backend_.connectionLost())
        statements_.clear();
    backend_.reopenIfLost();
    // A changed generation drops the statements even when connectionLost() answered false above.
    if (generation_ == backend_.generation())
        return;
    statements_.clear();
    generation_ = backend_.generation();
}

// Maps the posted columns onto the table's own (names come from the table,
// never from the request). Originals are read as values of their column's
// type; new values that differ from them are checked into stored form.
QList<NmResceApplier::PostedValue> NmResceApplier::resolve(const zdb::RowChange& change) const
{
    // An insert needs only new values, a delete only old ones, an update both. Each list needed
    // must match the columns one to one, because they are read by the same index below.
    const bool hasOld = change.kind != zdb::ChangeKind::Insert;
    const bool hasNew = change.kind != zdb::ChangeKind::Delete;
    if (change.columns.isEmpty() || (hasOld && change.oldValues.size() != change.columns.size()) ||
        (hasNew && change.newValues.size() != change.columns.size()))
        throw EDatabaseError(kIncomplete);
    QList<PostedValue> values;
    for (qsizetype i = 0; i < change.columns.size(); ++i) {
        auto column = std::find_if(columns_.cbegin(), columns_.cend(), [&](const zdb::ColumnDef& c) {
            return c.name.compare(change.columns.at(i), Qt::CaseInsensitive) == 0;
        });
        if (column == columns_.cend())
            throw EDatabaseError(QStringLiteral("Columna desconocida en NM_RESCE: %1").arg(change.columns.at(i)));
        // `changed` starts as hasNew: true for every column of an insert, false for a delete, and
        // decided below for an update. The entry points into columns_, which must not change while
        // the values are in use.
        PostedValue value{&*column, hasOld ? columnValue(change.oldValues.at(i), *column) : QVariant(), {}, hasNew};
        if (hasNew && hasOld) {
            bool unreadable = false;
            const QVariant read = ToFieldValue(change.newValues.at(i), column->type, column->name, &unreadable);
            // An unreadable new value reads as NULL and would equal an old NULL, so the edit would
            // be dropped without a word. Counting it as changed sends it to ToStoredValue, which
            // refuses what does not fit.
            value.changed = unreadable || read != value.oldValue;
        }
        if (value.changed)
            value.newValue = ToStoredValue(change.newValues.at(i), *column);
        values.append(value);
    }
    return values;
}

void NmResceApplier::insertRow(QList<PostedValue>& values, zdb::ApplyResult& result)
{
    auto valueOf = [&](const QString& name) {
        return std::find_if(values.begin(), values.end(), [&](const PostedValue& v) { return v.column->name == name; });
    };
    auto sequence = valueOf(kKeyColumns.at(1));
    auto company = valueOf(kKeyColumns.at(0));
    auto withdrawal = valueOf(kKeyColumns.at(2));
    const bool companyGiven = company != values.end() && company->newValue.isValid();
    if (sequence != values.end() && sequence->newValue.isValid() && companyGiven) {
        // A posted zero asks for the next number. It is written back into the values, so the key
        // check and the INSERT below both use it, and into the result for the client. Any other
        // number is passed on as held.
        if (sequence->newValue.toInt() == 0) {
            sequence->newValue = TakeNextSequence(backend_.writer(), company->newValue);
            result.assigned.insert(QStringLiteral("RMT_COCE"), sequence->newValue);
        } else {
            NoteSequenceHeld(backend_.writer(), company->newValue, sequence->newValue);
        }
    }
    // Looking first lets a taken key be refused before the INSERT runs. Should the INSERT itself
    // still meet a duplicate key, refusalOf gives the same cause.
    if (sequence != values.end() && company != values.end() && withdrawal != values.end()) {
        QSqlQuery& existing = prepared(QStringLiteral(
            "SELECT 1 FROM NM_RESCE WHERE COD_EMPR = :empr AND RMT_COCE = :seq AND COD_RETI = :reti"));
        existing.bindValue(QStringLiteral(":empr"), company->newValue);
        existing.bindValue(QStringLiteral(":seq"), sequence->newValue);
        existing.bindValue(QStringLiteral(":reti"), withdrawal->newValue);
        execOrThrow(existing);
        const bool taken = existing.next();
        // finish() ends the result set but keeps the statement prepared for the next row; next()
        // has to be read before it.
        existing.finish();
        if (taken)
            throw EDatabaseError(kDuplicateKey);
    }
    QStringList names, placeholders;
    for (qsizetype i = 0; i < values.size(); ++i) {
        names.append(values.at(i).column->name);
        // Placeholders are numbered by position in `values`: two columns give VALUES (:n0, :n1),
        // and the binding loop below counts the same way.
        placeholders.append(QStringLiteral(":n%1").arg(i));
    }
    QSqlQuery& insert = prepared(QStringLiteral("INSERT INTO NM_RESCE (%1) VALUES (%2)")
                                                       .arg(names.join(QStringLiteral(", ")),
                                                            placeholders.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < values.size(); ++i)
        insert.bindValue(placeholders.at(i), values.at(i).newValue);
    execOrThrow(insert);
}

QString NmResceApplier::keyCondition() const
{
    // Gives "COD_EMPR = :k0 AND RMT_COCE = :k1 AND COD_RETI = :k2"; bindKey must fill these in the
    // same order.
    QStringList conditions;
    for (qsizetype i = 0; i < kKeyColumns.size(); ++i)
        conditions.append(QStringLiteral("%1 = :k%2").arg(kKeyColumns.at(i)).arg(i));
    return conditions.join(QStringLiteral(" AND "));
}

void NmResceApplier::bindKey(QSqlQuery& query, const QList<PostedValue>& values) const
{
    for (qsizetype i = 0; i < kKeyColumns.size(); ++i) {
        auto key = std::find_if(values.cbegin(), values.cend(),
                                [&](const PostedValue& v) { return v.column->name == kKeyColumns.at(i); });
        // The original key is bound, not the new one, so an update that changes a key column still
        // finds its row. A missing or NULL original is refused, as "= NULL" would match nothing.
        if (key == values.cend() || key->oldValue.isNull())
            throw EDatabaseError(kIncomplete);
        query.bindValue(QStringLiteral(":k%1").arg(i), key->oldValue);
    }
}

// Compares only the posted columns; a change by another user in a column that was not posted goes
// unnoticed here.
void NmResceApplier::checkOriginal(const QList<PostedValue>& values)
{
    QStringList names;
    for (const PostedValue& v : values)
        names.append(v.column->name);
    QSqlQuery& current = prepared(QStringLiteral("SELECT %1 FROM NM_RESCE WHERE %2%3")
                                                        .arg(names.join(QStringLiteral(", ")), keyCondition(),
                                                             backend_.lockRowsSuffix()));
    bindKey(current, values);
    execOrThrow(current);
    const bool found = current.next();
    QVariantList stored;
    // The fields are copied out before finish(), which discards the row. The order of the SELECT
    // list is that of `values`, so one index serves both.
    for (qsizetype i = 0; found && i < values.size(); ++i)
        stored.append(current.value(int(i)));
    current.finish();
    if (!found)
        throw EDatabaseError(kChangedByOther);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const PostedValue& v = values.at(i);
        // Both sides have passed through ToFieldValue with the column's type, so differences of
        // stored form alone do not count as a change.
        if (ToFieldValue(stored.at(i), v.column->type, v.column->name) != v.oldValue)
            throw EDatabaseError(kChangedByOther);
    }
}

void NmResceApplier::updateRow(const QList<PostedValue>& values)
{
    // Runs even when nothing changed: a row altered or removed by someone else is still reported,
    // although no UPDATE would follow.
    checkOriginal(values);
    QStringList assignments;
    // Placeholders keep the column's position, with gaps: if only columns 1 and 3 changed, they
    // are :n1 and :n3. The binding loop below must apply the same test.
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i).changed)
            assignments.append(QStringLiteral("%1 = :n%2").arg(values.at(i).column->name).arg(i));
    if (assignments.isEmpty())
        return;
    QSqlQuery& update = prepared(QStringLiteral("UPDATE NM_RESCE SET %1 WHERE %2")
                                                       .arg(assignments.join(QStringLiteral(", ")), keyCondition()));
    bindKey(update, values);
    for (qsizetype i = 0; i < values.size(); ++i)
        if (values.at(i).changed)
            update.bindValue(QStringLiteral(":n%1").arg(i), values.at(i).newValue);
    execOrThrow(update);
    // Any count other than one row throws before applyOne reaches its commit.
    if (update.numRowsAffected() != 1)
        throw EDatabaseError(kChangedByOther);
}

void NmResceApplier::deleteRow(const QList<PostedValue>& values)
{
    // Deleting takes the same check as updating, so a row that someone else has edited in a posted
    // column is not removed unseen.
    checkOriginal(values);
    QSqlQuery& remove = prepared(QStringLiteral("DELETE FROM NM_RESCE WHERE %1").arg(keyCondition()));
    bindKey(remove, values);
    execOrThrow(remove);
    if (remove.numRowsAffected() != 1)
        throw EDatabaseError(kChangedByOther);
}

} // namespace znmresce
