// Accepting a row of the lookup dialog: what is collected and written, the
// stop messages, the lookup field, the raised Tag and the double click.

#include "tests/lookup/LookupFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/Button.h"

namespace lookuptest {
namespace {

// The dialog's own accept button, as opposed to the double click that the last tests use.
const QString kAcceptButton = QStringLiteral("BitBtnAceptar");

// Changes the given list in place, so it works on the button's lists as well as on those of an
// open dialog. Lines go in as they are, blanks included, and an empty argument just clears the
// list.
void SetLines(TStringList& list, const QStringList& lines)
{
    list.Clear();
    for (const QString& line : lines)
        list.Add(line);
}

// Makes the row of CdsTmp whose `column` is `value` current, then runs `then`.
TModalScript OnRow(const QString& column, const QVariant& value, TModalScript then)
{
    // Everything is captured by value, because the script runs later, when the dialog is open and
    // Captura can be used. If the row is not found, the assertion leaves the lambda and `then`
    // does not run.
    return [column, value, then](TForm& form) {
        ASSERT_TRUE(Captura->CdsTmp->Locate(column, value));
        then(form);
    };
}

// Columns and targets pair up by position: the row's code goes to COD_RETI and its description to
// OBS_ERVA. The same two texts are also collected in Valores, in that order.
TEST_P(LookupTest, AcceptCollectsAndWritesTheChosenRow)
{
    UseWithdrawalReasons();
    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("AB3"), TInteraction::ClickButton(kAcceptButton))));

    EXPECT_EQ(button_->Valores().ToQStringList(),
              (QStringList{QStringLiteral("AB3"), QStringLiteral("Abandono del cargo")}));
    EXPECT_EQ(codReti_->AsString(), QStringLiteral("AB3"));
    EXPECT_EQ(obsErva_->AsString(), QStringLiteral("Abandono del cargo"));
    // Tells this path from the double click, which accepts with the flag set and a cancelled
    // result.
    EXPECT_FALSE(gBoDobleClick);
    EXPECT_EQ(Interaction().Shown().first().Result, mrOk);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_P(LookupTest, LinesAreNormalisedAndTargetFieldsFoundWhateverTheirCase)
{
    UseEmployees();
    EXPECT_TRUE(Run(OnRow(QStringLiteral("nro_cont"), QStringLiteral("C-12"), TInteraction::ClickButton(kAcceptButton))));

    // The dialog works on normalised names, so a column asked for as "nro_cont" still leads to
    // NRO_CONT in the query and in the target.
    EXPECT_EQ(Captura->FVariables->ToQStringList(), (QStringList{QStringLiteral("NRO_CONT"), QStringLiteral("COD_EMPL")}));
    EXPECT_EQ(Captura->FDestino->ToQStringList(), (QStringList{QStringLiteral("NRO_CONT"), QStringLiteral("COD_EMPL")}));
    EXPECT_EQ(button_->Valores().ToQStringList(), (QStringList{QStringLiteral("C-12"), QStringLiteral("12")}));
    EXPECT_EQ(nroCont_->AsString(), QStringLiteral("C-12"));
    // The value is collected as the text "12" and becomes a number when it is written to the
    // field.
    EXPECT_EQ(codEmpl_->AsFloat(), 12.0);
}

struct StopCase {
    const char* name;
    QStringList variables;
    QStringList targets;
    // Empty when no message is expected.
    QString message;
    // Empty when nothing is collected; the test then expects the earlier content of Valores to be
    // still there.
    QStringList values;
    QString codReti;   // written into COD_RETI; empty: nothing
    bool obsWritten;
};

class StopMessageTest : public LookupCaseTest<StopCase> {};

