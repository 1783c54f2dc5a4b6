// The remote server is the boundary: logins, tokens, TLS and where it
// listens.

#include "platform/rtl/Exceptions.h"
#include "platform/transport/SessionToken.h"
#include "platform/transport/appserver.grpc.pb.h"
#include "tests/remote/RemoteFixture.h"
#include "server/Database.h"
#include "tests/support/ExternalTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <grpcpp/create_channel.h>

namespace remotetest {
namespace {

namespace wire = zelvar::appserver;
// The tests below compare whole messages with this text, so a change to the server's wording has
// to be made here too.
const QString kRefused = QStringLiteral("Usuario o contraseña no válidos");

// A client of its own TCP connection, speaking the wire protocol directly.
class RawClient {
public:
    RawClient(const QString& address, const char* name)
    {
        grpc::ChannelArguments arguments;
        // gRPC lets channels with equal arguments and target share a connection. A different value
        // here for each client keeps them on separate connections, without which "another
        // connection's token" would not be tested.
        arguments.SetString("zelvar.test.connection", name);  // its own connection
        stub_ = wire::AppServer::NewStub(
            grpc::CreateCustomChannel(address.toStdString(), grpc::InsecureChannelCredentials(), arguments));
    }
    wire::LoginReply login(const QString& user, const QString& password)
    {
        grpc::ClientContext context;
        wire::LoginRequest request;
        request.set_prog_id("ZNmResce.ZNmResceDmr");
        request.set_user(user.toStdString());
        request.set_password(password.toStdString());
        wire::LoginReply reply;
        // A failed expectation does not stop the function. The reply is then returned with an
        // empty token, so the caller has to check it before going on.
        EXPECT_TRUE(stub_->Login(&context, request, &reply).ok());
        return reply;
    }
    // One fetch on a stream of calls of its own.
    grpc::Status fetch(const std::string& token)
    {
        grpc::ClientContext context;
        // An empty token sends no metadata entry at all, which is how the "no login" case differs
        // from a wrong token.
        if (!token.empty())
            context.AddMetadata(ztransport::kTokenMetadata, token);
        const auto stream = stub_->Calls(&context);
        wire::Answer answer;
        // Read is tried only when Write succeeded. A refusal makes this false without saying why;
        // the reason comes from Finish.
        const bool answered = stream->Write(FetchCall()) && stream->Read(&answer);
        // The client's side is closed before Finish, which waits for the final status. A server
        // still waiting for further calls on the stream might otherwise never send it.
        stream->WritesDone();
        const grpc::Status status = stream->Finish();
        // Either an answer came and the stream ended well, or neither happened. An answer followed
        // by an error status fails here, as does a clean end with no answer.
        EXPECT_EQ(answered, status.ok());
        // A call can also fail inside its answer while the stream's status stays OK, so that is
        // checked apart from the status.
        EXPECT_FALSE(answered && answer.fetch().has_failure());
        return status;
    }
    static wire::Call FetchCall()
    {
        wire::Call call;
        call.set_deadline_ms(30000);
        call.mutable_fetch()->set_provider("DtsPGnEmpresas");
        return call;
    }
    // Gives a test the stub itself when it has to keep a stream open across other calls, which
    // fetch() cannot do because it finishes its stream each time.
    std::unique_ptr<wire::AppServer::Stub>& stub() { return stub_; }
    void logout(const std::string& token)
    {
        grpc::ClientContext context;
        context.AddMetadata(ztransport::kTokenMetadata, token);
        wire::LogoutReply reply;
        EXPECT_TRUE(stub_->Logout(&context, {}, &reply).ok());
    }

private:
    std::unique_ptr<wire::AppServer::Stub> stub_;
};

// Shows first that the token works, then that it is refused without a login, when invented and
// from another connection, and last that logging out ends it both for a stream already open and
// for a new one.
TEST_F(RemoteTest, CallsWithoutAValidTokenOfTheirOwnConnectionAreRefused)
{
    RawClient one(server_->address(), "one");
    RawClient other(server_->address(), "other");
    const std::string token = one.login(QStringLiteral("ADMIN"), servertest::kAdminPassword).token();
    // Stops the test here, since fetch() would send no metadata for an empty token and the third
    // case below would merely repeat the first.
    ASSERT_FALSE(token.empty());
    // Proves the token good on its own connection, so its refusal from the other client can only
    // come from the change of connection.
    EXPECT_TRUE(one.fetch(token).ok());

    const struct {
        const char* what;
        // A reference, because RawClient holds a unique_ptr and cannot be copied. The clients are
        // declared before the table and so outlive it.
        RawClient& client;
        std::string token;
    } refused[] = {
        {"no login", other, {}},
        {"made-up token", other, ztransport::NewSessionToken()},
        {"another connection's token", other, token},
    };
    for (const auto& c : refused) {
        const grpc::Status status = c.client.fetch(c.token);
        EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED) << c.what;
        EXPECT_EQ(QString::fromStdString(status.error_message()), kRefused) << c.what;
    }

