// Lifecycle, cursor and state machine of TDataSet.

#include "platform/db/DataSet.h"

#include "platform/db/DataSource.h"
#include "platform/db/FieldValues.h"
#include "platform/db/FilterExpr.h"

#include <algorithm>

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // The state goes inactive first, so the sources see a closed dataset when they are told. The
    // loop runs over a copy, since a source may change the list while reacting.
    state_ = TDataSetState::Inactive;
    for (TDataSource* source : QList<TDataSource*>(dataSources_)) {
        source->dataSet_ = nullptr;
        source->StateChanged();
    }
    dataSources_.clear();
    DestroyOwnFields();
    // Fields still listed after DestroyOwnFields are not deleted here; they only lose their link
    // and slot, so they cannot reach a dataset that is gone.
    for (TField* field : fields_) {
        field->dataSet_ = nullptr;
        field->slot_ = -1;
    }
    fields_.clear();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::SetActive(bool active) { active ? Open() : Close(); }

// --- lifecycle -------------------------------------------------------------

void TDataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    // Runs before any state changes, so a failing fetch simply leaves the dataset closed.
    zdb::RowSet rows = InternalFetch();
    TakeNotices(rows);
    try {
        BindFields(rows.columns);
        filter_.reset();
        if (filtered_)
            CompileFilter();
        LoadRows(std::move(rows));
        state_ = TDataSetState::Browse;
        ApplyFilter();
    } catch (...) {
        // A filter that does not compile, or an error while calculating, closes the dataset again.
        // The sources have not yet been told of an opening, so they need no notice here.
        ResetToInactive();
        throw;
    }
    // cur_ is the zero-based position among the visible rows, and -1 when there are none. An open
    // with rows starts with bof_ true and eof_ false.
    cur_ = store_.visibleCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = cur_ < 0;
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
    DoAfterOpen();
    DoAfterScroll();
    // Comes last, so handlers of the notices find the dataset open and positioned.
    ReportNotices();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // The handler still sees the open dataset. An edit under way is not posted by Close: its
    // buffer is dropped below, so changes worth keeping must be posted by now.
    DoBeforeClose();
    state_ = TDataSetState::Inactive;
    store_.clear();
    editBuffer_ = zdb::Record();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    filter_.reset();
    InternalClose();
    // Sources are told before the fields are destroyed, so that they can let go of fields that
    // still exist.
    Notify(DataEvent::StateChanged);
    DestroyOwnFields();
    DoAfterClose();
}

void TDataSet::ResetToInactive()
{
    state_ = TDataSetState::Inactive;
    store_.clear();
    filter_.reset();
    cur_ = -1;
    bof_ = eof_ = true;
    DestroyOwnFields();
}

void TDataSet::Refresh()
{
    CheckActive();
    // Posts a pending edit first; if that throws, the refresh does not happen.
    CheckBrowseMode();
    if (BeforeRefresh)
        BeforeRefresh(this);
    const int keep = cur_;
    // A failing fetch leaves the present rows in place, because nothing has been replaced yet.
    zdb::RowSet rows = InternalFetch();
    TakeNotices(rows);
    try {
        BindFields(rows.columns);
        if (filtered_)
            CompileFilter();
        LoadRows(std::move(rows));
        ApplyFilter();
    } catch (...) {
        // The answer does not fit the fields: nothing consistent is left to show.
        ResetToInactive();
        Notify(DataEvent::StateChanged);
        throw;
    }
    const int count = store_.visibleCount();
    // The cursor keeps its position, not its record: from position 4, an answer of three rows puts
    // it at 2.
    cur_ = count == 0 ? -1 : std::clamp(keep, 0, count - 1);
    bof_ = eof_ = count == 0;
    Notify(DataEvent::DataSetChanged);
    if (AfterRefresh)
        AfterRefresh(this);
    ReportNotices();
}

void TDataSet::TakeNotices(zdb::RowSet& rows)
{
    // Replaces the notices of the previous fetch, so an answer without notices leaves none to
    // report.
    notices_ = std::move(rows.notices);
    rows.notices.clear();
}

void TDataSet::ReportNotices()
{
    if (!notices_.isEmpty() && OnFetchNotices)
        OnFetchNotices(this, notices_);
}

