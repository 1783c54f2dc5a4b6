/*
 * Checks which remote server TZPField reports and how its SQL is assigned. A server set on the
 * button wins over the one its dataset uses, and with no own server the getter falls back to the
 * dataset's. The scopes in the tests set the order in which the referenced objects die, and the
 * button has to outlive them.
 */
#include "platform/suite/ctl/ZPField.h"

#include "tests/suite/ctl/CtlFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(ZPFieldTest, ConnectionDefaultsToTheDataSetsRemoteServer)
{
    ctltest::ServedEmployees served;
    TZPField button;
    EXPECT_EQ(button.RemoteServer(), nullptr);

    button.SetDataSet(&served.dataSet);
    EXPECT_EQ(button.RemoteServer(), &served.connection);

    TDispatchConnection other;
    button.SetRemoteServer(&other);
    EXPECT_EQ(button.RemoteServer(), &other);
    button.SetRemoteServer(nullptr);
    EXPECT_EQ(button.RemoteServer(), &served.connection);

    // A plain dataset has no remote server to lend.
    ctltest::LocalEmployees local;
    button.SetDataSet(&local.dataSet);
    EXPECT_EQ(button.RemoteServer(), nullptr);
}

TEST(ZPFieldTest, FreedReferencesAreDropped)
{
    TZPField button;
    {
        TDispatchConnection connection;
        XClientDataSet dataSet;
        dataSet.SetRemoteServer(&connection);
        button.SetDataSet(&dataSet);
        {
            // The own server dies while the dataset and its connection still live, so the getter
            // has to fall back to the dataset's connection.
            TDispatchConnection own;
            button.SetRemoteServer(&own);
        }
        EXPECT_EQ(button.RemoteServer(), &connection);
    }
    EXPECT_EQ(button.DataSet(), nullptr);
    EXPECT_EQ(button.RemoteServer(), nullptr);
}

TEST(ZPFieldTest, AssignSqlGetsTheButtonAsSender)
{
    TZPField button;
    button.AssignSQL = [](TComponent* sender) {
        auto* self = dynamic_cast<TZPField*>(sender);
        ASSERT_NE(self, nullptr);
        self->SQL().Clear();
        self->SQL().Add(QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"));
    };
    // This line has to vanish: it proves that DoAssignSQL ran the handler's Clear on the same SQL
    // list.
    button.SQL().Add(QStringLiteral("old"));
    button.DoAssignSQL();
    EXPECT_EQ(button.SQL().Text(), QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI\r\n"));
}

} // namespace
