/*
 * Keeps a hatch's regions, fill values and user pattern format consistent, and answers hit, area
 * and box questions about them. Setters test their input first and answer 0 with the hatch
 * unchanged when they refuse it; the outer region has to be set before islands can be added.
 * CheckValidRegion remembers a positive IsValidRegion answer in m_regionKnownValid, so a method
 * that changes regions has to clear that mark or copy it along with them. Transform and Read work
 * on separate copies and commit at the end, and the two OnBefore hooks let IsAcceptable decide.
 */
#include "core/vivoru/features/Hatch2dFeature.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/tables/HatchPatternTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The chords of the inside tests, relative to the region's size: fine enough
// that a point a hair inside a circle counts as inside.
constexpr double kRelativeChordTolerance = 1e-6;

// Scales with the longer side of the box: a region 200 wide and 50 high gets chords within 200 *
// 1e-6 = 0.0002.
double ChordToleranceFor(const Region2dFeature& region) {
    TqGeBndBox2d box;
    region.GetBox(box);
    return std::max(box.GetWidth(), box.GetHeight()) * kRelativeChordTolerance;
}

// One infinite or NaN bound is enough to fail.
bool IsFiniteBox(const TqGeBndBox2d& box) {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    return box.Get(xmin, ymin, xmax, ymax) && std::isfinite(xmin) && std::isfinite(ymin) &&
           std::isfinite(xmax) && std::isfinite(ymax);
}

// Twice the signed area.
double DoubleArea(const TqArrayOfGePnt2d& polygon) {
    // Shoelace sum, positive for counter-clockwise order: the unit square (0,0), (1,0), (1,1),
    // (0,1) gives 0 + 1 + 1 + 0 = 2. The modulo joins the last point to the first; a repeated
    // closing point adds 0, and an empty polygon gives 0.
    double sum = 0.0;
    const int n = polygon.Length();
    for (int i = 0; i < n; ++i) {
        const TqGePnt2d& a = polygon[i];
        const TqGePnt2d& b = polygon[(i + 1) % n];
        sum += a.X() * b.Y() - b.X() * a.Y();
    }
    return sum;
}

}  // namespace

Hatch2dFeature::~Hatch2dFeature() = default;

int Hatch2dFeature::SetOuterRegion(const Region2dFeature& region) {
    if (region.IsValidConnection() == 0) {
        return 0;
    }
    m_outer = region;
    m_regionKnownValid = false;
    return 1;
}

// The tests run from cheap to costly: chain and boxes first, then the polygons, then the
// comparison with each island already held.
int Hatch2dFeature::AddInnerRegions(const Region2dFeature& region) {
    if (!m_outer.has_value() || region.IsValidConnection() == 0) {
        return 0;
    }
    TqGeBndBox2d outerBox;
    TqGeBndBox2d box;
    if (!m_outer->GetBox(outerBox) || !region.GetBox(box) ||
        TqGeometryTool::GetOverlapBox(box, outerBox) != 2) {
        return 0;
    }
    // Every point of the island's outline within the outer one (its border
    // included); for islands touching the boundary the border test decides.
    const double tolerance = ChordToleranceFor(*m_outer);
    TqArrayOfGePnt2d outer;
    TqArrayOfGePnt2d island;
    if (!m_outer->GetPolygon(outer, tolerance) || !region.GetPolygon(island, tolerance)) {
        return 0;
    }
    // Both outlines are chords, so points on a shared arc can lie slightly off the other polygon;
    // a slack of four chord tolerances absorbs that.
    if (!TqGeometryTool::ArePointsInPolygon(outer, island, tolerance * 4.0)) {
        return 0;
    }
    // The boundary decides, not the display flag.
    const auto sameBoundary = [&region](const Region2dFeature& held) {
        if (held.GetFeatureCount() != region.GetFeatureCount()) {
            return false;
        }
        // Members are compared by position, so their order matters. The count test above keeps the
        // index in range for both regions.
        for (int i = 0; i < held.GetFeatureCount(); ++i) {
            if (!held.GetFeature(i)->IsEqual(*region.GetFeature(i), TqGe::kPointTol)) {
                return false;
            }
        }
        return true;
    };
    // Two equal islands would both count in IsInsideArea, and the even total of 2 would turn the
    // hole back into filled area.
    if (std::any_of(m_inner.begin(), m_inner.end(), sameBoundary)) {
        return 0;
    }
    m_inner.push_back(region);
    m_regionKnownValid = false;
    return 1;
}

