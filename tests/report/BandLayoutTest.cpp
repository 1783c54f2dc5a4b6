/*
 * Checks how a report band is laid out once its real data is known: text that needs more lines
 * grows, pushes down what lies under it and makes the band taller, while pictures are scaled into
 * their frame. Layout() loads the one template, feeds it a long text and an image, runs LayoutBand
 * and returns the band with a page made of its primitives. The tests then look up boxes on that
 * page by text or left edge and compare them with the template's coordinates, so moving an object
 * in the template changes the expected numbers too.
 */
#include "platform/report/BandLayout.h"
#include "platform/report/ReportXml.h"
#include "tests/report/ReportTestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// "grow" covers 0 to 30 across and 0 to 5 down. "overlapped", "never" and "below" share part of
// that width and lie lower; "beside" starts at 60 and does not. "fixed" shows the same field as
// "grow" but has no stretch.
const QByteArray kLayoutTemplate = R"(<report name="r">
  <datasets><dataset name="Ds"/></datasets>
  <page>
    <band name="b" kind="masterData" height="20" dataset="Ds">
      <text name="grow" left="0" top="0" width="30" height="5" fontSize="10" stretch="actualHeight">[Ds."LONG"]</text>
      <text name="overlapped" left="0" top="5" width="20" height="4" shift="whenOverlapped">overlapped</text>
      <text name="never" left="10" top="6" width="20" height="4" shift="never">never</text>
      <text name="beside" left="60" top="5" width="20" height="4">beside</text>
      <text name="below" left="20" top="12" width="20" height="4">below</text>
      <text name="tall" left="90" top="2" width="10" height="3" stretch="maxHeight" frame="all">tall</text>
      <text name="fixed" left="110" top="0" width="8" height="4">[Ds."LONG"]</text>
      <picture name="pic" left="130" top="0" width="40" height="10" dataset="Ds" field="IMG"/>
    </band>
  </page>
</report>)";

