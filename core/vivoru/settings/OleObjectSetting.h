#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <cstdint>
#include <memory>

// The placement of an OLE object feature (setting kind 90): width and height
// in drawing units, the same as scales in percent of the object's natural
// size (its own size as the object reports it), and an optional filled
// background with its colour number. Unset is DBL_MAX for the sizes, FLT_MAX
// for the scales, 2 for the background mode and 0x7FFF for the colour
// number; an unknown natural size is DBL_MAX too. OLE objects have no
// current setting and no styles; the class derives from FeatureSettingBase
// so that the property bar can hold, merge and compare an object's setting
// like any other feature's.
class VIVORU_API OleObjectSetting : public FeatureSettingBase {
public:
    OleObjectSetting() : FeatureSettingBase(kSettingKindOleObject) {}
    OleObjectSetting(const OleObjectSetting&) = default;
    OleObjectSetting& operator=(const OleObjectSetting&) = default;
    ~OleObjectSetting() override;

    std::unique_ptr<FeatureSettingBase> CopyObject() const override;

    double GetWidth() const { return m_width; }
    // 0 < size < 2.5e15.
    int SetWidth(double width);
    double GetHeight() const { return m_height; }
    int SetHeight(double height);
    float GetScaleX() const { return m_scaleX; }
    // Percent, above 0.
    int SetScaleX(float percent);
    float GetScaleY() const { return m_scaleY; }
    int SetScaleY(float percent);
    double GetNaturalWidth() const { return m_naturalWidth; }
    // 0 < size < 2.5e15.
    int SetNaturalWidth(double width);
    double GetNaturalHeight() const { return m_naturalHeight; }
    int SetNaturalHeight(double height);
    // 0 none, 1 filled, 2 unset.
    int GetBackgroundMode() const { return m_backgroundMode; }
    int SetBackgroundMode(int mode);
    std::int16_t GetBackColorNo() const { return m_backColorNo; }
    // Refuses numbers above 256 (0x7FFF is unset).
    int SetBackColorNo(std::int16_t number);

    void SetUndefined();
    bool operator==(const OleObjectSetting& other) const;
    // Values that differ become unset: what several objects share.
    OleObjectSetting& operator&=(const OleObjectSetting& other);
    // Takes the defined values of source.
    OleObjectSetting& operator|=(const OleObjectSetting& source);

protected:
    void CopyValues(const FeatureSettingBase& source) override;
    bool IsValueEqual(const FeatureSettingBase& other) const override;
    void AndValues(const FeatureSettingBase& other) override;
    void TakeDefinedValues(const FeatureSettingBase& source) override;
    // Nothing: width and height place the object and are kept as stored.
    void ScaleSizeValues(double factor) override;
    void WriteValues(DocumentWriter& writer) const override;
    // Throws CQK2ArchiveException on a value a setter refuses.
    void ReadValues(DocumentReader& reader) override;

private:
    template <typename Self, typename Other, typename F>
    static void VisitValues(Self& self, Other& other, F&& visit);
    bool HasValidValues() const;

    double m_width = 10.0;
    double m_height = 10.0;
    float m_scaleX = 100.0f;
    float m_scaleY = 100.0f;
    double m_naturalWidth = 10.0;
    double m_naturalHeight = 10.0;
    std::uint8_t m_backgroundMode = 0;
    std::int16_t m_backColorNo = 0;
};
