#include "tests/suite/frm/FormaMaestroFixture.h"

#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/ScrollBox.h"
#include "tests/support/Screenshots.h"

#include <QImage>

class FormaMaestroScreenshotTest : public FormaMaestroFixture {};

// Leaves frm_forma_maestro.png in the build directory for a look at the layout.
TEST_F(FormaMaestroScreenshotTest, GrabsTheOpenMasterFormToPng)
{
    TFrmSample* form = MakeForm();
    form->SetClientWidth(838);
    form->SetClientHeight(543);
    form->Show();

    const QImage image = form->Widget()->grab().toImage();
    const QString path = zelvartest::ScreenshotPath(QStringLiteral("frm_forma_maestro.png"));
    ASSERT_TRUE(image.save(path));

    const QImage reread(path);
    ASSERT_EQ(reread.size(), form->Widget()->size());
    EXPECT_EQ(form->DBGFrm->RowCount(), 3);
    // The grid shows its rows and the record view holds the derived form's edit.
    EXPECT_GT(zelvartest::DistinctColours(reread, zelvartest::RegionIn(form->DBGFrm, form)), 8);
    EXPECT_GT(form->ScBFrm->Height(), 150);
    EXPECT_GT(form->DBGFrm->Height(), 120);
}
