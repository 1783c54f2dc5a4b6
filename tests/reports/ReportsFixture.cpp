#include "tests/reports/ReportsFixture.h"
#include "tests/support/StandInMainForm.h"

#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace reportstest {

namespace {

// Used twice, for the database user and for the login, which must agree.
const QString kPassword = QStringLiteral("clave-de-prueba");

QByteArray LogoBmp()
{
    // 120 x 75 has the 8:5 shape of a 40 x 25 frame. Red runs from 30 to 149 and blue stays at
    // 160, so a test can recognise the logo by its blue.
    QImage logo(120, 75, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(30 + x, 80 + y, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// Company 7 with its employees and withdrawal reasons; company 3 reuses an
// employee code under another name. Requests come with each test.
const char* kFixture[] = {
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('PRUEBA', 'Usuario de prueba', 'A', 1001)",
    "INSERT INTO GN_EMPRE VALUES (3, 'Empresa Tres', 300300300, NULL)",
    "INSERT INTO BI_EMPLE VALUES (7, 1001, 'Pérez Gómez', 'Ana María', 'E1001')",
    "INSERT INTO BI_EMPLE VALUES (7, 1002, 'Ruiz', 'Luis', 'E1002')",
    "INSERT INTO BI_EMPLE VALUES (7, 1003, NULL, NULL, 'E1003')",
    "INSERT INTO BI_EMPLE VALUES (3, 1001, 'Otra Persona', 'Carlos', 'X3001')",
    "INSERT INTO NM_MRETI VALUES (7, '01', 'Renuncia voluntaria')",
    "INSERT INTO NM_MRETI VALUES (7, '02', 'Pensión')",
};

} // namespace

void ReportsFixture::SetUpOn(zelvartest::Backend backend)
{
    // Without a database the set-up ends here with the pointers still null, which TearDown copes
    // with.
    zelvartest::MakeTestDatabase(backend, database_, QStringLiteral("nmresce.db"));
    if (!database_)
        return;
    path_ = database_->location();
    database_->ExecAll(kFixture);
    Exec(QStringLiteral("INSERT INTO GN_EMPRE VALUES (7, 'Empresa Siete S.A.', 800700700, ?)"), {LogoBmp()});
    database_->SetPassword(kUser, kPassword);
    znmresce::RegisterServerClass();

    Application()->SetTag(kCompany);
    gStCodiUsua = kUser;
    Application()->CreateForm(DtmNmResce);

    const zelvartest::StandInMainForm mainForm = zelvartest::OpenStandInMainForm(
        QString::fromLatin1(znmresce::kServerProgId), zdb::ServerLogin{{}, {}, path_, kUser, kPassword});
    mainForm_ = mainForm.form;
    connection_ = mainForm.connection;

    // A fixed run time lets tests expect the literal date and hour.
    dm()->frxRNmResce->SetRunTime(kRunTime);
    dm()->frxRNmResce->OnPreview = [this](TReportPreview& preview) {
        ++previews_;
        if (inPreview_)
            inPreview_(preview);
        // Queued, so that the preview is accepted by its own event loop, after the hook has
        // returned.
        QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
    };
}

void ReportsFixture::TearDown()
{
    // The data module goes before the main form, which owns the connection.
    delete DtmNmResce;
    DtmNmResce = nullptr;
    delete mainForm_;
    Application()->SetTag(0);
    gStCodiUsua.clear();
}

void ReportsFixture::Exec(const QString& sql, const QVariantList& values)
{
    database_->Exec(sql, values);
}

void ReportsFixture::AddRequest(int sequence, const QVariant& employee, const QString& contract, const QString& withdrawal,
                             double value)
{
    // The reservation date is a literal between contract and sequence, so the bound values skip
    // it. An invalid employee becomes a typed null.
    Exec(QStringLiteral("INSERT INTO NM_RESCE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, FEC_RESE,"
                        " RMT_COCE, VAL_RESE, COD_RETI, FEC_EXPI, EST_SOLI, FEC_APRO, OBS_ERVA)"
                        " VALUES ('OTRO', '2024-01-10 08:00:00.000', 'A', ?, ?, ?, '2024-01-09 00:00:00.000', ?, ?, ?,"
                        " '2024-07-01 00:00:00.000', 'S', NULL, 'Solicitud')"),
         {kCompany, employee.isValid() ? employee : QVariant(QMetaType(QMetaType::Double)), contract, sequence, value,
          withdrawal});
}

void ReportsFixture::OpenCompany()
{
    dm()->QryGnEmpre->Close();
    dm()->QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(kCompany);
    dm()->QryGnEmpre->Open();
}

void ReportsFixture::Print(const std::function<void(TReportPreview&)>& inPreview)
{
    // Held only during Imprimir, as the callback may capture the caller's locals.
    inPreview_ = inPreview;
    dm()->Imprimir();
    inPreview_ = {};
}

bool Matches(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern).match(text).hasMatch();
}

} // namespace reportstest
