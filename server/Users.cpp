/*
 * Checks logins and replaces stored password hashes, both starting from the same lookup in
 * GN_USUAR. A login runs one hash verification whatever the lookup found, and only then decides
 * the outcome. An unknown code, a missing hash and a wrong password all end in the same empty
 * answer, so the caller cannot tell them apart.
 */
#include "server/Users.h"

#include "platform/rtl/Exceptions.h"
#include "server/EngineErrors.h"
#include "server/PasswordHash.h"

namespace znmresce {

namespace {

struct StoredUser {
    UserRecord record;
    QByteArray hash;
};

std::optional<StoredUser> findUser(QSqlDatabase& db, const QString& userCode)
{
    const QString action = QStringLiteral("Error al consultar los usuarios");
    QSqlQuery query = PrepareOrThrow(
        db, QStringLiteral("SELECT COD_USUA, TIP_USUA, PAS_HASH FROM GN_USUAR WHERE UPPER(COD_USUA) = UPPER(:user)"), action);
    query.bindValue(QStringLiteral(":user"), userCode);
    ExecOrThrow(query, action);
    if (!query.next())
        return std::nullopt;
    return StoredUser{{query.value(0).toString(), query.value(1).toString()}, query.value(2).toByteArray()};
}

} // namespace

std::optional<UserRecord> AuthenticateUser(QSqlDatabase& db, const QString& userCode, const QString& password)
{
    DummyPasswordHash();  // made before the lookup, so its first cost falls on every login alike
    const std::optional<StoredUser> user = findUser(db, userCode);
    // A NULL PAS_HASH reads as an empty byte array, so a user without a stored hash cannot log in.
    const bool hasHash = user && !user->hash.isEmpty();
    const bool passwordRight = VerifyPassword(hasHash ? user->hash : DummyPasswordHash(), password);
    // hasHash counts here too, because a password that happened to match the dummy hash must not
    // open an account.
    if (!hasHash || !passwordRight)
        return std::nullopt;
    // Reached only with the right password, so a wrong one never reveals how the hash was made.
    if (IsCheaperThanInteractive(user->hash) && !UsesTestHashCost())
        throw Exception(QStringLiteral("La clave del usuario %1 se guardó con el costo de las pruebas y no se acepta fuera "
                                       "de ellas; fíjela de nuevo con znmresce-db passwd.")
                            .arg(user->record.code));
    return user->record;
}

void StoreUserPassword(QSqlDatabase& db, const QString& userCode, const QString& password)
{
    const std::optional<StoredUser> user = findUser(db, userCode);
    if (!user)
        throw Exception(QStringLiteral("No existe el usuario %1").arg(userCode));
    const QString action = QStringLiteral("No se pudo cambiar la clave");
    QSqlQuery query =
        PrepareOrThrow(db, QStringLiteral("UPDATE GN_USUAR SET PAS_HASH = :hash WHERE COD_USUA = :user"), action);
    query.bindValue(QStringLiteral(":hash"), QString::fromLatin1(HashPassword(password)));
    // This WHERE has no UPPER, so it needs the code as stored: typing "admin" for a row ADMIN
    // binds "ADMIN".
    query.bindValue(QStringLiteral(":user"), user->record.code);
    ExecOrThrow(query, action);
}

} // namespace znmresce
