/*
 * Holds a group's members as one shared list with a cached box, nesting depth and leaf count.
 * Adding, binding, transforming and reading each build a fresh vector and hand it to SetMembers,
 * which recomputes the cached values and swaps the pointer, so groups that share the old list do
 * not change. Copy between groups just shares the pointer. Streamed members come in unbound; the
 * two OnBefore hooks bind the placed components to the document's definitions, after which box,
 * depth and leaf count are computed again.
 */
#include "core/vivoru/features/DrawGroup2dFeature.h"

#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The smallest a member can be in a stream: its kind, base values and
// attribute flag.
constexpr std::size_t kMinStreamedGroupMemberBytes = 33;

// Shared by AddFeature and Read, so streamed members meet the same rule as added ones.
bool IsGroupableKind(int kind) {
    return kind != kFeatureDrawingLayout && kind != kFeatureRegion && kind != kFeatureNone;
}

// The placed components and groups among features, bound; false when one
// cannot be.
bool BindGroupMembers(const Draw2dDocument& document,
                      std::vector<std::shared_ptr<const Feature2dBase>>& features) {
    // Taken by reference because bound copies replace the entries. A false return can leave some
    // entries already replaced, so the caller must pass a vector it can throw away.
    for (std::shared_ptr<const Feature2dBase>& member : features) {
        if (member->GetFeatureType() == kFeatureComponent) {
            const auto& component = static_cast<const DrawComponent2dFeature&>(*member);
            const RecordId defineId = component.GetDrawComponentDefineID();
            // An id of 0 or below is not looked up and fails like an unknown definition.
            std::shared_ptr<const DrawComponentMembers> bound =
                defineId > 0 ? document.GetDrawComponentMembers(defineId) : nullptr;
            if (bound == nullptr) {
                return false;
            }
            // The member object may be shared with other groups, so a copy is bound instead. A
            // component that already has this very definition keeps its object.
            if (component.GetMembers() != bound) {
                auto copy = std::make_shared<DrawComponent2dFeature>(component);
                copy->BindMembers(std::move(bound));
                member = std::move(copy);
            }
        } else if (member->GetFeatureType() == kFeatureGroup) {
            // Recurses through BindComponents, so components at every nesting level are bound, and
            // the nested group's own box and depth are renewed before the outer group reads them.
            auto copy = std::make_shared<DrawGroup2dFeature>(
                static_cast<const DrawGroup2dFeature&>(*member));
            if (!copy->BindComponents(document)) {
                return false;
            }
            member = std::move(copy);
        }
    }
    return true;
}

}  // namespace

// The member list starts empty rather than null, because the other methods dereference m_members
// without a check.
DrawGroup2dFeature::DrawGroup2dFeature()
    : Feature2dBase(kFeatureGroup), m_members(std::make_shared<DrawComponentMembers>()) {
    SetLayerIDEmpty();
    SetColorNo(-1);
    SetLineTypeNo(-1);
    SetLineWidthNo(-1);
}

DrawGroup2dFeature::~DrawGroup2dFeature() = default;

// Builds the new list completely before storing it. A nested compound adds its own leaf count and
// one level of depth: a line beside a nested group of 3 leaves gives 1 + 3 = 4 leaves, and a depth
// at least one more than the nested group's.
void DrawGroup2dFeature::SetMembers(std::vector<std::shared_ptr<const Feature2dBase>> features) {
    auto members = std::make_shared<DrawComponentMembers>();
    members->leafCount = 0;
    for (const std::shared_ptr<const Feature2dBase>& member : features) {
        TqGeBndBox2d box;
        // A member without a box adds nothing to the group's box but still counts as a leaf or
        // compound below.
        if (member->GetBox(box) && !box.IsVoid()) {
            members->box.Add(box);
        }
        const DrawComponentMembers* nested = nullptr;
        if (member->GetFeatureType() == kFeatureComponent) {
            nested = static_cast<const DrawComponent2dFeature&>(*member).GetMembers().get();
        } else if (member->GetFeatureType() == kFeatureGroup) {
            nested = static_cast<const DrawGroup2dFeature&>(*member).GetMembers().get();
        }
        // A component whose member pointer is still null counts as one leaf; the SetMembers call
        // after binding corrects that.
        if (nested != nullptr) {
            members->depth = std::max(members->depth, nested->depth + 1);
            members->leafCount += nested->leafCount;
        } else {
            ++members->leafCount;
        }
    }
    members->features = std::move(features);
    m_members = std::move(members);
}

