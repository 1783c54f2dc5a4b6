/*
 * Lets a button click change a date field through a calendar. Click and AssignDate both ask
 * Editando first, which is false for a missing source or dataset, so the field lookup runs on a
 * dataset known to be there.
 */
#include "platform/suite/ctl/ZxFecha.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/suite/ctl/DatePickDialog.h"
#include "platform/vcl/Application.h"

#include <QDateTime>
#include <QTime>

TZxFecha::TZxFecha(TComponent* owner) : TSpeedButton(owner) {}


void TZxFecha::SetDataSource(TDataSource* source) { dataSource_ = source; }

bool TZxFecha::Editando() const
{
    if (!dataSource_ || !dataSource_->DataSet())
        return false;
    const TDataSetState state = dataSource_->DataSet()->State();
    return state == TDataSetState::Edit || state == TDataSetState::Insert;
}

TField* TZxFecha::Field() const
{
    // No null checks here: the caller must have seen Editando return true.
    return dataSource_->DataSet()->FieldByName(datField_);
}

bool TZxFecha::AssignDate(const QDate& date)
{
    if (!Editando() || !date.isValid())
        return false;
    Field()->SetAsDateTime(QDateTime(date, QTime(0, 0)));
    return true;
}

void TZxFecha::Click()
{
    TSpeedButton::Click();
    if (!Editando())
        return;
    RunHandler([this] {
        TField* field = Field();
        const QDate current = field->IsNull() ? QDate() : field->AsDateTime().date();
        TDatePickDialog dialog(nullptr, current);
        // AssignDate tests the state again, because Click tested it before the dialog ran.
        if (dialog.ShowModal() == mrOk)
            AssignDate(dialog.Date());
    });
}
