// Report templates: read, run over a small dataset bound to every declared
// dataset name, and the first page painted.

#include "fuzz/FuzzInput.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "tests/report/MemoryDataset.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <list>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so this must
    // come first. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so the application outlives this call and serves every later input.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TReport report;
    try {
        report.LoadFromXml(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const Exception&) {
        return 0;
    }
    const QStringList fields{QStringLiteral("COD_EMPL"), QStringLiteral("NOM_EMPL"), QStringLiteral("VAL_RESE")};
    // A list never moves its elements, so the address handed to the report stays good while more
    // datasets are added. A vector could reallocate and leave it dangling.
    std::list<TMemoryDataset> dataSets;
    for (const QString& name : report.Template().DataSets()) {
        // The first column runs 1, 1, 2, so it both repeats and changes; the last row has a null
        // value.
        dataSets.emplace_back(name, fields,
                              QList<QVariantList>{{1, QStringLiteral("Ana"), 10.5}, {1, QStringLiteral("Luis"), 3.0},
                                                  {2, QStringLiteral("Eva"), QVariant()}});
        report.SetDataSet(name, &dataSets.back());
    }
    report.SetRunTime(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    try {
        report.PrepareReport();
    } catch (const Exception&) {
        return 0;
    }
    if (report.PreparedPageCount() > 0) {
        QImage image(64, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        // At a quarter scale the 64 by 80 image covers 256 by 320 page units.
        painter.scale(0.25, 0.25);
        report.PaintPage(0, painter);
    }
    return 0;
}
