/*
 * Places a length dimension between two points, along one picked line, polyline segment or circle
 * diameter, or across two parallel straight features. Execute and DrawPreview take the same path:
 * ReadMeasured turns the input rows into two points or a pair of features, GetPointsOnTwoFeatures
 * turns a pair into points once a position is known, and CreateDimension settles the kind, works
 * out the extension lines and builds the feature to measure, draw or add. The steps share
 * m_resolvedIdentifier: ReadStraight stores the kind an automatic command takes from a picked
 * feature, IsKind reads it, and a change of road clears it.
 */
#include "commands/annotation/LinearDimension2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/annotation/DimensionInput.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/MeasureTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace QK2Command {

namespace {

// Compared with the command's identifier to tell the four variants apart. With the automatic one,
// the kind comes from the picked features on the two-feature road and from the position otherwise.
constexpr char kAutomatic[] = "Talwick.Shape.LinearDimension";
constexpr char kHorizontal[] = "Talwick.Shape.HorizontalLinearDimension";
constexpr char kVertical[] = "Talwick.Shape.VerticalLinearDimension";
constexpr char kParallel[] = "Talwick.Shape.ParallelDimension";

// The first two are refusals passed to RefuseInput; the rest are pairs of prompt and help text for
// the input rows.
enum StringId : unsigned {
    kIdsLinesNotParallel = 50033,
    kIdsNothingToMeasure = 50034,
    kIdsFirstPoint = 10720,
    kIdsFirstPointHelp = 10346,
    kIdsSecondPoint = 10721,
    kIdsSecondPointHelp = 10347,
    kIdsFeature = 10715,
    kIdsFeatureHelp = 10348,
    kIdsFirstFeature = 10780,
    kIdsFirstFeatureHelp = 10349,
    kIdsSecondFeature = 10781,
    kIdsSecondFeatureHelp = 10350,
};

// Lines, polylines and circles, with the filter's group and component bits.
constexpr std::uint32_t kFeatureMask = 0x180000E;
// Lines, polylines, endless and half lines, with the same two bits.
constexpr std::uint32_t kStraightMask = 0x1800C06;

// For distances between points, in drawing units; kAngleTolerance is for angles in radians and for
// cross products of directions.
constexpr double kPointTolerance = 1e-7;
constexpr double kAngleTolerance = 1e-12;
using TqGe::kPi;
// Multiply by it to get degrees, divide by it to get radians; both uses occur below.
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Filled by position, so the order must follow the fields of DimensionInputIds.
constexpr DimensionInputIds kInputIds{
    LinearDimension2dCommand::kValueList, LinearDimension2dCommand::kTypedText,
    LinearDimension2dCommand::kPositionList, LinearDimension2dCommand::kTextPoint,
    LinearDimension2dCommand::kPosition};

// The kind CreateDimension settles on for one dimension. It has no automatic value, because that
// choice is resolved before anything is built.
enum class Kind { kHorizontal, kVertical, kParallel };

using Straight = LinearDimension2dCommand::Straight;

// Used both for the initial rows and when CanChangeItem returns to the two-point road, so the two
// cannot drift apart.
std::unique_ptr<CommandParameter> SecondPointParameter() {
    PointParameterItem point;
    point.SetBasePointItemId(LinearDimension2dCommand::kFirstPoint);
    return CommandBase::MakeSingleItemParameter(point, LinearDimension2dCommand::kSecondPoint,
                                                kIdsSecondPoint, kIdsSecondPointHelp);
}

// Takes straight features only: a circle has no direction that could be compared with the first
// feature's.
std::unique_ptr<CommandParameter> SecondFeatureParameter() {
    FeatureParameterItem feature = DimensionInput::PickItem(kStraightMask);
    return CommandBase::MakeSingleItemParameter(feature, LinearDimension2dCommand::kSecondFeature,
                                                kIdsSecondFeature, kIdsSecondFeatureHelp);
}

// Signed angle from the x axis to the direction from a to b, (-π, π].
double DirectionAngle(const TqGePnt2d& a, const TqGePnt2d& b) {
    // The points must differ, since coincident points have no direction; CreateDimension and
    // ReadOneFeature test for that before they call this.
    return TqGeDir2d::DX2d().Angle(TqGeDir2d(b.X() - a.X(), b.Y() - a.Y()));
}

// ReadOneFeature's sector tests rely on the folding done here: a signed angle of -90 has to arrive
// as 270 to fall between 225 and 315.
double Degrees(double radians) {
    return TqGe::CorrectAngle(radians * kDegreesPerRadian);
}

bool IsNear(double value, double target) {
    return std::fabs(value - target) <= kAngleTolerance;
}

// A horizontal feature (an angle of 0 or π) or a vertical one (±π/2).
bool IsHorizontalDirection(double angle) {
    // The direction angle is signed, so a line drawn from right to left gives π or just above -π;
    // taking the absolute value lets one test cover both.
    return IsNear(std::fabs(angle), kPi) || std::fabs(angle) < kAngleTolerance;
}
bool IsVerticalDirection(double angle) {
    return IsNear(std::fabs(angle), kPi / 2) || IsNear(std::fabs(angle), 3 * kPi / 2);
}

// The foot of point on the straight feature's line; bounded, only inside
// the feature's extent (a segment between its ends, a half line beyond its
// start).
bool Foot(const Straight& straight, const TqGePnt2d& point, bool bounded, TqGePnt2d& foot) {
    // Projects the point on the feature: t is the signed distance from the start to the foot. From
    // (0,0) to (10,0) with the point (12,3), t is 12: a bounded segment refuses it, a half line
    // gives (12,0). With the point (-2,3), t is -2 and both refuse.
    const TqGeVec2d along(straight.start, straight.end);
    const double length = along.Magnitude();
    // The length is a divisor below, so a feature without extent has no foot.
    if (length < TqGe::Resolution()) {
        return false;
    }
    const double t = TqGeVec2d(straight.start, point).Dot(along) / length;
    if (bounded && straight.kind != kFeatureInfiniteLine) {
        if (t < -kPointTolerance ||
            (straight.kind != kFeatureSemiInfiniteLine && t > length + kPointTolerance)) {
            return false;
        }
    }
    // t is a distance, while along still has its full length, hence the second division by length.
    foot = straight.start.Translated(along.Multiplied(t / length));
    return true;
}

// The end of the feature an extension line runs to: a segment's end nearer
// to point (the start on a tie), a half line's start; an endless line has none.
bool End(const Straight& straight, const TqGePnt2d& point, TqGePnt2d& end) {
    switch (straight.kind) {
        case kFeatureInfiniteLine:
            return false;
        case kFeatureSemiInfiniteLine:
            end = straight.start;
            return true;
        default:
            end = point.Distance(straight.end) < point.Distance(straight.start) ? straight.end
                                                                                : straight.start;
            return true;
    }
}

}  // namespace

