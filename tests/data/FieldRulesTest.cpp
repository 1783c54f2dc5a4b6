// Calculated names and the three validations of QryNmResce, against the
// real server's providers.

#include "tests/data/DataModuleFixture.h"

#include "platform/db/DataSet.h"
#include "platform/vcl/Application.h"

namespace datatest {
namespace {

// The looked-up texts that vary between requests. The two other calculated fields stay empty in
// these tests, so ExpectNames checks them without a place here.
struct Names {
    QString givenNames, surnames, internalCode, reason;
};

Names NamesOf(const TDtmNmResce& dm)
{
    return {dm.QryNmResceDtfNmEmpleado->AsString(), dm.QryNmResceDtfApEmpleado->AsString(),
            dm.QryNmResceDtfCodInterno->AsString(), dm.QryNmResceDtfNmRetiro->AsString()};
}

void ExpectNames(const TDtmNmResce& dm, const Names& expected)
{
    const Names actual = NamesOf(dm);
    EXPECT_EQ(actual.givenNames, expected.givenNames);
    EXPECT_EQ(actual.surnames, expected.surnames);
    EXPECT_EQ(actual.internalCode, expected.internalCode);
    EXPECT_EQ(actual.reason, expected.reason);
    EXPECT_EQ(dm.QryNmResceDtfNroRadicado->AsString(), QString());
    EXPECT_EQ(dm.QryNmResceDtfIndCont->AsString(), QString());
}

// The requests shown are 7/1, 7/2, 7/3 and 3/1, with the codes 01, ZZ, AB and again 01.
TEST_P(DataModuleTest, OpeningComputesTheNamesOfEveryShownRequest)
{
    OpenRequests();
    // Four requests shown, with three reason codes; employee and contract
    // only for the three that name an employee (two employees, three
    // contracts). One open asks once for each distinct lookup.
    EXPECT_EQ(Fetches("DtsPMreti"), 3);
    // Employee 1001 appears in 7/1 and 3/1 and employee 1002 in 7/3, so one of the three searches
    // is saved.
    EXPECT_EQ(Fetches("DtsPBiEmple"), 2);
    // The contracts C-1001, C-9 and C-3001 all differ, so none of these searches can be saved.
    EXPECT_EQ(Fetches("DtsPNmContr"), 3);

    GoTo(7, 1, "01");
    ExpectNames(*dm(), {"Ana María", "Pérez Gómez", "E1001", "Renuncia voluntaria"});
    GoTo(7, 2, "ZZ");   // no employee, unknown reason
    ExpectNames(*dm(), {"", "", "", "Desconocido"});
    GoTo(7, 3, "AB");   // no such contract; a code that is no number
    ExpectNames(*dm(), {"Luis", "Ruiz", "E1002", "Código con letras"});
    // A request of company 3 gets the names company 7 has for its codes.
    GoTo(3, 1, "01");
    ExpectNames(*dm(), {"Ana María", "Pérez Gómez", "E1001", "Renuncia voluntaria"});
    EXPECT_EQ(SentParam("DtsPMreti", "P_COD_EMPR"), QVariant(7));
    EXPECT_EQ(SentParam("DtsPBiEmple", "P_COD_EMPR"), QVariant(7));
    EXPECT_EQ(SentParam("DtsPNmContr", "P_COD_EMPR"), QVariant(7));
    // 3/1 is the last request of the list and its contract occurs nowhere else, so its search is
    // the last one the provider saw.
    EXPECT_EQ(SentParam("DtsPNmContr", "P_NRO_CONT"), QVariant(QStringLiteral("C-3001")));
}

// Changes the company after opening. The names must follow at the next computation, for requests
// of both companies.
TEST_P(DataModuleTest, NamesFollowTheApplicationsCompanyOnEveryRun)
{
    OpenRequests();
    Application()->SetTag(3);
    ResetCounts();
    dm()->QryNmResce->Refresh();
    // The same counts as on opening: results found for company 7 must not serve company 3,
    // although the codes are equal.
    EXPECT_EQ(Fetches("DtsPMreti"), 3);
    EXPECT_EQ(Fetches("DtsPBiEmple"), 2);
    GoTo(3, 1, "01");
    ExpectNames(*dm(), {"Carlos", "Otra Persona", "X3001", "Despido"});
    GoTo(7, 1, "01");
    ExpectNames(*dm(), {"Carlos", "Otra Persona", "X3001", "Despido"});
    GoTo(7, 3, "AB");
    // Company 3 has neither employee 1002 nor code AB, so the names that were found under company
    // 7 disappear.
    ExpectNames(*dm(), {"", "", "", "Desconocido"});
}

TEST_P(DataModuleTest, WithdrawalCodeValidationFetchesTheReasonSentAsText)
{
    OpenRequests();
    GoTo(7, 2, "ZZ");
    dm()->QryNmResce->Edit();
    // Clears what opening, moving and starting the edit fetched, so that the counts below belong
    // to the validations.
    ResetCounts();

    dm()->QryNmResceCOD_RETI->SetAsString(QStringLiteral("AB"));
    EXPECT_EQ(Fetches("DtsPMreti"), 1);
    EXPECT_EQ(Fetches("DtsPBiEmple"), 0);   // the request names no employee
    EXPECT_EQ(dm()->QryNmResceDtfNmRetiro->AsString(), QStringLiteral("Código con letras"));
    const zdb::Param* code = Provider("DtsPMreti").LastRequest()->findParam(QStringLiteral("P_COD_RETI"));
    ASSERT_NE(code, nullptr);
    // Declared type and value disagree on purpose here: a conversion to the declared number could
    // not carry AB.
    EXPECT_EQ(code->type, zdb::ParamType::SmallInt);
    EXPECT_EQ(code->value.typeId(), QMetaType::QString);
    EXPECT_EQ(code->value.toString(), QStringLiteral("AB"));

    dm()->QryNmResceCOD_RETI->SetAsString(QStringLiteral("99"));
    EXPECT_EQ(dm()->QryNmResceDtfNmRetiro->AsString(), QStringLiteral("Desconocido"));
    dm()->QryNmResceCOD_RETI->SetAsString(QString());
    EXPECT_EQ(dm()->QryNmResceDtfNmRetiro->AsString(), QStringLiteral("Desconocido"));
    // One fetch for each of AB, 99 and the empty code: the empty code is looked up like the
    // others.
    EXPECT_EQ(Fetches("DtsPMreti"), 3);

    // Recomputing the edited request after another change fetches no reason.
    dm()->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("otra"));
    EXPECT_EQ(Fetches("DtsPMreti"), 3);
}

TEST_P(DataModuleTest, EmployeeValidationFetchesEmployeeAndContract)
{
    OpenRequests();
    GoTo(7, 2, "ZZ");
    dm()->QryNmResce->Edit();
    // Set before the employee, because the employee's validation also searches the contract and
    // needs this number to send.
    dm()->QryNmResceNRO_CONT->SetAsString(QStringLiteral("C-1001"));
    ResetCounts();

    dm()->QryNmResceCOD_EMPL->SetAsFloat(1001);
    // Two fetches for the validation, two for recomputing the record; never
    // the reason while editing.
    EXPECT_EQ(Fetches("DtsPBiEmple"), 2);
    EXPECT_EQ(Fetches("DtsPNmContr"), 2);
    EXPECT_EQ(Fetches("DtsPMreti"), 0);
    EXPECT_EQ(SentParam("DtsPBiEmple", "P_COD_EMPL"), QVariant(1001.0));
    EXPECT_EQ(SentParam("DtsPNmContr", "P_COD_EMPL"), QVariant(1001.0));
    EXPECT_EQ(SentParam("DtsPNmContr", "P_NRO_CONT"), QVariant(QStringLiteral("C-1001")));
    // The reason still reads as it was computed for ZZ on opening, since no reason is fetched
    // here.
    ExpectNames(*dm(), {"Ana María", "Pérez Gómez", "E1001", "Desconocido"});

    // An employee the company does not have leaves the names empty.
    dm()->QryNmResceCOD_EMPL->SetAsFloat(-5);
    ExpectNames(*dm(), {"", "", "", "Desconocido"});

    // A server error while validating refuses the value.
    dm()->QryNmResceCOD_EMPL->SetAsFloat(1002);
    Provider("DtsPBiEmple").FailNextFetch(QStringLiteral("sin conexión"));
    EXPECT_THROW(dm()->QryNmResceCOD_EMPL->SetAsFloat(1001), EDatabaseError);
    EXPECT_EQ(dm()->QryNmResceCOD_EMPL->AsFloat(), 1002.0);
}

// The letters are case-sensitive, and a blank, an empty text and a null are refused like a wrong
// letter.
TEST_P(DataModuleTest, StateValidationAcceptsFiveLettersOnly)
{
    const QString message = QStringLiteral("Valor No válido para Estado Solicitud !!!");
    const struct {
        QVariant value;
        bool accepted;
    } cases[] = {
        {QStringLiteral("S"), true}, {QStringLiteral("T"), true},  {QStringLiteral("A"), true},
        {QStringLiteral("R"), true}, {QStringLiteral("C"), true},  {QStringLiteral("s"), false},
        {QStringLiteral("V"), false}, {QStringLiteral(" "), false}, {QString(), false},
        {QVariant(), false},
    };
    OpenRequests();
    GoTo(7, 3, "AB");
    dm()->QryNmResce->Edit();
    for (const auto& c : cases) {
        // The trace marks null, which would otherwise print just like an empty text.
        SCOPED_TRACE(QStringLiteral("'%1'%2")
                         .arg(c.value.toString(), c.value.isNull() ? QStringLiteral(" (null)") : QString())
                         .toStdString());
        // The accepted letters come first and end with C, so each refused value must leave C
        // behind.
        const QString before = dm()->QryNmResceEST_SOLI->AsString();
        if (c.accepted) {
            EXPECT_NO_THROW(dm()->QryNmResceEST_SOLI->SetValue(c.value));
            EXPECT_EQ(dm()->QryNmResceEST_SOLI->AsString(), c.value.toString());
            continue;
        }
        try {
            dm()->QryNmResceEST_SOLI->SetValue(c.value);
            // Records the failure without throwing, so the catch below does not take it and the
            // remaining checks still run.
            ADD_FAILURE() << "value accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(dm()->QryNmResceEST_SOLI->AsString(), before);
        // A refused value does not end the edit; another one can be entered at once.
        EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Edit);
    }
}

// Starts from a request in state S, so that a change to the A passed below would show.
TEST_P(DataModuleTest, PublicOperationsWithoutEffect)
{
    OpenRequests();
    GoTo(7, 1, "01");
    ResetCounts();
    dm()->ProcesoEcop(QStringLiteral("A"));
    EXPECT_EQ(dm()->SequenciaRMT_CONCE(), QString());
    // The editor is not there to start; nothing is reported.
    EXPECT_NO_THROW(dm()->MostrarMailLog());
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Browse);
    EXPECT_EQ(dm()->QryNmResceEST_SOLI->AsString(), QStringLiteral("S"));
    // Counts cannot be negative, so a sum of 0 means that none of the three providers was asked.
    EXPECT_EQ(Fetches("DtsPMreti") + Fetches("DtsPBiEmple") + Fetches("DtsPWfNhtar"), 0);
}

} // namespace
} // namespace datatest
