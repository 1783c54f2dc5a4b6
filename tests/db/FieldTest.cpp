/*
 * Tests what a field does with a value from the write up to the post: conversion to the field
 * type, refusal, cutting to size, validation events and null handling. Other tests cover how
 * fields come to a data set, either made by Open from the answered columns or declared beforehand
 * and matched by name. Tests on stored rows use ClientFixture, whose provider answers Open and
 * records what Post applies, while the conversion tests attach their fields to a plain TDataSet. A
 * write needs Edit or Insert state, so tests open first, then call Edit, Insert or Append, and
 * only then set values.
 */
#include "tests/db/DbFixtures.h"

#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dbtest;

namespace {

// A validator refuses a value by throwing. The field must then read its previous value, the record
// must stay in edit, and the exception must reach the code that made the assignment.
TEST(FieldValidation, RefusedValueKeepsTheOldOneAndReachesTheWriter)
{
    ClientFixture f;
    f.dataSet.Open();
    TField* name = f.dataSet.FieldByName("nom_empl");
    TField* code = f.dataSet.FieldByName("COD_RETI");
    QStringList seen;
    // While the validator runs, the field already reads as the candidate value, so the handler
    // inspects field->AsString() and not a separate argument. It can also read other fields of the
    // same row, here COD_RETI.
    name->OnValidate = [&](TField* field) {
        seen.append(field->AsString() + "/" + code->AsString());
        const QString v = field->AsString();
        if (v != "S" && v != "T")
            throw Exception("Valor No válido para Estado Solicitud !!!");
    };
    int changes = 0;
    name->OnChange = [&](TField*) { ++changes; };

    f.dataSet.Edit();
    name->SetAsString("T");
    // T was accepted first, so the value to fall back on is T and not the stored Ana. That
    // separates undoing one write from cancelling the whole edit.
    try {
        name->SetAsString("X");
        FAIL() << "the validation should refuse X";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Valor No válido para Estado Solicitud !!!");
    }
    EXPECT_EQ(name->AsString(), "T");
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Edit);
    // Both attempts went through the validator, and the second entry holds X although the field
    // reads T again by now.
    EXPECT_EQ(seen, (QStringList{"T/R1", "X/R1"}));
    // OnChange follows an accepted value only: T counts, the refused X does not.
    EXPECT_EQ(changes, 1);
    // Cancel drops the accepted T as well and brings back the row as it was loaded.
    f.dataSet.Cancel();
    EXPECT_EQ(name->AsString(), "Ana");
}

// The first write fails because the open data set is only browsing, the second because the field
// belongs to no data set and so has no record to write to.
TEST(FieldValidation, WritesOutsideEditOrInsertAreRefused)
{
    ClientFixture f;
    f.dataSet.Open();
    EXPECT_THROW(f.dataSet.FieldByName("NOM_EMPL")->SetAsString("x"), EDatabaseError);
    f.dataSet.Close();
    TStringField loose;
    EXPECT_THROW(loose.SetAsString("x"), EDatabaseError);
}