// The pointer refers into m_inner. Adding or removing islands, Copy, Transform and Read can all
// invalidate it, so fetch it again after such a call.
const Region2dFeature* Hatch2dFeature::GetInnerRegion(int index) const {
    if (index < 0 || index >= GetInnerRegionCount()) {
        throw std::out_of_range("Hatch2dFeature: inner region index out of range");
    }
    return &m_inner[static_cast<std::size_t>(index)];
}

int Hatch2dFeature::RemoveAllInnerRegions() {
    m_inner.clear();
    m_regionKnownValid = false;
    return 1;
}

void Hatch2dFeature::SetRegionsDisplay(int display) {
    m_regionKnownValid = false;
    if (m_outer.has_value()) {
        m_outer->SetDisplay(display);
    }
    for (Region2dFeature& island : m_inner) {
        island.SetDisplay(display);
    }
}

int Hatch2dFeature::SetPoint(const TqGePnt2d& point) {
    if (!point.IsFinite()) {
        return 0;
    }
    m_point = point;
    return 1;
}

int Hatch2dFeature::SetHatchType(int type) {
    if (type < kHatchTypeSolid || type > kHatchTypeUser) {
        return 0;
    }
    m_hatchType = type;
    // A hatch that is already of the user type keeps its format with scale and angle. Going from 2
    // to 1 and back to 2 loses them and starts with a fresh format, and pointers from
    // GetUserDefinedHatchFormat die with the old one. The pattern id is not touched.
    if (type == kHatchTypeUser) {
        if (!m_format.has_value()) {
            m_format.emplace();
        }
    } else {
        m_format.reset();
    }
    return 1;
}

int Hatch2dFeature::SetSolidColorNo(std::int16_t number) {
    if (!IsHatchColorNo(number)) {
        return 0;
    }
    m_solidColorNo = number;
    return 1;
}

int Hatch2dFeature::SetSolidColorInvertMode(int mode) {
    if (mode != 0 && mode != 1) {
        return 0;
    }
    m_solidColorInvertMode = static_cast<std::uint8_t>(mode);
    return 1;
}

int Hatch2dFeature::SetPatternType(int type) {
    if (type < 0 || type >= HatchSetting::kPatternSize) {
        return 0;
    }
    m_patternType = type;
    return 1;
}

int Hatch2dFeature::SetPatternColorNo(std::int16_t number) {
    if (!IsHatchColorNo(number)) {
        return 0;
    }
    m_patternColorNo = number;
    return 1;
}

int Hatch2dFeature::SetTransparency(float transparency) {
    // Written as a negated range so that NaN is refused: its comparisons are false, and a test for
    // below 0 or above 1 would let it through.
    if (!(transparency >= 0.0f && transparency <= 1.0f)) {
        return 0;
    }
    m_transparency = transparency;
    return 1;
}

int Hatch2dFeature::SetPatternID(int id) {
    if (id != -1 && id <= 0) {
        return 0;
    }
    m_patternId = id;
    return 1;
}

int Hatch2dFeature::SetRegionDisplayMode(int mode) {
    if (mode != 0 && mode != 1) {
        return 0;
    }
    m_regionDisplayMode = static_cast<std::uint8_t>(mode);
    return 1;
}

int Hatch2dFeature::SetRegionColorNo(std::int16_t number) {
    if (!IsHatchColorNo(number)) {
        return 0;
    }
    m_regionColorNo = number;
    return 1;
}

int Hatch2dFeature::SetRegionLineTypeNo(std::int16_t number) {
    if (!IsHatchLineTypeNo(number)) {
        return 0;
    }
    m_regionLineTypeNo = number;
    return 1;
}

