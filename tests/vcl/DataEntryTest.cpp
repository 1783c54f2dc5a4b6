// Typing into data-aware edits and memos as a user does, with real key
// events through the offscreen platform: what the focus does, which text a
// field takes, and what a refused entry leaves.

#include "platform/db/Field.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/RadioButton.h"
#include "platform/vcl/Interaction.h"
#include "tests/vcl/ServedForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using zdb::FieldType;

zdb::RowSet Requests()
{
    zdb::RowSet rs;
    // A date and a number that can refuse typed text, and two strings limited to 12 and 20
    // characters.
    rs.columns = {{"COD_RETI", FieldType::String, 12, false, false},
                  {"FEC_RESE", FieldType::DateTime, 0, false, false},
                  {"VAL_RESE", FieldType::Float, 0, false, false},
                  {"OBS_ERVA", FieldType::String, 20, false, false}};
    rs.rows = {{"R01", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), 1500.5, "primera"},
               {"R02", QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 10.0, QVariant()}};
    return rs;
}

// A form on a provider-fed dataset, shown and active, with its fields
// declared as a data module declares them (a calculated name among them).
struct EntryFixture : ::testing::Test, ServedForm {
    TScriptedInteraction scripted;
    // A copy of the global format settings, taken before a test can change them. The destructor
    // puts it back, so the separators set by one test do not reach the next.
    TFormatSettings savedSettings = FormatSettings();

    EntryFixture() : ServedForm(Requests())
    {
        for (const zdb::ColumnDef& c : Requests().columns) {
            TField* f = CreateField(&dataSet, c.type);
            f->SetFieldName(c.name);
            // The size comes over from the column: 12 for COD_RETI and 20 for OBS_ERVA. The length
            // test counts on both.
            f->SetSize(c.size);
            f->SetDataSet(&dataSet);
        }
        // No served column has this name; its text comes from OnCalcFields, which is set before
        // Open so that the first row is calculated with it.
        auto* name = new TStringField(&dataSet);
        name->SetFieldName("DtfNmRetiro");
        name->SetFieldKind(TFieldKind::Calculated);
        name->SetDataSet(&dataSet);
        dataSet.OnCalcFields = [](TDataSet* d) { d->FieldByName("DtfNmRetiro")->SetAsString("Renuncia"); };
        dataSet.Open();
        form.SetBounds(0, 0, 400, 300);
    }
    ~EntryFixture() override { FormatSettings() = savedSettings; }

    // Hides ServedForm::Bound to give each control a place of its own, so that a mouse click hits
    // one and not its neighbour. The top edge moves down 30 pixels per component of the form; at a
    // height of 24 that leaves a gap of 6.
    template <class T>
    T* Bound(const char* field)
    {
        T* control = ServedForm::Bound<T>(field);
        control->SetBounds(0, 30 * form.ComponentCount(), 200, 24);
        return control;
    }

    // Shows the form and puts the focus into `control`, as a click would.
    void Focus(TControl* control)
    {
        // Only the first call shows the form. It waits until the window is active, because a
        // widget in an inactive window does not become the application's focus widget. A failed
        // assertion ends this function, not the test that called it.
        if (!form.Widget()->isVisible()) {
            form.Show();
            form.Widget()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        }
        control->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), control->Widget());
    }
    // Keys go where the user's keyboard sends them: to the focused widget.
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Ctrl+A selects the present text, so the first character typed replaces it. With an empty
    // `text` the old text would stay, selected.
    static void SelectAllAndType(const QString& text)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    // The list grows over the whole test, so a size that is still 1 at the end shows that no
    // further dialog came up.
    QStringList Messages() const
    {
        QStringList texts;
        for (const TShownDialog& shown : Interaction().Shown())
            texts.append(shown.Text);
        return texts;
    }
};

TEST_F(EntryFixture, TabLeavesAMemoWithoutEditingAndOnlyAFormThatWantsTabsGetsThem)
{
    // The controls are bound in the order in which Tab is expected to visit them.
    auto* before = Bound<TDBEdit>("COD_RETI");
    auto* memo = Bound<TDBMemo>("OBS_ERVA");
    auto* after = Bound<TDBEdit>("VAL_RESE");
    Focus(before);
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), memo->Widget());
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after->Widget());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), memo->Widget());
    EXPECT_EQ(memo->Text(), "primera");
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);

    // The same key now counts as text: it goes in at the cursor, which stands before "primera",
    // and so starts an edit.
    memo->SetWantTabs(true);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), memo->Widget());
    EXPECT_EQ(memo->Text(), "\tprimera");
    EXPECT_EQ(dataSet.State(), TDataSetState::Edit);
}

