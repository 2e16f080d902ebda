// The command manager's selection services: how picks, Select All and Invert
// Selection change the document's selection, or fill the feature group that a
// running command waits for.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/EmbeddedObjectOpener.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/FeatureTrackerBase.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cstdint>
#include <iterator>

using QK2Command::CommandBase;
using QK2Command::FeatureGroupParameterItem;

namespace {

constexpr unsigned kIdsSelectionFilter = 10684;
// "Talwick.Edit.ChangeText", started by a double click on a text.
constexpr unsigned kIdChangeText = 33783;
// The property bar's kind of objects for shape features.
constexpr int kPropertyBarShapeFeatures = 1;
// The arrow keys as the tracker counts them.
constexpr int kVirtualKeyLeft = 37;
constexpr int kVirtualKeyUp = 38;
constexpr int kVirtualKeyRight = 39;
constexpr int kVirtualKeyDown = 40;
// Ids at least a sixteenth as many as the selected features are matched by
// one walk along the selection rather than a search each.
constexpr std::size_t kWalkRatio = 16;

// The document's filter while it is switched on; no filter otherwise.
const SelectionFilter* ActiveFilter(const Draw2dDocument* document) {
    if (document == nullptr || document->GetSelectionFilterMode() != 1) {
        return nullptr;
    }
    return document->GetSelectionFilter();
}

// Key word -1 stands for the whole feature. A feature of which only some part is selected
// therefore counts as not selected here, and a toggling pick adds it whole instead of taking it
// out.
bool IsSelected(const SelectionManager& selection, RecordId id) {
    return selection.IsFeatureSelected(FeatureRecord(id, -1)) != 0;
}

// The ids that are selected as whole features, in order and once each.
std::vector<RecordId> SelectedAmong(const SelectionManager& selection,
                                    const std::vector<RecordId>& ids) {
    // Works on a sorted copy, because both std::unique and the walk below need the ids in
    // ascending order. Callers that gathered their ids from the selection map usually pass them
    // sorted already, so the check saves the sort.
    std::vector<RecordId> wanted = ids;
    if (!std::is_sorted(wanted.begin(), wanted.end())) {
        std::sort(wanted.begin(), wanted.end());
    }
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const SelectedFeatureMap& map = selection.GetSelectedFeatureMap();
    // With 10 ids against 200 selected records, 160 is less than 200 and each id gets its own
    // search. With 20 ids, 320 is not, and one pass over the map does the work. The division of
    // labour relies on the map being ordered by record id.
    if (wanted.size() * kWalkRatio < map.size()) {
        std::erase_if(wanted, [&](RecordId id) { return !IsSelected(selection, id); });
        return wanted;
    }
    std::vector<RecordId> selected;
    auto id = wanted.begin();
    for (auto it = map.begin(); it != map.end() && id != wanted.end();) {
        const FeatureRecord& key = it->first;
        if (*id < key.GetRecordID()) {
            ++id;
        } else if (key.GetRecordID() < *id) {
            ++it;
        } else {
            // Only the map side advances on a match, since one record can have several keys, one
            // for each selected part, and the key with -1 need not be the first of them. The id
            // moves on once a larger record id comes up.
            if (key.GetKeyWord() == -1) {
                selected.push_back(*id);
            }
            ++it;
        }
    }
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    return selected;
}

// The features of the list the document still holds.
std::vector<FeatureLayout> ExistingFeatures(const Draw2dDocument* document,
                                            const std::vector<FeatureLayout>& features) {
    std::vector<FeatureLayout> existing;
    if (document != nullptr) {
        // Asked of the record, not of a value: a plain line has none built.
        existing.reserve(features.size());
        // Keeps the order of the incoming list. Record ids of zero or below are dropped before the
        // document is asked about them, and a null document yields an empty list, so callers only
        // have to test for empty.
        std::copy_if(features.begin(), features.end(), std::back_inserter(existing),
                     [&](const FeatureLayout& feature) {
                         return feature.GetRecordID() > 0 &&
                                document->IsDeletedFeature(feature.GetRecordID()) == 0;
                     });
    }
    return existing;
}

// Select All and Invert fill a group only when it takes any pick shape.
bool TakesWholeDrawing(const FeatureGroupParameterItem* group) {
    // A null group answers false, which lets callers pass the result of GetCurrentFeatureGroup
    // straight in. The masks 0 and 0xFFFF both count as no restriction on the pick shape; a mask
    // with only some bits set refuses.
    return group != nullptr &&
           (group->GetShapeModeMask() == 0 || group->GetShapeModeMask() == 0xFFFF);
}

}  // namespace

// Returns null when no command runs, when the current parameter index is out of range, and when
// the current item is of another type. A result that is not null thus also proves that
// GetActiveCommand is not null and its current index is valid, which the callers below rely on.
FeatureGroupParameterItem* CommandManager::GetCurrentFeatureGroup() const {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return nullptr;
    }
    const int index = command->GetCurrentParameter();
    if (index < 0 || index >= command->GetParameterCount()) {
        return nullptr;
    }
    return dynamic_cast<FeatureGroupParameterItem*>(command->GetCurrentItem(index));
}

