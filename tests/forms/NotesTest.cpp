// Both notes buttons of the main form, clicked as a user clicks them: the
// note of the current record is read from and stored in the database.

#include "tests/forms/MainFormFixture.h"

#include "data/DNmResce.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/vcl/Memo.h"

#include <QTest>
#include <QToolButton>

namespace formtest {
namespace {

// Answers the notes window: remembers the note it shows, writes `note` and
// stores it (or closes without storing when `note` is empty).
TModalScript WriteNote(const QString& note, QString* shownText)
{
    return [note, shownText](TForm& form) {
        auto* memo = dynamic_cast<TMemo*>(FindNamedComponent(&form, QStringLiteral("MemNote")));
        ASSERT_NE(memo, nullptr);
        *shownText = memo->Text();
        if (note.isEmpty()) {
            TInteraction::ClickButton(QStringLiteral("BtnCerrar"))(form);
            return;
        }
        memo->SetText(note);
        TInteraction::ClickButton(QStringLiteral("BtnGuardar"))(form);
    };
}

void Press(TZNotas* lookupButton)
{
    QTest::mouseClick(lookupButton->Widget(), Qt::LeftButton);
}

struct NotesButton {
    const char* name;
    const char* form;   // under which the note is kept
    const char* key;   // of request 12/3
    const char* lacking;
};

class NotesTest : public MainFormCaseTest<NotesButton> {
protected:
    TZNotas* ButtonOf(TFrmNmResce* f) const
    {
        return QString::fromLatin1(TheCase().name) == QStringLiteral("ZNotas1") ? f->ZNotas1 : f->NotasZelvar;
    }
};

TEST_P(NotesTest, StoresAndReadsTheNoteOfTheCurrentRecord)
{
    const NotesButton& b = TheCase();
    TFrmNmResce* f = MakeForm();
    f->Show();
    GoTo(3);
    QString shownText;
    Interaction().QueueModal(WriteNote(QStringLiteral("Llamar antes del viernes"), &shownText));
    Press(ButtonOf(f));
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(shownText, QString());
    EXPECT_EQ(Row(QStringLiteral("SELECT TXT_NOTA FROM GN_NOTAS WHERE FOR_NOTA = ? AND LLA_NOTA = ?"),
                   {QString::fromLatin1(b.form), QString::fromLatin1(b.key)}),
              QVariantList{QStringLiteral("Llamar antes del viernes")});

    // Another record has a note of its own; back on this one the note is there.
    GoTo(1);
    Interaction().QueueModal(WriteNote(QString(), &shownText));
    Press(ButtonOf(f));
    EXPECT_EQ(shownText, QString());
    GoTo(3);
    Interaction().QueueModal(WriteNote(QString(), &shownText));
    Press(ButtonOf(f));
    EXPECT_EQ(shownText, QStringLiteral("Llamar antes del viernes"));
}

TEST_P(NotesTest, SaysWhatIsMissingWhenTheRecordHasNoKey)
{
    TFrmNmResce* f = MakeForm();
    f->Show();
    DtmNmResce->QryNmResce->Insert();
    Press(ButtonOf(f));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("El registro no tiene valor en «%1»; sus notas no se pueden abrir")
                                          .arg(QString::fromUtf8(TheCase().lacking))});
    EXPECT_EQ(Interaction().PendingModals(), 0);
    DtmNmResce->QryNmResce->Cancel();

    Exec(QStringLiteral("DELETE FROM NM_RESCE"));
    ChooseCompany(12);   // the list opens again, empty
    Interaction().Reset();
    Press(ButtonOf(f));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("No hay registro seleccionado")});
}

INSTANTIATE_TEST_SUITE_P(Buttons, NotesTest,
                         ::testing::Combine(zelvartest::BothBackends(),
                                            ::testing::Values(NotesButton{"ZNotas1", "ZNmResce", "1202", "Identificación"},
                                                              NotesButton{"NotasZelvar", "FrmNmSAPRE", "12;3;R02",
                                                                          "Código Retiro"})),
                         zelvartest::BackendAndCaseName<NotesButton>);

} // namespace
} // namespace formtest
