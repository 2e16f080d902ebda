/*
 * Keeps the drawing model: feature records in one table, drawings that list record ids, and tables
 * and settings held as shared immutable values. A change runs inside an operation, whose outermost
 * level waits for render jobs, opens an undo step, and at its end closes the step, brings the
 * spatial indexes up to date and flushes the notifications. Deleted records stay in place,
 * flagged, so that undo can revive them; Purge removes them once the history is cleared. Undo and
 * redo replay a step's changes through ApplyChange, which uses the same record helpers as the
 * direct edits.
 */
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/PointDirectionLine2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/BalloonSettingStyles.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/DimensionSettingStyles.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/LeadSettingStyles.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/settings/PointMarkerSetting.h"
#include "core/vivoru/settings/PointMarkerSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <malloc.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// More touched records than this pack the drawing's index anew rather than
// insert them one by one.
std::size_t IndexRebuildThreshold(const std::unordered_map<RecordId, FeatureSpatialIndex>& indexes,
                                  RecordId drawingId) {
    // A drawing with no index yet, or with 10,000 records in it, has a threshold of 4096; one with
    // 80,000 has 10,000.
    const auto it = indexes.find(drawingId);
    const int count = it != indexes.end() ? it->second.GetCount() : 0;
    return std::max<std::size_t>(4096, static_cast<std::size_t>(count) / 8);
}

// Stands first in a drawing's touched records once they are past the
// threshold: the index is packed anew from the drawing, so the ids are not
// kept.
constexpr RecordId kIndexRebuildMark = kNoRecord;

const FeatureSpatialIndex& EmptyIndex() {
    static const FeatureSpatialIndex index;
    return index;
}

const TqGeBndBox2d& VoidBox() {
    static const TqGeBndBox2d box;
    return box;
}

// Indexes of fewer records than this pack on the UI thread: a worker
// thread would save them little.
constexpr std::size_t kBackgroundPackRecords = std::size_t{1} << 16;

// The boxes a drawing's index asks for: the table's, which go with the
// indexes when a load swaps them in.
std::function<TqGeBndBox2d(RecordId)> BoxSource(const RecordTable& table) {
    // The table is captured by reference, so the function may be called only while that table
    // lives. An id without a record gets a void box.
    return [&table](RecordId id) {
        const FeatureSlot* record = table.Find(id);
        return record != nullptr ? table.GetBox(*record) : TqGeBndBox2d();
    };
}

// The same boxes a block at a time, for packing: a plain line's box is its
// ends', read where they are held.
FeatureSpatialIndex::BoxBlockSource TableBoxBlocks(const RecordTable& table) {
    return [&table](const RecordId* ids, std::size_t count, FeatureSpatialIndex::Sides* sides) {
        for (std::size_t i = 0; i < count; ++i) {
            FeatureSpatialIndex::Sides& box = sides[i];
            const FeatureSlot* record = table.Find(ids[i]);
            if (record != nullptr && record->IsCompact()) {
                // The ends come in any order, so the sides are sorted here: a line from (5, 1) to
                // (2, 7) gives 2, 1, 5, 7.
                const TqGePnt2d& start = table.GetLineStart(*record);
                const TqGePnt2d& end = table.GetLineEnd(*record);
                box = {std::min(start.X(), end.X()), std::min(start.Y(), end.Y()),
                       std::max(start.X(), end.X()), std::max(start.Y(), end.Y())};
            } else {
                const TqGeBndBox2d whole = record != nullptr ? table.GetBox(*record) : VoidBox();
                whole.Get(box.xmin, box.ymin, box.xmax, box.ymax);
            }
        }
    };
}

}  // namespace

// Owns the thread that packs indexes. The thread has to be joined before this is destroyed, since
// the destructor of a joinable std::thread ends the program; JoinSpatialIndexPacker does both in
// that order.
struct Draw2dDocument::SpatialIndexPacker {
    std::thread thread;
};

Draw2dDocument::Draw2dDocument()
    : m_renderGate(std::make_unique<RenderGate>()),
      m_records(std::make_unique<RecordTable>()),
      m_undo(std::make_unique<UndoManager>(kUndoDepth)),
      m_notify(std::make_unique<NotifyQueue>()),
      m_selection(std::make_unique<SelectionManager>(this)) {
    // Pending notifications carry ids, and the queue calls back here to turn them into objects.
    // The callback captures this, so it is tied to the life of the document.
    m_notify->SetResolver([this](PendingNotify& pending) { ResolveNotify(pending); });
    InitDocument();
}

Draw2dDocument::~Draw2dDocument() {
    // Waiting at the gate is not enough for the packing thread: it gives up its gate job shortly
    // before it ends, so it has to be joined as well.
    m_renderGate->CancelAndWait();
    JoinSpatialIndexPacker();
}

void Draw2dDocument::InitDocument() {
    ResetModel();
    // The reset also sets the id counter back, so the ids for the paper and its layout have to be
    // taken after it.
    const RecordId paperId = NewId();
    auto paper = std::make_unique<Paper2dFeature>();
    paper->SetDrawingID(paperId);
    paper->SetDrawingName(TqLanguage::GetString(TqLanguage::kPaperNameFormat).arg(1));
    paper->AddSelfPartLayout(NewId());
    // A paper is active together with a layout, and here that is the layout standing for the
    // paper's own content.
    m_activeLayoutId = paper->GetSelfPartLayoutID();
    m_activeDrawingId = paperId;
    m_drawings.emplace(paperId, std::move(paper));
    // The order is a shared immutable list that is replaced as a whole, so an undo step can hold
    // an earlier one without a copy.
    m_drawingOrder = std::make_shared<const std::vector<RecordId>>(std::vector<RecordId>{paperId});
}

void Draw2dDocument::ResetModel() {
    // Render jobs and the packing thread read the records and indexes, so both have to be finished
    // before anything below is cleared.
    m_renderGate->CancelAndWait();
    JoinSpatialIndexPacker();
    // Notifications still waiting name drawings and records that are about to go, so they are
    // dropped rather than sent.
    m_notify->Discard();
    m_undo->Clear();
    m_undo->SetModified(false);
    m_operationDepth = 0;
    m_records->Clear();
    m_spatialIndexes.clear();
    // Touched ids go together with the indexes: ids start again from 1, so an old entry would be
    // taken for a new record.
    m_indexPending.clear();
    m_selection->UnselectAll(1);
    ForgetComponentEditors();
    m_drawings.clear();
    m_drawingOrder = std::make_shared<const std::vector<RecordId>>();
    m_nextId = 1;
    m_nextFeatureNo = 1;
    m_activeDrawingId = kNoRecord;
    m_activeLayoutId = kNoRecord;
    m_viewSlotCurrent = -1;
    // The defaults are immutable values, so every new document shares one
    // copy of each until it changes it.
    static const DefaultModel defaults;
    // These assignments copy pointers, not tables, so a reset costs the same however large the
    // default tables are.
    m_layers = defaults.layers;
    m_colors = defaults.colors;
    m_lineTypes = defaults.lineTypes;
    m_lineWidths = defaults.lineWidths;
    m_values = defaults.values;
    m_selectionFilter = defaults.selectionFilter;
    m_plotSetting = defaults.plotSetting;
    m_componentDefines = defaults.componentDefines;
    m_componentMembers.clear();
    m_hatchPatterns = defaults.hatchPatterns;
    m_settings = defaults.settings;
    m_styles = defaults.styles;
    m_viewSlots = defaults.viewSlots;
    m_fileVersion = QK2FileVersion();
}