// The index is set even when the result is null because the item is no feature group; it is -1
// only when there is no usable view input parameter. DrawMarquee calls this for the index alone.
FeatureGroupParameterItem* CommandManager::GetMarqueeFeatureGroup(int& index) const {
    // The marquee grows from the clicks the view's input parameter took,
    // which need not be the current one (a length typed beside the pick).
    return dynamic_cast<FeatureGroupParameterItem*>(GetViewInputItem(index));
}

// Walks the view's selectable records by handing each id back in to get the next, with kNoRecord
// both starting and ending the walk. The skip predicate may be empty. The result is also empty
// when no document or view is bound, so callers treat empty as nothing to do.
std::vector<FeatureLayout> CommandManager::CollectSelectableFeatures(
    int displayState, const std::function<bool(RecordId)>& skip) const {
    std::vector<FeatureLayout> features;
    if (m_document == nullptr || m_view == nullptr) {
        return features;
    }
    const SelectionFilter* filter = ActiveFilter(m_document);
    RecordId layoutId = kNoRecord;
    // The layout id is passed along through the whole walk and stored with each feature, so it has
    // to be the same variable in both calls and must not be reset inside the loop.
    for (RecordId id = m_view->GetNextSelectableFeatureRecordID(layoutId, kNoRecord, displayState);
         id != kNoRecord;
         id = m_view->GetNextSelectableFeatureRecordID(layoutId, id, displayState)) {
        // The step to the next record is in the loop header, so a skipped feature still moves the
        // walk on. The predicate goes first because it needs only the id, while the filter has to
        // fetch the feature.
        if (skip && skip(id)) {
            continue;
        }
        if (filter != nullptr) {
            const Feature2dBase* feature = m_document->GetFeature(id);
            if (feature == nullptr || filter->IsFeatureSelectable(*m_document, *feature) == 0) {
                continue;
            }
        }
        features.emplace_back(id, layoutId);
    }
    return features;
}

// Mode 0 replaces the selection, mode 2 toggles each picked feature, and other values only add.
// With 3 and 7 selected and 7 and 9 picked, mode 0 leaves 7 and 9, mode 2 leaves 3 and 9, and mode
// 1 would leave 3, 7 and 9. Refuses with 0 while a command runs, for then picks belong to the
// command's parameters; an empty pick also changes nothing, so clearing needs ClearSelection.
int CommandManager::ApplyPickToSelection(Draw2dDocument* document,
                                         const std::vector<FeatureLayout>& features, int shapeMode,
                                         const TqArrayOfGePnt2d& points, int mode) {
    if (document == nullptr || !m_runningCommands.empty() || features.empty()) {
        return 0;
    }
    SelectionManager& selection = *document->GetSelectionManager();
    // The property bar shows the bound document's selection: in another
    // document the same record ids name other features.
    const bool mirror =
        document == m_document && m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar();
    // A shape mode of 0 means the features came from no drawn shape, so the points are dropped.
    // The temporary bound to this reference lives until the method returns.
    const TqArrayOfGePnt2d& shape = shapeMode != 0 ? points : TqArrayOfGePnt2d();
    std::vector<RecordId> unselect;
    std::vector<FeatureLayout> select;
    if (mode == 0) {
        // The pick takes the selection's place in one go.
        if (mirror) {
            // The old ids must be read before SelectFeatures replaces the map. Comparing with the
            // last id alone is enough to list each record once, because the keys of one record
            // stand next to each other in the map.
            for (const auto& [record, layout] : selection.GetSelectedFeatureMap()) {
                if (unselect.empty() || unselect.back() != record.GetRecordID()) {
                    unselect.push_back(record.GetRecordID());
                }
            }
            m_notifyTarget->RemoveFeatureProperties(unselect);
        }
        selection.SelectFeatures(features, shapeMode, shape, 1, 1);
        select = features;
    } else {
        // Features are sorted into the two lists against the selection as it was before the pick.
        // Changing the selection inside this loop would let an early feature affect the answer for
        // a later one.
        for (const FeatureLayout& feature : features) {
            if (!IsSelected(selection, feature.GetRecordID())) {
                select.push_back(feature);
            } else if (mode == 2) {
                unselect.push_back(feature.GetRecordID());
            }
        }
        // Features leave the selection and the property bar before the new ones come in, so the
        // bar is told of removals first and then appends the additions.
        if (!unselect.empty()) {
            selection.UnselectFeatures(unselect, 0);
            if (mirror) {
                m_notifyTarget->RemoveFeatureProperties(unselect);
            }
        }
        if (!select.empty()) {
            selection.SelectFeatures(select, shapeMode, shape, 0, 1);
        }
    }
    if (mirror && !select.empty()) {
        if (const std::vector<FeatureLayout> shown = ExistingFeatures(document, select);
            !shown.empty()) {
            m_notifyTarget->SetFeatureProperties(shown, mode != 0);
        }
    }
    // One notification covers both halves of the change, sent once the selection is final. An
    // adding pick that hits only selected features changes nothing and sends none, yet the method
    // still returns 1.
    if (mode == 0 || !unselect.empty() || !select.empty()) {
        selection.SendSelectionNotify();
        document->UpdateAllFeatures(0);
    }
    return 1;
}

