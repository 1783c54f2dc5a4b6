#include "server/WriteTransaction.h"

#include "platform/protocol/CallInterruption.h"
#include "platform/rtl/Exceptions.h"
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

// A remote caller whose call is over (its deadline passed while the work
// waited for a lock) has told its user that nothing was saved: the work is
// rolled back instead of committed behind that user's back.
void WriteTransaction::commit()
{
    if (zdb::CallInterrupted())
        throw EDatabaseError(
            QStringLiteral("%1: la operación superó su tiempo límite antes de confirmarse y no se guardó.").arg(action_));
    ExecOrThrow(db_, QStringLiteral("COMMIT"), action_);
    open_ = false;
}

} // namespace znmresce