Draw2dDocument::DefaultModel::DefaultModel() {
    layers = std::make_shared<const LayerFeatureTable>();
    auto colorTable = std::make_shared<ColorFeatureTable>();
    colorTable->InitializeColors();
    colors = colorTable;
    auto lineTypeTable = std::make_shared<LineTypeFeatureTable>();
    lineTypeTable->InitializeLineTypes();
    lineTypes = lineTypeTable;
    auto lineWidthTable = std::make_shared<LineWidthFeatureTable>();
    lineWidthTable->InitializeLineWidths();
    lineWidths = lineWidthTable;
    values = std::make_shared<const DocumentValues>();
    selectionFilter = std::make_shared<const SelectionFilter>();
    plotSetting = std::make_shared<const PlotSetting>();
    componentDefines = std::make_shared<DrawComponent2dFeatureDefineTable>();
    hatchPatterns = std::make_shared<const HatchPatternTable>();
    for (int i = 0; i < kViewSlotCount; ++i) {
        auto slot = std::make_shared<ViewControlSetting>();
        // Each slot is told its own index, so the slots are separate objects and not one shared
        // default.
        slot->SetIndex(i);
        viewSlots[static_cast<std::size_t>(i)] = slot;
    }
    settings[kSettingKindGeneral] = std::make_shared<const GeneralFeatureSetting>();
    styles[kSettingKindGeneral] = std::make_shared<const GeneralFeatureSettingStyles>();
    settings[kSettingKindPointMarker] = std::make_shared<const PointMarkerSetting>();
    styles[kSettingKindPointMarker] = std::make_shared<const PointMarkerSettingStyles>();
    settings[kSettingKindText] = std::make_shared<const TextSetting>();
    styles[kSettingKindText] = std::make_shared<const TextSettingStyles>();
    settings[kSettingKindLead] = std::make_shared<const LeadSetting>();
    styles[kSettingKindLead] = std::make_shared<const LeadSettingStyles>();
    settings[kSettingKindBalloon] = std::make_shared<const BalloonSetting>();
    styles[kSettingKindBalloon] = std::make_shared<const BalloonSettingStyles>();
    settings[kSettingKindDimension] = std::make_shared<const DimensionSetting>();
    styles[kSettingKindDimension] = std::make_shared<const DimensionSettingStyles>();
    settings[kSettingKindHatch] = std::make_shared<const HatchSetting>();
    styles[kSettingKindHatch] = std::make_shared<const HatchSettingStyles>();
}

// Id 0 is treated as an error of the caller and throws, while the methods here answer an id that
// merely has no record with false, null or a similar value.
void Draw2dDocument::CheckId(RecordId id) {
    if (id == 0) {
        throw std::out_of_range("Draw2dDocument: record id 0");
    }
}

// ---- notification

void Draw2dDocument::SetNotifyFunction(NotifyFunction function, void* context) {
    m_notify->SetFunction(function, context, this);
}

void Draw2dDocument::Notify(PendingNotify pending, int notify) {
    // A nonzero notify sends at once, even in the middle of an operation. Zero leaves the
    // notification in the queue, which is flushed when the outermost operation ends or an undo or
    // redo has been applied.
    if (notify != 0) {
        m_notify->Send(std::move(pending));
    } else {
        m_notify->Defer(std::move(pending));
    }
}

void Draw2dDocument::NotifyRedraw(RecordId drawingId, const TqGeBndBox2d& box, int notify) {
    if (notify != 0) {
        PendingNotify redraw{NotifyInfoBase(NotifyKind::kRedraw, NotifySubKind::kRedrawContent)};
        redraw.record.SetId1(drawingId);
        redraw.record.SetBox(box);
        m_notify->Send(std::move(redraw));
    } else {
        // A deferred redraw is handed over as a dirty area of the drawing instead of as a
        // notification of its own.
        m_notify->AddDirty(drawingId, box);
    }
}

void Draw2dDocument::NotifyFeature(int subKind, RecordId id, RecordId drawingId, int notify) {
    PendingNotify pending{NotifyInfoBase(NotifyKind::kFeature, subKind)};
    pending.record.SetId1(id);
    pending.record.SetId2(drawingId);
    Notify(std::move(pending), notify);
}

void Draw2dDocument::NotifyDrawing(int subKind, RecordId drawingId, RecordId hostId,
                                   RecordId layoutId, int index, int flag, int notify) {
    PendingNotify pending{NotifyInfoBase(NotifyKind::kDrawing, subKind)};
    // Ids are kept here instead of pointers, because the drawing or layout may be replaced or
    // removed while the notification waits. ResolveNotify looks the objects up.
    pending.drawingId = drawingId;
    pending.hostDrawingId = hostId;
    pending.layoutId = layoutId;
    pending.record.SetIndex(index);
    pending.record.SetFlag(flag);
    Notify(std::move(pending), notify);
}

void Draw2dDocument::NotifyLayer(int subKind, RecordId id, RecordId parentId, int flag,
                                 int notify) {
    PendingNotify pending{NotifyInfoBase(NotifyKind::kLayer, subKind)};
    pending.record.SetId1(id);
    pending.record.SetId2(parentId);
    pending.record.SetFlag(flag);
    // The place in the display order is read from the layer table as it is now, so the layer has
    // to be in the table before this is called.
    if (subKind == NotifySubKind::kLayerAdded && id != kNoRecord) {
        pending.record.SetIndex(m_layers->GetDisplayOrder(id));
    }
    Notify(std::move(pending), notify);
}

void Draw2dDocument::NotifySimple(int kind, int subKind, int index, int notify) {
    PendingNotify pending{NotifyInfoBase(kind, subKind)};
    pending.record.SetIndex(index);
    Notify(std::move(pending), notify);
}

void Draw2dDocument::ResolveNotify(PendingNotify& pending) const {
    // Only drawing notifications carry object pointers; the other kinds are complete with their
    // ids and need no lookup.
    if (pending.record.GetKind() != NotifyKind::kDrawing) {
        return;
    }
    const auto find = [this](RecordId id) -> DrawingFeatureBase* {
        const auto it = m_drawings.find(id);
        if (it != m_drawings.end()) {
            return it->second.get();
        }
        // A component editor that was closed is no longer among the drawings, but a notification
        // about it can still be waiting, so the closed ones are searched second.
        const auto closed = m_closedComponentEditors.find(id);
        return closed == m_closedComponentEditors.end() ? nullptr : closed->second.get();
    };
    DrawingFeatureBase* drawing = find(pending.drawingId);
    DrawingFeatureBase* host = find(pending.hostDrawingId);
    pending.record.SetDrawing(drawing);
    pending.record.SetHostDrawing(host);
    PartDrawingLayout* layout = nullptr;
    // A copy of the layout that came with the notification wins over a lookup by id. Otherwise the
    // layout is sought in the host drawing, or in the drawing itself when there is no host. The
    // pointer stays null when neither is found.
    if (pending.layoutCopy) {
        layout = pending.layoutCopy.get();
    } else if (pending.layoutId != kNoRecord) {
        DrawingFeatureBase* holder = host != nullptr ? host : drawing;
        layout = holder != nullptr ? holder->ChangePartLayoutByID(pending.layoutId) : nullptr;
    }
    pending.record.SetLayout(layout);
}

// ---- operations and undo

void Draw2dDocument::BeginUndoOperation(const QString* name) {
    // Operations nest by counting, and only the outermost opens a step. An inner operation adds
    // its changes to that step, and its name is not used.
    if (m_operationDepth++ == 0) {
        m_renderGate->CancelAndWait();
        m_undo->Open(name != nullptr ? *name : QString());
    }
}

void Draw2dDocument::EndUndoOperation() {
    if (m_operationDepth == 0) {
        return;
    }
    // This runs while the depth is still 1, so changes made by the refresh fall into the step that
    // is about to close and are undone together with the edit.
    if (m_operationDepth == 1 && !m_editedComponents.empty()) {
        RefreshEditedComponents();
    }
    if (--m_operationDepth == 0) {
        m_undo->Close();
        // A bulk change (an import) goes on while its indexes pack.
        FlushSpatialIndexes(true);
        // The flush comes last, so a receiver that asks the document in return meets a closed step
        // and indexes that have taken in the change.
        m_notify->Flush();
    }
}

void Draw2dDocument::Record(ChangeTarget target, RecordId id, std::shared_ptr<const void> before,
                            std::shared_ptr<const void> after, RecordId beforeOwner,
                            RecordId afterOwner) {
    m_undo->Record(
        RecordChange{target, id, std::move(before), std::move(after), beforeOwner, afterOwner});
}

bool Draw2dDocument::CanUndo() const {
    // While an operation is open its step is incomplete, so neither undo nor redo is offered; Undo
    // and Redo make the same test.
    return m_operationDepth == 0 && m_undo->CanUndo();
}

bool Draw2dDocument::CanRedo() const {
    return m_operationDepth == 0 && m_undo->CanRedo();
}

QString Draw2dDocument::GetUndoName() const {
    const UndoStep* step = m_undo->GetUndoStep();
    return step != nullptr ? step->name : QString();
}