// Narrows the ids to those selected as whole features, so duplicates and unselected ids in the
// list do no harm. Returns 0 without notifying when none is left, and 1 when something was really
// unselected.
int CommandManager::UnselectFeatures(Draw2dDocument* document, const std::vector<RecordId>& ids) {
    if (document == nullptr || !m_runningCommands.empty() || ids.empty()) {
        return 0;
    }
    SelectionManager& selection = *document->GetSelectionManager();
    const std::vector<RecordId> selected = SelectedAmong(selection, ids);
    if (selected.empty()) {
        return 0;
    }
    selection.UnselectFeatures(selected, 1);
    selection.SendSelectionNotify();
    if (document == m_document && m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar()) {
        m_notifyTarget->RemoveFeatureProperties(selected);
    }
    return 1;
}

// Adds to a copy of the group and hands that copy to SetFeatureGroupParameter, so the command's
// own item is changed only through the regular setter. A nonzero add toggles the features against
// those held; zero puts them in place of the group's content. Returns 0 if the index is out of
// range or names no feature group.
int CommandManager::AddFeatureGroupValues(int index, const std::vector<FeatureLayout>& features,
                                          int shapeMode, const TqArrayOfGePnt2d& points, int add,
                                          bool execute, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    const auto* group =
        dynamic_cast<const FeatureGroupParameterItem*>(command->GetCurrentItem(index));
    if (group == nullptr) {
        return 0;
    }
    FeatureGroupParameterItem copy;
    copy.Copy(*group);
    copy.AddFeatures(features,
                     add != 0 ? QK2Command::kGroupPickToggle : QK2Command::kGroupPickReplace,
                     shapeMode, shapeMode != 0 ? points : TqArrayOfGePnt2d());
    return SetFeatureGroupParameter(index, copy, execute, selectNext);
}

// A null document stands for the bound one, and another document is refused because the features
// are enumerated through the bound view. While a command runs the features fill its current group;
// otherwise they replace the selection. In both cases an empty drawing, or one where the filter
// rejects everything, returns 0 and leaves what was held.
int CommandManager::SelectAllFeatures(Draw2dDocument* document) {
    if (document == nullptr) {
        document = m_document;
    }
    if (!m_runningCommands.empty()) {
        ClearMarquee();
        CommandBase* command = GetActiveCommand();
        if (document != m_document || !TakesWholeDrawing(GetCurrentFeatureGroup())) {
            return 0;
        }
        // The command pointer needs no test here: without a command GetCurrentFeatureGroup returns
        // null and the check above has already returned.
        const int index = command->GetCurrentParameter();
        const std::vector<FeatureLayout> features =
            CollectSelectableFeatures(GetParameterDisplayStateMode(index), {});
        if (features.empty()) {
            return 0;
        }
        return AddFeatureGroupValues(index, features, 0, TqArrayOfGePnt2d(), 0, true, true);
    }
    // The bound view is the one the user looks at, on the document in front.
    if (document != m_document) {
        return 0;
    }
    ClearMarquee();
    const std::vector<FeatureLayout> features =
        CollectSelectableFeatures(m_inputOptions.selectionDisplayStateMode ? 1 : 0, {});
    if (features.empty()) {
        return 0;
    }
    return ApplyPickToSelection(document, features, 0, TqArrayOfGePnt2d(), 0);
}

