/*
 * Cuts a laid-out band in two at a page end. SplitBand first lets CutPosition choose a height,
 * starting from the available space and moving up past pieces that must stay whole. It then sends
 * every primitive through TSplitter, which puts it into the first part, into the rest, or a
 * portion of it on either side. Shapes in the rest are moved up by the cut, so both parts count
 * from their own top.
 */
#include "platform/report/BandSplit.h"

#include <algorithm>

namespace {

// In mm. Edges that meet only up to rounding count as touching, so a line ending exactly at the
// cut is not taken as crossing it.
constexpr double kEpsilon = 1e-6;

struct TSpan {
    double Top = 0;
    double Bottom = 0;
};

QList<TSpan> LineSpans(const TTextBox& box)
{
    QList<TSpan> spans;
    double top = FirstLineTop(box);
    for (qsizetype i = 0; i < box.Lines.size(); ++i, top += box.LineHeight)
        spans.append({top, top + box.LineHeight});
    return spans;
}

// The pieces that are never cut through: text lines, pictures, line shapes.
QList<TSpan> WholePieces(const TLaidOutBand& band)
{
    QList<TSpan> pieces;
    for (const TPrimitive& primitive : band.Primitives) {
        if (const auto* text = std::get_if<TTextBox>(&primitive))
            pieces.append(LineSpans(*text));
        else if (const auto* image = std::get_if<TImageBox>(&primitive))
            pieces.append({image->Bounds.top(), image->Bounds.bottom()});
        else if (const auto* line = std::get_if<TLineShape>(&primitive))
            pieces.append({std::min(line->Line.y1(), line->Line.y2()), std::max(line->Line.y1(), line->Line.y2())});
    }
    return pieces;
}

// The lowest cut at or above `available` that crosses no whole piece; when
// there is none but the top, `available` or the top as `mayCutPieces` says.
double CutPosition(const TLaidOutBand& band, double available, bool mayCutPieces)
{
    const QList<TSpan> pieces = WholePieces(band);
    double cut = available;
    // Moving the cut above one piece can land it inside another, so the scan repeats until nothing
    // moves. With 10 available and pieces 5–9 and 8–12, the second piece moves the cut to 8, the
    // next pass moves it to 5, and a third pass confirms it. The cut only ever falls, so the loop
    // ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const TSpan& piece : pieces)
            if (piece.Top < cut - kEpsilon && piece.Bottom > cut + kEpsilon) {
                cut = piece.Top;
                moved = true;
            }
    }
    if (cut > kEpsilon)
        return cut;
    return mayCutPieces ? available : 0;
}

class TSplitter {
public:
    TSplitter(double cut, TBandSplit& out) : cut_(cut), out_(out) {}

    void operator()(const TFrameBox& box)
    {
        if (Whole(box.Bounds))
            return Keep(box, box.Bounds.top());
        // Both portions keep the fill; each loses only its frame side at the cut.
        TFrameBox first = box;
        first.Bounds.setBottom(cut_);
        first.Frame.Bottom = false;
        TFrameBox rest = box;
        rest.Bounds.setTop(cut_);
        rest.Frame.Top = false;
        Add(out_.First, first, 0);
        Add(out_.Rest, rest, cut_);
    }

