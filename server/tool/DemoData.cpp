/*
 * Fills a database with a repeatable demo data set through one DemoWriter, which sends its rows
 * through a single insert helper. Companies and suite-wide rows go first, then each company's
 * reasons, employees with contracts, and requests. Requests gather workflow case numbers in a
 * shared list that is written out after the last company. Random values come from one seeded
 * generator, so the order of the calls is part of the result: an added, removed or moved draw
 * changes the values drawn after it.
 */
#include "server/tool/DemoData.h"

#include "server/Database.h"

#include "platform/rtl/Exceptions.h"
#include "server/DateText.h"
#include "server/EngineErrors.h"
#include "server/PasswordHash.h"
#include "server/RequestSequence.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>

namespace znmresce {

namespace {

using Row = QList<QPair<QString, QVariant>>;

// The name list in writeCompanies has one entry per company, so raising this count needs more
// names there.
constexpr int kCompanies = 3;
constexpr int kEmployeesPerCompany = 20;
// Must stay at 100 or less for case numbers to be unique: with 120, request 120 of company 1 and
// request 20 of company 2 would both get case 220.
constexpr int kRequestsPerCompany = 100;
// Dates in the data are day offsets from this moment, not from today: date(-30) is 2023-12-16 at
// 08:00.
const QDateTime kBase(QDate(2024, 1, 15), QTime(8, 0));

class DemoWriter {
public:
    DemoWriter(QSqlDatabase& db, const QString& password) : db_(db), password_(password), random_(20240115) {}

    void writeAll()
    {
        writeCompanies();
        writeSuiteData();
        for (int company = 1; company <= kCompanies; ++company) {
            writeReasons(company);
            writeEmployees(company);
            writeRequests(company);
        }
        writeWorkflowCases();
        // Runs last, when the requests, numbered from 1 in each company, are already stored.
        SeedRequestSequences(db_);
    }

private:
    // Values are bound, but the table and column names become part of the SQL text, so they must
    // be fixed names from this code. A failed insert throws with the table's name and ends the
    // whole load.
    void insert(const QString& table, const Row& row)
    {
        QStringList names, marks;
        for (const auto& [name, value] : row) {
            names.append(name);
            marks.append(QStringLiteral("?"));
        }
        const QString action = QStringLiteral("Error al cargar los datos de demostración en %1").arg(table);
        QSqlQuery query = PrepareOrThrow(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                         action);
        // Marks were added in row order, so position i belongs to the i-th column; a null QVariant
        // is stored as NULL.
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i).second);
        ExecOrThrow(query, action);
    }

    // Both ends are included: bounded leaves out its upper limit, hence the + 1, and pick(0, 2)
    // gives 0, 1 or 2.
    int pick(int from, int to) { return int(random_.bounded(from, to + 1)); }
    QString date(int daysFromBase) { return ToDateText(kBase.addDays(daysFromBase)); }
    // Calendar dates (reserve, approval, expiry, contract dates) carry no time of day.
    QString day(int daysFromBase) { return ToDateText(QDateTime(kBase.date().addDays(daysFromBase), QTime(0, 0))); }

    void writeCompanies()
    {
        static const char* names[] = {"Industrias Andinas S.A.", "Comercializadora del Valle Ltda.",
                                      "Servicios Integrales del Caribe S.A.S."};
        for (int company = 1; company <= kCompanies; ++company) {
            // The tax number is derived from the company number: company 1 gets 861234567.
            insert(QStringLiteral("GN_EMPRE"), {{"COD_EMPR", company},
                                                {"NOM_EMPR", QString::fromUtf8(names[company - 1])},
                                                {"NIT_EMPR", 860000000.0 + company * 1234567},
                                                {"BMP_REPO", DemoLogoPng(company)}});
            insert(QStringLiteral("GN_WEBSE"), {{"ACT_USUA", "ADMIN"}, {"ACT_HORA", date(-30)}, {"ACT_ESTA", "A"},
                                                {"COD_EMPR", company}, {"TIP_SERV", "D"},
                                                {"WES_URLU", QStringLiteral("https://documentos.example/empresa%1").arg(company)},
                                                {"MAN_CONT", "N"}, {"MAN_PROX", "N"}});
            for (int protocol = 1; protocol <= 3; ++protocol)
                insert(QStringLiteral("NM_TPROT"), {{"COD_EMPR", company}, {"COD_PROT", protocol},
                                                    {"NOM_PROT", QStringLiteral("Protocolo de retiro %1").arg(protocol)}});
        }
    }

