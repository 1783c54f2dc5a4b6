/*
 * Tests data-aware controls against a four-row dataset served from memory. A fixture opens the
 * dataset, the tests attach controls to it through a data source, and then they drive either side:
 * they move or edit the dataset and read the controls, or send keys and clicks and read the
 * fields. Dialogs raised on the way are recorded by a scripted interaction, which also supplies
 * the answers and modal actions that a test has queued.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBGrid.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/RadioButton.h"
#include "tests/vcl/ServedForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using zdb::FieldType;

zdb::RowSet Requests()
{
    zdb::RowSet rs;
    rs.columns = {{"RMT_COCE", FieldType::Integer, 0, true, false},
                  {"EST_SOLI", FieldType::String, 1, false, false},
                  {"NOM_EMPL", FieldType::String, 20, false, false},
                  {"OBS_ERVA", FieldType::String, 200, false, false}};
    // The rows carry the cases the tests lean on: the states S, C, A and T, of which T matches no
    // radio value, and a null OBS_ERVA in the second row.
    rs.rows = {{1, "S", "Ana", "primera"}, {2, "C", "Bruno", QVariant()}, {3, "A", "Carla", "x"}, {4, "T", "Dario", "y"}};
    return rs;
}

// Sends one press per character straight to the widget, so the control needs neither the focus nor
// a visible window. The key code stays unknown; only the event's text carries the character.
void Type(TControl& control, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(control.Widget(), &press);
    }
}

// Sends a press with a chosen key code as well as its text, which Type cannot do and Return needs.
void PressKey(TControl& control, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control.Widget(), &press);
}

// A client dataset on an in-memory provider, a data source and a form.
struct DataFixture : ::testing::Test, ServedForm {
    // The base ServedForm is built before this member and destroyed after it; the dataset opens in
    // the constructor body, when both exist.
    TScriptedInteraction scripted;

    DataFixture() : ServedForm(Requests()) { dataSet.Open(); }
};

TEST_F(DataFixture, DBEditFollowsMovesAndFieldChanges)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    EXPECT_EQ(edit->Text(), "Ana");
    dataSet.Next();
    EXPECT_EQ(edit->Text(), "Bruno");
    dataSet.Edit();
    // A change to the field reaches the edit at once, before any post, and Cancel brings the
    // stored "Bruno" back.
    F("NOM_EMPL")->SetAsString("Bruna");
    EXPECT_EQ(edit->Text(), "Bruna");
    dataSet.Cancel();
    EXPECT_EQ(edit->Text(), "Bruno");
    dataSet.Close();
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(DataFixture, ControlsOutliveTheirDataSourceAndShowNothing)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    auto* grid = new TDBGrid(&form);
    grid->SetParent(&form);
    grid->SetDataSource(&source);
    auto* navigator = new TDBNavigator(&form);
    navigator->SetParent(&form);
    navigator->SetDataSource(&source);
    ASSERT_EQ(edit->Text(), "Ana");
    ASSERT_EQ(grid->ColumnCount(), 4);

    // The controls move to a second source on the same dataset, so that it can be deleted while
    // the dataset stays open. Whatever they stop showing is then due to the lost source alone.
    auto* spare = new TDataSource;
    spare->SetDataSet(&dataSet);
    edit->SetDataSource(spare);
    grid->SetDataSource(spare);
    navigator->SetDataSource(spare);
    delete spare;

    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(grid->DataSource(), nullptr);
    EXPECT_EQ(grid->ColumnCount(), 0);
    EXPECT_FALSE(navigator->ButtonEnabled(nbNext));
    dataSet.Next(); // nothing left listening to the freed source
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(DataFixture, DBEditTypingEditsTheDatasetAndEnterWritesTheField)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    ASSERT_EQ(dataSet.State(), TDataSetState::Browse);
    // One typed letter is enough to leave Browse. It lands behind the existing text, so "Ana"
    // becomes "Anas", but the field keeps "Ana" until Enter.
    Type(*edit, "s");
    EXPECT_EQ(dataSet.State(), TDataSetState::Edit);
    EXPECT_EQ(F("NOM_EMPL")->AsString(), "Ana"); // not written yet
    PressKey(*edit, Qt::Key_Return, "\r");
    EXPECT_EQ(F("NOM_EMPL")->AsString(), "Anas");
    EXPECT_FALSE(edit->Modified());
}

TEST_F(DataFixture, PostTakesTheTextStillInTheControl)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    Type(*edit, "!");
    // Nothing has written the text so far: no Enter, no change of focus. Post has to collect it
    // from the control before it stores the row, and RowValue then checks the stored row as well
    // as the current field.
    dataSet.Post();
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);
    EXPECT_EQ(F("NOM_EMPL")->AsString(), "Ana!");
    EXPECT_EQ(dataSet.RowValue(0, F("NOM_EMPL")).toString(), "Ana!");
}

TEST_F(DataFixture, RefusedValueIsShownAndTheTextStaysForCorrection)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    // The validator already sees the new value through AsString, so throwing for a 9 refuses it;
    // the field is expected back at "Ana" afterwards.
    F("NOM_EMPL")->OnValidate = [](TField* field) {
        if (field->AsString().contains('9'))
            throw EDatabaseError("Nombre no válido");
    };
    Type(*edit, "9");
    PressKey(*edit, Qt::Key_Return, "\r");
    EXPECT_EQ(edit->Text(), "Ana9");
    EXPECT_TRUE(edit->Modified());
    EXPECT_EQ(F("NOM_EMPL")->AsString(), "Ana");
    // On the Enter path the exception ends as a single error dialog, whereas the Post below lets
    // it reach the caller.
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown()[0].Text, "Nombre no válido");
    EXPECT_EQ(Interaction().Shown()[0].DlgType, mtError);
    // A post meets the refusal too, and the text still stands.
    EXPECT_THROW(dataSet.Post(), EDatabaseError);
    EXPECT_EQ(edit->Text(), "Ana9");
    // The refused text is selected for correction; typing replaces it.
    EXPECT_EQ(static_cast<QLineEdit*>(edit->Widget())->selectedText(), "Ana9");
    // The B replaces the selected "Ana9" and the other letters follow it. "Bea" passes the
    // validator, so CommitText answers true and the field takes it.
    Type(*edit, "Bea");
    EXPECT_TRUE(edit->CommitText());
    EXPECT_EQ(F("NOM_EMPL")->AsString(), "Bea");
}

TEST_F(DataFixture, DBMemoShowsAndWritesBeforePost)
{
    auto* memo = Bound<TDBMemo>("OBS_ERVA");
    EXPECT_EQ(memo->Text(), "primera");
    dataSet.Next();
    EXPECT_EQ(memo->Text(), "");
    memo->SetText("nueva"); // program text is no user edit
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);
    // The cursor stands at the start after SetText, so the z goes in front. Post then writes the
    // memo's whole text, the part set by the program included.
    PressKey(*memo, Qt::Key_unknown, "z");
    EXPECT_EQ(dataSet.State(), TDataSetState::Edit);
    dataSet.Post();
    EXPECT_EQ(F("OBS_ERVA")->AsString(), "znueva");
}

// Binds a radio group to EST_SOLI. Items and values are parallel lists: the caption at an index
// stands for the stored value at the same index, so "Cancelado" at 2 means "C". The two must be
// filled in the same order.
struct RadioFixture : DataFixture {
    TDBRadioGroup* group = nullptr;
    RadioFixture()
    {
        group = Bound<TDBRadioGroup>("EST_SOLI");
        group->SetCaption("Estado  ");
        group->SetColumns(2);
        for (const char* item : {"Solicitado", "Aprobado", "Cancelado", "Vencido"})
            group->Items().Add(item);
        for (const char* value : {"S", "A", "C", "V"})
            group->Values().Add(value);
    }
};

TEST_F(RadioFixture, SelectionFollowsTheFieldAndUnknownValuesSelectNone)
{
    // The rows hold S, C, A and T. In the value list S, A, C, V these are found at 0, 2 and 1, and
    // T is not found, hence -1. Record numbers start at one, so row 0 is record 1.
    const int expected[] = {0, 2, 1, -1};
    for (int row = 0; row < 4; ++row) {
        dataSet.SetRecNo(row + 1);
        EXPECT_EQ(group->ItemIndex(), expected[row]) << "row " << row;
    }
    dataSet.First();
    dataSet.Edit();
    F("EST_SOLI")->SetAsString("V");
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_EQ(group->Value(), "V");
}

TEST_F(RadioFixture, ButtonsFillColumnByColumn)
{
    // Four items in two columns run downwards first: button 1 sits below button 0, at row 1 of
    // column 0, and button 2 starts column 1 at row 0. Filling by rows would swap the two.
    auto* layout = static_cast<QGridLayout*>(group->Widget()->layout());
    int row = -1, column = -1, rs = 0, cs = 0;
    layout->getItemPosition(layout->indexOf(group->Buttons(2)->Widget()), &row, &column, &rs, &cs);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
    layout->getItemPosition(layout->indexOf(group->Buttons(1)->Widget()), &row, &column, &rs, &cs);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
}

TEST_F(RadioFixture, UserClickEditsAndWritesAndARefusalReselectsTheField)
{
    QList<QString> seen;
    // Records the field's name for a field change and "move" when no field is given. The click
    // also puts the dataset into Edit, yet the list must hold one field change and no "move".
    source.OnDataChange = [&](TDataSource*, TField* field) { seen << (field ? field->FieldName() : "move"); };
    group->Buttons(2)->Click();
    EXPECT_EQ(dataSet.State(), TDataSetState::Edit);
    EXPECT_EQ(F("EST_SOLI")->AsString(), "C");
    EXPECT_EQ(seen, QList<QString>{"EST_SOLI"});

    // Installed after the first click, so "C" is already in the field. The refused "A" therefore
    // falls back to "C" at index 2, not to the "S" the row was served with.
    F("EST_SOLI")->OnValidate = [](TField* field) {
        if (field->AsString() == "A")
            throw EDatabaseError("No puede aprobar");
    };
    group->Buttons(1)->Click();
    EXPECT_EQ(F("EST_SOLI")->AsString(), "C");
    EXPECT_EQ(group->ItemIndex(), 2);
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown()[0].Text, "No puede aprobar");
}

TEST_F(RadioFixture, ButtonsKeepTheirOwnEnabledFlagsInsideADisabledGroup)
{
    group->Buttons(1)->SetEnabled(false);
    group->Buttons(3)->SetEnabled(false);
    // A button's own flag and its effective state are separate: inside the disabled group, button
    // 0 still answers Enabled() with true while its widget is disabled. Enabling the group again
    // must bring back only buttons 0 and 2, since 1 and 3 were switched off themselves.
    group->SetEnabled(false);
    EXPECT_FALSE(group->Buttons(0)->Widget()->isEnabled());
    EXPECT_TRUE(group->Buttons(0)->Enabled());
    EXPECT_FALSE(group->Buttons(1)->Enabled());
    group->Buttons(0)->Click(); // a disabled group takes no click
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);
    group->SetEnabled(true);
    EXPECT_TRUE(group->Buttons(0)->Widget()->isEnabled());
    EXPECT_FALSE(group->Buttons(1)->Widget()->isEnabled());
    EXPECT_FALSE(group->Buttons(3)->Widget()->isEnabled());
    EXPECT_TRUE(group->Buttons(2)->Widget()->isEnabled());
}

TEST_F(DataFixture, GridReadsRowsWithoutMovingAndFollowsTheCursor)
{
    auto* grid = new TDBGrid(&form);
    grid->SetParent(&form);
    grid->SetDataSource(&source);
    // A column added without a title takes the field's display label, while the title given to the
    // second column wins over its field's name.
    F("NOM_EMPL")->SetDisplayLabel("Nombre Empleado");
    grid->AddColumn("NOM_EMPL");
    grid->AddColumn("RMT_COCE", "Secuencial");
    dataSet.Next();
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->ColumnTitle(0), "Nombre Empleado");
    EXPECT_EQ(grid->ColumnTitle(1), "Secuencial");
    EXPECT_EQ(grid->RowCount(), 4);
    QStringList names;
    for (int row = 0; row < grid->RowCount(); ++row)
        names << grid->CellText(row, 0);
    EXPECT_EQ(names, (QStringList{"Ana", "Bruno", "Carla", "Dario"}));
    // Reading the text of all four rows has left the cursor on record 2. Records count from one
    // and view rows from zero, so the view's current row is 1.
    EXPECT_EQ(dataSet.RecNo(), 2);
    auto* view = static_cast<QTableView*>(grid->Widget());
    EXPECT_EQ(view->currentIndex().row(), 1);
    dataSet.Last();
    EXPECT_EQ(view->currentIndex().row(), 3);

    // The user's click on a row.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dataSet.RecNo(), 1);

    // A field change shows in the grid's current row.
    dataSet.Edit();
    // The change is not posted, so the grid has to show the pending value of the row being edited.
    F("NOM_EMPL")->SetAsString("Ana María");
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Ana María");
}

TEST_F(DataFixture, GridWithoutColumnsShowsAllFieldsAndDoubleClickFollowsTheMove)
{
    auto* grid = new TDBGrid(&form);
    grid->SetName("DBGrid1");
    grid->SetParent(&form);
    grid->SetDataSource(&source);
    // The two colours alternate from row 0: row 1 takes the second colour and row 2 the first
    // again.
    grid->SetRowColors(clWhite, clInfoBk);
    EXPECT_EQ(grid->ColumnCount(), 4);
    EXPECT_EQ(grid->ColumnTitle(1), "EST_SOLI");
    auto* view = static_cast<QTableView*>(grid->Widget());
    EXPECT_EQ(view->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), ToQColor(clInfoBk));
    EXPECT_EQ(view->model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    int recNoAtDblClick = 0;
    grid->OnDblClick = [&](TComponent*) { recNoAtDblClick = dataSet.RecNo(); };
    // Row 2 is record 3. The handler reads RecNo itself, so the cursor has to move before
    // OnDblClick runs.
    grid->DblClickRow(2);
    EXPECT_EQ(recNoAtDblClick, 3);
}

TEST_F(DataFixture, NavigatorButtonsFollowTheStateAndDeleteAsksFirst)
{
    auto* nav = new TDBNavigator(&form);
    nav->SetParent(&form);
    nav->SetDataSource(&source);
    // Both ends are known without stepping past them: prior is off right after opening, and next
    // is off right after the jump to the last record.
    EXPECT_FALSE(nav->ButtonEnabled(nbFirst));
    EXPECT_FALSE(nav->ButtonEnabled(nbPrior));
    EXPECT_TRUE(nav->ButtonEnabled(nbNext));
    EXPECT_TRUE(nav->ButtonEnabled(nbEdit));
    EXPECT_FALSE(nav->ButtonEnabled(nbPost));

    nav->BtnClick(nbLast);
    EXPECT_EQ(dataSet.RecNo(), 4);
    EXPECT_TRUE(nav->ButtonEnabled(nbPrior));
    EXPECT_FALSE(nav->ButtonEnabled(nbNext));

    nav->BtnClick(nbEdit);
    EXPECT_EQ(dataSet.State(), TDataSetState::Edit);
    EXPECT_TRUE(nav->ButtonEnabled(nbPost));
    EXPECT_TRUE(nav->ButtonEnabled(nbCancel));
    EXPECT_FALSE(nav->ButtonEnabled(nbEdit));
    nav->BtnClick(nbCancel);
    EXPECT_FALSE(nav->ButtonEnabled(nbCancel));

    // The queued answer serves the first delete only, which therefore removes nothing. Both
    // questions are recorded, so two dialogs stand against one deleted row.
    Interaction().QueueAnswer(mrCancel);
    nav->BtnClick(nbDelete);
    EXPECT_EQ(dataSet.RecordCount(), 4);
    nav->BtnClick(nbDelete); // unanswered: OK
    EXPECT_EQ(dataSet.RecordCount(), 3);
    ASSERT_EQ(Interaction().Shown().size(), 2);
    EXPECT_EQ(Interaction().Shown()[0].DlgType, mtConfirmation);

    dataSet.Close();
    // With the dataset closed, buttons that do not move the cursor go off along with those that
    // do.
    for (TNavigateBtn b : {nbFirst, nbNext, nbInsert, nbDelete, nbRefresh})
        EXPECT_FALSE(nav->ButtonEnabled(b)) << b;
}

TEST_F(DataFixture, NavigatorVisibleButtonsAndHints)
{
    auto* nav = new TDBNavigator(&form);
    nav->SetParent(&form);
    nav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    nav->SetShowHint(true);
    // Hints go by position: the single entry replaces the first button's hint, and the second
    // button keeps its built-in text.
    nav->Hints().Add("Primero");
    EXPECT_TRUE(nav->ButtonVisible(nbLast));
    EXPECT_FALSE(nav->ButtonVisible(nbInsert));
    // isHidden reads the button's own flag, whereas isVisible would also depend on its parents
    // being shown.
    EXPECT_TRUE(nav->Button(nbInsert)->isHidden());
    EXPECT_EQ(nav->ButtonHint(nbFirst), "Primero");
    EXPECT_EQ(nav->ButtonHint(nbPrior), "Registro anterior");
}

TEST_F(DataFixture, StateChangeHandlerColoursAndEnablesEdits)
{
    auto* edit = Bound<TDBEdit>("NOM_EMPL");
    // Nothing else touches the edit's colour or enabled flag, so Edit and Cancel must each fire
    // the event for the checks below to hold. Insert counts as editing too.
    source.OnStateChange = [&](TDataSource* s) {
        const bool editing = s->State() == TDataSetState::Edit || s->State() == TDataSetState::Insert;
        edit->SetColor(editing ? clWindow : clActiveBorder);
        edit->SetEnabled(editing);
    };
    dataSet.Edit();
    EXPECT_EQ(edit->Color(), clWindow);
    EXPECT_TRUE(edit->Widget()->isEnabled());
    dataSet.Cancel();
    EXPECT_EQ(edit->Color(), clActiveBorder);
    // The colour has to reach the widget's palette, not just the control's own property.
    EXPECT_EQ(edit->Widget()->palette().color(QPalette::Base), ToQColor(clActiveBorder));
    EXPECT_FALSE(edit->Widget()->isEnabled());
}

TEST_F(DataFixture, LookupDialogRunThroughTheSeamDoubleClicksARow)
{
    auto* grid = new TDBGrid(&form);
    grid->SetName("DBGrid1");
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 200, 100);
    grid->SetDataSource(&source);
    grid->OnDblClick = [&](TComponent*) { form.Close(); };
    // Queued beforehand because ShowModal does not return until the form closes. The action finds
    // the grid by its name and double-clicks row 1; the cursor goes to record 2 and the handler
    // closes the form, which gives mrCancel.
    Interaction().QueueModal(TInteraction::DoubleClickRow("DBGrid1", 1));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(dataSet.RecNo(), 2);
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
}

} // namespace