LinearDimension2dCommand::LinearDimension2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// Looks at the command's own identifier only; for an automatic command it ignores what the picked
// features decided.
bool LinearDimension2dCommand::IsIdentifier(const char* identifier) const {
    return GetIdentifier() == QLatin1String(identifier);
}

// Also true when an automatic command has taken this kind from its picked features, so later steps
// need not care whether the kind was asked for or derived.
bool LinearDimension2dCommand::IsKind(const char* identifier) const {
    return IsIdentifier(identifier) || m_resolvedIdentifier == QLatin1String(identifier);
}

// Row 0 offers the three roads as alternatives, and row 1 holds the second point or second
// feature, or is absent for one feature. The rows after it therefore shift, which is why they are
// looked up by item id and not by a fixed index.
void LinearDimension2dCommand::CreateParameters() {
    m_resolvedIdentifier.clear();
    auto first = std::make_unique<CommandParameter>();
    PointParameterItem point;
    AddAlternative(*first, point, kFirstPoint, kIdsFirstPoint, kIdsFirstPointHelp);
    FeatureParameterItem feature = DimensionInput::PickItem(kFeatureMask);
    AddAlternative(*first, feature, kFeature, kIdsFeature, kIdsFeatureHelp);
    FeatureParameterItem straight = DimensionInput::PickItem(kStraightMask);
    AddAlternative(*first, straight, kFirstFeature, kIdsFirstFeature, kIdsFirstFeatureHelp);
    AddParameterRow(std::move(first));
    AddParameterRow(SecondPointParameter());
    DimensionInput(*this, kInputIds).AddListAndPositionParameters(-1);
}

// Does more than answer: when row 0 may switch to the alternative, it also rebuilds row 1 and
// drops the resolved kind. It refuses other rows, an unknown alternative and the one already
// current.
bool LinearDimension2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 0 || parameterIndex >= GetParameterCount()) {
        return false;
    }
    const CommandParameter* first = GetParameter(0);
    const ParameterItemBase* target = first->GetItem(alternative);
    if (target == nullptr || alternative == first->GetCurrentItemIndex()) {
        return false;
    }
    // The second parameter follows the road: a second point, a second
    // feature, or none for one feature.
    if (FindParameterIndexByItemId(kSecondPoint) == 1 ||
        FindParameterIndexByItemId(kSecondFeature) == 1) {
        // The old second row goes before a new one is inserted, so the two never stand side by
        // side. On the one-feature road nothing replaces it and the later rows move up.
        RemoveParameterRow(1);
    }
    if (target->GetId() == kFirstPoint) {
        InsertParameterRow(1, SecondPointParameter());
    } else if (target->GetId() == kFirstFeature) {
        InsertParameterRow(1, SecondFeatureParameter());
    }
    // A kind left from earlier feature picks would otherwise make IsKind match in CreateDimension
    // and override the choice by position for two points.
    m_resolvedIdentifier.clear();
    return true;
}

