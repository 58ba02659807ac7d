/*
 * Turns the font and colour values of a stored form into Qt's QFont and QColor.
 * TFont::SetStoredProperty takes one sub-property at a time and keeps it in the font's own fields;
 * ToQFont later lays those fields over a base font. A value that is not understood raises
 * EReadError, while an unknown property name just returns false so that the caller can decide. The
 * colour does not travel with the QFont and has to be read from Color().
 */
#include "Graphics.h"

#include "rtl/Exceptions.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace clx {
namespace {

struct NamedColor {
    const char *name;
    QRgb rgb;
};

// Written as 0xRRGGBB, the reverse byte order of a stored integer colour.
constexpr std::array<NamedColor, 16> namedColors{{
    {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
    {"clNavy", 0x000080}, {"clPurple", 0x800080}, {"clTeal", 0x008080}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000}, {"clLime", 0x00FF00}, {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF}, {"clWhite", 0xFFFFFF},
}};

// The stored weight scale (50 normal, 75 bold) against the toolkit's.
constexpr std::array<std::pair<int, QFont::Weight>, 9> weights{{
    {0, QFont::Thin}, {12, QFont::ExtraLight}, {25, QFont::Light}, {50, QFont::Normal},
    {57, QFont::Medium}, {63, QFont::DemiBold}, {75, QFont::Bold}, {81, QFont::ExtraBold},
    {87, QFont::Black},
}};

// Picks the nearest entry of the table. The strict comparison lets the lighter weight win a tie:
// 60 lies 3 from both 57 and 63 and gives Medium.
QFont::Weight ToolkitWeight(int stored)
{
    QFont::Weight nearest = QFont::Normal;
    // Larger than any distance a weight of 0 to 99 can have, so the first entry always replaces
    // it.
    int distance = 1000;
    for (const auto &[scale, weight] : weights)
        if (std::abs(scale - stored) < distance) {
            distance = std::abs(scale - stored);
            nearest = weight;
        }
    return nearest;
}

} // namespace

QColor ColorFromStored(const rtl::TStoredValue &value)
{
    if (value.kind == rtl::TStoredValue::Kind::Integer) {
        // Red sits in the lowest byte and the top byte is ignored: $00FF8000 gives red 0, green
        // 128, blue 255.
        const auto bgr = quint32(value.integer);
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    if (value.kind == rtl::TStoredValue::Kind::Ident)
        for (const NamedColor &color : namedColors)
            if (value.text == QLatin1String(color.name))
                return QColor::fromRgb(color.rgb);
    // Reached by an unknown name as well as by a value that is neither an integer nor an
    // identifier.
    throw rtl::EReadError(QStringLiteral("Unsupported colour %1").arg(value.text));
}

bool TFont::SetStoredProperty(const QString &name, const rtl::TStoredValue &value)
{
    if (name == QLatin1String("Color"))
        color_ = ColorFromStored(value);
    else if (name == QLatin1String("Height"))
        height_ = value.AsInt();
    else if (name == QLatin1String("Name")) {
        if (value.kind != rtl::TStoredValue::Kind::String)
            throw rtl::EReadError(QStringLiteral("Invalid property value"));
        name_ = value.text;
    } else if (name == QLatin1String("Pitch")) {
        if (value.text == QLatin1String("fpDefault"))
            pitch_ = TFontPitch::fpDefault;
        else if (value.text == QLatin1String("fpVariable"))
            pitch_ = TFontPitch::fpVariable;
        else if (value.text == QLatin1String("fpFixed"))
            pitch_ = TFontPitch::fpFixed;
        else
            throw rtl::EReadError(QStringLiteral("Unsupported pitch %1").arg(value.text));
    } else if (name == QLatin1String("Style")) {
        if (value.kind != rtl::TStoredValue::Kind::Set)
            throw rtl::EReadError(QStringLiteral("Invalid property value"));
        // The stored set replaces the whole style, so an empty set clears all four flags.
        bold_ = italic_ = underline_ = strikeOut_ = false;
        for (const QString &style : value.items) {
            if (style == QLatin1String("fsBold"))
                bold_ = true;
            else if (style == QLatin1String("fsItalic"))
                italic_ = true;
            else if (style == QLatin1String("fsUnderline"))
                underline_ = true;
            else if (style == QLatin1String("fsStrikeOut"))
                strikeOut_ = true;
            else
                throw rtl::EReadError(QStringLiteral("Unsupported font style %1").arg(style));
        }
    } else if (name == QLatin1String("Weight")) {
        weight_ = value.AsInt();
        if (weight_ < 0 || weight_ > 99)
            throw rtl::EReadError(QStringLiteral("Invalid font weight %1").arg(weight_));
    } else
        return false;
    return true;
}

QFont TFont::ToQFont(const QFont &base) const
{
    QFont font = base;
    if (!name_.isEmpty())
        font.setFamily(name_);
    // Negative heights are character heights without the leading; both mean pixels here.
    if (height_ != 0)
        font.setPixelSize(std::abs(height_));
    // fpDefault leaves the base font's pitch and style hint untouched.
    if (pitch_ != TFontPitch::fpDefault) {
        font.setFixedPitch(pitch_ == TFontPitch::fpFixed);
        font.setStyleHint(pitch_ == TFontPitch::fpFixed ? QFont::TypeWriter : QFont::AnyStyle);
    }
    // Weight and the style flags are written even when nothing was stored, so a bold or italic
    // base does not show through. Bold only raises the weight: 50 with fsBold becomes Bold, 87
    // with fsBold stays Black.
    QFont::Weight weight = weight_ > 0 ? ToolkitWeight(weight_) : QFont::Normal;
    if (bold_ && weight < QFont::Bold)
        weight = QFont::Bold;
    font.setWeight(weight);
    font.setItalic(italic_);
    font.setUnderline(underline_);
    font.setStrikeOut(strikeOut_);
    return font;
}

} // namespace clx
