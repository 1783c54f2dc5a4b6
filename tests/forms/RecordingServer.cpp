/*
 * Puts a recording layer between the client and the real application server. The registry holds
 * MakeServer as its factory, which notes the form settings, checks the login and wraps the real
 * data module in a Recorder. That wrapper forwards to the real server and logs into the single
 * RecordingServer returned by Recording(). Tests set failure, answer or rewrittenUser there before
 * a call and read the log afterwards; the state outlives any one server and stays until Reset.
 */
#include "tests/forms/RecordingServer.h"

#include "data/DNmResce.h"
#include "forms/UNmResce.h"
#include "platform/protocol/AppServer.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "server/Registration.h"
#include "server/SqlBackend.h"
#include "server/Users.h"
#include "server/ZNmResceDmr.h"

#include <memory>

namespace formtest {

namespace {

const QString kPathsMethod = QStringLiteral("BuscarPathProgramaArreglo");

class Recorder : public zdb::IAppServer {
public:
    explicit Recorder(std::unique_ptr<zdb::IAppServer> real) : real_(std::move(real)) {}

    zdb::IProvider* provider(const QString& name) override { return real_->provider(name); }

    void invoke(const QString& method, QVariantList& args) override
    {
        RecordingServer& s = Recording();
        // args is copied before the call goes on, so later changes to it don't reach received, and
        // a call that throws still leaves an entry, with returned empty.
        s.calls.append(Call{method, args, {}});
        const bool isPaths = method.compare(kPathsMethod, Qt::CaseInsensitive) == 0;
        if (isPaths && s.failure)
            throw Exception(*s.failure);
        real_->invoke(method, args);
        // Index 4 is argument 5, so args must hold at least five entries. The real server has
        // already run; only what the caller gets back changes.
        if (isPaths && s.answer)
            args[4] = *s.answer;
        if (isPaths && s.rewrittenUser)
            args[3] = *s.rewrittenUser;
        // Copied after the replacements, so returned shows what the caller gets.
        s.calls.last().returned = args;
    }

private:
    std::unique_ptr<zdb::IAppServer> real_;
};

void NoteSettings()
{
    AtConnect& note = Recording().atConnect;
    note.connected = true;
    note.programName = gStNombProg;
    note.parameter = gByParametro;
    note.keyField = gStCampoLlave;
    // Both globals may be null at this moment; the flags then come out false instead of a null
    // pointer being followed.
    TDataSet* requests = DtmNmResce ? DtmNmResce->QryNmResce : nullptr;
    note.sourceBound = FrmNmResce && requests && FrmNmResce->dtsFrm->DataSet() == requests;
    note.qbeBound = FrmNmResce && requests && FrmNmResce->DBQbe1->Dataset() == requests;
}

// The real server made from its own parts: its database, its login check
// and its data module.
std::unique_ptr<zdb::IAppServer> MakeServer(const zdb::ServerLogin& login)
{
    NoteSettings();
    std::unique_ptr<znmresce::ISqlBackend> backend = znmresce::OpenSqlBackend(login.location);
    // Checked before the backend is moved into the data module, because backend is empty after the
    // move.
    if (!znmresce::AuthenticateUser(backend->writer(), login.user, login.password))
        throw Exception(QStringLiteral("Usuario o contraseña no válidos"));
    return std::make_unique<Recorder>(std::make_unique<znmresce::ZNmResceDmr>(std::move(backend)));
}

} // namespace

QList<Call> RecordingServer::PathCalls() const
{
    QList<Call> paths;
    for (const Call& call : calls)
        if (call.method == kPathsMethod)
            paths.append(call);
    return paths;
}

RecordingServer& Recording()
{
    static RecordingServer server;
    return server;
}

void RegisterRecordingServer()
{
    zdb::ServerRegistry::instance().registerClass(QString::fromLatin1(znmresce::kServerProgId),
                                                  QString::fromLatin1(znmresce::kServerClassGuid), MakeServer);
}

} // namespace formtest