// Puts the one selected feature into row 0 as if it had been picked there, switching the road if
// needed. False means the preselection was not taken.
bool LinearDimension2dCommand::TakePreselection(Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureCircle};
    if (GetParameterCount() == 0 || !SelectionTests::IsSinglePointPickOf(document, 1, kKinds)) {
        return false;
    }
    const SelectionManager* selection = document->GetSelectionManager();
    std::vector<FeatureLayout> selected;
    selection->GetSelectedFeatureList(selected);
    const Feature2dBase* feature =
        selected.empty() ? nullptr : document->GetFeature(selected.front().GetRecordID());
    if (feature == nullptr) {
        return false;
    }
    // A circle has no straight piece: it is measured as one feature even
    // when the two-feature road was chosen last.
    const bool circle = feature->GetFeatureType() == kFeatureCircle;
    // A line or polyline selected while the two-feature road is current stays on it and becomes
    // the first feature. Only a circle, or a row that stands on the first point, is moved to the
    // one-feature road.
    if (GetCurrentItemType(0) != kItemFeature || (circle && GetCurrentItemId(0) == kFirstFeature)) {
        GetParameter(0)->SelectItemById(kFeature);
        if (FindParameterIndexByItemId(kSecondPoint) == 1 ||
            FindParameterIndexByItemId(kSecondFeature) == 1) {
            RemoveParameter(1);
        }
        m_resolvedIdentifier.clear();
    }
    auto* item = dynamic_cast<FeatureParameterItem*>(GetCurrentItem(0));
    const TqArrayOfGePnt2d& points = selection->GetSelectionGroupPointList(0);
    // The pick point is stored with the feature because it later decides which segment of a
    // polyline is measured.
    return item != nullptr &&
           item->SetFeature(selected.front(), points.Length() > 0 ? points[0] : TqGePnt2d());
}

// Gives the two points to measure on one feature: a line's ends, the ends of the polyline segment
// nearest to the pick, or the ends of a circle's diameter. Only the circle depends on position,
// which may be null while none has been set.
int LinearDimension2dCommand::ReadOneFeature(bool live, const TqGePnt2d* position,
                                             Measured& measured) {
    PickedFeature picked;
    if (const int read = DimensionInput(*this, kInputIds).ReadPickedFeature(kFeature, live, picked);
        read != kExecuteDone) {
        return read;
    }
    switch (picked.local->GetFeatureType()) {
        case kFeatureLine:
            static_cast<const Line2dFeature&>(*picked.local).GetPoint(measured.p1, measured.p2);
            return kExecuteDone;
        case kFeaturePolyline: {
            const TqArrayOfGePnt2d& points =
                static_cast<const Polyline2dFeature&>(*picked.local).GetPointArray();
            const int segment = TqGeometryTool::GetNearestSegment(points, picked.pick);
            // A negative index means no segment was found; the test must come before the points at
            // segment and segment + 1 are read.
            if (segment < 0) {
                return kExecuteRejected;
            }
            measured.p1 = points[segment];
            measured.p2 = points[segment + 1];
            return kExecuteDone;
        }
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(*picked.local);
            const TqGePnt2d& c = circle.GetCenterPoint();
            const double r = circle.GetRadius();
            // Without a position, or with one on the centre, the angle stays 0 and an automatic
            // command gets the horizontal diameter. ReadMeasured thus has two distinct points
            // before a position is given.
            double a = 0.0;
            if (position != nullptr && !position->IsEqual(c, kPointTolerance)) {
                a = Degrees(DirectionAngle(c, *position));
            }
            const TqGePnt2d across[2] = {TqGePnt2d(c.X() - r, c.Y()), TqGePnt2d(c.X() + r, c.Y())};
            const TqGePnt2d upright[2] = {TqGePnt2d(c.X(), c.Y() - r), TqGePnt2d(c.X(), c.Y() + r)};
            // IsIdentifier suffices here, since one feature never sets a resolved kind. For a
            // parallel dimension, a position straight above the centre turns the upright points by
            // 90 degrees onto the horizontal diameter. An automatic one takes the horizontal
            // diameter for a position at 60 degrees and the upright one at 30.
            if (IsIdentifier(kParallel)) {
                // The diameter square to the direction of the position.
                measured.p1 = upright[0].Rotated(c, a / kDegreesPerRadian);
                measured.p2 = upright[1].Rotated(c, a / kDegreesPerRadian);
            } else if (IsIdentifier(kHorizontal) ||
                       (!IsIdentifier(kVertical) &&
                        ((a >= 45 && a < 135) || (a >= 225 && a < 315) || a == 0.0))) {
                measured.p1 = across[0];
                measured.p2 = across[1];
            } else {
                measured.p1 = upright[0];
                measured.p2 = upright[1];
            }
            return kExecuteDone;
        }
        default:
            return kExecuteRejected;
    }
}