// Collects every selectable feature not held now and puts the result in place of the group or the
// selection. With 1 to 5 selectable and 2 and 4 selected, it leaves 1, 3 and 5. Starting from
// nothing held, this is the same as Select All, so it is passed on to SelectAllFeatures.
int CommandManager::InvertSelection() {
    if (m_document == nullptr || m_view == nullptr) {
        return 0;
    }
    ClearMarquee();
    if (!m_runningCommands.empty()) {
        FeatureGroupParameterItem* group = GetCurrentFeatureGroup();
        if (!TakesWholeDrawing(group)) {
            return 0;
        }
        if (group->GetFeatureCount() == 0) {
            return SelectAllFeatures(m_document);
        }
        const int index = GetActiveCommand()->GetCurrentParameter();
        const QK2Command::FeatureRecordMap& held = group->GetFeatureMap();
        const std::vector<FeatureLayout> features = CollectSelectableFeatures(
            GetParameterDisplayStateMode(index),
            [&](RecordId id) { return held.Contains(FeatureRecord(id, -1)); });
        // Here the group already holds everything that can be picked. AddFeatureGroupValues is no
        // use for an empty result, so the parameter is cleared directly.
        if (features.empty()) {
            return ClearParameterValue(index, false);
        }
        return AddFeatureGroupValues(index, features, 0, TqArrayOfGePnt2d(), 0, true, true);
    }
    const SelectionManager& selection = *m_document->GetSelectionManager();
    if (selection.IsSelectionEmpty() != 0) {
        return SelectAllFeatures(m_document);
    }
    // The selected ids in order, searched without walking the selection's
    // tree once a feature.
    std::vector<RecordId> selectedIds;
    // The ids come out ascending because the map is ordered by record id, which the binary search
    // below requires. Features selected only by a part are left out, so inverting picks them up as
    // whole features.
    selectedIds.reserve(selection.GetSelectedFeatureMap().size());
    for (const auto& [record, layout] : selection.GetSelectedFeatureMap()) {
        if (record.GetKeyWord() == -1) {
            selectedIds.push_back(record.GetRecordID());
        }
    }
    const std::vector<FeatureLayout> features = CollectSelectableFeatures(
        m_inputOptions.selectionDisplayStateMode ? 1 : 0, [&](RecordId id) {
            return std::binary_search(selectedIds.begin(), selectedIds.end(), id);
        });
    if (!features.empty()) {
        return ApplyPickToSelection(m_document, features, 0, TqArrayOfGePnt2d(), 0);
    }
    // Everything selectable is selected already: inverting leaves nothing.
    std::vector<RecordId> selected;
    for (const auto& [record, layout] : selection.GetSelectedFeatureMap()) {
        selected.push_back(record.GetRecordID());
    }
    return UnselectFeatures(m_document, selected);
}

// Mirrors the conditions under which SelectAllFeatures and InvertSelection act: a bound view, and
// either no running command or a current group that takes any pick shape. Whether there is
// anything to select is not tested.
bool CommandManager::CanSelectAllFeatures() const {
    if (m_view == nullptr) {
        return false;
    }
    return m_runningCommands.empty() || TakesWholeDrawing(GetCurrentFeatureGroup());
}

// The filter dialog thins out what is already held, so it is offered only when there is something
// to thin: features in the running command's current group, or a selection when idle.
bool CommandManager::CanShowSelectionFilterDialog() const {
    if (!m_runningCommands.empty()) {
        const FeatureGroupParameterItem* group = GetCurrentFeatureGroup();
        return group != nullptr && group->GetFeatureCount() > 0;
    }
    return m_document != nullptr && m_document->GetSelectionManager()->IsSelectionEmpty() == 0;
}

int CommandManager::ShowLayerTable() {
    return m_notifyTarget != nullptr ? m_notifyTarget->ShowLayerTable() : 0;
}

// Passes on only those features the document still holds. A result of 1 means that there was a
// property bar and a list to handle; it is returned even if every feature in the list has since
// been deleted and the bar was not called.
int CommandManager::ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show) {
    if (m_notifyTarget == nullptr || !m_notifyTarget->HasPropertyBar() || features.empty()) {
        return 0;
    }
    if (const std::vector<FeatureLayout> existing = ExistingFeatures(m_document, features);
        !existing.empty()) {
        m_notifyTarget->ShowFeatureProperties(existing, show);
    }
    return 1;
}

// ---- idle selection

struct CommandManager::IdlePick {
    // In world units, converted from the snap box size in client pixels, so the pick reach stays
    // the same on screen at any zoom.
    double aperture = 0.0;
    int displayState = 0;
    // Borrowed from the document; null while the document's filter is switched off, which means no
    // filtering.
    const SelectionFilter* filter = nullptr;
};

// A result of true also guarantees that the document and the view are bound, so callers use both
// without testing them again. On false the pick keeps its defaults.
bool CommandManager::GetIdlePick(IdlePick& pick) const {
    if (m_document == nullptr || m_view == nullptr) {
        return false;
    }
    pick.aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);
    pick.displayState = m_inputOptions.selectionDisplayStateMode ? 1 : 0;
    pick.filter = ActiveFilter(m_document);
    return true;
}

// Returns 1 only when a selection was really dropped. EscapeSelection depends on this to tell
// whether Esc had an effect or should go on to the command bar.
int CommandManager::ClearSelection(Draw2dDocument* document) {
    if (document == nullptr || !m_runningCommands.empty()) {
        return 0;
    }
    SelectionManager& selection = *document->GetSelectionManager();
    if (selection.IsSelectionEmpty() != 0) {
        return 0;
    }
    selection.UnselectAll(1);
    selection.SendSelectionNotify();
    if (document == m_document && m_notifyTarget != nullptr && m_notifyTarget->HasPropertyBar()) {
        m_notifyTarget->ClearFeatureProperties();
    }
    return 1;
}