// A text that the field cannot convert, with the message expected for it.
struct RefusedEntry {
    const char* field;
    const char* typed;
    const char* message;
};

class RefusedEntryTest : public EntryFixture, public ::testing::WithParamInterface<RefusedEntry> {};

TEST_P(RefusedEntryTest, KeepsTheFocusUntilMendedOrEscaped)
{
    const RefusedEntry& c = GetParam();
    auto* edit = Bound<TDBEdit>(c.field);
    auto* next = Bound<TDBEdit>("COD_RETI");
    // Read before typing; the edit after Escape and the field at the end are both compared with
    // it.
    const QString stored = F(c.field)->AsString();
    Focus(edit);
    SelectAllAndType(c.typed);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Messages(), QStringList{c.message});
    EXPECT_EQ(QApplication::focusWidget(), edit->Widget());
    EXPECT_EQ(edit->Text(), c.typed);

    // Mending it lets the focus go; so does Escape, with the field's value back.
    Key(Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), stored);
    // After Escape there is no refused text left to write, so this Tab moves on and adds no second
    // message.
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next->Widget());
    EXPECT_EQ(F(c.field)->AsString(), stored);
    EXPECT_EQ(Messages().size(), 1);
}

// "31/02/2024" has the shape of a date but names no real day, while "hoy" lacks even the shape.
// "12x" starts as a number, yet the text is refused as a whole and not cut to 12.
INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntryTest,
    ::testing::Values(RefusedEntry{"FEC_RESE", "31/02/2024", "'31/02/2024' no es una fecha válida"},
                      RefusedEntry{"FEC_RESE", "hoy", "'hoy' no es una fecha válida"},
                      RefusedEntry{"VAL_RESE", "12x", "'12x' no es un número válido"}));

TEST_F(EntryFixture, AClickElsewhereDoesNotTakeTheFocusFromARefusedEntry)
{
    auto* edit = Bound<TDBEdit>("FEC_RESE");
    auto* other = Bound<TDBEdit>("COD_RETI");
    Focus(edit);
    SelectAllAndType("hoy");
    // A click asks for the focus on behalf of another widget, a different way out than Tab. The
    // refusal has to hold here too, and with one message, not two.
    QTest::mouseClick(other->Widget(), Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"'hoy' no es una fecha válida"});
    EXPECT_EQ(QApplication::focusWidget(), edit->Widget());
}

TEST_F(EntryFixture, MendedEntryGoesIntoTheFieldAndTheFocusMovesOn)
{
    auto* edit = Bound<TDBEdit>("FEC_RESE");
    auto* next = Bound<TDBEdit>("COD_RETI");
    Focus(edit);
    SelectAllAndType("31/02/2024");
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit->Widget());
    // The new text replaces the refused one as a whole. It is the 28th, not the served 29th, so
    // the final check cannot pass on the old value.
    SelectAllAndType("28/02/2024");
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next->Widget());
    EXPECT_EQ(F("FEC_RESE")->AsDateTime(), QDateTime(QDate(2024, 2, 28), QTime(0, 0)));
}

// A pair of separators, a text typed under them and the number it must give.
struct TypedNumber {
    char16_t decimal;
    char16_t thousands;   // 0: none
    const char* typed;
    double value;         // NaN: refused
};

class TypedNumberTest : public EntryFixture, public ::testing::WithParamInterface<TypedNumber> {};

TEST_P(TypedNumberTest, FollowsTheFormatSettings)
{
    const TypedNumber& c = GetParam();
    // The separators are in place before the edit is bound, so both its display and the typed text
    // go by them.
    FormatSettings().DecimalSeparator = QChar(c.decimal);
    FormatSettings().ThousandSeparator = c.thousands ? QChar(c.thousands) : QChar();
    auto* edit = Bound<TDBEdit>("VAL_RESE");
    Focus(edit);
    SelectAllAndType(c.typed);
    Key(Qt::Key_Return);
    // NaN compares unequal even to itself, so a refusal is recognised with isnan. The field must
    // then still hold the served 1500.5.
    if (std::isnan(c.value)) {
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("'%1' no es un número válido").arg(c.typed)});
        EXPECT_EQ(F("VAL_RESE")->AsFloat(), 1500.5);
    } else {
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
        EXPECT_EQ(F("VAL_RESE")->AsFloat(), c.value);
    }
}

constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();

// Grouping is checked, not just skipped. With a dot for thousands "-1.234" gives -1234, but
// "12.34" is refused because its last group has two digits. "1.234,5.6" has a thousands separator
// behind the decimal one, and "1,234" is refused where no thousands separator is set.
INSTANTIATE_TEST_SUITE_P(Separators, TypedNumberTest,
                         ::testing::Values(TypedNumber{u',', 0, "1234,5", 1234.5},
                                           TypedNumber{u',', u'.', "2.500.000,75", 2500000.75},
                                           TypedNumber{u',', u'.', "-1.234", -1234},
                                           TypedNumber{u',', u'.', "12.34", kRefused},
                                           TypedNumber{u',', u'.', "1.234,5.6", kRefused},
                                           TypedNumber{u'.', u',', "1,234.5", 1234.5},
                                           TypedNumber{u'.', u',', "1,23", kRefused},
                                           TypedNumber{u'.', 0, "1234.5", 1234.5},
                                           TypedNumber{u'.', 0, "1,234", kRefused}));

TEST_F(EntryFixture, FieldsThatCannotBeModifiedTakeNoTyping)
{
    // COD_RETI is an ordinary field and needs the flag; DtfNmRetiro is calculated and must refuse
    // typing without it.
    F("COD_RETI")->SetReadOnly(true);
    for (const char* field : {"DtfNmRetiro", "COD_RETI"}) {
        auto* edit = Bound<TDBEdit>(field);
        const QString shown = edit->Text();
        Focus(edit);
        Type("xyz");
        // These keys remove text instead of adding it, so they are tried apart from the letters.
        Key(Qt::Key_Delete);
        Key(Qt::Key_Backspace);
        EXPECT_EQ(edit->Text(), shown) << field;
        EXPECT_EQ(dataSet.State(), TDataSetState::Browse) << field;
    }
    auto* memo = Bound<TDBMemo>("DtfNmRetiro");
    Focus(memo);
    Type("xyz");
    EXPECT_EQ(memo->Text(), "Renuncia");
    auto* group = Bound<TDBRadioGroup>("COD_RETI");
    group->Items().Add("Uno");
    group->Values().Add("R01");
    group->Items().Add("Dos");
    group->Values().Add("R02");
    // The current row holds "R01", so button 0 is selected. Clicking the button for "R02" must
    // change neither the selection nor the dataset's state.
    QTest::mouseClick(group->Buttons(1)->Widget(), Qt::LeftButton);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);
}

TEST_F(EntryFixture, EditsAndMemosTakeNoMoreCharactersThanTheFieldHolds)
{
    auto* edit = Bound<TDBEdit>("COD_RETI");
    Focus(edit);
    // Twenty letters are typed and the field's size keeps the first twelve, A to L.
    SelectAllAndType("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(edit->Text(), "ABCDEFGHIJKL");
    edit->SetMaxLength(4);   // the control's own limit comes first
    SelectAllAndType("123456");
    EXPECT_EQ(edit->Text(), "1234");

    auto* memo = Bound<TDBMemo>("OBS_ERVA");
    Focus(memo);
    // Ctrl+End puts the cursor behind the 7 characters of "primera". Of the 26 letters typed, 13
    // still fit into 20: a to m.
    QTest::keyClick(memo->Widget(), Qt::Key_End, Qt::ControlModifier);
    Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(memo->Text(), "primeraabcdefghijklm");
    // A full memo refuses a key without putting a browsing dataset into edit.
    dataSet.Cancel();
    // Twenty characters set by the program fill the memo exactly and start no edit themselves.
    memo->SetText(QString(20, u'z'));
    Type("k");
    EXPECT_EQ(dataSet.State(), TDataSetState::Browse);
    dataSet.Edit();
    memo->SetText("primeraabcdefghijklm");
    // A paste takes what still fits in place of the selection.
    QApplication::clipboard()->setText("0123456789");
    // Ctrl+Home and two steps with Shift select "pr". The other 18 characters stay, so just 2 of
    // the 10 pasted ones fit and "01" takes the place of "pr".
    QTest::keyClick(memo->Widget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo->Widget(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(memo->Widget(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(memo->Widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "01imeraabcdefghijklm");
    // The focus is still in the memo, so Post has to fetch its text.
    dataSet.Post();
    EXPECT_EQ(F("OBS_ERVA")->AsString(), "01imeraabcdefghijklm");
}

} // namespace
