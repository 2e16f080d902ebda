/*
 * Maps between a part drawing's local coordinates and the paper's world coordinates, and holds an
 * optional clip region. Changes to origin, scale or angle end in UpdateTransform, which rebuilds
 * two cached matrices and the identity flag that the conversions read. GetScale supplies the
 * scales to both the matrices and the length conversions, so the two agree. The rectangle, polygon
 * and circle methods build a region and pass it to SetRegion, which stores a copy. Read sends
 * origin, scale and angle through the setters, so the cache follows the stored values.
 */
#include "core/vivoru/model/PartDrawingLayout.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <cmath>

namespace {

// A ratio the transform can use: a zero part would make it singular.
bool IsUsableRatio(double numerator, double denominator) {
    // A zero denominator cannot be divided by, and a zero numerator gives a scale that the
    // world-to-local matrix would divide by. Taking fabs lets negative, mirroring values through.
    return std::fabs(numerator) >= TqGe::kPointTol && std::fabs(denominator) >= TqGe::kPointTol;
}

double RatioOrOne(double numerator, double denominator) {
    return IsUsableRatio(numerator, denominator) ? numerator / denominator : 1.0;
}

}  // namespace

PartDrawingLayout::PartDrawingLayout() = default;

// The members start from their defaults and the assignment does the copying, so a new field has to
// be added in operator= alone.
PartDrawingLayout::PartDrawingLayout(const PartDrawingLayout& other) {
    *this = other;
}

PartDrawingLayout& PartDrawingLayout::operator=(const PartDrawingLayout& other) {
    if (this == &other) {
        return *this;
    }
    m_layoutId = other.m_layoutId;
    m_paperId = other.m_paperId;
    m_drawingId = other.m_drawingId;
    m_name = other.m_name;
    m_origin = other.m_origin;
    m_scaleNumeratorX = other.m_scaleNumeratorX;
    m_scaleDenominatorX = other.m_scaleDenominatorX;
    m_scaleNumeratorY = other.m_scaleNumeratorY;
    m_scaleDenominatorY = other.m_scaleDenominatorY;
    m_scaleYEnabled = other.m_scaleYEnabled;
    m_angle = other.m_angle;
    m_regionEnabled = other.m_regionEnabled;
    // A deep copy: each layout owns its region, and changing or clearing one leaves the other
    // alone.
    m_region = other.m_region ? std::make_unique<Region2dFeature>(*other.m_region) : nullptr;
    // The cached matrices and flag travel with the values they were built from, so no rebuild is
    // needed.
    m_localToWorld = other.m_localToWorld;
    m_worldToLocal = other.m_worldToLocal;
    m_identity = other.m_identity;
    return *this;
}

// Defined here because the header just forward-declares Region2dFeature, and unique_ptr needs the
// complete type to delete it.
PartDrawingLayout::~PartDrawingLayout() = default;

int PartDrawingLayout::SetOrigin(const TqGePnt2d& origin) {
    if (!origin.IsFinite()) {
        return 0;
    }
    m_origin = origin;
    UpdateTransform();
    return 1;
}

int PartDrawingLayout::SetScale(double numeratorX, double denominatorX, int scaleYEnabled,
                                double numeratorY, double denominatorY) {
    // All four values are checked before the first is stored, so a refused call changes nothing.
    // The y pair must be finite even when the separate y scale is off.
    if (!std::isfinite(numeratorX) || !std::isfinite(denominatorX) || !std::isfinite(numeratorY) ||
        !std::isfinite(denominatorY)) {
        return 0;
    }
    m_scaleNumeratorX = numeratorX;
    m_scaleDenominatorX = denominatorX;
    m_scaleNumeratorY = numeratorY;
    m_scaleDenominatorY = denominatorY;
    m_scaleYEnabled = scaleYEnabled != 0;
    UpdateTransform();
    return 1;
}

