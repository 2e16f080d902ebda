#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// A line segment. Its setters keep the ends at least 1e-7 apart; a new line
// has both ends at the origin until it is set.
class VIVORU_API Line2dFeature : public Feature2dBase {
public:
    Line2dFeature() : Feature2dBase(kFeatureLine) {}
    Line2dFeature(const Line2dFeature&) = default;
    Line2dFeature& operator=(const Line2dFeature&) = default;

    const TqGePnt2d& GetStartPoint() const { return m_start; }
    const TqGePnt2d& GetEndPoint() const { return m_end; }
    void GetPoint(TqGePnt2d& start, TqGePnt2d& end) const;
    // Refuses ends within 1e-7 of each other and points that are not finite.
    int SetPoint(const TqGePnt2d& start, const TqGePnt2d& end);
    // Refuse a point within 1e-7 of the other end.
    int SetStartPoint(const TqGePnt2d& point);
    int SetEndPoint(const TqGePnt2d& point);

    // kCopyGeometry takes the ends of another line.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The two ends.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // False (unchanged) when the map brings the ends together.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    // Keeps plain lines compact and builds them back.
    friend class PlainLineStore;

    TqGePnt2d m_start;
    TqGePnt2d m_end;
};
