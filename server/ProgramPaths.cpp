/*
 * Looks up the stored paths of a list of programs once the caller's credentials match a user. The
 * argument list serves for input and output: elements 0 and 1 are read first, and 2 to 4 are
 * written after the last lookup, so an exception leaves the caller's list as it was. One prepared
 * query is run again for each code.
 */
#include "server/ProgramPaths.h"

#include "platform/protocol/AppServer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "server/Credentials.h"
#include "server/EngineErrors.h"
#include "server/Users.h"

#include <QStringList>

namespace znmresce {

namespace {

const QString kReadPrograms = QStringLiteral("Error al consultar los programas");

// Elements after the first are ignored. An argument that is no list is taken as the comma text
// itself.
QString programCodesText(const QVariant& argument)
{
    if (argument.typeId() == QMetaType::QVariantList || argument.typeId() == QMetaType::QStringList) {
        const QVariantList items = argument.toList();
        if (items.isEmpty())
            throw Exception(QStringLiteral("BuscarPathProgramaArreglo: la lista de programas está vacía"));
        return items.first().toString();
    }
    return argument.toString();
}

// Text that does not parse still goes through AuthenticateUser, with an empty name and password,
// and ends in the same ELoginRefused as a wrong password, so the caller cannot tell the two apart.
UserRecord checkCredentials(QSqlDatabase& db, const QString& text)
{
    const std::optional<Credentials> credentials = ParseCredentials(text);
    const std::optional<UserRecord> user =
        AuthenticateUser(db, credentials ? credentials->user : QString(), credentials ? credentials->password : QString());
    if (!credentials || !user)
        throw zdb::ELoginRefused();
    return *user;
}

// The query must have been prepared with :code; binding replaces the previous code's value. One
// unknown code fails the whole call, even when earlier codes were found.
QString programPath(QSqlQuery& query, const QString& code)
{
    query.bindValue(QStringLiteral(":code"), code);
    ExecOrThrow(query, kReadPrograms);
    if (!query.next())
        throw Exception(QStringLiteral("Programa no registrado: %1").arg(code));
    return query.value(0).toString();
}

} // namespace

void BuscarPathProgramaArreglo(QSqlDatabase& db, QVariantList& args)
{
    if (args.size() != 5)
        throw Exception(QStringLiteral("BuscarPathProgramaArreglo espera 5 argumentos y recibió %1").arg(args.size()));
    const UserRecord user = checkCredentials(db, args.at(1).toString());

    // Both sides are upper-cased, so a code is found whatever its case.
    QSqlQuery query =
        PrepareOrThrow(db, QStringLiteral("SELECT PAT_PROG FROM GN_PROGR WHERE UPPER(COD_PROG) = UPPER(:code)"),
                       kReadPrograms);
    TStringList codes;
    codes.SetCommaText(programCodesText(args.at(0)));
    TStringList paths;
    for (const QString& code : codes.ToQStringList())
        paths.Add(programPath(query, code));

    args[4] = QVariantList{paths.CommaText()};
    args[2] = user.type;
    args[3] = user.code;
}

} // namespace znmresce
