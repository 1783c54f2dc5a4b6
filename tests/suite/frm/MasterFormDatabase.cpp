/*
 * Seeds a new SQLite test database through the constructor, which relies on Exec for the plain
 * rows and on InsertRequest for the requests. The user row goes in before its password is set, and
 * that password is a random UUID made for each instance, so tests must read it back through
 * Password().
 */
#include "tests/suite/frm/MasterFormDatabase.h"

#include "server/DateText.h"

#include <QDateTime>
#include <QUuid>

MasterFormDatabase::MasterFormDatabase()
    : database_(zelvartest::Backend::Sqlite, QStringLiteral("znmresce.sqlite")),
      password_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString companies = QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (?, ?)");
    Exec(companies, {2, QStringLiteral("Comercializadora del Valle Ltda.")});
    Exec(companies, {1, QStringLiteral("Industrias Andinas S.A.")});
    Exec(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES (?, ?, ?)"),
             {user_, QStringLiteral("Usuario de pruebas"), QStringLiteral("A")});
    database_.SetPassword(user_, password_);
    InsertRequest(1, 1, QStringLiteral("R01"), 1010, QStringLiteral("ANA"));
    InsertRequest(1, 2, QStringLiteral("R01"), 1020, QStringLiteral("LUIS"));
    InsertRequest(2, 1, QStringLiteral("R02"), 2010, QStringLiteral("MARTA"));
}

// Derives the row from its arguments: sequence 2 with employee 1020 gives 2024-03-02 09:30,
// contract "C-1020", RMT_COCE 2 and VAL_RESE 3000000.
void MasterFormDatabase::InsertRequest(int company, int sequence, const QString& withdrawal, double employee,
                                     const QString& userCode)
{
    // The sequence doubles as the day of March, so it must stay within 1 to 31 to make a valid
    // date.
    const QDateTime time(QDate(2024, 3, sequence), QTime(9, 30));
    Exec(QStringLiteral("INSERT INTO NM_RESCE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT,"
                            " FEC_RESE, RMT_COCE, VAL_RESE, COD_RETI, EST_SOLI)"
                            " VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, 'S')"),
             {userCode, znmresce::ToDateText(time), company, employee, QStringLiteral("C-%1").arg(employee),
              znmresce::ToDateText(time), sequence, 1500000.0 * sequence, withdrawal});
}

void MasterFormDatabase::Exec(const QString& sql, const QVariantList& values)
{
    database_.Exec(sql, values);
}
