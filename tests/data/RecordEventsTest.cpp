// Record events of QryNmResce: a new request, edit stamps, moves and the
// workflow case, and the posts the server refuses.

#include "tests/data/DataModuleFixture.h"

#include "platform/db/DataSet.h"

#include <QDateTime>

namespace datatest {
namespace {

// Starts on request 7/1, whose state and workflow case are known, so that values carried over from
// it can be told from defaults.
TEST_P(DataModuleTest, NewRequestTakesTheDefaultsOfTheApplicationsCompany)
{
    OpenRequests();
    GoTo(7, 1, "01");
    ResetCounts();

    // The two times enclose the insert, so the stamp can be checked without knowing the exact
    // moment.
    const QDateTime before = QDateTime::currentDateTime();
    dm()->QryNmResce->Insert();
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Insert);
    EXPECT_EQ(dm()->QryNmResceCOD_EMPR->Value(), QVariant(7));
    EXPECT_EQ(dm()->QryNmResceACT_USUA->AsString(), kUser);
    EXPECT_GE(dm()->QryNmResceACT_HORA->AsDateTime(), before);
    EXPECT_LE(dm()->QryNmResceACT_HORA->AsDateTime(), after);
    EXPECT_EQ(dm()->QryNmResceACT_ESTA->AsString(), QStringLiteral("A"));
    EXPECT_EQ(dm()->QryNmResceEST_SOLI->AsString(), QStringLiteral("S"));
    // The sequence is a real 0 and not null. The field is required, and the server replaces the 0
    // with the next number when the request is stored.
    EXPECT_FALSE(dm()->QryNmResceRMT_COCE->IsNull());
    EXPECT_EQ(dm()->QryNmResceRMT_COCE->AsInteger(), 0);
    // The members have different field classes, and a braced list in a loop needs one common type.
    for (TField* empty : {static_cast<TField*>(dm()->QryNmResceCOD_EMPL),
             static_cast<TField*>(dm()->QryNmResceNRO_CONT), static_cast<TField*>(dm()->QryNmResceCOD_RETI),
             static_cast<TField*>(dm()->QryNmResceFEC_RESE), static_cast<TField*>(dm()->QryNmResceFEC_EXPI),
             static_cast<TField*>(dm()->QryNmResceFEC_APRO), static_cast<TField*>(dm()->QryNmResceVAL_RESE),
             static_cast<TField*>(dm()->QryNmResceOBS_ERVA), static_cast<TField*>(dm()->QryNmResceCAS_CONT)}) {
        EXPECT_TRUE(empty->IsNull()) << empty->FieldName().toStdString();
    }
    // The reason is empty too and not "Desconocido", because no lookup has run for the new
    // request.
    for (TField* calc : {dm()->QryNmResceDtfNmEmpleado, dm()->QryNmResceDtfApEmpleado, dm()->QryNmResceDtfCodInterno,
             dm()->QryNmResceDtfNmRetiro, dm()->QryNmResceDtfNroRadicado, dm()->QryNmResceDtfIndCont})
        EXPECT_EQ(calc->AsString(), QString()) << calc->FieldName().toStdString();