// One write into a fresh record: a case expects either a text to read back or an EConvertError,
// never both.
struct WriteCase {
    FieldType type;
    QVariant written;
    QString expectText;   // AsString after the write; empty with convertError
    bool convertError;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter;
// without it a failing case would be printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.written.toString().toStdString(); }

class FieldWrites : public ::testing::TestWithParam<WriteCase> {};

// Writes the value into a one-field record held in memory. A refused write must leave the field
// null as Append made it, and an accepted one must read the same before and after Post, so that
// posting does not convert a second time with another result.
TEST_P(FieldWrites, ConvertToTheFieldType)
{
    const WriteCase& c = GetParam();
    TDataSet ds;
    TField* field = CreateField(&ds, c.type);
    // Name and size are set before the field is attached and the data set opened, so the open
    // already sees the finished definition.
    field->SetFieldName("F");
    // A size of five makes the eight letters of abcdefgh come back as abcde: text that is too long
    // is cut, whereas a number out of range is refused.
    if (c.type == FieldType::String)
        field->SetSize(5);
    field->SetDataSet(&ds);
    ds.Open();
    ds.Append();
    if (c.convertError) {
        EXPECT_THROW(field->SetValue(c.written), EConvertError) << c.written.toString().toStdString();
        EXPECT_TRUE(field->IsNull());
        return;
    }
    field->SetValue(c.written);
    EXPECT_EQ(field->AsString(), c.expectText);
    ds.Post();
    EXPECT_EQ(field->AsString(), c.expectText);
}

// Worked values: $1F is hexadecimal, 1 * 16 + 15 = 31, and 2.6 rounds to 3. Integer ends at
// 2147483647 and SmallInt runs from -32768 to 32767, so 40000 fails while -32768 passes. Numbers
// written to a DateTime count days from 30/12/1899: in -1.25 the whole part goes back one day to
// 29/12/1899, and the fraction still counts forward from midnight, 0.25 * 24 = 6 hours. Day
// 3000000 lies past 2958465, which is 31/12/9999, and -693594 is the day before 01/01/0001.
INSTANTIATE_TEST_SUITE_P(
    Field, FieldWrites,
    ::testing::Values(WriteCase{FieldType::Integer, "42", "42", false},
                      WriteCase{FieldType::Integer, " -7", "-7", false},
                      WriteCase{FieldType::Integer, "$1F", "31", false},
                      WriteCase{FieldType::Integer, "4x", "", true},
                      WriteCase{FieldType::Integer, "99999999999", "", true},
                      WriteCase{FieldType::Integer, 2.6, "3", false},
                      WriteCase{FieldType::SmallInt, "70000", "", true},
                      WriteCase{FieldType::SmallInt, "12", "12", false},
                      WriteCase{FieldType::Float, "12.5", "12.5", false},
                      WriteCase{FieldType::Float, "doce", "", true},
                      WriteCase{FieldType::Float, 3, "3", false},
                      // written as the runtime writes reals everywhere (variants, reports)
                      WriteCase{FieldType::Float, 1e20, "1E+20", false},
                      WriteCase{FieldType::Float, 1.5e-7, "1.5E-7", false},
                      // no thousands separator in the settings: a comma groups nothing
                      WriteCase{FieldType::Float, "1,234", "", true},
                      WriteCase{FieldType::DateTime, "05/02/2024", "05/02/2024", false},
                      WriteCase{FieldType::DateTime, "2024-02-05T10:30:00", "05/02/2024 10:30:00", false},
                      WriteCase{FieldType::DateTime, "not a date", "", true},
                      WriteCase{FieldType::String, "abcdefgh", "abcde", false},
                      WriteCase{FieldType::String, 12, "12", false},
                      // what the request record cannot hold
                      WriteCase{FieldType::DateTime, "01/01/0001", "01/01/0001", false},
                      WriteCase{FieldType::DateTime, "31/12/9999 23:59:59", "31/12/9999 23:59:59", false},
                      WriteCase{FieldType::DateTime, "01/01/10000", "", true},
                      WriteCase{FieldType::DateTime, "-0005-01-01", "", true},
                      WriteCase{FieldType::DateTime, 3e6, "", true},
                      WriteCase{FieldType::DateTime, -693594.0, "", true},
                      WriteCase{FieldType::DateTime, 1e300, "", true},
                      WriteCase{FieldType::DateTime, std::numeric_limits<double>::quiet_NaN(), "", true},
                      WriteCase{FieldType::DateTime, QDateTime(QDate(10000, 1, 1), QTime(0, 0)), "", true},
                      WriteCase{FieldType::DateTime, -1.25, "29/12/1899 06:00:00", false},
                      WriteCase{FieldType::Float, "nan", "", true},
                      WriteCase{FieldType::Float, "inf", "", true},
                      WriteCase{FieldType::Float, std::numeric_limits<double>::infinity(), "", true},
                      WriteCase{FieldType::Float, std::numeric_limits<double>::quiet_NaN(), "", true},
                      WriteCase{FieldType::SmallInt, 40000, "", true},
                      WriteCase{FieldType::SmallInt, -32769, "", true},
                      WriteCase{FieldType::SmallInt, -32768, "-32768", false},
                      WriteCase{FieldType::Integer, QVariant::fromValue(qint64(3000000000)), "", true},
                      WriteCase{FieldType::String, "€ñ", "€ñ", false},
                      WriteCase{FieldType::String, "ab😀", "", true},
                      WriteCase{FieldType::String, "αβ", "", true}));

// Fixes the exact wording, since these messages are meant for the user: the date refusal quotes
// the rejected text, the character refusal starts with the display label and not with the field
// name.
TEST(FieldWrites, RefusalsSayWhyInSpanish)
{
    TDataSet ds;
    TField* date = CreateField(&ds, FieldType::DateTime);
    date->SetFieldName("FEC_RESE");
    date->SetDisplayLabel("Fecha Reserva");
    date->SetDataSet(&ds);
    TField* text = CreateField(&ds, FieldType::String);
    text->SetFieldName("OBS_ERVA");
    text->SetDisplayLabel("Observaciones");
    text->SetSize(255);
    text->SetDataSet(&ds);
    ds.Open();
    ds.Append();
    // Returns the message of the conversion error, or an empty string if the write went through,
    // which then fails the comparison. Exceptions of another type are not caught here and fail the
    // test by themselves.
    auto messageOf = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf([&] { date->SetAsString("01/01/10000"); }),
              "'01/01/10000' no es una fecha admitida: las fechas van del 01/01/0001 al 31/12/9999");
    // 254 letters and one emoji make 255 characters but 256 UTF-16 units, because the emoji takes
    // a surrogate pair. It sits right at the size limit, so the message shows that the character
    // is refused whole, with its full code point, and is neither cut off nor split.
    EXPECT_EQ(messageOf([&] { text->SetAsString(QString(254, u'a') + "😀"); }),
              "Observaciones: el carácter «😀» (U+1F600) no se puede guardar; el texto admite solo los caracteres "
              "de la página de códigos Windows-1252");
    EXPECT_TRUE(text->IsNull());
}

