#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"

#include <cstdint>
#include <optional>
#include <vector>

// A filled area: one outer region and any number of inner regions (islands,
// left unfilled; an island inside an island fills again), with its own fill
// values: hatch type 0 solid, 1 one of the standard patterns, 2 a user
// pattern of the document's pattern table, which the hatch tiles from its
// hatch point with its own scale and angle (UserDefinedHatchFormat, held
// exactly while the type is 2). The values have the ranges of HatchSetting
// without its unset markers. The regions are copies the hatch owns.
//
// Every value but the base ones is geometry for Copy (kCopyGeometry): the
// callers write changed hatches back with mask 3.
class VIVORU_API Hatch2dFeature : public Feature2dBase {
public:
    static constexpr int kHatchTypeSolid = 0;
    static constexpr int kHatchTypeStandard = 1;
    static constexpr int kHatchTypeUser = 2;

    Hatch2dFeature() : Feature2dBase(kFeatureHatch) {}
    Hatch2dFeature(const Hatch2dFeature&) = default;
    Hatch2dFeature& operator=(const Hatch2dFeature&) = default;
    ~Hatch2dFeature() override;

    // Copies the region; 0 (unchanged) when it is no closed chain.
    int SetOuterRegion(const Region2dFeature& region);
    // Null while the hatch has none.
    const Region2dFeature* GetOuterRegion() const {
        return m_outer.has_value() ? &*m_outer : nullptr;
    }
    // Copies the island; 0 (nothing added) when it is no closed chain, the
    // hatch has no outer region yet, the island does not lie inside the outer
    // region, or the hatch already holds an equal one (it would fill again).
    int AddInnerRegions(const Region2dFeature& region);
    int GetInnerRegionCount() const { return static_cast<int>(m_inner.size()); }
    // Throws std::out_of_range outside 0..count-1.
    const Region2dFeature* GetInnerRegion(int index) const;
    int RemoveAllInnerRegions();
    // The display flag of every region.
    void SetRegionsDisplay(int display);

    // The anchor of a user pattern; refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    const TqGePnt2d& GetPoint() const { return m_point; }

    int GetHatchType() const { return m_hatchType; }
    // 0, 1 or 2. Type 2 gets a format (scale 1, angle 0) when it has none;
    // another type drops it.
    int SetHatchType(int type);
    // Non-null exactly while the hatch type is 2.
    UserDefinedHatchFormat* GetUserDefinedHatchFormat() {
        return m_format.has_value() ? &*m_format : nullptr;
    }
    const UserDefinedHatchFormat* GetUserDefinedHatchFormat() const {
        return m_format.has_value() ? &*m_format : nullptr;
    }

    // Colour numbers 0 (by layer) to 256, line type numbers but 0x7FFF,
    // width numbers 0 to 15: a hatch has no direct colour or width to refer
    // to.
    std::int16_t GetSolidColorNo() const { return m_solidColorNo; }
    int SetSolidColorNo(std::int16_t number);
    int GetSolidColorInvertMode() const { return m_solidColorInvertMode; }
    // 0 or 1.
    int SetSolidColorInvertMode(int mode);
    // The standard pattern, 0..52.
    int GetPatternType() const { return m_patternType; }
    int SetPatternType(int type);
    std::int16_t GetPatternColorNo() const { return m_patternColorNo; }
    int SetPatternColorNo(std::int16_t number);
    // A fraction, 0..1.
    float GetTransparency() const { return m_transparency; }
    int SetTransparency(float transparency);
    // The user pattern's id (above 0), or -1.
    int GetPatternID() const { return m_patternId; }
    int SetPatternID(int id);
    int GetRegionDisplayMode() const { return m_regionDisplayMode; }
    // 0 or 1.
    int SetRegionDisplayMode(int mode);
    std::int16_t GetRegionColorNo() const { return m_regionColorNo; }
    int SetRegionColorNo(std::int16_t number);
    std::int16_t GetRegionLineTypeNo() const { return m_regionLineTypeNo; }
    int SetRegionLineTypeNo(std::int16_t number);
    std::int16_t GetRegionLineWidthNo() const { return m_regionLineWidthNo; }
    int SetRegionLineWidthNo(std::int16_t number);

    static bool IsHatchColorNo(std::int16_t number) { return number >= 0 && number <= 256; }
    static bool IsHatchLineTypeNo(std::int16_t number) { return number != 0x7FFF; }
    static bool IsHatchLineWidthNo(std::int16_t number) { return number >= 0 && number <= 15; }

    // Nonzero when the hatch has an area to fill: an outer region, every
    // region a closed chain of finite curves, an outer region enclosing a
    // non-zero area, and the format a user pattern needs. Asked after a
    // move, copy or paste has transformed the hatch.
    int IsValidRegion() const;
    // IsValidRegion, its yes for the regions kept (and handed on to copies)
    // until they change: a hatch checked where it was made, as on
    // an import's worker thread, is not checked again when the document
    // adds a copy of it.
    int CheckValidRegion();
    // Whether the point lies in the filled area: inside the outer region and
    // inside an even number of islands. Curves count as chords deviating at
    // most chordTolerance.
    bool IsInsideArea(const TqGePnt2d& point, double chordTolerance) const;

    int IsCompound() const override { return 0; }
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The outer region's box (the islands lie inside it); false without one.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The characteristic points of every region's members, each once.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Regions and hatch point; a user pattern turns and scales with the map
    // (its angle gains the angle of the mapped x axis, its scale the mapped x
    // axis's length), so a moved hatch keeps its look. All or nothing.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The distance to the nearest boundary curve within tolerance; else 0
    // inside the filled area, -1 outside.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

    // A hatch the document cannot fill, or one naming a user pattern the
    // document lacks, is refused.
    int OnBeforeAddRecord(Draw2dDocument* document) override;
    int OnBeforeUpdateRecord(Draw2dDocument* document, DrawingFeatureBase* drawing, RecordId id,
                             const Feature2dBase* oldFeature, int flag) override;

    // A user pattern hatch whose pattern the document lacks becomes a
    // standard pattern 0 hatch; true when it did.
    bool RepairPatternReference(const Draw2dDocument& document);

private:
    bool IsAcceptable(const Draw2dDocument* document) const;

    std::optional<Region2dFeature> m_outer;
    std::vector<Region2dFeature> m_inner;
    TqGePnt2d m_point;
    std::int32_t m_hatchType = kHatchTypeStandard;
    std::int16_t m_solidColorNo = 0;
    std::uint8_t m_solidColorInvertMode = 0;
    std::int32_t m_patternType = 0;
    std::int16_t m_patternColorNo = 0;
    float m_transparency = 0.0f;
    std::int32_t m_patternId = -1;
    std::uint8_t m_regionDisplayMode = 0;
    std::int16_t m_regionColorNo = 0;
    std::int16_t m_regionLineTypeNo = 0;
    std::int16_t m_regionLineWidthNo = 0;
    std::optional<UserDefinedHatchFormat> m_format;
    bool m_regionKnownValid = false;
};
