#include "platform/vcl/Graphics.h"

#include <array>
#include <cmath>

namespace {

// The classic Windows palette, by system colour index, as 0xRRGGBB.
constexpr std::array<uint32_t, 31> kClassicPalette = {
    0xD4D0C8, // scroll bar
    0x3A6EA5, // desktop background
    0x0A246A, // active caption
    0x808080, // inactive caption
    0xD4D0C8, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xD4D0C8, // active border
    0xD4D0C8, // inactive border
    0x808080, // application workspace
    0x0A246A, // highlight
    0xFFFFFF, // highlight text
    0xD4D0C8, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xD4D0C8, // inactive caption text
    0xFFFFFF, // button highlight
    0x404040, // 3D dark shadow
    0xD4D0C8, // 3D light
    0x000000, // info text
    0xFFFFE1, // info background
    0xB5B5B5, // (unused index 25)
    0x000080, // hot light
    0xA6CAF0, // gradient active caption
    0xC0C0C0, // gradient inactive caption
    0x316AC5, // menu highlight
    0xD4D0C8, // menu bar
};

} // namespace

QColor ToQColor(TColor color)
{
    if (color == clDefault || color == clNone)
        return {};
    if (IsSystemColor(color)) {
        const int index = color & 0xFF;
        if (index >= static_cast<int>(kClassicPalette.size()))
            return {};
        return QColor::fromRgb(kClassicPalette[static_cast<size_t>(index)]);
    }
    const auto bgr = static_cast<uint32_t>(color);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color)
{
    return static_cast<TColor>((color.blue() << 16) | (color.green() << 8) | color.red());
}

TFont::TFont(const TFont& other)
    : name_(other.name_), size_(other.size_), style_(other.style_), color_(other.color_)
{
}

TFont& TFont::operator=(const TFont& other)
{
    name_ = other.name_;
    size_ = other.size_;
    style_ = other.style_;
    color_ = other.color_;
    Changed();
    return *this;
}

void TFont::SetName(const QString& name)
{
    name_ = name;
    Changed();
}

void TFont::SetSize(int points)
{
    size_ = points;
    Changed();
}

int TFont::Height() const
{
    return -static_cast<int>(std::lround(size_ * 96.0 / 72.0));
}

void TFont::SetHeight(int pixels)
{
    size_ = static_cast<int>(std::lround(std::abs(pixels) * 72.0 / 96.0));
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    color_ = color;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(name_);
    if (size_ > 0)
        font.setPointSize(size_);
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    return font;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}
