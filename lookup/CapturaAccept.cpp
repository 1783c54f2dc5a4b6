// Accepting the chosen row of the lookup dialog: line by line through the
// lookup definition, check the line, collect the row's value and write it
// into the target field.

#include "lookup/DLLUFORM.h"

#include "lookup/LookupText.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/StrUtils.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Line numbers count from 1: for index 1 of DESTINO the text is "[Error en DESTINO][Linea (2)
// vacia ]".
QString EmptyLineMessage(const QString& list, int lineNumber)
{
    return QStringLiteral("[Error en ") + list + QStringLiteral("][Linea (") + QString::number(lineNumber)
        + QStringLiteral(") vacia ]");
}

// The name must come in normalized; only the dataset's own names are normalized here.
bool HasNormalizedField(const TDataSet& dataSet, const QString& name)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        if (lookup::NormalizedName(dataSet.Fields(i)->FieldName()) == name)
            return true;
    }
    return false;
}

bool IsEditing(const TDataSet& dataSet)
{
    return dataSet.State() == TDataSetState::Edit || dataSet.State() == TDataSetState::Insert;
}

// The field carries its Tag raised by 1000 while the dialog writes it, so its
// validation and change handlers can tell the dialog's writes apart.
class RaisedTag {
public:
    // A Tag of 7 reads 1007 during the write. The destructor puts 7 back, also when the write
    // throws.
    explicit RaisedTag(TField* field) : field_(field), saved_(field->Tag()) { field_->SetTag(saved_ + 1000); }
    ~RaisedTag() { field_->SetTag(saved_); }
    RaisedTag(const RaisedTag&) = delete;
    RaisedTag& operator=(const RaisedTag&) = delete;

private:
    TField* field_;
    int32_t saved_;
};

} // namespace

// Stops at the first line that AcceptLine refuses. Lines before it have already been handled and
// keep their effect.
void TCaptura::BitBtnAceptarClick(TComponent* /*sender*/)
{
    const int lines = FVariables->Count();
    for (int i = 0; i < lines; ++i) {
        if (!AcceptLine(i))
            return;
    }
}

// Returns true to go on with the next line, and false after showing a message. Without a target
// dataset only the column line is checked and its value collected.
bool TCaptura::AcceptLine(int index)
{
    const QString column = lookup::NormalizedName(FVariables->Strings(index));
    if (column.isEmpty()) {
        ShowMessage(EmptyLineMessage(QStringLiteral("VARIABLES"), index + 1));
        return false;
    }
    // Changes the form's own copy of the list; the caller's lines stay as they were.
    FVariables->Put(index, column);
    if (FDataSet && !HasNormalizedField(*CdsTmp, column)) {
        ShowMessage(QStringLiteral("[Error en VARIABLES][no existe variable <") + column
                    + QStringLiteral("> en Query ]"));
        return false;
    }
    // Collected before the target line is checked, so FValores can hold a value for a line that is
    // then refused.
    FValores->Add(CdsTmp->FieldByName(column)->AsString());
    if (!FDataSet)
        return true;

    // A missing target line reads as an empty one.
    const QString target =
        lookup::NormalizedName(index < FDestino->Count() ? FDestino->Strings(index) : QString());
    if (index < FDestino->Count())
        FDestino->Put(index, target);
    if (target.isEmpty()) {
        ShowMessage(EmptyLineMessage(QStringLiteral("DESTINO"), index + 1));
        return false;
    }
    // A dataset that is only being browsed is not written, but true lets the remaining lines add
    // their values.
    if (!IsEditing(*FDataSet))
        return true;
    // Comes before the write, so handlers that run on the target field already find the new lookup
    // value.
    TakeLookUpValue();
    WriteTarget(target, column);
    return true;
}

// An empty LookUpField clears the lookup value and a known field sets it. An unknown name, or one
// of blanks only, brings a message and leaves the earlier value.
void TCaptura::TakeLookUpValue()
{
    if (!gBtnCaptura)
        return;
    const QString lookUpField = gBtnCaptura->LookUpField();
    if (lookUpField.isEmpty()) {
        gBtnCaptura->SetLookUpValue(QString());
        return;
    }
    const QString name = Trim(lookUpField);
    TField* field = name.isEmpty() ? nullptr : CdsTmp->FindField(name);
    if (field) {
        gBtnCaptura->SetLookUpValue(field->AsString());
        return;
    }
    MessageDlg(QStringLiteral(" Error de parametrización de componente [") + gBtnCaptura->Name()
                   + QStringLiteral("] campo LookUpField [") + lookUpField
                   + QStringLiteral("] no encontrado en query de consulta "),
               mtError, {mbOK}, 0);
}

void TCaptura::WriteTarget(const QString& targetName, const QString& column)
{
    TField* target = FDataSet->FieldByName(targetName);
    // Must stay in scope until the assignment below is done, so the handlers it sets off see the
    // raised Tag.
    RaisedTag raised(target);
    target->SetAsString(CdsTmp->FieldByName(column)->AsString());
}

void TCaptura::DBGrid1DblClick(TComponent* /*sender*/)
{
    if (CdsTmp->IsEmpty())
        return;
    BitBtnAceptarClick(BitBtnAceptar);
    Close();
    // EjecutarCaptura reads this after the dialog closes and then returns true whatever the modal
    // result was.
    gBoDobleClick = true;
}