QString Draw2dDocument::GetRedoName() const {
    const UndoStep* step = m_undo->GetRedoStep();
    return step != nullptr ? step->name : QString();
}

bool Draw2dDocument::Undo(int count) {
    if (m_operationDepth != 0 || count < 1 || !m_undo->CanUndo()) {
        return false;
    }
    m_renderGate->CancelAndWait();
    // A count larger than the history stops at its end and still succeeds: with two steps left, a
    // count of 5 undoes two.
    for (int i = 0; i < count && m_undo->CanUndo(); ++i) {
        const UndoStep& step = *m_undo->GetUndoStep();
        // The changes are taken back in reverse. If a step added a feature and then updated it,
        // the update has to be undone first, because the add knows nothing of the older value.
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
            ApplyChange(*it, false);
        }
        // The step is left only after its changes were applied, since the loop reads them through
        // a reference into the history.
        m_undo->StepBack();
    }
    AfterHistoryMove();
    return true;
}

bool Draw2dDocument::Redo(int count) {
    if (m_operationDepth != 0 || count < 1 || !m_undo->CanRedo()) {
        return false;
    }
    m_renderGate->CancelAndWait();
    for (int i = 0; i < count && m_undo->CanRedo(); ++i) {
        const UndoStep& step = *m_undo->GetRedoStep();
        // Redo goes through the changes in the order they were made, so each finds the state it
        // was recorded on.
        for (const RecordChange& change : step.changes) {
            ApplyChange(change, true);
        }
        m_undo->StepForward();
    }
    AfterHistoryMove();
    return true;
}

void Draw2dDocument::AfterHistoryMove() {
    // This comes before the check of the active drawing, so that the check sees the document in
    // its final state.
    RestoreEditedComponentLists();
    // Activation is no step of its own: undoing the layout it went through
    // must not leave the document active through a layout that is gone.
    const bool layoutGone =
        m_activeLayoutId != kNoRecord && GetPartLayoutByID(m_activeLayoutId) == nullptr;
    if ((ChangeDrawingFeature(m_activeDrawingId) == nullptr || layoutGone) &&
        !m_drawingOrder->empty()) {
        ActivateFirstDrawing(0);
    }
    if (m_selectionChanged) {
        m_selectionChanged = false;
        // A step can deselect many records; they set a single flag, and one redraw of the
        // selection answers for all of them.
        NotifySimple(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection, 0, 0);
    }
    // The indexes are brought up to date before the flush below, after which receivers may search
    // the drawing.
    FlushSpatialIndexes();
    m_notify->AddDirty(kNoRecord, VoidBox());
    m_notify->Flush();
}

void Draw2dDocument::ClearUndoRedoHistory() {
    m_renderGate->CancelAndWait();
    m_undo->Clear();
    // The purge has to follow the clearing: undo steps refer to deleted records by id alone, and
    // such a step could not revive a record that was erased.
    Purge();
}

void Draw2dDocument::ClearRedoHistory() {
    m_undo->ClearRedo();
}

bool Draw2dDocument::IsModified() const {
    return m_undo->IsModified();
}

void Draw2dDocument::SetModified(bool modified) {
    m_undo->SetModified(modified);
}

std::uint64_t Draw2dDocument::GetUndoSerial() const {
    return m_undo->CurrentSerial();
}

// Drops what no undo step can bring back: deleted records and drawings that
// are no longer in the drawing order.
void Draw2dDocument::Purge() {
    std::vector<RecordId> erase;
    // The ids are gathered first and erased afterwards, so the table does not change while it is
    // being walked.
    m_records->ForEach([&](RecordId id, const FeatureSlot& record) {
        if (record.IsDeleted()) {
            erase.push_back(id);
        }
    });
    for (const RecordId id : erase) {
        m_records->Erase(id);
    }
    for (auto it = m_drawings.begin(); it != m_drawings.end();) {
        // A component being edited is not in the drawing order either, so it is asked about
        // separately and kept.
        if (std::find(m_drawingOrder->begin(), m_drawingOrder->end(), it->first) ==
                m_drawingOrder->end() &&
            m_editedComponents.count(it->first) == 0) {
            it = m_drawings.erase(it);
        } else {
            ++it;
        }
    }
    // Erased ids leave gaps in the lists, so the remaining records are numbered anew. A list of 7,
    // 8, 9 without record 8 becomes 7, 9, and record 9 goes from position 2 to 1. No deleted
    // records remain in it, hence the count of 0.
    for (auto& [id, drawing] : m_drawings) {
        std::vector<RecordId> live;
        live.reserve(static_cast<std::size_t>(drawing->GetFeatureCount()));
        for (const RecordId recordId : drawing->GetFeatureRecordIDList()) {
            FeatureSlot* record = m_records->Find(recordId);
            if (record != nullptr) {
                record->position = static_cast<std::int32_t>(live.size());
                live.push_back(recordId);
            }
        }
        drawing->ReplaceFeatureRecordIDs(std::move(live), 0);
    }
}

// ---- features

namespace {

// A feature reaching beyond the model's extent would be saved into a file
// that no reader takes back. Infinite lines and rays reach far out on
// purpose; their point is what they keep. built, where given, receives the
// box the check built (void for none), or stays empty.
bool FitsModelExtent(const Feature2dBase& feature, std::optional<TqGeBndBox2d>* built = nullptr) {
    // Only those kinds can be one: most features are told apart without a
    // cast.
    const int kind = feature.GetFeatureType();
    const auto* line = kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine
                           ? dynamic_cast<const PointDirectionLine2dFeature*>(&feature)
                           : nullptr;
    if (line != nullptr) {
        const TqGePnt2d& point = line->GetPoint();
        // Here the optional box stays empty, which tells the record table that no box was worked
        // out for it.
        return TqGe::IsModelNumber(point.X()) && TqGe::IsModelNumber(point.Y());
    }
    TqGeBndBox2d box;
    // A feature that reports no box counts as void, and a void box passes the test: such a feature
    // is accepted.
    if (!feature.GetBox(box)) {
        box.SetVoid();
    }
    if (built != nullptr) {
        *built = box;
    }
    return box.IsVoid() || box.IsWithinModel();
}

}  // namespace

RecordId Draw2dDocument::AddFeature(const Feature2dBase* feature, DrawingFeatureBase* drawing,
                                    int notify) {
    // No drawing given means the active one. If there is none either, nothing is added and no id
    // is used up.
    if (drawing == nullptr) {
        drawing = GetActiveDrawingFeature();
    }
    return drawing == nullptr ? kNoRecord : AddFeature(feature, drawing->GetDrawingID(), notify);
}

RecordId Draw2dDocument::AddFeature(const Feature2dBase* feature, RecordId drawingId, int notify) {
    // Without a feature the drawing id is still checked, so id 0 throws whether or not there is
    // something to add.
    if (feature == nullptr) {
        CheckId(drawingId);
        return kNoRecord;
    }
    // The document stores a copy, so the caller keeps the feature it passed and may change or
    // reuse it. The overload taking a unique_ptr stores the object itself and defers its
    // notifications.
    return AddStoredFeature(feature->CopyObject(kCopyAll), drawingId, notify);
}

RecordId Draw2dDocument::AddFeature(std::unique_ptr<Feature2dBase> feature, RecordId drawingId) {
    if (feature == nullptr) {
        CheckId(drawingId);
        return kNoRecord;
    }
    return AddStoredFeature(std::move(feature), drawingId, 0);
}