    // The move to the new record remembers its state and asks for case 0.
    EXPECT_EQ(dm()->gStEST_SOLI, QStringLiteral("S"));
    EXPECT_EQ(Fetches("DtsPWfNhtar"), 1);
    // 7/1 has case 55 and the new request has none, so 0 shows that the search follows the new
    // record and not the one left behind.
    EXPECT_EQ(SentParam("DtsPWfNhtar", "P_CAS_CONT"), QVariant(0));
    EXPECT_TRUE(dm()->QryWfNhtar->Active());
    // Nothing else reaches the server for a new request.
    EXPECT_EQ(Fetches("DtsPMreti"), 0);
    EXPECT_EQ(Fetches("DtsPBiEmple"), 0);
    EXPECT_EQ(Fetches("DtsPNmContr"), 0);
}

// The three requests have the states S, A and C, so a remembered state that lagged one move behind
// would be noticed.
TEST_P(DataModuleTest, EachMoveRemembersTheStateAndReopensTheWorkflowCase)
{
    OpenRequests();
    GoTo(7, 1, "01");
    EXPECT_EQ(dm()->gStEST_SOLI, QStringLiteral("S"));
    // Case 55 is the one workflow row of the fixture, and its flow number 2 is read back below.
    EXPECT_EQ(SentParam("DtsPWfNhtar", "P_CAS_CONT"), QVariant(55));
    EXPECT_EQ(dm()->QryWfNhtarCOD_FLUJ->AsInteger(), 2);

    ResetCounts();
    GoTo(7, 2, "ZZ");
    EXPECT_EQ(dm()->gStEST_SOLI, QStringLiteral("A"));
    EXPECT_EQ(Fetches("DtsPWfNhtar"), 1);
    // 7/2 has a null case, which is sent as 0 and finds no row; the dataset is reopened empty
    // instead of keeping case 55.
    EXPECT_EQ(SentParam("DtsPWfNhtar", "P_CAS_CONT"), QVariant(0));
    EXPECT_TRUE(dm()->QryWfNhtar->IsEmpty());

    // A failing server reaches the move's caller once the move is done.
    Provider("DtsPWfNhtar").FailNextFetch(QStringLiteral("servidor caído"));
    // The exception comes out of the search inside GoTo. The record has already changed by then,
    // and its state is remembered although the workflow fetch failed.
    EXPECT_THROW(GoTo(7, 3, "AB"), EDatabaseError);
    EXPECT_EQ(dm()->QryNmResceRMT_COCE->AsInteger(), 3);
    EXPECT_EQ(dm()->gStEST_SOLI, QStringLiteral("C"));
}

// The stamps are written when the edit starts, not when it is posted, so a cancelled edit has to
// give back all three old values.
TEST_P(DataModuleTest, EditStampsAreKeptOnPostAndDroppedOnCancel)
{
    OpenRequests();
    GoTo(7, 1, "01");
    // The fixture's time, years before the test runs, so a stamp left over after the cancel cannot
    // be mistaken for it.
    const QDateTime original = dm()->QryNmResceACT_HORA->AsDateTime();

    dm()->QryNmResce->Edit();
    dm()->QryNmResce->Cancel();
    EXPECT_EQ(dm()->QryNmResceACT_USUA->AsString(), QStringLiteral("OTRO"));
    EXPECT_EQ(dm()->QryNmResceACT_ESTA->AsString(), QStringLiteral("A"));
    EXPECT_EQ(dm()->QryNmResceACT_HORA->AsDateTime(), original);

    const QDateTime before = QDateTime::currentDateTime();
    dm()->QryNmResce->Edit();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime stamped = dm()->QryNmResceACT_HORA->AsDateTime();
    EXPECT_EQ(dm()->QryNmResceACT_USUA->AsString(), kUser);
    EXPECT_EQ(dm()->QryNmResceACT_ESTA->AsString(), QStringLiteral("M"));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);