TEST_P(StopMessageTest, AcceptStopsWithItsMessageKeepingEarlierLines)
{
    const StopCase& c = TheCase();
    UseWithdrawalReasons();
    SetLines(button_->Variables(), c.variables);
    SetLines(button_->Destino(), c.targets);
    // A marker that shows what happened to the old values: it survives when the accept stops
    // before collecting anything, and is gone as soon as one value was collected.
    button_->Valores().Add(QStringLiteral("antes"));

    // "Aceptar" closes the dialog as accepted whatever the handler did.
    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("R01"), TInteraction::ClickButton(kAcceptButton))));

    EXPECT_EQ(Messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(button_->Valores().ToQStringList(), c.values.isEmpty() ? QStringList{QStringLiteral("antes")} : c.values);
    EXPECT_EQ(codReti_->AsString(), c.codReti);
    // False in every case below: whichever line is at fault, the second target is not reached.
    EXPECT_EQ(obsErva_->IsNull(), !c.obsWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StopMessageTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(
        StopCase{"BlankSecondColumn",
                 {QStringLiteral("COD_RETI"), QStringLiteral(" \t ")},
                 {QStringLiteral("COD_RETI"), QStringLiteral("OBS_ERVA")},
                 QStringLiteral("[Error en VARIABLES][Linea (2) vacia ]"),
                 {QStringLiteral("R01")},
                 QStringLiteral("R01"),
                 false},
        StopCase{"ColumnTheQueryLacks",
                 {QStringLiteral("COD_RETI"), QStringLiteral(" xyz")},
                 {QStringLiteral("COD_RETI"), QStringLiteral("OBS_ERVA")},
                 QStringLiteral("[Error en VARIABLES][no existe variable <XYZ> en Query ]"),
                 {QStringLiteral("R01")},
                 QStringLiteral("R01"),
                 false},
        StopCase{"BlankFirstColumn",
                 {QString(), QStringLiteral("NOM_RETI")},
                 {QStringLiteral("COD_RETI"), QStringLiteral("OBS_ERVA")},
                 QStringLiteral("[Error en VARIABLES][Linea (1) vacia ]"),
                 {},
                 QString(),
                 false},
        StopCase{"BlankSecondTarget",
                 {QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")},
                 {QStringLiteral("COD_RETI"), QStringLiteral("  ")},
                 QStringLiteral("[Error en DESTINO][Linea (2) vacia ]"),
                 {QStringLiteral("R01"), QStringLiteral("Renuncia voluntaria")},
                 QStringLiteral("R01"),
                 false},
        StopCase{"NoColumns", {}, {}, QString(), {}, QString(), false})),
    zelvartest::BackendAndCaseName<StopCase>);

TEST_P(LookupTest, TargetInBrowseCollectsButWritesNothing)
{
    UseWithdrawalReasons();
    // Ends the insert the target was in, which leaves it in browse without a record.
    target_->Cancel();
    // A name the query lacks. It gives no message here and the old lookup value stays, since the
    // lookup field is dealt with only when a line is written.
    button_->SetLookUpField(QStringLiteral("NO_ESTA"));
    button_->SetLookUpValue(QStringLiteral("sin tocar"));

    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("P10"), TInteraction::ClickButton(kAcceptButton))));

    EXPECT_EQ(button_->Valores().ToQStringList(), (QStringList{QStringLiteral("P10"), QStringLiteral("Pensión")}));
    EXPECT_EQ(target_->State(), TDataSetState::Browse);
    EXPECT_EQ(target_->RecordCount(), 0);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(button_->LookUpValue(), QStringLiteral("sin tocar"));
}

TEST_P(LookupTest, WithoutTargetDatasetEveryValueIsCollected)
{
    UseWithdrawalReasons();
    button_->SetDataSet(nullptr);
    // Without a dataset there is nowhere to write, so missing targets are no error and both
    // columns are still collected.
    SetLines(button_->Destino(), {});
    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("R01"), TInteraction::ClickButton(kAcceptButton))));
    EXPECT_EQ(button_->Valores().ToQStringList(),
              (QStringList{QStringLiteral("R01"), QStringLiteral("Renuncia voluntaria")}));
    EXPECT_TRUE(codReti_->IsNull());

    // Without the column check, a missing column fails when its value is read.
    SetLines(button_->Variables(), {QStringLiteral("COD_RETI"), QStringLiteral("XYZ")});
    // The columns are read in order: P10 is already collected when XYZ fails, and it stays in the
    // list.
    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("P10"), TInteraction::ClickButton(kAcceptButton))));
    EXPECT_EQ(button_->Valores().ToQStringList(), QStringList{QStringLiteral("P10")});
    EXPECT_EQ(Interaction().Shown().last().Text, QStringLiteral("Field 'XYZ' not found"));
}

struct LookUpCase {
    const char* name;
    QString lookUpField;
    // One box for each written line, so two for the two lines of this lookup.
    int errorBoxes;
    QString lookUpValue;
};

class LookUpFieldTest : public LookupCaseTest<LookUpCase> {};

