// Another clerk's host on the same remote server: loads Vintrel.odzl, writes
// a note into the first request the module lists and posts it, then unloads.
//
// Usage: second_host <server> <note>, with the load's password in
// ZELVAR_PASSWORD. Prints "guardado" when the post went through, else
// "en edición", and then the main form's notice.

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/vcl/Application.h"
#include "tests/host/HostFixture.h"

#include <QApplication>
#include <cstdio>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "second_host: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return Fail("usage: second_host <server> <note>");
    ztransport::InstallRemoteServers({});
    if (!hosttest::Module::Get().IsLoaded())
        return Fail(qPrintable(hosttest::Module::Get().LoadError()));
    hosttest::LoadTexts texts;
    texts.server = QString::fromLocal8Bit(argv[1]);
    texts.password = qEnvironmentVariable("ZELVAR_PASSWORD");
    hosttest::Load(texts);
    TDataSet* requests = hosttest::Requests();
    if (!requests)
        return Fail("the module made no requests");
    requests->First();
    requests->Edit();
    requests->FieldByName(QStringLiteral("OBS_ERVA"))->SetAsString(QString::fromLocal8Bit(argv[2]));
    try {
        requests->Post();
    } catch (const Exception&) {
        // the notice says why
    }
    std::printf("%s\n%s\n", requests->State() == TDataSetState::Browse ? "guardado" : "en edición",
                hosttest::Notice().toUtf8().constData());
    if (requests->State() != TDataSetState::Browse)
        requests->Cancel();
    hosttest::Unload();
    return 0;
}