    dm()->QryNmResce->Post();
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Browse);
    // Posting keeps the time given at the start of the edit and does not stamp again.
    EXPECT_EQ(dm()->QryNmResceACT_HORA->AsDateTime(), stamped);
    EXPECT_EQ(dm()->QryNmResceACT_ESTA->AsString(), QStringLiteral("M"));
    const QString where = QStringLiteral(" FROM NM_RESCE WHERE COD_EMPR = 7 AND RMT_COCE = 1 AND COD_RETI = '01'");
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ACT_USUA") + where).toString(), kUser);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ACT_ESTA") + where).toString(), QStringLiteral("M"));
    // The two databases return different types, so each one gets a comparison of its own. Both
    // include the milliseconds, which must not be lost on the way to storage.
    const QVariant storedTime = QueryValue(QStringLiteral("SELECT ACT_HORA") + where);
    if (OnPostgres())
        EXPECT_EQ(storedTime.toDateTime(), stamped);
    else  // a file keeps the time in its one text form
        EXPECT_EQ(storedTime.toString(), stamped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

TEST_P(DataModuleTest, RefusedInsertIsAbsorbedAndStoredOnceCorrected)
{
    OpenRequests();
    // The stored count includes the requests the filter hides and differs from the shown count;
    // each must grow by exactly one in the end.
    const int stored = QueryValue(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).toInt();
    const int shown = dm()->QryNmResce->RecordCount();

    dm()->QryNmResce->Insert();
    // The contract comes before the employee so that the employee's validation already has a
    // number to search for.
    dm()->QryNmResceNRO_CONT->SetAsString(QStringLiteral("C-1001"));
    dm()->QryNmResceCOD_EMPL->SetAsFloat(1001);
    dm()->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("Sin código de retiro"));
    // The database refuses a request without a withdrawal code.
    EXPECT_THROW(dm()->QryNmResce->Post(), EAbort);
    // The post ends in EAbort, the exception that stands for a silent stop. The request stays in
    // insertion with everything typed, so it can be corrected and posted again.
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Insert);
    EXPECT_EQ(dm()->QryNmResceCOD_EMPL->AsFloat(), 1001.0);
    EXPECT_EQ(dm()->QryNmResceOBS_ERVA->AsString(), QStringLiteral("Sin código de retiro"));
    // Still 0, since a refused request receives no sequence on the client.
    EXPECT_EQ(dm()->QryNmResceRMT_COCE->AsInteger(), 0);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).toInt(), stored);

    dm()->QryNmResceCOD_RETI->SetAsString(QStringLiteral("01"));
    dm()->QryNmResce->Post();
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Browse);
    EXPECT_EQ(dm()->QryNmResce->RecordCount(), shown + 1);
    // The server gave the next sequence of company 7; the client holds it too.
    EXPECT_EQ(dm()->QryNmResceRMT_COCE->AsInteger(), 4);
    EXPECT_EQ(dm()->QryNmResceACT_ESTA->AsString(), QStringLiteral("A"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).toInt(), stored + 1);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT OBS_ERVA FROM NM_RESCE WHERE COD_EMPR = 7 AND RMT_COCE = 4"
                                        " AND COD_RETI = '01'"))
                  .toString(),
        QStringLiteral("Sin código de retiro"));
    EXPECT_EQ(
        QueryValue(QStringLiteral("SELECT ACT_USUA FROM NM_RESCE WHERE COD_EMPR = 7 AND RMT_COCE = 4")).toString(),
        kUser);
}

TEST_P(DataModuleTest, TypedDatesAtTheLimitsAreStoredAndTheListReopensWhileBeyondThemAreRefused)
{
    OpenRequests();
    dm()->QryNmResce->Insert();
    dm()->QryNmResceCOD_EMPL->SetAsFloat(1001);
    dm()->QryNmResceCOD_RETI->SetAsString(QStringLiteral("01"));
    // The first day of year 1 and the last second of year 9999 are the ends of the accepted range;
    // the values refused below lie just outside it or far beyond.
    dm()->QryNmResceFEC_RESE->SetAsString(QStringLiteral("01/01/0001"));
    dm()->QryNmResceFEC_EXPI->SetAsString(QStringLiteral("31/12/9999 23:59:59"));
    for (const QString& beyond : {QStringLiteral("01/01/10000"), QStringLiteral("-0005-01-01")})
        EXPECT_THROW(dm()->QryNmResceFEC_APRO->SetAsString(beyond), EConvertError) << beyond.toStdString();
    // As a date number, 3000000 counts days from 30/12/1899, and the last day of year 9999 is
    // 2958465.
    EXPECT_THROW(dm()->QryNmResceFEC_APRO->SetAsFloat(3e6), EConvertError);
    // The company is a 16-bit field, whose highest value is 32767.
    EXPECT_THROW(dm()->QryNmResceCOD_EMPR->SetAsInteger(40000), EConvertError);
    EXPECT_THROW(dm()->QryNmResceVAL_RESE->SetAsString(QStringLiteral("nan")), EConvertError);
    // Each refused value must leave its field as it was: the date still null and the company still
    // 7.
    EXPECT_TRUE(dm()->QryNmResceFEC_APRO->IsNull());
    EXPECT_EQ(dm()->QryNmResceCOD_EMPR->AsInteger(), kCompany);
    dm()->QryNmResce->Post();
    const int sequence = dm()->QryNmResceRMT_COCE->AsInteger();

    // Closing first makes the list come from the server again, so the dates below have been
    // through storage and back.
    dm()->QryNmResce->Close();
    OpenRequests();
    GoTo(kCompany, sequence, "01");
    // Midnight is shown without a time part, so the text equals the one typed.
    EXPECT_EQ(dm()->QryNmResceFEC_RESE->AsString(), QStringLiteral("01/01/0001"));
    EXPECT_EQ(dm()->QryNmResceFEC_EXPI->AsString(), QStringLiteral("31/12/9999 23:59:59"));
    EXPECT_TRUE(dm()->QryNmResce->Notices().isEmpty());
}

