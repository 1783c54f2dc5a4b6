/*
 * Lays out one report band, turning its objects and the current values into drawing primitives, a
 * final height and warnings. Each object is first measured on its own, which fixes its text lines
 * or picture and how much it grew. Shifts are then worked out between the objects, and the band
 * height follows from the shifted positions. Primitives come last, because objects stretched to
 * the band need that height. Measured objects keep pointers into the band, which must stay
 * unchanged during the call.
 */
#include "platform/report/BandLayout.h"

#include "platform/report/TextLayout.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// Top keeps the designed position throughout; movement is held apart in Shift, so each pass can
// compare the design with the current result. Height already includes Growth.
struct TPlacedObject {
    const TReportObject* Object = nullptr;
    int Order = 0;
    QString Text;
    TTextLines Lines;
    QImage Image;
    bool Unreadable = false; // a picture whose bytes are no picture
    double Left = 0;
    double Width = 0;
    double Top = 0;
    double Height = 0;
    double Growth = 0;
    double Shift = 0;
    double FinalTop() const { return Top + Shift; }
    double FinalBottom() const { return Top + Shift + Height; }
    double DesignBottom() const { return Object->Bounds.bottom(); }
};

bool OverlapsHorizontally(const QRectF& a, const QRectF& b)
{
    // Objects that merely touch at an edge, or overlap by a rounding error, do not count as one
    // above the other.
    constexpr double epsilon = 1e-6;
    return a.left() < b.right() - epsilon && b.left() < a.right() - epsilon;
}

// Pictures are kept at what their printed size needs.
constexpr double kPictureDpi = 300;

// The picture no larger than its frame needs at about 300 dpi (never enlarged);
// null when the bytes are no picture. Every page header shows the same logo:
// reading it once also lets the PDF writer store one picture for all pages,
// as it keeps pictures by identity.
QImage PrintablePicture(const QByteArray& bytes, const QSizeF& frameMm)
{
    // Holding the bytes here keeps their buffer alive, so an equal address means the same data and
    // spares the full comparison. The frame is part of the key because it decides the decoded
    // size.
    thread_local QByteArray lastBytes;
    thread_local QSizeF lastFrame;
    thread_local QImage lastImage;
    if ((bytes.constData() == lastBytes.constData() || bytes == lastBytes) && frameMm == lastFrame)
        return lastImage;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isValid() && !frameMm.isEmpty()) {
        // A 3000 x 2000 picture in a 50 x 50 mm frame prints at 50 x 33.3 mm, which needs 591 x
        // 394 pixels, so it is decoded at that size.
        const QSizeF printed = QSizeF(full).scaled(frameMm, Qt::KeepAspectRatio);
        const QSize needed(qCeil(printed.width() / 25.4 * kPictureDpi), qCeil(printed.height() / 25.4 * kPictureDpi));
        if (full.width() > needed.width() && full.height() > needed.height())
            reader.setScaledSize(full.scaled(needed, Qt::KeepAspectRatio));
    }
    lastImage = reader.read();
    lastBytes = bytes;
    lastFrame = frameMm;
    return lastImage;
}

// An auto-sized text grows to its widest line, from the edge its alignment holds.
void FitWidthToText(TPlacedObject& placed)
{
    const TReportObject& object = *placed.Object;
    double widest = 0;
    // Measured without word wrap, so the width is that of the text's own lines.
    for (const QString& line : BreakTextLines(placed.Text, object.Font, object.Bounds.width(), false).Lines)
        widest = std::max(widest, TextWidth(line, object.Font));
    const double width = widest + 2 * kTextGapX;
    // The designed width is a minimum; short text does not narrow the object.
    if (width <= placed.Width)
        return;
    // A right edge at 100 and a width of 40 put the left edge at 60. Left-aligned text keeps its
    // left edge and grows rightwards.
    if (object.HAlign == THAlign::Right)
        placed.Left = object.Bounds.right() - width;
    else if (object.HAlign == THAlign::Center)
        placed.Left = object.Bounds.center().x() - width / 2;
    placed.Width = width;
}

