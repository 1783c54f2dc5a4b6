/*
 * Shows a dataset's records in a QTableView without copying them: the model asks the grid for
 * counts, titles and texts, and the grid reads them through link_. Events of the link lead to
 * Reload, which rebuilds the view and selects the dataset's current record, or to RecordChanged,
 * which refreshes one row. In the other direction, a row chosen by the user goes to RowClicked,
 * which moves the dataset. syncing_ keeps the first path from setting off the second.
 */
#include "platform/vcl/DBGrid.h"

#include "platform/db/FieldValues.h"
#include "platform/vcl/Application.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

// A read-only model that holds nothing but the grid pointer. Views remember the row and column
// counts, so Reset has to follow each change of them; the other two methods announce changes that
// leave the counts alone.
class TDBGridModel : public QAbstractTableModel {
public:
    explicit TDBGridModel(TDBGrid* grid) : grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A table's cells have no children, so a valid parent has no rows; columnCount does
        // likewise.
        return parent.isValid() ? 0 : grid_->RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_->ColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return grid_->CellText(index.row(), index.column());
        if (role == Qt::BackgroundRole) {
            // Rows 0, 2, 4 take colour A and the odd ones B. With an invalid colour the empty
            // QVariant leaves the background to the view.
            const QColor color = ToQColor(index.row() % 2 == 0 ? grid_->rowColorA_ : grid_->rowColorB_);
            return color.isValid() ? QVariant(color) : QVariant();
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return grid_->ColumnTitle(section);
        // The marker depends on the dataset's position, so a move needs HeadersChanged before the
        // header draws it in the new row.
        return section == grid_->CurrentRow() ? QStringLiteral("\u25B6") : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void RowChanged(int row)
    {
        // CurrentRow() is -1 without an open dataset, and such a row is ignored.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    }
    void HeadersChanged()
    {
        // With no sections the last index would be -1, which is no valid range.
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }

private:
    TDBGrid* grid_;
};

TDBGrid::TDBGrid(TComponent* owner) : TControl(owner, new QTableView())
{
    model_ = new TDBGridModel(this);
    QTableView* view = View();
    view->setModel(model_);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(18);
    view->verticalHeader()->setFixedWidth(14);
    view->horizontalHeader()->setDefaultSectionSize(64);
    // setModel creates the selection model, so this connection has to come after it and would be
    // lost with another setModel.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [this](const QModelIndex& current) {
                         if (!syncing_ && current.isValid())
                             RowClicked(current.row());
                     });
    QObject::connect(view, &QTableView::doubleClicked, view, [this](const QModelIndex& index) {
        if (index.isValid())
            RunHandler([this] {
                if (OnDblClick)
                    OnDblClick(this);
            });
    });
    link_.OnActiveChanged = [this] { Reload(); };
    link_.OnDataSetChanged = [this] { Reload(); };
    link_.OnRecordChanged = [this](TField*) { RecordChanged(); };
    link_.OnEditingChanged = [this] { RecordChanged(); };
}

TDBGrid::~TDBGrid()
{
    // The order matters: the events are cleared first so that detaching the source cannot call
    // Reload on a grid being destroyed. The view then lets go of the model before it is deleted,
    // as the view itself lives on until the base destructor.
    link_.ClearEvents();
    link_.SetDataSource(nullptr);
    if (QTableView* view = View()) {
        view->selectionModel()->disconnect();
        view->setModel(nullptr);
    }
    delete model_;
}

QTableView* TDBGrid::View() const
{
    return static_cast<QTableView*>(Widget());
}

void TDBGrid::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    Reload();
}


TColumn& TDBGrid::AddColumn(const QString& fieldName, const QString& title, int width)
{
    columns_.append({fieldName, title, width});
    Reload();
    // The reference points into columns_ and holds only until the list changes again. A Width set
    // through it takes effect at the next Reload.
    return columns_.last();
}

void TDBGrid::ClearColumns()
{
    columns_.clear();
    Reload();
}

QList<TField*> TDBGrid::ShownFields() const
{
    QList<TField*> fields;
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    if (!dataSet)
        return fields;
    if (columns_.isEmpty()) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            fields.append(dataSet->Fields(i));
    } else {
        // The result of FindField is appended even when it is null, so that position i stays
        // column i. Callers of ColumnField check for null.
        for (const TColumn& column : columns_)
            fields.append(dataSet->FindField(column.FieldName));
    }
    return fields;
}

int TDBGrid::ColumnCount() const
{
    // Configured columns count even while the dataset is closed, so their headers stay visible.
    if (!columns_.isEmpty())
        return static_cast<int>(columns_.size());
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    return dataSet ? dataSet->FieldCount() : 0;
}

TField* TDBGrid::ColumnField(int index) const
{
    const QList<TField*> fields = ShownFields();
    return index >= 0 && index < fields.size() ? fields[index] : nullptr;
}