// Reduces a picked feature to two points and a kind for the two-feature road. Outside the preview
// it also checks the slope against the dimension's kind, or derives the kind from it for an
// automatic command.
int LinearDimension2dCommand::ReadStraight(int itemId, bool live, Straight& straight) {
    PickedFeature picked;
    if (const int read = DimensionInput(*this, kInputIds).ReadPickedFeature(itemId, live, picked);
        read != kExecuteDone) {
        return read;
    }
    const int kind = picked.local->GetFeatureType();
    int segment = 0;
    if (kind == kFeaturePolyline) {
        segment = TqGeometryTool::GetNearestSegment(
            static_cast<const Polyline2dFeature&>(*picked.local).GetPointArray(), picked.pick);
        if (segment < 0) {
            return kExecuteRejected;
        }
    }
    TqGePnt2d start;
    TqGePnt2d end;
    // The same feature is passed as both partners, since only its own line is wanted; the second
    // pair of points is ignored. The segment number matters for a polyline and stays 0 for the
    // others.
    if (MeasureTool::GetLinePointsOfFeatureAndFeature(picked.local.get(), picked.local.get(),
                                                      straight.start, straight.end, start, end,
                                                      segment, segment) == 0) {
        return kExecuteRejected;
    }
    // A polyline takes part as the line of its segment.
    straight.kind = kind == kFeaturePolyline ? kFeatureLine : kind;
    // The preview stops here, so a feature merely under the cursor neither changes
    // m_resolvedIdentifier nor is refused for its slope.
    if (live) {
        return kExecuteDone;
    }
    const double angle = DirectionAngle(straight.start, straight.end);
    // Tests the identifier and not the resolved kind, so each new pick decides afresh. Two
    // horizontal lines at heights 0 and 5, for example, resolve to the vertical kind, which can
    // measure the 5 between them.
    if (IsIdentifier(kAutomatic)) {
        // A horizontal feature is measured by a vertical dimension and a
        // vertical one by a horizontal dimension; any other slope along it.
        m_resolvedIdentifier = QLatin1String(IsHorizontalDirection(angle) ? kVertical
                                             : IsVerticalDirection(angle) ? kHorizontal
                                                                          : kParallel);
        return kExecuteDone;
    }
    // A horizontal dimension measures a distance in x, which is constant only between vertical
    // lines; a vertical one needs horizontal lines for the same reason.
    if ((IsKind(kHorizontal) && !IsVerticalDirection(angle)) ||
        (IsKind(kVertical) && !IsHorizontalDirection(angle))) {
        return kExecuteRejected;
    }
    return kExecuteDone;
}

// Reads row 0 and its partner into measured: p1 and p2 for two points or one feature, a and b with
// twoFeatures set for a pair. With live set it works from the preview's current values, otherwise
// from items that have been filled in.
int LinearDimension2dCommand::ReadMeasured(bool live, const TqGePnt2d* position,
                                           Measured& measured) {
    switch (GetCurrentItemId(0)) {
        case kFirstPoint: {
            const int second = FindParameterIndexByItemId(kSecondPoint);
            if (second == -1) {
                return kExecuteMoreInput;
            }
            // The preview takes the rows' values even where an item is still empty; the other
            // branch insists on both items being filled and asks for more input until they are.
            if (live) {
                PointParameterItem value;
                if (!GetParameterValue(0, value) || !value.GetValue(measured.p1) ||
                    !GetParameterValue(second, value) || !value.GetValue(measured.p2)) {
                    return kExecuteMoreInput;
                }
            } else {
                if (IsParameterEmpty(0) || IsParameterEmpty(second)) {
                    return kExecuteMoreInput;
                }
                if (!GetItemPoint(GetCurrentItem(0), measured.p1, 1) ||
                    !GetItemPoint(GetCurrentItem(second), measured.p2, 1)) {
                    return kExecuteRejected;
                }
            }
            break;
        }
        case kFeature:
            if (const int read = ReadOneFeature(live, position, measured); read != kExecuteDone) {
                return read;
            }
            break;
        case kFirstFeature: {
            const ParameterItemBase* a = FindItemById(kFirstFeature);
            const ParameterItemBase* b = FindItemById(kSecondFeature);
            if (b == nullptr) {
                return kExecuteMoreInput;
            }
            // Each feature, once picked, decides the automatic kind in turn.
            bool missing = false;
            for (const auto& [item, id, straight] :
                 {std::tuple{a, int(kFirstFeature), &measured.a},
                  std::tuple{b, int(kSecondFeature), &measured.b}}) {
                // An empty item does not end the loop, so a feature already picked is still
                // checked and can be refused for its slope before its partner is picked.
                if (!live && item->IsEmpty()) {
                    missing = true;
                    continue;
                }
                if (const int read = ReadStraight(id, live, *straight); read != kExecuteDone) {
                    return read;
                }
            }
            if (missing) {
                return kExecuteMoreInput;
            }
            const TqGeVec2d va(measured.a.start, measured.a.end);
            const TqGeVec2d vb(measured.b.start, measured.b.end);
            // The distance between two straight features is the same all along them only when they
            // are parallel. The test ignores which way each was drawn only as far as IsParallel
            // does, so start and end are not reordered here.
            if (!va.IsParallel(vb, kAngleTolerance)) {
                return live ? kExecuteRejected : RefuseInput(kIdsLinesNotParallel);
            }
            // Returns ahead of the check for coincident points below: p1 and p2 of a pair are not
            // known until GetPointsOnTwoFeatures has a position.
            measured.twoFeatures = true;
            return kExecuteDone;
        }
        default:
            return kExecuteRejected;
    }
    // One feature or two points: nothing to measure along the kind asked.
    const bool degenerate =
        IsIdentifier(kHorizontal) ? std::fabs(measured.p1.X() - measured.p2.X()) < kPointTolerance
        : IsIdentifier(kVertical) ? std::fabs(measured.p1.Y() - measured.p2.Y()) < kPointTolerance
                                  : measured.p1.IsEqual(measured.p2, kPointTolerance);
    // The points (3,0) and (3,8) have no horizontal distance, so a horizontal dimension refuses
    // them, while a vertical one measures 8. The automatic and parallel variants refuse only
    // coincident points.
    if (degenerate) {
        return live ? kExecuteRejected : RefuseInput(kIdsNothingToMeasure);
    }
    return kExecuteDone;
}

