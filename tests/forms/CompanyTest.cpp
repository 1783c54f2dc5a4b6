// The company change: the late-bound call with its five arguments, the
// program paths handed to the information labels, the user identity the
// server leaves and the company record.

#include "tests/forms/MainFormFixture.h"

#include "data/DNmResce.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZInfoAyuda.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"

#include <optional>

namespace formtest {
namespace {

// Reads the parameter of the company query rather than the application's Tag. It changes when the
// company record is requested again, so after a failed change it still shows the previous company.
QVariant RequestedCompany()
{
    return DtmNmResce->QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR")).Value();
}

TEST_P(MainFormTest, CallCarriesTheProgramCodesAndTheCredentialsText)
{
    MakeForm();
    ChooseCompany(3);

    const QList<Call> calls = Recording().PathCalls();
    // One call comes from creating the form with company 12, the other from choosing company 3.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(kProgramCodes.size(), 34);
    for (const Call& call : calls) {
        ASSERT_EQ(call.received.size(), 5);
        EXPECT_EQ(call.received[0], QVariant(QVariantList{kProgramCodes}));
        EXPECT_FALSE(call.received[4].isValid());   // the answer starts empty
    }
    // The master form's creation leaves the user type empty; the server's
    // answer fills it for the next change.
    EXPECT_EQ(calls[0].received[1].toString(), kUser + u' ' + Password() + QStringLiteral(" 12"));
    EXPECT_EQ(calls[0].received[2].toString(), QString());
    EXPECT_EQ(calls[0].received[3].toString(), kUser);
    // The text is user, password and company number joined by blanks, with the user type directly
    // after the number: company 3 and type A give "3A".
    EXPECT_EQ(calls[1].received[1].toString(), kUser + u' ' + Password() + QStringLiteral(" 3A"));
    EXPECT_EQ(calls[1].received[2].toString(), QStringLiteral("A"));
    EXPECT_EQ(gStTipoUsuario, QStringLiteral("A"));
}

TEST_P(MainFormTest, EmptyPasswordLeavesTwoBlanksInARowInTheCredentialsText)
{
    LogIn(kUserWithoutPassword, QString());
    MakeForm();
    ChooseCompany(3);

    const QList<Call> calls = Recording().PathCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].received[1].toString(), QStringLiteral("VACIO  12"));
    EXPECT_EQ(calls[1].received[1].toString(), QStringLiteral("VACIO  3B"));
}

// One reply of the server and what each label gets from it. A path that is an empty string differs
// from none: ",," holds three empty items, so each label has an empty path, while an empty text
// holds no items and the labels have no path.
struct Answer {
    const char* name;
    std::optional<QString> text;    // none: the real server's answer
    // Paths of Label1, Label11, Label2; none: the label has no path.
    std::optional<QString> paths[3];
};

class AnswerTest : public MainFormCaseTest<Answer> {};

TEST_P(AnswerTest, AnswerIsReadAsCommaTextAndHandedToTheThreeLabels)
{
    const Answer& r = TheCase();
    // Creation uses the server's own answer; the case's answer is set afterwards and so applies to
    // the change to company 3. The paths expected below must therefore replace whatever creation
    // set.
    TFrmNmResce* f = MakeForm();
    if (r.text)
        Recording().answer = QVariant(QVariantList{*r.text});
    ChooseCompany(3);

    TLabel* labels[] = {f->Label1, f->Label11, f->Label2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i]->Caption().toStdString());
        EXPECT_EQ(f->ZInfoAyuda1->HasPath(labels[i]), r.paths[i].has_value());
        if (r.paths[i]) {
            EXPECT_EQ(f->ZInfoAyuda1->PathOf(labels[i]), *r.paths[i]);
        }
    }
    // The answer decides the paths and nothing else: the help keys of Label1 are the same in each
    // case.
    EXPECT_EQ(f->ZInfoAyuda1->KeyNamesOf(f->Label1), (QStringList{"cod_empl", "nro_cont"}));
    EXPECT_EQ(f->ZInfoAyuda1->KeyFieldsOf(f->Label1), (QStringList{"COD_EMPL", "NRO_CONT"}));
    // The company record follows the change in every case.
    EXPECT_EQ(RequestedCompany(), QVariant(3));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Servicios Andinos Ltda."));
}

// In BlankInQuotes the blanks around the quoted item are dropped, the blank inside it is kept, and
// the doubled quote in the last item becomes one, giving c"d. In SingleByte the Greek omega is not
// in the code page and turns into a question mark, while ó and the euro sign survive.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(
        Answer{"ServerAnswer", std::nullopt,
                  {QStringLiteral("C:\\Zelvar\\nm\\ZNmContr.odzl"), QStringLiteral("C:\\Zelvar\\nm\\ZNmMreti.odzl"),
                   QStringLiteral("C:\\Archivos de Zelvar\\bi\\ZBiEmple.odzl")}},
        Answer{"ThreeEmpty", QStringLiteral(",,"), {QString(), QString(), QString()}},
        Answer{"Empty", QString(), {std::nullopt, std::nullopt, std::nullopt}},
        // Unquoted, the blank splits the second path and shifts the third label.
        Answer{"BlankUnquoted",
                  QStringLiteral("C:\\Zelvar\\ZNmContr.odzl,C:\\Archivos de Zelvar\\ZNmMreti.odzl,C:\\Zelvar\\ZBiEmple.odzl"),
                  {QStringLiteral("C:\\Zelvar\\ZNmContr.odzl"), QStringLiteral("C:\\Archivos"), QStringLiteral("de")}},
        Answer{"BlankInQuotes", QStringLiteral("a, \"C:\\Mis programas\\b.odzl\" ,\"c\"\"d\""),
                  {QStringLiteral("a"), QStringLiteral("C:\\Mis programas\\b.odzl"), QStringLiteral("c\"d")}},
        // The text passes through the single-byte code page.
        Answer{"SingleByte", QStringLiteral("C:\\Nómina\\a.odzl,C:\\\u03A9\\b.odzl,C:\\\u20AC\\c.odzl"),
                  {QStringLiteral("C:\\Nómina\\a.odzl"), QStringLiteral("C:\\?\\b.odzl"),
                   QStringLiteral("C:\\\u20AC\\c.odzl")}})),
    zelvartest::BackendAndCaseName<Answer>);

