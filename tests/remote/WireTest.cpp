// Values, records and failures cross the wire unchanged in type and text.

#include "platform/protocol/AppServer.h"
#include "platform/protocol/ServerAddress.h"
#include "platform/rtl/Exceptions.h"
#include "platform/transport/ServerListener.h"
#include "platform/transport/WireFailure.h"
#include "platform/transport/WireValues.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using namespace ztransport;

// Goes through serialized bytes and a second message, so anything that lives only in the first
// message object is lost and shows up as a difference.
QVariant RoundTrip(const QVariant& value)
{
    wire::Value out;
    ToWire(value, &out);
    wire::Value parsed;
    EXPECT_TRUE(parsed.ParseFromString(out.SerializeAsString()));
    return FromWire(parsed);
}

TEST(Wire, ValuesKeepTheirTypeAndValue)
{
    // Without a time spec a QDateTime is in local time; the one below is UTC. The wire must keep
    // the two kinds apart.
    const QDateTime local(QDate(2024, 2, 29), QTime(23, 59, 58, 125));
    const QDateTime utc(QDate(2024, 3, 1), QTime(8, 0, 0, 1), Qt::UTC);
    // Values picked for what a careless encoding would lose. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold and would turn into ...992. The blob gives its length of 7 because a zero
    // byte in the middle would end a C string. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int.
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"NULL", QVariant()},
        {"text", QStringLiteral("Pensión ñandú ")},
        {"empty text", QString(QLatin1String(""))},
        {"int", 32767},
        {"negative int", -2147483647 - 1},
        {"long long", qlonglong(9007199254740993LL)},
        {"double", 1250000.5},
        {"tiny double", 1e-300},
        {"local date-time with ms", local},
        {"UTC date-time", utc},
        {"date", QDate(1999, 12, 31)},
        {"time", QTime(7, 5, 3, 9)},
        {"blob with zero bytes", QByteArray("\x89PNG\0\r\n", 7)},
        {"bool", true},
        {"list", QVariantList{QStringLiteral("\"ZNmContr\""), 3, QVariant(), QVariantList{1.5}}},
    };
    for (const auto& c : cases) {
        const QVariant back = RoundTrip(c.value);
        // Compared apart from the value, because QVariant can find an int and a double of the same
        // number equal.
        EXPECT_EQ(back.typeId(), c.value.typeId()) << c.what;
        EXPECT_EQ(back, c.value) << c.what;
        // QDateTime's equality compares moments in time, so a local time that came back as the
        // same moment in UTC would pass the check above.
        if (c.value.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(back.toDateTime().timeSpec(), c.value.toDateTime().timeSpec()) << c.what;
        }
    }
}

TEST(Wire, RowSetsRequestsAndChangesRoundTrip)
{
    zdb::RowSet rows;
    // The last two values are required and fixedChar. They are opposite in the first two columns,
    // so swapping them on the wire would be noticed.
    rows.columns = {{QStringLiteral("COD_EMPR"), zdb::FieldType::SmallInt, 0, true, false},
                    {QStringLiteral("NRO_CONT"), zdb::FieldType::String, 10, false, true},
                    {QStringLiteral("LOG_EMPR"), zdb::FieldType::Blob, 0, false, false}};
    rows.rows = {{1, QStringLiteral("C-1"), QByteArray("\x01\x02", 2)}, {2, QVariant(), QVariant()}};
    rows.notices = {QStringLiteral("La fila con COD_EMPR 2 tiene en la columna FEC_EXPI un valor guardado que no se "
                                   "puede leer")};
    wire::RowSet wireRows;
    ToWire(rows, &wireRows);
    const zdb::RowSet back = FromWire(wireRows);
    // Stops the test if columns were lost, since the loop below reads by index.
    ASSERT_EQ(back.columns.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.columns[i].name, rows.columns[i].name);
        EXPECT_EQ(back.columns[i].type, rows.columns[i].type);
        EXPECT_EQ(back.columns[i].size, rows.columns[i].size);
        EXPECT_EQ(back.columns[i].required, rows.columns[i].required);
        EXPECT_EQ(back.columns[i].fixedChar, rows.columns[i].fixedChar);
    }
    EXPECT_EQ(back.rows, rows.rows);
    EXPECT_EQ(back.notices, rows.notices);

    const zdb::ProviderRequest request{QStringLiteral("SELECT 1"),
                                       {{QStringLiteral("P_COD_EMPL"), zdb::ParamType::Float, 5001.0},
                                        {QStringLiteral("CODEMPR"), zdb::ParamType::Unknown, QStringLiteral("1")}}};
    wire::FetchRequest wireRequest;
    ToWire(request, &wireRequest);
    const zdb::ProviderRequest request2 = FromWire(wireRequest);
    EXPECT_EQ(request2.commandText, request.commandText);
    ASSERT_EQ(request2.params.size(), 2);
    EXPECT_EQ(request2.params[1].type, zdb::ParamType::Unknown);
    // The value "1" looks like a number and its declared type is Unknown, which must not lead to a
    // conversion.
    EXPECT_EQ(request2.params[1].value.typeId(), QMetaType::QString) << "text parameters stay text";

    // Old and new values differ in both columns, and one old value is NULL, so neither a swap of
    // the two lists nor a lost NULL can pass.
    const zdb::RowChange change{zdb::ChangeKind::Update, {QStringLiteral("A"), QStringLiteral("B")}, {1, QVariant()},
                                {2, QStringLiteral("x")}};
    wire::RowChange wireChange;
    ToWire(change, &wireChange);
    const zdb::RowChange change2 = FromWire(wireChange);
    EXPECT_EQ(change2.kind, change.kind);
    EXPECT_EQ(change2.columns, change.columns);
    EXPECT_EQ(change2.oldValues, change.oldValues);
    EXPECT_EQ(change2.newValues, change.newValues);

    wire::ApplyResult wireResult;
    // A refused change still carries its assigned values: the error text must not push them out.
    ToWire(zdb::ApplyResult{false, QStringLiteral("rechazado"), {{QStringLiteral("RMT_COCE"), 7}}}, &wireResult);
    const zdb::ApplyResult result = FromWire(wireResult);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("rechazado"));
    EXPECT_EQ(result.assigned.value(QStringLiteral("RMT_COCE")), QVariant(7));
}

