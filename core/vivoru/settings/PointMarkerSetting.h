#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <cstdint>
#include <memory>

// How point markers are drawn (setting kind 1): marker type, colour number,
// size in drawing units and rotation in degrees. Every setter also takes its
// value's unset marker, so a setting gathered from several markers can be
// written back with the values they do not share left unset.
class VIVORU_API PointMarkerSetting : public FeatureSettingBase {
public:
    // Types 0..9.
    static constexpr int kMarkerTypeCount = 10;

    PointMarkerSetting() : FeatureSettingBase(kSettingKindPointMarker) {}
    PointMarkerSetting(const PointMarkerSetting&) = default;
    PointMarkerSetting& operator=(const PointMarkerSetting&) = default;
    ~PointMarkerSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    int GetType() const { return m_type; }
    int SetType(int value);
    std::int16_t GetColorNo() const { return m_colorNo; }
    // Refuses numbers above 256 (0x7FFF is unset).
    int SetColorNo(std::int16_t value);
    double GetSize() const { return m_size; }
    // 0 < value < 2.5e15.
    int SetSize(double value);
    double GetRotateAngle() const { return m_rotateAngle; }
    // Degrees, 0 <= value < 360.
    int SetRotateAngle(double value);

    // Every value unset.
    void SetUndefined();

    bool operator==(const PointMarkerSetting& other) const;
    PointMarkerSetting& operator|=(const PointMarkerSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // The size.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    std::int32_t m_type = 0;
    std::int16_t m_colorNo = 0;
    double m_size = 1.0;
    double m_rotateAngle = 0.0;
};
