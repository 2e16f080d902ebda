#pragma once

#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGePnt2d.h"

class TqGeGTrsf2d;

// An axis-parallel box, void until a point is added. The gap widens the box
// on every side in every query and in Get.
class TQGE_API TqGeBndBox2d {
public:
    TqGeBndBox2d() = default;
    TqGeBndBox2d(double xmin, double ymin, double xmax, double ymax);

    void SetVoid();
    bool IsVoid() const { return m_void; }
    // The box of one point.
    void Set(const TqGePnt2d& point);
    void Set(double xmin, double ymin, double xmax, double ymax);
    void Add(const TqGePnt2d& point);
    void Add(const TqGeBndBox2d& other);
    // Grows the box to hold the given extents (given in any order).
    void Update(double xmin, double ymin, double xmax, double ymax);
    void Update(double x, double y);
    // Makes the gap at least `length`.
    void Enlarge(double length);
    void SetGap(double gap);
    double GetGap() const { return m_gap; }

    // The extents with the gap. A void box gives the inverted infinite box
    // (+inf, +inf, -inf, -inf), which holds nothing; false then.
    bool Get(double& xmin, double& ymin, double& xmax, double& ymax) const;
    TqGePnt2d GetMinPoint() const;
    TqGePnt2d GetMaxPoint() const;
    TqGePnt2d GetCenter() const;
    double GetWidth() const;
    double GetHeight() const;

    // Whether the box, with its gap, lies within TqGe::kModelExtent on every
    // side, as the boxes of bounded features do; the boxes of infinite lines
    // and rays reach beyond it. A void box does not.
    bool IsWithinModel() const;

    // A void box is out of everything and holds nothing.
    bool IsOut(const TqGePnt2d& point) const;
    bool IsOut(const TqGeBndBox2d& other) const;
    // The box of the transformed corners.
    TqGeBndBox2d Transformed(const TqGeGTrsf2d& transform) const;

    bool operator==(const TqGeBndBox2d&) const = default;

private:
    double m_xmin = 0.0;
    double m_ymin = 0.0;
    double m_xmax = 0.0;
    double m_ymax = 0.0;
    double m_gap = 0.0;
    bool m_void = true;
};