// The failure happens on the way to the server's store and not in the data, so the same post must
// succeed unchanged the second time.
TEST_P(DataModuleTest, FailedStoreOfAnEditIsAbsorbedAndRetried)
{
    OpenRequests();
    GoTo(7, 1, "01");
    dm()->QryNmResce->Edit();
    dm()->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("Cambiada"));
    Provider("DtsPNmResce").ResetCounts();

    // Applies to the next store only; the second post below goes through to the database.
    Provider("DtsPNmResce").FailNextApply(QStringLiteral("Error de red"));
    EXPECT_THROW(dm()->QryNmResce->Post(), EAbort);
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Edit);
    EXPECT_EQ(dm()->QryNmResceOBS_ERVA->AsString(), QStringLiteral("Cambiada"));
    const QString obs = QStringLiteral("SELECT OBS_ERVA FROM NM_RESCE WHERE COD_EMPR = 7 AND RMT_COCE = 1");
    // Read straight from the database, to show that the failed store left the old text there.
    EXPECT_EQ(QueryValue(obs).toString(), QStringLiteral("Primera"));

    dm()->QryNmResce->Post();
    // The failed attempt counts as well: one failure and one success.
    EXPECT_EQ(Provider("DtsPNmResce").ApplyCount(), 2);
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Browse);
    EXPECT_EQ(QueryValue(obs).toString(), QStringLiteral("Cambiada"));
}

// The edit changes OBS_ERVA and the other user VAL_RESE. The server must refuse even though the
// two changes touch different columns.
TEST_P(DataModuleTest, ConflictTheServerDetectsLeavesBothSidesIntact)
{
    OpenRequests();
    GoTo(7, 1, "01");
    dm()->QryNmResce->Edit();
    dm()->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("Mía"));
    // Another user changes the request meanwhile.
    Exec(QStringLiteral("UPDATE NM_RESCE SET VAL_RESE = 99 WHERE COD_EMPR = 7 AND RMT_COCE = 1"));
    Provider("DtsPNmResce").ResetCounts();

    EXPECT_THROW(dm()->QryNmResce->Post(), EAbort);
    // Posting again must fail in the same way: the first refusal may not quietly take over the
    // other user's values and let the second post overwrite them.
    EXPECT_THROW(dm()->QryNmResce->Post(), EAbort);
    // Both posts reached the provider, so the second refusal was not decided on the client alone.
    EXPECT_EQ(Provider("DtsPNmResce").ApplyCount(), 2);
    EXPECT_EQ(dm()->QryNmResce->State(), TDataSetState::Edit);
    EXPECT_EQ(dm()->QryNmResceOBS_ERVA->AsString(), QStringLiteral("Mía"));
    const QVariantList stored =
        database_->FirstRow(QStringLiteral("SELECT OBS_ERVA, VAL_RESE FROM NM_RESCE WHERE COD_EMPR = 7 AND RMT_COCE = 1"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toString(), QStringLiteral("Primera"));
    EXPECT_EQ(stored.at(1).toDouble(), 99.0);
    dm()->QryNmResce->Cancel();
    // Cancelling brings back the text loaded before the edit.
    EXPECT_EQ(dm()->QryNmResceOBS_ERVA->AsString(), QStringLiteral("Primera"));
}

TEST_P(DataModuleTest, RequestsOfNoCompanyAreNeverShown)
{
    OpenRequests();
    // A file also holds a request whose company is empty text.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM NM_RESCE")).toInt(), OnPostgres() ? 6 : 7);
    // Companies 0 and -2 drop out of the six stored requests, and in a file the empty company
    // drops out as well, so both databases show four.
    EXPECT_EQ(dm()->QryNmResce->RecordCount(), 4);
    QList<int> companies;
    for (dm()->QryNmResce->First(); !dm()->QryNmResce->Eof(); dm()->QryNmResce->Next())
        companies.append(dm()->QryNmResceCOD_EMPR->AsInteger());
    // The order is that of the fixture's inserts; sorted by key, company 3 would come first.
    EXPECT_EQ(companies, (QList<int>{7, 7, 7, 3}));

    // Fetching the list again must not let the hidden requests back in.
    dm()->QryNmResce->Refresh();
    EXPECT_EQ(dm()->QryNmResce->RecordCount(), 4);
}

} // namespace
} // namespace datatest