// With copy 0 the object must come from new, have no other owner and not itself be declared const,
// since the other overload resets its record id and the group will delete it.
int DrawGroup2dFeature::AddFeature(const Feature2dBase* feature, int copy) {
    if (feature == nullptr) {
        return -1;
    }
    if (copy != 0) {
        return AddFeature(feature->CopyObject(kCopyAll));
    }
    return AddFeature(std::unique_ptr<Feature2dBase>(const_cast<Feature2dBase*>(feature)));
}

int DrawGroup2dFeature::AddFeature(std::unique_ptr<Feature2dBase> feature) {
    if (feature == nullptr || !IsGroupableKind(feature->GetFeatureType())) {
        return -1;
    }
    // A member is a value of the group, not a record of the document.
    feature->SetRecordID(kNoRecord);
    // Copies the pointers, not the members. SetMembers then visits the whole list, so adding 100
    // members one by one makes 1 + 2 + ... + 100 = 5050 visits.
    std::vector<std::shared_ptr<const Feature2dBase>> features = m_members->features;
    features.push_back(std::move(feature));
    SetMembers(std::move(features));
    return GetFeatureCount() - 1;
}

const Feature2dBase* DrawGroup2dFeature::GetFeature(int index) const {
    if (index < 0 || index >= GetFeatureCount()) {
        throw std::out_of_range("DrawGroup2dFeature::GetFeature");
    }
    // The pointer belongs to the member list; a later Transform, Read or Copy that replaces the
    // list can leave it dangling.
    return m_members->features[static_cast<std::size_t>(index)].get();
}

std::vector<std::unique_ptr<Feature2dBase>> DrawGroup2dFeature::GetUngroupedFeatures() const {
    std::vector<std::unique_ptr<Feature2dBase>> features;
    features.reserve(m_members->features.size());
    for (const std::shared_ptr<const Feature2dBase>& member : m_members->features) {
        std::unique_ptr<Feature2dBase> copy = member->CopyObject(kCopyAll);
        copy->SetRecordID(kNoRecord);
        // Only the layer is handed down here; the group's colour, line type and line width are not
        // applied to the copies.
        if (GetLayerID() > 0) {
            copy->SetLayerID(GetLayerID());
        }
        features.push_back(std::move(copy));
    }
    return features;
}

// Works on a copy of the list and stores it only when everything is bound, so a false return
// leaves the group as it was.
bool DrawGroup2dFeature::BindComponents(const Draw2dDocument& document) {
    std::vector<std::shared_ptr<const Feature2dBase>> features = m_members->features;
    if (!BindGroupMembers(document, features)) {
        return false;
    }
    SetMembers(std::move(features));
    return true;
}

// VisitCompoundMembers does the walk and hands over each member with its map, size scale and
// overrides. The document is not needed because the definitions are already bound into the
// members.
bool DrawGroup2dFeature::ResolveMembers(const Draw2dDocument& /*document*/,
                                        ResolvedFeature2dList& members) const {
    DrawComponent2dFeature::VisitCompoundMembers(
        *this, [&members](const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                          const DrawComponentOverrides& overrides) {
            // A member that cannot be placed is left out and the walk goes on, unlike in
            // Transform, where one such member fails the whole call.
            if (std::unique_ptr<Feature2dBase> placed =
                    DrawComponent2dFeature::PlaceMember(member, map, sizeScale, overrides)) {
                members.AddFeature(std::move(placed), kFeatureGroup);
            }
            return true;
        });
    return true;
}

int DrawGroup2dFeature::Copy(const Feature2dBase* source, std::uint16_t flags) {
    if (Feature2dBase::Copy(source, flags) == 0) {
        return 0;
    }
    // The kind is checked before the cast. A source of another kind still returns 1, with only the
    // base part copied and the members kept.
    if ((flags & kCopyGeometry) != 0 && source->GetFeatureType() == kFeatureGroup) {
        m_members = static_cast<const DrawGroup2dFeature&>(*source).m_members;
    }
    return 1;
}

// Starts from a new empty group, so flags without kCopyGeometry give a copy with no members.
std::unique_ptr<Feature2dBase> DrawGroup2dFeature::CopyObject(std::uint16_t flags) const {
    auto copy = std::make_unique<DrawGroup2dFeature>();
    copy->Copy(this, flags);
    return copy;
}

