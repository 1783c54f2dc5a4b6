// Imprimir: the order clause it adds or leaves alone, and what a print
// re-opens.

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/rtl/Exceptions.h"
#include "tests/reports/ReportsFixture.h"

namespace reportstest {
namespace {

class Imprimir : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (!database_)
            return;
        AddRequest(1, 1002);
        AddRequest(2, 1001);
        AddRequest(3, 1002);
        OpenCompany();
        dm()->QryNmResce->AfterOpen = [this](TDataSet*) { ++opens; };
        dm()->QryNmResce->AfterClose = [this](TDataSet*) { ++closes; };
    }

    // The employee of every record, in the dataset's order.
    QList<double> Employees()
    {
        QList<double> employees;
        for (dm()->QryNmResce->First(); !dm()->QryNmResce->Eof(); dm()->QryNmResce->Next())
            employees.append(dm()->QryNmResceCOD_EMPL->AsFloat());
        return employees;
    }

    int opens = 0;
    int closes = 0;
};

struct OrderCase {
    const char* name;
    const char* commandText;
    const char* printedText; // the command text after the print
    bool reopened;
};

const OrderCase kOrderCases[] = {
    {"resource text", " SELECT * FROM NM_RESCE \r\n", " SELECT * FROM NM_RESCE \r\nORDER BY COD_EMPL", true},
    {"lower case, a-z only", " select * from nm_resce where obs_erva <> 'ñandú'\r\n",
     " SELECT * FROM NM_RESCE WHERE OBS_ERVA <> 'ñANDú'\r\nORDER BY COD_EMPL", true},
    {"ordered, lower case", " select * from nm_resce order by rmt_coce\r\n", " select * from nm_resce order by rmt_coce\r\n",
     false},
    {"ordered, mixed case", "SELECT * FROM NM_RESCE Order By RMT_COCE DESC", "SELECT * FROM NM_RESCE Order By RMT_COCE DESC",
     false},
    {"the words anywhere", "SELECT * FROM NM_RESCE WHERE OBS_ERVA <> 'order by' ",
     "SELECT * FROM NM_RESCE WHERE OBS_ERVA <> 'order by' ", false},
};

TEST_P(Imprimir, AddsTheEmployeeOrderOnlyWhenTheTextHasNone)
{
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        dm()->QryNmResce->Close();
        dm()->QryNmResce->SetCommandText(QString::fromUtf8(c.commandText));
        dm()->QryNmResce->Open();
        opens = closes = 0;

        Print();

        EXPECT_EQ(dm()->QryNmResce->CommandText(), QString::fromUtf8(c.printedText));
        EXPECT_EQ(opens, c.reopened ? 1 : 0);
        EXPECT_EQ(closes, c.reopened ? 1 : 0);
        EXPECT_TRUE(dm()->QryNmResce->Active());
        EXPECT_EQ(Previews(), 1 + static_cast<int>(&c - kOrderCases));
    }
}

TEST_P(Imprimir, TheReportFollowsTheOrderTheDatasetHas)
{
    dm()->QryNmResce->Open();
    Print();
    EXPECT_EQ(Employees(), (QList<double>{1001, 1002, 1002}));

    // An order of its own is kept: the two requests of 1002 are not adjacent.
    dm()->QryNmResce->Close();
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY RMT_COCE"));
    dm()->QryNmResce->Open();
    Print();
    EXPECT_EQ(Employees(), (QList<double>{1002, 1001, 1002}));
}

// Two blanks or a line break between the words are no order clause: the
// clause is appended, and the server refuses the text. The error leaves
// Imprimir before any report, with the dataset open again on its earlier
// text and rows.
TEST_P(Imprimir, OrderWordsApartAreNoOrderClause)
{
    const char* texts[] = {"SELECT * FROM NM_RESCE ORDER  BY RMT_COCE", "SELECT * FROM NM_RESCE ORDER\r\nBY RMT_COCE\r\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        dm()->QryNmResce->Close();
        dm()->QryNmResce->SetCommandText(QString::fromLatin1(text));
        dm()->QryNmResce->Open();
        const int previews = Previews();

        EXPECT_THROW(Print(), Exception);

        EXPECT_EQ(dm()->QryNmResce->CommandText(), QString::fromLatin1(text));
        EXPECT_TRUE(dm()->QryNmResce->Active());
        EXPECT_EQ(dm()->QryNmResce->RecordCount(), 3);
        EXPECT_EQ(Previews(), previews);
    }
}

// Once the clause is there, later prints neither close nor re-open: the
// report shows the rows the dataset holds, not what the server holds now.
TEST_P(Imprimir, ASecondPrintDoesNotReopen)
{
    dm()->QryNmResce->Open();
    Print();
    const QString printed = dm()->QryNmResce->CommandText();
    EXPECT_EQ(opens, 2);
    AddRequest(4, 1003);

    int records = -1;
    Print([&](TReportPreview&) { records = dm()->QryNmResce->RecordCount(); });

    EXPECT_EQ(opens, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(dm()->QryNmResce->CommandText(), printed);
    EXPECT_EQ(records, 3);
    EXPECT_EQ(Employees(), (QList<double>{1001, 1002, 1002}));

    // Opening again uses the changed text and sees the new row.
    dm()->QryNmResce->Close();
    dm()->QryNmResce->Open();
    EXPECT_EQ(Employees(), (QList<double>{1001, 1002, 1002, 1003}));
}

// The source datasets stay open after the report.
TEST_P(Imprimir, LeavesTheDatasetsOpen)
{
    dm()->QryNmResce->Open();
    Print();
    EXPECT_TRUE(dm()->QryNmResce->Active());
    EXPECT_TRUE(dm()->QryGnEmpre->Active());
    EXPECT_EQ(dm()->QryNmResce->RecordCount(), 3);
}

ZELVAR_ON_BOTH_BACKENDS(Imprimir);

} // namespace
} // namespace reportstest
