#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/tables/HatchPatternBase.h"

#include <memory>
#include <vector>

class Feature2dBase;

// A hatch pattern that repeats a tile of features on a lattice: copies at
// i * space1 along angle1 and j * space2 along angle2 (degrees) from the
// tile origin, in pattern millimetres. The features are relative to the tile
// origin and keep their own colour, line type and width numbers.
class VIVORU_API ShapeHatchPattern : public HatchPatternBase {
public:
    static constexpr double kSpaceLimit = 1e15;

    ShapeHatchPattern() : HatchPatternBase(kPatternKindShape) {}
    ShapeHatchPattern(const ShapeHatchPattern&) = default;
    ShapeHatchPattern& operator=(const ShapeHatchPattern&) = default;
    ~ShapeHatchPattern() override;

    // Point markers, lines, polylines, circles, arcs, ellipses, elliptic
    // arcs and B-spline curves.
    static bool IsTileFeatureType(int kind);
    // Stores a copy (no record id, no layer) and answers its index; -1 for
    // any other kind.
    int AddFeature(const Feature2dBase& feature);
    int GetFeatureCount() const { return static_cast<int>(m_features.size()); }
    // Throws std::out_of_range outside 0..count-1.
    const Feature2dBase& GetFeature(int index) const;
    void RemoveAllFeatures() { m_features.clear(); }

    double GetSpace1() const { return m_space1; }
    double GetSpace2() const { return m_space2; }
    double GetAngle1() const { return m_angle1; }
    double GetAngle2() const { return m_angle2; }
    // Strictly between 0 and 1e15; 0 keeps the old value.
    int SetSpace1(double space);
    int SetSpace2(double space);
    // -90 < angle1 < 90, 0 < angle2 < 180 and angle2 > angle1, so that the
    // two directions always span the plane; 0 keeps both old values.
    int SetAngle(double angle1, double angle2);
    static bool IsValidSpace(double space) { return space > 0.0 && space < kSpaceLimit; }
    static bool IsValidAngles(double angle1, double angle2);

    int Copy(const HatchPatternBase& source) override;
    std::unique_ptr<HatchPatternBase> CopyObject() const override;
    bool IsEqual(const HatchPatternBase& other, double tolerance = 1e-7) const override;

protected:
    void WriteContent(DocumentWriter& writer) const override;
    void ReadContent(DocumentReader& reader) override;

private:
    // Shared immutable values: copies of the pattern share them.
    std::vector<std::shared_ptr<const Feature2dBase>> m_features;
    double m_space1 = 10.0;
    double m_space2 = 10.0;
    double m_angle1 = 0.0;
    double m_angle2 = 90.0;
};
