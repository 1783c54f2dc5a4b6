// The main form as its users type on it: real key and mouse events through
// the offscreen platform into the shown window.

#include "tests/forms/MainFormFixture.h"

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

// Key events go to whichever widget has the focus, so a test shows the form, focuses a control and
// then types, in that order. Mouse presses name their button and do not depend on the focus.
class KeyboardTest : public MainFormTest {
protected:
    TFrmNmResce* ShowForm()
    {
        TFrmNmResce* f = MakeForm();
        f->Show();
        f->Widget()->activateWindow();
        // EXPECT instead of ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. Without an active window there would be no focus widget to receive the
        // keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->Widget()));
        return f;
    }
    static void Focus(TControl* control)
    {
        control->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), control->Widget()) << control->Name().toStdString();
    }
    static void PressKey(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Press(TZNavegador* navigator, TNavigateBtn lookupButton)
    {
        QTest::mouseClick(navigator->Button(lookupButton), Qt::LeftButton);
    }
};

TEST_P(KeyboardTest, TabbingThroughTheRequestWhileBrowsingChangesNothing)
{
    TFrmNmResce* f = ShowForm();
    GoTo(3);
    // Read straight from the database before and after, so a post that no message or state betrays
    // would still show.
    const QString sql = QStringLiteral("SELECT ACT_HORA, ACT_ESTA, OBS_ERVA FROM NM_RESCE WHERE COD_EMPR = 12 AND RMT_COCE = 3");
    const QVariantList before = Row(sql);

    Focus(f->DBEdit9);
    // Proves that the eight Tabs really crossed the notes; otherwise an unchanged memo would mean
    // nothing.
    bool passedTheNotes = false;
    for (int i = 0; i < 8; ++i) {
        PressKey(Qt::Key_Tab);
        passedTheNotes = passedTheNotes || QApplication::focusWidget() == f->DBMObserva->Widget();
        ASSERT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse) << "after Tab " << i + 1;
    }
    EXPECT_TRUE(passedTheNotes);
    EXPECT_EQ(f->DBMObserva->Text(), QStringLiteral("Pendiente de aprobación"));
    // Leaving the record is when a pending edit would be posted, so the row is compared after the
    // move.
    GoTo(1);
    EXPECT_EQ(Row(sql), before);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

TEST_P(KeyboardTest, TypingFollowsWhatEachFieldOfTheRequestHolds)
{
    TFrmNmResce* f = ShowForm();
    GoTo(3);

    // A calculated name takes no typing and leaves the request browsing.
    Focus(f->DBEdit12);
    Type(QStringLiteral("otro nombre"));
    EXPECT_EQ(f->DBEdit12->Text(), QStringLiteral("Terminación de contrato"));
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse);

    Focus(f->DBEdit11);
    // Ctrl+A selects the present text so that typing replaces it. Of the 20 letters typed the
    // first 12 stay; the memo below keeps 255 of 300 characters.
    QTest::keyClick(f->DBEdit11->Widget(), Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(f->DBEdit11->Text(), QStringLiteral("ABCDEFGHIJKL"));
    PressKey(Qt::Key_Escape);

    Focus(f->DBMObserva);
    QTest::keyClick(f->DBMObserva->Widget(), Qt::Key_A, Qt::ControlModifier);
    Type(QString(300, u'x'));
    EXPECT_EQ(f->DBMObserva->Text(), QString(255, u'x'));
}

TEST_P(KeyboardTest, RefusedPostSaysWhatIsMissingWithinItsPanelBesideAReadableCounter)
{
    TFrmNmResce* f = ShowForm();
    Press(f->ZNvgdrFrm, nbInsert);
    ASSERT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Insert);
    Press(f->ZNvgdrFrm, nbPost);
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Insert);
    EXPECT_EQ(f->Notice(), QStringLiteral("Registro no grabado: Falta el código de retiro"));
    EXPECT_EQ(f->LblAviso->Hint(), f->Notice());
    // The fixture has six requests of company 12 and one of company 3, so seven means the refused
    // one was not added.
    EXPECT_EQ(Row(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).value(0), QVariant(7));

    // However long the notice, it ends in "…" inside its own room.
    const QString longText = QStringLiteral("Registro no grabado: ") + QString(40, u'é') + QStringLiteral(" fin");
    f->ShowNotice(longText);
    const auto* notice = static_cast<QLabel*>(f->LblAviso->Widget());
    const QRect counter = f->PnlRegistro->Widget()->geometry();
    // geometry() is relative to the parent widget, so the comparison holds as long as both
    // controls share a parent.
    EXPECT_FALSE(notice->geometry().intersects(counter));
    EXPECT_TRUE(notice->text().endsWith(u'…')) << notice->text().toStdString();
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), notice->contentsRect().width());
    // The displayed text alone is shortened; Notice() and the hint keep the full 65 characters.
    EXPECT_EQ(f->Notice(), longText);
    EXPECT_EQ(f->LblAviso->Hint(), longText);
    const QString position = f->PnlRegistro->Caption();
    EXPECT_FALSE(position.isEmpty());
    EXPECT_LE(f->PnlRegistro->Widget()->fontMetrics().horizontalAdvance(position), counter.width());
    DtmNmResce->QryNmResce->Cancel();
}

// TEST_P bodies do not run until their suite is instantiated, which happens here.
ZELVAR_ON_BOTH_BACKENDS(KeyboardTest);

} // namespace
} // namespace formtest