QByteArray PngOf(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// For boxes whose text comes from the data. "grow" and "overlapped" both start at 0, and the first
// match wins, so this relies on primitives keeping the template's order. The pointer leads into
// the page, which must outlive it.
const TTextBox* TextBoxAtLeft(const TPreparedPage& page, double left)
{
    for (const TPrimitive& p : page.Primitives)
        if (const auto* box = std::get_if<TTextBox>(&p))
            if (box->Bounds.left() == left)
                return box;
    ADD_FAILURE() << "no text box at " << left;
    // Callers need an ASSERT before using the result, as the recorded failure does not stop the
    // test.
    return nullptr;
}

struct LaidOut {
    TLaidOutBand band;
    TPreparedPage page;
};

LaidOut Layout(const QString& longText, const QVariant& image)
{
    const auto report = LoadReportTemplateXml(kLayoutTemplate);
    TBandValues values;
    // Every field except IMG yields the long text. The lambdas hold references to this function's
    // locals, which is enough because LayoutBand has finished with them before the return.
    values.FieldValue = [&](const TFieldReference& ref) {
        return ref.Field == QStringLiteral("IMG") ? image : QVariant(longText);
    };
    // Joins literal pieces as they are and looks up the rest as fields, so [Ds."LONG"] becomes
    // longText.
    values.Evaluate = [&](const TExpressionText& text) {
        QString out;
        for (const TExprSegment& s : text.Segments())
            out += s.Kind == TExprKind::Literal ? s.Text : values.FieldValue({s.DataSet, s.Field}).toString();
        return out;
    };
    LaidOut result;
    result.band = LayoutBand(report->Bands(0), values);
    result.page.Primitives = result.band.Primitives;
    return result;
}

TEST(BandLayout, GrownTextPushesOverlappedObjectsAndTheBand)
{
    const LaidOut laid = Layout(QStringLiteral("una dos tres cuatro cinco seis siete ocho nueve diez once doce trece"), {});
    const TTextBox* grow = TextBoxAtLeft(laid.page, 0);
    ASSERT_TRUE(grow);
    ASSERT_GE(grow->Lines.size(), 3);
    EXPECT_GT(grow->Bounds.height(), 5.0);
    // Joining the lines with spaces gives back the full text, so wrapping broke only between words
    // and lost none.
    EXPECT_EQ(grow->Lines.join(u' '), QStringLiteral("una dos tres cuatro cinco seis siete ocho nueve diez once doce trece"));
    const double growth = grow->Bounds.height() - 5.0;

    // Designed to start at 5, where "grow" was to end, so it now starts at the new bottom, 5 +
    // growth.
    EXPECT_DOUBLE_EQ(FindTextBox(laid.page, QStringLiteral("overlapped"))->Bounds.top(), grow->Bounds.bottom());
    EXPECT_DOUBLE_EQ(FindTextBox(laid.page, QStringLiteral("never"))->Bounds.top(), 6.0);
    EXPECT_DOUBLE_EQ(FindTextBox(laid.page, QStringLiteral("beside"))->Bounds.top(), 5.0);
    // "below" sits under "never" (which did not move) and under "grow" (0..30): it shifts by the growth.
    EXPECT_NEAR(FindTextBox(laid.page, QStringLiteral("below"))->Bounds.top(), 12.0 + growth, 1e-9);
    // "below" was to end at 12 + 4 = 16 and moves by the growth. A growth of 10 gives a band of
    // 26; up to 4 the designed 20 is enough.
    EXPECT_NEAR(laid.band.Height, std::max(20.0, 16.0 + growth), 1e-9);
    // maxHeight follows the final height of the band, so it can be settled only after the growth
    // is known.
    EXPECT_NEAR(FindTextBox(laid.page, QStringLiteral("tall"))->Bounds.bottom(), laid.band.Height, 1e-9);

    const TTextBox* fixed = TextBoxAtLeft(laid.page, 110);
    ASSERT_TRUE(fixed);
    // The same long text without stretch keeps its 4 units and is clipped instead.
    EXPECT_DOUBLE_EQ(fixed->Bounds.height(), 4.0);
    EXPECT_TRUE(fixed->Clip);
}

TEST(BandLayout, ShortTextKeepsTheDesignAndPictureIsCentredKeepingAspect)
{
    const LaidOut laid = Layout(QStringLiteral("corto"), PngOf(QSize(200, 100)));
    EXPECT_DOUBLE_EQ(laid.band.Height, 20.0);
    EXPECT_DOUBLE_EQ(FindTextBox(laid.page, QStringLiteral("overlapped"))->Bounds.top(), 5.0);
    // Designed to end at 5, this box fills the band even when nothing has grown.
    EXPECT_DOUBLE_EQ(FindTextBox(laid.page, QStringLiteral("tall"))->Bounds.bottom(), 20.0);
    const TImageBox* image = nullptr;
    for (const TPrimitive& p : laid.page.Primitives)
        if (const auto* box = std::get_if<TImageBox>(&p))
            image = box;
    ASSERT_TRUE(image);
    // The scale is the smaller of 40/200 and 10/100, so 0.1, giving 20 x 10. The spare width of 20
    // is split in two, which puts the left edge at 130 + 10 = 140.
    EXPECT_EQ(image->Bounds, QRectF(140, 0, 20, 10)); // 2:1 into 40 x 10, centred
}

TEST(BandLayout, MissingOrUnreadablePicturePrintsNothing)
{
    // A NULL field and bytes that are no image must end alike: no image box and no exception.
    for (const QVariant& blob : {QVariant(), QVariant(QByteArray("no es imagen"))}) {
        const LaidOut laid = Layout(QStringLiteral("x"), blob);
        for (const TPrimitive& p : laid.page.Primitives)
            EXPECT_FALSE(std::holds_alternative<TImageBox>(p));
    }
}

} // namespace
