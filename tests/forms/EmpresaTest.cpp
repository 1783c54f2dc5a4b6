// The company change: the late-bound call with its five arguments, the
// program paths handed to the information labels, the user identity the
// server leaves and the company record.

#include "tests/forms/FormaFixture.h"

#include "data/DNmResce.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZInfoAyuda.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Label.h"

#include <optional>

namespace formtest {
namespace {

// Reads the company code QryGnEmpre was last asked for, not the one the chooser or the application
// holds, so a test can tell whether a change got as far as the company record. It does not tell
// whether the query is open; that needs Active().
QVariant EmpresaPedida()
{
    return DtmNmResce->QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR")).Value();
}

TEST_F(FormaTest, CallCarriesTheProgramCodesAndTheCredentialsText)
{
    CrearForma();
    ElegirEmpresa(3);

    const QList<Llamada> llamadas = Servidor().LlamadasDeRutas();
    // One call comes from the form's creation with company 12, the other from the choice of
    // company 3. It is an ASSERT because the lines below index both entries.
    ASSERT_EQ(llamadas.size(), 2);
    // Three quoted names of ten characters and two separators of two make 3 * 10 + 2 * 2 = 34, so
    // a blank lost from the text shows here.
    EXPECT_EQ(kProgramas.size(), 34);
    for (const Llamada& llamada : llamadas) {
        ASSERT_EQ(llamada.recibidos.size(), 5);
        EXPECT_EQ(llamada.recibidos[0], QVariant(QVariantList{kProgramas}));
        EXPECT_FALSE(llamada.recibidos[4].isValid());   // the answer starts empty
    }
    // The master form's creation leaves the user type empty; the server's
    // answer fills it for the next change.
    EXPECT_EQ(llamadas[0].recibidos[1].toString(), kUsuario + u' ' + Clave() + QStringLiteral(" 12"));
    EXPECT_EQ(llamadas[0].recibidos[2].toString(), QString());
    EXPECT_EQ(llamadas[0].recibidos[3].toString(), kUsuario);
    // The user type follows the company code with no blank between them: "3" and "A" give "3A".
    // The first call ends in a bare "12" because the type was still empty.
    EXPECT_EQ(llamadas[1].recibidos[1].toString(), kUsuario + u' ' + Clave() + QStringLiteral(" 3A"));
    EXPECT_EQ(llamadas[1].recibidos[2].toString(), QStringLiteral("A"));
    EXPECT_EQ(gStTipoUsuario, QStringLiteral("A"));
}

TEST_F(FormaTest, EmptyPasswordLeavesTwoBlanksInARowInTheCredentialsText)
{
    Ingresar(kUsuarioSinClave, QString());
    CrearForma();
    ElegirEmpresa(3);

    const QList<Llamada> llamadas = Servidor().LlamadasDeRutas();
    ASSERT_EQ(llamadas.size(), 2);
    // User, blank, empty password, blank, company: both blanks around the password remain.
    EXPECT_EQ(llamadas[0].recibidos[1].toString(), QStringLiteral("VACIO  12"));
    EXPECT_EQ(llamadas[1].recibidos[1].toString(), QStringLiteral("VACIO  3B"));
}

struct Respuesta {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* caso;
    std::optional<QString> texto;    // none: the real server's answer
    // Paths of Label1, Label11, Label2; none: the label has no path.
    std::optional<QString> rutas[3];
};

class RespuestaTest : public FormaTest, public ::testing::WithParamInterface<Respuesta> {};

TEST_P(RespuestaTest, AnswerIsReadAsCommaTextAndHandedToTheThreeLabels)
{
    const Respuesta& r = GetParam();
    TFrmNmResce* f = CrearForma();
    // The answer is replaced after the form was created with the real one, so the labels already
    // hold paths by then. The case "Vacia" therefore also shows that a change takes old paths
    // away.
    if (r.texto)
        Servidor().respuesta = QVariant(QVariantList{*r.texto});
    ElegirEmpresa(3);

    TLabel* etiquetas[] = {f->Label1, f->Label11, f->Label2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(etiquetas[i]->Caption().toStdString());
        // An empty path and no path are different results: ",," gives the three labels an empty
        // path, while an empty answer leaves them without one.
        EXPECT_EQ(f->ZInfoAyuda1->HasPath(etiquetas[i]), r.rutas[i].has_value());
        if (r.rutas[i]) {
            EXPECT_EQ(f->ZInfoAyuda1->PathOf(etiquetas[i]), *r.rutas[i]);
        }
    }
    EXPECT_EQ(f->ZInfoAyuda1->KeyNamesOf(f->Label1), (QStringList{"cod_empl", "nro_cont"}));
    EXPECT_EQ(f->ZInfoAyuda1->KeyFieldsOf(f->Label1), (QStringList{"COD_EMPL", "NRO_CONT"}));
    // The company record follows the change in every case.
    EXPECT_EQ(EmpresaPedida(), QVariant(3));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Servicios Andinos Ltda."));
}

// The answer is split at commas and at blanks outside quotes. In BlancoSinComillas that makes five
// pieces, of which the labels take the first three: the first path, "C:\Archivos" and "de". In
// BlancoEntreComillas the blanks around the quoted path are dropped and the doubled quote becomes
// one. In UnByte the omega has no place in the code page and turns into "?", while "ó" and the
// euro sign survive.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, RespuestaTest,
    ::testing::Values(
        Respuesta{"Servidor", std::nullopt,
                  {QStringLiteral("C:\\Zelvar\\nm\\ZNmContr.odzl"), QStringLiteral("C:\\Zelvar\\nm\\ZNmMreti.odzl"),
                   QStringLiteral("C:\\Archivos de Zelvar\\bi\\ZBiEmple.odzl")}},
        Respuesta{"TresVacias", QStringLiteral(",,"), {QString(), QString(), QString()}},
        Respuesta{"Vacia", QString(), {std::nullopt, std::nullopt, std::nullopt}},
        // Unquoted, the blank splits the second path and shifts the third label.
        Respuesta{"BlancoSinComillas",
                  QStringLiteral("C:\\Zelvar\\ZNmContr.odzl,C:\\Archivos de Zelvar\\ZNmMreti.odzl,C:\\Zelvar\\ZBiEmple.odzl"),
                  {QStringLiteral("C:\\Zelvar\\ZNmContr.odzl"), QStringLiteral("C:\\Archivos"), QStringLiteral("de")}},
        Respuesta{"BlancoEntreComillas", QStringLiteral("a, \"C:\\Mis programas\\b.odzl\" ,\"c\"\"d\""),
                  {QStringLiteral("a"), QStringLiteral("C:\\Mis programas\\b.odzl"), QStringLiteral("c\"d")}},
        // The text passes through the single-byte code page.
        Respuesta{"UnByte", QStringLiteral("C:\\Nómina\\a.odzl,C:\\\u03A9\\b.odzl,C:\\\u20AC\\c.odzl"),
                  {QStringLiteral("C:\\Nómina\\a.odzl"), QStringLiteral("C:\\?\\b.odzl"),
                   QStringLiteral("C:\\\u20AC\\c.odzl")}}),
    [](const ::testing::TestParamInfo<Respuesta>& info) { return std::string(info.param.caso); });

TEST_F(FormaTest, AnswerThatCannotBeReadEndsTheChangeBeforeTheCompanyRecord)
{
    // Four ways to be unreadable: no list, a list with no element, an element with no value, and
    // an element that is itself a list.
    const QVariant malas[] = {QVariant(QStringLiteral("no es un arreglo")), QVariant(QVariantList{}),
                              QVariant(QVariantList{QVariant()}), QVariant(QVariantList{QVariantList{}})};
    CrearForma();
    for (const QVariant& mala : malas) {
        SCOPED_TRACE(mala.typeName());
        Servidor().respuesta = mala;
        EXPECT_THROW(ElegirEmpresa(3), EVariantError);
        EXPECT_EQ(EmpresaPedida(), QVariant(12));
        // Without the reset the way back to 12 would meet the same bad answer and throw as well.
        Servidor().respuesta.reset();
        ElegirEmpresa(12);   // back with a readable answer
    }
}

TEST_F(FormaTest, UserCodeTheServerLeavesIsTheOneCodiUsuaReturns)
{
    // The server answers the code as stored.
    Ingresar(QStringLiteral("prueba"), Clave());
    TFrmNmResce* f = CrearForma();
    EXPECT_EQ(Servidor().LlamadasDeRutas().at(0).recibidos[3].toString(), QStringLiteral("prueba"));
    EXPECT_EQ(f->CodiUsua(), kUsuario);
    EXPECT_EQ(DtmNmResce->QryGnUsuar->Params().ParamByName(QStringLiteral("P_COD_USUA")).Value(), QVariant(kUsuario));

    Servidor().usuarioReescrito = QStringLiteral("OTRO");
    ElegirEmpresa(3);
    EXPECT_EQ(f->CodiUsua(), QStringLiteral("OTRO"));
    EXPECT_EQ(gStCodiUsua, QStringLiteral("OTRO"));
    // A new request is stamped with the server's code too; Cancel then drops it, so no insert is
    // left pending.
    DtmNmResce->QryNmResce->Insert();
    EXPECT_EQ(DtmNmResce->QryNmResceACT_USUA->AsString(), QStringLiteral("OTRO"));
    DtmNmResce->QryNmResce->Cancel();
}

TEST_F(FormaTest, CompanyRecordIsReopenedForTheApplicationsCompanyAlsoZero)
{
    Ingresar(kUsuario, Clave(), QStringLiteral("0"));
    CrearForma();

    EXPECT_EQ(Application()->Tag(), 0);
    EXPECT_EQ(Servidor().LlamadasDeRutas().at(0).recibidos[1].toString(), kUsuario + u' ' + Clave() + QStringLiteral(" 0"));
    ASSERT_TRUE(DtmNmResce->QryGnEmpre->Active());
    EXPECT_EQ(EmpresaPedida(), QVariant(0));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Consolidado del grupo"));

    ElegirEmpresa(12);
    EXPECT_EQ(EmpresaPedida(), QVariant(12));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Manufacturas del Pacífico S.A."));
}

TEST_F(FormaTest, FailingServerCallLeavesTheCompanyRecordAsTheMasterFormLeftIt)
{
    TFrmNmResce* f = CrearForma();
    const QString rutaAntes = f->ZInfoAyuda1->PathOf(f->Label1);
    // Set after the creation, so the first call succeeded and there is a good state to compare
    // with.
    Servidor().falla = QStringLiteral("El servidor no responde");

    try {
        ElegirEmpresa(3);
        ADD_FAILURE() << "the change did not fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("El servidor no responde"));
    }

    EXPECT_EQ(Application()->Tag(), 3);   // the master form's handler ran
    EXPECT_TRUE(DtmNmResce->QryGnEmpre->Active());
    // The application is already at 3 while the record stays at 12: the failed call stands between
    // the two steps.
    EXPECT_EQ(EmpresaPedida(), QVariant(12));
    EXPECT_EQ(DtmNmResce->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Manufacturas del Pacífico S.A."));
    EXPECT_EQ(f->CodiUsua(), kUsuario);
    EXPECT_EQ(gStTipoUsuario, QStringLiteral("A"));
    EXPECT_EQ(f->ZInfoAyuda1->PathOf(f->Label1), rutaAntes);
}

TEST_F(FormaTest, FailingServerCallDuringCreationReachesTheCreator)
{
    Servidor().falla = QStringLiteral("El servidor no responde");

    EXPECT_THROW(CrearForma(), Exception);

    EXPECT_EQ(FrmNmResce, nullptr);
    // Both queries are still closed, so the server call comes before either is first opened.
    EXPECT_FALSE(DtmNmResce->QryGnEmpre->Active());
    EXPECT_FALSE(DtmNmResce->QryGnUsuar->Active());
}

} // namespace
} // namespace formtest
