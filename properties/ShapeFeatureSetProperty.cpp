/*
 * Presents many shape features as one property target, holding only their record ids in a sorted
 * list without duplicates. Reading a row first runs one pass over the features, which notes a
 * first feature, one that differs from it per row, and one that can be edited. The row's value
 * then comes from short-lived single-feature adapters built on those noted ids, so a read touches
 * a few features instead of the whole set. Writing goes through such an adapter for each feature
 * in turn. The pass is cached until the id list changes, a write is made or the document's undo
 * serial moves.
 */
#include "properties/ShapeFeatureSetProperty.h"

#include "commands/framework/ParameterItemBase.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/RecordTable.h"
#include "properties/ShapeFeaturePropertyBase.h"

#include <algorithm>

namespace QK2Command {

namespace {

// "Count"
constexpr unsigned kIdsFeatureCount = 50840;

// The shared rows, in the order a single feature's adapter lists them.
constexpr std::uint16_t kSetRowIds[] = {
    ShapeFeaturePropertyBase::kIdKindName, ShapeFeatureSetProperty::kIdFeatureCount,
    ShapeFeaturePropertyBase::kIdDrawing,  ShapeFeaturePropertyBase::kIdLayer,
    ShapeFeaturePropertyBase::kIdColor,    ShapeFeaturePropertyBase::kIdLineType,
    ShapeFeaturePropertyBase::kIdLineWidth};

// The shared rows a kind has and their item types, as its own adapter
// lists them.
std::vector<PropertyIdEntry> SharedRowsOfFeature(Draw2dDocument* document, RecordId id) {
    // The list comes from a throwaway single-feature adapter, so the rules on which kind has which
    // row stay in one place. No part layout is needed for that.
    ShapeFeaturePropertyBase probe(document, id, kNoRecord);
    probe.BuildPropertyIdList();
    return probe.GetPropertyIdList();
}

bool HasRow(const std::vector<PropertyIdEntry>& rows, std::uint16_t id) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const PropertyIdEntry& entry) { return entry.id == id; });
}

}  // namespace

// An empty set without a document; Clone starts from it and fills it through Copy.
ShapeFeatureSetProperty::ShapeFeatureSetProperty() : FeaturePropertyBase(kKindShape) {}

ShapeFeatureSetProperty::ShapeFeatureSetProperty(Draw2dDocument* document,
                                                 std::vector<RecordId> ids)
    : FeaturePropertyBase(kKindShape), m_document(document), m_ids(std::move(ids)) {
    // Contains relies on ascending order, and unique below removes only neighbouring duplicates,
    // so the sort must come first. Ids 7, 3, 7 become 3, 7, 7 and then 3, 7. A list that is
    // already in order is not sorted again.
    if (!std::is_sorted(m_ids.begin(), m_ids.end())) {
        std::sort(m_ids.begin(), m_ids.end());
    }
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    m_ids.shrink_to_fit();
}

ShapeFeatureSetProperty::~ShapeFeatureSetProperty() = default;

bool ShapeFeatureSetProperty::Contains(RecordId id) const {
    return std::binary_search(m_ids.begin(), m_ids.end(), id);
}

// The given ids may come in any order and may include ones not held; they are sorted in a copy for
// the binary search. Erasing keeps the order of the remaining ids. False means nothing was held,
// and the cached summary then stays in use.
bool ShapeFeatureSetProperty::RemoveFeatures(const std::vector<RecordId>& ids) {
    std::vector<RecordId> wanted = ids;
    std::sort(wanted.begin(), wanted.end());
    const std::size_t before = m_ids.size();
    std::erase_if(
        m_ids, [&](RecordId id) { return std::binary_search(wanted.begin(), wanted.end(), id); });
    if (m_ids.size() == before) {
        return false;
    }
    m_summary.valid = false;
    return true;
}

// Ids of deleted features stay in the list until this is called; the other methods merely step
// over them. Returns true when the list has shrunk, which also drops the summary.
bool ShapeFeatureSetProperty::DropGoneFeatures() {
    if (m_document == nullptr) {
        return false;
    }
    const std::size_t before = m_ids.size();
    std::erase_if(m_ids, [&](RecordId id) { return id <= 0 || m_document->IsDeletedFeature(id); });
    if (m_ids.size() == before) {
        return false;
    }
    m_summary.valid = false;
    return true;
}