// Chooses the measured points qa and qb for a position. da and db tell CreateDimension about each
// extension line: -1 when the point is the position's own foot on the feature, a positive length
// when the line first runs along the feature, and 0 when it starts at a free end.
bool LinearDimension2dCommand::GetPointsOnTwoFeatures(const Straight& a, const Straight& b,
                                                      const TqGePnt2d& position, TqGePnt2d& qa,
                                                      TqGePnt2d& qb, double& da, double& db) const {
    da = 0.0;
    db = 0.0;
    TqGePnt2d footA;
    TqGePnt2d footB;
    TqGePnt2d endA;
    TqGePnt2d endB;
    const bool onA = Foot(a, position, true, footA);
    const bool onB = Foot(b, position, true, footB);
    const bool hasEndA = onA || End(a, position, endA);
    const bool hasEndB = onB || End(b, position, endB);
    if (onA) {
        qa = footA;
        da = -1.0;
    }
    if (onB) {
        qb = footB;
        db = -1.0;
    }
    // For the horizontal and vertical kinds each feature is handled alone: the foot of the
    // position if it lies on the feature, else the end nearer to the position. The two points need
    // not face each other, because only their x or y distance counts.
    if (!IsKind(kParallel)) {
        if (!hasEndA || !hasEndB) {
            return false;
        }
        qa = onA ? footA : endA;
        qb = onB ? footB : endB;
        return true;
    }
    if (onA && onB) {
        return true;
    }
    if (onA) {
        // Measured where B ends; A's extension line runs along A from there
        // to the position's foot.
        if (!hasEndB) {
            return false;
        }
        // With A from (0,0) to (10,0), B from (0,5) to (4,5) and the position (8,2), B ends at
        // (4,5), so qa becomes (4,0) and the distance stays square to both. The foot on A is
        // (8,0), which makes da 4.
        qb = endB;
        if (!Foot(a, endB, true, qa)) {
            return false;
        }
        da = qa.Distance(footA);
        return true;
    }
    if (onB) {
        if (!hasEndA) {
            return false;
        }
        // The mirror case: A's end is fixed, its foot is taken on B, and db is the stretch that
        // runs along B.
        qa = endA;
        if (!Foot(b, endA, true, qb)) {
            return false;
        }
        db = qb.Distance(footB);
        return true;
    }
    // Beyond both features: measured where the one that ends farther from
    // the position ends, its partner's extension line running along it.
    TqGePnt2d h;
    TqGePnt2d m;
    if (!hasEndA || !hasEndB || !Foot(a, position, false, h) || !Foot(b, position, false, m)) {
        return false;
    }
    // Both features must end on the same side of the position. If A stops at x = 4 and B starts at
    // x = 12 with the position at x = 8, the directions are opposite and there is no common place
    // to measure. An end that coincides with its foot has no direction and is let through.
    if (!endA.IsEqual(h, kPointTolerance) && !endB.IsEqual(m, kPointTolerance) &&
        !TqGeDir2d(h.X() - endA.X(), h.Y() - endA.Y())
             .IsEqual(TqGeDir2d(m.X() - endB.X(), m.Y() - endB.Y()), kAngleTolerance)) {
        return false;
    }
    const double u = endA.Distance(h);
    const double v = endB.Distance(m);
    // With A from (0,0) to (10,0), B from (0,5) to (6,5) and the position (15,2), u is 5 and v is
    // 9. B ends farther away, so qb is (6,5) and qa is (6,0), and da is the 4 units from there to
    // A's end. A tie also takes this second branch.
    if (v < u) {
        qa = endA;
        // Unbounded, because the foot is only a point on B's line; db then covers the stretch up
        // to B's real end.
        if (!Foot(b, endA, false, qb)) {
            return false;
        }
        db = qb.Distance(endB);
    } else {
        qb = endB;
        if (!Foot(a, endB, false, qa)) {
            return false;
        }
        da = qa.Distance(endA);
    }
    return true;
}

