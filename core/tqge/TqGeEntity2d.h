#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeExport.h"
#include "core/tqge/TqGeTol.h"

#include <memory>

// The kinds GetEntityType answers.
enum TqGeEntityType : int {
    kTqGeLine = 1,
    kTqGeRay = 2,
    kTqGeLineSeg = 3,
    kTqGePolyline = 4,
    kTqGeCircle = 5,
    kTqGeArc = 6,
    kTqGeEllipse = 7,
    kTqGeEllipseArc = 8,
    kTqGeBSpline = 9,
};

// Base of the two-dimensional geometric entities. An entity built from data it
// cannot represent (a zero radius, coincident end points, too few poles) is
// kept but not done: IsDone() is false and its evaluations answer harmless,
// meaningless values; callers check IsDone() first.
class TQGE_API TqGeEntity2d {
public:
    virtual ~TqGeEntity2d();

    virtual int GetEntityType() const = 0;
    virtual bool IsCurveEntity() const { return false; }
    // Segments, arcs and elliptic arcs: pieces cut from an unbounded or closed
    // basis curve. Rays count as unbounded lines, not as trimmed curves.
    virtual bool IsTrimmedCurveEntType() const { return false; }
    virtual bool IsDone() const { return true; }

    virtual std::unique_ptr<TqGeEntity2d> Copy() const = 0;
    // Same kind and the same geometry within the tolerances.
    virtual bool IsEqual(const TqGeEntity2d& other, const TqGeTol& tolerance = TqGeTol()) const = 0;
    // The box of the entity; unbounded lines reach TqGe::kInfinite.
    virtual TqGeBndBox2d GetBox() const = 0;

protected:
    TqGeEntity2d() = default;
    TqGeEntity2d(const TqGeEntity2d&) = default;
    TqGeEntity2d& operator=(const TqGeEntity2d&) = default;
};
