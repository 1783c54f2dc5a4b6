#pragma once

// Datasets for the component tests: an employee table served by an
// in-memory application server, and the same columns as a plain in-memory
// dataset with persistent fields.

#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "tests/support/MemoryServer.h"

#include <QDateTime>
#include <memory>

namespace ctltest {

inline zdb::RowSet EmployeeRows()
{
    zdb::RowSet rows;
    rows.columns = {{QStringLiteral("COD_EMPL"), zdb::FieldType::Integer, 0, true, false},
                    {QStringLiteral("NOM_EMPL"), zdb::FieldType::String, 40, false, false},
                    {QStringLiteral("SUELDO"), zdb::FieldType::Float, 0, false, false},
                    {QStringLiteral("FEC_INGR"), zdb::FieldType::DateTime, 0, false, false}};
    rows.rows = {{7, QStringLiteral("ANA"), 1500.5, QDateTime(QDate(2020, 1, 5), QTime(0, 0))},
                 {9, QStringLiteral("O'BRIEN"), 2100.0, QVariant()}};
    return rows;
}

// A fresh server class per fixture, so tests never share providers.
inline QString UniqueProgId()
{
    static int counter = 0;
    return QStringLiteral("CtlTest.Server%1").arg(++counter);
}

// XClientDataSet "Qry" on provider "DtsEmple" of a memory server.
struct ServedEmployees {
    ServedEmployees()
        : progId(UniqueProgId()), serverClass(progId, QStringLiteral("{%1}").arg(progId)),
          provider(serverClass.Server().AddMemoryProvider(QStringLiteral("DtsEmple"), EmployeeRows()))
    {
        connection.SetServerName(progId);
        dataSet.SetName(QStringLiteral("Qry"));
        dataSet.SetProviderName(QStringLiteral("DtsEmple"));
        dataSet.SetRemoteServer(&connection);
        dataSet.SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE"));
    }

    QString progId;
    zdbtest::SharedServerClass serverClass;
    std::shared_ptr<zdbtest::MemoryProvider> provider;
    TDispatchConnection connection;
    XClientDataSet dataSet;
};

// A plain dataset with the employee columns as persistent fields.
struct LocalEmployees {
    LocalEmployees()
    {
        add(new TIntegerField(&dataSet), QStringLiteral("COD_EMPL"));
        add(new TStringField(&dataSet), QStringLiteral("NOM_EMPL"))->SetSize(40);
        add(new TFloatField(&dataSet), QStringLiteral("SUELDO"));
        add(new TDateTimeField(&dataSet), QStringLiteral("FEC_INGR"));
    }

    TField* add(TField* field, const QString& name)
    {
        field->SetFieldName(name);
        field->SetDataSet(&dataSet);
        return field;
    }

    TDataSet dataSet;
};

} // namespace ctltest
