#pragma once

// The suite's data grid: rows alternate between ColorFilaA and ColorFilaB,
// the current record's row shows ColorFoco.

#include "platform/vcl/DBGrid.h"
#include "platform/vcl/Graphics.h"

#include <QStringList>

class TZelvarDBgrid : public TDBGrid {
public:
    explicit TZelvarDBgrid(TComponent* owner = nullptr);

    TColor ColorFilaA() const { return RowColorA(); }
    void SetColorFilaA(TColor color) { SetRowColors(color, RowColorB()); }
    TColor ColorFilaB() const { return RowColorB(); }
    void SetColorFilaB(TColor color) { SetRowColors(RowColorA(), color); }
    TColor ColorFoco() const { return FocusColor(); }
    void SetColorFoco(TColor color) { SetFocusColor(color); }

    // The fields shown, column by column (empty: every field of the dataset).
    QStringList Columns() const;
    // Replaces the columns by one per field name, titled by the field's label.
    void SetColumns(const QStringList& fieldNames);

private:
    QStringList columnNames_;
};
