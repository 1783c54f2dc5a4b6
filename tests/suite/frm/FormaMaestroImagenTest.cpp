#include "tests/suite/frm/FormaMaestroFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/ScrollBox.h"
#include "tests/support/Screenshots.h"

#include <QImage>

class FormaMaestroImagenTest : public FormaMaestroFixture {};

// Leaves frm_forma_maestro.png in the build directory for a look at the layout.
TEST_F(FormaMaestroImagenTest, GrabsTheOpenMasterFormToPng)
{
    TFrmPrueba* forma = CrearForma();
    forma->SetClientWidth(838);
    forma->SetClientHeight(543);
    forma->Show();

    const QImage imagen = forma->Widget()->grab().toImage();
    const QString ruta = zelvartest::ScreenshotPath(QStringLiteral("frm_forma_maestro.png"));
    ASSERT_TRUE(imagen.save(ruta));

    const QImage leida(ruta);
    ASSERT_EQ(leida.size(), forma->Widget()->size());
    EXPECT_EQ(forma->DBGFrm->RowCount(), 3);
    // The grid shows its rows and the record view holds the derived form's edit.
    EXPECT_GT(zelvartest::DistinctColours(leida, zelvartest::RegionIn(forma->DBGFrm, forma)), 8);
    EXPECT_GT(forma->ScBFrm->Height(), 150);
    EXPECT_GT(forma->DBGFrm->Height(), 120);
}
