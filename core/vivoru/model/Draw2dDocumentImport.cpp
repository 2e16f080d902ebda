// Draw2dDocument: features taken from another document, with the layers,
// component definitions and hatch patterns they refer to.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <algorithm>
#include <vector>

namespace {

// The entries from the top of the tree down to id; empty for an id the
// table does not hold. A damaged tree with a loop ends the walk.
std::vector<const LayerFeature*> LayerChain(const LayerFeatureTable& table, RecordId id) {
    std::vector<const LayerFeature*> chain;
    // A chain without a loop cannot hold more entries than the table, so this count bounds the
    // walk: with 3 entries, reaching a fourth gives up and returns an empty chain.
    const int limit = table.GetLayerFeatureCount();
    // The root itself is not part of the chain, so asking for the root id also gives an empty
    // result, which the callers treat as not found.
    for (RecordId at = id; at != LayerFeatureTable::GetRootLayerID();
         at = table.GetParentLayerID(at)) {
        const LayerFeature* entry = table.IsExistLayerID(at) ? table.GetLayerFeature(at) : nullptr;
        if (entry == nullptr || static_cast<int>(chain.size()) >= limit) {
            return {};
        }
        chain.push_back(entry);
    }
    // The walk climbs from the entry to the top, while the callers descend from the root, matching
    // each parent before its child.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// The child of parentId named like entry, of the same kind (layer or group).
RecordId FindChild(const LayerFeatureTable& table, RecordId parentId, const LayerFeature& entry) {
    const int count = table.GetChildLayerFeatureCount(parentId);
    for (int i = 0; i < count; ++i) {
        const LayerFeature* child = table.GetChildLayerFeature(parentId, i);
        // The kind has to match as well as the name: a group "walls" does not stand in for a layer
        // "Walls", though case alone makes no difference. The first match in child order wins.
        if (child != nullptr && child->IsGroup() == entry.IsGroup() &&
            child->GetLayerName().compare(entry.GetLayerName(), Qt::CaseInsensitive) == 0) {
            return child->GetLayerID();
        }
    }
    return kNoRecord;
}

}  // namespace

// A null drawing means the active one. A feature from another document is first copied with its
// references translated to ids of this document, and that copy goes to the overload taking a
// drawing id. Returns kNoRecord when there is no feature or drawing, or when a needed definition
// or pattern cannot be brought over.
RecordId Draw2dDocument::AddFeature(const Feature2dBase* feature, DrawingFeatureBase* drawing,
                                    const Draw2dDocument* source, int notify) {
    if (drawing == nullptr) {
        drawing = GetActiveDrawingFeature();
    }
    if (feature == nullptr || drawing == nullptr) {
        return kNoRecord;
    }
    // Within one document the ids already refer to the right records, so nothing has to be
    // imported.
    if (source == nullptr || source == this) {
        return AddFeature(feature, drawing->GetDrawingID(), notify);
    }
    AutoOperation operation(*this);
    const std::unique_ptr<Feature2dBase> copy =
        ImportFeatureReferences(*feature, *source, 0, notify);
    return copy != nullptr ? AddFeature(copy.get(), drawing->GetDrawingID(), notify) : kNoRecord;
}

// The lookup-only counterpart of ImportLayer: it follows the same path of names but gives up at
// the first missing entry instead of adding it. For a source path Plan/Walls, a Walls elsewhere
// than under Plan does not count.
RecordId Draw2dDocument::FindMatchingLayerID(const Draw2dDocument& source,
                                             RecordId sourceLayerId) const {
    const std::vector<const LayerFeature*> chain =
        LayerChain(*source.GetLayerTable(), sourceLayerId);
    if (chain.empty()) {
        return kNoRecord;
    }
    RecordId parent = LayerFeatureTable::GetRootLayerID();
    for (const LayerFeature* entry : chain) {
        parent = FindChild(*m_layers, parent, *entry);
        if (parent == kNoRecord) {
            return kNoRecord;
        }
    }
    return parent;
}

// Returns a translated copy and leaves adding it to the caller. A layer that cannot be imported
// falls back to the current layer, but a missing component definition or user hatch pattern yields
// null, since the copy would refer to nothing usable.
std::unique_ptr<Feature2dBase> Draw2dDocument::ImportFeatureReferences(const Feature2dBase& feature,
                                                                       const Draw2dDocument& source,
                                                                       int depth, int notify) {
    std::unique_ptr<Feature2dBase> copy = feature.CopyObject(kCopyAll);
    // Layer 0 leaves a compound's members on their own layers.
    if (!copy->IsLayerIDEmpty()) {
        RecordId layer = ImportLayer(source, copy->GetLayerID(), notify);
        if (layer == kNoRecord) {
            // A layer the source does not know either: the copy goes where
            // new features go.
            layer = GetCurrentLayerID();
        }
        if (layer != kNoRecord) {
            copy->SetLayerID(layer);
        }
    }
    if (copy->GetFeatureType() == kFeatureComponent) {
        auto& component = static_cast<DrawComponent2dFeature&>(*copy);
        // This recurses: importing a definition calls back here for its members. The depth grows
        // by one per nested component, so a component in a drawing has its definition imported at
        // depth 1 and one nested inside that at depth 2.
        const RecordId define =
            ImportComponentDefine(source, component.GetDrawComponentDefineID(), depth + 1, notify);
        if (define == kNoRecord) {
            return nullptr;
        }
        component.SetDrawComponentDefineID(define);
    } else if (copy->GetFeatureType() == kFeatureHatch) {
        auto& hatch = static_cast<Hatch2dFeature&>(*copy);
        if (hatch.GetHatchType() == Hatch2dFeature::kHatchTypeUser) {
            const RecordId pattern = ImportHatchPattern(source, hatch.GetPatternID());
            // A zero result from SetPatternID counts as a failed import too.
            if (pattern == kNoRecord || hatch.SetPatternID(static_cast<int>(pattern)) == 0) {
                return nullptr;
            }
        }
    }
    return copy;
}

// Finds or creates the path from the top down. With A/B/C in the source and just A here, B is
// added under A, then C under the new B. Returns the id of the last entry.
RecordId Draw2dDocument::ImportLayer(const Draw2dDocument& source, RecordId sourceLayerId,
                                     int notify) {
    const std::vector<const LayerFeature*> chain =
        LayerChain(*source.GetLayerTable(), sourceLayerId);
    if (chain.empty()) {
        return kNoRecord;
    }
    RecordId parent = LayerFeatureTable::GetRootLayerID();
    for (const LayerFeature* entry : chain) {
        RecordId found = FindChild(*m_layers, parent, *entry);
        if (found == kNoRecord) {
            // Brought over as the source has it: name, state and numbers.
            LayerFeature added = *entry;
            // The id, parent and child list copied from the source number records in its table, so
            // they are replaced here. Clearing the children also means that siblings off the path
            // are not claimed by the new entry.
            added.SetLayerID(NewId());
            added.SetParentID(parent);
            added.SetChildLayerList({});
            if (EditLayers([&](LayerFeatureTable& t) { return t.AddLayer(added); }) == 0) {
                return kNoRecord;
            }
            found = added.GetLayerID();
            NotifyLayer(NotifySubKind::kLayerAdded, found, parent, 0, notify);
        }
        parent = found;
    }
    return parent;
}

// A definition of the same name in this document is used as it stands, without comparing contents.
// Otherwise a copy is built from the imported members and added.
RecordId Draw2dDocument::ImportComponentDefine(const Draw2dDocument& source, RecordId defineId,
                                               int depth, int notify) {
    const DrawComponent2dFeatureDefine* define =
        defineId > 0 ? source.GetComponentDefineTable()->GetComponentDefine(defineId) : nullptr;
    if (define == nullptr) {
        return kNoRecord;
    }
    RecordId own = kNoRecord;
    m_componentDefines->ForEachComponentDefine([&](const DrawComponent2dFeatureDefine& held) {
        // The visitor runs on after a match, so this test keeps the first one found.
        if (own == kNoRecord &&
            held.GetComponentName().compare(define->GetComponentName(), Qt::CaseInsensitive) == 0) {
            own = held.GetComponentId();
        }
    });
    // The depth limit also ends a definition that contains itself: it is added after its members,
    // so the name lookup cannot find it during the recursion. Past the limit this returns
    // kNoRecord, which fails the enclosing imports in turn.
    if (own != kNoRecord || depth > kMaxComponentDepth) {
        return own;
    }
    DrawComponent2dFeatureDefine copy(*define);
    // The copied members still carry ids of the source, so both lists are emptied and refilled
    // with translated copies.
    copy.RemoveAllFeatureRecordIDs();
    copy.RemoveAllComponentFeatures();
    const auto take = [&](const Feature2dBase& member) {
        const std::unique_ptr<Feature2dBase> imported =
            ImportFeatureReferences(member, source, depth, notify);
        if (imported == nullptr) {
            return false;
        }
        copy.AddComponentFeature(*imported);
        return true;
    };
    // Members come in two forms, record ids resolved in the source and features held by the
    // definition itself. Both end up as held features in the copy. An id that resolves to nothing
    // is skipped, but a member that fails to import abandons the definition.
    for (const RecordId memberId : *define->GetRecordIdData()) {
        const Feature2dBase* member = source.GetFeature(memberId);
        if (member != nullptr && !take(*member)) {
            return kNoRecord;
        }
    }
    for (int i = 0; i < define->GetComponentFeatureCount(); ++i) {
        if (!take(*define->GetComponentFeature(i))) {
            return kNoRecord;
        }
    }
    return AddDrawComponentDefine(copy, notify);
}

// Patterns are matched by name, like definitions: one already here keeps its own content, and the
// source pattern is added just when the name is not found.
RecordId Draw2dDocument::ImportHatchPattern(const Draw2dDocument& source, RecordId patternId) {
    const HatchPatternBase* pattern =
        patternId > 0 ? source.GetHatchPatternTable()->GetHatchPattern(patternId) : nullptr;
    if (pattern == nullptr) {
        return kNoRecord;
    }
    const RecordId own = m_hatchPatterns->GetHatchPatternID(pattern->GetPatternName());
    return own != kNoRecord ? own : AddHatchPattern(*pattern);
}