int Hatch2dFeature::SetRegionLineWidthNo(std::int16_t number) {
    if (!IsHatchLineWidthNo(number)) {
        return 0;
    }
    m_regionLineWidthNo = number;
    return 1;
}

int Hatch2dFeature::CheckValidRegion() {
    // Cleared first because IsValidRegion trusts a set mark and would otherwise confirm the old
    // answer without looking at the regions.
    m_regionKnownValid = false;
    m_regionKnownValid = IsValidRegion() != 0;
    return m_regionKnownValid ? 1 : 0;
}

int Hatch2dFeature::IsValidRegion() const {
    // This test stands before the shortcut because the mark vouches for the regions alone:
    // SetHatchType changes type and format without clearing it.
    if (!m_outer.has_value() || (m_hatchType == kHatchTypeUser) != m_format.has_value()) {
        return 0;
    }
    if (m_regionKnownValid) {
        return 1;
    }
    // The box has to be finite as well as present, since the extent and area below are computed
    // from these curves.
    const auto isClosedAndFinite = [](const Region2dFeature& region) {
        TqGeBndBox2d box;
        return region.IsValidConnection() != 0 && region.GetBox(box) && IsFiniteBox(box);
    };
    if (!isClosedAndFinite(*m_outer) ||
        !std::all_of(m_inner.begin(), m_inner.end(), isClosedAndFinite)) {
        return 0;
    }
    TqGeBndBox2d box;
    m_outer->GetBox(box);
    const double extent = std::max(box.GetWidth(), box.GetHeight());
    TqArrayOfGePnt2d polygon;
    // Chords within a thousandth of the extent are enough here, as the polygon only has to show
    // whether there is any area at all.
    if (!m_outer->GetPolygon(polygon, extent * 1e-3)) {
        return 0;
    }
    // A map that flattens the area leaves a polygon of no area compared
    // with its size.
    const double area = std::abs(DoubleArea(polygon)) / 2.0;
    // The limit is relative, so tiny and huge hatches are judged alike. With an extent of 100 it
    // is 1e-10: a 100 by 100 square passes with 10000, a strip 100 long and 1e-13 high fails with
    // 1e-11. The strict comparison also refuses an extent of 0.
    return area > extent * extent * 1e-14 ? 1 : 0;
}

bool Hatch2dFeature::IsInsideArea(const TqGePnt2d& point, double chordTolerance) const {
    if (!m_outer.has_value()) {
        return false;
    }
    const auto inside = [&](const Region2dFeature& region) {
        TqGeBndBox2d box;
        // The box rejects distant points before the costlier chords are computed, which matters
        // with many islands.
        if (!region.GetBox(box) || box.IsOut(point)) {
            return false;
        }
        TqArrayOfGePnt2d polygon;
        return region.GetPolygon(polygon, chordTolerance) &&
               TqGeometryTool::JudgePointInPolygon(polygon, point, 0.0) != 0;
    };
    if (!inside(*m_outer)) {
        return false;
    }
    // Even-odd, as the fill is drawn.
    const auto islands = std::count_if(m_inner.begin(), m_inner.end(), inside);
    // Within the outer region, no island gives 0 and the point is filled; one island gives 1, a
    // hole; an island nested in that one gives 2, filled again.
    return islands % 2 == 0;
}

int Hatch2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // A source of another kind, or flags without kCopyGeometry, still answer 1: the base part has
    // been copied and the hatch's own values stay. Copying from itself skips the assignments.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureHatch &&
        source != this) {
        const auto& hatch = static_cast<const Hatch2dFeature&>(*source);
        // A new member has to be added to this list, and to IsEqual, Write and Read if it is
        // compared or stored. Read depends on this list too, since it hands over its result
        // through Copy.
        m_outer = hatch.m_outer;
        m_inner = hatch.m_inner;
        m_point = hatch.m_point;
        m_hatchType = hatch.m_hatchType;
        m_solidColorNo = hatch.m_solidColorNo;
        m_solidColorInvertMode = hatch.m_solidColorInvertMode;
        m_patternType = hatch.m_patternType;
        m_patternColorNo = hatch.m_patternColorNo;
        m_transparency = hatch.m_transparency;
        m_patternId = hatch.m_patternId;
        m_regionDisplayMode = hatch.m_regionDisplayMode;
        m_regionColorNo = hatch.m_regionColorNo;
        m_regionLineTypeNo = hatch.m_regionLineTypeNo;
        m_regionLineWidthNo = hatch.m_regionLineWidthNo;
        m_format = hatch.m_format;
        // The mark may travel because the regions it vouches for were copied with it.
        m_regionKnownValid = hatch.m_regionKnownValid;
    }
    return 1;
}

