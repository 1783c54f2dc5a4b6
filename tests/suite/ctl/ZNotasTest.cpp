/*
 * Checks a button that reads the current record's note from the server, shows it in a modal form
 * and stores the edited text when the user saves. Two methods registered on the memory server keep
 * the notes in a map, keyed by form name and record key. The user's part is a script queued before
 * the click, because the form opens and closes inside Click.
 */
#include "platform/suite/ctl/ZNotas.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Memo.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

class ZNotasTest : public ::testing::Test {
protected:
    ZNotasTest()
    {
        zdbtest::MemoryAppServer& server = served.serverClass.Server();
        // The arguments are form name, record key and note. The list is passed by reference, so
        // writing the third one is how the note gets back to the caller; a key without a note
        // gives an empty text.
        server.AddMethod(QStringLiteral("LeerNota"), [this](QVariantList& args) {
            args[2] = notes.value({args[0].toString(), args[1].toString()});
        });
        server.AddMethod(QStringLiteral("GuardarNota"), [this](QVariantList& args) {
            notes[{args[0].toString(), args[1].toString()}] = args[2].toString();
        });
        // The dataset stands on record 9 after Last, so the first click finds this note, while
        // record 7 has none.
        notes[{QStringLiteral("FrmNmSAPRE"), QStringLiteral("9")}] = QStringLiteral("nota previa");

        button.SetDataSet(&served.dataSet);
        button.SetCampo(QStringLiteral("COD_EMPL"));
        button.SetTituloForma(QStringLiteral("Reserva de Cesantias"));
        button.SetForma(QStringLiteral("FrmNmSAPRE"));
        served.dataSet.Open();
        served.dataSet.Last();
    }

    // Builds a script of two steps: copy the memo's text to seen and replace it, then click the
    // named button. The step runs later, when the form is open, so seen must point to a string
    // that is still alive then.
    static TModalScript Write(const QString& text, const QString& buttonName, QString* seen)
    {
        return TInteraction::Steps({
            [text, seen](TForm& form) {
                auto* memo = dynamic_cast<TMemo*>(FindNamedComponent(&form, QStringLiteral("MemNote")));
                // On a missing memo this leaves only the lambda, which is enough to keep the lines
                // below off a null pointer.
                ASSERT_NE(memo, nullptr);
                *seen = memo->Text();
                memo->SetText(text);
            },
            TInteraction::ClickButton(buttonName),
        });
    }

    TScriptedInteraction scripted;
    ctltest::ServedEmployees served;
    QMap<std::pair<QString, QString>, QString> notes;
    TZNotas button;
};

TEST_F(ZNotasTest, ShowsAndStoresTheNoteOfTheCurrentRecord)
{
    QString seen;
    Interaction().QueueModal(Write(QStringLiteral("revisar contrato"), QStringLiteral("BtnGuardar"), &seen));
    button.Click();

    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    EXPECT_EQ(seen, QStringLiteral("nota previa"));
    EXPECT_EQ(notes.value({QStringLiteral("FrmNmSAPRE"), QStringLiteral("9")}), QStringLiteral("revisar contrato"));
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown().first().Caption, QStringLiteral("Reserva de Cesantias"));

    // Another record has its own note; closing stores nothing.
    served.dataSet.First();
    Interaction().QueueModal(Write(QStringLiteral("descartada"), QStringLiteral("BtnCerrar"), &seen));
    button.Click();
    // seen still held "nota previa" from the first click, so an empty text proves that the form
    // was filled anew for record 7.
    EXPECT_EQ(seen, QString());
    EXPECT_FALSE(notes.contains({QStringLiteral("FrmNmSAPRE"), QStringLiteral("7")}));
    // The first click reads and saves; the second only reads, as BtnCerrar makes no call to store.
    EXPECT_EQ(served.serverClass.Server().calls,
              (QStringList{QStringLiteral("LeerNota"), QStringLiteral("GuardarNota"), QStringLiteral("LeerNota")}));
}

TEST_F(ZNotasTest, NoRecordNoWindow)
{
    // A closed dataset has no current record, so the click ends in a message before the server is
    // asked for anything.
    served.dataSet.Close();
    button.Click();
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown().first().Kind, TShownKind::Message);
    EXPECT_EQ(Interaction().Shown().first().Text, QStringLiteral("No hay registro seleccionado"));
    EXPECT_TRUE(served.serverClass.Server().calls.isEmpty());
}

} // namespace
