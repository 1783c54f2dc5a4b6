// Field binding, field reads and writes, row access and Locate of TDataSet.

#include "platform/db/DataSet.h"

#include "platform/db/FieldValues.h"

#include <QHash>
#include <QStringView>

namespace {
// Stands in for a missing slot in FindRecord, so that both arms of its conditional are const
// lvalues and the stored value reaches KeyMatches without a copy.
const QVariant kNull;

// A column name as a hash key that ignores letter case the way
// QString::compare(..., Qt::CaseInsensitive) does.
struct FoldedName {
    // A view, not a copy: the string it was made from must outlive any hash that holds the key.
    QStringView name;
    friend bool operator==(FoldedName a, FoldedName b) { return a.name.compare(b.name, Qt::CaseInsensitive) == 0; }
};

size_t qHash(FoldedName key, size_t seed)
{
    // Surrogates are left out: the comparison folds them as pairs, which a
    // code-unit hash cannot follow, so equal names still hash alike.
    size_t h = 0;
    // Names that compare equal must hash equal, so each unit is folded before it is mixed in. "Ab"
    // and "AB" both give 97 * 31 + 98 = 3105. ASCII letters are folded by arithmetic, which spares
    // them the QChar lookup.
    for (QChar c : key.name) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            h = h * 31 + (u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
        else if (!c.isSurrogate())
            h = h * 31 + QChar::toCaseFolded(u);
    }
    return ::qHash(h, seed);
}

// Column positions by name, letter case ignored; the first of equal names wins.
QHash<FoldedName, int> ColumnPositions(const QList<zdb::ColumnDef>& columns)
{
    // The keys view the names inside `columns`, so the result may be used only while that list is
    // alive and unchanged.
    QHash<FoldedName, int> positions;
    positions.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const FoldedName name{columns.at(i).name};
        if (!positions.contains(name))
            positions.insert(name, i);
    }
    return positions;
}
} // namespace

// The field has no slot until BindFields runs; with slot -1, ReadField and RowValue give an
// invalid QVariant.
void TDataSet::AttachField(TField* field)
{
    fields_.append(field);
    field->dataSet_ = this;
    field->slot_ = -1;
}

// Leaving ownFields_ as well matters: a field still listed there would be deleted again by
// DestroyOwnFields.
void TDataSet::DetachField(TField* field)
{
    fields_.removeAll(field);
    ownFields_.removeAll(field);
    field->dataSet_ = nullptr;
    field->slot_ = -1;
}

void TDataSet::DestroyOwnFields()
{
    // Works from a copy with the member list already emptied, and clears each field's back pointer
    // before the delete, so no list or field still refers to the other side while a destructor
    // runs.
    const QList<TField*> own = ownFields_;
    ownFields_.clear();
    for (TField* f : own) {
        fields_.removeAll(f);
        f->dataSet_ = nullptr;
        delete f;
    }
}

void TDataSet::BindFields(const QList<zdb::ColumnDef>& columns)
{
    // Columns become fields only when none are attached. A single persistent field, even a
    // calculated one, suppresses this, and columns without a field then stay unreachable by name.
    if (fields_.isEmpty()) {
        for (const zdb::ColumnDef& c : columns) {
            TField* f = CreateField(this, c.type);
            f->SetFieldName(c.name);
            // A string column passes on its size even when it is 0; other types do so only for a
            // positive size.
            if (c.type == zdb::FieldType::String || c.size > 0)
                f->SetSize(c.size);
            f->SetRequired(c.required);
            f->SetFixedChar(c.fixedChar);
            AttachField(f);
            ownFields_.append(f);
        }
    }
    columnCount_ = static_cast<int>(columns.size());
    if (!ReuseBinding(columns)) {
        // Cleared before BindByName, which may throw: a half-done binding must not be remembered
        // as reusable. KeepBinding also relies on this, as it only appends to the list.
        boundFields_.clear();
        BindByName(columns);
        KeepBinding(columns);
    }
    // Redone on every bind, because ReuseBinding compares names and kinds but not the columns'
    // required flags.
    for (TField* f : fields_)
        f->notNull_ = !f->IsCalculated() && f->slot_ >= 0 && f->slot_ < columns.size() && columns.at(f->slot_).required;
    // The result is dropped on purpose: FieldList throws for an unknown name, so an index on a
    // missing field fails here and not when a row is first checked.
    for (const TIndexDef& index : indexes_)
        FieldList(index.Fields.join(u';'));
}

// Data fields take the position of their column, while calculated fields are numbered separately
// from 0, since they live in a list of their own. With columns Id, Name and fields Name, Total
// (calculated), Id, the slots are 1, 0 and 0.
void TDataSet::BindByName(const QList<zdb::ColumnDef>& columns)
{
    calcCount_ = 0;
    const QHash<FoldedName, int> positions = ColumnPositions(columns);
    for (TField* f : fields_) {
        if (f->IsCalculated()) {
            f->slot_ = calcCount_++;
            continue;
        }
        f->slot_ = positions.value(FoldedName{f->FieldName()}, -1);
        if (f->slot_ < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(f->FieldName()));
    }
}