RecordId Draw2dDocument::AddStoredFeature(std::unique_ptr<Feature2dBase> copy, RecordId drawingId,
                                          int notify) {
    CheckId(drawingId);
    // Render workers let go of the document before the checks and the
    // copy's hook look at it, so a hook may change it too (a refused add
    // only has the views render again).
    AutoOperation operation(*this);
    DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    // The record keeps the box the check builds: a dimension's or a text's
    // costs about as much as the rest of its add.
    std::optional<TqGeBndBox2d> box;
    if (drawing == nullptr || !FitsModelExtent(*copy, &box)) {
        return kNoRecord;
    }
    // The hook may still alter the copy or refuse it by returning 0. Record id and feature number
    // are handed out below this point, so a refused add uses up neither.
    if (copy->OnBeforeAddRecord(this) == 0 || IsRefusedByEditedComponent(*copy, drawingId)) {
        return kNoRecord;
    }
    // A group or a component binds its members in the hook, and they make
    // its box.
    const int kind = copy->GetFeatureType();
    if (kind == kFeatureGroup || kind == kFeatureComponent) {
        box.reset();
    }
    const RecordId id = NewId();
    copy->SetRecordID(id);
    copy->SetFeatureNo(m_nextFeatureNo++);

    // The position is the size of the list before the id is appended, which is the index the id
    // then gets: in a list of three it is 3. MoveRecord and GetNextFeatureRecordID rely on this
    // match.
    FeatureSlot& record =
        m_records->Create(id, std::move(copy), drawingId, drawing->GetFeatureListSize(),
                          box.has_value() ? &*box : nullptr);
    drawing->AppendFeatureRecordID(id);
    UpdateIndex(id, record);
    // The step notes only the id and the drawing. The value needs no copy, because an undone add
    // leaves the record in the table, flagged as deleted and with its value.
    m_undo->RecordRun(ChangeTarget::kFeatureAdds, id, drawingId);

    // The hook runs once the record is in its drawing's list and in the undo step, so it finds the
    // feature fully added. A record may have no hook target.
    if (Feature2dBase* value = m_records->GetHookTarget(record)) {
        value->OnAfterAddRecord(this, drawing, id);
    }
    NotifyFeature(NotifySubKind::kFeatureAdded, id, drawingId, notify);
    NotifyRedraw(drawingId, m_records->GetBox(record), notify);
    return id;
}

bool Draw2dDocument::UpdateFeature(RecordId id, const Feature2dBase* feature, int notify,
                                   std::uint16_t mask) {
    CheckId(id);
    FeatureSlot* record = m_records->Find(id);
    if (feature == nullptr || record == nullptr || record->IsDeleted() ||
        m_drawings.count(m_records->DrawingOf(*record)) == 0) {
        return false;
    }
    // Holding a share keeps the old value alive after the record has taken the new one; the
    // comparison, the hooks and the undo step all use it.
    const std::shared_ptr<const Feature2dBase> old = m_records->ShareValue(*record);
    std::unique_ptr<Feature2dBase> updated;
    // With equal types the parts named by the mask are laid over a copy of the old value, and the
    // rest stays. With different types there is nothing to merge into, so the given feature is
    // taken whole, and only the attributes are carried over from the old value when the mask
    // leaves them out.
    if (feature->GetFeatureType() == old->GetFeatureType()) {
        updated = old->CopyObject(kCopyAll);
        updated->Copy(feature, mask);
    } else {
        updated = feature->CopyObject(kCopyAll);
        if ((mask & kCopyAttribute) == 0) {
            if (old->GetSharedAttribute()) {
                updated->SetAttribute(old->GetSharedAttribute());
            } else {
                updated->ClearAttribute();
            }
        }
    }
    // The merged result is tested, not the feature passed in, since parts of the old value may be
    // in it. A refusal leaves the record as it was.
    if (!FitsModelExtent(*updated) ||
        IsRefusedByEditedComponent(*updated, m_records->DrawingOf(*record))) {
        return false;
    }
    // The copy may carry the id and number of another feature, so both are set to those of this
    // record; an update does not change a feature's identity.
    updated->SetRecordID(id);
    updated->SetFeatureNo(old->GetFeatureNo());
    DrawingFeatureBase* drawing = ChangeDrawingFeature(m_records->DrawingOf(*record));
    if (updated->OnBeforeUpdateRecord(this, drawing, id, old.get(), mask) == 0) {
        return false;
    }
    // An update that changes nothing succeeds without an undo step or a notification. The
    // comparison comes after the hook, so what the hook altered counts, and with a tolerance of
    // 0.0 the smallest difference does too.
    if (updated->IsEqual(*old, 0.0)) {
        return true;
    }
    AutoOperation operation(*this);
    const RecordId drawingId = m_records->DrawingOf(*record);
    const bool layerChanged = updated->GetLayerID() != old->GetLayerID();
    // The box is read before the new value goes in, because afterwards the record answers with the
    // new one.
    const TqGeBndBox2d oldBox = m_records->GetBox(*record);
    std::shared_ptr<const Feature2dBase> value(std::move(updated));
    SetRecordValue(id, *record, value);
    // Values on both sides with the same owner tell undo that this was a change of value and not a
    // move.
    Record(ChangeTarget::kFeature, id, old, value, drawingId, drawingId);
    const_cast<Feature2dBase*>(value.get())->OnAfterUpdateRecord(this, drawing, id);

    NotifyFeature(NotifySubKind::kFeatureUpdated, id, drawingId, notify);
    if (layerChanged) {
        NotifyFeature(NotifySubKind::kFeatureMoved, id, drawingId, notify);
    }
    TqGeBndBox2d dirty = oldBox;
    const TqGeBndBox2d newBox = m_records->GetBox(*record);
    // The area has to cover the old place and the new: boxes from 0 to 10 and from 20 to 30 in x
    // give 0 to 30. If either box is void there are no bounds to give, and a void box is passed
    // on.
    if (dirty.IsVoid() || newBox.IsVoid()) {
        dirty.SetVoid();
    } else {
        dirty.Add(newBox);
    }
    NotifyRedraw(drawingId, dirty, notify);
    return true;
}

bool Draw2dDocument::DeleteFeature(RecordId id, int notify) {
    CheckId(id);
    FeatureSlot* record = m_records->Find(id);
    if (record == nullptr || record->IsDeleted() ||
        m_drawings.count(m_records->DrawingOf(*record)) == 0) {
        return false;
    }
    AutoOperation operation(*this);
    const RecordId drawingId = m_records->DrawingOf(*record);
    DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    // The hook is called while the record is still live, so it can look the feature up through the
    // document.
    if (Feature2dBase* value = m_records->GetHookTarget(*record)) {
        value->OnBeforeDeleteRecord(this, drawing, id);
    }
    // Only a flag is set. The record stays in the table and in its drawing's list with its value,
    // so the box can still be read below and undo brings the feature back at its old position.
    SetRecordDeleted(id, *record, true);
    m_undo->RecordRun(ChangeTarget::kFeatureDeletes, id, drawingId);
    NotifyFeature(NotifySubKind::kFeatureDeleted, id, drawingId, notify);
    NotifyRedraw(drawingId, m_records->GetBox(*record), notify);
    return true;
}

bool Draw2dDocument::MoveFeatureToDrawing(RecordId id, RecordId drawingId, int notify) {
    CheckId(id);
    FeatureSlot* record = m_records->Find(id);
    if (record == nullptr || record->IsDeleted() ||
        m_drawings.count(m_records->DrawingOf(*record)) == 0 ||
        ChangeDrawingFeature(drawingId) == nullptr) {
        return false;
    }
    const RecordId from = m_records->DrawingOf(*record);
    // A feature already in the target drawing counts as moved, without a step and without
    // notifications.
    if (from == drawingId) {
        return true;
    }
    if (IsRefusedByEditedComponent(*m_records->GetValue(*record), drawingId)) {
        return false;
    }
    AutoOperation operation(*this);
    MoveRecord(id, *record, drawingId);
    const std::shared_ptr<const Feature2dBase> value = m_records->ShareValue(*record);
    // The value is the same on both sides and only the owners differ; from that ApplyFeatureValue
    // knows which drawing to move the record back to.
    Record(ChangeTarget::kFeature, id, value, value, from, drawingId);
    NotifyFeature(NotifySubKind::kFeatureMoved, id, drawingId, notify);
    const TqGeBndBox2d box = m_records->GetBox(*record);
    // Both drawings change their picture: the feature disappears from one and appears in the
    // other.
    NotifyRedraw(from, box, notify);
    NotifyRedraw(drawingId, box, notify);
    return true;
}

