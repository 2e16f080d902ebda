#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/TextSetting.h"

#include <cstdint>
#include <memory>

// How balloons are drawn (setting kind 31): the balloon's type, size,
// colour, line type and width; its text font; and the arrow type, size,
// colour, line type and width of its lead. The text colour and each of the
// lead's three numbers are used only when their "different" flag is set;
// otherwise they follow the balloon. Every setter also takes its value's
// unset marker.
class VIVORU_API BalloonSetting : public FeatureSettingBase {
public:
    // Circle, circle divided for an upper and a lower text.
    static constexpr int kBalloonTypeCount = 2;
    // Arrow types 0 (none) ..13, as on leads.
    static constexpr int kArrowTypeCount = 14;

    BalloonSetting() : FeatureSettingBase(kSettingKindBalloon) {}
    BalloonSetting(const BalloonSetting&) = default;
    BalloonSetting& operator=(const BalloonSetting&) = default;
    ~BalloonSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    int GetType() const { return m_type; }
    int SetType(int value);
    double GetSize() const { return m_size; }
    // 0 < value < 2.5e15.
    int SetSize(double value);
    std::int16_t GetColorNo() const { return m_colorNo; }
    // Colour, line type and width numbers as on a feature.
    int SetColorNo(std::int16_t value);
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(std::int16_t value);
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    int SetLineWidthNo(std::int16_t value);
    const TextSetting& GetTextFont() const { return m_textFont; }
    int SetTextFont(const TextSetting& value);
    int GetTextColorDifferentBalloon() const { return m_textColorDifferentBalloon; }
    // 0, 1 or 2 (unset), as every flag below.
    int SetTextColorDifferentBalloon(int value);
    int GetLeadArrowType() const { return m_leadArrowType; }
    int SetLeadArrowType(int value);
    double GetLeadArrowSize() const { return m_leadArrowSize; }
    // 0 < value < 2.5e15.
    int SetLeadArrowSize(double value);
    int GetLeadColorDifferentBalloon() const { return m_leadColorDifferentBalloon; }
    int SetLeadColorDifferentBalloon(int value);
    std::int16_t GetLeadColorNo() const { return m_leadColorNo; }
    int SetLeadColorNo(std::int16_t value);
    int GetLeadLineTypeDifferentBalloon() const { return m_leadLineTypeDifferentBalloon; }
    int SetLeadLineTypeDifferentBalloon(int value);
    std::int16_t GetLeadLineTypeNo() const { return m_leadLineTypeNo; }
    int SetLeadLineTypeNo(std::int16_t value);
    int GetLeadLineWidthDifferentBalloon() const { return m_leadLineWidthDifferentBalloon; }
    int SetLeadLineWidthDifferentBalloon(int value);
    std::int16_t GetLeadLineWidthNo() const { return m_leadLineWidthNo; }
    int SetLeadLineWidthNo(std::int16_t value);

    // Every value unset.
    void SetUndefined();

    bool operator==(const BalloonSetting& other) const;
    BalloonSetting& operator|=(const BalloonSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // The balloon size, the lead arrow size and the text font's sizes.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    std::int32_t m_type = 0;
    double m_size = 8.0;
    std::int16_t m_colorNo = 0;
    std::int16_t m_lineTypeNo = 0;
    std::int16_t m_lineWidthNo = 0;
    TextSetting m_textFont;
    std::uint8_t m_textColorDifferentBalloon = 0;
    std::int32_t m_leadArrowType = 1;
    double m_leadArrowSize = 2.5;
    std::uint8_t m_leadColorDifferentBalloon = 0;
    std::int16_t m_leadColorNo = 0;
    std::uint8_t m_leadLineTypeDifferentBalloon = 0;
    std::int16_t m_leadLineTypeNo = 0;
    std::uint8_t m_leadLineWidthDifferentBalloon = 0;
    std::int16_t m_leadLineWidthNo = 0;
};
