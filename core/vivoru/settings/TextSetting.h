#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <QString>

#include <cstdint>
#include <memory>

// How texts are written (setting kind 10), and the text font that leads,
// balloons and dimensions carry inside their own settings. Lengths are in
// drawing units, angles in degrees. Every setter also takes its value's
// unset marker, so a setting gathered from several texts can be written back
// with the values they do not share left unset.
class VIVORU_API TextSetting : public FeatureSettingBase {
public:
    static constexpr int kAlignmentCount = 9;  // base point 0..8, as a 3 x 3 grid
    static constexpr int kLayoutCount = 2;     // 0 horizontal, 1 vertical writing
    static constexpr qsizetype kMaxFontNameLength = 255;

    TextSetting() : FeatureSettingBase(kSettingKindText) {}
    TextSetting(const TextSetting&) = default;
    TextSetting& operator=(const TextSetting&) = default;
    ~TextSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    const QString& GetFontName() const { return m_fontName; }
    // Refuses an empty name and names longer than kMaxFontNameLength.
    int SetFontName(const QString& name);
    std::int16_t GetColorNo() const { return m_colorNo; }
    // Refuses numbers above 256 (0x7FFF is unset).
    int SetColorNo(std::int16_t number);
    double GetTextHeight() const { return m_height; }
    // 0 < height < 1e15.
    int SetTextHeight(double height);
    double GetWidthFactor() const { return m_widthFactor; }
    // 0 < factor < 1e15; 1 is the font's own width.
    int SetWidthFactor(double factor);
    double GetCharSpacing() const { return m_charSpacing; }
    // 0 <= spacing < 1e15.
    int SetCharSpacing(double spacing);
    double GetLineSpacing() const { return m_lineSpacing; }
    // 0 <= spacing < 1e15.
    int SetLineSpacing(double spacing);
    double GetSlantAngle() const { return m_slantAngle; }
    // -85 <= angle <= 85.
    int SetSlantAngle(double angle);
    int GetAlignment() const { return m_alignment; }
    int SetAlignment(int alignment);
    int GetLayout() const { return m_layout; }
    int SetLayout(int layout);
    // The four style flags are 0, 1 or 2 (unset).
    int GetBold() const { return m_bold; }
    int SetBold(int flag);
    int GetItalic() const { return m_italic; }
    int SetItalic(int flag);
    int GetUnderLine() const { return m_underLine; }
    int SetUnderLine(int flag);
    int GetStrikeOut() const { return m_strikeOut; }
    int SetStrikeOut(int flag);

    // Every value unset.
    void SetUndefined();

    bool operator==(const TextSetting& other) const;
    TextSetting& operator|=(const TextSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // The height and both spacings.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    QString m_fontName = QStringLiteral("Sans Serif");
    std::int16_t m_colorNo = 0;
    double m_height = 3.5;
    double m_widthFactor = 1.0;
    double m_charSpacing = 0.0;
    double m_lineSpacing = 1.0;
    double m_slantAngle = 0.0;
    std::int32_t m_alignment = 0;
    std::int32_t m_layout = 0;
    std::uint8_t m_bold = 0;
    std::uint8_t m_italic = 0;
    std::uint8_t m_underLine = 0;
    std::uint8_t m_strikeOut = 0;
};