TEST_P(LookUpFieldTest, LookUpValueAndItsMessagePerWrittenLine)
{
    const LookUpCase& c = TheCase();
    UseWithdrawalReasons();
    button_->SetLookUpField(c.lookUpField);
    // A recognisable old value: a lookup field that is not found leaves it alone, while an empty
    // one clears it.
    button_->SetLookUpValue(QStringLiteral("anterior"));

    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("AB7"), TInteraction::ClickButton(kAcceptButton))));

    // The field is quoted as it was set, untrimmed, so three blanks appear as three blanks between
    // the brackets.
    const QString text = QStringLiteral(" Error de parametrización de componente [ZPField1] campo LookUpField [")
        + c.lookUpField + QStringLiteral("] no encontrado en query de consulta ");
    int boxes = 0;
    for (const TShownDialog& shown : Interaction().Shown()) {
        // Shown() also records the lookup dialog itself, which is not a message and must not be
        // counted.
        if (shown.Kind != TShownKind::Message)
            continue;
        EXPECT_EQ(shown.Text, text);
        EXPECT_EQ(shown.DlgType, mtError);
        ++boxes;
    }
    EXPECT_EQ(boxes, c.errorBoxes);
    EXPECT_EQ(button_->LookUpValue(), c.lookUpValue);
    // The lines are written whatever the lookup field gave.
    EXPECT_EQ(codReti_->AsString(), QStringLiteral("AB7"));
    EXPECT_EQ(obsErva_->AsString(), QStringLiteral("abono de cesantías"));
}

// Blanks and empty differ: "   " counts as a name that is not found and gives two boxes, while an
// empty name gives none and clears the value. "  nom_reti " is found, as blanks around it and its
// case are ignored.
INSTANTIATE_TEST_SUITE_P(
    LookUpField, LookUpFieldTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(LookUpCase{"MissingColumn", QStringLiteral("NOM_XX"), 2, QStringLiteral("anterior")},
                      LookUpCase{"BlanksOnly", QStringLiteral("   "), 2, QStringLiteral("anterior")},
                      LookUpCase{"TrimmedColumn", QStringLiteral("  nom_reti "), 0, QStringLiteral("abono de cesantías")},
                      LookUpCase{"Empty", QString(), 0, QString()})),
    zelvartest::BackendAndCaseName<LookUpCase>);

TEST_P(LookupTest, TargetFieldSeesItsTagRaisedWhileWrittenAndGetsItBack)
{
    UseEmployees();
    codEmpl_->SetTag(7);
    QList<int> tagsSeen;
    QString contractSeen;
    // Runs in the middle of the write, the one moment at which the raised Tag can be seen. It
    // refuses 125 alone, so the first accept passes and the second fails.
    codEmpl_->OnValidate = [&](TField* field) {
        tagsSeen.append(field->Tag());
        contractSeen = nroCont_->AsString();
        if (codEmpl_->AsString() == QStringLiteral("125"))
            throw Exception(QStringLiteral("Empleado retirado"));
    };

    EXPECT_TRUE(Run(OnRow(QStringLiteral("nro_cont"), QStringLiteral("C-12"), TInteraction::ClickButton(kAcceptButton))));
    // The Tag is raised by 1000 for the write, from 7 to 1007, and the field is validated once.
    EXPECT_EQ(tagsSeen, QList<int>{1007});
    EXPECT_EQ(contractSeen, QStringLiteral("C-12")) << "the earlier line is written first";
    EXPECT_EQ(codEmpl_->Tag(), 7);

    // A refused write ends the accept at its line; the Tag is back all the same.
    Interaction().Reset();
    EXPECT_TRUE(Run(OnRow(QStringLiteral("nro_cont"), QStringLiteral("C-125"), TInteraction::ClickButton(kAcceptButton))));
    EXPECT_EQ(codEmpl_->Tag(), 7);
    // Still the value of the first accept. The contract, one line earlier, has already changed, so
    // a refused line does not undo those before it.
    EXPECT_EQ(codEmpl_->AsFloat(), 12.0);
    EXPECT_EQ(nroCont_->AsString(), QStringLiteral("C-125"));
    EXPECT_EQ(button_->Valores().ToQStringList(), (QStringList{QStringLiteral("C-125"), QStringLiteral("125")}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Empleado retirado")});
}

TEST_P(LookupTest, TagIsRestoredWhenTheTextDoesNotConvert)
{
    UseWithdrawalReasons();
    // Sends the description, "Renuncia voluntaria", to a number field, so the failure comes from
    // the conversion and not from a validation handler.
    SetLines(button_->Destino(), {QStringLiteral("COD_RETI"), QStringLiteral("COD_EMPL")});
    codEmpl_->SetTag(7);
    EXPECT_TRUE(Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("R01"), TInteraction::ClickButton(kAcceptButton))));
    EXPECT_EQ(codEmpl_->Tag(), 7);
    EXPECT_TRUE(codEmpl_->IsNull());
    EXPECT_EQ(codReti_->AsString(), QStringLiteral("R01"));
    // One message is required, but its wording is left open.
    ASSERT_EQ(Messages().size(), 1);
}

