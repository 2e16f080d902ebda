#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QColor>
#include <QRgb>
#include <QString>

#include <cstdint>

// One entry of the colour table: a colour number, its value and its name.
// Values are COLORREFs (0x00BBGGRR); the static helpers convert them to and
// from Qt's 0xAARRGGBB so nobody swaps the bytes by hand.
class VIVORU_API ColorFeature {
public:
    ColorFeature() = default;
    ColorFeature(std::int16_t number, ColorRef color, const QString& name)
        : m_number(number), m_color(color & kRgbMask), m_name(name) {}

    std::int16_t GetColorNo() const { return m_number; }
    void SetColorNo(std::int16_t number) { m_number = number; }
    ColorRef GetColorRef() const { return m_color; }
    // The high byte is dropped: a table colour is a plain RGB value.
    void SetColorRef(ColorRef color) { m_color = color & kRgbMask; }
    const QString& GetColorName() const { return m_name; }
    void SetColorName(const QString& name) { m_name = name; }

    bool operator==(const ColorFeature& other) const = default;

    static constexpr ColorRef kRgbMask = 0x00FFFFFF;

    static constexpr ColorRef MakeColorRef(int red, int green, int blue) {
        return static_cast<ColorRef>(red & 0xFF) | (static_cast<ColorRef>(green & 0xFF) << 8) |
               (static_cast<ColorRef>(blue & 0xFF) << 16);
    }
    static constexpr int GetRed(ColorRef color) { return static_cast<int>(color & 0xFF); }
    static constexpr int GetGreen(ColorRef color) { return static_cast<int>((color >> 8) & 0xFF); }
    static constexpr int GetBlue(ColorRef color) { return static_cast<int>((color >> 16) & 0xFF); }

    // Opaque Qt colour of a COLORREF; the COLORREF's high byte is ignored.
    static QRgb ToQRgb(ColorRef color);
    static QColor ToQColor(ColorRef color);
    // The alpha channel is dropped.
    static ColorRef FromQRgb(QRgb rgb);
    static ColorRef FromQColor(const QColor& color);

private:
    std::int16_t m_number = 0;
    ColorRef m_color = 0;
    QString m_name;
};
