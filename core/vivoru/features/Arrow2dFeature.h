#pragma once

#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <vector>

// An arrow head at the start of a lead, a balloon's lead or a dimension
// line: a tip point, the direction from the tip into the shaft, one of the
// types 0 (none) to 13 and a size L > 0 in drawing units. The owner's line
// starts at the shaft end (GetShaftEndPoint), which lies L, L/2 or 0 back
// from the tip by type. Made by the owners as a resolved part, never stored
// by commands on its own.
class VIVORU_API Arrow2dFeature : public Feature2dBase {
public:
    static constexpr int kArrowTypeCount = 14;
    static constexpr double kMaxSize = 2.5e15;

    // One piece of a head's outline, in local coordinates.
    struct Outline {
        enum Kind { kPolyline, kCircle, kArc };
        Kind kind = kPolyline;
        // kPolyline: the vertices, a closed outline with its first vertex
        // repeated at the end.
        TqArrayOfGePnt2d points;
        // kCircle, kArc.
        TqGePnt2d center;
        double radius = 0.0;
        // kArc: degrees, counter-clockwise from start to end.
        double startDegrees = 0.0;
        double endDegrees = 0.0;
        bool IsClosed() const;
    };

    Arrow2dFeature() : Feature2dBase(kFeatureArrow) {}
    Arrow2dFeature(const Arrow2dFeature&) = default;
    Arrow2dFeature& operator=(const Arrow2dFeature&) = default;

    const TqGePnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    const TqGeDir2d& GetDirection() const { return m_direction; }
    // Refuses a vector shorter than TqGe::Resolution() or not finite.
    int SetDirection(double dx, double dy);
    int SetDirection(const TqGeDir2d& direction);
    int GetArrowType() const { return m_type; }
    // Refuses types outside 0..13.
    int SetArrowType(int type);
    double GetSize() const { return m_size; }
    // 0 < size < kMaxSize.
    int SetSize(double size);
    // A mirrored head: the types that are not symmetric about the shaft
    // (8 and 10) are drawn on the other side.
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }

    // How far behind the tip the owner's line starts, for a type and size.
    static double GetShaftEndDistance(int type, double size);
    TqGePnt2d GetShaftEndPoint() const;
    // How far the head reaches behind the tip along the shaft (horizontal)
    // and its full width across it (vertical); (0, 0) for type 0 and types
    // outside 0..13.
    static void GetArrowHorizonVerticalSize(int type, double size, double& horizontal,
                                            double& vertical);
    // The head's outline pieces; none for type 0.
    std::vector<Outline> GetOutlines() const;
    // Types drawn filled: 5, 6, 7 and 12.
    static bool IsFilledType(int type);
    bool IsFilled() const { return IsFilledType(m_type); }

    // kCopyGeometry takes everything of another arrow but the base values.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The outline's box and the tip.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The tip.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the tip and the direction; the size scales by |sizeScale|; a
    // mirror flips the mirrored flag.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The distance to the outline (0 inside a filled head) within tolerance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqGePnt2d m_point;
    TqGeDir2d m_direction;
    int m_type = 1;
    double m_size = 2.5;
    bool m_mirrored = false;
};
