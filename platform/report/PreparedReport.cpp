/*
 * Moves primitives and works out where a text box's lines begin.
 */
#include "platform/report/PreparedReport.h"

void TranslatePrimitive(TPrimitive& primitive, double dx, double dy)
{
    std::visit(
        [dx, dy](auto& shape) {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, TLineShape>)
                shape.Line.translate(dx, dy);
            else
                shape.Bounds.translate(dx, dy);
        },
        primitive);
}

double FirstLineTop(const TTextBox& box)
{
    const double lines = box.Lines.size() * box.LineHeight;
    // For bounds from 10 to 30 and two lines of 5, centred text starts at 15, and bottom-aligned
    // text with a gap of 1 starts at 19.
    switch (box.VAlign) {
    case TVAlign::Center: return box.Bounds.top() + (box.Bounds.height() - lines) / 2;
    case TVAlign::Bottom: return box.Bounds.bottom() - box.GapY - lines;
    case TVAlign::Top: break;
    }
    return box.Bounds.top() + box.GapY;
}
