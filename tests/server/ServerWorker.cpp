// server_worker LOCATION USER: one client of the server in a process of its
// own, for the tests of many clients at once. Reads the password as the first
// line of standard input, logs in and says "ready", then follows the
// commands of the next lines, answering one line each:
//   insert COMPANY N   N new requests with sequence 0: "ok SEQUENCE" or "error MESSAGE" each, then "done"
//   read SEQUENCE      keeps the request of company 1 as now stored: "ready"
//   post VALUE         posts VAL_RESE = VALUE over the kept request: "ok" or "error MESSAGE"

#include "platform/protocol/AppServer.h"
#include "platform/rtl/Exceptions.h"
#include "server/Registration.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

const QStringList kInsertColumns = {"ACT_USUA", "ACT_HORA", "COD_EMPR", "COD_EMPL", "RMT_COCE", "VAL_RESE", "COD_RETI"};

class Worker {
public:
    Worker(zdb::IAppServer& server, QTextStream& out) : server_(server), out_(out) {}

    void insert(int company, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QVariantList values = {QStringLiteral("CARGA"), QDateTime::currentDateTime(), company, 5001.0, 0,
                                         double(i), QStringLiteral("3")};
            const zdb::ApplyResult result = apply({zdb::ChangeKind::Insert, kInsertColumns, {}, values});
            answer(result.ok ? QStringLiteral("ok %1").arg(result.assigned.value(QStringLiteral("RMT_COCE")).toInt())
                             : QStringLiteral("error ") + result.error);
        }
        answer(QStringLiteral("done"));
    }

    void read(int sequence)
    {
        zdb::ProviderRequest request{QStringLiteral("SELECT * FROM NM_RESCE WHERE COD_EMPR = 1 AND RMT_COCE = :seq"),
                                     {{QStringLiteral("seq"), zdb::ParamType::Integer, sequence}}};
        kept_ = server_.provider(QStringLiteral("DtsPNmResce"))->fetch(request);
        answer(kept_.rows.size() == 1 ? QStringLiteral("ready") : QStringLiteral("error no row"));
    }

    void post(double value)
    {
        const QStringList names = kept_.columnNames();
        QVariantList changed = kept_.rows.value(0);
        changed[names.indexOf(QStringLiteral("VAL_RESE"))] = value;
        const zdb::ApplyResult result = apply({zdb::ChangeKind::Update, names, kept_.rows.value(0), changed});
        answer(result.ok ? QStringLiteral("ok") : QStringLiteral("error ") + result.error);
    }

private:
    zdb::ApplyResult apply(const zdb::RowChange& change)
    {
        return server_.provider(QStringLiteral("DtsPNmResce"))->apply({change}).value(0);
    }
    void answer(const QString& line)
    {
        out_ << line << Qt::endl;
    }

    zdb::IAppServer& server_;
    QTextStream& out_;
    zdb::RowSet kept_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() != 3) {
        out << "error usage" << Qt::endl;
        return 2;
    }
    try {
        QTextStream in(stdin);
        const QString password = in.readLine();
        znmresce::RegisterServerClass();
        auto server = zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), {},
                                                             {{}, {}, args[1], args[2], password});
        Worker worker(*server, out);
        out << "ready" << Qt::endl;
        QString line;
        while (in.readLineInto(&line)) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() == 3 && words[0] == QLatin1String("insert"))
                worker.insert(words[1].toInt(), words[2].toInt());
            else if (words.size() == 2 && words[0] == QLatin1String("read"))
                worker.read(words[1].toInt());
            else if (words.size() == 2 && words[0] == QLatin1String("post"))
                worker.post(words[1].toDouble());
            else
                out << "error unknown command" << Qt::endl;
        }
    } catch (const Exception& e) {
        out << "error " << e.Message() << Qt::endl;
        return 1;
    }
    return 0;
}