// The copy starts as a default hatch, so without kCopyGeometry in the flags it has no regions and
// the default fill values.
std::unique_ptr<Feature2dBase> Hatch2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Hatch2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Hatch2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    // Has to come first: the cast below is valid only when other is a hatch too.
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& hatch = static_cast<const Hatch2dFeature&>(other);
    // Numbers, modes and transparency have to match exactly; the tolerance serves the point, the
    // regions and the pattern's scale and angle. Comparing presence and island count here is what
    // allows the dereferences and the shared index further down. The m_regionKnownValid mark is
    // not compared.
    if (m_hatchType != hatch.m_hatchType || m_solidColorNo != hatch.m_solidColorNo ||
        m_solidColorInvertMode != hatch.m_solidColorInvertMode ||
        m_patternType != hatch.m_patternType || m_patternColorNo != hatch.m_patternColorNo ||
        m_transparency != hatch.m_transparency || m_patternId != hatch.m_patternId ||
        m_regionDisplayMode != hatch.m_regionDisplayMode ||
        m_regionColorNo != hatch.m_regionColorNo ||
        m_regionLineTypeNo != hatch.m_regionLineTypeNo ||
        m_regionLineWidthNo != hatch.m_regionLineWidthNo ||
        !m_point.IsEqual(hatch.m_point, tolerance) ||
        m_outer.has_value() != hatch.m_outer.has_value() ||
        m_inner.size() != hatch.m_inner.size() ||
        m_format.has_value() != hatch.m_format.has_value()) {
        return false;
    }
    if (m_format.has_value() &&
        (std::abs(m_format->GetPatternScale() - hatch.m_format->GetPatternScale()) > tolerance ||
         std::abs(m_format->GetPatternAngle() - hatch.m_format->GetPatternAngle()) > tolerance)) {
        return false;
    }
    if (m_outer.has_value() && !m_outer->IsEqual(*hatch.m_outer, tolerance)) {
        return false;
    }
    // Islands are matched by index, so the same islands added in another order make the hatches
    // unequal.
    for (std::size_t i = 0; i < m_inner.size(); ++i) {
        if (!m_inner[i].IsEqual(hatch.m_inner[i], tolerance)) {
            return false;
        }
    }
    return true;
}

bool Hatch2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    if (!m_outer.has_value()) {
        return false;
    }
    m_outer->GetBox(box);
    // Islands without a box are skipped. The answer is false only if nothing at all has widened
    // the box, which then stays void.
    for (const Region2dFeature& island : m_inner) {
        TqGeBndBox2d part;
        if (island.GetBox(part)) {
            box.Add(part);
        }
    }
    return !box.IsVoid();
}

void Hatch2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    const auto add = [&points](const Region2dFeature& region) {
        TqArrayOfGePnt2d part;
        region.GetFeaturePoints(part);
        for (const TqGePnt2d& point : part) {
            // Each point is searched for among all those gathered so far, across regions, so the
            // first of several close points is kept. The cost grows with the square of the point
            // count.
            const bool known = std::any_of(points.begin(), points.end(), [&](const TqGePnt2d& p) {
                return p.IsEqual(point, TqGe::kPointTol);
            });
            if (!known) {
                points.Add(point);
            }
        }
    };
    if (m_outer.has_value()) {
        add(*m_outer);
    }
    for (const Region2dFeature& island : m_inner) {
        add(island);
    }
}

