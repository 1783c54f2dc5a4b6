#pragma once

// The maker's logo shown in the lookup dialog, drawn in code.

#include <QImage>
#include <QSize>

namespace lookup {

QImage ZelvarLogo(const QSize& size);

} // namespace lookup
