/*
 * Words the notices for unreadable stored values in Spanish, taking column names and key values
 * from the RowSet being answered.
 */
#include "server/UnreadableValues.h"

#include <QStringList>

namespace znmresce {

namespace {

QString RowDescription(const zdb::RowSet& rows, qsizetype row, const QList<int>& keyColumns)
{
    QStringList parts;
    for (int key : keyColumns) {
        const QVariant& value = rows.rows.at(row).at(key);
        parts.append(QStringLiteral("%1 %2").arg(rows.columns.at(key).name,
                                                 value.isNull() ? QStringLiteral("(vacío)") : value.toString()));
    }
    // Without key columns the zero-based index becomes a count from one: row 0 reads as "La fila
    // 1".
    if (parts.isEmpty())
        return QStringLiteral("La fila %1").arg(row + 1);
    return QStringLiteral("La fila con %1").arg(parts.join(QStringLiteral(", ")));
}

} // namespace

QString UnreadableValueNotice(const zdb::RowSet& rows, qsizetype row, qsizetype column, const QList<int>& keyColumns)
{
    // Both texts go into a single arg call, so a key value that itself holds "%2" is not taken for
    // a placeholder.
    return QStringLiteral("%1 tiene en la columna %2 un valor guardado que no se puede leer: se muestra vacío y se "
                          "conserva tal como está mientras no se cambie ese campo.")
        .arg(RowDescription(rows, row, keyColumns), rows.columns.at(column).name);
}

QString MoreUnreadableNotice(qsizetype beyondNamed)
{
    return QStringLiteral("Hay %1 valores guardados más que no se pueden leer; se muestran vacíos.").arg(beyondNamed);
}

} // namespace znmresce