// Finds where the line through a along da meets the line through b along db. False for parallel
// directions, in which case out is left untouched.
bool LinearDimension2dCommand::CrossLines(const TqGePnt2d& a, const TqGeDir2d& da,
                                          const TqGePnt2d& b, const TqGeDir2d& db, TqGePnt2d& out) {
    const double cross = da.Crossed(db);
    if (std::fabs(cross) < kAngleTolerance) {
        return false;
    }
    const TqGeVec2d ab(a, b);
    // t is the distance from a along da. From (5,3) along (1,0) to the line through (0,0) along
    // (0,1), ab is (-5,-3), cross is 1 and t is -5, which gives (0,3).
    const double t = (ab.X() * db.Y() - ab.Y() * db.X()) / cross;
    out = TqGePnt2d(a.X() + t * da.X(), a.Y() + t * da.Y());
    return true;
}

// Picks between vertical and horizontal for an automatic command whose kind no feature has
// decided. p1 and p2 must differ.
bool LinearDimension2dCommand::IsVerticalForPosition(const TqGePnt2d& p1, const TqGePnt2d& p2,
                                                     const TqGePnt2d& position) {
    // A position beside the two points' box measures across the side it
    // faces; inside the box, horizontally unless the points lie on one
    // vertical.
    const double minX = std::min(p1.X(), p2.X());
    const double maxX = std::max(p1.X(), p2.X());
    const double minY = std::min(p1.Y(), p2.Y());
    const double maxY = std::max(p1.Y(), p2.Y());
    const bool inX = position.X() >= minX && position.X() <= maxX;
    const bool inY = position.Y() >= minY && position.Y() <= maxY;
    if (!inX || !inY) {
        // For (0,0) and (10,4), the position (12,2) gives vertical, while (5,8) and the corner
        // position (12,8) give horizontal. The second condition catches points on one vertical,
        // such as a circle's upright diameter, where a horizontal dimension would have no length.
        return !inX && (inY || std::fabs(p1.X() - p2.X()) < kPointTolerance);
    }
    const double angle = std::fabs(DirectionAngle(p1, p2));
    return IsNear(angle, kPi / 2) || IsNear(angle, 3 * kPi / 2);
}