// A calculated field takes characters outside Windows-1252 that a data field refuses. Its size
// counts characters, not UTF-16 units: with size 3, ab and the emoji fit although they occupy four
// units, and only the c is dropped. Cutting after three units would leave half a surrogate pair.
TEST(FieldWrites, CalculatedTextIsCutBetweenCharacters)
{
    TDataSet ds;
    TField* name = CreateField(&ds, FieldType::String);
    name->SetFieldName("N");
    name->SetFieldKind(TFieldKind::Calculated);
    name->SetSize(3);
    name->SetDataSet(&ds);
    TField* key = CreateField(&ds, FieldType::Integer);
    key->SetFieldName("K");
    key->SetDataSet(&ds);
    ds.Open();
    ds.Append();
    name->SetAsString("ab😀c");
    EXPECT_EQ(name->AsString(), "ab😀");
}

// Reading a null field gives a zero or an empty text and raises nothing, so only IsNull tells a
// missing value from a real zero.
TEST(FieldReads, EmptyValuesReadAsZeroOrEmptyText)
{
    ClientFixture f;
    f.dataSet.Open();
    f.dataSet.Insert();
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 0);
    EXPECT_EQ(f.dataSet.FieldByName("VAL_RESE")->AsFloat(), 0.0);
    EXPECT_EQ(f.dataSet.FieldByName("COD_RETI")->AsString(), "");
    EXPECT_TRUE(f.dataSet.FieldByName("COD_RETI")->IsNull());
    // An empty text written to a number field means null; it is not a failed conversion like 4x.
    f.dataSet.FieldByName("RMT_COCE")->SetAsString("");
    EXPECT_TRUE(f.dataSet.FieldByName("RMT_COCE")->IsNull());
    // Gives the field a value first, so that the following Clear has something to remove.
    f.dataSet.FieldByName("RMT_COCE")->SetAsInteger(5);
    f.dataSet.FieldByName("RMT_COCE")->Clear();
    EXPECT_TRUE(f.dataSet.FieldByName("RMT_COCE")->IsNull());
}

// FindField answers a miss with a null pointer, FieldByName with an exception, so the result of
// FieldByName needs no null check.
TEST(FieldLookup, ByNameIgnoringCaseWithTheFrameworkError)
{
    ClientFixture f;
    f.dataSet.Open();
    EXPECT_EQ(f.dataSet.FieldByName("cod_empr"), f.dataSet.FindField("COD_EMPR"));
    EXPECT_EQ(f.dataSet.FindField("NOPE"), nullptr);
    try {
        f.dataSet.FieldByName("NOPE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'NOPE' not found");
    }
    EXPECT_EQ(f.dataSet.FieldCount(), 5);
    EXPECT_EQ(f.dataSet.Fields(2)->FieldName(), "COD_RETI");
    EXPECT_EQ(f.dataSet.Fields(2)->Size(), 12);
    // A field made by Open takes size and required mark from its column. A declared field does not
    // take over the required mark.
    EXPECT_TRUE(f.dataSet.Fields(2)->Required());
    EXPECT_EQ(f.dataSet.Fields(2)->Index(), 2);
    f.dataSet.Close();
    // Fields made by Open leave the data set at Close, so they must be looked up again after the
    // next Open. Declared fields stay.
    EXPECT_EQ(f.dataSet.FieldCount(), 0);
}

