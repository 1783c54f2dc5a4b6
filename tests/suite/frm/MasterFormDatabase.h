#pragma once

// A fresh server database for the master form's tests: two companies (made
// in reverse code order), one user with a password of its own, and three
// requests of NM_RESCE.

#include "tests/support/TestDatabase.h"

#include <QString>
#include <QVariantList>

class MasterFormDatabase {
public:
    MasterFormDatabase();

    const QString& Path() const { return database_.location(); }
    const QString& Usuario() const { return user_; }
    const QString& Password() const { return password_; }

    // A request written straight into the database, past the server.
    void InsertRequest(int company, int sequence, const QString& withdrawal, double employee,
                           const QString& userCode);

private:
    void Exec(const QString& sql, const QVariantList& values);

    zelvartest::TestDatabase database_;
    QString user_ = QStringLiteral("PRUEBA");
    QString password_;
};