// Fills in everything about an object that does not depend on its neighbours; Shift stays 0 until
// ApplyShifts.
TPlacedObject MeasureObject(const TReportObject& object, const TBandValues& values)
{
    TPlacedObject placed;
    placed.Object = &object;
    placed.Left = object.Bounds.left();
    placed.Width = object.Bounds.width();
    placed.Top = object.Bounds.top();
    placed.Height = object.Bounds.height();
    if (object.Kind == TObjectKind::Text) {
        placed.Text = values.Evaluate(object.ParsedText());
        if (object.AutoSize)
            FitWidthToText(placed);
        // Breaks at the width fitted above, so the fitting has to come first or widened text would
        // still wrap at its designed width.
        placed.Lines = BreakTextLines(placed.Text, object.Font, placed.Width - 2 * kTextGapX, object.WordWrap);
        const double content = placed.Lines.Height() + 2 * kTextGapY;
        // Height only grows. Text that may not stretch keeps its designed height and is clipped
        // when emitted.
        if ((object.Stretch != TStretchMode::None || object.AutoSize) && content > placed.Height)
            placed.Height = content;
    } else if (object.Kind == TObjectKind::Picture) {
        const QVariant blob = values.FieldValue(object.Source);
        // A missing or NULL picture is simply left out; only bytes that fail to decode count as
        // unreadable.
        if (blob.isValid() && !blob.isNull()) {
            placed.Image = PrintablePicture(blob.toByteArray(), object.Bounds.size());
            placed.Unreadable = placed.Image.isNull();
        }
    }
    placed.Growth = placed.Height - object.Bounds.height();
    return placed;
}

// Gives how far one object above pushes the one below. The result can be negative when a gap
// remains; the caller's maximum with 0 discards that.
double ShiftFrom(const TPlacedObject& above, const TPlacedObject& below)
{
    switch (below.Object->Shift) {
    case TShiftMode::Never:
        return 0;
    case TShiftMode::Always:
        return above.Shift + above.Growth;
    case TShiftMode::WhenOverlapped:
        // An object designed from 10 to 20 that grows to 25 pushes one at 22 down by 3. One
        // designed at 15 already overlapped it and moves by 5, the growth alone, so the designed
        // overlap is kept.
        return above.FinalBottom() - std::max(below.Top, above.DesignBottom());
    }
    return 0;
}

// Objects side by side on one line, a caption and its value: tops and
// facing edges within half a millimetre.
bool SideBySide(const TReportObject& a, const TReportObject& b)
{
    constexpr double tolerance = 0.5;
    if (std::abs(a.Bounds.top() - b.Bounds.top()) > tolerance)
        return false;
    return std::abs(a.Bounds.right() - b.Bounds.left()) <= tolerance
        || std::abs(b.Bounds.right() - a.Bounds.left()) <= tolerance;
}

// Relies on the list being sorted by Top, so only earlier entries can lie above. Columns are
// compared by designed bounds, so text widened by auto-size pushes nothing new.
double ShiftFromAbove(const std::vector<TPlacedObject>& placed, size_t i)
{
    double shift = 0;
    for (size_t j = 0; j < i; ++j) {
        if (placed[j].Top < placed[i].Top && OverlapsHorizontally(placed[j].Object->Bounds, placed[i].Object->Bounds))
            shift = std::max(shift, ShiftFrom(placed[j], placed[i]));
    }
    return shift;
}

// Objects shift by what grew above them; objects side by side shift together,
// so a caption stays beside its value. Shifts only grow, so repeating until
// nothing moves ends.
void ApplyShifts(std::vector<TPlacedObject>& placed)
{
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlacedObject& a, const TPlacedObject& b) { return a.Top < b.Top; });
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < placed.size(); ++i) {
            // A fixed object keeps shift 0 but still pushes others by its own growth.
            if (placed[i].Object->Shift == TShiftMode::Never)
                continue;
            double shift = ShiftFromAbove(placed, i);
            // The neighbour may come later in the list and not have its final shift yet; the next
            // pass picks that up.
            for (size_t j = 0; j < placed.size(); ++j)
                if (j != i && SideBySide(*placed[j].Object, *placed[i].Object))
                    shift = std::max(shift, placed[j].Shift);
            // The margin keeps rounding noise from causing further passes.
            if (shift > placed[i].Shift + 1e-9) {
                placed[i].Shift = shift;
                moved = true;
            }
        }
    }
}

// Only objects that moved or grew can extend the band, so one designed past the bottom edge leaves
// the height as designed.
double BandHeight(const TReportBand& band, const std::vector<TPlacedObject>& placed)
{
    double height = band.Height;
    for (const TPlacedObject& object : placed)
        if (object.Shift > 0 || object.Growth > 0)
            height = std::max(height, object.FinalBottom());
    return height;
}