void Draw2dDocument::MoveRecord(RecordId id, FeatureSlot& record, RecordId drawingId) {
    // The id is put down for the drawing it leaves. When that index is flushed the record belongs
    // elsewhere, so the id is taken out of it. UpdateIndex at the end puts it down for the new
    // drawing.
    m_indexPending[m_records->DrawingOf(record)].push_back(id);
    DrawingFeatureBase* from = FindDrawingObject(m_records->DrawingOf(record));
    DrawingFeatureBase* to = FindDrawingObject(drawingId);
    if (from != nullptr) {
        std::vector<RecordId> ids = from->GetFeatureRecordIDList();
        const auto position = static_cast<std::size_t>(record.position);
        // The stored position saves a search through the list, and it is used only if the id is
        // really found there.
        if (position < ids.size() && ids[position] == id) {
            ids.erase(ids.begin() + static_cast<long>(position));
            // The ids behind the gap move up by one, and their records have to follow. Taking 7
            // out of 4, 7, 9 puts 9 at position 1. The cost grows with the number of ids behind
            // the moved one.
            for (std::size_t i = position; i < ids.size(); ++i) {
                if (FeatureSlot* moved = m_records->Find(ids[i])) {
                    moved->position = static_cast<std::int32_t>(i);
                }
            }
            // The deleted ones are the listed less the live, and less this record if it is itself
            // deleted, as it leaves the list. With 10 listed, 7 live and this one deleted, 10 - 7
            // - 1 = 2 remain.
            const int deleted =
                from->GetFeatureListSize() - from->GetFeatureCount() - (record.IsDeleted() ? 1 : 0);
            from->ReplaceFeatureRecordIDs(std::move(ids), deleted);
        }
    }
    m_records->SetDrawing(record, drawingId);
    if (to != nullptr) {
        // The position is taken before the id is appended, so it equals the index the id gets in
        // the new list.
        record.position = to->GetFeatureListSize();
        to->AppendFeatureRecordID(id);
        // Appending counts the record as live, so the count of deleted ones is raised for a record
        // that arrives deleted, as can happen during undo.
        if (record.IsDeleted()) {
            to->AdjustDeletedFeatureCount(1);
        }
    }
    UpdateIndex(id, record);
}

void Draw2dDocument::SetRecordDeleted(RecordId id, FeatureSlot& record, bool deleted) {
    // Without this test a repeated call would adjust the drawing's count of deleted features a
    // second time.
    if (record.IsDeleted() == deleted) {
        return;
    }
    m_records->SetDeleted(record, deleted);
    UpdateIndex(id, record);
    if (DrawingFeatureBase* drawing = FindDrawingObject(m_records->DrawingOf(record))) {
        drawing->AdjustDeletedFeatureCount(deleted ? 1 : -1);
    }
    // A deleted feature may not stay selected. The change is only noted here; AfterHistoryMove
    // turns the note into one redraw.
    if (deleted && m_selection->UnselectRecord(id, 1) > 0) {
        m_selectionChanged = true;
    }
}

void Draw2dDocument::SetRecordValue(RecordId id, FeatureSlot& record,
                                    std::shared_ptr<const Feature2dBase> value) {
    m_records->SetValue(id, record, std::move(value));
    UpdateIndex(id, record);
}

// Index changes wait for the end of the operation: one feature is inserted,
// a bulk change rebuilds the drawing's tree by packing, which is many times
// faster than a million inserts.
void Draw2dDocument::UpdateIndex(RecordId id, const FeatureSlot& record) {
    // Members of component definitions are found through their
    // definitions, never in a drawing.
    if (m_drawings.count(m_records->DrawingOf(record)) == 0) {
        return;
    }
    const RecordId drawingId = m_records->DrawingOf(record);
    std::vector<RecordId>& pending = m_indexPending[drawingId];
    // Once the whole index is due for packing, single ids add nothing, since the packing reads the
    // drawing's list as it is then.
    if (!pending.empty() && pending.front() == kIndexRebuildMark) {
        return;
    }
    // Only the last id is compared, which is cheap and catches several changes in a row to one
    // record. Touching 5, 5, 6, 5 leaves 5, 6, 5.
    if (pending.empty() || pending.back() != id) {
        // The threshold is looked up at multiples of 4096 only, to keep the usual add fast. With
        // 80,000 records indexed the threshold is 10,000, so the list is given up at 12,288 ids.
        pending.push_back(id);
        // Past the rebuild threshold the ids are not needed any more (a
        // million of them while a large file is read).
        if (pending.size() % 4096 == 0 &&
            pending.size() > IndexRebuildThreshold(m_spatialIndexes, drawingId)) {
            // Swapping with a new vector releases the memory of the long list, which assigning or
            // clearing could keep.
            std::vector<RecordId>{kIndexRebuildMark}.swap(pending);
        }
    }
}

std::vector<RecordId> Draw2dDocument::GetIndexedRecordIds(RecordId drawingId) const {
    std::vector<RecordId> ids;
    const DrawingFeatureBase* drawing = FindDrawingObject(drawingId);
    if (drawing == nullptr) {
        return ids;
    }
    // The live count is an upper bound for the result, so the vector does not grow while it is
    // filled.
    ids.reserve(static_cast<std::size_t>(drawing->GetFeatureCount()));
    for (const RecordId id : drawing->GetFeatureRecordIDList()) {
        const FeatureSlot* record = m_records->Find(id);
        if (record != nullptr && !record->IsDeleted() &&
            m_records->DrawingOf(*record) == drawingId) {
            ids.push_back(id);
        }
    }
    return ids;
}

void Draw2dDocument::LoadSpatialIndex(RecordId drawingId, FeatureSpatialIndex& index) const {
    // The index is emptied first, so one whose drawing is gone ends up empty instead of holding
    // stale records.
    index.Clear();
    if (FindDrawingObject(drawingId) == nullptr) {
        return;
    }
    index.BulkLoad(GetIndexedRecordIds(drawingId), BoxSource(*m_records),
                   TableBoxBlocks(*m_records));
}

void Draw2dDocument::FlushSpatialIndexes(bool inBackground) const {
    std::vector<std::pair<FeatureSpatialIndex*, std::vector<RecordId>>> later;
    std::size_t laterRecords = 0;
    for (auto& [drawingId, touched] : m_indexPending) {
        // Pointers to the indexes are collected below while more are added to the map. That works
        // because an unordered_map does not move its elements when it grows.
        const auto [slot, fresh] = m_spatialIndexes.try_emplace(drawingId);
        FeatureSpatialIndex& index = slot->second;
        if (fresh) {
            // Loading an empty list gives a new index its source of boxes, even if records are
            // then inserted one at a time.
            index.BulkLoad({}, BoxSource(*m_records));
        }
        const DrawingFeatureBase* drawing = FindDrawingObject(drawingId);
        const bool marked = !touched.empty() && touched.front() == kIndexRebuildMark;
        // The mark asks for packing outright. Short lists can pass the threshold as well, because
        // UpdateIndex tests it only now and then.
        if (marked || (drawing != nullptr &&
                       touched.size() > IndexRebuildThreshold(m_spatialIndexes, drawingId))) {
            std::vector<RecordId>().swap(touched);
            if (inBackground && drawing != nullptr) {
                later.emplace_back(&index, GetIndexedRecordIds(drawingId));
                laterRecords += later.back().second.size();
            } else {
                LoadSpatialIndex(drawingId, index);
            }
            continue;
        }
        // What counts is the state of the record now, not the order of the changes. A feature
        // added and deleted in one operation is simply removed, and one moved away is removed from
        // this index and inserted into the other.
        for (const RecordId id : touched) {
            const FeatureSlot* record = m_records->Find(id);
            if (record != nullptr && !record->IsDeleted() &&
                m_records->DrawingOf(*record) == drawingId) {
                index.Insert(id, m_records->GetBox(*record));
            } else {
                index.Remove(id);
            }
        }
    }
    m_indexPending.clear();
    // The records of all the drawings are added up: two drawings of 40,000 make 80,000, above the
    // limit of 65,536, and are packed by one worker together. Smaller loads are packed right here.
    if (laterRecords >= kBackgroundPackRecords) {
        PackSpatialIndexesInBackground(std::move(later));
        return;
    }
    for (auto& [index, ids] : later) {
        index->BulkLoad(std::move(ids), BoxSource(*m_records), TableBoxBlocks(*m_records));
    }
}

