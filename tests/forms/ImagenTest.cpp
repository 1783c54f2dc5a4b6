// Leaves frm_nmresce.png in the build directory: the main form with a
// request selected, for a look at the screen.

#include "tests/forms/FormaFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/ScrollBox.h"

#include "tests/support/Screenshots.h"

#include <QImage>

namespace formtest {
namespace {

using zelvartest::DistinctColours;
using zelvartest::RegionIn;

TEST_F(FormaTest, GrabsTheFormWithARequestSelected)
{
    TFrmNmResce* f = CrearForma();
    IrA(1);
    f->Show();

    const QImage imagen = f->Widget()->grab().toImage();
    const QString ruta = zelvartest::ScreenshotPath(QStringLiteral("frm_nmresce.png"));
    ASSERT_TRUE(imagen.save(ruta));

    // Both boxes lie whole inside the record view and show their content.
    const QRect vista = RegionIn(f->ScBFrm, f);
    for (const TControl* caja : {static_cast<const TControl*>(f->GrBEmpleado), static_cast<const TControl*>(f->GrBReserva)}) {
        SCOPED_TRACE(caja->Name().toStdString());
        const QRect region = RegionIn(caja, f);
        EXPECT_TRUE(vista.contains(region)) << "box reaches beyond the record view";
        EXPECT_GT(DistinctColours(imagen, region), 8);
    }
    EXPECT_GT(DistinctColours(imagen, RegionIn(f->DBGFrm, f)), 8);
}

} // namespace
} // namespace formtest