// Builds the dimension from two points and a position on its line, then hands it to the builder in
// the given mode. False when no dimension line results or no setting is available. The text of
// value can be changed by the call.
bool LinearDimension2dCommand::CreateDimension(const TqGePnt2d& p1, const TqGePnt2d& p2,
                                               const TqGePnt2d& position, DimensionValueText& value,
                                               int mode, int creationFlag, double da, double db) {
    // Must precede the kind's choice and the parallel case, which both take the direction from p1
    // to p2.
    if (p1.IsEqual(p2, kPointTolerance)) {
        return false;
    }
    AnnotationBuilder builder(*this);
    DimensionSetting setting;
    if (!builder.GetDimensionSetting(setting)) {
        return false;
    }
    Kind kind = Kind::kHorizontal;
    // A parallel, horizontal or vertical identifier, asked for or resolved, settles the kind; only
    // when none applies does the position decide.
    if (IsKind(kParallel)) {
        kind = Kind::kParallel;
    } else if (IsKind(kHorizontal)) {
        kind = Kind::kHorizontal;
    } else if (IsKind(kVertical)) {
        kind = Kind::kVertical;
    } else {
        kind = IsVerticalForPosition(p1, p2, position) ? Kind::kVertical : Kind::kHorizontal;
    }

    TqGeDir2d extension1;
    TqGeDir2d extension2;
    TqGeDir2d along;
    double dimensionAngle = 0.0;
    int parallelFlag = 0;
    // Each extension line runs from its point towards the dimension line.
    const auto towards = [&position](const TqGePnt2d& point, const TqGeDir2d& axis) {
        if (point.IsEqual(position, kPointTolerance)) {
            return false;
        }
        const double angle =
            axis.Angle(TqGeDir2d(position.X() - point.X(), position.Y() - point.Y()));
        // A negative angle means the position lies clockwise of the axis: below the point for the
        // x axis, right of it for the y axis. A position exactly along the axis counts as neither
        // and keeps the default direction, up or left.
        return angle <= kAngleTolerance && angle != 0.0;
    };
    switch (kind) {
        case Kind::kHorizontal:
            extension1 = towards(p1, TqGeDir2d::DX2d()) ? TqGeDir2d(0, -1) : TqGeDir2d(0, 1);
            extension2 = towards(p2, TqGeDir2d::DX2d()) ? TqGeDir2d(0, -1) : TqGeDir2d(0, 1);
            along = TqGeDir2d(1, 0);
            // The dimension's direction runs from p1 to p2, so it turns round when the second
            // point lies left of the first; the vertical case does the same with 90 and 270.
            dimensionAngle = p2.X() < p1.X() ? 180.0 : 0.0;
            break;
        case Kind::kVertical:
            extension1 = towards(p1, TqGeDir2d::DY2d()) ? TqGeDir2d(1, 0) : TqGeDir2d(-1, 0);
            extension2 = towards(p2, TqGeDir2d::DY2d()) ? TqGeDir2d(1, 0) : TqGeDir2d(-1, 0);
            along = TqGeDir2d(0, 1);
            dimensionAngle = p2.Y() < p1.Y() ? 270.0 : 90.0;
            break;
        case Kind::kParallel: {
            const double s = Degrees(DirectionAngle(p1, p2));
            // The side of the two points the position lies on, seen from
            // the first point (the second when the position is on the first).
            const TqGePnt2d& base = p1.IsEqual(position, kPointTolerance) ? p2 : p1;
            if (base.IsEqual(position, kPointTolerance)) {
                return false;
            }
            // The position's direction measured from the direction p1 to p2; adding 360 keeps the
            // difference from going negative before it is folded. Below 180 the position is on the
            // left. For (0,0), (10,0) and the position (5,3), s is 0 and w about 31, so the
            // extension lines point to 90 degrees.
            const double w =
                TqGe::CorrectAngle(Degrees(DirectionAngle(base, position)) + 360.0 - s);
            const double q = TqGe::CorrectAngle(w < 180.0 ? s + 90.0 : s - 90.0);
            extension1 = TqGeDir2d::FromAngle(q / kDegreesPerRadian);
            extension2 = extension1;
            along = TqGeDir2d::FromAngle(s / kDegreesPerRadian);
            dimensionAngle = s;
            parallelFlag = 1;
            break;
        }
    }
    TqGePnt2d h;
    TqGePnt2d g;
    // h and g are the ends of the dimension line, where it meets the two extension lines. For a
    // horizontal dimension of (0,0) and (10,4) at the position (5,8) they are (0,8) and (10,8). If
    // they coincide, the points have no distance along this kind.
    if (!CrossLines(position, along, p1, extension1, h) ||
        !CrossLines(position, along, p2, extension2, g) || h.IsEqual(g, kPointTolerance)) {
        return false;
    }
    // Taken from p1 only. The adjustment below may use it for both lines: a positive overlap
    // arises only for the parallel kind, where the dimension line is parallel to p1 and p2 and
    // both lines are equally long.
    const double projectionLength = p1.Distance(h);
    const double projectionAngle = Degrees(TqGeDir2d::DX2d().Angle(extension1));

    // A measured point on the feature itself needs no extension line; one
    // that lies beyond the other feature's end runs along it, so its gap
    // starts after the overlap. The setting copy's gaps are at paper size
    // already; the overlap is in the drawing's own units.
    if (setting.GetProjectionLineMode() == 0) {
        // A positive d lengthens the gap, but not past the dimension line: with length 9, overlap
        // 4 and gap 1 the gap becomes 5. If the overlap reaches the dimension line, the gap covers
        // the whole length and the extension past it is dropped too. Zero leaves the setting
        // alone.
        const auto adjust = [&](double d, double gap, int (DimensionSetting::*setGap)(double),
                                int (DimensionSetting::*setExtension)(double)) {
            if (d > kPointTolerance) {
                (setting.*setGap)(std::min(projectionLength, d + gap));
                if (std::fabs(projectionLength - d) < kPointTolerance) {
                    (setting.*setExtension)(0.0);
                }
            } else if (d < -kPointTolerance) {
                (setting.*setExtension)(0.0);
                (setting.*setGap)(0.0);
            }
        };
        adjust(da, setting.GetProjectionOffsetOrLineLength1(),
               &DimensionSetting::SetProjectionOffsetOrLineLength1,
               &DimensionSetting::SetProjectionExtension1);
        adjust(db, setting.GetProjectionOffsetOrLineLength2(),
               &DimensionSetting::SetProjectionOffsetOrLineLength2,
               &DimensionSetting::SetProjectionExtension2);
    }
    std::unique_ptr<LinearDimension2dFeature> dimension =
        FeatureCreator::CreateLinearDimensionFeature(
            p1, p2, projectionLength, projectionAngle, dimensionAngle, value.choice > 0 ? 1 : 0,
            value.text, static_cast<std::uint8_t>(value.freeMode), value.textPoint, parallelFlag,
            &setting, creationFlag, setting.GetPosAngle() == 1 ? 1 : 0);
    // In kMeasure mode the measured text comes back through value.text, which is how Execute gets
    // the text to offer for editing.
    return dimension != nullptr && builder.FinishDimension(*dimension, mode, value.text);
}

