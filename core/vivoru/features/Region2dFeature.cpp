/*
 * Holds an ordered list of boundary curves and treats them as one outline: it tells whether they
 * close into a chain, traces them as a polygon, and gives their common box and the distance to the
 * nearest one. Curves come in through AddFeature and Read, which admit the same kinds. The chain
 * queries convert the members to geometric curves on each call, so no connection state is cached.
 * List order is chain order: members are never sorted, only run backwards where their ends ask for
 * it.
 */
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"

#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/tqge/TqGePolyline2d.h"
#include "core/vivoru/edit/FeaturePool.h"
#include "core/vivoru/features/FeatureType.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ends of boundary members meet within this distance.
constexpr double kConnectionTolerance = 1e-6;

// The kinds a boundary is made of.
bool IsBoundaryKind(int kind) {
    // Relies on the values from kFeatureLine to kFeatureEllipseArc forming one run, so a kind
    // inserted between them is accepted as a boundary with no change here.
    return (kind >= kFeatureLine && kind <= kFeatureEllipseArc) || kind == kFeatureBSplineCurve;
}

// Turns one member into points from its start to its end, both included. Segments and polylines
// give their exact vertices; other curves are cut at equal parameter steps. On false, points is
// left untouched.
bool SampleMember(const Feature2dBase& feature, double chordTolerance, TqArrayOfGePnt2d& points) {
    constexpr int kMaxMemberChords = 4096;
    const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(&feature);
    // A failed conversion and an entity that is no curve both end up as null here, since
    // dynamic_cast passes null through.
    const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
    if (curve == nullptr || !curve->IsDone() || !curve->IsBounded()) {
        return false;
    }
    const int kind = entity->GetEntityType();
    if (kind == kTqGeLineSeg) {
        points = TqArrayOfGePnt2d{curve->StartPoint(), curve->EndPoint()};
        return true;
    }
    if (kind == kTqGePolyline) {
        points = static_cast<const TqGePolyline2d&>(*curve).GetPoints();
        return true;
    }
    TqGeBndBox2d box;
    feature.GetBox(box);
    const double extent = std::max(box.GetWidth(), box.GetHeight());
    // A circle of diameter extent cut into n chords deviates by about
    // extent * pi^2 / (4 n^2).
    const double tolerance = std::max(chordTolerance, extent * 1e-12);
    // The formula above solved for n: an extent of 100 with a tolerance of 0.01 gives pi *
    // sqrt(2500), about 157.08, so 158 chords.
    const double wanted = 3.141592653589793 * std::sqrt(extent / (4.0 * tolerance));
    // The finite test has to come before the cast, as converting NaN or infinity to int is
    // undefined. A chordTolerance of 0 is raised to extent * 1e-12 above, which asks for about
    // 1.57 million chords and is held to 4096. The lower bound of 8 keeps a small curve from
    // shrinking to a chord or two.
    const int chords = std::isfinite(wanted)
                           ? std::clamp(static_cast<int>(std::ceil(wanted)), 8, kMaxMemberChords)
                           : kMaxMemberChords;
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    points.Clear();
    points.Reserve(chords + 1);
    // Runs up to and including chords, so the last point falls on the curve's end, where the next
    // member is matched; n chords need n + 1 points.
    for (int i = 0; i <= chords; ++i) {
        points.Add(curve->Value(first + (last - first) * i / chords));
    }
    return true;
}

}  // namespace

