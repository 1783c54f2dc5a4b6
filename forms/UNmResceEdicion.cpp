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

// The values are indexes into the radio group's buttons and must follow the order of the items set
// in CreateStateGroup.
enum BotonEstado { kSolicitado = 0, kAprobado = 1, kCancelado = 2, kVencido = 3 };

// Colour and enabled state change together, so a locked edit also looks locked.
void HabilitarEdit(TDBEdit* edit, bool editando)
{
    edit->SetColor(editando ? clWindow : clActiveBorder);
    edit->SetEnabled(editando);
}

} // namespace

bool TFrmNmResce::Editando() const
{
    const TDataSetState estado = dtsFrm->State();
    return estado == TDataSetState::Edit || estado == TDataSetState::Insert;
}

// Builds the query anew on each click, so a change of the application's tag takes effect at the
// next one.
void TFrmNmResce::ZPFEmpleClick(TComponent* /*sender*/)
{
    if (!Editando())
        return;
    const int empresa = Application()->Tag();
    TStringList& sql = ZPFEmple->SQL();
    sql.Clear();
    sql.Add(QStringLiteral("select nro_cont,a.cod_empl,a.ape_empl,a.nom_empl,cod_inte "));
    sql.Add(QStringLiteral("from Bi_emple a,NM_contr b "));
    // This line always supplies the "where", which lets the following lines start with "and". A
    // tag of 5 gives "where a.cod_empr = 5"; a tag of 0 takes every company code above zero.
    sql.Add(empresa != 0 ? QStringLiteral(" where a.cod_empr = ") + QString::number(empresa)
                         : QStringLiteral(" where a.cod_empr > 0 "));
    sql.Add(QStringLiteral(" and a.cod_empr = b.cod_empr "));
    sql.Add(QStringLiteral(" and a.cod_empl = b.cod_empl and b.ind_acti = 'A'"));
    AbrirCaptura(ZPFEmple);
}

void TFrmNmResce::ZPField1Click(TComponent* /*sender*/)
{
    if (!Editando())
        return;
    // Raises the AssignSQL event, which fills the button's SQL in ZPField1AssignSQL; it has to
    // come before the capture opens.
    ZPField1->DoAssignSQL();
    AbrirCaptura(ZPField1);
}

void TFrmNmResce::ZPField1AssignSQL(TComponent* sender)
{
    // A sender that is null or of another class gives a null pointer here and ends in the
    // exception.
    auto* boton = dynamic_cast<TZPField*>(sender);
    if (!boton)
        throw EInvalidCast();
    TStringList& sql = boton->SQL();
    sql.Clear();
    sql.Add(QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"));
    sql.Add(QStringLiteral("WHERE COD_EMPR = ") + QString::number(Application()->Tag()));
}

// A request approved or expired ("A", "V") cannot change state; a cancelled
// one ("C") may only go back to requested.
void TFrmNmResce::dtsFrmDataChange(TComponent* sender, TField* field)
{
    TfrmFormaMaestro::dtsFrmDataChange(sender, field);
    TField* estado = dtsFrm->DataSet()->FieldByName(QStringLiteral("EST_SOLI"));
    const QString valor = estado->AsString();
    // The added space guarantees a first character, so an empty state reads as ' ' and falls
    // through to the editable case.
    const QChar inicial = (valor + u' ').at(0);
    if (inicial == u'A' || inicial == u'V') {
        DBRadioGroup1->SetEnabled(false);
        return;
    }
    DBRadioGroup1->SetEnabled(true);
    // For "C" the buttons 0 and 2 stay enabled and 1 and 3 are disabled. All four are set each
    // time, because they keep what the previous record left.
    const bool cancelado = valor == QStringLiteral("C");
    DBRadioGroup1->Buttons(kSolicitado)->SetEnabled(true);
    DBRadioGroup1->Buttons(kAprobado)->SetEnabled(!cancelado);
    DBRadioGroup1->Buttons(kCancelado)->SetEnabled(true);
    DBRadioGroup1->Buttons(kVencido)->SetEnabled(!cancelado);
}

// ZPField1 is not switched here because its click handler tests the state itself.
void TFrmNmResce::dtsFrmStateChange(TComponent* /*sender*/)
{
    const bool editando = Editando();
    HabilitarEdit(DBEdit7, editando);
    HabilitarEdit(DBEdit8, editando);
    ZPFEmple->SetEnabled(editando);
    ZxFecha3->SetEnabled(editando);
    ZxFecha2->SetEnabled(editando);
    ZxFecha1->SetEnabled(editando);
}