// Wraps a single click as a point pick, so that the selection records the clicked point along with
// the feature. Mode has the same meaning as in ApplyPickToSelection.
int CommandManager::SelectPickedFeature(Draw2dDocument* document, const FeatureLayout& picked,
                                        const TqGePnt2d& point, int mode) {
    TqArrayOfGePnt2d points;
    points.Add(point);
    return ApplyPickToSelection(document, {picked}, SelectionManager::kShapePoint, points, mode);
}

// Handles a press while no command runs, in a fixed order: a growing marquee first, then the
// tracker of the current selection, then a plain pick. A press that hits nothing becomes the first
// marquee point. The right button passes marqueeAllowed as false, so it neither starts a marquee
// nor puts down a tracked handle.
void CommandManager::SelectAtPoint(const TqGePnt2d& world, unsigned keyFlags, bool marqueeAllowed) {
    IdlePick pick;
    if (!GetIdlePick(pick)) {
        return;
    }
    const bool shift = (keyFlags & kShift) != 0;
    const int mode = shift ? 2 : 0;
    SelectionManager& selection = *m_document->GetSelectionManager();
    if (m_marqueeActive && !m_marqueePoints.IsEmpty()) {
        // Cleared before the pick, so a marquee that catches nothing still ends with an empty
        // selection. With Shift the old selection stays and the caught features are toggled.
        if (!shift) {
            ClearSelection(m_document);
        }
        const int shape = m_inputOptions.selectionShapeMode;
        if (shape != SelectionManager::kShapeRectangle && shape != SelectionManager::kShapeLine) {
            // A polygon or polyline grows by every click until it is finished.
            AddMarqueePoint(world);
            return;
        }
        // Copied by value, because ClearMarquee below empties the array and the point is still
        // needed afterwards for the selection's shape points.
        const TqGePnt2d first = m_marqueePoints.First();
        std::vector<FeatureLayout> picked;
        const int count =
            shape == SelectionManager::kShapeRectangle
                ? selection.PickByRectangle(*m_view, first, world, m_inputOptions.selectionPartMode,
                                            m_inputOptions.selectionSideMode, pick.displayState,
                                            pick.filter, picked, 0)
                : selection.PickByLine(*m_view, first, world, pick.displayState, pick.filter,
                                       picked, 0);
        ClearMarquee();
        if (count > 0) {
            TqArrayOfGePnt2d points;
            points.Add(first);
            points.Add(world);
            ApplyPickToSelection(m_document, picked, shape, points, mode);
        }
        return;
    }
    if (FeatureTrackerBase* tracker = GetFeatureTracker(); tracker != nullptr) {
        if (tracker->IsTracking()) {
            // The press after a handle was grabbed puts it down; the right
            // button leaves the track alone.
            if (marqueeAllowed) {
                UpdateTrackerCursor(false);
                // EndTrack can change the selection and with it the tracker. The pointer is used
                // again only if it is still the current tracker.
                if (tracker->EndTrack(*m_view, m_cursorWorldPoint) != 0 &&
                    GetFeatureTracker() == tracker) {
                    std::vector<std::uint32_t> completed;
                    tracker->OnTrackCompleted(completed);
                }
            }
            return;
        }
        // A negative result is a miss. Without Shift any hit starts tracking; with Shift a hit on
        // a handle selects that handle, while a hit on the feature's body falls through to the
        // pick below and is toggled there.
        const int handle =
            tracker->HitTest(*m_view, QPointF(m_cursorClientPoint), m_inputOptions.snapBoxSize, 1);
        // The tracker also answers a hit on a selected feature off its
        // handles; that is no handle to pick, and Shift toggles the feature
        // as on any other.
        QRectF handleRect;
        const bool onHandle =
            handle >= 0 && tracker->GetHandleClientRect(*m_view, handle, handleRect);
        if (handle >= 0 && !shift) {
            // Remembered for the release: OnIdleLButtonUp cancels a track that began on the body
            // and was not dragged, but keeps one that began on a handle.
            m_trackerBodyGrabbed = !onHandle;
            tracker->BeginTrack(*m_view, m_cursorClientPoint, m_inputOptions.snapBoxSize);
            return;
        }
        if (onHandle) {
            tracker->SelectHandle(*m_view, handle);
            return;
        }
    }
    if (!shift) {
        ClearSelection(m_document);
    }
    FeatureLayout picked;
    if (selection.PickByPoint(*m_view, world, pick.aperture, pick.displayState, 0, 0xFFFFFFFFu,
                              pick.filter, picked, 0) == 0) {
        if (marqueeAllowed) {
            AddMarqueePoint(world);
        }
        return;
    }
    // The click's own modifier state: the one the user pressed with it.
    if ((keyFlags & (kShift | kControl)) == (kShift | kControl)) {
        // Shift and Ctrl together take the layer of the clicked feature instead of selecting it.
        // As Shift is held, the selection was not cleared above and stays as it was.
        SetCurrentLayerFromFeature(m_document->GetFeature(picked.GetRecordID()));
        return;
    }
    SelectPickedFeature(m_document, picked, world, mode);
}

