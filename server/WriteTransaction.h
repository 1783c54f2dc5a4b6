#pragma once

// A write transaction on the server's read-write connection: taken with the
// engine's immediate-lock statement, rolled back unless committed.

#include "server/SqlBackend.h"

namespace znmresce {

class WriteTransaction {
public:
    explicit WriteTransaction(ISqlBackend& backend);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    QSqlDatabase& db_;
    bool open_ = false;
};

} // namespace znmresce
