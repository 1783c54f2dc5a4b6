// The main form as its users type on it: real key and mouse events through
// the offscreen platform into the shown window.

#include "tests/forms/FormaFixture.h"

#include "data/DNmResce.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNavegador.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace formtest {
namespace {

// Keys go to whichever widget has the focus, not to a named control, so a test must call Mostrar
// first and then Enfocar before it types.
class TecladoTest : public FormaTest {
protected:
    TFrmNmResce* Mostrar()
    {
        TFrmNmResce* f = CrearForma();
        f->Show();
        f->Widget()->activateWindow();
        // Without an active window focusWidget() may be null, and the key helpers would have no
        // target.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->Widget()));
        return f;
    }
    static void Enfocar(TControl* control)
    {
        control->SetFocus();
        // A fatal assertion in a helper ends only the helper; the test itself goes on after the
        // failure is recorded.
        ASSERT_EQ(QApplication::focusWidget(), control->Widget()) << control->Name().toStdString();
    }
    static void Tecla(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void Escribir(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
    static void Pulsar(TZNavegador* navegador, TNavigateBtn boton)
    {
        QTest::mouseClick(navegador->Button(boton), Qt::LeftButton);
    }
};

TEST_F(TecladoTest, TabbingThroughTheRequestWhileBrowsingChangesNothing)
{
    TFrmNmResce* f = Mostrar();
    IrA(3);
    const QString sql = QStringLiteral("SELECT ACT_HORA, ACT_ESTA, OBS_ERVA FROM NM_RESCE WHERE COD_EMPR = 12 AND RMT_COCE = 3");
    // The stored row is read before any key is sent and compared again at the end.
    const QVariantList antes = Fila(sql);

    Enfocar(f->DBEdit9);
    bool pasoPorLaObservacion = false;
    for (int i = 0; i < 8; ++i) {
        Tecla(Qt::Key_Tab);
        // Latches once the memo has had the focus, which proves that the eight Tabs really crossed
        // it; a Tab taken as text there would change the observation.
        pasoPorLaObservacion = pasoPorLaObservacion || QApplication::focusWidget() == f->DBMObserva->Widget();
        ASSERT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse) << "after Tab " << i + 1;
    }
    EXPECT_TRUE(pasoPorLaObservacion);
    EXPECT_EQ(f->DBMObserva->Text(), QStringLiteral("Pendiente de aprobación"));
    // Moves off the request before the row is read again, so that an edit written on leaving it
    // would show up in the comparison.
    IrA(1);
    EXPECT_EQ(Fila(sql), antes);
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'\n').toStdString();
}

TEST_F(TecladoTest, TypingFollowsWhatEachFieldOfTheRequestHolds)
{
    TFrmNmResce* f = Mostrar();
    IrA(3);

    // A calculated name takes no typing and leaves the request browsing.
    Enfocar(f->DBEdit12);
    Escribir(QStringLiteral("otro nombre"));
    EXPECT_EQ(f->DBEdit12->Text(), QStringLiteral("Terminación de contrato"));
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse);

    Enfocar(f->DBEdit11);
    // Selects the old text so that typing replaces it. Of the 20 letters typed, the field keeps
    // the first 12, A to L.
    QTest::keyClick(f->DBEdit11->Widget(), Qt::Key_A, Qt::ControlModifier);
    Escribir(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(f->DBEdit11->Text(), QStringLiteral("ABCDEFGHIJKL"));
    // Sent while DBEdit11 still has the focus, since Tecla follows the focus.
    Tecla(Qt::Key_Escape);

    Enfocar(f->DBMObserva);
    QTest::keyClick(f->DBMObserva->Widget(), Qt::Key_A, Qt::ControlModifier);
    // 300 characters are typed and 255 stay.
    Escribir(QString(300, u'x'));
    EXPECT_EQ(f->DBMObserva->Text(), QString(255, u'x'));
}

TEST_F(TecladoTest, RefusedPostSaysWhatIsMissingWithinItsPanelBesideAReadableCounter)
{
    TFrmNmResce* f = Mostrar();
    Pulsar(f->ZNvgdrFrm, nbInsert);
    ASSERT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Insert);
    Pulsar(f->ZNvgdrFrm, nbPost);
    // The refused post leaves the new record open for correction, and the row count below shows
    // that nothing reached the table.
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Insert);
    EXPECT_EQ(f->Aviso(), QStringLiteral("Registro no grabado: Falta el código de retiro"));
    EXPECT_EQ(f->LblAviso->Hint(), f->Aviso());
    EXPECT_EQ(Fila(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).value(0), QVariant(7));

    // However long the notice, it ends in "…" inside its own room.
    const QString largo = QStringLiteral("Registro no grabado: ") + QString(40, u'é') + QStringLiteral(" fin");
    f->MostrarAviso(largo);
    // The cast is unchecked: it relies on the label's widget being a QLabel.
    const auto* aviso = static_cast<QLabel*>(f->LblAviso->Widget());
    const QRect contador = f->PnlRegistro->Widget()->geometry();
    EXPECT_FALSE(aviso->geometry().intersects(contador));
    EXPECT_TRUE(aviso->text().endsWith(u'…')) << aviso->text().toStdString();
    EXPECT_LE(aviso->fontMetrics().horizontalAdvance(aviso->text()), aviso->contentsRect().width());
    // Only the widget's text is shortened. Aviso() and the hint keep all 65 characters of the
    // notice.
    EXPECT_EQ(f->Aviso(), largo);
    EXPECT_EQ(f->LblAviso->Hint(), largo);
    const QString posicion = f->PnlRegistro->Caption();
    EXPECT_FALSE(posicion.isEmpty());
    EXPECT_LE(f->PnlRegistro->Widget()->fontMetrics().horizontalAdvance(posicion), contador.width());
    // Ends the insert begun at the top, so the fixture isn't torn down with a half-filled record.
    DtmNmResce->QryNmResce->Cancel();
}

} // namespace
} // namespace formtest