// Closes a polygon or polyline marquee and picks with its points, for the running command's group
// or for the idle selection. Returns 0 only when no marquee is active; 1 tells the caller that the
// input was meant for the marquee, even if the shape is one that ends by its second click and
// nothing was done.
int CommandManager::FinishMarquee() {
    if (!m_marqueeActive) {
        return 0;
    }
    // As the keyboard stood when the finishing input arrived.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    // Either modifier makes the pick toggle here, unlike a click, where Shift alone decides.
    // Without one the pick replaces what is held.
    const int mode = (held & (Qt::ShiftModifier | Qt::ControlModifier)) != 0 ? 2 : 0;
    // The pick may run a step that drops the marquee: work on a copy.
    const TqArrayOfGePnt2d points = m_marqueePoints;
    if (!m_runningCommands.empty()) {
        int index = -1;
        if (GetMarqueeFeatureGroup(index) == nullptr) {
            return 1;
        }
        const int shape = GetParameterSelectionShapeMode(index);
        if (shape != SelectionManager::kShapePolygon && shape != SelectionManager::kShapePolyline) {
            return 1;
        }
        ClearMarquee();
        PickFeatureGroupByShape(index, shape, points, mode, mode == 0, mode == 0);
    } else {
        const int shape = m_inputOptions.selectionShapeMode;
        IdlePick pick;
        if ((shape != SelectionManager::kShapePolygon &&
             shape != SelectionManager::kShapePolyline) ||
            !GetIdlePick(pick)) {
            // A rectangle or a line ends with its second click.
            return 1;
        }
        SelectionManager& selection = *m_document->GetSelectionManager();
        std::vector<FeatureLayout> picked;
        const int count =
            shape == SelectionManager::kShapePolygon
                ? selection.PickByPolygon(*m_view, points, m_inputOptions.selectionPartMode,
                                          m_inputOptions.selectionSideMode, pick.displayState,
                                          pick.filter, picked, 0)
                : selection.PickByPolyline(*m_view, points, pick.displayState, pick.filter, picked,
                                           0);
        ClearMarquee();
        if (count > 0) {
            ApplyPickToSelection(m_document, picked, shape, points, mode);
        }
    }
    RestoreView();
    DrawOverlay(GetActiveViewWnd(), nullptr);
    return 1;
}

// Draws the marquee from its fixed points to the cursor. It expects to be called between BeginDraw
// and EndDraw of the view, as OnMouseMove does, and draws nothing while a zoom or pan mode is on.
int CommandManager::DrawMarquee() {
    if (m_view == nullptr || GetViewCommandMode() != 0 || !m_marqueeActive ||
        m_marqueePoints.IsEmpty()) {
        return 0;
    }
    int shape = m_inputOptions.selectionShapeMode;
    int part = m_inputOptions.selectionPartMode;
    if (GetActiveCommand() != nullptr) {
        // A running command has its own pick shape and part mode for the parameter that takes the
        // view's clicks, so these override the idle options.
        int index = -1;
        GetMarqueeFeatureGroup(index);
        shape = GetParameterSelectionShapeMode(index);
        part = GetParameterSelectionPartMode(index);
    }
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(m_marqueePoints.Length()) + 1);
    // The points are kept in world coordinates and converted at each drawing, so the marquee stays
    // on the same places of the drawing when the view is zoomed or panned between clicks.
    for (const TqGePnt2d& world : m_marqueePoints) {
        QPoint client;
        ConvertPointWorldToClient(world, client);
        points.push_back(client);
    }
    // True while exactly one corner is fixed and the cursor serves as the other. Polygons and
    // polylines instead take the cursor as one more, provisional point after those clicked; it is
    // not stored in the marquee.
    const bool twoPoint = points.size() == 1;
    switch (shape) {
        case SelectionManager::kShapeRectangle:
            if (twoPoint) {
                m_view->DrawRectangleMarquee(points.front(), m_cursorClientPoint, part);
            }
            break;
        case SelectionManager::kShapeLine:
            if (twoPoint) {
                m_view->DrawLineMarquee(points.front(), m_cursorClientPoint);
            }
            break;
        case SelectionManager::kShapePolygon:
            points.push_back(m_cursorClientPoint);
            m_view->DrawPolygonMarquee(points, part);
            break;
        case SelectionManager::kShapePolyline:
            points.push_back(m_cursorClientPoint);
            m_view->DrawPolylineMarquee(points);
            break;
        default:
            break;
    }
    return 1;
}

