// The command manager's view picks: a click or a marquee in the drawing view
// becomes the value of the feature item the running command waits for. Each
// pick changes a copy of the current item and hands it to the item's setter,
// which asks the command and puts the old value back when it refuses.

#include "commands/framework/CommandManager.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/DrawComponentParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/ParameterModifierBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"

#include <memory>
#include <vector>

using QK2Command::CommandBase;
using QK2Command::FeatureGroupParameterItem;
using QK2Command::ParameterItemBase;

namespace {

// The document's filter while it is switched on; no filter otherwise.
const SelectionFilter* PickFilter(const Draw2dDocument& document) {
    return document.GetSelectionFilterMode() == 1 ? document.GetSelectionFilter() : nullptr;
}

// Compares record ids only and stops at the first sequence that has the id.
// RemoveLastSequenceFeature calls it once the list is already shortened, so a hit means another
// pick of the same record is still there.
bool HoldsRecord(const QK2Command::FeatureSequenceListParameterItem& list, RecordId id) {
    for (int k = 0; k < list.GetSequenceCount(); ++k) {
        if (list.GetSequence(k)->ContainsFeature(id)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Null while no view is attached, so callers have to test the result.
Draw2dViewHost* CommandManager::GetActiveViewWnd() const {
    return m_view != nullptr ? m_view->GetHWnd() : nullptr;
}

// Returns 1 when the click was used up, which for a group includes a click on empty space that
// only adds a marquee point. 0 means that no item took the click or, for some item types, that
// nothing was hit or the value was refused.
int CommandManager::PickFeatureAtPoint(const TqGePnt2d& world, int add) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || m_view == nullptr || m_document == nullptr) {
        return 0;
    }
    // The same item as the click's point input takes the pick: a waiting
    // modifier's, else the command's view-input parameter, which need not
    // be the current one.
    if (command->IsModifierInputPending()) {
        // While a modifier waits, the click belongs to it alone: an item of another type than a
        // feature gives 0 here and does not fall through to the command's own parameters.
        const int index = command->GetActiveModifier()->GetViewInputItemIndex();
        return command->GetModifierItemType(index) == QK2Command::kItemFeature
                   ? PickModifierFeature(index, world)
                   : 0;
    }
    // GetViewInputItem fills index along with the item; everything below addresses the parameter
    // by that index, since the item pointer may not outlive a command step.
    int index = -1;
    const ParameterItemBase* item = GetViewInputItem(index);
    if (item == nullptr) {
        return 0;
    }
    // The snap box is a size on screen. Converting it to world units on each click keeps the catch
    // area equally large for the user at any zoom.
    const double aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);
    const int displayState = m_inputOptions.selectionDisplayStateMode ? 1 : 0;
    FeatureLayout picked;
    switch (item->GetType()) {
        case QK2Command::kItemFeature:
            return PickFeatureParameter(index, world);
        case QK2Command::kItemFeatureList:
            return PickFeatureListParameter(index, world, false);
        case QK2Command::kItemFeatureSequence:
            return PickFeatureSequenceParameter(index, world, false);
        case QK2Command::kItemFeatureSequenceList:
            if (m_document->GetSelectionManager()->PickByPoint(
                    *m_view, world, aperture, displayState, 0, GetParameterFeatureMask(index),
                    PickFilter(*m_document), picked, 0) == 0) {
                return 0;
            }
            // The result is dropped on purpose of the return value: once a feature was hit, the
            // click counts as used even if the command refuses the pick.
            AddFeatureToSequenceList(index, picked, world, false);
            return 1;
        // Only the group leaves the switch; the rest of the method deals with plain clicks, added
        // clicks and marquee points for it.
        case QK2Command::kItemFeatureGroup:
            break;
        default:
            return 0;
    }

    // A plain click (or an item that only replaces) starts the group afresh.
    const auto* group = static_cast<const FeatureGroupParameterItem*>(item);
    // Forcing add to 0 matters further down as well. With an item that replaces, a click with add
    // = 1 clears the group, and execute then becomes true just as for a plain click.
    if (group->GetAddMode() == QK2Command::kGroupReplacesPicks || add == 0) {
        add = 0;
        if (!group->IsEmpty()) {
            // The group pointer must not be used after this call until it has been fetched again,
            // because the step may have destroyed the command that owns it.
            ClearParameterValue(index, false);
            // Clearing ran the command's step, which may have ended it.
            group =
                command == GetActiveCommand()
                    ? dynamic_cast<const FeatureGroupParameterItem*>(command->GetCurrentItem(index))
                    : nullptr;
            if (group == nullptr) {
                // The command has ended or the item is no longer a group. The click has already
                // had its effect by clearing, so it is reported as used.
                return 1;
            }
        }
    }
    // Passed on as both execute and selectNext: a plain pick runs the command's step and may move
    // on, while an added pick only joins the collection and leaves the parameter open for more.
    const bool execute = add == 0;
    // With a marquee under way the point pick below is not tried at all, so a polygon or polyline
    // corner may lie on top of a feature without picking it.
    if (m_marqueeActive && !m_marqueePoints.IsEmpty()) {
        const int shape = GetParameterSelectionShapeMode(index);
        if (shape == SelectionManager::kShapeRectangle || shape == SelectionManager::kShapeLine) {
            // A rectangle or line is complete with its second click: the first stored marquee
            // point and this click are the two corners or ends.
            TqArrayOfGePnt2d corners;
            corners.Add(m_marqueePoints[0]);
            corners.Add(world);
            PickFeatureGroupByShape(index, shape, corners, add, execute, execute);
            ClearMarquee();
            return 1;
        }
    } else if ((group->GetShapeModeMask() & SelectionManager::kShapePoint) != 0 &&
               m_document->GetSelectionManager()->PickByPoint(
                   *m_view, world, aperture, displayState, 0, GetParameterFeatureMask(index),
                   PickFilter(*m_document), picked, 0) != 0) {
        // A single hit is wrapped as a list of one feature with one point, so it takes the same
        // route into the group as the catch of a marquee.
        TqArrayOfGePnt2d at;
        at.Add(world);
        AddFeatureGroupValues(index, {picked}, SelectionManager::kShapePoint, at, add, execute,
                              execute);
        return 1;
    }
    // Empty space, or a point of a polygon or polyline marquee.
    AddMarqueePoint(world);
    return 1;
}

int CommandManager::PickFeatureParameter(int index, const TqGePnt2d& world) {
    const CommandBase* command = GetActiveCommand();
    // The cast also yields null when the item at this index has another type, so one test covers
    // both a missing command and a wrong index.
    const auto* item =
        command != nullptr
            ? dynamic_cast<const QK2Command::FeatureParameterItem*>(command->GetCurrentItem(index))
            : nullptr;
    if (item == nullptr || m_view == nullptr || m_document == nullptr) {
        return 0;
    }
    FeatureLayout picked;
    if (m_document->GetSelectionManager()->PickByPoint(
            *m_view, world, m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize),
            GetParameterDisplayStateMode(index), item->IsPickOption() ? 1 : 0,
            GetParameterFeatureMask(index), PickFilter(*m_document), picked, 0) != 0) {
        // The setter's answer is handed back, so 0 here can also mean that the feature was hit but
        // refused.
        return SetFeatureValue(index, picked, world, true);
    }
    // Clicking empty space empties the parameter.
    return ClearParameterValue(index, true);
}