void Draw2dDocument::PackSpatialIndexesInBackground(
    std::vector<std::pair<FeatureSpatialIndex*, std::vector<RecordId>>>&& loads) const {
    // No render job may read an index as it is replaced; the last packing
    // has ended once its gate job has.
    m_renderGate->CancelAndWait();
    // There is room for one packer, so the last thread has to be joined before its holder is
    // replaced.
    JoinSpatialIndexPacker();
    // The indexes are told of the coming load on this thread, before the worker exists and while
    // the id lists are still here; below they are moved into it.
    for (auto& [index, ids] : loads) {
        index->ExpectBulkLoad(ids, TableBoxBlocks(*m_records));
    }
    // Every change waits for this job first, so the records stay as they
    // are while the worker reads their boxes.
    std::shared_ptr<RenderGate::Job> job = m_renderGate->BeginJob();
    const RecordTable& table = *m_records;
    m_indexPacker = std::make_unique<SpatialIndexPacker>();
    // The job was begun before the thread starts, so there is no moment in which a waiting change
    // could miss the packing. The lists and the job move into the thread, which uses nothing else
    // of the document but the record table.
    m_indexPacker->thread =
        std::thread([loads = std::move(loads), job = std::move(job), &table]() mutable {
            for (auto& [index, ids] : loads) {
                index->BulkLoad(std::move(ids), BoxSource(table), TableBoxBlocks(table));
            }
            // The packing's working arrays were freed into this thread's own
            // heap, which no other thread allocates from: give their pages
            // back rather than hold them beside the model.
            malloc_trim(0);
            // Giving up the job is the last step, because whoever waits at the gate may change the
            // records from then on.
            job.reset();
        });
}

void Draw2dDocument::JoinSpatialIndexPacker() const {
    // Joining waits for the packing to run to its end; nothing is cancelled here. Without a packer
    // the call does nothing.
    if (m_indexPacker != nullptr) {
        m_indexPacker->thread.join();
        m_indexPacker.reset();
    }
}

void Draw2dDocument::MarkSpatialIndexesForPacking() {
    m_spatialIndexes.clear();
    m_indexPending.clear();
    for (const auto& [drawingId, drawing] : m_drawings) {
        // Empty drawings get neither an index nor a mark; GetSpatialIndex answers for them with
        // the shared empty index.
        if (drawing->GetFeatureCount() > 0) {
            m_indexPending[drawingId] = {kIndexRebuildMark};
        }
    }
}

const FeatureSpatialIndex* Draw2dDocument::GetSpatialIndex(RecordId drawingId) const {
    // Waiting changes are taken in first, so a search in the middle of an operation finds what the
    // operation has done so far. The result is not null: a drawing without an index gets the empty
    // one.
    if (!m_indexPending.empty()) {
        FlushSpatialIndexes();
    }
    const auto it = m_spatialIndexes.find(drawingId);
    return it == m_spatialIndexes.end() ? &EmptyIndex() : &it->second;
}

void Draw2dDocument::ApplyFeatureChange(const RecordChange& change, bool redo) {
    // The owner is the drawing the record belongs to on the side being restored.
    const RecordId owner = redo ? change.afterOwner : change.beforeOwner;
    switch (change.target) {
        case ChangeTarget::kFeatureAdds:
        // Redoing an add and undoing a delete both make the records live; the two other
        // combinations delete them. One comparison covers all four cases.
        case ChangeTarget::kFeatureDeletes: {
            // Undo walks a run backwards, as it walks the step.
            const bool live = (change.target == ChangeTarget::kFeatureAdds) == redo;
            // A run stands for consecutive ids. One that starts at 20 with a count of 3 is redone
            // as 20, 21, 22 and undone as 22, 21, 20.
            for (std::int32_t i = 0; i < change.count; ++i) {
                const RecordId id = redo ? change.id + i : change.id + (change.count - 1 - i);
                ApplyFeatureValue(id, nullptr, live, owner);
            }
            break;
        }
        default:
            // A single change brings its value along. A null value means that the feature did not
            // exist on that side, so the record is deleted.
            ApplyFeatureValue(
                change.id,
                std::static_pointer_cast<const Feature2dBase>(redo ? change.after : change.before),
                false, owner);
            break;
    }
}

void Draw2dDocument::ApplyFeatureValue(RecordId id,
                                       const std::shared_ptr<const Feature2dBase>& value,
                                       bool keepValue, RecordId owner) {
    FeatureSlot* record = m_records->Find(id);
    if (record == nullptr) {
        return;
    }
    // The flag and the box are read before anything is changed: the flag decides below between an
    // added and an updated feature, the box gives the area to clear.
    const bool wasDeleted = record->IsDeleted();
    const TqGeBndBox2d oldBox = m_records->GetBox(*record);
    // The move comes first, so that the value, the index entry and the notifications below refer
    // to the drawing the record ends up in.
    if (m_records->DrawingOf(*record) != owner && owner != kNoRecord) {
        MoveRecord(id, *record, owner);
        NotifyFeature(NotifySubKind::kFeatureMoved, id, owner, 0);
    }
    const RecordId drawingId = m_records->DrawingOf(*record);
    // There are three cases: no value and nothing to keep deletes the record, a value replaces the
    // present one, and no value with keepValue revives the record with what it holds.
    if (value == nullptr && !keepValue) {
        SetRecordDeleted(id, *record, true);
        NotifyFeature(NotifySubKind::kFeatureDeleted, id, drawingId, 0);
    } else {
        const RecordId oldLayer = m_records->LayerOf(*record);
        if (value != nullptr) {
            SetRecordValue(id, *record, value);
        } else {
            // The record comes back with the value it kept while deleted.
            m_records->RefreshBox(id, *record);
        }
        const bool layerChanged = m_records->LayerOf(*record) != oldLayer;
        SetRecordDeleted(id, *record, false);
        // SetRecordDeleted returns early for a record that was already live and then leaves the
        // index alone, so the update is asked for here. A second entry for the same id in a row is
        // dropped by UpdateIndex.
        UpdateIndex(id, *record);
        DrawingFeatureBase* drawing = FindDrawingObject(drawingId);
        if (Feature2dBase* value = m_records->GetHookTarget(*record)) {
            value->OnRestoreRecord(this, drawing, id);
        }
        NotifyFeature(wasDeleted ? NotifySubKind::kFeatureAdded : NotifySubKind::kFeatureUpdated,
                      id, drawingId, 0);
        // A feature that was deleted is announced as added, which covers its layer too; only one
        // that was live is reported as moved.
        if (layerChanged && !wasDeleted) {
            NotifyFeature(NotifySubKind::kFeatureMoved, id, drawingId, 0);
        }
    }
    // Both areas are marked, the one the feature covered before and the one it covers now.
    m_notify->AddDirty(drawingId, oldBox);
    m_notify->AddDirty(drawingId, m_records->GetBox(*record));
}

const Feature2dBase* Draw2dDocument::GetFeature(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? nullptr : m_records->GetValue(*record);
}

const Feature2dBase* Draw2dDocument::GetFeature(const FeatureRecord& record) const {
    // Members of compounds come with the group and component kinds.
    return record.GetKeyWord() == -1 ? GetFeature(record.GetRecordID()) : nullptr;
}

std::shared_ptr<const Feature2dBase> Draw2dDocument::GetSharedFeature(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? nullptr : m_records->ShareValue(*record);
}

const FeatureSlot* Draw2dDocument::FindLive(RecordId id) const {
    CheckId(id);
    return m_records->FindLive(id);
}

int Draw2dDocument::GetFeatureType(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? -1 : record->kind;
}

int Draw2dDocument::IsDeletedFeature(RecordId id) const {
    // An id that has no record at all is answered as deleted, too.
    return FindLive(id) == nullptr ? 1 : 0;
}

const FeatureSlot* Draw2dDocument::FindKept(RecordId id) const {
    CheckId(id);
    // In contrast to FindLive this finds deleted records as well, so the layer, the number and the
    // parent drawing of a feature can still be asked for after its deletion.
    return m_records->Find(id);
}

RecordId Draw2dDocument::GetFeatureLayerID(RecordId id) const {
    const FeatureSlot* record = FindKept(id);
    return record == nullptr ? kNoRecord : m_records->LayerOf(*record);
}

std::int32_t Draw2dDocument::GetFeatureNo(RecordId id) const {
    const FeatureSlot* record = FindKept(id);
    return record == nullptr ? -1 : m_records->GetFeatureNo(*record);
}

RecordId Draw2dDocument::GetFeatureDrawingID(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? kNoRecord : m_records->DrawingOf(*record);
}

