#pragma once

#include "rtl/Classes.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace clx {

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// A font as the stored form describes it: Color, Height (pixels), Name,
// Pitch, Style (fsBold, fsItalic, fsUnderline, fsStrikeOut) and Weight.
class TFont {
public:
    // Applies one stored sub-property ("Color", "Height", ...); false when the
    // name is not one of them, EReadError when the value is not understood.
    bool SetStoredProperty(const QString &name, const rtl::TStoredValue &value);

    QColor Color() const { return color_; }
    int Height() const { return height_; }
    const QString &Name() const { return name_; }
    TFontPitch Pitch() const { return pitch_; }
    int Weight() const { return weight_; }

    // The Qt font over `base`: what is not set keeps the base's value.
    QFont ToQFont(const QFont &base) const;

private:
    QColor color_ = Qt::black;
    int height_ = 0;
    QString name_;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
    int weight_ = 0;  // 0 to 99 with 50 normal and 75 bold; 0 leaves it to Style
};

// A stored colour: a named one (clBlack, clRed, ...) or an integer $00BBGGRR.
QColor ColorFromStored(const rtl::TStoredValue &value);

} // namespace clx
