// zelvar-host: the suite's host program. Loads the severance-reserve module,
// shows its main form inside the host's window and unloads it on close.

#include "host/HostWindow.h"
#include "host/ModuleLibrary.h"
#include "host/PasswordSource.h"
#include "platform/rtl/WideStrings.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

// The field order matters: ParseOptions fills this struct by position.
struct HostOptions {
    QString module, protocol, alias, server, user, company, extra, versionAndDate, screenshot, tlsCa;
    bool wide = false;
};

HostOptions ParseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host del módulo Reserva de Cesantías"));
    parser.addHelpOption();
    // The default is resolved from the program's own directory, so it does not depend on where the
    // host is started.
    const QString defaultModule = QDir(app.applicationDirPath()).filePath(QStringLiteral("../lib/Vintrel.odzl"));
    const QCommandLineOption module({"m", "module"}, "Module library.", "path", defaultModule);
    const QCommandLineOption protocol("protocol", "Communication protocol.", "name", "DCOM");
    const QCommandLineOption alias("alias", "Connection alias.", "name", "DBZelvar");
    const QCommandLineOption server({"s", "server"},
                                    "Application server: HOST:PORT of a znmresce-server, or the database file of "
                                    "an in-process server.",
                                    "server");
    const QCommandLineOption tlsCa("tls-ca", "CA certificates (PEM) that a remote server's certificate must chain "
                                             "to; given, the connection uses TLS.",
                                   "file");
    const QCommandLineOption user({"u", "user"}, "User code.", "code");
    const QCommandLineOption company({"c", "company"}, "Company code.", "code", "1");
    const QCommandLineOption extra("extra", "Extra parameters.", "text", "");
    const QCommandLineOption version("version-date", "Client version and date, \"version;date\".", "text",
                                     "1.0;2026-12-27");
    const QCommandLineOption wide("wide", "Load through the null-terminated wide-string entry.");
    const QCommandLineOption screenshot("screenshot", "Write a PNG of the module's window and exit.", "file");
    parser.addOptions({module, protocol, alias, server, tlsCa, user, company, extra, version, wide, screenshot});
    parser.process(app);
    // Neither option has a default, so a missing one ends the program with code 2; failures at run
    // time give code 1.
    if (!parser.isSet(server) || !parser.isSet(user)) {
        std::fprintf(stderr, "zelvar-host: --server and --user are required\n");
        std::exit(2);
    }
    // Must follow the declaration order of HostOptions. All members but the last are strings, so
    // two swapped values would still compile.
    return {parser.value(module), parser.value(protocol), parser.value(alias), parser.value(server),
            parser.value(user), parser.value(company), parser.value(extra), parser.value(version),
            parser.value(screenshot), parser.value(tlsCa), parser.isSet(wide)};
}

// COM strings the host owns for the length of the load call.
struct Bstr {
    explicit Bstr(const QString& s) : p(QStringToBstr(s)) {}
    ~Bstr() { SysFreeString(p); }
    BSTR p;
};

// Both entries take the same eight texts in the same order after a leading 0; only the string type
// differs. The strings stay alive until the call returns.
int32_t LoadModule(ModuleLibrary& module, const HostOptions& o, const QString& password)
{
    if (o.wide) {
        // Takes the string by reference, so the pointer leads into the caller's own QString and
        // not into a temporary that dies when the lambda returns.
        auto w = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
        return module.ZOpLoadDllW(0, w(o.protocol), w(o.alias), w(o.server), w(o.user), w(password), w(o.company),
                                  w(o.extra), w(o.versionAndDate));
    }
    const Bstr protocol(o.protocol), alias(o.alias), server(o.server), user(o.user), pass(password),
        company(o.company), extra(o.extra), version(o.versionAndDate);
    return module.ZOpLoadDll(0, protocol.p, alias.p, server.p, user.p, pass.p, company.p, extra.p, version.p);
}

// Shows the window, waits until it is on screen and saves what it draws. Returns false when the
// file cannot be written.
bool WriteScreenshot(HostWindow& window, const QString& file)
{
    window.show();
    // windowHandle() is null until the native window exists, hence the test before isExposed().
    // Each pass handles events for at most 50 ms.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more pass handles events still queued, such as paints, before the grab.
    QCoreApplication::processEvents();
    return window.grab().save(file, "PNG");
}

// Sets up the server side first, then asks for the password, loads the module and embeds its form.
// The form must be released before the module is unloaded, and the library is closed last, when
// the local objects go out of scope.
int Run(QApplication& app, const HostOptions& options)
{
    znmresce::RegisterServerClass();
    ztransport::ClientOptions remote;
    remote.tlsCaFile = options.tlsCa;
    ztransport::InstallRemoteServers(remote);
    Application(); // the application object shared with the module
    const QString password = ReadPassword(options.user);
    // An absolute path matters to dlopen: a bare "Vintrel.odzl" would be looked up in the library
    // search path, not in the current directory.
    ModuleLibrary module(QFileInfo(options.module).absoluteFilePath());
    // Declared after the module, so it is destroyed first; it keeps a reference to the module and
    // calls into it on resize.
    HostWindow window(module);
    window.Embed(LoadModule(module, options, password));

    int result = 0;
    if (!options.screenshot.isEmpty()) {
        if (!WriteScreenshot(window, options.screenshot)) {
            std::fprintf(stderr, "zelvar-host: could not write %s\n", qUtf8Printable(options.screenshot));
            result = 1;
        }
    } else {
        window.show();
        result = app.exec();
    }
    // Takes the form out of the window's children, so the window's destructor does not delete it
    // after the module has been unloaded.
    window.Release();
    module.ZOpUnLoadDll();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Lives outside the try block, so the application still exists while an exception unwinds the
    // widgets in Run.
    QApplication app(argc, argv);
    const HostOptions options = ParseOptions(app);
    try {
        return Run(app, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvar-host: %s\n", e.what());
        return 1;
    }
}