// Runs after each change of a row and goes through the inputs in order, returning for more input
// at the first one that is missing. The dimension is added only when everything has been read and
// a trial has succeeded.
int LinearDimension2dCommand::Execute(int parameterIndex) {
    DimensionInput input(*this, kInputIds);
    if (!input.FollowLists(parameterIndex)) {
        return kExecuteRejected;
    }
    if (GetManager() == nullptr || GetManager()->GetView() == nullptr) {
        return kExecuteMoreInput;
    }
    TqGePnt2d position;
    const ParameterItemBase* positionItem = FindItemById(kPosition);
    // An empty position is no error at this stage: the measured input is checked without it, and
    // the value text list needs the measured points before a position exists.
    const bool hasPosition = positionItem != nullptr && !positionItem->IsEmpty();
    if (hasPosition && !GetItemPoint(positionItem, position, 1)) {
        return kExecuteRejected;
    }
    Measured measured;
    if (const int read = ReadMeasured(false, hasPosition ? &position : nullptr, measured);
        read != kExecuteDone) {
        return read;
    }
    DimensionValueText value;
    if (const int read = input.ReadValueText(value); read != kExecuteDone) {
        return read;
    }
    if (input.IsValueList(parameterIndex)) {
        // The value text list was just set: the typed text starts as the
        // measured value, for the user to edit.
        DimensionValueText measuredText;
        TqGePnt2d p1 = measured.p1;
        TqGePnt2d p2 = measured.p2;
        bool measurable = true;
        // No position exists yet, so A's own start stands in for it; any place along A would give
        // the same distance between parallel features where both reach.
        if (measured.twoFeatures) {
            double da = 0.0;
            double db = 0.0;
            measurable =
                GetPointsOnTwoFeatures(measured.a, measured.b, measured.a.start, p1, p2, da, db) &&
                p1.Distance(p2) > kPointTolerance;
        }
        // The dimension line goes through p2, which lies on the edge of the points' box. An
        // automatic command without a resolved kind thus proposes the horizontal distance, unless
        // both points lie on one vertical.
        if (measurable) {
            measuredText.textPoint = p2;
            CreateDimension(p1, p2, p2, measuredText, AnnotationBuilder::kMeasure, 1, 0.0, 0.0);
        }
        if (!measuredText.text.isEmpty() && !input.PutMeasuredText(measuredText.text)) {
            return kExecuteRejected;
        }
        return kExecuteMoreInput;
    }
    if (!hasPosition) {
        return kExecuteMoreInput;
    }
    if (const int read = input.ReadTextPlacement(false, position, value); read != kExecuteDone) {
        return read;
    }
    // These stay 0 for two points or one feature, which leaves the setting's gaps and extensions
    // as they are.
    double da = 0.0;
    double db = 0.0;
    if (measured.twoFeatures) {
        measured.p1 = TqGePnt2d();
        measured.p2 = TqGePnt2d();
        if (!GetPointsOnTwoFeatures(measured.a, measured.b, position, measured.p1, measured.p2, da,
                                    db) &&
            measured.p1.Distance(measured.p2) < kPointTolerance) {
            return kExecuteRejected;
        }
    }
    // A position that gives no dimension line (level with both points
    // along the kind it chooses) is refused alone: the measured input stays.
    DimensionValueText trial = value;
    // Works on a copy, so the text a trial writes does not reach the value used for the real
    // dimension.
    if (!CreateDimension(measured.p1, measured.p2, position, trial, AnnotationBuilder::kMeasure, 1,
                         da, db)) {
        return kExecuteRejected;
    }
    return CreateDimension(measured.p1, measured.p2, position, value, AnnotationBuilder::kAdd, 1,
                           da, db)
               ? kExecuteDone
               : kExecuteDoneRestart;
}

// Repeats Execute's steps with the live values and draws instead of adding. Any step that is not
// done simply ends the preview, without a message.
void LinearDimension2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                           unsigned) {
    DimensionInput input(*this, kInputIds);
    TqGePnt2d position;
    // Read first, because a circle's diameter and the points on two features both depend on it.
    if (input.ReadPosition(true, position) != kExecuteDone) {
        return;
    }
    Measured measured;
    if (ReadMeasured(true, &position, measured) != kExecuteDone) {
        return;
    }
    int creationFlag = 1;
    // The flag drops to 0 only on the two-point road, while the position and at least one of the
    // two points are still empty. Execute always passes 1.
    if (GetCurrentItemId(0) == kFirstPoint) {
        const int second = FindParameterIndexByItemId(kSecondPoint);
        const int placed = FindParameterIndexByItemId(kPosition);
        if (placed != -1 && IsParameterEmpty(placed) &&
            (IsParameterEmpty(0) || (second != -1 && IsParameterEmpty(second)))) {
            creationFlag = 0;
        }
    }
    DimensionValueText value;
    if (input.ReadValueText(value) != kExecuteDone ||
        input.ReadTextPlacement(true, position, value) != kExecuteDone) {
        return;
    }
    double da = 0.0;
    double db = 0.0;
    if (measured.twoFeatures &&
        !GetPointsOnTwoFeatures(measured.a, measured.b, position, measured.p1, measured.p2, da,
                                db) &&
        measured.p1.IsEqual(measured.p2, kPointTolerance)) {
        return;
    }
    CreateDimension(measured.p1, measured.p2, position, value, AnnotationBuilder::kDraw,
                    creationFlag, da, db);
}

int LinearDimension2dCommand::IsValidSelection(const QString& /*identifier*/,
                                               Draw2dDocument* document) {
    // The same kinds and the same test as in TakePreselection; the two must change together, or a
    // selection reported as valid here would not be taken there.
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline, kFeatureCircle};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

}  // namespace QK2Command
