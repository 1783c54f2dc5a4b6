#pragma once

// A named Qt SQL connection that removes itself from Qt's connection list
// when it goes away.

#include <QSqlDatabase>
#include <QString>

namespace znmresce {

class SqlConnection {
public:
    // Adds a connection of the driver under a unique name (not opened yet).
    explicit SqlConnection(const QString& driver);
    ~SqlConnection();
    SqlConnection(SqlConnection&& other) noexcept;
    SqlConnection& operator=(SqlConnection&&) = delete;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QSqlDatabase& db() { return db_; }
    const QString& name() const { return name_; }

private:
    QString name_;
    QSqlDatabase db_;
};

} // namespace znmresce
