#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <QString>

#include <cstdint>
#include <memory>

// How hatches are filled (setting kind 32): the hatch type (0 solid, 1 one
// of the standard patterns, 2 a user pattern of the document's pattern
// table), the solid colour (behind the pattern for pattern hatches) and its
// inversion, the pattern and its colour, the transparency as a fraction, and
// the display of the region boundary with its colour, line type and width.
// The scale and angle of a user pattern belong to each hatch feature
// (UserDefinedHatchFormat), not to the setting. Every setter also takes its
// value's unset marker.
class VIVORU_API HatchSetting : public FeatureSettingBase {
public:
    // Solid, standard pattern, user pattern.
    static constexpr int kHatchTypeCount = 3;
    // Standard patterns 0..52.
    static constexpr int kPatternSize = 53;

    HatchSetting() : FeatureSettingBase(kSettingKindHatch) {}
    HatchSetting(const HatchSetting&) = default;
    HatchSetting& operator=(const HatchSetting&) = default;
    ~HatchSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    int GetHatchType() const { return m_hatchType; }
    int SetHatchType(int value);
    std::int16_t GetSolidColorNo() const { return m_solidColorNo; }
    // Colour, line type and width numbers as on a feature.
    int SetSolidColorNo(std::int16_t value);
    int GetSolidColorInvertMode() const { return m_solidColorInvertMode; }
    // 0, 1 or 2 (unset).
    int SetSolidColorInvertMode(int value);
    int GetPatternType() const { return m_patternType; }
    // The standard pattern index.
    int SetPatternType(int value);
    std::int16_t GetPatternColorNo() const { return m_patternColorNo; }
    int SetPatternColorNo(std::int16_t value);
    float GetTransparency() const { return m_transparency; }
    // 0 <= value <= 1.
    int SetTransparency(float value);
    int GetPatternID() const { return m_patternID; }
    // A user pattern id (above 0) or -1.
    int SetPatternID(int value);
    int GetRegionDisplayMode() const { return m_regionDisplayMode; }
    // 0, 1 or 2 (unset).
    int SetRegionDisplayMode(int value);
    std::int16_t GetRegionColorNo() const { return m_regionColorNo; }
    int SetRegionColorNo(std::int16_t value);
    std::int16_t GetRegionLineTypeNo() const { return m_regionLineTypeNo; }
    int SetRegionLineTypeNo(std::int16_t value);
    std::int16_t GetRegionLineWidthNo() const { return m_regionLineWidthNo; }
    int SetRegionLineWidthNo(std::int16_t value);

    // The number of standard patterns and the name of one of them;
    // std::out_of_range unless 0 <= index < GetPatternSize().
    static int GetPatternSize() { return kPatternSize; }
    static QString GetPatternName(int index);

    // Every value unset.
    void SetUndefined();

    bool operator==(const HatchSetting& other) const;
    HatchSetting& operator|=(const HatchSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // A hatch setting holds no sizes.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    std::int32_t m_hatchType = 1;
    std::int16_t m_solidColorNo = 0;
    std::uint8_t m_solidColorInvertMode = 0;
    std::int32_t m_patternType = 0;
    std::int16_t m_patternColorNo = 0;
    float m_transparency = 0.0f;
    std::int32_t m_patternID = -1;
    std::uint8_t m_regionDisplayMode = 0;
    std::int16_t m_regionColorNo = 0;
    std::int16_t m_regionLineTypeNo = 0;
    std::int16_t m_regionLineWidthNo = 0;
};