// Samples all members before chaining, so an unusable curve fails the call while polygon is still
// empty. Chaining is tried with the first member forwards, then backwards. Closure is not tested
// here: an open chain also comes back in chain order, and IsValidConnection is what tells the two
// apart.
bool Region2dFeature::GetPolygon(TqArrayOfGePnt2d& polygon, double chordTolerance) const {
    polygon.Clear();
    std::vector<TqArrayOfGePnt2d> members(static_cast<std::size_t>(GetFeatureCount()));
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (!SampleMember(*GetFeature(i), chordTolerance, members[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    if (members.empty()) {
        return false;
    }
    const auto append = [&polygon](const TqArrayOfGePnt2d& points, bool reversed) {
        const int n = points.Length();
        // Point 0 of a later run is the joint already stored, so it is skipped: runs of 5 and 4
        // points give 8.
        for (int k = polygon.IsEmpty() ? 0 : 1; k < n; ++k) {
            polygon.Add(points[reversed ? n - 1 - k : k]);
        }
    };
    // As IsValidConnection: the first member either way, every later one
    // from where the chain has got to.
    for (const bool firstReversed : {false, true}) {
        polygon.Clear();
        append(members.front(), firstReversed);
        bool chained = true;
        for (std::size_t i = 1; chained && i < members.size(); ++i) {
            const TqArrayOfGePnt2d& member = members[i];
            // Forwards is tried first, so a member with both ends at the joint keeps its own
            // direction.
            if (member.First().Distance(polygon.Last()) <= kConnectionTolerance) {
                append(member, false);
            } else if (member.Last().Distance(polygon.Last()) <= kConnectionTolerance) {
                append(member, true);
            } else {
                chained = false;
            }
        }
        if (chained) {
            return true;
        }
    }
    // A failed attempt leaves part of a chain behind; it is dropped before the members are joined
    // in list order, each with all its points.
    polygon.Clear();
    for (const TqArrayOfGePnt2d& member : members) {
        polygon.Append(member);
    }
    return true;
}

int Region2dFeature::AddFeature(Feature2dBase* feature, int copy) {
    if (feature == nullptr || !IsBoundaryKind(feature->GetFeatureType())) {
        // With copy 0 the feature is already ours on entry, so a refused one would leak without
        // this; delete on a null pointer does nothing.
        if (copy == 0) {
            delete feature;
        }
        return -1;
    }
    return m_features.AddFeature(feature, copy);
}

// A refused feature is freed with the parameter, so this form needs no delete of its own.
int Region2dFeature::AddFeature(std::unique_ptr<Feature2dBase> feature) {
    if (feature == nullptr || !IsBoundaryKind(feature->GetFeatureType())) {
        return -1;
    }
    return m_features.AddFeature(std::move(feature));
}

// Reduces each member to its two ends and walks them in list order. Lines (0,0)-(1,0), (1,1)-(1,0)
// and (1,1)-(0,0) pass: the walk stands at (1,0), takes the second line backwards to (1,1) and the
// third forwards to the origin (0,0).
int Region2dFeature::IsValidConnection() const {
    struct Ends {
        TqGePnt2d start;
        TqGePnt2d end;
        bool closed = false;
    };
    std::vector<Ends> ends;
    for (int i = 0; i < GetFeatureCount(); ++i) {
        const std::unique_ptr<TqGeEntity2d> entity = ConvertFeatureToGeom2d::Convert(GetFeature(i));
        const auto* curve = dynamic_cast<const TqGeCurveEnt2d*>(entity.get());
        if (curve == nullptr || !curve->IsDone() || !curve->IsBounded()) {
            return 0;
        }
        Ends member{curve->StartPoint(), curve->EndPoint(), curve->IsClosed()};
        // Ends that meet make a curve closed even if it does not report itself so.
        member.closed = member.closed || member.start.Distance(member.end) <= kConnectionTolerance;
        ends.push_back(member);
    }
    if (ends.empty()) {
        return 0;
    }
    // A lone curve has no neighbour to meet, so its own closure decides. Among several members a
    // closed one breaks the chain instead.
    if (ends.size() == 1) {
        return ends.front().closed ? 1 : 0;
    }
    // The first member may run either way; every later one continues from
    // where the chain has got to.
    for (const bool firstReversed : {false, true}) {
        // origin is the first member's free end, which the last member must come back to; at is
        // the end the next member has to touch.
        const TqGePnt2d origin = firstReversed ? ends.front().end : ends.front().start;
        TqGePnt2d at = firstReversed ? ends.front().start : ends.front().end;
        bool chained = !ends.front().closed;
        for (std::size_t i = 1; chained && i < ends.size(); ++i) {
            const Ends& member = ends[i];
            if (member.closed) {
                chained = false;
            } else if (member.start.Distance(at) <= kConnectionTolerance) {
                at = member.end;
            } else if (member.end.Distance(at) <= kConnectionTolerance) {
                at = member.start;
            } else {
                chained = false;
            }
        }
        if (chained && at.Distance(origin) <= kConnectionTolerance) {
            return 1;
        }
    }
    return 0;
}

int Region2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // The kind test is what makes the cast below valid. A source of another kind still returns 1,
    // having given only what the base copied.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureRegion &&
        source != this) {
        const auto* region = static_cast<const Region2dFeature*>(source);
        m_features = region->m_features;
        m_display = region->m_display;
    }
    return 1;
}

// Without kCopyGeometry in flags the new region has no members and a display flag of 1.
std::unique_ptr<Feature2dBase> Region2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<Region2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool Region2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& region = static_cast<const Region2dFeature&>(other);
    if (m_display != region.m_display || GetFeatureCount() != region.GetFeatureCount()) {
        return false;
    }
    // Members are compared by index, so the same outline listed from another starting curve is not
    // equal.
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (!GetFeature(i)->IsEqual(*region.GetFeature(i), tolerance)) {
            return false;
        }
    }
    return true;
}

