#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <cstdint>
#include <memory>

// The colour, line type and line width numbers plain shapes get (setting
// kind 2). The numbers mean what they mean on a feature (0 by layer, a
// negative colour or width number the feature's direct value) and the
// setters refuse what the feature's setters refuse, so a setting read from a
// feature can always be written back.
//
// Unset is the number 0x7FFF (kUnsetSettingNumber) stored in the number
// itself. Every setter takes it besides its range, because the setting pages
// write a gathered setting back through the setters.
class VIVORU_API GeneralFeatureSetting : public FeatureSettingBase {
public:
    // By layer in all three numbers, as a new feature.
    GeneralFeatureSetting() : FeatureSettingBase(kSettingKindGeneral) {}
    GeneralFeatureSetting(const GeneralFeatureSetting&) = default;
    GeneralFeatureSetting& operator=(const GeneralFeatureSetting&) = default;
    ~GeneralFeatureSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    std::int16_t GetColorNo() const { return m_colorNo; }
    // Refuses numbers above 256 but the unset marker.
    int SetColorNo(std::int16_t number);
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    int SetLineTypeNo(std::int16_t number);
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    // Refuses numbers above 15 but the unset marker.
    int SetLineWidthNo(std::int16_t number);

    bool IsColorNoDefined() const { return m_colorNo != kUnsetSettingNumber; }
    bool IsLineTypeNoDefined() const { return m_lineTypeNo != kUnsetSettingNumber; }
    bool IsLineWidthNoDefined() const { return m_lineWidthNo != kUnsetSettingNumber; }
    // All three numbers unset: a setting that changes nothing.
    void SetUndefined();

    // Values only, as IsEqual.
    bool operator==(const GeneralFeatureSetting& other) const;
    GeneralFeatureSetting& operator|=(const GeneralFeatureSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // The numbers are no sizes.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    std::int16_t m_colorNo = 0;
    std::int16_t m_lineTypeNo = 0;
    std::int16_t m_lineWidthNo = 0;
};