// While the separate y scale is off, this changes y as well, because GetScale then lets y follow
// x.
int PartDrawingLayout::SetScaleX(double numerator, double denominator) {
    return SetScale(numerator, denominator, IsScaleYEnabled(), m_scaleNumeratorY,
                    m_scaleDenominatorY);
}

// Stores the y pair without switching the separate y scale on; SetScaleYEnabled brings the stored
// pair into use.
int PartDrawingLayout::SetScaleY(double numerator, double denominator) {
    return SetScale(m_scaleNumeratorX, m_scaleDenominatorX, IsScaleYEnabled(), numerator,
                    denominator);
}

void PartDrawingLayout::SetScaleYEnabled(int enabled) {
    m_scaleYEnabled = enabled != 0;
    UpdateTransform();
}

// Judges the x pair alone, unlike GetScale: with x 1/50 and y 1/0 this answers 0.02 while the
// transform uses 1.
double PartDrawingLayout::GetScaleX() const {
    return RatioOrOne(m_scaleNumeratorX, m_scaleDenominatorX);
}

// Answers from the y pair even when the separate y scale is off. With x 1/50 and y left at 1/1 it
// gives 1, although the transform scales y by 0.02.
double PartDrawingLayout::GetScaleY() const {
    return RatioOrOne(m_scaleNumeratorY, m_scaleDenominatorY);
}

void PartDrawingLayout::GetScale(double& scaleX, double& scaleY) const {
    // One unusable value resets both axes, not just its own. The y denominator counts even with
    // the separate y scale off: x 2/1 with a y denominator of 0 gives (1, 1), not (2, 2).
    const bool usable = IsUsableRatio(m_scaleNumeratorX, m_scaleDenominatorX) &&
                        std::fabs(m_scaleDenominatorY) >= TqGe::kPointTol &&
                        (!m_scaleYEnabled || IsUsableRatio(m_scaleNumeratorY, m_scaleDenominatorY));
    if (!usable) {
        scaleX = 1.0;
        scaleY = 1.0;
        return;
    }
    scaleX = m_scaleNumeratorX / m_scaleDenominatorX;
    scaleY = m_scaleYEnabled ? m_scaleNumeratorY / m_scaleDenominatorY : scaleX;
}

int PartDrawingLayout::IsScaleXYDifferent() const {
    // The flag was set using kScaleTol, so a layout treated as identity answers 0 without a second
    // test against kPointTol.
    if (m_identity) {
        return 0;
    }
    double scaleX = 1.0;
    double scaleY = 1.0;
    GetScale(scaleX, scaleY);
    return std::fabs(std::fabs(scaleX) - std::fabs(scaleY)) > TqGe::kPointTol ? 1 : 0;
}

int PartDrawingLayout::SetAngle(double degrees) {
    // On success StoreAngle has already written m_angle, which leaves just the matrices to
    // rebuild.
    if (FeatureMath::StoreAngle(m_angle, degrees) == 0) {
        return 0;
    }
    UpdateTransform();
    return 1;
}

// The layout keeps ownership: the pointer dangles once ClearRegion runs or SetRegion stores
// another region. A disabled region stays stored but is answered as null.
const Region2dFeature* PartDrawingLayout::GetRegion() const {
    return m_regionEnabled ? m_region.get() : nullptr;
}

void PartDrawingLayout::SetRegion(const Region2dFeature& region) {
    // The pointer from GetRegion may be passed back in; that region is already stored, so it is
    // just enabled.
    if (m_region.get() != &region) {
        m_region = std::make_unique<Region2dFeature>(region);
    }
    m_regionEnabled = true;
}

int PartDrawingLayout::SetRegionEnabled(int enabled) {
    // An enabled flag without a region must not occur; Read demands the same of the stream.
    if (enabled != 0 && m_region == nullptr) {
        return 0;
    }
    m_regionEnabled = enabled != 0;
    return 1;
}

void PartDrawingLayout::ClearRegion() {
    m_region.reset();
    m_regionEnabled = false;
}

