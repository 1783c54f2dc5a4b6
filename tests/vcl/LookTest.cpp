/*
 * Checks what the controls look like: colour and font conversion, a rendered form, alignment,
 * scrolling and tab order. The conversion tests compare plain values, while the others build a
 * form in memory and read back geometry, pixels or Qt's focus chain. The rendered form is also
 * saved as a picture, so it can be looked at.
 */
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"
#include "tests/support/Screenshots.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(Colors, SystemColoursCarryTheFlagAndIndexAndMapToTheClassicPalette)
{
    struct Case {
        TColor color;
        uint32_t encoded;
        QColor rgb;
    };
    // System colours carry 0xFF in the top byte and their index in the low one, so they need the
    // palette to become RGB. The others hold blue, green and red from high to low: clNavy,
    // 0x00800000, is blue 128, and clMaroon, 0x00000080, is red 128.
    const Case cases[] = {
        {clWindow, 0xFF000005u, QColor(255, 255, 255)},
        {clActiveBorder, 0xFF00000Au, QColor(212, 208, 200)},
        {clInactiveBorder, 0xFF00000Bu, QColor(212, 208, 200)},
        {clHighlight, 0xFF00000Du, QColor(10, 36, 106)},
        {clBtnFace, 0xFF00000Fu, QColor(212, 208, 200)},
        {clInfoBk, 0xFF000018u, QColor(255, 255, 225)},
        {clNavy, 0x00800000u, QColor(0, 0, 128)},
        {clSilver, 0x00C0C0C0u, QColor(192, 192, 192)},
        {clWhite, 0x00FFFFFFu, QColor(255, 255, 255)},
        {clMaroon, 0x00000080u, QColor(128, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(c.color), c.encoded);
        EXPECT_EQ(ToQColor(c.color), c.rgb) << std::hex << c.encoded;
    }
    // clDefault stands for no particular colour, so the result is an invalid QColor instead of
    // some substitute such as black.
    EXPECT_FALSE(ToQColor(clDefault).isValid());
}

TEST(Fonts, HeightAndSizeConvertAt96Dpi)
{
    TFont font;
    // At 96 dpi, 11 pixels are 11 * 72 / 96 = 8.25 points, which gives size 8. Reading the height
    // back still gives -11.
    font.SetHeight(-11);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Height(), -11);
    font.SetName("Arial");
    font.SetStyle(fsBold | fsItalic);
    const QFont q = font.ToQFont();
    EXPECT_EQ(q.family(), "Arial");
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_EQ(q.pointSize(), 8);
}

// Supplies a non-null picture both for the speed button and for the PNG data loaded into the
// image.
QPixmap Glyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    return pixmap;
}

TEST(Look, SmallFormGrabsToANonEmptyPicture)
{
    TForm form;
    form.SetCaption("Reserva");
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(360);
    form.SetClientHeight(200);
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    box->SetCaption("  Reserva  ");
    box->SetBounds(8, 8, 344, 120);
    auto* label = new TLabel(&form);
    label->SetParent(box);
    label->SetCaption("Fecha Reserva");
    label->SetLeft(10);
    label->SetTop(20);
    label->Font().SetColor(clNavy);
    auto* edit = new TEdit(&form);
    edit->SetParent(box);
    edit->SetBounds(10, 36, 90, 21);
    // The pixel check below reads this colour at x = 8 + 10 + 45 = 63 and y = 8 + 36 + 3 = 47,
    // halfway across the edit and three pixels below its top. Moving the box or the edit is
    // harmless, but a thicker frame or higher text could cover that point.
    edit->SetColor(clActiveBorder);
    edit->SetText("01/02/2025");
    auto* date = new TSpeedButton(&form);
    date->SetParent(box);
    date->SetBounds(102, 36, 21, 21);
    date->SetFlat(true);
    date->SetGlyph(Glyph());
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(bvLowered);
    panel->SetBounds(8, 136, 200, 56);
    auto* image = new TImage(&form);
    image->SetParent(panel);
    image->SetBounds(4, 4, 48, 48);
    image->SetStretch(true);
    QByteArray png;
    // The buffer writes into png and must be open before the image is saved to it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Glyph().toImage().save(&buffer, "PNG");
    EXPECT_TRUE(image->Picture().LoadFromData(png));
    // A failed load returns false and leaves the earlier picture in place, as the next check
    // shows.
    EXPECT_FALSE(image->Picture().LoadFromData("not a picture"));
    EXPECT_FALSE(image->Picture().Empty());
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption("Aceptar");
    ok->SetBounds(260, 160, 92, 29);

    // grab renders the widget without showing it on screen. The picture has the client size, so no
    // window frame is included.
    const QImage shot = form.Widget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(360, 200));
    // The edit shows the active-border grey.
    EXPECT_EQ(QColor(shot.pixel(box->Left() + edit->Left() + 45, box->Top() + edit->Top() + 3)).rgb() & 0xFFFFFF,
              ToQColor(clActiveBorder).rgb() & 0xFFFFFF);
    // save returns false if the file cannot be written, which fails the test.
    EXPECT_TRUE(shot.save(zelvartest::ScreenshotPath(QStringLiteral("vcl_small_form.png"))));
}

TEST(Look, ScrollBoxGrowsWithItsChildrenAndAlignFillsTheClientArea)
{
    TForm form;
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    auto* top = new TPanel(&form);
    top->SetParent(&form);
    top->SetHeight(40);
    top->SetAlign(alTop);
    auto* scroll = new TScrollBox(&form);
    scroll->SetParent(&form);
    // Takes what the top panel leaves: 200 - 40 = 160 pixels high, starting at 40.
    scroll->SetAlign(alClient);
    auto* far = new TLabel(&form);
    far->SetParent(scroll);
    far->SetBounds(10, 500, 50, 15);
    EXPECT_EQ(top->Width(), 300);
    EXPECT_EQ(scroll->Top(), 40);
    EXPECT_EQ(scroll->Height(), 160);
    // The label ends at 500 + 15 = 515, so the inner widget must reach at least that far although
    // only 160 pixels are visible.
    EXPECT_GE(scroll->ClientWidget()->height(), 515);
}

// The next widget Tab reaches (Qt keeps non-focusable widgets in the chain).
QWidget* NextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    // The focus chain is a ring, so the walk ends at the starting widget if no other one accepts
    // Tab, and that widget is returned.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

TEST(Look, TabOrderSetsQtsFocusChain)
{
    TForm form;
    auto* a = new TEdit(&form);
    auto* b = new TEdit(&form);
    auto* c = new TEdit(&form);
    for (TEdit* e : {a, b, c})
        e->SetParent(&form);
    // Moving c to the front shifts the others back, so the order a, b, c becomes c, a, b. The last
    // check also covers the wrap from b to c.
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    EXPECT_EQ(NextTabStop(c->Widget()), a->Widget());
    EXPECT_EQ(NextTabStop(a->Widget()), b->Widget());
    EXPECT_EQ(NextTabStop(b->Widget()), c->Widget());
}

} // namespace
