// The store step of TDataSet: checks, the subclass's apply, and the commit
// of the row into the client's records.

#include "platform/db/DataSet.h"

#include "platform/db/FieldValues.h"

// Takes an edited row through its checks, hands the change to InternalApply and then writes the
// result into store_, so a throw from the checks or the apply leaves the client's rows untouched.
// StoreRecord ties together CheckUniqueIndexes, MakeChange and TakeAssigned, while RunStoreStep
// wraps a step given as a callback and runs it again when the error handler answers with neither
// Fail nor Abort. With no handler the error goes on to the caller.
void TDataSet::RunStoreStep(const std::function<void()>& store, const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            store();
            return;
        } catch (EDatabaseError& error) {
            TDataAction action = TDataAction::Fail;
            if (onError)
                onError(this, error, action);
            if (action == TDataAction::Fail)
                throw;
            if (action == TDataAction::Abort)
                Abort();
        }
    }
}

void TDataSet::CheckRequiredFields() const
{
    // Calculated fields are exempt, and a field for which SlotOf gives null passes.
    for (const TField* f : fields_)
        if (!f->IsCalculated() && (f->Required() || f->notNull_) && SlotOf(editBuffer_, f) && SlotOf(editBuffer_, f)->isNull())
            throw EDatabaseError(f->MissingValueText());
}

void TDataSet::CheckUniqueIndexes(const zdb::Record& record, int skipRow) const
{
    for (const TIndexDef& index : indexes_) {
        if (!index.Unique)
            continue;
        const QList<TField*> fields = FieldList(index.Fields.join(u';'));
        // r counts rows of the store, not visible rows, so skipRow must be a store index; -1 skips
        // none. NULL equals NULL in CompareValues, so two rows with empty key columns collide.
        for (int r = 0; r < store_.rowCount(); ++r) {
            if (r == skipRow)
                continue;
            const zdb::Record& other = store_.row(r);
            bool same = true;
            for (const TField* f : fields)
                if (zdb::CompareValues(*SlotOf(other, f), *SlotOf(record, f)) != 0) {
                    same = false;
                    break;
                }
            if (same)
                throw EDatabaseError(QStringLiteral("Key violation in index '%1'").arg(index.Name));
        }
    }
}

void TDataSet::AddIndex(const QString& name, const QString& fields, bool unique)
{
    TIndexDef def{name, {}, unique};
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            def.Fields.append(part.trimmed());
    // Resolved before indexes_ changes, so a throw here keeps the old definitions.
    if (Active())
        FieldList(def.Fields.join(u';'));
    for (TIndexDef& existing : indexes_)
        if (existing.Name.compare(name, Qt::CaseInsensitive) == 0) {
            existing = def;
            return;
        }
    indexes_.append(def);
}

zdb::RowChange TDataSet::MakeChange(zdb::ChangeKind kind, const zdb::Record* oldRow, const zdb::Record* newRow) const
{
    zdb::RowChange change;
    change.kind = kind;
    for (const TField* f : fields_) {
        // columns and the value lists run in parallel, so a calculated field must be left out of
        // them together.
        if (f->IsCalculated())
            continue;
        change.columns.append(f->FieldName());
        if (oldRow)
            change.oldValues.append(*SlotOf(*oldRow, f));
        if (newRow)
            change.newValues.append(*SlotOf(*newRow, f));
    }
    return change;
}

void TDataSet::TakeAssigned(zdb::Record& record, const QVariantMap& assigned)
{
    for (auto it = assigned.cbegin(); it != assigned.cend(); ++it) {
        const TField* f = FindField(it.key());
        if (f && !f->IsCalculated())
            SlotOf(record, f) = f->Coerce(it.value());
    }
}

void TDataSet::StoreRecord()
{
    const bool inserting = state_ == TDataSetState::Insert;
    // An insert has no row of its own to skip; an update must skip its own or it would collide
    // with itself.
    const int ownRow = inserting ? -1 : store_.rowOfVisible(cur_);
    CheckUniqueIndexes(editBuffer_, ownRow);
    const zdb::RowChange change = inserting
        ? MakeChange(zdb::ChangeKind::Insert, nullptr, &editBuffer_)
        : MakeChange(zdb::ChangeKind::Update, &store_.row(ownRow), &editBuffer_);
    QVariantMap assigned;
    InternalApply(change, assigned);
    // Assigned values go into a copy, so editBuffer_ stays as it was if Coerce throws.
    zdb::Record stored = editBuffer_;
    TakeAssigned(stored, assigned);
    if (inserting) {
        store_.insertAt(insertPos_, std::move(stored));
        cur_ = insertPos_;
    } else {
        store_.row(ownRow) = std::move(stored);
    }
}

void TDataSet::ApplyDelete()
{
    // The row stays in store_ here; assigned values are dropped.
    const zdb::RowChange change = MakeChange(zdb::ChangeKind::Delete, &store_.visibleRow(cur_), nullptr);
    QVariantMap assigned;
    InternalApply(change, assigned);
}
