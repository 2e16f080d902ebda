/*
 * Turns a shared member list into placed geometry by a recursive walk that composes maps and
 * overrides on the way down and hands plain members to a callback. Hit testing and resolving run
 * on that walk and copy members through PlaceMember; the box has its own recursion, AddBox, with a
 * shortcut for unturned maps. Placement and bound members together decide the cached m_box, so
 * code that changes either must move, rebuild or void it. Until members are bound there is no box,
 * no hit and nothing to visit; storing a record binds them from the document, while a new
 * definition id or Read drops them.
 */
#include "core/vivoru/features/DrawComponent2dFeature.h"

#include "core/vivoru/features/DrawGroup2dFeature.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <cmath>

namespace {

// Shared by SetScale and DecomposeTransform, so scales that come out of a decomposed map are not
// smaller than those a caller may set.
constexpr double kMinScale = 1e-10;
// The document binds definitions at most 32 deep; the walk never goes
// deeper than this whatever it is handed.
constexpr int kMaxVisitDepth = 64;

// Exact at the quarter turns, so that an upright placement maps its
// members without rounding.
void CosSin(double degrees, double& c, double& s) {
    // For -90 the quarter is -1 and the index 3, which gives c = 0 and s = kCos[2] = -1. The inner
    // fmod can be negative, hence the + 4 before the second one. The 1e9 limit leaves huge angles
    // to the general formula.
    const double quarter = degrees / 90.0;
    if (quarter == std::floor(quarter) && std::fabs(quarter) < 1e9) {
        static constexpr double kCos[] = {1.0, 0.0, -1.0, 0.0};
        const auto index = static_cast<int>(std::fmod(std::fmod(quarter, 4.0) + 4.0, 4.0));
        c = kCos[index];
        s = kCos[(index + 3) % 4];
        return;
    }
    c = std::cos(degrees * TqGe::kDegToRad);
    s = std::sin(degrees * TqGe::kDegToRad);
}

// The side of the square with the same area as a mapped unit square: scales 2 and 8 give 4. The
// absolute value drops the sign a mirrored map has.
double SizeScaleOf(const TqGeGTrsf2d& map) {
    return std::sqrt(std::fabs(map.Determinant()));
}

// Boxes map onto boxes exactly under scales and quarter turns.
bool IsAxisAligned(const TqGeGTrsf2d& map) {
    const double a = std::fabs(map.Value(1, 1));
    const double b = std::fabs(map.Value(1, 2));
    const double c = std::fabs(map.Value(2, 1));
    const double d = std::fabs(map.Value(2, 2));
    // Relative to the size of the entries, so a tiny or a huge scale does not change the verdict.
    // Quarter turns pass because CosSin gives them exact zeros.
    const double tolerance = 1e-15 * (a + b + c + d);
    return (b <= tolerance && c <= tolerance) || (a <= tolerance && d <= tolerance);
}

// Depth first in list order, so the callback sees members in the order they are listed. False
// means only that the callback asked to stop, and it is handed up through the levels at once.
bool Visit(const DrawComponentMembers& members, const TqGeGTrsf2d& map,
           const DrawComponentOverrides& overrides,
           const DrawComponent2dFeature::MemberVisitor& visit, int depth) {
    // Too deep a branch is skipped as if it were empty; returning true lets the walk go on with
    // its siblings.
    if (depth > kMaxVisitDepth) {
        return true;
    }
    const double sizeScale = SizeScaleOf(map);
    for (const std::shared_ptr<const Feature2dBase>& member : members.features) {
        if (member->GetFeatureType() == kFeatureComponent) {
            const auto& nested = static_cast<const DrawComponent2dFeature&>(*member);
            // The nested placement is applied first and the map so far after it. A nested
            // component without bound members adds nothing. Within lets the outer overrides win
            // over the nested component's own.
            if (nested.GetMembers() != nullptr &&
                !Visit(*nested.GetMembers(), map.Multiplied(nested.GetTransform()),
                       DrawComponentOverrides::Of(nested).Within(overrides), visit, depth + 1)) {
                return false;
            }
            continue;
        }
        if (member->GetFeatureType() == kFeatureGroup) {
            const auto& nested = static_cast<const DrawGroup2dFeature&>(*member);
            // A group has no placement, so its members take the map unchanged; only the overrides
            // gain a level.
            if (!Visit(*nested.GetMembers(), map,
                       DrawComponentOverrides::Of(nested).Within(overrides), visit, depth + 1)) {
                return false;
            }
            continue;
        }
        if (!visit(*member, map, sizeScale, overrides)) {
            return false;
        }
    }
    return true;
}

// Only ever adds to box, so the caller voids it first.
void AddBox(const DrawComponentMembers& members, const TqGeGTrsf2d& map, TqGeBndBox2d& box,
            int depth) {
    // The precomputed box serves the whole subtree here, so no member is copied or visited. A void
    // one is left out, as it has no extent to map.
    if (IsAxisAligned(map)) {
        if (!members.box.IsVoid()) {
            box.Add(members.box.Transformed(map));
        }
        return;
    }
    if (depth > kMaxVisitDepth) {
        return;
    }
    // Turned: each member's own box, which the turned box of all would
    // overstate.
    for (const std::shared_ptr<const Feature2dBase>& member : members.features) {
        if (member->GetFeatureType() == kFeatureComponent) {
            const auto& nested = static_cast<const DrawComponent2dFeature&>(*member);
            if (nested.GetMembers() != nullptr) {
                AddBox(*nested.GetMembers(), map.Multiplied(nested.GetTransform()), box, depth + 1);
            }
            continue;
        }
        if (member->GetFeatureType() == kFeatureGroup) {
            AddBox(*static_cast<const DrawGroup2dFeature&>(*member).GetMembers(), map, box,
                   depth + 1);
            continue;
        }
        // Measures a mapped copy, which costs a copy per member but gives the tight box. The empty
        // overrides leave the member's own values. A member that cannot be mapped or has no box is
        // left out.
        const std::unique_ptr<Feature2dBase> placed =
            DrawComponent2dFeature::PlaceMember(*member, map, SizeScaleOf(map), {});
        TqGeBndBox2d own;
        if (placed != nullptr && placed->GetBox(own) && !own.IsVoid()) {
            box.Add(own);
        }
    }
}

}  // namespace

