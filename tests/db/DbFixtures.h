/*
 * Builds the common setting for the dataset tests: sample rows served by an in-memory provider,
 * reached through a registered server class and a connection. ClientFixture wires these together
 * but leaves the dataset closed, so a test can still add fields, params or handlers before it
 * calls Open. RecordEvents then turns the dataset's events into a list of names that can be
 * compared.
 */
#pragma once

// Shared pieces of the dataset tests: a small request table answered from
// memory, and a recorder of dataset events.

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "tests/support/MemoryServer.h"

#include <QStringList>
#include <memory>

namespace dbtest {

using zdb::FieldType;

// Tests rely on these exact values: RMT_COCE runs from 1 to 4 and so equals the record number, one
// COD_EMPR is 0 for filtering, "andrés" is lower case with an accent, and Bruno has a null
// VAL_RESE.
inline zdb::RowSet RequestRows()
{
    zdb::RowSet rs;
    rs.columns = {{"COD_EMPR", FieldType::SmallInt, 0, true, false},
                  {"RMT_COCE", FieldType::Integer, 0, true, false},
                  {"COD_RETI", FieldType::String, 12, true, false},
                  {"NOM_EMPL", FieldType::String, 25, false, false},
                  {"VAL_RESE", FieldType::Float, 0, false, false}};
    rs.rows = {{7, 1, "R1", "Ana", 10.5},
               {7, 2, "R2", "andrés", 20.0},
               {0, 3, "R3", "Bruno", QVariant()},
               {8, 4, "X9", "Beatriz", 40.25}};
    return rs;
}

// A client dataset on a memory provider through a registered server class.
struct ClientFixture {
    // The same progId registers the class and names it on the connection, so the two cannot drift
    // apart.
    explicit ClientFixture(zdb::RowSet rows = RequestRows(), const QString& progId = "DbTests.Server")
        : serverClass(progId, "{00000000-0000-0000-0000-0000000000DB}")
    {
        provider = serverClass.Server().AddMemoryProvider("DtsPTest", std::move(rows));
        connection.SetServerName(progId);
        dataSet.SetName("QryTest");
        dataSet.SetRemoteServer(&connection);
        dataSet.SetProviderName("DtsPTest");
    }

    // Members are destroyed in reverse order, so the dataset goes first, then the connection, and
    // the server class last.
    zdbtest::SharedServerClass serverClass;
    std::shared_ptr<zdbtest::MemoryProvider> provider;
    TDispatchConnection connection;
    TClientDataSet dataSet;
};

// Appends the name of every dataset event, in the order they run.
inline void RecordEvents(TDataSet& ds, QStringList& log)
{
    // The outer lambda makes one handler per name. The handlers share the caller's log by
    // reference, so entries from different events fall into one sequence.
    auto hook = [&log](const char* name) { return [&log, name](TDataSet*) { log.append(QString::fromLatin1(name)); }; };
    // These assignments replace handlers set earlier. OnCalcFields and OnPostError are not
    // touched.
    ds.BeforeOpen = hook("BeforeOpen");
    ds.AfterOpen = hook("AfterOpen");
    ds.BeforeClose = hook("BeforeClose");
    ds.AfterClose = hook("AfterClose");
    ds.BeforeInsert = hook("BeforeInsert");
    ds.AfterInsert = hook("AfterInsert");
    ds.OnNewRecord = hook("OnNewRecord");
    ds.BeforeEdit = hook("BeforeEdit");
    ds.AfterEdit = hook("AfterEdit");
    ds.BeforePost = hook("BeforePost");
    ds.AfterPost = hook("AfterPost");
    ds.BeforeCancel = hook("BeforeCancel");
    ds.AfterCancel = hook("AfterCancel");
    ds.BeforeDelete = hook("BeforeDelete");
    ds.AfterDelete = hook("AfterDelete");
    ds.BeforeScroll = hook("BeforeScroll");
    ds.AfterScroll = hook("AfterScroll");
    ds.BeforeRefresh = hook("BeforeRefresh");
    ds.AfterRefresh = hook("AfterRefresh");
}

} // namespace dbtest
