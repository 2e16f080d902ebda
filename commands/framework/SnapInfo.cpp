/*
 * Stores the outcome of a snap and three short lists of recent curves. Clear and CopyResult touch
 * only the outcome, while ClearRecentCurves and the three Add methods touch only the lists. The
 * Add methods share AddRecentCurve, so the same duplicate test and limit hold for each list.
 */
#include "commands/framework/SnapInfo.h"

#include "core/tqge/TqGeEntity2d.h"
#include "core/tqge/TqGeTol.h"

namespace QK2Command {

SnapInfo::~SnapInfo() = default;

void SnapInfo::Clear() {
    kind = 0;
    angularFlag = 0;
    basePoint = TqGePnt2d();
    angle = 0.0;
    layoutAngle = 0.0;
    snapPoint = TqGePnt2d();
    sourceCurves.DeleteAllEntities();
}

int SnapInfo::ClearRecentCurves() {
    recentHorzVertCurves.DeleteAllEntities();
    recentExtendedCurves.DeleteAllEntities();
    recentPerpendicularCurves.DeleteAllEntities();
    return 0;
}

void SnapInfo::CopyResult(const SnapInfo& source) {
    if (&source == this) {
        return;
    }
    kind = source.kind;
    angularFlag = source.angularFlag;
    angle = source.angle;
    layoutAngle = source.layoutAngle;
    basePoint = source.basePoint;
    snapPoint = source.snapPoint;
    // Curves of an earlier result would be drawn as if they had produced
    // this point.
    sourceCurves = source.sourceCurves;
}

int SnapInfo::AddRecentHorzVertCurve(const TqGeEntity2d* curve) {
    return AddRecentCurve(recentHorzVertCurves, curve);
}

int SnapInfo::AddRecentExtendedCurve(const TqGeEntity2d* curve) {
    return AddRecentCurve(recentExtendedCurves, curve);
}

int SnapInfo::AddRecentPerpendicularCurve(const TqGeEntity2d* curve) {
    return AddRecentCurve(recentPerpendicularCurves, curve);
}

int SnapInfo::AddRecentCurve(TqArrayOfGeEntity2d& list, const TqGeEntity2d* curve) {
    // A curve that matches a listed one within the default tolerance isn't added, and the listed
    // one keeps its place instead of moving to the end.
    if (curve == nullptr || list.Contains(*curve, TqGeTol())) {
        return 0;
    }
    list.Add(curve->Copy());
    // New curves go to the end, so index 0 is the oldest. A sixth curve makes the length 6, and
    // one removal brings it back to 5.
    while (list.Length() > kRecentCurveLimit) {
        list.Remove(0);
    }
    return 1;
}

}  // namespace QK2Command
