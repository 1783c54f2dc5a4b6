#pragma once

// The protocol between client datasets and the application server's
// providers: a request (command text or none, typed parameters) answered by
// column definitions and rows; posted changes answered row by row.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace zdb {

enum class FieldType { String, SmallInt, Integer, Float, DateTime, Blob };

struct ColumnDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;            // characters, for String
    bool required = false;
    bool fixedChar = false;  // fixed-width text column
};

// Declared parameter type; Unknown is a parameter declared without one.
enum class ParamType { Unknown, SmallInt, Integer, Float, String };

struct Param {
    QString name;
    ParamType type = ParamType::Unknown;
    QVariant value;          // keeps the form it was given in (text stays text)
};

struct ProviderRequest {
    QString commandText;     // empty: the provider's own query
    QList<Param> params;

    // Parameter names match without regard to letter case.
    const Param* findParam(const QString& name) const
    {
        for (const Param& p : params)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
        return nullptr;
    }
};

struct RowSet {
    QList<ColumnDef> columns;
    QList<QVariantList> rows;  // each row holds one value per column, NULL as an invalid QVariant
    // User-facing notes on the answer, e.g. a stored value that reads as NULL
    // because the server cannot read it.
    QStringList notices;

    QStringList columnNames() const
    {
        QStringList names;
        names.reserve(columns.size());
        for (const ColumnDef& c : columns)
            names.append(c.name);
        return names;
    }
};

enum class ChangeKind { Insert, Update, Delete };

// One posted row. Insert carries newValues, Delete oldValues, Update both,
// each in the order of `columns`.
struct RowChange {
    ChangeKind kind = ChangeKind::Insert;
    QStringList columns;
    QVariantList oldValues;
    QVariantList newValues;
};

struct ApplyResult {
    bool ok = false;
    QString error;           // user-facing text when !ok
    QVariantMap assigned;    // column -> value the server assigned (e.g. a sequence)
};

class IProvider {
public:
    virtual ~IProvider() = default;
    // Throws EDatabaseError when the request is refused.
    virtual RowSet fetch(const ProviderRequest& request) = 0;
    // Applies the rows in order, one result per row. A provider that takes no
    // changes answers every row with an error.
    virtual QList<ApplyResult> apply(const QList<RowChange>& changes) = 0;
};

} // namespace zdb
