#pragma once

// A fresh database of the server's schema filled with the demo data, for a
// benchmark: its demo users log in with a password made for the run.

#include "server/tool/DemoData.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QUuid>

namespace zelvarbench {

class DemoDatabase : public zelvartest::TestDatabase {
public:
    explicit DemoDatabase(zelvartest::Backend backend)
        : TestDatabase(backend, QStringLiteral("bench.db")), password_(QUuid::createUuid().toString())
    {
        znmresce::LoadDemoData(location(), password_);
    }

    const QString& password() const { return password_; }

private:
    QString password_;
};

} // namespace zelvarbench
