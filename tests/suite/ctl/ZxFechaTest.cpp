/*
 * Tests a button that writes a date chosen in a modal calendar into a dataset's date field. The
 * fixture links button, data source and dataset and posts one row; the scripted interaction then
 * plays the user in the calendar. The dataset's state governs the outcome: a date is written while
 * the row is being edited or inserted, and not while browsing.
 */
#include "platform/suite/ctl/ZxFecha.h"

#include "platform/db/DataSource.h"
#include "platform/suite/ctl/MonthCalendar.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <gtest/gtest.h>

namespace {

class ZxFechaTest : public ::testing::Test {
protected:
    ZxFechaTest()
    {
        source.SetDataSet(&local.dataSet);
        button.SetDataSource(&source);
        button.SetDatField(QStringLiteral("FEC_INGR"));
        local.dataSet.Open();
        local.dataSet.Append();
        local.dataSet.FieldByName(QStringLiteral("COD_EMPL"))->SetAsInteger(7);
        local.dataSet.FieldByName(QStringLiteral("FEC_INGR"))->SetAsDateTime(QDateTime(QDate(2020, 1, 5), QTime(0, 0)));
        local.dataSet.Post();
    }

    static TModalScript ChooseDate(const QDate& date, const QString& buttonName)
    {
        // The steps run in order inside the modal form: the date must be set before the closing
        // button is clicked. The check on the starting date ties this helper to the row the
        // fixture posts.
        return TInteraction::Steps({
            [date](TForm& form) {
                auto* calendar = dynamic_cast<TMonthCalendar*>(FindNamedComponent(&form, QStringLiteral("Calendar")));
                ASSERT_NE(calendar, nullptr);
                EXPECT_EQ(calendar->Date(), QDate(2020, 1, 5));   // starts on the field's date
                calendar->SetDate(date);
            },
            TInteraction::ClickButton(buttonName),
        });
    }

    QDate Stored() const { return local.dataSet.FieldByName(QStringLiteral("FEC_INGR"))->AsDateTime().date(); }

    TScriptedInteraction scripted;
    ctltest::LocalEmployees local;
    TDataSource source;
    TZxFecha button;
};

TEST_F(ZxFechaTest, WritesTheChosenDateOnlyWhileEditing)
{
    // Browsing: no calendar, nothing written.
    Interaction().QueueModal(ChooseDate(QDate(2024, 3, 15), QStringLiteral("BtnAceptar")));
    button.Click();
    EXPECT_TRUE(Interaction().Shown().isEmpty());
    EXPECT_EQ(Stored(), QDate(2020, 1, 5));
    // The direct call obeys the same rule as the click and reports by its result that nothing was
    // written.
    EXPECT_FALSE(button.AssignDate(QDate(2024, 3, 15)));

    local.dataSet.Edit();
    button.Click();
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Stored(), QDate(2024, 3, 15));
    // The chosen day is stored at midnight, with no time of day added.
    EXPECT_EQ(local.dataSet.FieldByName(QStringLiteral("FEC_INGR"))->AsDateTime().time(), QTime(0, 0));
}

TEST_F(ZxFechaTest, CancelLeavesTheField)
{
    local.dataSet.Edit();
    Interaction().QueueModal(ChooseDate(QDate(2024, 3, 15), QStringLiteral("BtnCancelar")));
    button.Click();
    EXPECT_EQ(Stored(), QDate(2020, 1, 5));
    EXPECT_EQ(Interaction().Shown().size(), 1);
}

TEST_F(ZxFechaTest, InsertCountsAsEditing)
{
    local.dataSet.Insert();
    EXPECT_TRUE(button.Editando());
    EXPECT_TRUE(button.AssignDate(QDate(2023, 7, 1)));
    EXPECT_EQ(Stored(), QDate(2023, 7, 1));
    // Cancel drops the new row and returns to browsing, which ends the editing state.
    local.dataSet.Cancel();
    EXPECT_FALSE(button.Editando());
}

} // namespace
