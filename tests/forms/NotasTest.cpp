// Both notes buttons of the main form, clicked as a user clicks them: the
// note of the current record is read from and stored in the database.

#include "tests/forms/FormaFixture.h"

#include "data/DNmResce.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/vcl/Memo.h"

#include <QTest>
#include <QToolButton>

namespace formtest {
namespace {

// Answers the notes window: remembers the note it shows, writes `nota` and
// stores it (or closes without storing when `nota` is empty).
TModalScript Anotar(const QString& nota, QString* mostrada)
{
    return [nota, mostrada](TForm& form) {
        auto* memo = dynamic_cast<TMemo*>(FindNamedComponent(&form, QStringLiteral("MemNota")));
        ASSERT_NE(memo, nullptr);
        *mostrada = memo->Text();
        if (nota.isEmpty()) {
            TInteraction::ClickButton(QStringLiteral("BtnCerrar"))(form);
            return;
        }
        memo->SetText(nota);
        TInteraction::ClickButton(QStringLiteral("BtnGuardar"))(form);
    };
}

void Pulsar(TZNotas* boton)
{
    QTest::mouseClick(boton->Widget(), Qt::LeftButton);
}

struct Boton {
    const char* nombre;
    const char* forma;   // under which the note is kept
    const char* llave;   // of request 12/3
    const char* faltante;
};

class NotasTest : public FormaTest, public ::testing::WithParamInterface<Boton> {
protected:
    TZNotas* BotonDe(TFrmNmResce* f) const
    {
        return QString::fromLatin1(GetParam().nombre) == QStringLiteral("ZNotas1") ? f->ZNotas1 : f->NotasZelvar;
    }
};

TEST_P(NotasTest, StoresAndReadsTheNoteOfTheCurrentRecord)
{
    const Boton& b = GetParam();
    TFrmNmResce* f = CrearForma();
    f->Show();
    IrA(3);
    QString mostrada;
    Interaction().QueueModal(Anotar(QStringLiteral("Llamar antes del viernes"), &mostrada));
    Pulsar(BotonDe(f));
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'\n').toStdString();
    EXPECT_EQ(mostrada, QString());
    EXPECT_EQ(Fila(QStringLiteral("SELECT TXT_NOTA FROM GN_NOTAS WHERE FOR_NOTA = ? AND LLA_NOTA = ?"),
                   {QString::fromLatin1(b.forma), QString::fromLatin1(b.llave)}),
              QVariantList{QStringLiteral("Llamar antes del viernes")});

    // Another record has a note of its own; back on this one the note is there.
    IrA(1);
    Interaction().QueueModal(Anotar(QString(), &mostrada));
    Pulsar(BotonDe(f));
    EXPECT_EQ(mostrada, QString());
    IrA(3);
    Interaction().QueueModal(Anotar(QString(), &mostrada));
    Pulsar(BotonDe(f));
    EXPECT_EQ(mostrada, QStringLiteral("Llamar antes del viernes"));
}

TEST_P(NotasTest, SaysWhatIsMissingWhenTheRecordHasNoKey)
{
    TFrmNmResce* f = CrearForma();
    f->Show();
    DtmNmResce->QryNmResce->Insert();
    Pulsar(BotonDe(f));
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("El registro no tiene valor en «%1»; sus notas no se pueden abrir")
                                          .arg(QString::fromUtf8(GetParam().faltante))});
    EXPECT_EQ(Interaction().PendingModals(), 0);
    DtmNmResce->QryNmResce->Cancel();

    Ejecutar(QStringLiteral("DELETE FROM NM_RESCE"));
    ElegirEmpresa(12);   // the list opens again, empty
    Interaction().Reset();
    Pulsar(BotonDe(f));
    EXPECT_EQ(Mensajes(), QStringList{QStringLiteral("No hay registro seleccionado")});
}

INSTANTIATE_TEST_SUITE_P(Botones, NotasTest,
                         ::testing::Values(Boton{"ZNotas1", "ZNmResce", "1202", "Identificación"},
                                           Boton{"NotasZelvar", "FrmNmSAPRE", "12;3;R02", "Código Retiro"}),
                         [](const ::testing::TestParamInfo<Boton>& info) { return std::string(info.param.nombre); });

} // namespace
} // namespace formtest
