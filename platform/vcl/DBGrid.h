#pragma once

// A read-only grid over a dataset: one row per record, read through the
// dataset's row accessor without moving its cursor. The grid follows the
// current record; a click on a row makes that record current.

#include "platform/vcl/Control.h"
#include "platform/vcl/EventDataLink.h"
#include "platform/vcl/Interaction.h"

#include <QList>

class QTableView;
class TDBGridModel;

struct TColumn {
    QString FieldName;
    QString Title;   // empty: the field's DisplayLabel
    int Width = 0;   // 0: wide enough for the title and the field's values
};

class TDBGrid : public TControl, public IRowDoubleClick {
public:
    explicit TDBGrid(TComponent* owner = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return link_.DataSet(); }

    // No columns: every field of the dataset, in field order.
    TColumn& AddColumn(const QString& fieldName, const QString& title = {}, int width = 0);
    void ClearColumns();
    int ColumnCount() const;
    // The field shown in column `index` (nullptr when the dataset lacks it).
    TField* ColumnField(int index) const;
    QString ColumnTitle(int index) const;

    // Row backgrounds: even rows (0, 2 ...) A, odd rows B; clDefault: the style's.
    void SetRowColors(TColor colorA, TColor colorB);
    TColor RowColorA() const { return rowColorA_; }
    TColor RowColorB() const { return rowColorB_; }
    // The colour of the current row.
    void SetFocusColor(TColor color);
    TColor FocusColor() const { return focusColor_; }

    // The 0-based row the grid shows as current, -1 when none.
    int CurrentRow() const;
    int RowCount() const;
    // The text shown in a cell.
    QString CellText(int row0, int column) const;

    void SetBounds(int left, int top, int width, int height) override;
    void DblClickRow(int row0) override;

    TNotifyEvent OnDblClick;

protected:
    bool UsesBaseColor() const override { return true; }

private:
    int FittingWidth(int index) const;
    friend class TDBGridModel;
    QTableView* View() const;
    void Reload();
    void FollowCursor();
    void RowClicked(int row0);
    void RecordChanged();
    QList<TField*> ShownFields() const;

    TEventDataLink link_;
    TDBGridModel* model_ = nullptr;
    QList<TColumn> columns_;
    TColor rowColorA_ = clDefault;
    TColor rowColorB_ = clDefault;
    TColor focusColor_ = clDefault;
    bool syncing_ = false;
};
