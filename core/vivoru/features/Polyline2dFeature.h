#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

// An open or closed chain of straight segments; a closed one repeats its
// first vertex at the end.
class VIVORU_API Polyline2dFeature : public Feature2dBase {
public:
    Polyline2dFeature() : Feature2dBase(kFeaturePolyline) {}
    Polyline2dFeature(const Polyline2dFeature&) = default;
    Polyline2dFeature& operator=(const Polyline2dFeature&) = default;

    int GetPointSize() const { return m_points.Length(); }
    // Throws std::out_of_range outside 0..GetPointSize() - 1.
    const TqGePnt2d& GetPoint(int index) const { return m_points.GetAt(index); }
    const TqGePnt2d& operator[](int index) const { return m_points.GetAt(index); }
    const TqArrayOfGePnt2d& GetPointArray() const { return m_points; }
    // Empties points and copies the vertices into it.
    void GetPointArray(TqArrayOfGePnt2d& points) const;
    // Refuses fewer than 2 vertices, vertices that all lie within 1e-7 of the
    // first (no length) and points that are not finite.
    int SetPointArray(const TqArrayOfGePnt2d& points);
    // Refuses an index outside the vertices and a point that is not finite.
    int SetPoint(int index, const TqGePnt2d& point);
    // More than 3 vertices with the last within 1e-7 of the first: a triangle
    // needs 4 vertices to be closed.
    bool IsClosed() const;

    // kCopyGeometry takes the vertices of another polyline.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // False for a polyline without vertices.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The vertices.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // False (unchanged) when the map collapses the vertices into one point.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqArrayOfGePnt2d m_points;
};
