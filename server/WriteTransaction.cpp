#include "server/WriteTransaction.h"

#include "server/EngineErrors.h"

namespace znmresce {

WriteTransaction::WriteTransaction(ISqlBackend& backend, QString action)
    : db_(backend.writer()), action_(std::move(action))
{
    ExecOrThrow(db_, backend.beginWriteSql(), action_);
    open_ = true;
}

WriteTransaction::~WriteTransaction()
{
    if (!open_ || !db_.isOpen())  // a lost connection took the transaction with it
        return;
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

void WriteTransaction::commit()
{
    ExecOrThrow(db_, QStringLiteral("COMMIT"), action_);
    open_ = false;
}

} // namespace znmresce