bool Hatch2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    // Working on copies keeps the hatch whole: if the third island refuses the map, the outer
    // region and the first two must not have moved already.
    std::optional<Region2dFeature> outer = m_outer;
    std::vector<Region2dFeature> inner = m_inner;
    if (outer.has_value() && !outer->Transform(transform, sizeScale)) {
        return false;
    }
    for (Region2dFeature& island : inner) {
        if (!island.Transform(transform, sizeScale)) {
            return false;
        }
    }
    const TqGePnt2d point = transform.Transform(m_point);
    if (!point.IsFinite()) {
        return false;
    }
    std::optional<UserDefinedHatchFormat> format = m_format;
    if (format.has_value()) {
        // The geometric map, not sizeScale: paper-size copies change only
        // sizeScale and must leave the pattern as it is.
        const TqGeXY axis = transform.TransformVector(TqGeXY(1.0, 0.0));
        // A quarter turn that also doubles sizes maps (1, 0) to (0, 2): length 2 and 90 degrees,
        // so scale 1 and angle 0 become 2 and 90. Only the x axis is looked at, so a mirror about
        // it leaves the pattern's scale and angle as they were.
        const double length = std::hypot(axis.X(), axis.Y());
        const double degrees = std::atan2(axis.Y(), axis.X()) * 180.0 / 3.141592653589793;
        if (format->SetPatternScale(format->GetPatternScale() * length) == 0 ||
            format->SetPatternAngle(format->GetPatternAngle() + degrees) == 0) {
            return false;
        }
    }
    // All refusals lie above this point; a new step that can fail belongs before it.
    m_outer = std::move(outer);
    m_inner = std::move(inner);
    m_point = point;
    m_format = format;
    // The map may have flattened the outline, so the earlier answer no longer holds.
    m_regionKnownValid = false;
    return true;
}

double Hatch2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    if (!m_outer.has_value()) {
        return -1.0;
    }
    double nearest = m_outer->HitTest(point, tolerance);
    for (const Region2dFeature& island : m_inner) {
        const double distance = island.HitTest(point, tolerance);
        // A negative distance means a miss and must not win as the smallest. With the outer region
        // at -1 and islands at 0.3 and 0.1, nearest goes from -1 to 0.3 to 0.1.
        if (distance >= 0.0 && (nearest < 0.0 || distance < nearest)) {
            nearest = distance;
        }
    }
    // A boundary within reach goes before the fill, so a point just inside the edge reports its
    // distance and not 0.
    if (nearest >= 0.0) {
        return nearest;
    }
    // A quarter of the pick tolerance, but never finer than the relative chord size: on a region
    // 200 wide, tolerance 0.4 gives 0.1, and tolerance 0 gives 0.0002 instead of asking for chords
    // of no deviation.
    const double chordTolerance = std::max(tolerance / 4.0, ChordToleranceFor(*m_outer));
    return IsInsideArea(point, chordTolerance) ? 0.0 : -1.0;
}

void Hatch2dFeature::Write(DocumentWriter& writer) const {
    // The order and widths of these values are the stored format, and Read has to follow them step
    // by step. The type goes first because it tells Read whether a pattern format follows.
    writer.WriteInt32(m_hatchType);
    writer.WriteInt16(m_solidColorNo);
    writer.WriteUInt8(m_solidColorInvertMode);
    writer.WriteInt32(m_patternType);
    writer.WriteInt16(m_patternColorNo);
    writer.WriteFloat(m_transparency);
    writer.WriteInt32(m_patternId);
    writer.WriteUInt8(m_regionDisplayMode);
    writer.WriteInt16(m_regionColorNo);
    writer.WriteInt16(m_regionLineTypeNo);
    writer.WriteInt16(m_regionLineWidthNo);
    writer.WritePoint(m_point);
    // No flag is written for the format: it is present exactly while the type is kHatchTypeUser,
    // which the reader already knows by then.
    if (m_format.has_value()) {
        m_format->Write(writer);
    }
    writer.WriteBool(m_outer.has_value());
    if (m_outer.has_value()) {
        writer.WriteFeature(*m_outer);
    }
    writer.WriteCount(m_inner.size());
    for (const Region2dFeature& island : m_inner) {
        writer.WriteFeature(island);
    }
}

