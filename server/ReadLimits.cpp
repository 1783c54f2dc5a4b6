/*
 * Checks the row limit as rows are added and words both limit errors, which ask the user for a
 * narrower search.
 */
#include "server/ReadLimits.h"

#include "platform/rtl/Exceptions.h"

namespace znmresce {

namespace {

QString durationText(std::chrono::milliseconds limit)
{
    // Whole seconds are shown as such: 30000 gives "30 segundos", but 1500 stays "1500
    // milisegundos", as the division would drop the half second.
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1 segundos").arg(limit.count() / 1000);
    return QStringLiteral("%1 milisegundos").arg(limit.count());
}

} // namespace

void AppendWithinRowLimit(zdb::RowSet& result, QVariantList row)
{
    // Tested before adding, so an answer of exactly 100000 rows passes and the next row throws.
    if (result.rows.size() >= kMaxReadRows)
        throw EDatabaseError(QStringLiteral("La consulta devuelve más de %1 filas; acote la búsqueda con más condiciones.")
                                 .arg(kMaxReadRows));
    result.rows.append(std::move(row));
}

void ThrowReadTimeLimit(std::chrono::milliseconds limit)
{
    throw EDatabaseError(
        QStringLiteral("La consulta tardó más de %1 y fue cancelada; acote la búsqueda con más condiciones.")
            .arg(durationText(limit)));
}

} // namespace znmresce