    void operator()(const TTextBox& box)
    {
        if (Whole(box.Bounds))
            return Keep(box, box.Bounds.top());
        const QList<TSpan> spans = LineSpans(box);
        qsizetype firstRest = 0;
        // A line belongs to the first part if it starts above the cut, even when a forced cut runs
        // through it. With the cut at 10 and lines starting at 0, 4, 8 and 12, the first part gets
        // three lines, and the rest starts with a gap of 2.
        while (firstRest < spans.size() && spans[firstRest].Top < cut_ - kEpsilon)
            ++firstRest;
        TTextBox first = box;
        first.Bounds.setBottom(cut_);
        first.Lines = box.Lines.mid(0, firstRest);
        TTextBox rest = box;
        rest.Bounds.setTop(cut_);
        rest.Lines = box.Lines.mid(firstRest);
        // Both parts keep their lines where they were, top-aligned from there.
        first.VAlign = TVAlign::Top;
        first.GapY = FirstLineTop(box) - box.Bounds.top();
        first.Clip = true;
        rest.VAlign = TVAlign::Top;
        rest.GapY = firstRest < spans.size() ? std::max(0.0, spans[firstRest].Top - cut_) : 0;
        rest.Clip = box.Clip || rest.GapY + rest.Lines.size() * rest.LineHeight > rest.Bounds.height() + kEpsilon;
        if (!first.Lines.isEmpty())
            Add(out_.First, first, 0);
        if (!rest.Lines.isEmpty())
            Add(out_.Rest, rest, cut_);
    }

    // Only a picture taller than the space itself crosses the cut: its top part stays.
    void operator()(const TImageBox& box)
    {
        if (Whole(box.Bounds))
            return Keep(box, box.Bounds.top());
        TImageBox first = box;
        // A picture 200 high cut at 150 from its top gives 0.75, so 300 of 400 pixel rows stay. At
        // least one row is kept, because a copy of no rows would be a null image.
        const double share = (cut_ - box.Bounds.top()) / box.Bounds.height();
        first.Bounds.setBottom(cut_);
        first.Image = box.Image.copy(0, 0, box.Image.width(), std::max(1, qRound(box.Image.height() * share)));
        Add(out_.First, first, 0);
    }

    void operator()(const TLineShape& shape)
    {
        const double top = std::min(shape.Line.y1(), shape.Line.y2());
        const double bottom = std::max(shape.Line.y1(), shape.Line.y2());
        if (bottom <= cut_ + kEpsilon || top >= cut_ - kEpsilon)
            return Keep(shape, top);
        // A line taller than the space: the part above the cut.
        QLineF cutLine(QPointF(-1e6, cut_), QPointF(1e6, cut_));
        QPointF crossing;
        shape.Line.intersects(cutLine, &crossing);
        TLineShape first = shape;
        // Only the lower end is replaced by the crossing, so the line keeps its direction. A
        // horizontal line never gets here: its top equals its bottom, so it was kept whole above.
        first.Line = shape.Line.y1() < shape.Line.y2() ? QLineF(shape.Line.p1(), crossing) : QLineF(crossing, shape.Line.p2());
        Add(out_.First, first, 0);
    }

private:
    bool Whole(const QRectF& bounds) const
    {
        return bounds.bottom() <= cut_ + kEpsilon || bounds.top() >= cut_ - kEpsilon;
    }

    template <typename Shape>
    void Keep(const Shape& shape, double top)
    {
        // Tested first, so that a flat shape lying exactly on the cut opens the rest instead of
        // closing the first part.
        if (top >= cut_ - kEpsilon)
            Add(out_.Rest, shape, cut_);
        else
            Add(out_.First, shape, 0);
    }

    template <typename Shape>
    static void Add(TLaidOutBand& part, const Shape& shape, double up)
    {
        TPrimitive primitive = shape;
        TranslatePrimitive(primitive, 0, -up);
        part.Primitives.push_back(std::move(primitive));
    }

    double cut_;
    TBandSplit& out_;
};

} // namespace

TBandSplit SplitBand(const TLaidOutBand& band, double available, bool mayCutPieces)
{
    const double cut = CutPosition(band, std::max(0.0, available), mayCutPieces);
    TBandSplit split;
    split.First.Height = cut;
    // The cut can lie below the end of a short band; the rest then has no height rather than a
    // negative one.
    split.Rest.Height = std::max(0.0, band.Height - cut);
    TSplitter splitter(cut, split);
    for (const TPrimitive& primitive : band.Primitives)
        std::visit(splitter, primitive);
    return split;
}
