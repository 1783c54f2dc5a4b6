#include "server/Users.h"

#include "platform/rtl/Exceptions.h"
#include "server/PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>

namespace znmresce {

namespace {

struct StoredUser {
    UserRecord record;
    QByteArray hash;
};

std::optional<StoredUser> findUser(QSqlDatabase& db, const QString& userCode)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COD_USUA, TIP_USUA, PAS_HASH FROM GN_USUAR WHERE UPPER(COD_USUA) = UPPER(:user)"));
    query.bindValue(QStringLiteral(":user"), userCode);
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Error al consultar los usuarios: %1").arg(query.lastError().text()));
    if (!query.next())
        return std::nullopt;
    return StoredUser{{query.value(0).toString(), query.value(1).toString()}, query.value(2).toByteArray()};
}

} // namespace

std::optional<UserRecord> AuthenticateUser(QSqlDatabase& db, const QString& userCode, const QString& password)
{
    DummyPasswordHash();  // made before the lookup, so its first cost falls on every login alike
    const std::optional<StoredUser> user = findUser(db, userCode);
    const bool hasHash = user && !user->hash.isEmpty();
    const bool passwordRight = VerifyPassword(hasHash ? user->hash : DummyPasswordHash(), password);
    if (!hasHash || !passwordRight)
        return std::nullopt;
    return user->record;
}

void StoreUserPassword(QSqlDatabase& db, const QString& userCode, const QString& password)
{
    const std::optional<StoredUser> user = findUser(db, userCode);
    if (!user)
        throw Exception(QStringLiteral("No existe el usuario %1").arg(userCode));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE GN_USUAR SET PAS_HASH = :hash WHERE COD_USUA = :user"));
    query.bindValue(QStringLiteral(":hash"), QString::fromLatin1(HashPassword(password)));
    query.bindValue(QStringLiteral(":user"), user->record.code);
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("No se pudo cambiar la clave: %1").arg(query.lastError().text()));
}

} // namespace znmresce
