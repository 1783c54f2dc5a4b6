#include "platform/report/BandLayout.h"

#include "platform/report/TextLayout.h"

#include <QByteArray>
#include <algorithm>

namespace {

struct TPlacedObject {
    const TReportObject* Object = nullptr;
    int Order = 0;
    QString Text;
    TTextLines Lines;
    QImage Image;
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
    constexpr double epsilon = 1e-6;
    return a.left() < b.right() - epsilon && b.left() < a.right() - epsilon;
}

// Every page header shows the same logo: decoding it once also lets the PDF
// writer store one picture for all pages, as it keeps pictures by identity.
QImage DecodedPicture(const QByteArray& bytes)
{
    thread_local QByteArray lastBytes;
    thread_local QImage lastImage;
    if (bytes.constData() != lastBytes.constData() && bytes != lastBytes) {
        lastImage = QImage::fromData(bytes);
        lastBytes = bytes;
    }
    return lastImage;
}

TPlacedObject MeasureObject(const TReportObject& object, const TBandValues& values)
{
    TPlacedObject placed;
    placed.Object = &object;
    placed.Top = object.Bounds.top();
    placed.Height = object.Bounds.height();
    if (object.Kind == TObjectKind::Text) {
        placed.Text = values.Evaluate(object.ParsedText());
        placed.Lines = BreakTextLines(placed.Text, object.Font, object.Bounds.width() - 2 * kTextGapX, object.WordWrap);
        const double content = placed.Lines.Height() + 2 * kTextGapY;
        if (object.Stretch != TStretchMode::None && content > placed.Height)
            placed.Height = content;
    } else if (object.Kind == TObjectKind::Picture) {
        const QVariant blob = values.FieldValue(object.Source);
        if (blob.isValid() && !blob.isNull())
            placed.Image = DecodedPicture(blob.toByteArray());
    }
    placed.Growth = placed.Height - object.Bounds.height();
    return placed;
}

double ShiftFrom(const TPlacedObject& above, const TPlacedObject& below)
{
    switch (below.Object->Shift) {
    case TShiftMode::Never:
        return 0;
    case TShiftMode::Always:
        return above.Shift + above.Growth;
    case TShiftMode::WhenOverlapped:
        return above.FinalBottom() - std::max(below.Top, above.DesignBottom());
    }
    return 0;
}

void ApplyShifts(std::vector<TPlacedObject>& placed)
{
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlacedObject& a, const TPlacedObject& b) { return a.Top < b.Top; });
    for (size_t i = 0; i < placed.size(); ++i) {
        double shift = 0;
        for (size_t j = 0; j < i; ++j) {
            if (placed[j].Top < placed[i].Top
                && OverlapsHorizontally(placed[j].Object->Bounds, placed[i].Object->Bounds))
                shift = std::max(shift, ShiftFrom(placed[j], placed[i]));
        }
        placed[i].Shift = shift;
    }
}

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
    box.Clip = placed.Lines.Height() + 2 * kTextGapY > bounds.height() + 1e-6
        || std::any_of(box.Lines.cbegin(), box.Lines.cend(),
                       [&](const QString& line) { return TextWidth(line, object.Font) > innerWidth + 1e-6; });
    if (!box.Lines.isEmpty() && !(box.Lines.size() == 1 && box.Lines.front().isEmpty()))
        out.emplace_back(std::move(box));
}

void EmitObject(const TPlacedObject& placed, double bandHeight, std::vector<TPrimitive>& out)
{
    const TReportObject& object = *placed.Object;
    double height = placed.Height;
    if (object.Stretch == TStretchMode::MaxHeight)
        height = std::max(height, bandHeight - placed.FinalTop());
    const QRectF bounds(object.Bounds.left(), placed.FinalTop(), object.Bounds.width(), height);
    if (object.Kind == TObjectKind::Line) {
        out.emplace_back(TLineShape{QLineF(bounds.topLeft(), bounds.bottomRight()), object.PenWidth, object.Font.Color});
        return;
    }
    if (object.Fill.isValid())
        out.emplace_back(TFrameBox{bounds, object.Fill, {}});
    if (object.Kind == TObjectKind::Text)
        EmitText(placed, bounds, out);
    else if (!placed.Image.isNull())
        out.emplace_back(TImageBox{FitCentred(placed.Image.size(), bounds), placed.Image});
    if (object.Frame.Any())
        out.emplace_back(TFrameBox{bounds, QColor(), object.Frame});
}

} // namespace

TLaidOutBand LayoutBand(const TReportBand& band, const TBandValues& values)
{
    std::vector<TPlacedObject> placed;
    placed.reserve(band.ObjectCount());
    for (int i = 0; i < band.ObjectCount(); ++i) {
        placed.push_back(MeasureObject(band.Objects(i), values));
        placed.back().Order = i;
    }
    ApplyShifts(placed);
    TLaidOutBand result;
    result.Height = BandHeight(band, placed);
    // Emit in the template's order, so later objects paint over earlier ones.
    std::sort(placed.begin(), placed.end(),
              [](const TPlacedObject& a, const TPlacedObject& b) { return a.Order < b.Order; });
    for (const TPlacedObject& object : placed)
        EmitObject(object, result.Height, result.Primitives);
    return result;
}
