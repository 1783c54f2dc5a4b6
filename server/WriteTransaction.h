#pragma once

// A write transaction on the server's read-write connection: taken with the
// engine's immediate-lock statement, rolled back unless committed. Its
// failures name the work it was opened for.

#include "server/SqlBackend.h"

namespace znmresce {

class WriteTransaction {
public:
    WriteTransaction(ISqlBackend& backend, QString action);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Refused (and so rolled back) once a remote call it serves is over.
    void commit();

private:
    QSqlDatabase& db_;
    QString action_;
    bool open_ = false;
};

} // namespace znmresce