    void writeSuiteData()
    {
        insert(QStringLiteral("GN_DIGIF"),
               {{"COD_VARI", "Z0000030"}, {"NOM_VARI", QString::fromUtf8("Formato de fecha de la suite")},
                {"VAL_VARI", "dd/MM/yyyy"}});
        const QString hash = QString::fromLatin1(HashPassword(password_));
        // The two users point at the first employees of companies 1 and 2 (10001001 and 10002001),
        // whose rows are inserted only later by writeEmployees. Changing the code formula or the
        // insert order affects these links.
        insert(QStringLiteral("GN_USUAR"), {{"COD_USUA", "ADMIN"}, {"NOM_USUA", "Administrador"},
                                            {"TIP_USUA", "A"}, {"COD_EMPL", employeeCode(1, 1)}, {"PAS_HASH", hash}});
        insert(QStringLiteral("GN_USUAR"), {{"COD_USUA", "CONSULTA"}, {"NOM_USUA", QString::fromUtf8("Usuario de consulta")},
                                            {"TIP_USUA", "U"}, {"COD_EMPL", employeeCode(2, 1)},
                                            {"PAS_HASH", QString::fromLatin1(HashPassword(password_))}});
        insert(QStringLiteral("GN_PROGR"), {{"COD_PROG", "ZNmContr"}, {"PAT_PROG", "C:\\Zelvar\\Ruxo\\nm\\ZNmContr.exe"}});
        insert(QStringLiteral("GN_PROGR"), {{"COD_PROG", "ZNmMreti"}, {"PAT_PROG", "C:\\Zelvar\\Ruxo\\nm\\ZNmMreti.exe"}});
        insert(QStringLiteral("GN_PROGR"),
               {{"COD_PROG", "ZBiEmple"}, {"PAT_PROG", "C:\\Zelvar\\Ruxo\\Base Empleados\\ZBiEmple.exe"}});
    }

    void writeReasons(int company)
    {
        static const char* reasons[] = {"Renuncia voluntaria", "Terminación de contrato", "Despido con justa causa",
                                        "Despido sin justa causa", "Pensión de vejez", "Pensión de invalidez",
                                        "Mutuo acuerdo", "Fallecimiento", "Vencimiento del término",
                                        "Liquidación de la empresa", "Periodo de prueba", "Abandono del cargo"};
        // The limit matches the twelve texts above, and the codes run from "1" to "12";
        // writeRequests draws its reason from the same range, so the two must change together.
        for (int i = 0; i < 12; ++i)
            insert(QStringLiteral("NM_MRETI"), {{"COD_EMPR", company}, {"COD_RETI", QString::number(i + 1)},
                                                {"NOM_RETI", QString::fromUtf8(reasons[i])}});
    }

    // Leaves three digits for the index, so codes of different companies stay apart while it is
    // below 1000: company 2, index 3 gives 10002003. Other rows recompute the code instead of
    // looking it up.
    static double employeeCode(int company, int index) { return 10000000.0 + company * 1000 + index; }

    void writeEmployees(int company)
    {
        static const char* given[] = {"Ana María", "Carlos", "Luisa", "Jorge", "Paula", "Andrés", "Camila",
                                      "Julián", "Valentina", "Felipe", "Sofía", "Mateo", "Daniela", "Santiago"};
        static const char* surnames[] = {"García López", "Rodríguez Pérez", "Martínez Gómez", "Hernández Díaz",
                                         "Ramírez Torres", "Castro Vargas", "Moreno Rojas", "Jiménez Ortiz",
                                         "Suárez Muñoz", "Restrepo Cárdenas", "Ospina Rincón", "Salazar Mejía"};
        // Every employee gets one contract numbered with C, which writeRequests relies on.
        // Employee 3 of company 1 has internal code E10003 and contract C1-003.
        for (int i = 1; i <= kEmployeesPerCompany; ++i) {
            const double code = employeeCode(company, i);
            insert(QStringLiteral("BI_EMPLE"),
                   {{"COD_EMPR", company}, {"COD_EMPL", code},
                    {"APE_EMPL", QString::fromUtf8(surnames[pick(0, 11)])},
                    {"NOM_EMPL", QString::fromUtf8(given[pick(0, 13)])},
                    {"COD_INTE", QStringLiteral("E%1%2").arg(company).arg(i, 4, 10, QLatin1Char('0'))}});
            // Employees 9 and 18 have just an inactive contract, which gives each company people
            // without an active one.
            const bool onlyInactive = i % 9 == 0;
            writeContract(company, code, QStringLiteral("C%1-%2").arg(company).arg(i, 3, 10, QLatin1Char('0')),
                          onlyInactive ? "I" : "A", -pick(200, 3000));
            // Employees 4, 8, 12, 16 and 20 also get an older inactive contract. It starts at
            // least 3100 days before the base date and the active one at most 3000, so the active
            // one is always the later start.
            if (!onlyInactive && i % 4 == 0)
                writeContract(company, code, QStringLiteral("H%1-%2").arg(company).arg(i, 3, 10, QLatin1Char('0')),
                              "I", -pick(3100, 6000));
        }
    }