void Hatch2dFeature::Read(DocumentReader& reader) {
    // Values go through the setters of a scratch hatch, so stored data meets the same ranges as
    // any caller's, and this hatch stays untouched until the final Copy.
    Hatch2dFeature read;
    reader.Require(read.SetHatchType(reader.ReadInt32()) == 1);
    reader.Require(read.SetSolidColorNo(reader.ReadInt16()) == 1);
    reader.Require(read.SetSolidColorInvertMode(reader.ReadUInt8()) == 1);
    reader.Require(read.SetPatternType(reader.ReadInt32()) == 1);
    reader.Require(read.SetPatternColorNo(reader.ReadInt16()) == 1);
    reader.Require(read.SetTransparency(reader.ReadFloat()) == 1);
    reader.Require(read.SetPatternID(reader.ReadInt32()) == 1);
    reader.Require(read.SetRegionDisplayMode(reader.ReadUInt8()) == 1);
    reader.Require(read.SetRegionColorNo(reader.ReadInt16()) == 1);
    reader.Require(read.SetRegionLineTypeNo(reader.ReadInt16()) == 1);
    reader.Require(read.SetRegionLineWidthNo(reader.ReadInt16()) == 1);
    reader.Require(read.SetPoint(reader.ReadPoint()) == 1);
    // SetPatternID also accepts -1, which is fine for other types, but a user pattern hatch has to
    // name a pattern.
    reader.Require(read.m_hatchType != kHatchTypeUser || read.m_patternId > 0);
    // SetHatchType above has already created the format when the type calls for one.
    if (read.m_format.has_value()) {
        read.m_format->Read(reader);
    }
    // The guard ends with each call, so islands read one after another do not add up in depth. The
    // kind has to be checked before the cast. The lambda returns the region by value, a copy that
    // outlives the feature it was read into.
    const auto readRegion = [&reader]() {
        const DocumentReader::DepthGuard depth(reader);
        std::unique_ptr<Feature2dBase> feature = reader.ReadFeature();
        reader.Require(feature->GetFeatureType() == kFeatureRegion);
        return static_cast<const Region2dFeature&>(*feature);
    };
    if (reader.ReadBool()) {
        read.m_outer = readRegion();
    }
    // A region is at least its kind, base values, attribute flag, display
    // flag and member count.
    const std::size_t count = reader.ReadCount(37);
    for (std::size_t i = 0; i < count; ++i) {
        read.m_inner.push_back(readRegion());
    }
    // Refuses a stored hatch without an outer region, with an open chain or with an outline that
    // encloses no area.
    reader.Require(read.IsValidRegion() != 0);
    // Only geometry is taken over, so the base values this hatch already holds are not overwritten
    // by the scratch hatch's defaults.
    Copy(&read, kCopyGeometry);
}

// Solid and standard hatches need no document, so null is accepted for them; a user pattern can be
// looked up only in a document's table.
bool Hatch2dFeature::IsAcceptable(const Draw2dDocument* document) const {
    if (IsValidRegion() == 0) {
        return false;
    }
    if (m_hatchType != kHatchTypeUser) {
        return true;
    }
    return document != nullptr && document->GetHatchPatternTable()->IsPatternIDExists(m_patternId);
}

int Hatch2dFeature::OnBeforeAddRecord(Draw2dDocument* document) {
    return IsAcceptable(document) ? 1 : 0;
}

int Hatch2dFeature::OnBeforeUpdateRecord(Draw2dDocument* document, DrawingFeatureBase*, RecordId,
                                         const Feature2dBase*, int) {
    return IsAcceptable(document) ? 1 : 0;
}

bool Hatch2dFeature::RepairPatternReference(const Draw2dDocument& document) {
    if (m_hatchType != kHatchTypeUser ||
        document.GetHatchPatternTable()->IsPatternIDExists(m_patternId)) {
        return false;
    }
    // Going through the setter drops the format along with the type; changing m_hatchType alone
    // would make IsValidRegion answer 0. The regions stay as they are, so their mark remains good.
    SetHatchType(kHatchTypeStandard);
    m_patternType = 0;
    m_patternId = -1;
    return true;
}