// Only queries the view and changes no parameter. The null tests must stay in front of the pick,
// which dereferences both the view and the document. Use picked only when the result is true.
bool CommandManager::PickFeatureForParameter(int index, const TqGePnt2d& world,
                                             FeatureLayout& picked) const {
    return GetActiveCommand() != nullptr && m_view != nullptr && m_document != nullptr &&
           m_document->GetSelectionManager()->PickByPoint(
               *m_view, world, m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize),
               GetParameterDisplayStateMode(index), 0, GetParameterFeatureMask(index),
               PickFilter(*m_document), picked, 0) != 0;
}

// A miss leaves the list as it is, unlike PickFeatureParameter, where clicking empty space empties
// the value.
int CommandManager::PickFeatureListParameter(int index, const TqGePnt2d& world, bool selectNext) {
    FeatureLayout picked;
    if (!PickFeatureForParameter(index, world, picked)) {
        return 0;
    }
    return AddFeatureListValue(index, picked, world, selectNext);
}

// As with the list, a miss keeps the picks made so far; a hit goes to the end of the sequence.
int CommandManager::PickFeatureSequenceParameter(int index, const TqGePnt2d& world,
                                                 bool selectNext) {
    FeatureLayout picked;
    if (!PickFeatureForParameter(index, world, picked)) {
        return 0;
    }
    return AddFeatureSequenceValue(index, picked, world, selectNext);
}