    // A stream opened with the token serves no call once the token has ended.
    grpc::ClientContext context;
    context.AddMetadata(ztransport::kTokenMetadata, token);
    // The stream uses the context for as long as it lives. Declared after it, the stream is
    // destroyed first.
    const auto open = one.stub()->Calls(&context);
    wire::Answer answer;
    // One call is answered before the logout, so the later refusal cannot be put down to a stream
    // that never worked.
    ASSERT_TRUE(open->Write(RawClient::FetchCall()) && open->Read(&answer));
    // Logs out in a separate call on the same client while the stream above stays open.
    one.logout(token);
    // Writing still succeeds, because the stream itself has not been closed yet. The refusal shows
    // only in the Read that returns false and in the status from Finish.
    EXPECT_TRUE(open->Write(RawClient::FetchCall()));
    EXPECT_FALSE(open->Read(&answer));
    EXPECT_EQ(open->Finish().error_code(), grpc::StatusCode::UNAUTHENTICATED) << "token ended under the stream";

    EXPECT_EQ(one.fetch(token).error_code(), grpc::StatusCode::UNAUTHENTICATED) << "ended token";
}

TEST_F(RemoteTest, EveryRefusedLoginSaysTheSameAndRepeatedFailuresAreSlowedDown)
{
    // Name and password vary from attempt to attempt, yet message and class must stay equal, so a
    // caller cannot learn which of the two was wrong.
    for (const auto& attempt : {std::pair{"ADMIN", "mala"}, std::pair{"NADIE", "clave de prueba"},
                                std::pair{"ADMIN", ""}}) {
        const Outcome refused =
            OutcomeOf([&] { remoteLogin(QLatin1String(attempt.first), QLatin1String(attempt.second)); });
        EXPECT_EQ(refused.message, kRefused) << attempt.first;
        // Outcome keeps the exception's type as the text of typeid().name(), hence the comparison
        // of names instead of a catch clause.
        EXPECT_EQ(refused.kind, typeid(zdb::ELoginRefused).name()) << "the class of the in-process refusal";
    }
    // The outcomes are dropped on purpose: these attempts only add failures for ADMIN, on top of
    // the two made in the loop above.
    for (int i = 0; i < 10; ++i)
        OutcomeOf([&] { remoteLogin(QStringLiteral("ADMIN"), QStringLiteral("mala")); });
    EXPECT_EQ(OutcomeOf([&] { remoteLogin(); }).message, kRefused) << "the right password waits its turn";
    // This login comes from the same test process while ADMIN still has to wait, so the delay must
    // be kept per user and not for the whole server.
    EXPECT_EQ(OutcomeOf([&] { remoteLogin(QStringLiteral("consulta"), servertest::kViewerPassword); }).message,
              QString())
        << "other users are not slowed";

    // Read once, after all the logins, so that every check below looks at the same text. The first
    // two show that the log does record logins, without which the absence checks would pass on an
    // empty log.
    const QString log = server_->log();
    EXPECT_TRUE(log.contains(QStringLiteral("refused login user=ADMIN"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("login user=consulta"))) << log.toStdString();
    EXPECT_FALSE(log.contains(servertest::kAdminPassword)) << "no password in the log";
    // The rejected password must stay out as well, since a mistyped password is often close to the
    // real one.
    EXPECT_FALSE(log.contains(QStringLiteral("mala")));
    // Argon2 hashes in their usual encoded form begin with this prefix, so finding it would mean
    // that a stored hash had been written out.
    EXPECT_FALSE(log.contains(QStringLiteral("$argon2"))) << "no hash in the log";
}

// Uses no fixture, since no server is meant to stay up: each case starts the program with bad
// settings and waits for it to end by itself.
TEST(ServerStart, SettingsThatWouldExposeTheServerAreRefused)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("db.sqlite"));
    // The database really exists, so the cases that name it cannot fail for want of one and must
    // fail for the setting under test.
    znmresce::CreateDatabase(database);
    // filePath only builds the path and creates nothing, so this certificate is never there to be
    // read.
    const QString cert = dir.filePath(QStringLiteral("no-such-cert.pem"));
    const struct {
        const char* what;
        QStringList arguments;
        // A piece of the expected error output. A non-zero exit code alone could have some other
        // cause; this ties the refusal to the setting at fault.
        const char* says;
    } cases[] = {
        {"any address without TLS", {"--database", database, "--listen", "0.0.0.0:0"}, "TLS"},
        {"a LAN address without TLS", {"--database", database, "--listen", "192.168.1.10:7950"}, "TLS"},
        {"certificate without key", {"--database", database, "--listen", "127.0.0.1:0", "--tls-cert", cert}, "TLS"},
        {"unreadable certificate",
         {"--database", database, "--listen", "127.0.0.1:0", "--tls-cert", cert, "--tls-key", cert}, "no-such-cert"},
        {"not an address", {"--database", database, "--listen", "servidor"}, "servidor"},
        {"missing database", {"--database", dir.filePath(QStringLiteral("falta.sqlite"))}, "falta.sqlite"},
        {"no database", {}, "--database"},
    };
    for (const auto& c : cases) {
        const zelvartest::ProgramOutcome outcome = zelvartest::RunServerToExit(c.arguments);
        EXPECT_NE(outcome.exitCode, 0) << c.what;
        EXPECT_TRUE(outcome.errors.contains(QLatin1String(c.says))) << c.what << ": " << outcome.errors.toStdString();
    }
}

