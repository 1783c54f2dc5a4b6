// Leaves frm_nmresce.png in the build directory: the main form with a
// request selected, for a look at the screen.

#include "tests/forms/FormaFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/ScrollBox.h"

#include <QDir>
#include <QImage>
#include <QSet>

namespace formtest {
namespace {

QString CarpetaDeSalida()
{
    const QString binario = qEnvironmentVariable("ZELVAR_BINARY_DIR");
    return binario.isEmpty() ? QDir::currentPath() : binario;
}

QRect RegionDe(const TControl* control, const TControl* forma)
{
    return QRect(control->Widget()->mapTo(forma->Widget(), QPoint(0, 0)), control->Widget()->size());
}

int Colores(const QImage& imagen, const QRect& region)
{
    QSet<QRgb> colores;
    for (int y = region.top(); y <= region.bottom(); y += 2)
        for (int x = region.left(); x <= region.right(); x += 2)
            colores.insert(imagen.pixel(x, y));
    return static_cast<int>(colores.size());
}

TEST_F(FormaTest, GrabsTheFormWithARequestSelected)
{
    TFrmNmResce* f = CrearForma();
    IrA(1);
    f->Show();

    const QImage imagen = f->Widget()->grab().toImage();
    const QString ruta = QDir(CarpetaDeSalida()).filePath(QStringLiteral("frm_nmresce.png"));
    ASSERT_TRUE(imagen.save(ruta));

    // Both boxes lie whole inside the record view and show their content.
    const QRect vista = RegionDe(f->ScBFrm, f);
    for (const TControl* caja : {static_cast<const TControl*>(f->GrBEmpleado), static_cast<const TControl*>(f->GrBReserva)}) {
        SCOPED_TRACE(caja->Name().toStdString());
        const QRect region = RegionDe(caja, f);
        EXPECT_TRUE(vista.contains(region)) << "box reaches beyond the record view";
        EXPECT_GT(Colores(imagen, region), 8);
    }
    EXPECT_GT(Colores(imagen, RegionDe(f->DBGFrm, f)), 8);
}

} // namespace
} // namespace formtest