// Turns a finished marquee into group picks. The points are in world coordinates, and their order
// matters for the rectangle and the line, which read only the first two.
int CommandManager::PickFeatureGroupByShape(int index, int shape, const TqArrayOfGePnt2d& points,
                                            int add, bool execute, bool selectNext) {
    if (GetActiveCommand() == nullptr || m_view == nullptr || m_document == nullptr) {
        return 0;
    }
    const int part = GetParameterSelectionPartMode(index);
    const int side = GetParameterSelectionSideMode(index);
    const int displayState = GetParameterDisplayStateMode(index);
    const SelectionFilter* filter = PickFilter(*m_document);
    SelectionManager& selection = *m_document->GetSelectionManager();
    // Two corners or ends; a shorter marquee catches nothing.
    const bool twoPoints = points.Length() >= 2;
    std::vector<FeatureLayout> picked;
    switch (shape) {
        case SelectionManager::kShapeRectangle:
            if (twoPoints) {
                selection.PickByRectangle(*m_view, points[0], points[1], part, side, displayState,
                                          filter, picked, 0);
            }
            break;
        case SelectionManager::kShapePolygon:
            selection.PickByPolygon(*m_view, points, part, side, displayState, filter, picked, 0);
            break;
        case SelectionManager::kShapeLine:
            if (twoPoints) {
                selection.PickByLine(*m_view, points[0], points[1], displayState, filter, picked,
                                     0);
            }
            break;
        case SelectionManager::kShapePolyline:
            selection.PickByPolyline(*m_view, points, displayState, filter, picked, 0);
            break;
        default:
            return ClearParameterValue(index, selectNext);
    }
    if (picked.empty()) {
        // A Shift marquee that catches nothing must not throw away the picks collected so far.
        if (add != 0) {
            return 0;
        }
        // Without add, an empty catch means "select nothing". For a group holding three features,
        // a marquee over blank paper empties it when add is 0 and leaves all three when add is 1.
        return ClearParameterValue(index, selectNext);
    }
    return AddFeatureGroupValues(index, picked, shape, points, add, execute, selectNext);
}

// A null copy or a refused feature returns before the setter is reached, so the current item is
// still untouched at that point.
int CommandManager::SetFeatureValue(int index, const FeatureLayout& feature,
                                    const TqGePnt2d& pickPoint, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::FeatureParameterItem>(GetActiveCommand(), index);
    if (copy == nullptr || !copy->SetFeature(feature, pickPoint)) {
        return 0;
    }
    return SetFeatureParameter(index, *copy, selectNext);
}

int CommandManager::AddFeatureListValue(int index, const FeatureLayout& feature,
                                        const TqGePnt2d& pickPoint, bool selectNext) {
    auto copy = QK2Command::CopyOfCurrentItem<QK2Command::FeatureListParameterItem>(
        GetActiveCommand(), index);
    if (copy == nullptr ||
        !copy->TogglePick(feature.GetLayoutID(), feature.GetRecordID(), pickPoint)) {
        return 0;
    }
    return SetFeatureListParameter(index, *copy, selectNext);
}

int CommandManager::AddFeatureSequenceValue(int index, const FeatureLayout& feature,
                                            const TqGePnt2d& pickPoint, bool selectNext) {
    auto copy = QK2Command::CopyOfCurrentItem<QK2Command::FeatureSequenceParameterItem>(
        GetActiveCommand(), index);
    if (copy == nullptr ||
        !copy->AppendFeature(feature.GetLayoutID(), feature.GetRecordID(), pickPoint)) {
        return 0;
    }
    return SetFeatureSequenceParameter(index, *copy, selectNext);
}