// Replaces the server of RemoteTest with one that uses TLS. The inherited helpers go through
// server_, so they reach this one without being told.
class TlsTest : public RemoteTest {
protected:
    void SetUp() override
    {
        // Calls the set-up of the base further up and passes over RemoteTest's own, because
        // server_ is filled below with other settings.
        servertest::SqliteServerTest::SetUp();
        cert_ = dir_.filePath(QStringLiteral("cert.pem"));
        const QString key = dir_.filePath(QStringLiteral("key.pem"));
        zelvartest::RunTool(QStringLiteral("openssl"),
                            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert_, "-days",
                             "1", "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        zelvartest::ServerSettings settings;
        settings.database = path_;
        settings.tlsCert = cert_;
        settings.tlsKey = key;
        server_ = std::make_unique<zelvartest::RunningServer>(settings);
    }
    QString cert_;
};

TEST_F(TlsTest, TlsClientsAreServedAndPlaintextClientsAreNot)
{
    ztransport::ClientOptions tls;
    tls.tlsCaFile = cert_;
    auto server = remoteLogin(QStringLiteral("ADMIN"), servertest::kAdminPassword, tls);
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPGnEmpresas"), {}).rows.size(), 2);

    // No ClientOptions are passed here, so the client tries plaintext. It must get a connection
    // error naming the server, not a login refusal.
    const Outcome plaintext = OutcomeOf([&] { remoteLogin(); });
    EXPECT_EQ(plaintext.kind, typeid(EDatabaseError).name());
    EXPECT_TRUE(plaintext.message.startsWith(QStringLiteral("Sin conexión con el servidor %1").arg(server_->address())))
        << plaintext.message.toStdString();
}

// A certificate the client cannot trust, or a server without TLS, is told
// as such, not as a server that does not answer.
TEST_F(TlsTest, AClientThatCannotSetUpTlsIsToldWhy)
{
    // Has the same subject name as the server's certificate but another key, so a match of names
    // must not be enough to trust the server.
    const QString otherCa = dir_.filePath(QStringLiteral("other-ca.pem"));
    const QString otherKey = dir_.filePath(QStringLiteral("other-key.pem"));
    zelvartest::RunTool(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", otherKey,
                                                    "-out", otherCa, "-days", "1", "-subj", "/CN=localhost"});
    // The second server gets a copy of the database, so that two running servers do not share one
    // file.
    const QString plainDatabase = dir_.filePath(QStringLiteral("plain.sqlite"));
    ASSERT_TRUE(QFile::copy(path_, plainDatabase));
    zelvartest::ServerSettings plainSettings;
    plainSettings.database = plainDatabase;
    zelvartest::RunningServer plain(plainSettings);
    // Each case fills %1 with its own address. arg() returns a new string and leaves this one as
    // it is, so it can be used again.
    const QString lead = QStringLiteral("Sin conexión con el servidor %1: no se pudo establecer la conexión segura (TLS): ");
    struct Case {
        const char* what;
        QString ca;
        QString address;
        QString reason;
    };
    // In the first case the server is right and the client's authority is wrong. In the second the
    // authority is the right one, but the address leads to the plaintext server.
    const QList<Case> cases = {
        {"certificate of another authority", otherCa, server_->address(),
         lead.arg(server_->address()) + QStringLiteral("el certificado del servidor no está firmado por la autoridad "
                                                       "indicada o no corresponde a su dirección")},
        {"server without TLS", cert_, plain.address(),
         lead.arg(plain.address()) + QStringLiteral("el servidor no usa TLS")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ztransport::ClientOptions tls;
        tls.tlsCaFile = c.ca;
        const Outcome refused =
            OutcomeOf([&] { remoteLogin(QStringLiteral("ADMIN"), servertest::kAdminPassword, tls, c.address); });
        EXPECT_EQ(refused.message.toStdString(), c.reason.toStdString());
    }
}

} // namespace
} // namespace remotetest