// Members that report no box are passed over; an empty region leaves box void and returns false.
bool Region2dFeature::GetBox(TqGeBndBox2d& box) const {
    box.SetVoid();
    for (int i = 0; i < GetFeatureCount(); ++i) {
        TqGeBndBox2d part;
        if (GetFeature(i)->GetBox(part)) {
            box.Add(part);
        }
    }
    return !box.IsVoid();
}

void Region2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    for (int i = 0; i < GetFeatureCount(); ++i) {
        TqArrayOfGePnt2d part;
        GetFeature(i)->GetFeaturePoints(part);
        points.Append(part);
    }
}

bool Region2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    // Circles and arcs take an uneven map as the ellipses and elliptic arcs
    // they become.
    Feature2dList moved;
    for (int i = 0; i < GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> member =
            FeaturePool::CreateWorkingCopy(*GetFeature(i), transform);
        if (member == nullptr || !member->Transform(transform, sizeScale)) {
            return false;
        }
        moved.AddFeature(std::move(member));
    }
    // The only place where the region changes, reached once every copy has been mapped.
    m_features = std::move(moved);
    return true;
}

// Read takes the values in this same order, so the two must change together.
void Region2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_display);
    writer.WriteCount(static_cast<std::size_t>(GetFeatureCount()));
    for (int i = 0; i < GetFeatureCount(); ++i) {
        writer.WriteFeature(*GetFeature(i));
    }
}

void Region2dFeature::Read(DocumentReader& reader) {
    m_display = reader.ReadInt32In(0, 1);
    // A member is at least its kind, base values and attribute flag:
    // 33 bytes.
    const std::size_t count = reader.ReadCount(33);
    Feature2dList features;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Feature2dBase> member = reader.ReadFeature();
        // Only curves bound an area: a region or layout inside a region
        // would let a damaged file nest without end.
        reader.Require(IsBoundaryKind(member->GetFeatureType()));
        features.AddFeature(std::move(member));
    }
    // Replaces the old boundary instead of adding to it.
    m_features = std::move(features);
}

// A negative value means a miss, from the members as well as from here: distances of -1, 0.3 and
// 0.1 give 0.1, and an empty region gives -1. Only the curves are asked, not the area they
// enclose.
double Region2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    double nearest = -1.0;
    for (int i = 0; i < GetFeatureCount(); ++i) {
        const double distance = GetFeature(i)->HitTest(point, tolerance);
        if (distance >= 0.0 && (nearest < 0.0 || distance < nearest)) {
            nearest = distance;
        }
    }
    return nearest;
}
