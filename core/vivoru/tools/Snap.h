#pragma once

#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Feature2dBase;
class TqGeCurveEnt2d;

// One snap computation: fed with the features near the cursor (in world
// coordinates), remembered points, a snap origin and recently used virtual
// curves, it finds the point the cursor snaps to within an aperture.
//
// The nearest candidate within the aperture wins: point kinds (end, mid,
// centre, intersection, quadrant, characteristic, division, perpendicular
// foot, tangent point) before virtual-curve points (tracking, extension and
// perpendicular lines, and the angular direction from the origin: their
// crossings first) before the nearest point on a curve (0x01); on equal
// distance the lower kind bit wins. With an origin and an angular angle, a
// cursor near a direction of that angle from the origin snaps onto it
// (angular flag); on its own that snap has kind 0.
class VIVORU_API Snap {
public:
    enum Kind : std::uint32_t {
        kNearest = 0x01,
        kEndPoint = 0x02,
        kMidPoint = 0x04,
        kCenter = 0x08,
        kIntersection = 0x10,
        kQuadrant = 0x20,
        kCharacteristic = 0x40,
        kDivision = 0x80,
        kPerpendicular = 0x100,
        kTangent = 0x200,
        kHorzVert = 0x400,
        kExtension = 0x800,
        kPerpendicularLine = 0x1000,
    };
    static constexpr std::uint32_t kVirtualKinds = kHorzVert | kExtension | kPerpendicularLine;
    // Asked now and then; 0 stops the computation without a snap.
    using ContinueCallback = std::function<int()>;

    Snap();
    ~Snap();
    Snap(const Snap&) = delete;
    Snap& operator=(const Snap&) = delete;

    // ---- what the snap looks at (world coordinates)
    // A curve; a marker or a kind without a curve gives its characteristic
    // points.
    void AddFeature(const Feature2dBase& feature);
    // Characteristic points of a text or an image.
    void AddTextFeature(const TqArrayOfGePnt2d& points);
    void AddImageFeature(const TqArrayOfGePnt2d& points);
    // kind 2: a remembered point, snapped to as an end point. Other kinds
    // are ignored (0).
    int AddPoint(int kind, const TqGePnt2d& point);
    // The virtual curves of earlier snaps; kept by the caller meanwhile.
    void SetHorzVertCurves(const TqArrayOfGeEntity2d& curves) { m_horzVert = &curves; }
    void SetExtendedCurves(const TqArrayOfGeEntity2d& curves) { m_extended = &curves; }
    void SetPerpendicularCurves(const TqArrayOfGeEntity2d& curves) { m_perpendicular = &curves; }
    // The base point of the input (perpendicular feet, tangent points and
    // angular directions start there) and the angle its axes are turned by
    // (degrees: a part layout's angle).
    void SetSnapOrigin(const TqGePnt2d& base, double angle);
    bool HasSnapOrigin() const { return m_hasOrigin; }

    // ---- settings
    void SetTypeMask(std::uint32_t mask) { m_mask = mask; }
    std::uint32_t GetTypeMask() const { return m_mask; }
    // Parts a curve is divided into for division points (2 and more).
    void SetDivisionCount(int count) { m_divisions = count; }
    int GetDivisionCount() const { return m_divisions; }
    // Degrees; 0 switches angular snapping off. Mode 1 snaps to every
    // multiple of the angle, mode 2 to the angle and its perpendiculars only.
    void SetAngularAngle(double degrees) { m_angularAngle = degrees; }
    double GetAngularAngle() const { return m_angularAngle; }
    void SetAngularMode(int mode) { m_angularMode = mode; }
    int GetAngularMode() const { return m_angularMode; }

    // Finds the snap for the cursor at point within aperture (world length).
    // 0 when nothing snaps (or the callback stopped it).
    int UpdateSnapPoint(const TqGePnt2d& point, double aperture,
                        const ContinueCallback& continueCallback = nullptr);

    // ---- the result
    // The kind bits of the snap found (0: none, or a plain angular snap).
    std::uint32_t GetSnapKind() const { return m_resultKind; }
    int GetAngularFlag() const { return m_resultAngular ? 1 : 0; }
    // The direction of an angular snap, degrees from the origin's axes.
    double GetAngle() const { return m_resultAngle; }
    const TqGePnt2d& GetSnapPoint() const { return m_resultPoint; }
    const TqGePnt2d& GetSnapOrigin() const { return m_origin; }
    // Virtual curves the point offers to later snaps: tracking lines through
    // it (0x400 in the mask), and for an end point the feature's extension
    // (0x800) and the perpendicular through it (0x1000).
    const TqArrayOfGeEntity2d& GetResultHorzVertCurves() const { return m_resultHorzVert; }
    const TqArrayOfGeEntity2d& GetResultExtendedCurves() const { return m_resultExtended; }
    const TqArrayOfGeEntity2d& GetResultPerpendicularCurves() const {
        return m_resultPerpendicular;
    }
    // The virtual curves the point lies on.
    const TqArrayOfGeEntity2d& GetSourceCurves() const { return m_sourceCurves; }

private:
    struct Curve;
    struct Candidate;

    void ClearResult();
    bool CollectPointKinds(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out,
                           const ContinueCallback& keepGoing) const;
    bool CollectVirtual(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out,
                        const ContinueCallback& keepGoing) const;
    void CollectNearest(const TqGePnt2d& point, double aperture, std::vector<Candidate>& out) const;
    void BuildResultCurves(const Candidate& best);

    std::vector<std::unique_ptr<Curve>> m_curves;
    std::vector<TqGePnt2d> m_characteristic;
    std::vector<TqGePnt2d> m_remembered;
    const TqArrayOfGeEntity2d* m_horzVert = nullptr;
    const TqArrayOfGeEntity2d* m_extended = nullptr;
    const TqArrayOfGeEntity2d* m_perpendicular = nullptr;
    bool m_hasOrigin = false;
    TqGePnt2d m_origin;
    double m_originAngle = 0.0;
    std::uint32_t m_mask = 0xFFFFFFFFu;
    int m_divisions = 0;
    double m_angularAngle = 0.0;
    int m_angularMode = 1;

    std::uint32_t m_resultKind = 0;
    bool m_resultAngular = false;
    double m_resultAngle = 0.0;
    TqGePnt2d m_resultPoint;
    TqArrayOfGeEntity2d m_resultHorzVert;
    TqArrayOfGeEntity2d m_resultExtended;
    TqArrayOfGeEntity2d m_resultPerpendicular;
    TqArrayOfGeEntity2d m_sourceCurves;
};
