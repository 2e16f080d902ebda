#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/TextSetting.h"

#include <cstdint>
#include <memory>

// How leads are drawn (setting kind 30): the arrow at the start, the line's
// colour, line type and width, and the text: its font (whose colour is used
// only when the text colour differs from the lead), its orientation and
// angle, its distances from the last point and from the line, and the
// underline. Lengths are in drawing units, angles in degrees. Every setter
// also takes its value's unset marker.
class VIVORU_API LeadSetting : public FeatureSettingBase {
public:
    // Arrow types 0 (none) ..13.
    static constexpr int kArrowTypeCount = 14;
    // Above, centred on, below the line.
    static constexpr int kTextVerticalOrientCount = 3;
    // Horizontal, given angle, along the last segment.
    static constexpr int kTextAngleTypeCount = 3;

    LeadSetting() : FeatureSettingBase(kSettingKindLead) {}
    LeadSetting(const LeadSetting&) = default;
    LeadSetting& operator=(const LeadSetting&) = default;
    ~LeadSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    int GetType() const { return m_type; }
    // The arrow type.
    int SetType(int value);
    double GetSize() const { return m_size; }
    // The arrow size; 0 < value < 2.5e15.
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
    int GetTextColorDifferentLead() const { return m_textColorDifferentLead; }
    // 0, 1 or 2 (unset), as every flag below.
    int SetTextColorDifferentLead(int value);
    int GetTextVerticalOrient() const { return m_textVerticalOrient; }
    int SetTextVerticalOrient(int value);
    double GetVerticalDistance() const { return m_verticalDistance; }
    // -1e15 < value < 1e15.
    int SetVerticalDistance(double value);
    double GetDistanceFromLastPoint() const { return m_distanceFromLastPoint; }
    // 0 <= value < 1e15.
    int SetDistanceFromLastPoint(double value);
    int GetTextAngleType() const { return m_textAngleType; }
    int SetTextAngleType(int value);
    double GetTextPosAngle() const { return m_textPosAngle; }
    // Degrees, 0 <= value < 360.
    int SetTextPosAngle(double value);
    int GetWithUnderLine() const { return m_withUnderLine; }
    int SetWithUnderLine(int value);
    double GetUnderLineExtension() const { return m_underLineExtension; }
    // 0 <= value < 1e15.
    int SetUnderLineExtension(double value);

    // Every value unset.
    void SetUndefined();

    bool operator==(const LeadSetting& other) const;
    LeadSetting& operator|=(const LeadSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // The arrow size, the text font's sizes and the three distances.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    std::int32_t m_type = 1;
    double m_size = 2.5;
    std::int16_t m_colorNo = 0;
    std::int16_t m_lineTypeNo = 0;
    std::int16_t m_lineWidthNo = 0;
    TextSetting m_textFont;
    std::uint8_t m_textColorDifferentLead = 0;
    std::int32_t m_textVerticalOrient = 0;
    double m_verticalDistance = 0.5;
    double m_distanceFromLastPoint = 0.5;
    std::int32_t m_textAngleType = 0;
    double m_textPosAngle = 0.0;
    std::uint8_t m_withUnderLine = 0;
    double m_underLineExtension = 0.0;
};
