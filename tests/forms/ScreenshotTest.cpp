// Leaves frm_nmresce.png in the build directory: the main form with a
// request selected, for a look at the screen.

#include "tests/forms/MainFormFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/ScrollBox.h"

#include "tests/support/Screenshots.h"

#include <QImage>

namespace formtest {
namespace {

using zelvartest::DistinctColours;
using zelvartest::RegionIn;

TEST_P(MainFormTest, GrabsTheFormWithARequestSelected)
{
    TFrmNmResce* f = MakeForm();
    GoTo(1);
    f->Show();

    const QImage image = f->Widget()->grab().toImage();
    const QString path = zelvartest::ScreenshotPath(QStringLiteral("frm_nmresce.png"));
    ASSERT_TRUE(image.save(path));

    // Both boxes lie whole inside the record view and show their content.
    const QRect view = RegionIn(f->ScBFrm, f);
    for (const TControl* box : {static_cast<const TControl*>(f->GrBEmpleado), static_cast<const TControl*>(f->GrBReserva)}) {
        SCOPED_TRACE(box->Name().toStdString());
        const QRect region = RegionIn(box, f);
        EXPECT_TRUE(view.contains(region)) << "box reaches beyond the record view";
        EXPECT_GT(DistinctColours(image, region), 8);
    }
    EXPECT_GT(DistinctColours(image, RegionIn(f->DBGFrm, f)), 8);
}

} // namespace
} // namespace formtest