// ---- overrides

DrawComponentOverrides DrawComponentOverrides::Of(const Feature2dBase& compound) {
    DrawComponentOverrides overrides;
    // Ids that are not positive all become 0, the one value Within and ApplyTo read as no
    // override.
    overrides.layerId = compound.GetLayerID() > 0 ? compound.GetLayerID() : 0;
    overrides.colorNo = compound.GetColorNo();
    overrides.color = compound.GetColor();
    overrides.lineTypeNo = compound.GetLineTypeNo();
    overrides.lineWidthNo = compound.GetLineWidthNo();
    overrides.lineWidth = compound.GetLineWidth();
    return overrides;
}

// Number and value travel together: an outer direct colour replaces both colorNo and color,
// because a number from one level with a value from another would show a colour neither asked for.
// Numbers are tested against -1 and not for being negative, since those below -1 are real
// overrides.
DrawComponentOverrides DrawComponentOverrides::Within(const DrawComponentOverrides& outer) const {
    DrawComponentOverrides combined = *this;
    if (outer.layerId != 0) {
        combined.layerId = outer.layerId;
    }
    if (outer.colorNo != -1) {
        combined.colorNo = outer.colorNo;
        combined.color = outer.color;
    }
    if (outer.lineTypeNo != -1) {
        combined.lineTypeNo = outer.lineTypeNo;
    }
    if (outer.lineWidthNo != -1) {
        combined.lineWidthNo = outer.lineWidthNo;
        combined.lineWidth = outer.lineWidth;
    }
    return combined;
}

// A direct colour arrives here as a number below -1, such as -2. A plain member gets -1 and the
// colour; a compound gets -2, because -1 there would mean keeping its members' own colours.
void DrawComponentOverrides::ApplyTo(Feature2dBase& member) const {
    // A direct value is -1 on a plain feature (-1 on a compound keeps).
    const std::int16_t direct = member.IsCompound() != 0 ? -2 : -1;
    if (layerId != 0) {
        member.SetLayerID(layerId);
    }
    if (colorNo != -1) {
        member.SetColorNo(colorNo < 0 ? direct : colorNo);
        if (colorNo < 0) {
            member.SetColor(color);
        }
    }
    if (lineTypeNo != -1) {
        member.SetLineTypeNo(lineTypeNo);
    }
    if (lineWidthNo != -1) {
        member.SetLineWidthNo(lineWidthNo < 0 ? direct : lineWidthNo);
        if (lineWidthNo < 0) {
            member.SetLineWidth(lineWidth);
        }
    }
}

// ---- the component

DrawComponent2dFeature::DrawComponent2dFeature() : Feature2dBase(kFeatureComponent) {
    // Start values from which Of makes no colour, line type or width override, so a new component
    // shows its members' own.
    SetLayerIDEmpty();
    SetColorNo(-1);
    SetLineTypeNo(-1);
    SetLineWidthNo(-1);
}