// Collects in one pass what GetProperty needs. The returned reference is to the member, so a later
// call may overwrite what it refers to.
const ShapeFeatureSetProperty::Summary& ShapeFeatureSetProperty::Summarize() {
    if (m_summary.valid && m_document != nullptr &&
        m_summary.documentSerial == m_document->GetUndoSerial()) {
        return m_summary;
    }
    Summary summary;
    summary.valid = true;
    // Without a document the summary has no first feature, which makes GetProperty refuse every
    // row.
    if (m_document == nullptr) {
        m_summary = summary;
        return m_summary;
    }
    summary.documentSerial = m_document->GetUndoSerial();
    const RecordTable& records = *m_document->GetFeatureRecordTable();
    // Plain lines are read into a copy: no value is built for them.
    Line2dFeature lineCopy;
    int firstKind = 0;
    RecordId firstDrawing = kNoRecord;
    RecordId firstLayer = kNoRecord;
    std::int16_t firstColor = 0;
    std::int16_t firstLineType = 0;
    std::int16_t firstWidthNo = 0;
    double firstWidth = 0.0;
    // The kinds met, each with the rows it has.
    std::vector<std::pair<int, std::vector<PropertyIdEntry>>> kinds;
    // Editability is a matter of drawing and layer: asked once a run.
    RecordId lastDrawing = kNoRecord;
    RecordId lastLayer = kNoRecord;
    for (const RecordId id : m_ids) {
        // Ids that are not positive, not live or not readable are skipped, so the count covers the
        // features present now and may be below the size of m_ids.
        const FeatureSlot* slot = id > 0 ? records.FindLive(id) : nullptr;
        const Feature2dBase* feature =
            slot != nullptr ? records.ReadValue(*slot, lineCopy) : nullptr;
        if (feature == nullptr) {
            continue;
        }
        const int kind = feature->GetFeatureType();
        const RecordId drawing = m_document->GetFeatureDrawingID(id);
        const RecordId layer = feature->GetLayerID();
        // Asks only when drawing or layer changes from the last feature asked about, and stops
        // asking once one editable feature is found. Three features on layers 5, 5, 8 of one
        // drawing, none editable, cost two queries.
        if (summary.editable == kNoRecord && (drawing != lastDrawing || layer != lastLayer)) {
            lastDrawing = drawing;
            lastLayer = layer;
            if (m_document->IsFeatureEditable(id) != 0) {
                summary.editable = id;
            }
        }
        // Building the row list is done once per kind, at the first feature of that kind, since it
        // is too costly to repeat for thousands of features.
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const auto& known) { return known.first == kind; })) {
            kinds.emplace_back(kind, SharedRowsOfFeature(m_document, id));
        }
        ++summary.count;
        // The ids ascend, so the first feature is the readable one with the lowest id. The others
        // are compared with its values.
        if (summary.first == kNoRecord) {
            summary.first = id;
            firstKind = kind;
            firstDrawing = drawing;
            firstLayer = layer;
            firstColor = feature->GetColorNo();
            firstLineType = feature->GetLineTypeNo();
            firstWidthNo = feature->GetLineWidthNo();
            firstWidth = feature->GetLineWidth();
            continue;
        }
        // Keeps the first feature that differs and ignores later ones. With colours 1, 1, 4, 5 on
        // ids 10 to 13, otherColor becomes 12 and stays there.
        const auto note = [&](RecordId& other, bool differs) {
            if (other == kNoRecord && differs) {
                other = id;
            }
        };
        note(summary.otherKind, kind != firstKind);
        note(summary.otherDrawing, drawing != firstDrawing);
        note(summary.otherLayer, layer != firstLayer);
        note(summary.otherColor, feature->GetColorNo() != firstColor);
        note(summary.otherLineType, feature->GetLineTypeNo() != firstLineType);
        note(summary.otherLineWidth,
             feature->GetLineWidthNo() != firstWidthNo || feature->GetLineWidth() != firstWidth);
    }
    // One kind without a row is enough to withhold that row from the whole set.
    for (const auto& [kind, rows] : kinds) {
        summary.lacksColor =
            summary.lacksColor || !HasRow(rows, ShapeFeaturePropertyBase::kIdColor);
        summary.lacksLineType =
            summary.lacksLineType || !HasRow(rows, ShapeFeaturePropertyBase::kIdLineType);
        summary.lacksLineWidth =
            summary.lacksLineWidth || !HasRow(rows, ShapeFeaturePropertyBase::kIdLineWidth);
    }
    m_summary = summary;
    return m_summary;
}