// A message can hold an enum number for which the program has no name, so FromWire has to check it
// instead of casting. One number is above the range and one is below zero.
TEST(Wire, EnumValuesOutsideTheProtocolAreRefused)
{
    wire::RowChange change;
    change.set_kind(wire::ChangeKind(9));
    EXPECT_THROW(FromWire(change), EDatabaseError);
    wire::FetchRequest request;
    request.add_params()->set_type(wire::ParamType(-1));
    EXPECT_THROW(FromWire(request), EDatabaseError);
}

// Sends an exception through a Failure message and back. The kind text is checked too, since it is
// what ThrowFailure has to pick the class from.
template <class E>
void ExpectSameAfterWire(const E& error, const char* kind)
{
    wire::Failure failure;
    CaptureFailure(error, &failure);
    EXPECT_EQ(failure.kind(), kind);
    try {
        ThrowFailure(failure);
    } catch (const Exception& back) {
        // Caught by reference, so typeid gives the class actually thrown. A subclass that came
        // back as plain Exception would have the right message but fail here.
        EXPECT_EQ(typeid(back), typeid(E)) << kind;
        EXPECT_EQ(back.Message(), error.Message()) << kind;
        return;
    }
    // Reached only if ThrowFailure returned normally, as the catch block leaves the function.
    ADD_FAILURE() << kind << " not thrown";
}

TEST(Wire, FailuresComeBackAsTheSameExceptionClassAndMessage)
{
    ExpectSameAfterWire(Exception(QStringLiteral("Usuario o contraseña no válidos")), "Exception");
    ExpectSameAfterWire(EDatabaseError(QStringLiteral("El servidor no tiene el proveedor X")), "EDatabaseError");
    ExpectSameAfterWire(EConvertError(QStringLiteral("'x' no es un entero")), "EConvertError");
    ExpectSameAfterWire(EVariantError(QStringLiteral("variante")), "EVariantError");
    ExpectSameAfterWire(EInvalidCast(QStringLiteral("molde")), "EInvalidCast");
    ExpectSameAfterWire(EAbort(), "EAbort");
    ExpectSameAfterWire(zdb::ELoginRefused(), "ELoginRefused");

    wire::Failure foreign;
    // runtime_error is not one of the program's own exceptions, so its text may hold server paths.
    // The client gets the general kind and none of that text.
    CaptureFailure(std::runtime_error("/srv/secret/path.db: boom"), &foreign);
    EXPECT_EQ(foreign.kind(), "Exception");
    EXPECT_EQ(foreign.message().find("secret"), std::string::npos) << "text of a foreign exception stays home";
}

TEST(Wire, ServerTextsThatAreAddresses)
{
    // Decides between an address and a database path or URL. 65535 is the highest port and 65536
    // is one too many; "./a:1" ends like an address but is a path. The brackets of "[::1]:0" are
    // not part of the host.
    const struct {
        const char* text;
        bool address;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:7950", true, "127.0.0.1", 7950},
        {"servidor.empresa.co:443", true, "servidor.empresa.co", 443},
        {"[::1]:0", true, "::1", 0},
        {"localhost:65535", true, "localhost", 65535},
        {"localhost:65536", false, "", 0},
        {"/var/lib/zelvar/demo.sqlite", false, "", 0},
        {"demo.sqlite", false, "", 0},
        {"./a:1", false, "", 0},
        {"host:", false, "", 0},
        {":80", false, "", 0},
        {"postgresql://u@h:5432/db", false, "", 0},
    };
    for (const auto& c : cases) {
        const std::optional<zdb::ServerAddress> address = zdb::ParseServerAddress(QString::fromLatin1(c.text));
        EXPECT_EQ(address.has_value(), c.address) << c.text;
        // Both are needed: the first guards the dereference, and the second skips the host and
        // port of rows that expect no address.
        if (address && c.address) {
            EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.text;
            EXPECT_EQ(address->port, c.port) << c.text;
            // Writing the address back must give the very same text, which for IPv6 means putting
            // the brackets on again.
            EXPECT_EQ(zdb::ServerAddressText(*address), QString::fromLatin1(c.text)) << "written back as read";
        }
    }
    for (const char* loopback : {"127.0.0.1", "127.8.9.10", "::1", "localhost", "LOCALHOST"})
        EXPECT_TRUE(IsLoopbackHost(QString::fromLatin1(loopback))) << loopback;
    for (const char* other : {"0.0.0.0", "::", "192.168.1.10", "servidor", "128.0.0.1"})
        EXPECT_FALSE(IsLoopbackHost(QString::fromLatin1(other))) << other;
}

} // namespace