DrawComponent2dFeature::~DrawComponent2dFeature() = default;

void DrawComponent2dFeature::SetDrawComponentDefineID(RecordId id) {
    // The same id keeps the binding. For a new one the old members must go, as bound members
    // always belong to m_defineId; BindMembers keeps the same rule.
    if (id != m_defineId) {
        m_defineId = id;
        m_members.reset();
        m_box.SetVoid();
    }
}

int DrawComponent2dFeature::SetOrigin(const TqGePnt2d& origin) {
    if (!origin.IsFinite()) {
        return 0;
    }
    // Taken from the old origin, so it must be made before m_origin is overwritten. Going from
    // (10, 0) to (15, 2) shifts the cached box by (5, 2), with no walk over the members.
    const TqGeGTrsf2d move(1.0, 0.0, origin.X() - m_origin.X(), 0.0, 1.0,
                           origin.Y() - m_origin.Y());
    m_origin = origin;
    if (!m_box.IsVoid()) {
        m_box = m_box.Transformed(move);
    }
    return 1;
}

int DrawComponent2dFeature::SetScale(double scaleX, double scaleY) {
    // Checked before either field is written, so a refusal leaves both scales and the box as they
    // were. A negative factor is accepted and mirrors.
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || std::fabs(scaleX) < kMinScale ||
        std::fabs(scaleY) < kMinScale) {
        return 0;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    UpdateBox();
    return 1;
}

int DrawComponent2dFeature::SetAngle(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    m_angle = degrees;
    UpdateBox();
    return 1;
}

TqGeGTrsf2d DrawComponent2dFeature::GetTransform() const {
    double c = 1.0;
    double s = 0.0;
    CosSin(m_angle, c, s);
    // With scales 2 and 3, angle 90 and origin (10, 0) the rows are (0, -3, 10) and (2, 0, 0), so
    // the definition's point (1, 0) lands on (10, 2).
    return TqGeGTrsf2d(c * m_scaleX, -s * m_scaleY, m_origin.X(), s * m_scaleX, c * m_scaleY,
                       m_origin.Y());
}

bool DrawComponent2dFeature::DecomposeTransform(const TqGeGTrsf2d& map, bool negativeX,
                                                double& scaleX, double& scaleY, double& degrees) {
    // The images of the x and y axes: (a, c) = sx (cos, sin), (b, d) = sy (-sin, cos).
    const double a = map.Value(1, 1);
    const double b = map.Value(1, 2);
    const double c = map.Value(2, 1);
    const double d = map.Value(2, 2);
    const double lengthX = std::hypot(a, c);
    const double lengthY = std::hypot(b, d);
    // The dot product over the two lengths is the cosine between the mapped axes, so the shear
    // test does not depend on the scale. Stretching a component turned by 45 degrees to double
    // width gives axes of about (1.41, 0.71) and (-1.41, 0.71): -1.5 over 2.5, far from
    // perpendicular. The outputs stay untouched on refusal.
    if (!std::isfinite(lengthX) || !std::isfinite(lengthY) || lengthX < kMinScale ||
        lengthY < kMinScale || std::fabs(a * b + c * d) > TqGe::kScaleTol * lengthX * lengthY) {
        return false;
    }
    // The sign of x is chosen first, the angle follows from it, and y takes the sign that makes
    // both agree with the map. A mirror with a = -1 and d = 1 becomes scales (-1, 1) at 0 degrees
    // with negativeX, and (1, -1) at 180 degrees without.
    const double x = negativeX ? -lengthX : lengthX;
    const double radians = std::atan2(c / x, a / x);
    const double y = -std::sin(radians) * b + std::cos(radians) * d >= 0.0 ? lengthY : -lengthY;
    scaleX = x;
    scaleY = y;
    degrees = TqGe::CorrectAngle(radians * TqGe::kRadToDeg);
    return true;
}

int DrawComponent2dFeature::BindMembers(std::shared_ptr<const DrawComponentMembers> members) {
    // A refusal keeps whatever was bound before. The id test stops members of one definition from
    // being drawn under another's id.
    if (members == nullptr || members->defineId != m_defineId) {
        return 0;
    }
    m_members = std::move(members);
    UpdateBox();
    return 1;
}

int DrawComponent2dFeature::BindFrom(const Draw2dDocument& document) {
    // Null from the document ends as 0 in BindMembers, so an id without members is refused like
    // one that is not positive.
    return m_defineId > 0 ? BindMembers(document.GetDrawComponentMembers(m_defineId)) : 0;
}