// --- rows ------------------------------------------------------------------

void TDataSet::LoadRows(zdb::RowSet&& rowSet)
{
    struct Conversion {
        TField* field;
        int slot;
        QMetaType::Type stored;
    };
    // The conversion plan is worked out once per load rather than for each row. Calculated fields
    // are left out, as they have no column in the answer.
    QList<Conversion> plan;
    for (TField* f : fields_)
        if (!f->IsCalculated())
            plan.append({f, f->slot_, zdb::StoredType(f->DataType())});

    QList<zdb::Record> records;
    records.reserve(rowSet.rows.size());
    for (QVariantList& row : rowSet.rows) {
        // Short rows are padded with null values, so each slot in the plan can be read.
        if (row.size() < columnCount_)
            row.resize(columnCount_);
        for (const Conversion& c : plan) {
            // Reading through at() keeps a row shared with the provider undetached
            // unless a value really needs converting.
            const QVariant& v = row.at(c.slot);
            if (!zdb::IsStoredForm(v, c.stored))
                row[c.slot] = c.field->Coerce(v);
        }
        // The empty calc list marks the row as not yet calculated; EnsureCalculated recognises it
        // by its size.
        records.append(zdb::Record{std::move(row), QVariantList()});
    }
    store_.assign(std::move(records));
}

void TDataSet::ApplyFilter()
{
    // Brackets all calculations of this pass, so a connection can reuse lookup answers. The
    // destructor closes the bracket even when a handler throws.
    struct CalculatingScope {
        TDataSet& dataSet;
        explicit CalculatingScope(TDataSet& d) : dataSet(d) { dataSet.InternalBeginCalculating(); }
        ~CalculatingScope() { dataSet.InternalEndCalculating(); }
    } const calculating(*this);
    if (filtered_ && filter_) {
        // A filter on calculated fields needs their values in every row before it can judge them.
        // Otherwise only the rows that pass are calculated, further down.
        if (filter_->usesCalculated())
            for (int r = 0; r < store_.rowCount(); ++r)
                EnsureCalculated(store_.row(r));
        store_.refilter([this](int r) { return filter_->matches(store_.row(r)); });
    } else {
        store_.showAll();
    }
    for (int v = 0; v < store_.visibleCount(); ++v)
        EnsureCalculated(store_.visibleRow(v));
}

bool TDataSet::PassesFilter(const zdb::Record& record) const
{
    return !(filtered_ && filter_) || filter_->matches(record);
}

void TDataSet::CompileFilter()
{
    // Names become slots at compile time, so the program must be compiled again whenever the
    // fields are bound anew, as Open and Refresh do.
    const auto resolve = [this](const QString& name) -> std::optional<zdb::FilterProgram::FieldRef> {
        const TField* f = FindField(name);
        if (!f)
            return std::nullopt;
        return zdb::FilterProgram::FieldRef{f->slot_, f->IsCalculated(), f->DataType()};
    };
    filter_ = zdb::FilterProgram::compile(filterText_, resolve);
}

void TDataSet::SetFilter(const QString& expression)
{
    if (expression == filterText_)
        return;
    const QString previous = filterText_;
    filterText_ = expression;
    // While closed or unfiltered, only the text is stored; a mistake in it shows up when the
    // filter is next compiled.
    if (!Active() || !filtered_)
        return;
    try {
        CompileFilter();
    } catch (...) {
        // The previous text compiled before, so compiling it again brings back the working filter,
        // and the rows on show have not changed.
        filterText_ = previous;
        CompileFilter();
        throw;
    }
    RefilterAndFirst();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    if (!Active()) {
        filtered_ = filtered;
        return;
    }
    // A pending edit is posted before the switch, so it is still judged by the old filter setting.
    CheckBrowseMode();
    filter_.reset();
    filtered_ = filtered;
    if (filtered_) {
        try {
            CompileFilter();
        } catch (...) {
            filtered_ = false;
            throw;
        }
    }
    RefilterAndFirst();
}

void TDataSet::RefilterAndFirst()
{
    // Coming from SetFilter, a row posted here is already judged by the new filter.
    CheckBrowseMode();
    DoBeforeScroll();
    ApplyFilter();
    cur_ = store_.visibleCount() > 0 ? 0 : -1;
    bof_ = true;
    eof_ = cur_ < 0;
    Notify(DataEvent::DataSetChanged);
    DoAfterScroll();
}

