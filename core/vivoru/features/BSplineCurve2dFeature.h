#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <vector>

class TqGeBSplineCurve2d;

// A polynomial B-spline curve by its control points. The degree asked for
// (1 to 3) is clamped to the control point count - 1. Knots are kept in Open
// CASCADE's form (distinct increasing values with multiplicities); without
// knots of its own the curve is uniform (clamped when open, periodic when
// closed). Changing the point count, the degree or the closed flag drops the
// stored knots, since they no longer fit.
class VIVORU_API BSplineCurve2dFeature : public Feature2dBase {
public:
    static constexpr int kMaxDegree = 3;

    BSplineCurve2dFeature() : Feature2dBase(kFeatureBSplineCurve) {}
    BSplineCurve2dFeature(const BSplineCurve2dFeature&) = default;
    BSplineCurve2dFeature& operator=(const BSplineCurve2dFeature&) = default;

    int GetPointSize() const { return m_points.Length(); }
    // Throws std::out_of_range outside 0..GetPointSize() - 1.
    const TqGePnt2d& GetPoint(int index) const { return m_points.GetAt(index); }
    const TqArrayOfGePnt2d& GetPointArray() const { return m_points; }
    // Empties points and copies the control points into it.
    void GetPointArray(TqArrayOfGePnt2d& points) const;
    // Refuses fewer than 2 control points and points that are not finite.
    int SetPointArray(const TqArrayOfGePnt2d& points);
    // Refuses an index outside the control points and a point that is not
    // finite.
    int SetPoint(int index, const TqGePnt2d& point);

    // The degree the curve has: the one asked for, clamped to the point count
    // - 1 (at least 1).
    int GetDegree() const;
    // The degree asked for, as stored.
    int GetRequestedDegree() const { return m_degree; }
    // Refuses degrees outside 1..3.
    int SetDegree(int degree);
    bool IsClosed() const { return m_closed; }
    void SetClosed(bool closed);

    bool HasKnots() const { return !m_knots.empty(); }
    // The stored knots, or the uniform ones; false (both empty) for fewer
    // than 2 control points.
    bool GetKnots(std::vector<double>& knots, std::vector<int>& multiplicities) const;
    // Refuses knots that do not make a valid curve with the current control
    // points, degree and closed flag.
    int SetKnots(const std::vector<double>& knots, const std::vector<int>& multiplicities);
    void ClearKnots();
    // The curve as TqGe geometry; false for fewer than 2 control points.
    bool GetCurve(TqGeBSplineCurve2d& curve) const;

    // kCopyGeometry takes the control points, degree, closed flag and knots of
    // another B-spline curve.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The box of the control points, which holds the curve; false without
    // points.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The control points.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the control points (a B-spline follows any affine map of them);
    // false (unchanged) when a point would not be finite.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqArrayOfGePnt2d m_points;
    int m_degree = kMaxDegree;
    bool m_closed = false;
    std::vector<double> m_knots;
    std::vector<int> m_multiplicities;
};