void DrawComponent2dFeature::UpdateBox() {
    // Voided first because AddBox only grows it, and so that an unbound component ends without a
    // box.
    m_box.SetVoid();
    if (m_members != nullptr) {
        AddBox(*m_members, GetTransform(), m_box, 0);
    }
}

bool DrawComponent2dFeature::VisitMembers(const MemberVisitor& visit) const {
    return m_members == nullptr ||
           Visit(*m_members, GetTransform(), DrawComponentOverrides::Of(*this), visit, 0);
}

bool DrawComponent2dFeature::VisitCompoundMembers(const Feature2dBase& compound,
                                                  const MemberVisitor& visit) {
    if (compound.GetFeatureType() == kFeatureComponent) {
        return static_cast<const DrawComponent2dFeature&>(compound).VisitMembers(visit);
    }
    if (compound.GetFeatureType() == kFeatureGroup) {
        // The default map stands for the group's members lying where they are; the overrides are
        // the group's own.
        return Visit(*static_cast<const DrawGroup2dFeature&>(compound).GetMembers(), TqGeGTrsf2d(),
                     DrawComponentOverrides::Of(compound), visit, 0);
    }
    return true;
}

std::unique_ptr<Feature2dBase> DrawComponent2dFeature::PlaceMember(
    const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
    const DrawComponentOverrides& overrides) {
    std::unique_ptr<Feature2dBase> placed = FeaturePool::CreateWorkingCopy(member, map);
    // Only an exact identity skips the mapping, which keeps the member's numbers bit for bit.
    // Callers must expect null from the other path.
    if (!map.IsIdentity(0.0) && !placed->Transform(map, sizeScale)) {
        return nullptr;
    }
    overrides.ApplyTo(*placed);
    // A new feature, not the definition's record.
    placed->SetRecordID(kNoRecord);
    placed->SetFeatureNo(-1);
    return placed;
}

bool DrawComponent2dFeature::ResolveMembers(const Draw2dDocument& document,
                                            ResolvedFeature2dList& members) const {
    // Binds a copy, so this const object stays as it is; the copy shares the member list instead
    // of duplicating it.
    DrawComponent2dFeature bound(*this);
    if (bound.m_members == nullptr && bound.BindFrom(document) == 0) {
        return false;
    }
    bound.VisitMembers([&members](const Feature2dBase& member, const TqGeGTrsf2d& map,
                                  double sizeScale, const DrawComponentOverrides& overrides) {
        if (member.GetFeatureType() == kFeaturePointMarker &&
            static_cast<const PointMarker2dFeature&>(member).IsVirtual()) {
            return true;
        }
        // A member that cannot be mapped is dropped and the rest still resolve, so true does not
        // promise that all members are in the list.
        if (std::unique_ptr<Feature2dBase> placed =
                PlaceMember(member, map, sizeScale, overrides)) {
            members.AddFeature(std::move(placed), kFeatureComponent);
        }
        return true;
    });
    return true;
}

int DrawComponent2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // Another kind passes on its base values only, and the result is still 1. Members and box are
    // taken along with the placement they belong to, so no new binding or box walk is needed.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureComponent) {
        const auto& component = static_cast<const DrawComponent2dFeature&>(*source);
        m_defineId = component.m_defineId;
        m_origin = component.m_origin;
        m_scaleX = component.m_scaleX;
        m_scaleY = component.m_scaleY;
        m_angle = component.m_angle;
        m_members = component.m_members;
        m_box = component.m_box;
    }
    return 1;
}

std::unique_ptr<Feature2dBase> DrawComponent2dFeature::CopyObject(std::uint16_t flags) const {
    // Without kCopyGeometry the result has no definition id, no members and the default placement.
    auto copy = std::make_unique<DrawComponent2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool DrawComponent2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& component = static_cast<const DrawComponent2dFeature&>(other);
    // Binding is not compared, so a component just read can equal its bound counterpart. The angle
    // is kept as given by SetAngle, so it goes through AngleGap instead of a plain difference.
    return m_defineId == component.m_defineId && m_origin.IsEqual(component.m_origin, tolerance) &&
           std::fabs(m_scaleX - component.m_scaleX) <= tolerance &&
           std::fabs(m_scaleY - component.m_scaleY) <= tolerance &&
           FeatureMath::AngleGap(m_angle, component.m_angle) <= tolerance;
}

bool DrawComponent2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = m_box;
    return !box.IsVoid();
}