void TDataSet::EnsureCalculated(zdb::Record& record)
{
    // A calc list of another size than calcCount_ counts as not calculated; one of the right size
    // is left as it is.
    if (calcCount_ > 0 && record.calc.size() != calcCount_)
        CalculateRecord(record);
}

void TDataSet::CalculateRecord(zdb::Record& record)
{
    // The list gets its full size before the handler runs, so there is a place for each calculated
    // value and fields left unset stay null.
    record.calc = QVariantList(calcCount_);
    if (calcCount_ == 0)
        return;
    // State and target are saved and put back on both ways out, so a calculation started inside
    // another one, or during an edit, returns to what it interrupted.
    const TDataSetState saved = state_;
    zdb::Record* savedTarget = calcTarget_;
    state_ = TDataSetState::CalcFields;
    calcTarget_ = &record;
    try {
        DoOnCalcFields();
    } catch (...) {
        state_ = saved;
        calcTarget_ = savedTarget;
        throw;
    }
    state_ = saved;
    calcTarget_ = savedTarget;
}

void TDataSet::RecalculateEditBuffer()
{
    // Assigning a field inside the handler can lead back here; the flag stops that recursion. The
    // state is left alone, so the handler works on the row being edited.
    if (calcCount_ == 0 || recalculating_)
        return;
    recalculating_ = true;
    try {
        DoOnCalcFields();
    } catch (...) {
        recalculating_ = false;
        throw;
    }
    recalculating_ = false;
}

zdb::Record TDataSet::EmptyRecord() const
{
    return zdb::Record{QVariantList(columnCount_), QVariantList(calcCount_)};
}

// --- navigation ------------------------------------------------------------

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // A row being inserted is counted though it is not in the store: with five visible rows,
    // appending gives a count of 6 and, from insertPos_ 5, a RecNo of 6.
    return store_.visibleCount() + (state_ == TDataSetState::Insert ? 1 : 0);
}

int TDataSet::RecNo() const
{
    if (!Active())
        return 0;
    if (state_ == TDataSetState::Insert)
        return insertPos_ + 1;
    return cur_ + 1;
}

void TDataSet::ScrollTo(int visiblePos, bool bof, bool eof)
{
    // Staying on the same row changes the flags without any event: a Next on the last row sets
    // eof_, but sources and scroll handlers are not called.
    if (visiblePos == cur_) {
        bof_ = bof;
        eof_ = eof;
        return;
    }
    DoBeforeScroll();
    // Data sources read Bof() and Eof() while they are told of the move.
    cur_ = visiblePos;
    bof_ = bof;
    eof_ = eof;
    Notify(DataEvent::DataSetChanged);
    DoAfterScroll();
}

void TDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    const int count = store_.visibleCount();
    ScrollTo(count > 0 ? 0 : -1, true, count == 0);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    const int count = store_.visibleCount();
    // With no rows, count - 1 is already -1, the position that stands for an empty set.
    ScrollTo(count - 1, count == 0, true);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    const int count = store_.visibleCount();
    if (distance == 0 || count == 0) {
        if (count == 0)
            bof_ = eof_ = true;
        return 0;
    }
    const int target = std::clamp(cur_ + distance, 0, count - 1);
    const int moved = target - cur_;
    // A flag is set only when the move was cut short. With five rows, moving 3 from position 3
    // ends at 4 with moved 1, so eof_ is true; moving 1 from there reaches the same row and leaves
    // eof_ false.
    ScrollTo(target, distance < 0 && moved != distance, distance > 0 && moved != distance);
    return moved;
}

void TDataSet::Next()
{
    // A closed dataset is let through on purpose, so that MoveBy raises the error instead of the
    // call passing silently.
    if (!eof_ || !Active())
        MoveBy(1);
}

void TDataSet::Prior()
{
    if (!bof_ || !Active())
        MoveBy(-1);
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    const int count = store_.visibleCount();
    if (count == 0)
        return;
    // Numbers count from 1 and are clamped: with five rows, 0 goes to the first and 9 to the last.
    // Both flags end up false, even on those rows.
    ScrollTo(std::clamp(recNo - 1, 0, count - 1), false, false);
}