int PartDrawingLayout::SetRectangleRegion(const TqGePnt2d& corner1, const TqGePnt2d& corner2) {
    if (!corner1.IsFinite() || !corner2.IsFinite() ||
        std::fabs(corner1.X() - corner2.X()) < TqGe::kPointTol ||
        std::fabs(corner1.Y() - corner2.Y()) < TqGe::kPointTol) {
        return 0;
    }
    // The corners may come in either order: (10, 5) and (2, 8) give x from 2 to 10 and y from 5 to
    // 8.
    const double xMin = std::fmin(corner1.X(), corner2.X());
    const double xMax = std::fmax(corner1.X(), corner2.X());
    const double yMin = std::fmin(corner1.Y(), corner2.Y());
    const double yMax = std::fmax(corner1.Y(), corner2.Y());
    // Counter-clockwise, as the region search builds its boundaries.
    const TqGePnt2d corners[4] = {{xMin, yMin}, {xMax, yMin}, {xMax, yMax}, {xMin, yMax}};
    Region2dFeature region;
    for (int i = 0; i < 4; ++i) {
        auto side = std::make_unique<Line2dFeature>();
        // The modulo joins the fourth corner back to the first, closing the outline.
        side->SetPoint(corners[i], corners[(i + 1) % 4]);
        region.AddFeature(std::move(side));
    }
    SetRegion(region);
    return 1;
}

int PartDrawingLayout::SetPolygonRegion(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d chain;
    for (int i = 0; i < points.Size(); ++i) {
        const TqGePnt2d& point = points[i];
        if (!point.IsFinite()) {
            return 0;
        }
        // Skips a point that repeats its predecessor, which would otherwise make an edge of no
        // length.
        if (chain.Size() == 0 || !chain[chain.Size() - 1].IsEqual(point, TqGe::kPointTol)) {
            chain.Add(point);
        }
    }
    // Drops a closing point the caller supplied, so that the count below is of corners. The points
    // (0,0), (4,0), (4,0), (4,3), (0,0) shrink to three corners, pass, and are closed again with
    // (0,0).
    if (chain.Size() > 1 && chain[0].IsEqual(chain[chain.Size() - 1], TqGe::kPointTol)) {
        chain.Remove(chain.Size() - 1);
    }
    if (chain.Size() < 3) {
        return 0;
    }
    chain.Add(chain[0]);
    auto outline = std::make_unique<Polyline2dFeature>();
    if (outline->SetPointArray(chain) == 0) {
        return 0;
    }
    Region2dFeature region;
    region.AddFeature(std::move(outline));
    SetRegion(region);
    return 1;
}

int PartDrawingLayout::SetCircleRegion(const TqGePnt2d& centre, double radius) {
    auto circle = std::make_unique<Circle2dFeature>();
    // The circle's own setters do the checking, and nothing is stored before both accept, so a
    // refusal keeps the earlier region.
    if (circle->SetCenterPoint(centre) == 0 || circle->SetRadius(radius) == 0) {
        return 0;
    }
    Region2dFeature region;
    region.AddFeature(std::move(circle));
    SetRegion(region);
    return 1;
}

void PartDrawingLayout::ConvertPointWorldToLocal(const TqGePnt2d& world, TqGePnt2d& local) const {
    // An identity layout hands the point back unchanged, so an origin offset within kPointTol is
    // ignored rather than added.
    local = m_identity ? world : m_worldToLocal.Transform(world);
}

void PartDrawingLayout::ConvertPointWorldToLocal(TqGePnt2d& point) const {
    ConvertPointWorldToLocal(point, point);
}

void PartDrawingLayout::ConvertPointLocalToWorld(const TqGePnt2d& local, TqGePnt2d& world) const {
    world = m_identity ? local : m_localToWorld.Transform(local);
}

void PartDrawingLayout::ConvertPointLocalToWorld(TqGePnt2d& point) const {
    ConvertPointLocalToWorld(point, point);
}

double PartDrawingLayout::ConvertLengthWorldToLocal(double length) const {
    double scaleX = 1.0;
    double scaleY = 1.0;
    GetScale(scaleX, scaleY);
    // At a scale of 1/50 a paper length of 4 is 200 in the drawing.
    return length / std::fabs(scaleX);
}