// Once a field is declared, Open makes no others: two fields show for an answer of five columns.
// They are numbered in the order they were attached, so COD_RETI is field 0 here although its
// column is number 2.
TEST(PersistentFields, MatchColumnsByNameAndKeepTheirOwnProperties)
{
    ClientFixture f;
    TComponent form;
    auto* reti = new TStringField(&form);
    reti->SetFieldName("cod_reti");
    // Deliberately smaller than the column's size of 12, so that the write of LONGER, cut to LON,
    // shows which of the two sizes counts.
    reti->SetSize(3);
    reti->SetDisplayLabel("Código Retiro");
    reti->SetDataSet(&f.dataSet);
    auto* empr = new TSmallintField(&form);
    empr->SetFieldName("COD_EMPR");
    empr->SetTag(-5);
    empr->SetDataSet(&f.dataSet);
    f.dataSet.Open();
    EXPECT_EQ(f.dataSet.FieldCount(), 2);
    EXPECT_EQ(f.dataSet.Fields(0), reti);
    EXPECT_EQ(reti->AsString(), "R1");
    EXPECT_EQ(empr->AsInteger(), 7);
    EXPECT_EQ(empr->Tag(), -5);
    EXPECT_EQ(empr->DisplayLabel(), "COD_EMPR");
    EXPECT_FALSE(empr->Required());   // the column's mark does not pass to a declared field
    f.dataSet.Edit();
    reti->SetAsString("LONGER");
    EXPECT_EQ(reti->AsString(), "LON");
    f.dataSet.Post();
    f.dataSet.Close();
    EXPECT_EQ(f.dataSet.FieldCount(), 2);
}

// A declared field without a column stops Open with an error that names it and leaves the data set
// closed.
TEST(PersistentFields, DeclaredFieldMissingFromTheAnswerFailsTheOpen)
{
    ClientFixture f;
    TComponent form;
    auto* missing = new TFloatField(&form);
    missing->SetFieldName("COD_EMPL");
    missing->SetDataSet(&f.dataSet);
    try {
        f.dataSet.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("COD_EMPL")) << e.what();
    }
    EXPECT_FALSE(f.dataSet.Active());
    // Deleting the field also detaches it, which removes the obstacle: the next Open makes its own
    // fields and loads the four rows.
    delete missing;
    EXPECT_EQ(f.dataSet.FieldCount(), 0);
    f.dataSet.Open();
    EXPECT_EQ(f.dataSet.RecordCount(), 4);
}

