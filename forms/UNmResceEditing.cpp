// The main form's editing side: the lookup buttons of the employee's
// contract and of the withdrawal code, the state group's choices and the
// controls that follow the dataset's state.

#include "forms/UNmResce.h"

#include "lookup/DLLUFORM.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/suite/ctl/ZxFecha.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/RadioButton.h"

namespace {

// Used as indexes for Buttons(), so the numbers have to match the item order "Solicitado",
// "Aprobado", "Cancelado", "Vencido" of the radio group.
enum StateButton { kRequested = 0, kApproved = 1, kCancelled = 2, kExpired = 3 };

void EnableEdit(TDBEdit* edit, bool editing)
{
    edit->SetColor(editing ? clWindow : clActiveBorder);
    edit->SetEnabled(editing);
}

} // namespace

// Browsing and every other dataset state count as not editing, which makes the lookup clicks do
// nothing.
bool TFrmNmResce::Editing() const
{
    const TDataSetState state = dtsFrm->State();
    return state == TDataSetState::Edit || state == TDataSetState::Insert;
}

void TFrmNmResce::ZPFEmpleClick(TComponent* /*sender*/)
{
    if (!Editing())
        return;
    const int company = Application()->Tag();
    TStringList& sql = ZPFEmple->SQL();
    // The list belongs to the button and survives between clicks; without clearing it, a second
    // click would append a second select to the first.
    sql.Clear();
    sql.Add(QStringLiteral("select nro_cont,a.cod_empl,a.ape_empl,a.nom_empl,cod_inte "));
    sql.Add(QStringLiteral("from Bi_emple a,NM_contr b "));
    sql.Add(company != 0 ? QStringLiteral(" where a.cod_empr = ") + QString::number(company)
                         : QStringLiteral(" where a.cod_empr > 0 "));
    sql.Add(QStringLiteral(" and a.cod_empr = b.cod_empr "));
    // Joins contract and employee on the employee code as well as the company, and keeps only
    // contracts whose ind_acti is 'A'.
    sql.Add(QStringLiteral(" and a.cod_empl = b.cod_empl and b.ind_acti = 'A'"));
    AbrirCaptura(ZPFEmple);
}

void TFrmNmResce::ZPField1Click(TComponent* /*sender*/)
{
    if (!Editing())
        return;
    // The SQL is written by ZPField1AssignSQL, which BindEvents attached to this event, so the
    // call must precede AbrirCaptura.
    ZPField1->DoAssignSQL();
    AbrirCaptura(ZPField1);
}

void TFrmNmResce::ZPField1AssignSQL(TComponent* sender)
{
    // The event passes a general component; the cast recovers the button, and anything else, null
    // included, raises EInvalidCast.
    auto* button = dynamic_cast<TZPField*>(sender);
    if (!button)
        throw EInvalidCast();
    TStringList& sql = button->SQL();
    sql.Clear();
    sql.Add(QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"));
    sql.Add(QStringLiteral("WHERE COD_EMPR = ") + QString::number(Application()->Tag()));
}

// A request approved or expired ("A", "V") cannot change state; a cancelled
// one ("C") may only go back to requested.
void TFrmNmResce::dtsFrmDataChange(TComponent* sender, TField* field)
{
    // The master form's own handling runs first, so the early return below cannot skip it.
    TfrmFormaMaestro::dtsFrmDataChange(sender, field);
    TField* state = dtsFrm->DataSet()->FieldByName(QStringLiteral("EST_SOLI"));
    const QString value = state->AsString();
    // Reading at(0) of an empty string is not allowed, so a space is appended first: "" gives ' '
    // and "A" still gives 'A'.
    const QChar initial = (value + u' ').at(0);
    if (initial == u'A' || initial == u'V') {
        // Locks the group as a whole and leaves the single buttons as they were. That is why the
        // code below sets all four again for the next record that may change.
        DBRadioGroup1->SetEnabled(false);
        return;
    }
    DBRadioGroup1->SetEnabled(true);
    const bool cancelled = value == QStringLiteral("C");
    DBRadioGroup1->Buttons(kRequested)->SetEnabled(true);
    DBRadioGroup1->Buttons(kApproved)->SetEnabled(!cancelled);
    DBRadioGroup1->Buttons(kCancelled)->SetEnabled(true);
    DBRadioGroup1->Buttons(kExpired)->SetEnabled(!cancelled);
}

// Runs on each change of the dataset's state. The employee edits are absent because they stay
// disabled even while editing.
void TFrmNmResce::dtsFrmStateChange(TComponent* /*sender*/)
{
    const bool editing = Editing();
    EnableEdit(DBEdit7, editing);
    EnableEdit(DBEdit8, editing);
    ZPFEmple->SetEnabled(editing);
    ZxFecha3->SetEnabled(editing);
    ZxFecha2->SetEnabled(editing);
    ZxFecha1->SetEnabled(editing);
}