    void writeContract(int company, double employee, const QString& number, const char* active, int startDay)
    {
        // One of three equally likely draws makes a fixed term. Such a contract expires 365 days
        // after its start; an open one has a NULL expiry.
        const bool fixedTerm = pick(0, 2) == 0;
        // An inactive contract ends 180 days after its start, while an active one has a NULL end
        // date. The latest start is 200 days before the base date, so every end lies in the past
        // of the data. Salaries run from 1300000 to 4300000 in steps of 50000.
        insert(QStringLiteral("NM_CONTR"),
               {{"nro_cont", number}, {"ind_acti", active}, {"TIP_SALA", "F"}, {"tip_remu", "M"},
                {"tip_cont", fixedTerm ? "F" : "I"}, {"man_turn", "N"}, {"ind_sind", "N"},
                {"cod_carg", QStringLiteral("CAR%1").arg(pick(1, 20), 3, 10, QLatin1Char('0'))},
                {"for_pago", "T"}, {"tip_pago", "Q"}, {"reg_cesa", "N"},
                {"cod_empl", employee}, {"sue_basi", 1300000.0 + pick(0, 60) * 50000.0}, {"por_remu", 100.0},
                {"cod_tnom", 1}, {"cod_empr", company}, {"cod_ccos", pick(1, 9)}, {"cod_niv1", company},
                {"cod_niv2", pick(1, 5)}, {"fec_ingr", day(startDay)}, {"fec_cont", day(startDay)},
                {"fec_venc", fixedTerm ? QVariant(day(startDay + 365)) : QVariant()},
                {"fec_deja", QString::fromLatin1(active) == QLatin1String("I") ? QVariant(day(startDay + 180)) : QVariant()}});
    }

    // Spreads the states by index instead of drawing them, so each one is sure to appear. Index 7
    // gives V, as do 30, 53, 76 and 99; the rest cycle through five letters, so index 2 gives A.
    static QString stateFor(int index)
    {
        static const char states[] = {'S', 'T', 'A', 'R', 'C'};
        return index % 23 == 7 ? QStringLiteral("V") : QString(QChar::fromLatin1(states[index % 5]));
    }

    void writeRequests(int company)
    {
        for (int seq = 1; seq <= kRequestsPerCompany; ++seq) {
            const int employee = pick(1, kEmployeesPerCompany);
            // Adding the company shifts the cycle, so the same request number has a different
            // state from one company to the next in most cases.
            const QString state = stateFor(seq + company);
            const int offset = -pick(0, 700);
            // About one request in four looks modified: another user, state M and a timestamp
            // three days after the request date.
            const bool edited = pick(0, 3) == 0;
            const int caseNumber = company * 100 + seq;
            // The contract number is rebuilt from the employee's index and must keep the format
            // used in writeEmployees. Only requests in state A carry an approval date, and only
            // each twentieth carries a case number.
            insert(QStringLiteral("NM_RESCE"),
                   {{"ACT_USUA", edited ? "CONSULTA" : "ADMIN"}, {"ACT_HORA", date(offset + (edited ? 3 : 0))},
                    {"ACT_ESTA", edited ? "M" : "A"}, {"COD_EMPR", company},
                    {"COD_EMPL", employeeCode(company, employee)},
                    {"NRO_CONT", QStringLiteral("C%1-%2").arg(company).arg(employee, 3, 10, QLatin1Char('0'))},
                    {"FEC_RESE", this->day(offset)}, {"RMT_COCE", seq}, {"VAL_RESE", 250000.0 + pick(0, 400) * 12500.0},
                    {"COD_RETI", QString::number(pick(1, 12))}, {"FEC_EXPI", this->day(offset + 90)}, {"EST_SOLI", state},
                    {"FEC_APRO", state == QLatin1String("A") ? QVariant(this->day(offset + 5)) : QVariant()},
                    {"OBS_ERVA", QString::fromUtf8("Solicitud de reserva de cesantías %1-%2").arg(company).arg(seq)},
                    {"CAS_CONT", seq % 20 == 0 ? QVariant(caseNumber) : QVariant()}});
            // The person responsible is drawn separately from the requester, though from the same
            // company. Company 1 adds cases 120, 140, 160, 180 and 200.
            if (seq % 20 == 0)
                caseNumbers_.append({caseNumber, employeeCode(company, pick(1, kEmployeesPerCompany))});
        }
    }

    void writeWorkflowCases()
    {
        for (const auto& [caseNumber, responsible] : caseNumbers_)
            insert(QStringLiteral("WF_NHTAR"), {{"CAS_CONT", caseNumber}, {"COD_RESP", responsible}, {"COD_FLUJ", 3}});
    }

    QSqlDatabase& db_;
    QString password_;
    QRandomGenerator random_;
    QList<QPair<int, double>> caseNumbers_;
};

} // namespace

// Opens no transaction of its own, so a caller that wants all or nothing has to hold one, as
// LoadDemoData does.
void InsertDemoData(QSqlDatabase& db, const QString& demoPassword)
{
    DemoWriter(db, demoPassword).writeAll();
}

void LoadDemoData(const QString& location, const QString& demoPassword)
{
    WriteInOneTransaction(location, [&](QSqlDatabase& db) { InsertDemoData(db, demoPassword); });
}

} // namespace znmresce
