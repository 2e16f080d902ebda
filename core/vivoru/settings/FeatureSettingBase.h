#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cfloat>
#include <cstdint>
#include <memory>

class DocumentReader;
class DocumentWriter;

// The kinds of the setting classes, numbered after the feature kinds they
// describe. The document keeps a current setting (and one style set) for each
// kind but images and OLE objects: their settings only carry the values of
// selected features.
enum FeatureSettingKind : int {
    kSettingKindPointMarker = 1,
    kSettingKindGeneral = 2,
    kSettingKindText = 10,
    kSettingKindLead = 30,
    kSettingKindBalloon = 31,
    kSettingKindHatch = 32,
    kSettingKindDimension = 50,
    kSettingKindImage = 80,
    kSettingKindOleObject = 90,
};

// "Unset" is stored in the value's own field as a marker value of its type.
// A setting gathered from several features holds the marker wherever they
// disagree, and writing such a setting back keeps the features' own value
// there. The font-name marker is the two characters '\' 'n'.
constexpr double kUnsetSettingDouble = DBL_MAX;
constexpr float kUnsetSettingFloat = FLT_MAX;
constexpr std::int32_t kUnsetSettingChoice = -1;
constexpr std::int16_t kUnsetSettingNumber = 0x7FFF;
constexpr std::uint8_t kUnsetSettingTriState = 2;
inline constexpr char kUnsetSettingFontName[] = "\\n";

// Base of the setting classes. Copy, IsEqual, SettingAndSetting and
// SetOnlyDefValue take only a setting of the same class (0 / false
// otherwise) and hand the subclass a source already checked to be of its own
// class. The equal-XY-scale flag tells whether sizes were measured under a
// uniform scale; it travels with Copy and is no value: IsEqual ignores it.
class VIVORU_API FeatureSettingBase {
public:
    virtual ~FeatureSettingBase();

    int GetSettingKind() const { return m_kind; }

    // Takes every value and the flag. Answers 1, or 0 for null or another class.
    int Copy(const FeatureSettingBase* source);
    virtual std::unique_ptr<FeatureSettingBase> CopyObject() const = 0;
    // Same class and equal values, unset markers included.
    bool IsEqual(const FeatureSettingBase& other) const;
    // Keeps the values both settings share; the others become unset. The flag
    // stays set only when both have it. 0 for null or another class.
    int SettingAndSetting(const FeatureSettingBase* other);
    // Takes the source's defined values and keeps this setting's values where
    // the source is unset. 0 for null or another class.
    int SetOnlyDefValue(const FeatureSettingBase* source);
    // Multiplies the defined sizes (text heights, arrow sizes, gaps) by
    // factor; unset sizes stay unset. 0, and no change, unless factor is
    // finite and above 0.
    int ScaleSize(double factor);

    // The values and the flag in the document stream; Read takes back what
    // Write wrote and throws CQK2ArchiveException on a value a setter refuses.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool IsForEqualXYScaleSetting() const { return m_forEqualXYScale; }
    void SetForEqualXYScaleSettingFlg(bool forEqualXYScale) { m_forEqualXYScale = forEqualXYScale; }

protected:
    explicit FeatureSettingBase(FeatureSettingKind kind) : m_kind(kind) {}
    FeatureSettingBase(const FeatureSettingBase&) = default;
    FeatureSettingBase& operator=(const FeatureSettingBase&) = default;

    // The hooks below get a source of the subclass's own class.
    virtual void CopyValues(const FeatureSettingBase& source) = 0;
    virtual bool IsValueEqual(const FeatureSettingBase& other) const = 0;
    virtual void AndValues(const FeatureSettingBase& other) = 0;
    virtual void TakeDefinedValues(const FeatureSettingBase& source) = 0;
    // factor is finite and above 0.
    virtual void ScaleSizeValues(double factor) = 0;
    virtual void WriteValues(DocumentWriter& writer) const = 0;
    virtual void ReadValues(DocumentReader& reader) = 0;

    // The per-value rules the hooks share.
    template <typename T>
    static void AndValue(T& value, const T& other, const T& unset) {
        if (value != other) {
            value = unset;
        }
    }
    template <typename T>
    static void TakeDefinedValue(T& value, const T& source, const T& unset) {
        if (source != unset) {
            value = source;
        }
    }
    static void ScaleDefinedSize(double& size, double factor) {
        if (size != kUnsetSettingDouble) {
            size *= factor;
        }
    }

private:
    bool IsSameClass(const FeatureSettingBase* other) const;

    FeatureSettingKind m_kind;
    bool m_forEqualXYScale = true;
};
