// The editing side of the main form: the lookup buttons' queries and runs,
// the state group's rules across moves and writes, the controls that follow
// the dataset's state, and a whole new request made through the lookups.

#include "tests/forms/MainFormFixture.h"

#include "data/DNmResce.h"
#include "lookup/DLLUFORM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/suite/ctl/ZxFecha.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/RadioButton.h"
#include "tests/support/QbePromptScript.h"

#include <QDateTime>

namespace formtest {
namespace {

// Works the created form as a user would, by clicks, moves between requests and edits, and checks
// the queries, fields and control states that result. A modal dialog is answered by a script
// queued on Interaction() before the click that opens it, so scripts must be queued in the order
// the dialogs appear. The cases share the one global request dataset, and those that insert or
// edit end with a cancel, except the one that posts. AwaitGroup and AwaitEdit hold the control
// states that several cases expect; they compare at once and do not wait.
XClientDataSet* Solicitudes()
{
    return DtmNmResce->QryNmResce;
}

// --- lookup queries

struct LookupQuery {
    // The company given at login, as text; its number reappears in the query lines below.
    const char* company;
    // Company 0 is special in this query only: it becomes "> 0", every company with a positive
    // code, where company 12 gives "= 12".
    QString thirdEmployeeLine;
    // No such widening here: company 0 stays "= 0".
    QString secondWithdrawalLine;
};

// Each case is run on each backend, and TheCase() returns the LookupQuery part of the pair.
class LookupQueryTest : public MainFormCaseTest<LookupQuery> {};

TEST_P(LookupQueryTest, ClicksWhileEditingWriteTheLookupQueryAndOpenTheDialog)
{
    const LookupQuery& c = TheCase();
    LogIn(kUser, Password(), QString::fromLatin1(c.company));
    TFrmNmResce* f = MakeForm();
    // A click writes the query and opens the dialog only while the dataset is being edited, so the
    // test starts a record first.
    Solicitudes()->Insert();

    // Queued before the click, because the click does not return until the dialog has been closed.
    Interaction().QueueModal(TInteraction::Cancel());
    f->ZPFEmple->Click();
    // Compared line by line, including the leading and trailing blanks, which keep words apart
    // when the lines are joined.
    EXPECT_EQ(f->ZPFEmple->SQL().ToQStringList(),
              (QStringList{QStringLiteral("select nro_cont,a.cod_empl,a.ape_empl,a.nom_empl,cod_inte "),
                           QStringLiteral("from Bi_emple a,NM_contr b "), c.thirdEmployeeLine,
                           QStringLiteral(" and a.cod_empr = b.cod_empr "),
                           QStringLiteral(" and a.cod_empl = b.cod_empl and b.ind_acti = 'A'")}));

    Interaction().QueueModal(TInteraction::Cancel());
    f->ZPField1->Click();
    EXPECT_EQ(f->ZPField1->SQL().ToQStringList(),
              (QStringList{QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"), c.secondWithdrawalLine}));

    const QList<TShownDialog> displayed = Interaction().Shown();
    ASSERT_EQ(displayed.size(), 2);
    for (const TShownDialog& m : displayed) {
        EXPECT_EQ(m.Kind, TShownKind::Form);
        EXPECT_EQ(m.Caption, QStringLiteral(" Lista de Valores"));
    }
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    Solicitudes()->Cancel();
}

INSTANTIATE_TEST_SUITE_P(Companies, LookupQueryTest,
                         ::testing::Combine(zelvartest::BothBackends(),
                                            ::testing::Values(LookupQuery{"12", QStringLiteral(" where a.cod_empr = 12"),
                                                                          QStringLiteral("WHERE COD_EMPR = 12")},
                                                              LookupQuery{"0", QStringLiteral(" where a.cod_empr > 0 "),
                                                                          QStringLiteral("WHERE COD_EMPR = 0")})),
                         [](const ::testing::TestParamInfo<std::tuple<zelvartest::Backend, LookupQuery>>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so the company and the backend are joined as in
                             // "Company12_" plus the backend's name.
                             return std::string("Company") + std::get<1>(info.param).company + '_' +
                                    zelvartest::BackendName(std::get<0>(info.param));
                         });

TEST_P(MainFormTest, ClicksWhileBrowsingChangeNeitherQueryNorRecordAndOpenNoDialog)
{
    TFrmNmResce* f = MakeForm();
    GoTo(3);
    for (TZPField* lookupButton : {f->ZPFEmple, f->ZPField1}) {
        // A marker query replaces the old text, so any rewriting by the click handlers would show.
        lookupButton->SQL().Clear();
        lookupButton->SQL().Add(QStringLiteral("SELECT anterior"));
    }

    f->ZPField1->Click();
    f->ZPFEmpleClick(f->ZPFEmple);   // the button itself is disabled while browsing

    for (TZPField* lookupButton : {f->ZPFEmple, f->ZPField1})
        EXPECT_EQ(lookupButton->SQL().ToQStringList(), QStringList{QStringLiteral("SELECT anterior")});
    EXPECT_TRUE(Interaction().Shown().isEmpty());
    EXPECT_EQ(Solicitudes()->State(), TDataSetState::Browse);
    EXPECT_EQ(DtmNmResce->QryNmResceRMT_COCE->AsInteger(), 3);
    EXPECT_EQ(DtmNmResce->QryNmResceCOD_RETI->AsString(), QStringLiteral("R02"));
}

TEST_P(MainFormTest, AssignSqlTestsNoStateAndRefusesASenderThatIsNoLookupButton)
{
    TFrmNmResce* f = MakeForm();

    // The withdrawal handler is handed the employee button, and the query lands there: it works on
    // its sender, not on a fixed button. The dataset is only browsing, which does not stop it.
    f->ZPField1AssignSQL(f->ZPFEmple);
    EXPECT_EQ(f->ZPFEmple->SQL().ToQStringList(),
              (QStringList{QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"), QStringLiteral("WHERE COD_EMPR = 12")}));
    // An edit box is no lookup button and a null sender is none either; both end in the same cast
    // error.
    EXPECT_THROW(f->ZPField1AssignSQL(f->DBEdit11), EInvalidCast);
    EXPECT_THROW(f->ZPField1AssignSQL(nullptr), EInvalidCast);
}

// --- the state group

struct Enabling {
    // The group's own state, kept apart from the flags of its buttons.
    bool group;
    // In button order: Solicitado, Aprobado, Cancelado, Vencido.
    bool buttons[4];
};

void AwaitGroup(const TFrmNmResce* f, const Enabling& h)
{
    // Group and buttons are compared separately, because a disabled group can still hold enabled
    // buttons, as it does for request 5.
    EXPECT_EQ(f->DBRadioGroup1->Enabled(), h.group);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->DBRadioGroup1->Buttons(i)->Enabled(), h.buttons[i]) << "button " << i;
}

TEST_P(MainFormTest, StateGroupFollowsTheRequestAcrossMoves)
{
    TFrmNmResce* f = MakeForm();
    struct Step {
        int sequence;
        Enabling expected;
        // The selected button's index, or -1 when no button carries the stored value.
        int selection;
    };
    // C, then A (its buttons keep C's flags inside the disabled group), then
    // S; V keeps S's; a value no button carries and a lower-case letter
    // enable everything.
    const Step steps[] = {
        {1, {true, {true, false, true, false}}, 2},
        {2, {false, {true, false, true, false}}, 1},
        {3, {true, {true, true, true, true}}, 0},
        {5, {false, {true, true, true, true}}, 3},
        {4, {true, {true, true, true, true}}, -1},
        {6, {true, {true, true, true, true}}, -1},
    };
    // The order of the steps matters. Requests 2 and 5 leave the button flags as the request
    // before them set them, so request 2 shows C's flags only because it comes after request 1,
    // and request 5 has to follow request 3.
    for (const Step& p : steps) {
        SCOPED_TRACE(p.sequence);
        GoTo(p.sequence);
        AwaitGroup(f, p.expected);
        EXPECT_EQ(f->DBRadioGroup1->ItemIndex(), p.selection);
    }
}

TEST_P(MainFormTest, StateGroupFollowsItsOwnWritesAndRefusesVencido)
{
    TFrmNmResce* f = MakeForm();
    GoTo(3);
    Solicitudes()->Edit();

    // Button 3 is Vencido. Choosing it by hand is refused with a message, the field and the
    // selection stay at S, and the edit stays open.
    f->DBRadioGroup1->Buttons(3)->Click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Valor No válido para Estado Solicitud !!!")});
    EXPECT_EQ(DtmNmResce->QryNmResceEST_SOLI->AsString(), QStringLiteral("S"));
    EXPECT_EQ(f->DBRadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Solicitudes()->State(), TDataSetState::Edit);

    f->DBRadioGroup1->Buttons(2)->Click();
    EXPECT_EQ(DtmNmResce->QryNmResceEST_SOLI->AsString(), QStringLiteral("C"));
    AwaitGroup(f, {true, {true, false, true, false}});

    // Possible because Solicitado stays enabled under C; going back to S turns the other two on
    // again.
    f->DBRadioGroup1->Buttons(0)->Click();
    EXPECT_EQ(DtmNmResce->QryNmResceEST_SOLI->AsString(), QStringLiteral("S"));
    AwaitGroup(f, {true, {true, true, true, true}});
    Solicitudes()->Cancel();
}

TEST_P(MainFormTest, NewRequestStartsRequestedWithEveryStateOffered)
{
    TFrmNmResce* f = MakeForm();
    GoTo(1);   // a cancelled one first
    Solicitudes()->Insert();
    EXPECT_EQ(DtmNmResce->QryNmResceEST_SOLI->AsString(), QStringLiteral("S"));
    // Request 1 had left Aprobado and Vencido disabled, so this shows that the insert itself
    // enables them.
    AwaitGroup(f, {true, {true, true, true, true}});
    EXPECT_EQ(f->DBRadioGroup1->ItemIndex(), 0);
    Solicitudes()->Cancel();
}

// --- controls that follow the dataset's state

void AwaitEdit(const TFrmNmResce* f, bool editing)
{
    // These two change colour as well as enabled state; for the buttons below only the enabled
    // state is compared.
    for (const TDBEdit* edit : {f->DBEdit7, f->DBEdit8}) {
        SCOPED_TRACE(edit->Name().toStdString());
        EXPECT_EQ(edit->Color(), editing ? clWindow : clActiveBorder);
        EXPECT_EQ(edit->Enabled(), editing);
    }
    for (const TControl* c : std::initializer_list<const TControl*>{f->ZPFEmple, f->ZxFecha3, f->ZxFecha2, f->ZxFecha1})
        EXPECT_EQ(c->Enabled(), editing) << c->Name().toStdString();
    // Everything else keeps its resource state.
    EXPECT_TRUE(f->ZPField1->Enabled());
    for (const TDBEdit* edit : {f->DBEdit1, f->DBEdit2, f->DBEdit3, f->DBEdit4, f->DBEdit5, f->DBEdit6, f->DBECasCont})
        EXPECT_FALSE(edit->Enabled()) << edit->Name().toStdString();
    for (const TDBEdit* edit : {f->DBEdit9, f->DBEdit10, f->DBEdit11, f->DBEdit12})
        EXPECT_TRUE(edit->Enabled()) << edit->Name().toStdString();
    EXPECT_EQ(f->DBEdit1->Color(), clInactiveBorder);
    EXPECT_TRUE(f->DBMObserva->Enabled());
}

TEST_P(MainFormTest, EditAndCancelSwitchTheDateAndValueControlsAtOnce)
{
    TFrmNmResce* f = MakeForm();
    GoTo(3);
    {
        // Failures are reported at lines inside AwaitEdit, so the trace names the step that was
        // being checked. The block ends the trace before the next step.
        SCOPED_TRACE("browse after creation");
        AwaitEdit(f, false);
    }
    Solicitudes()->Edit();
    {
        SCOPED_TRACE("edit");
        AwaitEdit(f, true);
    }
    Solicitudes()->Cancel();
    {
        SCOPED_TRACE("cancel");
        AwaitEdit(f, false);
    }
    Solicitudes()->Insert();
    {
        SCOPED_TRACE("insert");
        AwaitEdit(f, true);
    }
    Solicitudes()->Cancel();
}

// --- a whole new request

TModalScript AcceptRow(const QString& column, const QVariant& value)
{
    // The script runs later, after this function has returned, so it keeps its own copies of the
    // column and the value.
    return [column, value](TForm& form) {
        // Moves the open dialog's rows to the wanted one, which the accept button then takes. If
        // it is not found, the assertion leaves the script before the button is clicked.
        ASSERT_TRUE(Captura->CdsTmp->Locate(column, value)) << column.toStdString();
        TInteraction::ClickButton(QStringLiteral("BitBtnAceptar"))(form);
    };
}

TEST_P(MainFormTest, NewRequestIsFilledThroughTheLookupsAndPostedToTheDatabase)
{
    TFrmNmResce* f = MakeForm();
    XClientDataSet* s = Solicitudes();
    TDtmNmResce* dm = DtmNmResce;
    s->Insert();
    dm->QryNmResceFEC_RESE->SetAsDateTime(QDateTime(QDate(2024, 6, 28), QTime(0, 0)));
    dm->QryNmResceVAL_RESE->SetAsFloat(4100000.0);

    Interaction().QueueModal(AcceptRow(QStringLiteral("COD_RETI"), QStringLiteral("R02")));
    f->ZPField1->Click();
    // Stays at -1 if the script never runs, which tells that apart from an empty list.
    int employeeRows = -1;
    // The rows are counted while the dialog is open. Capturing by reference is sound because the
    // click below runs the script while the variable still exists.
    Interaction().QueueModal([&employeeRows](TForm& form) {
        employeeRows = Captura->CdsTmp->RecordCount();
        AcceptRow(QStringLiteral("nro_cont"), QStringLiteral("C-1201"))(form);
    });
    f->ZPFEmple->Click();

    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    EXPECT_EQ(employeeRows, 1);   // the active contracts of company 12 only
    EXPECT_EQ(dm->QryNmResceCOD_RETI->AsString(), QStringLiteral("R02"));
    EXPECT_EQ(dm->QryNmResceDtfNmRetiro->AsString(), QStringLiteral("Terminación de contrato"));
    EXPECT_EQ(dm->QryNmResceNRO_CONT->AsString(), QStringLiteral("C-1201"));
    EXPECT_EQ(dm->QryNmResceCOD_EMPL->AsFloat(), 1201.0);
    EXPECT_EQ(dm->QryNmResceDtfNmEmpleado->AsString(), QStringLiteral("Ana Lucía"));
    EXPECT_EQ(dm->QryNmResceDtfApEmpleado->AsString(), QStringLiteral("Gómez Ruiz"));
    EXPECT_EQ(dm->QryNmResceDtfCodInterno->AsString(), QStringLiteral("E1201"));

    s->Post();   // the server numbers the request past the company's last one
    EXPECT_EQ(s->State(), TDataSetState::Browse);
    EXPECT_EQ(f->Notice(), QString());
    AwaitEdit(f, false);

    // GoTo uses numbers 1 to 6 for the existing requests, so a number above 6 picks out the new
    // one.
    const QVariantList row = Row(QStringLiteral("SELECT COD_EMPL, NRO_CONT, EST_SOLI, ACT_USUA, ACT_ESTA, VAL_RESE"
                                                  " FROM NM_RESCE WHERE COD_EMPR = 12 AND RMT_COCE > 6"));
    // One value for each selected column; the test stops here before indexing into a shorter list.
    ASSERT_EQ(row.size(), 6) << "the request was not stored";
    // The query above returns the values of a single row, so a separate count shows that exactly
    // one was stored.
    EXPECT_EQ(Row(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE WHERE COD_EMPR = 12 AND RMT_COCE > 6")).value(0), QVariant(1));
    EXPECT_EQ(row[0].toDouble(), 1201.0);
    EXPECT_EQ(row[1].toString(), QStringLiteral("C-1201"));
    // The test itself sets neither the state, the user nor ACT_ESTA; these come from the insert
    // and the post.
    EXPECT_EQ(row[2].toString(), QStringLiteral("S"));
    EXPECT_EQ(row[3].toString(), kUser);
    EXPECT_EQ(row[4].toString(), QStringLiteral("A"));
    EXPECT_EQ(row[5].toDouble(), 4100000.0);
}

// The employee lookup joins employees and contracts, which both have the
// employee's code: the user filters on "Identificación" and accepts.
TEST_P(MainFormTest, EmployeeLookupFiltersOnTheIdentificationAndWritesTheContract)
{
    TFrmNmResce* f = MakeForm();
    Solicitudes()->Insert();
    int rows = -1;
    // One script for the lookup dialog: it opens the filter prompt, counts the rows left after
    // filtering and accepts. The filter button opens a second modal dialog while this one is still
    // running.
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::ClickButton(QStringLiteral("ZXDBQbe1")),
        [&rows](TForm&) { rows = Captura->CdsTmp->RecordCount(); },
        TInteraction::ClickButton(QStringLiteral("BitBtnAceptar")),
    }));
    // Answers that inner prompt, so it must be queued second.
    Interaction().QueueModal(zelvartest::AnswerQbePrompt(QStringLiteral("cod_empl"), QString(), QStringLiteral("1201")));

    f->ZPFEmple->Click();

    // A filter on a bare cod_empl would be ambiguous over the two joined tables, so the absence of
    // any message matters as much as the row count.
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(DtmNmResce->QryNmResceNRO_CONT->AsString(), QStringLiteral("C-1201"));
    EXPECT_EQ(DtmNmResce->QryNmResceCOD_EMPL->AsFloat(), 1201.0);
    EXPECT_EQ(DtmNmResce->QryNmResceDtfApEmpleado->AsString(), QStringLiteral("Gómez Ruiz"));
    Solicitudes()->Cancel();
}

} // namespace
} // namespace formtest