// Room for the title and for a typical value of the field, within bounds
// that keep one wide text column from pushing the others out of sight.
int TDBGrid::FittingWidth(int index) const
{
    const QFontMetrics header(View()->horizontalHeader()->font());
    const QFontMetrics cells(View()->font());
    int characters = 10;
    if (const TField* field = ColumnField(index)) {
        switch (field->DataType()) {
        // A string field of size 100 counts as 30 characters, and one of size 0 as 1.
        case zdb::FieldType::String: characters = qBound(1, field->Size(), 30); break;
        case zdb::FieldType::SmallInt: characters = 6; break;
        case zdb::FieldType::Integer: characters = 9; break;
        case zdb::FieldType::Float: characters = 12; break;
        case zdb::FieldType::DateTime: characters = 10; break;
        case zdb::FieldType::Blob: characters = 8; break;
        }
    }
    constexpr int padding = 14;
    const int forTitle = header.horizontalAdvance(ColumnTitle(index)) + padding;
    const int forValues = cells.averageCharWidth() * characters + padding;
    // With an average character 7 pixels wide, an Integer field needs 9 * 7 + 14 = 77 and a string
    // of 30 characters 224; the wider of title and values wins. At 10 pixels the string would need
    // 314 and is cut to 280.
    return qBound(40, std::max(forTitle, forValues), 280);
}

QString TDBGrid::ColumnTitle(int index) const
{
    // The column's own title comes first, then the field's label; the bare field name remains when
    // there is no field, as while the dataset is closed.
    if (index < columns_.size() && !columns_[index].Title.isEmpty())
        return columns_[index].Title;
    if (TField* field = ColumnField(index))
        return field->DisplayLabel();
    return index < columns_.size() ? columns_[index].FieldName : QString();
}

int TDBGrid::RowCount() const
{
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    return dataSet ? dataSet->RecordCount() : 0;
}

int TDBGrid::CurrentRow() const
{
    TDataSet* dataSet = link_.Active() ? link_.DataSet() : nullptr;
    // RecNo counts from 1 and rows from 0: record 1 is row 0, and a RecNo of 0 gives -1, no
    // current row.
    return dataSet ? dataSet->RecNo() - 1 : -1;
}

QString TDBGrid::CellText(int row0, int column) const
{
    TField* field = ColumnField(column);
    TDataSet* dataSet = link_.DataSet();
    // ColumnField gives null while the link is inactive, so this also covers a closed dataset.
    // RowValue takes the row from 0, unlike SetRecNo in RowClicked.
    if (!field || !dataSet || row0 < 0 || row0 >= RowCount())
        return {};
    return zdb::ValueText(dataSet->RowValue(row0, field));
}

void TDBGrid::SetRowColors(TColor colorA, TColor colorB)
{
    rowColorA_ = colorA;
    rowColorB_ = colorB;
    // A reset drops the view's current index and selection, so FollowCursor has to set them again
    // afterwards.
    if (model_)
        model_->Reset();
    FollowCursor();
}

void TDBGrid::SetFocusColor(TColor color)
{
    focusColor_ = color;
    QTableView* view = View();
    const QColor qcolor = ToQColor(color);
    if (!view || !qcolor.isValid())
        return;
    QPalette palette = view->palette();
    // FollowCursor selects the current record's row, so this is the colour of that row, with or
    // without the focus. An invalid colour is stored but leaves the palette as it is.
    palette.setColor(QPalette::Highlight, qcolor);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, qcolor);
    view->setPalette(palette);
}

void TDBGrid::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    // A change of size lays the columns out again under the current titles.
    if (model_)
        model_->HeadersChanged();
}

void TDBGrid::Reload()
{
    if (!model_ || !View())
        return;
    syncing_ = true;
    model_->Reset();
    // Widths are set after the reset, when the header has its new sections. A Width of 0 or less
    // means a fitted one. Widths dragged by the user are replaced too, as this runs on each
    // reload.
    for (int i = 0; i < ColumnCount(); ++i) {
        const int width = i < columns_.size() ? columns_[i].Width : 0;
        View()->setColumnWidth(i, width > 0 ? width : FittingWidth(i));
    }
    syncing_ = false;
    FollowCursor();
}

void TDBGrid::RecordChanged()
{
    // Refreshing one row instead of resetting the model keeps the selection and the scroll
    // position.
    if (model_)
        model_->RowChanged(CurrentRow());
}

void TDBGrid::FollowCursor()
{
    QTableView* view = View();
    if (!view || !model_)
        return;
    syncing_ = true;
    const int row = CurrentRow();
    if (row >= 0 && row < model_->rowCount()) {
        // Keeps the column the user was in; after a reset there is no current index and its column
        // is -1, which becomes 0.
        const QModelIndex index = model_->index(row, qMax(0, view->currentIndex().column()));
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
    } else {
        view->selectionModel()->clearSelection();
    }
    // Redraws the row marker at its new place.
    model_->HeadersChanged();
    syncing_ = false;
}

void TDBGrid::RowClicked(int row0)
{
    TDataSet* dataSet = link_.DataSet();
    if (!dataSet || !link_.Active())
        return;
    // The view is already on the clicked row at this point. If the dataset refuses to move,
    // RunHandler has reported the error and FollowCursor takes the selection back to the record
    // that is still current.
    if (!RunHandler([&] { dataSet->SetRecNo(row0 + 1); }))
        FollowCursor();
}

void TDBGrid::DblClickRow(int row0)
{
    if (row0 < 0 || row0 >= RowCount())
        return;
    // Moves the dataset first, so OnDblClick finds the row's record current; the handler also runs
    // when the move failed.
    RowClicked(row0);
    RunHandler([this] {
        if (OnDblClick)
            OnDblClick(this);
    });
}