std::int32_t Draw2dDocument::GetFeaturePosition(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? -1 : record->position;
}

DrawingFeatureBase* Draw2dDocument::GetParentDrawingFeature(RecordId id) const {
    const FeatureSlot* record = FindKept(id);
    const RecordId drawingId = record == nullptr ? kNoRecord : m_records->DrawingOf(*record);
    return drawingId == kNoRecord ? nullptr : ChangeDrawingFeature(drawingId);
}

TqGeBndBox2d Draw2dDocument::GetFeatureBox(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    return record == nullptr ? VoidBox() : m_records->GetBox(*record);
}

bool Draw2dDocument::GetFeatureBox(RecordId id, TqGeBndBox2d& box) const {
    box = GetFeatureBox(id);
    return !box.IsVoid();
}

bool Draw2dDocument::GetFeatureBox(RecordId id, TqGeBndBox2d& box, TqArrayOfGePnt2d& points) const {
    // The result speaks of the box alone. The points are cleared if the id has no live record, and
    // the box is then void.
    GetFeaturePoints(id, points);
    return GetFeatureBox(id, box);
}

const TqArrayOfGePnt2d* Draw2dDocument::GetFeaturePoints(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    // Built on first use: most records are never snapped to.
    return record == nullptr ? nullptr : m_records->GetPoints(id, *record);
}

const FeatureRecordInfo* Draw2dDocument::GetResolveData(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    if (record == nullptr) {
        return nullptr;
    }
    const Feature2dBase* value = m_records->GetValue(*record);
    const FeatureRecordInfo* known = m_records->FindResolved(id);
    // The members are resolved once and then kept with the record; later calls skip this block.
    if (known == nullptr) {
        // Asked of every feature under the snap box: nothing is allocated
        // for those that do not resolve.
        ResolvedFeature2dList resolved;
        if (!value->ResolveMembers(*this, resolved)) {
            return nullptr;
        }
        auto members = std::make_shared<ResolvedFeature2dList>(std::move(resolved));
        // Built on first use, like the points: most compounds are never
        // snapped into.
        auto boxes = std::make_shared<ResolvedBoxList>();
        auto points = std::make_shared<ResolvedPointsList>();
        boxes->reserve(static_cast<std::size_t>(members->GetFeatureSize()));
        points->reserve(static_cast<std::size_t>(members->GetFeatureSize()));
        // Members, boxes and points are filled in step, so one index serves all three lists. A
        // member without a box gets a void entry, which keeps the places aligned.
        for (int i = 0; i < members->GetFeatureSize(); ++i) {
            const Feature2dBase& member = *members->GetFeature(i);
            TqGeBndBox2d box;
            if (!member.GetBox(box)) {
                box.SetVoid();
            }
            boxes->push_back(box);
            member.GetFeaturePoints(points->emplace_back());
        }
        FeatureRecordInfo& info = m_records->StoreResolved(id);
        info.SetResolveData(std::move(members), std::move(boxes), std::move(points));
        known = &info;
    }
    // The record's own values, as they are now.
    FeatureRecordInfo& info = const_cast<FeatureRecordInfo&>(*known);
    // These values are set on each call, because the kept entry may be older than the last move:
    // MoveRecord, for example, changes the drawing and the position without touching the members.
    info.SetDrawingFeatureID(m_records->DrawingOf(*record));
    info.SetLayerID(m_records->LayerOf(*record));
    info.SetPosition(record->position);
    info.SetFeatureNo(value->GetFeatureNo());
    info.SetBox(m_records->GetBox(*record));
    return known;
}

bool Draw2dDocument::GetFeaturePoints(RecordId id, TqArrayOfGePnt2d& points) const {
    const TqArrayOfGePnt2d* stored = GetFeaturePoints(id);
    if (stored == nullptr) {
        points.Clear();
        return false;
    }
    points = *stored;
    return true;
}

int Draw2dDocument::GetFeatureCount() const {
    // The members of component definitions are live records of no drawing.
    std::size_t members = 0;
    m_componentDefines->ForEachComponentDefine(
        [&members](const DrawComponent2dFeatureDefine& define) {
            members += define.GetRecordIdData()->size();
        });
    // With 120 live records, 20 of them members of definitions, the answer is 100.
    return m_records->GetLiveCount() - static_cast<int>(members);
}

int Draw2dDocument::GetFeatureCount(RecordId drawingId) const {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    return drawing == nullptr ? 0 : drawing->GetFeatureCount();
}

RecordId Draw2dDocument::GetNextFeatureRecordID(RecordId drawingId, RecordId previousId,
                                                int) const {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    if (drawing == nullptr) {
        return kNoRecord;
    }
    int position = 0;
    if (previousId != kNoRecord) {
        CheckId(previousId);
        // A deleted predecessor is accepted, since it still has its position. A loop may therefore
        // delete the feature it stands on and go on from there.
        const FeatureSlot* previous = m_records->Find(previousId);
        if (previous == nullptr || m_records->DrawingOf(*previous) != drawingId) {
            return kNoRecord;
        }
        // The stored position leads straight to the next entry, so a walk through the whole
        // drawing does not search the list again at each step.
        position = previous->position + 1;
    }
    const std::vector<RecordId>& ids = drawing->GetFeatureRecordIDList();
    for (auto i = static_cast<std::size_t>(position); i < ids.size(); ++i) {
        // Deleted records stay in the list, so they are stepped over here.
        if (m_records->FindLive(ids[i]) != nullptr) {
            return ids[i];
        }
    }
    return kNoRecord;
}

RecordId Draw2dDocument::GetNextFeatureRecordID(RecordId previousId, int flag) const {
    return GetNextFeatureRecordID(m_activeDrawingId, previousId, flag);
}

int Draw2dDocument::IsFeatureEditable(RecordId id) const {
    const FeatureSlot* record = FindLive(id);
    if (record == nullptr) {
        return 0;
    }
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(m_records->DrawingOf(*record));
    // Layer 0 is a group's or component's "members keep their own layers":
    // no layer locks it.
    const bool ownLayers = m_records->LayerOf(*record) == 0 &&
                           (record->kind == kFeatureGroup || record->kind == kFeatureComponent);
    // Drawing and layer both have to allow editing. A group on layer 0 depends on the drawing
    // alone, while a line on layer 0 is still asked for its layer.
    return drawing != nullptr && IsEditableDrawingFeature(drawing) != 0 &&
                   (ownLayers || IsEditableLayerID(m_records->LayerOf(*record)) != 0)
               ? 1
               : 0;
}

int Draw2dDocument::IsSelectedFeature(const FeatureRecord& record) const {
    return m_selection->IsFeatureSelected(record);
}

bool Draw2dDocument::GetAllFeatureBox(TqGeBndBox2d& box, int) const {
    box.SetVoid();
    const DrawingFeatureBase* drawing = GetActiveDrawingFeature();
    if (drawing == nullptr) {
        return false;
    }
    for (const RecordId id : drawing->GetFeatureRecordIDList()) {
        const FeatureSlot* record = m_records->FindLive(id);
        if (record != nullptr) {
            const TqGeBndBox2d recordBox = m_records->GetBox(*record);
            // Features without a box would add nothing, so they are left out. If none has a box,
            // the result is false and the box stays void.
            if (!recordBox.IsVoid()) {
                box.Add(recordBox);
            }
        }
    }
    return !box.IsVoid();
}

