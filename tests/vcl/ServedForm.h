#pragma once

// What the data-aware control tests share: a form over a client dataset that
// an in-memory provider feeds through a registered server class. The dataset
// is left closed, for a test to declare fields first.

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/vcl/Form.h"
#include "tests/support/MemoryServer.h"

struct ServedForm {
    explicit ServedForm(const zdb::RowSet& rows)
    {
        serverClass.Server().AddMemoryProvider("DtsPTest", rows);
        connection.SetServerName(progId);
        dataSet.SetRemoteServer(&connection);
        dataSet.SetProviderName("DtsPTest");
        source.SetDataSet(&dataSet);
    }
    ~ServedForm()
    {
        // Controls go before the source and dataset they show.
        while (form.ComponentCount() > 0)
            delete form.Components(form.ComponentCount() - 1);
    }

    template <class T>
    T* Bound(const QString& field)
    {
        auto* control = new T(&form);
        control->SetParent(&form);
        control->SetDataSource(&source);
        control->SetDataField(field);
        return control;
    }
    TField* F(const char* name) { return dataSet.FieldByName(name); }

    static inline int serial = 0;
    QString progId = QStringLiteral("VclTests.Server%1").arg(++serial);
    zdbtest::SharedServerClass serverClass{
        progId, QStringLiteral("{00000000-0000-0000-0000-%1}").arg(serial, 12, 10, QLatin1Char('0'))};
    TDispatchConnection connection;
    TClientDataSet dataSet;
    TDataSource source;
    TForm form;
};
