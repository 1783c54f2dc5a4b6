/*
 * Builds a fresh SQLite database with companies, a user and requests, writing the rows with direct
 * SQL through one helper. The constructor leaves everything ready, and InsertarSolicitud lets a
 * test add rows later behind the back of an open form.
 */
#include "tests/suite/frm/BaseDePrueba.h"

#include "server/DateText.h"

#include <QDateTime>
#include <QUuid>

BaseDePrueba::BaseDePrueba()
    : database_(zelvartest::Backend::Sqlite, QStringLiteral("znmresce.sqlite")),
      clave_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString empresas = QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (?, ?)");
    Ejecutar(empresas, {2, QStringLiteral("Comercializadora del Valle Ltda.")});
    Ejecutar(empresas, {1, QStringLiteral("Industrias Andinas S.A.")});
    Ejecutar(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES (?, ?, ?)"),
             {usuario_, QStringLiteral("Usuario de pruebas"), QStringLiteral("A")});
    database_.SetPassword(usuario_, clave_);
    InsertarSolicitud(1, 1, QStringLiteral("R01"), 1010, QStringLiteral("ANA"));
    InsertarSolicitud(1, 2, QStringLiteral("R01"), 1020, QStringLiteral("LUIS"));
    InsertarSolicitud(2, 1, QStringLiteral("R02"), 2010, QStringLiteral("MARTA"));
}

void BaseDePrueba::InsertarSolicitud(int empresa, int secuencia, const QString& retiro, double empleado,
                                     const QString& usuario)
{
    // The sequence number doubles as the day of March 2024, so it has to lie between 1 and 31.
    // Sequence 2 for employee 1020 gives 2 March at 09:30, contract C-1020 and a value of 3000000.
    const QDateTime hora(QDate(2024, 3, secuencia), QTime(9, 30));
    Ejecutar(QStringLiteral("INSERT INTO NM_RESCE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT,"
                            " FEC_RESE, RMT_COCE, VAL_RESE, COD_RETI, EST_SOLI)"
                            " VALUES (?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, 'S')"),
             {usuario, znmresce::ToDateText(hora), empresa, empleado, QStringLiteral("C-%1").arg(empleado),
              znmresce::ToDateText(hora), secuencia, 1500000.0 * secuencia, retiro});
}

void BaseDePrueba::Ejecutar(const QString& sql, const QVariantList& valores)
{
    database_.Exec(sql, valores);
}