// Opens an embedded object when it was picked as a whole, starts the text change for a text, and
// ignores any other feature. The pick is made afresh at the cursor with the same reach and filter
// as a click, so it does not depend on what is selected.
void CommandManager::OnIdleDoubleClick() {
    IdlePick pick;
    if (!GetIdlePick(pick)) {
        return;
    }
    FeatureLayout picked;
    if (m_document->GetSelectionManager()->PickByPoint(*m_view, m_cursorWorldPoint, pick.aperture,
                                                       pick.displayState, 0, 0xFFFFFFFFu,
                                                       pick.filter, picked, 0) == 0) {
        return;
    }
    const Feature2dBase* feature = m_document->GetFeature(picked.GetRecordID());
    if (feature != nullptr && feature->GetFeatureType() == kFeatureOleObject &&
        picked.GetKeyWord() == -1) {
        OpenEmbeddedObject(picked.GetRecordID());
        return;
    }
    if (feature == nullptr || feature->GetFeatureType() != kFeatureText) {
        return;
    }
    // The text must be selected before the command is posted, because ApplyPickToSelection refuses
    // once a command is running. Mode 0 makes the text the only selected feature.
    SelectPickedFeature(m_document, picked, m_cursorWorldPoint, 0);
    if (m_notifyTarget != nullptr) {
        m_notifyTarget->PostCommand(kIdChangeText);
    }
}

// Only a result of 1 from the opener counts as success. Otherwise the error value serves as the id
// of the message text, whose placeholder takes the object's MIME type, or an empty string if the
// record is no such object.
int CommandManager::OpenEmbeddedObject(RecordId id) {
    if (m_document == nullptr) {
        return 0;
    }
    unsigned error = 0;
    if (QK2Command::EmbeddedObjectOpener::Instance().Open(*m_document, id, error) == 1) {
        return 1;
    }
    const auto* object = dynamic_cast<const OleObject2dFeature*>(m_document->GetFeature(id));
    ShowMessageBox(LoadResString(error).arg(object != nullptr ? object->GetMimeType() : QString()),
                   platform::mb::kOk);
    return 0;
}

// Gives an id only when the selection is exactly one entry, selected as a whole, and of the
// embedded object type. Everything else, an unbound document included, yields kNoRecord.
RecordId CommandManager::GetSelectedEmbeddedObject() const {
    const SelectionManager* selection =
        m_document != nullptr ? m_document->GetSelectionManager() : nullptr;
    if (selection == nullptr) {
        return kNoRecord;
    }
    std::vector<FeatureLayout> features;
    selection->GetSelectedFeatureList(features);
    if (features.size() != 1 || features.front().GetKeyWord() != -1 ||
        m_document->GetFeatureType(features.front().GetRecordID()) != kFeatureOleObject) {
        return kNoRecord;
    }
    return features.front().GetRecordID();
}

void CommandManager::ShowSelectionFilterDialog() {
    if (m_notifyTarget == nullptr || m_document == nullptr) {
        return;
    }
    // A local filter, filled in by the sheet and applied once to what is held now. Closing the
    // sheet with anything but OK leaves the selection or group untouched.
    SelectionFilter filter;
    if (m_notifyTarget->RunSelectionFilterSheet(LoadResString(kIdsSelectionFilter), m_document,
                                                filter) != platform::kIdOk) {
        return;
    }
    filter.SetSelectionFilterMode(1);
    ApplySelectionFilter(&filter);
}

// While a command runs, the filter goes to its current group; otherwise it thins the selection.
// Features pass or fail whole, and the result is 0 when none had to go.
int CommandManager::ApplySelectionFilter(const SelectionFilter* filter) {
    if (filter == nullptr || m_document == nullptr) {
        return 0;
    }
    if (const CommandBase* command = GetActiveCommand()) {
        return ApplySelectionFilterToGroup(command->GetCurrentParameter(), filter);
    }
    // Rejected ids are gathered first and unselected afterwards, since unselecting changes the
    // very map this loop walks. Testing only the last id avoids duplicates, as keys of one record
    // are adjacent.
    std::vector<RecordId> rejected;
    for (const auto& [record, layout] :
         m_document->GetSelectionManager()->GetSelectedFeatureMap()) {
        const Feature2dBase* feature = m_document->GetFeature(record.GetRecordID());
        if (feature != nullptr && filter->IsFeatureSelectable(*m_document, *feature) == 0 &&
            (rejected.empty() || rejected.back() != record.GetRecordID())) {
            rejected.push_back(record.GetRecordID());
        }
    }
    return rejected.empty() ? 0 : UnselectFeatures(m_document, rejected);
}

// Fills the property bar from the current selection, replacing its content. Returns 0 and leaves
// the bar alone while a command runs, when nothing is selected, or when the bar already shows
// shape features.
int CommandManager::ShowSelectionProperties() {
    if (!m_runningCommands.empty() || m_document == nullptr || m_notifyTarget == nullptr ||
        !m_notifyTarget->HasPropertyBar() ||
        m_document->GetSelectionManager()->IsSelectionEmpty() != 0 ||
        m_notifyTarget->GetPropertyBarShownKind() == kPropertyBarShapeFeatures) {
        return 0;
    }
    std::vector<FeatureLayout> selected;
    m_document->GetSelectionManager()->GetSelectedFeatureList(selected);
    const std::vector<FeatureLayout> existing = ExistingFeatures(m_document, selected);
    if (existing.empty()) {
        return 0;
    }
    m_notifyTarget->SetFeatureProperties(existing, false);
    return 1;
}