bool Draw2dDocument::GetFeatureRecordListInDisplayOrder(RecordId drawingId,
                                                        FeatureRecordLayerList& list,
                                                        const std::function<bool(int)>& progress,
                                                        int withLayouts, int displayedOnly) const {
    list.Clear();
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    if (drawing == nullptr) {
        return false;
    }
    // (drawing, layout) sources in the order they are drawn.
    std::vector<std::pair<const DrawingFeatureBase*, RecordId>> sources;
    if (drawing->IsPaperFeature()) {
        // On a paper the drawings placed through layouts come first, in layout order, and the
        // paper's own features last. A layout without a drawing, or with one that is not displayed
        // when only displayed ones are wanted, is passed over.
        if (withLayouts != 0) {
            for (const RecordId layoutId : drawing->GetPartLayoutOrderList()) {
                const PartDrawingLayout* layout = drawing->GetPartLayoutByID(layoutId);
                const DrawingFeatureBase* shown =
                    layout == nullptr || layout->IsSelfPartLayout()
                        ? nullptr
                        : ChangeDrawingFeature(layout->GetDrawingID());
                if (shown != nullptr &&
                    (displayedOnly == 0 || IsDisplayDrawingFeature(shown) != 0)) {
                    sources.emplace_back(shown, layoutId);
                }
            }
        }
        sources.emplace_back(drawing, drawing->GetSelfPartLayoutID());
    } else {
        // A drawing that is not a paper is its own single source, and its records carry no layout.
        sources.emplace_back(drawing, kNoRecord);
    }

    std::map<RecordId, std::vector<FeatureLayout>> byLayer;
    int listed = 0;
    for (const auto& [source, layoutId] : sources) {
        for (const RecordId id : source->GetFeatureRecordIDList()) {
            const FeatureSlot* record = m_records->FindLive(id);
            if (record == nullptr) {
                continue;
            }
            const RecordId layerId = m_records->LayerOf(*record);
            // Layer 0 is not put to the display test, so records on it stay in the list.
            if (displayedOnly != 0 && layerId != 0 && IsDisplayLayerID(layerId) == 0) {
                continue;
            }
            byLayer[layerId].emplace_back(id, layoutId);
            // Progress is reported after each 4096 records listed, so 10,000 records give calls at
            // 4096 and 8192. If the callback answers false, the list is emptied and the call
            // fails, so no half-built list is returned.
            if (progress && (++listed % 4096) == 0 && !progress(listed)) {
                list.Clear();
                return false;
            }
        }
    }
    for (const RecordId layerId : m_layers->GetDisplayOrderList()) {
        const auto it = byLayer.find(layerId);
        if (it != byLayer.end()) {
            list.Entries().push_back({layerId, std::move(it->second)});
            // The records were moved out, so the entry is removed; otherwise the loop below would
            // list the layer again, without records.
            byLayer.erase(it);
        }
    }
    // What is left belongs to layers outside the display order. They follow at the end by
    // ascending id, as the map sorts them, so no record is lost.
    for (auto& [layerId, records] : byLayer) {
        list.Entries().push_back({layerId, std::move(records)});
    }
    return true;
}

void Draw2dDocument::GetLastRedrawArea(RecordId& drawingId, TqGeBndBox2d& box) const {
    drawingId = m_notify->GetLastRedrawDrawing();
    box = m_notify->GetLastRedrawBox();
}

void Draw2dDocument::UpdateAllFeatures(int flag) {
    // With flag 0 only the selection is drawn again, and that is sent at once. Any other value
    // marks everything dirty and flushes the queue, other waiting notifications included.
    if (flag == 0) {
        NotifySimple(NotifyKind::kRedraw, NotifySubKind::kRedrawSelection, 0, 1);
        return;
    }
    m_notify->AddDirty(kNoRecord, VoidBox());
    m_notify->Flush();
}

void Draw2dDocument::ShowFeatures(const std::vector<FeatureRecord>& records,
                                  const TqGeBndBox2d& worldBox) {
    NotifyInfoBase record(NotifyKind::kShowFeatures, NotifySubKind::kShowFeatures);
    std::vector<RecordId> drawings;
    std::vector<RecordId> ids;
    for (const FeatureRecord& feature : records) {
        ids.push_back(feature.GetRecordID());
        // Both lists get one entry for each feature, so equal places belong together. A feature
        // that is not live still takes its place, with no drawing.
        drawings.push_back(GetFeatureDrawingID(feature.GetRecordID()));
    }
    record.SetList1(drawings);
    record.SetList2(ids);
    record.SetBox(worldBox);
    m_notify->Send(PendingNotify{std::move(record)});
}

// ---- undo application of the other targets

void Draw2dDocument::ApplyChange(const RecordChange& change, bool redo) {
    // Undo and redo share one path: the side to restore is picked here, and the cases below need
    // not know the direction.
    const std::shared_ptr<const void>& value = redo ? change.after : change.before;
    const std::shared_ptr<const void>& previous = redo ? change.before : change.after;
    switch (change.target) {
        case ChangeTarget::kFeature:
        case ChangeTarget::kFeatureAdds:
        case ChangeTarget::kFeatureDeletes:
            ApplyFeatureChange(change, redo);
            break;
        case ChangeTarget::kDrawing:
            // A drawing is given both sides, the state it is in and the one it should have, where
            // the other targets need only the new value.
            ApplyDrawingValues(change.id,
                               std::static_pointer_cast<const DrawingFeatureBase>(previous),
                               std::static_pointer_cast<const DrawingFeatureBase>(value));
            break;
        case ChangeTarget::kDrawingOrder:
            ApplyDrawingOrder(std::static_pointer_cast<const std::vector<RecordId>>(value));
            break;
        case ChangeTarget::kLayerTable:
            // A table is immutable once stored, so exchanging the pointer restores it whole.
            // Single differences are not known here, hence the notification that the table was
            // replaced.
            m_layers = std::static_pointer_cast<const LayerFeatureTable>(value);
            NotifyLayer(NotifySubKind::kLayerTableReplaced, kNoRecord, kNoRecord, 0, 0);
            break;
        case ChangeTarget::kColorTable:
            m_colors = std::static_pointer_cast<const ColorFeatureTable>(value);
            NotifySimple(NotifyKind::kColorTable, NotifySubKind::kColorTableReplaced, 0, 0);
            break;
        case ChangeTarget::kLineTypeTable:
            m_lineTypes = std::static_pointer_cast<const LineTypeFeatureTable>(value);
            NotifySimple(NotifyKind::kLineTypeTable, NotifySubKind::kLineTypeTableReplaced, 0, 0);
            break;
        case ChangeTarget::kLineWidthTable:
            m_lineWidths = std::static_pointer_cast<const LineWidthFeatureTable>(value);
            NotifySimple(NotifyKind::kLineWidthTable, NotifySubKind::kLineWidthTableReplaced, 0, 0);
            break;
        case ChangeTarget::kSetting:
            ApplySetting(change.id, std::static_pointer_cast<const FeatureSettingBase>(value), 0);
            break;
        case ChangeTarget::kSettingStyles:
            // For settings, styles and view slots the id of the change is an index into an array,
            // not a record id.
            m_styles[change.id] = std::static_pointer_cast<const FeatureSettingStylesBase>(value);
            NotifySimple(NotifyKind::kCurrentSetting, change.id, 0, 0);
            break;
        case ChangeTarget::kDocumentValues:
            ApplyDocumentValues(std::static_pointer_cast<const DocumentValues>(value), 0);
            break;
        case ChangeTarget::kViewSlot:
            m_viewSlots[static_cast<std::size_t>(change.id)] =
                std::static_pointer_cast<const ViewControlSetting>(value);
            NotifySimple(NotifyKind::kViewSlot, NotifySubKind::kViewSlotStored, change.id, 0);
            break;
        case ChangeTarget::kPlotSetting:
            m_plotSetting = std::static_pointer_cast<const PlotSetting>(value);
            NotifySimple(NotifyKind::kDocumentSetting, NotifySubKind::kPlotSettingChanged, 0, 0);
            break;
        case ChangeTarget::kSelectionFilter:
            m_selectionFilter = std::static_pointer_cast<const SelectionFilter>(value);
            NotifySimple(NotifyKind::kDocumentSetting, NotifySubKind::kSelectionFilterChanged, 0,
                         0);
            break;
        case ChangeTarget::kHatchPattern:
            ApplyHatchPattern(change.id, std::static_pointer_cast<const HatchPatternBase>(value));
            NotifyHatchPattern(NotifySubKind::kHatchPatternRebuilt, kNoRecord, 0);
            break;
        case ChangeTarget::kComponentDefine:
            ApplyComponentDefine(
                change.id, std::static_pointer_cast<const DrawComponent2dFeatureDefine>(value));
            // A null value stands for a definition that did not exist on that side, so undoing its
            // creation is reported as a deletion. A definition that is set is reported as added,
            // also when it replaces an earlier state.
            NotifyComponentDefine(value == nullptr ? NotifySubKind::kComponentDefineDeleted
                                                   : NotifySubKind::kComponentDefineAdded,
                                  change.id, 0);
            break;
    }
}