double PartDrawingLayout::ConvertLengthLocalToWorld(double length) const {
    double scaleX = 1.0;
    double scaleY = 1.0;
    GetScale(scaleX, scaleY);
    // A length carries no direction, so x decides even when y differs: with scales 0.02 and 0.04,
    // a length of 100 becomes 2.
    return std::fabs(scaleX) * length;
}

void PartDrawingLayout::ConvertBoxWorldToLocal(const TqGeBndBox2d& world,
                                               TqGeBndBox2d& local) const {
    local = m_identity ? world : TqGeometryTool::TransformBox(world, m_worldToLocal);
}

void PartDrawingLayout::ConvertBoxWorldToLocal(TqGeBndBox2d& box) const {
    // The input is a temporary copy, so the box being written is not the one being read.
    ConvertBoxWorldToLocal(TqGeBndBox2d(box), box);
}

void PartDrawingLayout::ConvertBoxLocalToWorld(const TqGeBndBox2d& local,
                                               TqGeBndBox2d& world) const {
    world = m_identity ? local : TqGeometryTool::TransformBox(local, m_localToWorld);
}

void PartDrawingLayout::ConvertBoxLocalToWorld(TqGeBndBox2d& box) const {
    ConvertBoxLocalToWorld(TqGeBndBox2d(box), box);
}

bool PartDrawingLayout::ConvertFeatureWorldToLocal(Feature2dBase& feature) const {
    // For an identity layout the feature is not touched and the answer is true, whatever its kind.
    // Otherwise the second argument is the factor for sizes, 50 at a scale of 1/50.
    return m_identity || feature.Transform(m_worldToLocal, ConvertLengthWorldToLocal(1.0));
}

bool PartDrawingLayout::ConvertFeatureLocalToWorld(Feature2dBase& feature) const {
    return m_identity || feature.Transform(m_localToWorld, ConvertLengthLocalToWorld(1.0));
}

// Has to run after each change to origin, scale or angle, since the conversions and transform
// getters read what it caches.
void PartDrawingLayout::UpdateTransform() {
    double scaleX = 1.0;
    double scaleY = 1.0;
    GetScale(scaleX, scaleY);
    const double radians = m_angle * TqGe::kDegToRad;
    // Uses the scales from GetScale, so an unusable scale counts as 1 here. A mirror with scale -1
    // is 2 away from 1 and is not an identity.
    m_identity = m_origin.IsEqual(TqGePnt2d::kOrigin, TqGe::kPointTol) &&
                 FeatureMath::AngleGap(m_angle, 0.0) <= TqGe::kAngleTolDeg &&
                 std::fabs(scaleX - 1.0) <= TqGe::kScaleTol &&
                 std::fabs(scaleY - 1.0) <= TqGe::kScaleTol;
    if (m_identity) {
        // Callers that take the matrices directly then get the same result as the conversions that
        // skip them.
        m_localToWorld.SetIdentity();
        m_worldToLocal.SetIdentity();
        return;
    }
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double ox = m_origin.X();
    const double oy = m_origin.Y();
    // Written out rather than inverted numerically, so the pair stays exact
    // inverses for the round trips picking and snapping rely on.
    m_localToWorld.SetValues(c * scaleX, -s * scaleY, ox, s * scaleX, c * scaleY, oy);
    // Takes off the origin, turns back and then divides by each scale. In the same example (100,
    // 56) gives x = 56/2 - 50/2 = 3 and y = -100/2 + 100/2 = 0. GetScale keeps these divisors away
    // from zero.
    m_worldToLocal.SetValues(c / scaleX, s / scaleX, -(c * ox + s * oy) / scaleX, -s / scaleY,
                             c / scaleY, (s * ox - c * oy) / scaleY);
}