// --- editing ---------------------------------------------------------------

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Notify(DataEvent::StateChanged);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // Moves, inserts and refreshes call this first, so leaving an unfinished edit stores it; an
    // error from Post stops the caller.
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        Post();
}

void TDataSet::Insert() { BeginInsert(false); }
void TDataSet::Append() { BeginInsert(true); }

void TDataSet::BeginInsert(bool append)
{
    CheckBrowseMode();
    DoBeforeInsert();
    DoBeforeScroll();
    const int count = store_.visibleCount();
    // insertPos_ is where the new row will stand. An append puts it after the last visible row, an
    // insert at the current row's position, or at 0 when there is none.
    if (append) {
        insertPos_ = count;
        cur_ = count - 1;
    } else {
        insertPos_ = cur_ < 0 ? 0 : cur_;
    }
    editBuffer_ = EmptyRecord();
    SetState(TDataSetState::Insert);
    try {
        DoOnNewRecord();
    } catch (...) {
        // An error in OnNewRecord abandons the new row and returns to browsing before it is passed
        // on.
        DiscardEdit();
        SetState(TDataSetState::Browse);
        Notify(DataEvent::DataSetChanged);
        throw;
    }
    // Cleared after OnNewRecord, so default values set there do not count as changes by the user.
    modified_ = false;
    bof_ = eof_ = false;
    Notify(DataEvent::DataSetChanged);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Edit()
{
    CheckActive();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return;
    // With no row to edit, an edit starts a new one instead, and the insert events run in place of
    // the edit events.
    if (store_.visibleCount() == 0) {
        Insert();
        return;
    }
    DoBeforeEdit();
    // The edit works on a copy; the stored row stays as it was until Post, and dropping the buffer
    // is enough to undo it.
    editBuffer_ = store_.visibleRow(cur_);
    if (editBuffer_.calc.size() != calcCount_)
        editBuffer_.calc.resize(calcCount_);
    modified_ = false;
    SetState(TDataSetState::Edit);
    DoAfterEdit();
}

void TDataSet::DiscardEdit()
{
    editBuffer_ = zdb::Record();
    insertPos_ = -1;
    modified_ = false;
}

void TDataSet::Post()
{
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    // Lets the sources hand over values not yet written to the record, so BeforePost and the
    // required-field check see them.
    Notify(DataEvent::UpdateData);
    DoBeforePost();
    // The BeforePost handler may itself have cancelled or ended the edit; then there is nothing
    // left to store.
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    // A missing value is a refused post like the server's refusals: the
    // post-error event hears of it before the row goes anywhere.
    RunStoreStep([this] {
        CheckRequiredFields();
        StoreRecord();
    }, OnPostError);
    // Reached only when the store step did not throw, so an error leaves the edit buffer and state
    // for another try. From here on, cur_ must stand on the stored row.
    DiscardEdit();
    SetState(TDataSetState::Browse);
    CalculateRecord(store_.visibleRow(cur_));
    // A stored row that no longer passes the filter leaves the view at once. The next row takes
    // its position, or the cursor steps back: hiding position 4 of five rows leaves it at 3.
    if (!PassesFilter(store_.visibleRow(cur_))) {
        store_.hideAt(cur_);
        cur_ = std::min(cur_, store_.visibleCount() - 1);
    }
    bof_ = eof_ = store_.visibleCount() == 0;
    Notify(DataEvent::DataSetChanged);
    DoAfterPost();
}

void TDataSet::Cancel()
{
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    // Read before the state changes, since it decides further down which events run.
    const bool wasInsert = state_ == TDataSetState::Insert;
    DoBeforeCancel();
    // Giving up an insert moves from the new row back to the row at cur_, so it counts as a
    // scroll; cancelling an edit stays on its row.
    if (wasInsert)
        DoBeforeScroll();
    DiscardEdit();
    SetState(TDataSetState::Browse);
    // Brings the calculated values back in line with the stored row after the edit is dropped.
    if (!wasInsert && cur_ >= 0)
        CalculateRecord(store_.visibleRow(cur_));
    bof_ = eof_ = store_.visibleCount() == 0;
    Notify(DataEvent::DataSetChanged);
    DoAfterCancel();
    if (wasInsert)
        DoAfterScroll();
}

void TDataSet::Delete()
{
    CheckActive();
    // A row being inserted is not in the store yet, so deleting it means cancelling the insert.
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (store_.visibleCount() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    DoBeforeDelete();
    DoBeforeScroll();
    // Runs before the local row is removed, so when it throws, the row stays visible and the
    // cursor does not move.
    RunStoreStep([this] { ApplyDelete(); }, OnDeleteError);
    // Deleting a row during its edit drops the unsaved changes with it.
    if (state_ == TDataSetState::Edit) {
        DiscardEdit();
        SetState(TDataSetState::Browse);
    }
    store_.removeAt(cur_);
    cur_ = std::min(cur_, store_.visibleCount() - 1);
    bof_ = eof_ = store_.visibleCount() == 0;
    Notify(DataEvent::DataSetChanged);
    DoAfterDelete();
    DoAfterScroll();
}

// --- controls --------------------------------------------------------------

void TDataSet::EnableControls()
{
    // Disabling is counted, so only the last matching enable goes on; a surplus enable does
    // nothing. The two notices that follow make up for those Notify dropped meanwhile.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
}

void TDataSet::Notify(DataEvent event, TField* field)
{
    if (disableCount_ > 0)
        return;
    // Iterates over a copy, because a source may attach or detach while it reacts.
    for (TDataSource* source : QList<TDataSource*>(dataSources_)) {
        switch (event) {
        case DataEvent::StateChanged: source->StateChanged(); break;
        case DataEvent::DataSetChanged: source->DataSetChanged(); break;
        case DataEvent::RecordChanged: source->RecordChanged(field); break;
        case DataEvent::UpdateData: source->UpdateData(); break;
        }
    }
}

void TDataSet::AddDataSource(TDataSource* source)
{
    if (!dataSources_.contains(source))
        dataSources_.append(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) { dataSources_.removeAll(source); }

// --- event dispatchers -----------------------------------------------------

zdb::RowSet TDataSet::InternalFetch()
{
    // Without a server behind it, a dataset opens empty, with columns taken from its
    // non-calculated fields. Descendants override this to bring real rows.
    zdb::RowSet rows;
    for (const TField* f : fields_)
        if (!f->IsCalculated())
            rows.columns.append(zdb::ColumnDef{f->FieldName(), f->DataType(), f->Size(), f->Required(), f->FixedChar()});
    return rows;
}

// The base class accepts each change without doing anything, so rows then live in the local store
// alone.
void TDataSet::InternalApply(const zdb::RowChange&, QVariantMap&) {}

// Generates one method per event, which calls the handler if one is assigned; an unset event is
// skipped.
#define ZDB_DISPATCH(name, event)                                                                                      \
    void TDataSet::name()                                                                                              \
    {                                                                                                                  \
        if (event)                                                                                                     \
            event(this);                                                                                               \
    }
ZDB_DISPATCH(DoBeforeOpen, BeforeOpen)
ZDB_DISPATCH(DoAfterOpen, AfterOpen)
ZDB_DISPATCH(DoBeforeClose, BeforeClose)
ZDB_DISPATCH(DoAfterClose, AfterClose)
ZDB_DISPATCH(DoBeforeInsert, BeforeInsert)
ZDB_DISPATCH(DoAfterInsert, AfterInsert)
ZDB_DISPATCH(DoOnNewRecord, OnNewRecord)
ZDB_DISPATCH(DoBeforeEdit, BeforeEdit)
ZDB_DISPATCH(DoAfterEdit, AfterEdit)
ZDB_DISPATCH(DoBeforePost, BeforePost)
ZDB_DISPATCH(DoAfterPost, AfterPost)
ZDB_DISPATCH(DoBeforeCancel, BeforeCancel)
ZDB_DISPATCH(DoAfterCancel, AfterCancel)
ZDB_DISPATCH(DoBeforeDelete, BeforeDelete)
ZDB_DISPATCH(DoAfterDelete, AfterDelete)
ZDB_DISPATCH(DoBeforeScroll, BeforeScroll)
ZDB_DISPATCH(DoAfterScroll, AfterScroll)
ZDB_DISPATCH(DoOnCalcFields, OnCalcFields)
#undef ZDB_DISPATCH