QRectF FitCentred(const QSizeF& image, const QRectF& frame)
{
    if (image.isEmpty() || frame.isEmpty())
        return {};
    // A 200 x 100 picture in a 50 x 50 frame becomes 50 x 25 with 12.5 free above and below. Small
    // pictures are enlarged here, on paper only.
    const QSizeF size = image.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(), size.height());
}

void EmitText(const TPlacedObject& placed, const QRectF& bounds, std::vector<TPrimitive>& out)
{
    const TReportObject& object = *placed.Object;
    TTextBox box;
    box.Bounds = bounds;
    box.Lines = placed.Lines.Lines;
    box.LineHeight = placed.Lines.LineHeight;
    box.GapX = kTextGapX;
    box.GapY = kTextGapY;
    box.Font = object.Font;
    box.HAlign = object.HAlign;
    box.VAlign = object.VAlign;
    const double innerWidth = bounds.width() - 2 * kTextGapX;
    // Clipping is asked for only when the lines exceed the box in height or width, with a small
    // allowance for rounding.
    box.Clip = placed.Lines.Height() + 2 * kTextGapY > bounds.height() + 1e-6
        || std::any_of(box.Lines.cbegin(), box.Lines.cend(),
                       [&](const QString& line) { return TextWidth(line, object.Font) > innerWidth + 1e-6; });
    if (!box.Lines.isEmpty() && !(box.Lines.size() == 1 && box.Lines.front().isEmpty()))
        out.emplace_back(std::move(box));
}

// Emits the fill first, then the content, then the frame, so the border is painted over both.
void EmitObject(const TPlacedObject& placed, double bandHeight, std::vector<TPrimitive>& out)
{
    const TReportObject& object = *placed.Object;
    double height = placed.Height;
    // Reaches down to the band's bottom edge, measured from the object's shifted top.
    if (object.Stretch == TStretchMode::MaxHeight)
        height = std::max(height, bandHeight - placed.FinalTop());
    const QRectF bounds(placed.Left, placed.FinalTop(), placed.Width, height);
    if (object.Kind == TObjectKind::Line) {
        // Runs from corner to corner, so bounds without height give a horizontal line and bounds
        // without width a vertical one.
        out.emplace_back(TLineShape{QLineF(bounds.topLeft(), bounds.bottomRight()), object.PenWidth, object.Font.Color});
        return;
    }
    if (object.Fill.isValid())
        out.emplace_back(TFrameBox{bounds, object.Fill, {}});
    if (object.Kind == TObjectKind::Text)
        EmitText(placed, bounds, out);
    else if (!placed.Image.isNull())
        out.emplace_back(TImageBox{FitCentred(placed.Image.size(), bounds), placed.Image});
    // An unreadable picture gets a thin border only when the object has no frame of its own to
    // mark the place.
    if (object.Frame.Any())
        out.emplace_back(TFrameBox{bounds, QColor(), object.Frame});
    else if (placed.Unreadable)
        out.emplace_back(TFrameBox{bounds, QColor(), TFrameSides{true, true, true, true, 0.2}});
}

} // namespace

TLaidOutBand LayoutBand(const TReportBand& band, const TBandValues& values)
{
    std::vector<TPlacedObject> placed;
    placed.reserve(band.ObjectCount());
    for (int i = 0; i < band.ObjectCount(); ++i) {
        placed.push_back(MeasureObject(band.Objects(i), values));
        // ApplyShifts reorders the list by Top, so the template position has to be remembered
        // here.
        placed.back().Order = i;
    }
    ApplyShifts(placed);
    TLaidOutBand result;
    result.Height = BandHeight(band, placed);
    // Emit in the template's order, so later objects paint over earlier ones.
    std::sort(placed.begin(), placed.end(),
              [](const TPlacedObject& a, const TPlacedObject& b) { return a.Order < b.Order; });
    for (const TPlacedObject& object : placed) {
        EmitObject(object, result.Height, result.Primitives);
        if (object.Unreadable)
            result.Warnings.append(
                QStringLiteral("No se puede leer la imagen de %1.%2 (%3): se imprime un marco vacío.")
                    .arg(object.Object->Source.DataSet, object.Object->Source.Field, object.Object->Name));
    }
    return result;
}