void PartDrawingLayout::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_layoutId);
    writer.WriteInt32(m_paperId);
    writer.WriteInt32(m_drawingId);
    writer.WriteString(m_name);
    writer.WritePoint(m_origin);
    writer.WriteDouble(m_scaleNumeratorX);
    writer.WriteDouble(m_scaleDenominatorX);
    writer.WriteBool(m_scaleYEnabled);
    writer.WriteDouble(m_scaleNumeratorY);
    writer.WriteDouble(m_scaleDenominatorY);
    writer.WriteDouble(m_angle);
    // A disabled region is kept, so enabling it again brings it back.
    writer.WriteBool(m_region != nullptr);
    // Written even when no region follows, because Read takes both flags before deciding whether
    // to read one.
    writer.WriteBool(m_regionEnabled);
    if (m_region != nullptr) {
        writer.WriteFeature(*m_region);
    }
}

void PartDrawingLayout::Read(DocumentReader& reader) {
    // Fills a fresh layout and assigns it at the end, so a read that stops part-way leaves this
    // one unchanged.
    PartDrawingLayout layout;
    layout.m_layoutId = reader.ReadInt32();
    layout.m_paperId = reader.ReadInt32();
    layout.m_drawingId = reader.ReadInt32();
    reader.Require(layout.m_layoutId > 0);
    reader.Require(layout.m_paperId > 0 || layout.m_paperId == kNoRecord);
    // The drawing shown is a reference the document resolves once every
    // drawing is read; a layout showing none is removed there, whatever the
    // stored id.
    layout.m_name = reader.ReadString();
    reader.Require(layout.SetOrigin(reader.ReadPoint()) == 1);
    // Read into locals one by one because C++ does not fix the order in which call arguments are
    // evaluated, and the stream order matters.
    const double numeratorX = reader.ReadDouble();
    const double denominatorX = reader.ReadDouble();
    const bool scaleYEnabled = reader.ReadBool();
    const double numeratorY = reader.ReadDouble();
    const double denominatorY = reader.ReadDouble();
    reader.Require(layout.SetScale(numeratorX, denominatorX, scaleYEnabled ? 1 : 0, numeratorY,
                                   denominatorY) == 1);
    reader.Require(layout.SetAngle(reader.ReadDouble()) == 1);
    const bool hasRegion = reader.ReadBool();
    const bool regionEnabled = reader.ReadBool();
    reader.Require(hasRegion || !regionEnabled);
    if (hasRegion) {
        std::unique_ptr<Feature2dBase> region = reader.ReadFeature();
        // The type check has to come before the static_cast, which verifies nothing itself. The
        // release then hands ownership to m_region.
        reader.Require(region->GetFeatureType() == kFeatureRegion);
        layout.m_region.reset(static_cast<Region2dFeature*>(region.release()));
        // Set directly because SetRegion would copy the region and enable it, losing a stored
        // disabled state.
        layout.m_regionEnabled = regionEnabled;
    }
    *this = layout;
}

bool PartDrawingLayout::operator==(const PartDrawingLayout& other) const {
    // Two missing regions are equal and one missing region is not; two present ones are compared
    // by content with zero tolerance, even when disabled.
    const bool sameRegion = m_region == nullptr || other.m_region == nullptr
                                ? m_region == other.m_region
                                : m_region->IsEqual(*other.m_region, 0.0);
    // Compares the stored numbers, not the resulting map: scales 1/2 and 2/4 place a drawing alike
    // but are unequal here.
    return m_layoutId == other.m_layoutId && m_paperId == other.m_paperId &&
           m_drawingId == other.m_drawingId && m_name == other.m_name &&
           m_origin == other.m_origin && m_scaleNumeratorX == other.m_scaleNumeratorX &&
           m_scaleDenominatorX == other.m_scaleDenominatorX &&
           m_scaleNumeratorY == other.m_scaleNumeratorY &&
           m_scaleDenominatorY == other.m_scaleDenominatorY &&
           m_scaleYEnabled == other.m_scaleYEnabled && m_angle == other.m_angle &&
           m_regionEnabled == other.m_regionEnabled && sameRegion;
}
