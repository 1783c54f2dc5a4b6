/*
 * Checks how a connection finds a registered server class, opens it with a login, hands out its
 * providers and calls its methods. Each test registers its own class under its own name, then
 * works through a TDispatchConnection and compares the result with what the class recorded.
 */
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

TEST(Connection, FindsTheServerByProgIdOrGuidAndPassesTheLogin)
{
    zdbtest::SharedServerClass cls("Conn.Tests", "{11111111-2222-3333-4444-555555555555}");
    cls.Server().AddMemoryProvider("DtsPOne");

    TDispatchConnection byName;
    // The name is registered as "Conn.Tests"; the match ignores case, as does the provider name
    // below.
    byName.SetServerName("conn.tests");
    byName.SetLogin(zdb::ServerLogin{"sqlite", "demo", "/tmp/x.db", "ana", "secret"});
    byName.Open();
    EXPECT_TRUE(byName.Connected());
    ASSERT_EQ(cls.Logins().size(), 1);
    EXPECT_EQ(cls.Logins().first().user, "ana");
    EXPECT_NE(byName.GetProvider("dtspone"), nullptr);

    TDispatchConnection byGuid;
    // The name finds nothing, so the connection has to fall back on the GUID.
    byGuid.SetServerName("Not.Registered");
    byGuid.SetServerGUID("{11111111-2222-3333-4444-555555555555}");
    EXPECT_NE(byGuid.AppServer(), nullptr);   // opens on demand
    EXPECT_TRUE(byGuid.Connected());
    EXPECT_THROW(byGuid.GetProvider("DtsPMissing"), EDatabaseError);
    byGuid.Close();
    EXPECT_FALSE(byGuid.Connected());

    TDispatchConnection unknown;
    // With neither a known name nor a GUID, Open throws and the connection stays closed.
    unknown.SetServerName("Nobody.Home");
    EXPECT_THROW(unknown.Open(), EDatabaseError);
    EXPECT_FALSE(unknown.Connected());
}

TEST(Connection, FactoryErrorsPassUnchanged)
{
    // The return type is written out because a body that only throws would deduce void, which does
    // not fit the factory's signature.
    zdb::ServerRegistry::instance().registerClass("Conn.Broken", "{BAD}", [](const zdb::ServerLogin& login)
                                                      -> std::unique_ptr<zdb::IAppServer> {
        throw Exception("usuario no autorizado: " + login.user);
    });
    TDispatchConnection c;
    c.SetServerName("Conn.Broken");
    c.SetLogin(zdb::ServerLogin{{}, {}, {}, "pepe", {}});
    try {
        c.Open();
        FAIL();
    } catch (const Exception& e) {
        // The factory's own message arrives without any text added around it.
        EXPECT_EQ(e.Message(), "usuario no autorizado: pepe");
    }
    EXPECT_FALSE(c.Connected());
}

TEST(Connection, InvokeCopiesBackOnlyByReferenceArguments)
{
    zdbtest::SharedServerClass cls("Conn.Invoke", "{22222222-0000-0000-0000-000000000000}");
    // The method overwrites all three arguments, so the test can tell which ones come back.
    cls.Server().AddMethod("BuscarPathProgramaArreglo", [](QVariantList& args) {
        ASSERT_EQ(args.size(), 3);
        const QVariantList in = args.at(0).toList();
        args[0] = QVariantList{in.value(0).toString() + "!"};
        args[1] = QStringLiteral("C:\\Zelvar\\bin");
        args[2] = 99;
    });
    TDispatchConnection c;
    c.SetServerName("Conn.Invoke");
    // The flag marks an argument as by reference. Only the second has it, so the path is copied
    // back while "nm" and 1 stay as they were.
    QList<TDispatchConnection::TDispArg> args{{QVariantList{"nm"}, false}, {QString(), true}, {1, false}};
    c.Invoke("buscarpathprogramaarreglo", args);
    EXPECT_EQ(args.at(0).value, QVariant(QVariantList{"nm"}));
    EXPECT_EQ(args.at(1).value.toString(), "C:\\Zelvar\\bin");
    EXPECT_EQ(args.at(2).value, QVariant(1));
    // The server logs the name as the caller spelled it, although the method was found under its
    // mixed-case name.
    EXPECT_EQ(cls.Server().calls, (QStringList{"buscarpathprogramaarreglo"}));
    EXPECT_THROW(c.Invoke("NoSuchMethod", args), Exception);
}

} // namespace