bool DrawGroup2dFeature::IsEqual(const Feature2dBase& other, double tolerance) const {
    if (!IsBaseEqual(other)) {
        return false;
    }
    const auto& group = static_cast<const DrawGroup2dFeature&>(other);
    if (group.GetFeatureCount() != GetFeatureCount()) {
        return false;
    }
    // Members are compared pairwise by index, so the same members in another order make unequal
    // groups.
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (!GetFeature(i)->IsEqual(*group.GetFeature(i), tolerance)) {
            return false;
        }
    }
    return true;
}

// The box is overwritten even when the answer is false.
bool DrawGroup2dFeature::GetBox(TqGeBndBox2d& box) const {
    box = m_members->box;
    return !box.IsVoid();
}

void DrawGroup2dFeature::GetFeaturePoints(TqArrayOfGePnt2d& points) const {
    points.Clear();
    TqArrayOfGePnt2d own;
    for (const std::shared_ptr<const Feature2dBase>& member : m_members->features) {
        // Relies on each member replacing the contents of the array; a member that only appended
        // would repeat the points of those before it.
        member->GetFeaturePoints(own);
        for (int i = 0; i < own.Length(); ++i) {
            points.Add(own.GetAt(i));
        }
    }
}

bool DrawGroup2dFeature::Transform(const TqGeGTrsf2d& transform, double sizeScale) {
    std::vector<std::shared_ptr<const Feature2dBase>> features;
    features.reserve(m_members->features.size());
    for (const std::shared_ptr<const Feature2dBase>& member : m_members->features) {
        // The moved members gather in a separate vector, so failure at any of them leaves the
        // group untouched.
        std::unique_ptr<Feature2dBase> moved =
            DrawComponent2dFeature::PlaceMember(*member, transform, sizeScale, {});
        if (moved == nullptr) {
            return false;
        }
        // PlaceMember may hand back an object of another kind, so the feature number is carried
        // over explicitly.
        moved->SetFeatureNo(member->GetFeatureNo());
        features.push_back(std::move(moved));
    }
    SetMembers(std::move(features));
    return true;
}

double DrawGroup2dFeature::HitTest(const TqGePnt2d& point, double tolerance) const {
    // Written as a negated comparison so that a NaN tolerance is refused too.
    if (!(tolerance >= 0.0) || m_members->box.IsVoid()) {
        return -1.0;
    }
    // Cheap rejection before asking each member. The box grows by the tolerance so near misses
    // still count: with a right edge at x = 10 and tolerance 0.5, a point at x = 10.4 goes on to
    // the members and one at 10.6 does not.
    TqGeBndBox2d reach = m_members->box;
    reach.Enlarge(tolerance);
    if (reach.IsOut(point)) {
        return -1.0;
    }
    double best = -1.0;
    for (const std::shared_ptr<const Feature2dBase>& member : m_members->features) {
        const double distance = member->HitTest(point, tolerance);
        // Negative means no hit, both for a member and for best. Answers of 0.3, -1 and 0.1 take
        // best from -1 to 0.3 and then to 0.1.
        if (distance >= 0.0 && (best < 0.0 || distance < best)) {
            best = distance;
        }
    }
    return best;
}

// Count first, then the members in order; Read depends on this layout.
void DrawGroup2dFeature::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_members->features.size());
    for (const std::shared_ptr<const Feature2dBase>& member : m_members->features) {
        writer.WriteFeature(*member);
    }
}

// The members are replaced only after the last one has been read, so an exception from the reader
// on the way leaves the old list in place.
void DrawGroup2dFeature::Read(DocumentReader& reader) {
    const std::size_t count = reader.ReadCount(kMinStreamedGroupMemberBytes);
    std::vector<std::shared_ptr<const Feature2dBase>> features;
    features.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Feature2dBase> member = reader.ReadFeature();
        reader.Require(IsGroupableKind(member->GetFeatureType()));
        features.push_back(std::move(member));
    }
    // The document binds the components among them once it knows the
    // definitions.
    SetMembers(std::move(features));
}

// Answers 1 when all placed components could be bound, and 0 for a null document or a definition
// it lacks.
int DrawGroup2dFeature::OnBeforeAddRecord(Draw2dDocument* document) {
    return document != nullptr && BindComponents(*document) ? 1 : 0;
}

// Binds again on update, since the new value may hold components not yet bound or bound to another
// definition object.
int DrawGroup2dFeature::OnBeforeUpdateRecord(Draw2dDocument* document,
                                             DrawingFeatureBase* /*drawing*/, RecordId /*id*/,
                                             const Feature2dBase* /*oldFeature*/, int /*flag*/) {
    return document != nullptr && BindComponents(*document) ? 1 : 0;
}