bool ShapeFeatureSetProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    if (item == nullptr) {
        return false;
    }
    const Summary& summary = Summarize();
    if (summary.first == kNoRecord) {
        return false;
    }
    // The count exists only for the set, so it is answered here and is read-only.
    if (id == kIdFeatureCount) {
        if (item->GetType() != kItemInteger) {
            return false;
        }
        PrepareItem(item, id, kIdsFeatureCount, full, false);
        return StoreInteger(item, static_cast<int>(summary.count));
    }
    RecordId other = kNoRecord;
    switch (id) {
        case ShapeFeaturePropertyBase::kIdKindName:
            other = summary.otherKind;
            break;
        case ShapeFeaturePropertyBase::kIdDrawing:
            other = summary.otherDrawing;
            break;
        case ShapeFeaturePropertyBase::kIdLayer:
            other = summary.otherLayer;
            break;
        case ShapeFeaturePropertyBase::kIdColor:
            if (summary.lacksColor) {
                return false;
            }
            other = summary.otherColor;
            break;
        case ShapeFeaturePropertyBase::kIdLineType:
            if (summary.lacksLineType) {
                return false;
            }
            other = summary.otherLineType;
            break;
        case ShapeFeaturePropertyBase::kIdLineWidth:
            if (summary.lacksLineWidth) {
                return false;
            }
            other = summary.otherLineWidth;
            break;
        default:
            return false;
    }
    // The row as the first feature shows it, emptied by one that differs,
    // editable when any feature lets it be edited: as the bar merges the
    // rows of single features.
    ShapeFeaturePropertyBase first(m_document, summary.first, kNoRecord);
    if (!first.GetProperty(id, item, full)) {
        return false;
    }
    // One differing feature is enough to show that the values are not common to the set, so no
    // further ones are read.
    if (other != kNoRecord) {
        const std::unique_ptr<ParameterItemBase> differing =
            ParameterItemBase::CreateItem(item->GetType());
        ShapeFeaturePropertyBase second(m_document, other, kNoRecord);
        if (differing && second.GetProperty(id, differing.get(), false)) {
            item->IntersectWith(*differing);
        }
    }
    // The first feature may sit on a locked layer while others can be edited, so the noted
    // editable feature is asked as well. Kind name and drawing are left as the first feature
    // reports them.
    if (!item->IsEditable() && summary.editable != kNoRecord &&
        id != ShapeFeaturePropertyBase::kIdKindName && id != ShapeFeaturePropertyBase::kIdDrawing) {
        ShapeFeaturePropertyBase editable(m_document, summary.editable, kNoRecord);
        const std::unique_ptr<ParameterItemBase> probe =
            ParameterItemBase::CreateItem(item->GetType());
        if (probe && editable.GetProperty(id, probe.get(), false) && probe->IsEditable()) {
            item->SetEditable(true);
        }
    }
    return true;
}

bool ShapeFeatureSetProperty::IsShapeProperty() const {
    return true;
}

// Both lists are sorted and free of duplicates, so comparing them element by element compares the
// sets, whatever order the ids were given in.
bool ShapeFeatureSetProperty::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* set = dynamic_cast<const ShapeFeatureSetProperty*>(other);
    return set != nullptr && set->m_document == m_document && set->m_ids == m_ids;
}

void ShapeFeatureSetProperty::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    if (const auto* set = dynamic_cast<const ShapeFeatureSetProperty*>(other)) {
        m_document = set->m_document;
        m_ids = set->m_ids;
        // The summary is not taken over; it is rebuilt at the next read.
        m_summary = Summary();
    }
}

// Lists all the set's rows without looking at the features. A row that some kind lacks is still
// listed, and GetProperty answers false for it.
void ShapeFeatureSetProperty::BuildPropertyIdList() {
    for (const std::uint16_t id : kSetRowIds) {
        switch (id) {
            case ShapeFeaturePropertyBase::kIdKindName:
                AddPropertyId(id, kItemText);
                break;
            case kIdFeatureCount:
                AddPropertyId(id, kItemInteger);
                break;
            case ShapeFeaturePropertyBase::kIdDrawing:
                AddPropertyId(id, kItemDrawing);
                break;
            case ShapeFeaturePropertyBase::kIdLayer:
                AddPropertyId(id, kItemLayer);
                break;
            case ShapeFeaturePropertyBase::kIdColor:
                AddPropertyId(id, kItemColor);
                break;
            case ShapeFeaturePropertyBase::kIdLineType:
                AddPropertyId(id, kItemLineType);
                break;
            // Line width is the one id left for this branch; an id added to kSetRowIds needs its
            // own case, or it would get the line width item type.
            default:
                AddPropertyId(id, kItemLineWidth);
                break;
        }
    }
}

// One feature that accepts the value is enough, and the search stops there. An empty set answers
// false.
bool ShapeFeatureSetProperty::CanSetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (m_document == nullptr || id == kIdFeatureCount) {
        return false;
    }
    return std::any_of(m_ids.begin(), m_ids.end(), [&](RecordId feature) {
        ShapeFeaturePropertyBase one(m_document, feature, kNoRecord);
        return one.GetFeature() != nullptr && one.CanSetProperty(id, item);
    });
}

bool ShapeFeatureSetProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (m_document == nullptr || id == kIdFeatureCount) {
        return false;
    }
    bool all = true;
    for (const RecordId feature : m_ids) {
        ShapeFeaturePropertyBase one(m_document, feature, kNoRecord);
        // Features that are gone or refuse the value are passed over and do not count as failures,
        // so the result is true even when nothing was written.
        if (one.GetFeature() != nullptr && one.CanSetProperty(id, item)) {
            // The call stands before "&& all" so that a failed write does not keep the remaining
            // features from being written.
            all = one.SetProperty(id, item) && all;
        }
    }
    m_summary.valid = false;
    return all;
}

// Uses the same rules as a single feature's adapter, with membership in the set as the test for
// whether a feature is shown.
int ShapeFeatureSetProperty::GetUpdateAction(const NotifyInfoBase* info) {
    return ShapeFeaturePropertyBase::GetShapeUpdateAction(
        info, [this](RecordId id) { return Contains(id); });
}

std::unique_ptr<FeaturePropertyBase> ShapeFeatureSetProperty::Clone() const {
    auto clone = std::make_unique<ShapeFeatureSetProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
