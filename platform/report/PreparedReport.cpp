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
