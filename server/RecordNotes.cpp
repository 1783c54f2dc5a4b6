/*
 * Reads and stores one text note per form name and key. Both methods check the same three-element
 * argument list before touching the database; ReadNote fills element 2 and SaveNote takes the text
 * from it. Saving runs inside a WriteTransaction, reading a plain query on the same writer
 * connection.
 */
#include "server/RecordNotes.h"

#include "platform/rtl/Exceptions.h"
#include "server/DateText.h"
#include "server/EngineErrors.h"
#include "server/WriteTransaction.h"

#include <QDateTime>

namespace znmresce {

namespace {

// The form name must not be empty; the key may be, and then names a note like any other key.
void checkArguments(const QString& method, const QVariantList& args)
{
    if (args.size() != 3)
        throw Exception(QStringLiteral("%1 espera 3 argumentos y recibió %2").arg(method).arg(args.size()));
    if (args.at(0).toString().isEmpty())
        throw Exception(QStringLiteral("%1: falta el nombre de la forma").arg(method));
}

const QString kReadNote = QStringLiteral("No se pudo leer la nota");
const QString kSaveNote = QStringLiteral("No se pudo guardar la nota");

} // namespace

void ReadNote(ISqlBackend& backend, QVariantList& args)
{
    checkArguments(QStringLiteral("LeerNota"), args);
    QSqlQuery query = PrepareOrThrow(
        backend.writer(), QStringLiteral("SELECT TXT_NOTA FROM GN_NOTAS WHERE FOR_NOTA = :forma AND LLA_NOTA = :llave"),
        kReadNote);
    query.bindValue(QStringLiteral(":forma"), args.at(0).toString());
    query.bindValue(QStringLiteral(":llave"), args.at(1).toString());
    ExecOrThrow(query, kReadNote);
    // A missing note reads as an empty string, the same as a note saved empty.
    args[2] = query.next() ? query.value(0).toString() : QString();
}

void SaveNote(ISqlBackend& backend, QVariantList& args)
{
    checkArguments(QStringLiteral("GuardarNota"), args);
    // Opened before the statement is prepared and committed as the last step, so an error in
    // between leaves by exception without reaching the commit.
    WriteTransaction transaction(backend, kSaveNote);
    // ON CONFLICT needs a unique constraint or index on exactly these two columns. A second save
    // for the same form and key replaces the text and the hour instead of adding a row; saving an
    // empty text keeps the row.
    QSqlQuery query = PrepareOrThrow(
        backend.writer(),
        QStringLiteral(
            "INSERT INTO GN_NOTAS (FOR_NOTA, LLA_NOTA, TXT_NOTA, ACT_HORA) VALUES (:forma, :llave, :nota, :hora)"
            " ON CONFLICT (FOR_NOTA, LLA_NOTA) DO UPDATE SET TXT_NOTA = excluded.TXT_NOTA, ACT_HORA = excluded.ACT_HORA"),
        kSaveNote);
    query.bindValue(QStringLiteral(":forma"), args.at(0).toString());
    query.bindValue(QStringLiteral(":llave"), args.at(1).toString());
    query.bindValue(QStringLiteral(":nota"), args.at(2).toString());
    // The hour comes from the server's clock in local time, not from the caller.
    query.bindValue(QStringLiteral(":hora"), ToDateText(QDateTime::currentDateTime()));
    ExecOrThrow(query, kSaveNote);
    transaction.commit();
}

} // namespace znmresce