// With m_useActiveDocumentComponents set, an open document is required. Otherwise the component
// document supplies the table, and it may be absent, in which case the item gets a null table.
int CommandManager::SetDrawComponentParameter(int index, int definitionId) {
    auto copy = QK2Command::CopyOfCurrentItem<QK2Command::DrawComponentParameterItem>(
        GetActiveCommand(), index);
    if (copy == nullptr || (m_useActiveDocumentComponents && m_document == nullptr)) {
        return 0;
    }
    // Id and table both go into the copy before the setter runs, so the command is never asked
    // about a new id paired with the previous table.
    copy->SetDefineId(definitionId);
    const Draw2dDocument* source = m_useActiveDocumentComponents ? m_document : m_componentDocument;
    copy->SetDefineTable(source != nullptr ? source->GetComponentDefineTable() : nullptr);
    return SetComponentParameter(index, *copy, true);
}

// Takes back one pick. A single sequence goes through its setter like any other change; a sequence
// list is rebuilt, checked, overwritten in place and restored if the step fails.
int CommandManager::RemoveLastSequenceFeature(int index) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    if (auto copy = QK2Command::CopyOfCurrentItem<QK2Command::FeatureSequenceParameterItem>(
            command, index)) {
        copy->RemoveLastFeature();
        // The shortened sequence is open again, so that the next pick can continue it.
        copy->SetFinished(false);
        return SetFeatureSequenceParameter(index, *copy, false);
    }
    // A sequence list has no setter of its own: its last sequence loses its
    // last pick in place, and the command is asked as for a new pick.
    auto* list =
        dynamic_cast<QK2Command::FeatureSequenceListParameterItem*>(command->GetCurrentItem(index));
    if (list == nullptr || list->IsEmpty() || m_view == nullptr) {
        return 0;
    }
    const int last = list->GetSequenceCount() - 1;
    // Rebuilt pick by pick. With sequences of 3 and 2 picks, the first round copies 3 and finishes
    // that sequence, the second copies 1 and leaves it open, and removed becomes the fifth pick.
    QK2Command::FeatureSequenceListParameterItem shorter;
    FeatureLayout removed;
    for (int k = 0; k <= last; ++k) {
        std::vector<FeatureLayout> features;
        TqArrayOfGePnt2d points;
        list->GetSequenceFeatures(k, features);
        list->GetSequencePickPoints(k, points);
        // An empty last sequence gives -1, so the loop below does not run and removed keeps its
        // default value.
        const int count = static_cast<int>(features.size()) - (k == last ? 1 : 0);
        for (int f = 0; f < count; ++f) {
            shorter.AddFeature(features[f].GetLayoutID(), features[f].GetRecordID(), points[f]);
        }
        if (k < last) {
            shorter.FinishLastSequence();
        } else if (!features.empty()) {
            removed = features.back();
        }
    }
    // Asked before anything is changed, so a refusal needs no undoing.
    if (!command->ValidateItemValue(index, shorter)) {
        return 0;
    }
    // Must be taken before SetValueFrom overwrites the command's own item; it is the only source
    // for the old value if the step fails.
    const std::unique_ptr<ParameterItemBase> backup = list->Clone();
    if (!list->SetValueFrom(shorter)) {
        return 0;
    }
    // The feature is unselected only if nothing else needs it. The test has to follow
    // SetValueFrom, or the list would still contain the removed pick itself. A record that was
    // also picked in an earlier sequence stays selected.
    const RecordId id = removed.GetRecordID();
    const bool unpick = id != kNoRecord && m_document != nullptr && !HoldsRecord(*list, id) &&
                        !IsFeatureHeldByOtherParameter(command, index, id);
    if (unpick && m_document->GetSelectionManager()->UnselectFeature(FeatureRecord(id, -1), 0)) {
        m_document->UpdateAllFeatures(0);
    }
    int result = -1;
    if (RunExecuteStep(index, false, result) == 1) {
        return 1;
    }
    // The step may have ended the command or replaced the item. The active command is compared
    // first, so that command is not dereferenced after it is gone, and list is written to only if
    // it is still the current item.
    if (GetActiveCommand() == command && command->GetCurrentItem(index) == list) {
        list->SetValueFrom(*backup);
        if (unpick && m_document != nullptr) {
            // Undoes the unselect above, so the selection in the view matches the restored list
            // again.
            m_document->GetSelectionManager()->SelectFeature(removed, 1);
            m_document->UpdateAllFeatures(0);
        }
    }
    return 0;
}