// Lets a handle be moved in two ways: by press, drag and release, which ends the track here, or by
// click, move and click, where the track stays open and SelectAtPoint ends it at the next press.
void CommandManager::OnIdleLButtonUp() {
    FeatureTrackerBase* tracker = GetFeatureTracker();
    if (tracker == nullptr || !tracker->IsTracking() || m_view == nullptr) {
        return;
    }
    ResetSnap();
    UpdateTrackerCursor(false);
    // Released without a move, a grabbed handle goes with the pointer until
    // the next press. The selection itself moves only while dragged: a
    // plain click on it must not make the next click elsewhere a move.
    if (!tracker->IsDragging()) {
        if (m_trackerBodyGrabbed) {
            tracker->CancelTrack(*m_view);
        }
        return;
    }
    if (tracker->EndTrack(*m_view, m_cursorWorldPoint) != 0 && GetFeatureTracker() == tracker) {
        std::vector<std::uint32_t> completed;
        tracker->OnTrackCompleted(completed);
    }
    // The tracker is asked for again because completing the track may have replaced or removed it,
    // or unbound the view. The new one sets the cursor for what now lies under the pointer.
    if (FeatureTrackerBase* after = GetFeatureTracker(); after != nullptr && m_view != nullptr) {
        after->SetCursor(*m_view, m_inputOptions.snapBoxSize, 1);
    }
}

// Returns true when the tracker took the key. On false OnKeyDown pans the view instead, which
// happens with no tracker, with nudging switched off, during a track, and for keys other than the
// arrows.
bool CommandManager::NudgeSelection(int key, int repeatCount) {
    FeatureTrackerBase* tracker = GetFeatureTracker();
    if (tracker == nullptr || tracker->IsTracking() || m_view == nullptr ||
        !m_inputOptions.nudgeEnabled) {
        return false;
    }
    int virtualKey = 0;
    switch (key) {
        case Qt::Key_Left:
            virtualKey = kVirtualKeyLeft;
            break;
        case Qt::Key_Up:
            virtualKey = kVirtualKeyUp;
            break;
        case Qt::Key_Right:
            virtualKey = kVirtualKeyRight;
            break;
        case Qt::Key_Down:
            virtualKey = kVirtualKeyDown;
            break;
        default:
            return false;
    }
    tracker->Nudge(*m_view, virtualKey, repeatCount, m_inputOptions.nudgeMode,
                   m_inputOptions.nudgeSteps);
    return true;
}

// Returns true when Esc is used up. A track in progress is cancelled first and the selection is
// kept, so it takes a second Esc to drop that. False, returned while a command runs or when
// nothing was selected, makes OnEscape bring the command bar forward.
bool CommandManager::EscapeSelection() {
    if (FeatureTrackerBase* tracker = GetFeatureTracker();
        tracker != nullptr && tracker->IsTracking()) {
        if (m_view != nullptr) {
            tracker->CancelTrack(*m_view);
            m_view->InvalidateView();
        }
        RefreshCursor();
        return true;
    }
    if (!GetActiveCommandIdentifier().isEmpty() || m_document == nullptr) {
        return false;
    }
    if (m_view == nullptr) {
        // Nothing is shown to clear the selection in; the command bar stays.
        return true;
    }
    FeatureTrackerBase* tracker = GetFeatureTracker();
    // Has to be tested before the selection is cleared, since the handles go with it. If the
    // pointer was on one, the cursor still has the handle's shape and needs refreshing afterwards.
    const bool onHandle =
        tracker != nullptr && tracker->HitTest(*m_view, QPointF(m_cursorClientPoint),
                                               m_inputOptions.snapBoxSize, 1) != -1;
    if (ClearSelection(m_document) == 0) {
        return false;
    }
    if (onHandle) {
        RefreshCursor();
    }
    return true;
}

// Sets the pointer shape without waiting for a mouse move. The tracker gets the first say, and the
// arrow is the fallback when it has no shape to set or there is no tracker. Does nothing without a
// host window or outside the pick state.
void CommandManager::RefreshCursor() {
    Draw2dViewHost* host = m_view != nullptr ? m_view->GetHWnd() : nullptr;
    if (host == nullptr || !IsFeaturePickState()) {
        return;
    }
    FeatureTrackerBase* tracker = GetFeatureTracker();
    if (tracker != nullptr && tracker->IsTracking()) {
        // A drag keeps the shape of the handle it took.
        return;
    }
    if (tracker != nullptr) {
        // The handle under the pointer as it is now, not where it was last
        // pressed.
        if (m_cursorKnown) {
            tracker->HitTest(*m_view, QPointF(m_cursorClientPoint), m_inputOptions.snapBoxSize, 1);
        }
        if (tracker->SetCursor(*m_view, m_inputOptions.snapBoxSize, 1) != 0) {
            return;
        }
    }
    host->SetCursorShape(Qt::ArrowCursor);
}