TEST_P(LookupTest, DoubleClickAcceptsAlthoughTheDialogEndsCancelled)
{
    UseWithdrawalReasons();
    QString rowCode;
    const bool accepted = Run([&](TForm& form) {
        // Read before the double click, since that click may close the dialog. Rows are numbered
        // from 0 here, so 2 is the third row, and the same index is used for the click.
        rowCode = Captura->CdsTmp->RowValue(2, Captura->CdsTmp->FieldByName(QStringLiteral("COD_RETI"))).toString();
        TInteraction::DoubleClickRow(QStringLiteral("DBGrid1"), 2)(form);
    });

    EXPECT_TRUE(accepted);
    EXPECT_TRUE(gBoDobleClick);
    // The dialog's result alone would say that nothing was chosen; the accept is known from
    // gBoDobleClick, which is why Run still answers true.
    EXPECT_EQ(Interaction().Shown().first().Result, mrCancel);
    // Stops the test before the first value is read from an empty list.
    ASSERT_GT(button_->Valores().Count(), 0);
    EXPECT_EQ(button_->Valores()[0], rowCode);
    EXPECT_EQ(codReti_->AsString(), rowCode);
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

TEST_P(LookupTest, DoubleClickOnAnEmptyGridDoesNothing)
{
    UseWithdrawalReasons();
    // Company 3 has no rows in this table, so the grid opens empty.
    SetLines(button_->SQL(), {QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"),
                              QStringLiteral("WHERE COD_EMPR = 3")});
    bool stillOpen = false;
    EXPECT_FALSE(Run([&](TForm& form) {
        EXPECT_FALSE(Captura->BitBtnAceptar->Enabled());
        // With no row to click on, the handler is called directly.
        Captura->DBGrid1DblClick(Captura->DBGrid1);
        stillOpen = form.Modal();
        // The ignored double click leaves the dialog open, so the script has to close it for Run
        // to return.
        form.Close();
    }));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(gBoDobleClick);
    EXPECT_TRUE(codReti_->IsNull());
}

TEST_P(LookupTest, DoubleClickWhoseAcceptFailsKeepsTheDialogOpenAndItsValues)
{
    UseWithdrawalReasons();
    // The description cannot go into a number field.
    SetLines(button_->Destino(), {QStringLiteral("COD_RETI"), QStringLiteral("COD_EMPL")});
    // Both flags start with the opposite of what is expected, so a script that never gets this far
    // fails the checks below.
    bool openAfterFailure = false;
    bool flagAfterFailure = true;
    const bool accepted = Run(OnRow(QStringLiteral("COD_RETI"), QStringLiteral("R01"), [&](TForm& form) {
        // RecNo() counts from 1 and the grid's rows from 0, hence the subtraction.
        TInteraction::DoubleClickRow(QStringLiteral("DBGrid1"), Captura->CdsTmp->RecNo() - 1)(form);
        openAfterFailure = form.Modal();
        flagAfterFailure = gBoDobleClick;
        // Corrects the open dialog's own list. The dialog holds its targets in FDestino, so the
        // second attempt, made in the same dialog, uses the new line.
        SetLines(*Captura->FDestino, {QStringLiteral("COD_RETI"), QStringLiteral("OBS_ERVA")});
        TInteraction::ClickButton(kAcceptButton)(form);
    }));

    EXPECT_TRUE(openAfterFailure);
    EXPECT_FALSE(flagAfterFailure);
    EXPECT_TRUE(accepted);
    // Both attempts stand in the list, in order.
    EXPECT_EQ(button_->Valores().ToQStringList(),
              (QStringList{QStringLiteral("R01"), QStringLiteral("Renuncia voluntaria"), QStringLiteral("R01"),
                           QStringLiteral("Renuncia voluntaria")}));
    // Written by the second attempt, once the description had a text field as its target.
    EXPECT_EQ(obsErva_->AsString(), QStringLiteral("Renuncia voluntaria"));
}

} // namespace
} // namespace lookuptest