bool TDataSet::ReuseBinding(const QList<zdb::ColumnDef>& columns)
{
    // Every check comes before the first slot is written, so a false result leaves the fields as
    // they were. Names are compared exactly here; a change of letter case merely costs a full
    // BindByName.
    if (boundFields_.size() != fields_.size() || boundColumns_.size() != columns.size())
        return false;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name != boundColumns_.at(i))
            return false;
    for (int i = 0; i < fields_.size(); ++i) {
        const TField* f = fields_.at(i);
        const BoundField& bound = boundFields_.at(i);
        if (f->IsCalculated() != bound.calculated || f->FieldName() != bound.name)
            return false;
    }
    calcCount_ = 0;
    for (int i = 0; i < fields_.size(); ++i) {
        fields_.at(i)->slot_ = boundFields_.at(i).slot;
        calcCount_ += boundFields_.at(i).calculated ? 1 : 0;
    }
    return true;
}

void TDataSet::KeepBinding(const QList<zdb::ColumnDef>& columns)
{
    boundColumns_.clear();
    boundColumns_.reserve(columns.size());
    for (const zdb::ColumnDef& c : columns)
        boundColumns_.append(c.name);
    boundFields_.reserve(fields_.size());
    for (const TField* f : fields_)
        boundFields_.append(BoundField{f->FieldName(), f->IsCalculated(), f->slot_});
}

TField* TDataSet::FindField(const QString& name) const
{
    for (TField* f : fields_)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

// Splits a list such as "F1; F2", dropping blanks and empty parts, and keeps the given order,
// which Locate pairs with its key values. Throws on the first unknown name; a list without names
// gives an empty result, which the caller must handle.
QList<TField*> TDataSet::FieldList(const QString& names) const
{
    QList<TField*> out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out.append(FieldByName(name));
    }
    return out;
}

QStringList TDataSet::DataFieldNames() const
{
    QStringList names;
    for (const TField* f : fields_)
        if (!f->IsCalculated())
            names.append(f->FieldName());
    return names;
}

const QVariant* TDataSet::SlotOf(const zdb::Record& record, const TField* field) const
{
    // The same slot number means different values in the two lists, so the field's kind has to
    // pick the list first.
    const QVariantList& list = field->IsCalculated() ? record.calc : record.data;
    return field->slot_ >= 0 && field->slot_ < list.size() ? &list.at(field->slot_) : nullptr;
}

QVariant& TDataSet::SlotOf(zdb::Record& record, const TField* field) const
{
    QVariantList& list = field->IsCalculated() ? record.calc : record.data;
    const int needed = field->IsCalculated() ? calcCount_ : columnCount_;
    // A record may hold fewer values than the binding needs; the list is grown to full width
    // before indexing, and the added values are invalid QVariants.
    if (list.size() < needed)
        list.resize(needed);
    return list[field->slot_];
}

const zdb::Record* TDataSet::CurrentRecord() const
{
    switch (state_) {
    case TDataSetState::Inactive: return nullptr;
    // While calculating, reads go to the record being computed, which need not be the one under
    // the cursor.
    case TDataSetState::CalcFields: return calcTarget_;
    case TDataSetState::Edit:
    case TDataSetState::Insert: return &editBuffer_;
    case TDataSetState::Browse: return cur_ >= 0 ? &store_.visibleRow(cur_) : nullptr;
    }
    return nullptr;
}

QVariant TDataSet::ReadField(const TField* field) const
{
    if (field->slot_ < 0)
        return QVariant();
    const zdb::Record* record = CurrentRecord();
    if (!record)
        return QVariant();
    const QVariant* v = SlotOf(*record, field);
    return v ? *v : QVariant();
}

void TDataSet::WriteField(TField* field, const QVariant& value)
{
    CheckActive();
    if (state_ == TDataSetState::Browse)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Calculation writes straight to the target record: no validation, no modified flag, no
    // OnChange and no notification.
    if (state_ == TDataSetState::CalcFields) {
        if (!field->IsCalculated())
            throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->FieldName()));
        SlotOf(*calcTarget_, field) = field->Coerce(value);
        return;
    }
    const QVariant stored = field->Coerce(value);
    if (field->OnValidate) {
        // While the handler runs, the converted value sits in pending_ and the edit buffer still
        // holds the old one. pending_ is reset on both ways out, and an exception from the handler
        // leaves the buffer unwritten.
        field->pending_ = stored;
        try {
            field->OnValidate(field);
        } catch (...) {
            field->pending_.reset();
            throw;
        }
        field->pending_.reset();
        // The handler may itself have posted or cancelled, so the state is checked again before
        // the buffer is touched.
        if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
            throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    }
    SlotOf(editBuffer_, field) = stored;
    // Only data fields mark the record as modified and trigger recalculation. This runs before
    // OnChange, so that handler already sees calculated values based on the new value.
    if (!field->IsCalculated()) {
        modified_ = true;
        RecalculateEditBuffer();
    }
    if (field->OnChange)
        field->OnChange(field);
    Notify(DataEvent::RecordChanged, field);
}

