#include "server/WriteTransaction.h"

#include "platform/rtl/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace znmresce {

namespace {
void run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError(QStringLiteral("Error de transacción (%1): %2").arg(sql, query.lastError().text()));
}
} // namespace

WriteTransaction::WriteTransaction(ISqlBackend& backend) : db_(backend.writer())
{
    run(db_, backend.beginWriteSql());
    open_ = true;
}

WriteTransaction::~WriteTransaction()
{
    if (!open_)
        return;
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    run(db_, QStringLiteral("COMMIT"));
    open_ = false;
}

} // namespace znmresce