void DrawComponent2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    points.Add(m_origin);
}

// Fields are written only after the checks have passed, so a refused map changes nothing. The size
// scale is not needed, since the composed scales carry it and the box walk derives it from the
// map.
bool DrawComponent2dFeature::Transform(const TqGeGTrsf2d& transform, double /*sizeScale*/) {
    const TqGePnt2d origin = transform.Transform(m_origin);
    if (!origin.IsFinite()) {
        return false;
    }
    const TqGeGTrsf2d linear(transform.Value(1, 1), transform.Value(1, 2), 0.0,
                             transform.Value(2, 1), transform.Value(2, 2), 0.0);
    if (linear.IsIdentity(0.0)) {
        // A move keeps angle and scales exactly as they are.
        return SetOrigin(origin) != 0;
    }
    double scaleX = 1.0;
    double scaleY = 1.0;
    double degrees = 0.0;
    // Passing the sign of the present x scale keeps a mirrored component in its mirrored form.
    // Turning scales (2, 1) at 0 degrees by a quarter gives (2, 1) at 90 degrees.
    if (!DecomposeTransform(transform.Multiplied(GetTransform()), m_scaleX < 0.0, scaleX, scaleY,
                            degrees)) {
        return false;
    }
    m_origin = origin;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_angle = degrees;
    UpdateBox();
    return true;
}

double DrawComponent2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    // Written as a negation so that a NaN tolerance is refused too. A result of -1 means no hit,
    // which is why 0 can mean right on it.
    if (!(tolerance >= 0.0) || m_box.IsVoid()) {
        return -1.0;
    }
    TqGeBndBox2d reach = m_box;
    reach.Enlarge(tolerance);
    if (reach.IsOut(point)) {
        return -1.0;
    }
    double best = -1.0;
    VisitMembers([&](const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                     const DrawComponentOverrides&) {
        TqGeBndBox2d box;
        // Turns down far members by their mapped box before the costlier copy in PlaceMember. A
        // member without a box is still tested.
        if (member.GetBox(box) && !box.IsVoid()) {
            box = box.Transformed(map);
            box.Enlarge(tolerance);
            if (box.IsOut(point)) {
                return true;
            }
        }
        if (const std::unique_ptr<Feature2dBase> placed = PlaceMember(member, map, sizeScale, {})) {
            const double distance = placed->HitTest(point, tolerance);
            if (distance >= 0.0 && (best < 0.0 || distance < best)) {
                best = distance;
            }
        }
        // The walk never stops early, as a later member may lie nearer.
        return true;
    });
    return best;
}

// Order and types must match Read. Members and box are left out, since they follow from the
// definition id and the placement.
void DrawComponent2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_defineId);
    writer.WritePoint(m_origin);
    writer.WriteDouble(m_scaleX);
    writer.WriteDouble(m_scaleY);
    writer.WriteDouble(m_angle);
}

void DrawComponent2dFeature::Read(DocumentReader& reader) {
    // Values go through the setters of a scratch component, so stored data meets the same limits
    // as a caller's, and this object takes them over only after the last check.
    DrawComponent2dFeature read;
    read.m_defineId = reader.ReadInt32();
    reader.Require(read.m_defineId > 0);
    reader.Require(read.SetOrigin(reader.ReadPoint()) == 1);
    // Read into locals first: as arguments of one call the two reads could run in either order and
    // swap x and y.
    const double scaleX = reader.ReadDouble();
    const double scaleY = reader.ReadDouble();
    reader.Require(read.SetScale(scaleX, scaleY) == 1);
    reader.Require(read.SetAngle(reader.ReadDouble()) == 1);
    m_defineId = read.m_defineId;
    m_origin = read.m_origin;
    m_scaleX = read.m_scaleX;
    m_scaleY = read.m_scaleY;
    m_angle = read.m_angle;
    // The document binds the members once it knows the definitions.
    m_members.reset();
    m_box.SetVoid();
}

int DrawComponent2dFeature::OnBeforeAddRecord(Draw2dDocument* document) {
    // Binds anew even when members are already bound, so the stored component holds the document's
    // list for its id.
    return document != nullptr ? BindFrom(*document) : 0;
}

int DrawComponent2dFeature::OnBeforeUpdateRecord(Draw2dDocument* document,
                                                 DrawingFeatureBase* /*drawing*/, RecordId /*id*/,
                                                 const Feature2dBase* /*oldFeature*/,
                                                 int /*flag*/) {
    return document != nullptr ? BindFrom(*document) : 0;
}
