#include "tests/suite/frm/FormaMaestroFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/ScrollBox.h"

#include <QDir>
#include <QImage>
#include <QSet>

namespace {

QString CarpetaDeSalida()
{
    const QString binario = qEnvironmentVariable("ZELVAR_BINARY_DIR");
    return binario.isEmpty() ? QDir::currentPath() : binario;
}

// Distinct colours of a region: a blank region has one or two.
int Colores(const QImage& imagen, const QRect& region)
{
    QSet<QRgb> colores;
    for (int y = region.top(); y <= region.bottom(); y += 2)
        for (int x = region.left(); x <= region.right(); x += 2)
            colores.insert(imagen.pixel(x, y));
    return static_cast<int>(colores.size());
}

} // namespace

class FormaMaestroImagenTest : public FormaMaestroFixture {};

// Leaves frm_forma_maestro.png in the build directory for a look at the layout.
TEST_F(FormaMaestroImagenTest, GrabsTheOpenMasterFormToPng)
{
    TFrmPrueba* forma = CrearForma();
    forma->SetClientWidth(838);
    forma->SetClientHeight(543);
    forma->Show();

    const QImage imagen = forma->Widget()->grab().toImage();
    const QString ruta = QDir(CarpetaDeSalida()).filePath(QStringLiteral("frm_forma_maestro.png"));
    ASSERT_TRUE(imagen.save(ruta));

    const QImage leida(ruta);
    ASSERT_EQ(leida.size(), forma->Widget()->size());
    EXPECT_EQ(forma->DBGFrm->RowCount(), 3);
    // The grid shows its rows and the record view holds the derived form's edit.
    const QRect grid(forma->DBGFrm->Widget()->mapTo(forma->Widget(), QPoint(0, 0)), forma->DBGFrm->Widget()->size());
    EXPECT_GT(Colores(leida, grid), 8);
    EXPECT_GT(forma->ScBFrm->Height(), 150);
    EXPECT_GT(forma->DBGFrm->Height(), 120);
}