QVariant TDataSet::RowValue(int recNo0, const TField* field) const
{
    if (!Active() || !field || field->dataSet_ != this || field->slot_ < 0 || recNo0 < 0)
        return QVariant();
    int pos = recNo0;
    // The new record takes a row number of its own, moving later stored rows down by one. With
    // insertPos_ 2, row 2 is the edit buffer and row 3 is stored row 2. The range check below
    // therefore has to use the shifted position.
    if (state_ == TDataSetState::Insert) {
        if (recNo0 == insertPos_)
            return *SlotOf(editBuffer_, field);
        if (recNo0 > insertPos_)
            --pos;
    } else if (state_ == TDataSetState::Edit && recNo0 == cur_) {
        const QVariant* v = SlotOf(editBuffer_, field);
        return v ? *v : QVariant();
    }
    if (pos >= store_.visibleCount())
        return QVariant();
    const QVariant* v = SlotOf(store_.visibleRow(pos), field);
    return v ? *v : QVariant();
}

// --- Locate ----------------------------------------------------------------

namespace {

bool KeyMatches(const TDataSet::LocateKey& key, const QVariant& value, TLocateOptions options)
{
    // A null key matches only a null value, whatever the options, so PartialKey does not turn it
    // into a prefix that fits every row.
    if (key.value.isNull())
        return value.isNull();
    if (value.isNull())
        return false;
    if (key.text) {
        // The type check has to precede the casts below, which read the QString in place instead
        // of converting it.
        if (value.typeId() != QMetaType::QString)
            return false;
        const QString& s = *static_cast<const QString*>(value.constData());
        const QString& k = *static_cast<const QString*>(key.value.constData());
        const Qt::CaseSensitivity cs =
            options.testFlag(TLocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With both options set, key "sm" finds "Smith"; without PartialKey the whole text must
        // match.
        return options.testFlag(TLocateOption::PartialKey) ? s.startsWith(k, cs) : s.compare(k, cs) == 0;
    }
    return zdb::CompareValues(value, key.value) == 0;
}

} // namespace

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    CheckActive();
    // Runs before the search, so a pending edit or insert is posted first and the scan sees the
    // stored rows.
    CheckBrowseMode();
    const QList<TField*> fields = FieldList(keyFields);
    if (fields.isEmpty())
        throw EDatabaseError(QStringLiteral("No key fields given"));
    QVariantList values;
    if (keyValues.typeId() == QMetaType::QVariantList)
        values = keyValues.toList();
    else
        values.append(keyValues);
    if (values.size() != fields.size())
        throw EDatabaseError(QStringLiteral("%1 key values given for %2 key fields").arg(values.size()).arg(fields.size()));

    QList<TDataSet::LocateKey> keys;
    for (int i = 0; i < fields.size(); ++i) {
        const TField* f = fields.at(i);
        const bool text = f->DataType() == zdb::FieldType::String;
        const QVariant& raw = values.at(i);
        // Keys are converted once, ahead of the scan, to the form the stored values have. A null
        // text key stays null and does not become an empty string, as KeyMatches treats the two
        // differently.
        QVariant v = text ? (raw.isNull() ? QVariant() : QVariant(zdb::ValueText(raw))) : zdb::ToFieldValue(raw, f->DataType());
        keys.append(LocateKey{f, text, v});
    }

    const int found = FindRecord(keys, options);
    if (found < 0)
        return false;
    // Both flags are cleared even when the match is the first or last row. Without a match this
    // point is not reached and the search moves nothing.
    ScrollTo(found, false, false);
    return true;
}

// A linear scan from the first visible row, not from the cursor, so repeating a search finds the
// same row again. All keys must match, and a value missing from a record counts as null.
int TDataSet::FindRecord(const QList<LocateKey>& keys, TLocateOptions options) const
{
    for (int pos = 0; pos < store_.visibleCount(); ++pos) {
        const zdb::Record& record = store_.visibleRow(pos);
        bool all = true;
        for (const LocateKey& key : keys) {
            const QVariant* v = SlotOf(record, key.field);
            if (!KeyMatches(key, v ? *v : kNull, options)) {
                all = false;
                break;
            }
        }
        if (all)
            return pos;
    }
    return -1;
}