// Column positions found at one Open must not be reused at the next, because the provider may
// answer with other columns in another order.
TEST(PersistentFields, EachOpenBindsToTheColumnsItReceives)
{
    ClientFixture f;
    TComponent form;
    auto* reti = new TStringField(&form);
    reti->SetFieldName("cod_reti");
    reti->SetDataSet(&f.dataSet);
    auto* empr = new TSmallintField(&form);
    empr->SetFieldName("COD_EMPR");
    empr->SetDataSet(&f.dataSet);
    zdb::RowSet answer = RequestRows();
    // The responder holds a reference and returns a copy, so a change made to answer below shows
    // up at the next Open and not in the rows already loaded.
    f.provider->responder = [&answer](const zdb::ProviderRequest&) { return answer; };

    const auto reopen = [&f] {
        f.dataSet.Close();
        f.dataSet.Open();
    };
    f.dataSet.Open();
    EXPECT_EQ(reti->AsString(), "R1");
    EXPECT_EQ(empr->AsInteger(), 7);

    // Columns moved, and two names equal but for letter case: the first one counts.
    answer.columns = {{"Cod_Reti", FieldType::String, 12, false, false},
                      {"cod_empr", FieldType::SmallInt, 0, false, false},
                      {"COD_EMPR", FieldType::SmallInt, 0, false, false}};
    answer.rows = {{"Z1", 3, 4}};
    reopen();
    EXPECT_EQ(reti->AsString(), "Z1");
    // The field is named COD_EMPR, yet it reads 3 from cod_empr and not 4 from the exact spelling
    // further right: position decides between names that differ only in case.
    EXPECT_EQ(empr->AsInteger(), 3);

    // Moves the exact spelling to the front, so the first match is now the column holding 4.
    answer.columns.move(2, 0);
    answer.rows = {{4, "Z2", 3}};
    reopen();
    EXPECT_EQ(reti->AsString(), "Z2");
    EXPECT_EQ(empr->AsInteger(), 4);

    // Same columns, field renamed while closed.
    f.dataSet.Close();
    // Both fields now name the same column, which is allowed; the string field reads the small
    // integer as text.
    reti->SetFieldName("COD_EMPR");
    f.dataSet.Open();
    EXPECT_EQ(reti->AsString(), "4");

    answer.columns.resize(1);
    answer.rows = {{8}};
    reopen();
    EXPECT_EQ(reti->AsString(), "8");
    EXPECT_EQ(empr->AsInteger(), 8);

    answer.columns = {{"OTRA", FieldType::SmallInt, 0, false, false}};
    f.dataSet.Close();
    // With no matching column the open must fail instead of reading through an earlier binding,
    // and afterwards the data set must still open normally.
    EXPECT_THROW(f.dataSet.Open(), EDatabaseError);
    answer = RequestRows();
    f.dataSet.Open();
    EXPECT_EQ(empr->AsInteger(), 7);
}

// The form outlives the data set here. The data set has to let go of its fields when destroyed,
// otherwise the field would keep a pointer to a dead object.
TEST(PersistentFields, DataSetFreedBeforeItsFields)
{
    TComponent form;
    auto* field = new TIntegerField(&form);
    field->SetFieldName("A");
    {
        TDataSet ds;
        field->SetDataSet(&ds);
        ds.Open();
    }
    EXPECT_EQ(field->DataSet(), nullptr);
    EXPECT_EQ(field->Index(), -1);
}

// Post checks for missing values before anything is sent. A refusal keeps the insert and the
// values typed so far, so the user can fill the gap and post again.
TEST(RequiredFields, PostNamesTheEmptyFieldAndKeepsTheInsert)
{
    ClientFixture f;
    TComponent form;
    auto* empr = new TSmallintField(&form);
    empr->SetFieldName("COD_EMPR");
    empr->SetDisplayLabel("Empresa");
    empr->SetRequired(true);
    empr->SetDataSet(&f.dataSet);
    auto* reti = new TStringField(&form);
    reti->SetFieldName("COD_RETI");
    reti->SetDataSet(&f.dataSet);
    bool postError = false;
    // The handler leaves the action as it came, so Post still raises the error after the event.
    f.dataSet.OnPostError = [&](TDataSet*, EDatabaseError&, TDataAction&) { postError = true; };
    f.dataSet.Open();
    f.dataSet.Insert();
    reti->SetAsString("R");
    try {
        f.dataSet.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Falta el valor de «Empresa»");
    }
    // The post-error event hears of it, as of any refused post.
    EXPECT_TRUE(postError);
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Insert);
    EXPECT_EQ(reti->AsString(), "R");
    empr->SetAsInteger(3);
    f.dataSet.Post();
    // Four loaded rows plus the one just completed.
    EXPECT_EQ(f.dataSet.RecordCount(), 5);

    // A column the provider takes no NULL in is checked before the row is
    // sent, though its field was not declared required.
    reti->SetMissingValueText("Falta el código de retiro");
    f.dataSet.Insert();
    empr->SetAsInteger(3);
    // Remembers how many changes the provider has taken; an equal count after the failed Post
    // proves that the row was stopped on this side.
    const qsizetype sent = f.provider->applied.size();
    EXPECT_THROW(f.dataSet.Post(), EDatabaseError);
    EXPECT_FALSE(reti->Required());
    EXPECT_EQ(f.provider->applied.size(), sent);
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Insert);
    // The insert is still pending, so the same Post can be repeated to read its message, which is
    // the field's own text in place of the standard one.
    try {
        f.dataSet.Post();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Falta el código de retiro");
    }
}

} // namespace