TEST_P(MainFormTest, AnswerThatCannotBeReadEndsTheChangeBeforeTheCompanyRecord)
{
    // Text that is no array, an array with no items, one with an empty item and one whose item is
    // itself an array.
    const QVariant badOnes[] = {QVariant(QStringLiteral("no es un arreglo")), QVariant(QVariantList{}),
                              QVariant(QVariantList{QVariant()}), QVariant(QVariantList{QVariantList{}})};
    MakeForm();
    for (const QVariant& bad : badOnes) {
        SCOPED_TRACE(bad.typeName());
        Recording().answer = bad;
        EXPECT_THROW(ChooseCompany(3), EVariantError);
        // The error leaves the change before the company query is touched, so it still asks for
        // 12.
        EXPECT_EQ(RequestedCompany(), QVariant(12));
        // With no answer set, the server's own reply is used again, and the next round starts from
        // company 12.
        Recording().answer.reset();
        ChooseCompany(12);   // back with a readable answer
    }
}

TEST_P(MainFormTest, UserCodeTheServerLeavesIsTheOneCodiUsuaReturns)
{
    // The server answers the code as stored.
    LogIn(QStringLiteral("prueba"), Password());
    TFrmNmResce* f = MakeForm();
    // The call carries the code as typed; CodiUsua returns the one the server leaves.
    EXPECT_EQ(Recording().PathCalls().at(0).received[3].toString(), QStringLiteral("prueba"));
    EXPECT_EQ(f->CodiUsua(), kUser);
    EXPECT_EQ(DtmNmResce->QryGnUsuar->Params().ParamByName(QStringLiteral("P_COD_USUA")).Value(), QVariant(kUser));

    Recording().rewrittenUser = QStringLiteral("OTRO");
    ChooseCompany(3);
    EXPECT_EQ(f->CodiUsua(), QStringLiteral("OTRO"));
    EXPECT_EQ(gStCodiUsua, QStringLiteral("OTRO"));
    // The insert stamps the new row with the user code the server left, not the one given at
    // login. Cancel below drops the row unstored.
    DtmNmResce->QryNmResce->Insert();
    EXPECT_EQ(DtmNmResce->QryNmResceACT_USUA->AsString(), QStringLiteral("OTRO"));
    DtmNmResce->QryNmResce->Cancel();
}

TEST_P(MainFormTest, CompanyRecordIsReopenedForTheApplicationsCompanyAlsoZero)
{
    LogIn(kUser, Password(), QStringLiteral("0"));
    MakeForm();

    // Zero is a company like any other here: it is sent in the credentials text and the company
    // query is opened for it.
    EXPECT_EQ(Application()->Tag(), 0);
    EXPECT_EQ(Recording().PathCalls().at(0).received[1].toString(), kUser + u' ' + Password() + QStringLiteral(" 0"));
    ASSERT_TRUE(DtmNmResce->QryGnEmpre->Active());
    EXPECT_EQ(RequestedCompany(), QVariant(0));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Consolidado del grupo"));

    ChooseCompany(12);
    EXPECT_EQ(RequestedCompany(), QVariant(12));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Manufacturas del Pacífico S.A."));
}

TEST_P(MainFormTest, FailingServerCallLeavesTheCompanyRecordAsTheMasterFormLeftIt)
{
    TFrmNmResce* f = MakeForm();
    const QString pathBefore = f->ZInfoAyuda1->PathOf(f->Label1);
    // Set after creation, so the first call succeeds and the change to company 3 is what fails.
    Recording().failure = QStringLiteral("El servidor no responde");

    try {
        ChooseCompany(3);
        // A non-fatal failure, so the state checks below still run.
        ADD_FAILURE() << "the change did not fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("El servidor no responde"));
    }

    EXPECT_EQ(Application()->Tag(), 3);   // the master form's handler ran
    EXPECT_TRUE(DtmNmResce->QryGnEmpre->Active());
    // Tag already says 3 while the query still asks for 12: the master form's handler runs before
    // the server call, the company query after it.
    EXPECT_EQ(RequestedCompany(), QVariant(12));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Manufacturas del Pacífico S.A."));
    EXPECT_EQ(f->CodiUsua(), kUser);
    EXPECT_EQ(gStTipoUsuario, QStringLiteral("A"));
    EXPECT_EQ(f->ZInfoAyuda1->PathOf(f->Label1), pathBefore);
}

TEST_P(MainFormTest, FailingServerCallDuringCreationReachesTheCreator)
{
    // Set before the form exists, so the call made during creation is the one that fails.
    Recording().failure = QStringLiteral("El servidor no responde");

    EXPECT_THROW(MakeForm(), Exception);

    EXPECT_EQ(FrmNmResce, nullptr);
    EXPECT_FALSE(DtmNmResce->QryGnEmpre->Active());
    EXPECT_FALSE(DtmNmResce->QryGnUsuar->Active());
}

} // namespace
} // namespace formtest
