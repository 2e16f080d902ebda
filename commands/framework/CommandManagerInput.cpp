// The command manager's parameter setters and the resets that follow a
// change of the active drawing.

#include "commands/framework/CommandManager.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBarTarget.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using QK2Command::CommandBase;
using QK2Command::CommandParameter;
using QK2Command::FeatureParameterItem;
using QK2Command::ParameterItemBase;
using QK2Command::PointParameterItem;

namespace {

// How a setter treats its type.
enum SetterRule : unsigned {
    // Values are taken only while a drawing is shown.
    kNeedsView = 0x1,
    // An equal value still redraws the row.
    kRefreshWhenEqual = 0x2,
    // A taken value goes to the value history.
    kValueHistory = 0x4,
};

// SetValueParameter reads these bits before it touches the command. A length, for example, gives
// 0x1 | 0x2 | 0x4 = 0x7: refused without a view unless empty, redrawn even when equal, and
// remembered. An integer gives 0x2, so it is taken with no view shown.
unsigned RuleOf(int type) {
    switch (type) {
        case QK2Command::kItemDouble:
        case QK2Command::kItemPoint:
        case QK2Command::kItemPointArray:
            return kNeedsView | kRefreshWhenEqual;
        case QK2Command::kItemLength:
        case QK2Command::kItemAngle:
        case QK2Command::kItemScale:
            return kNeedsView | kRefreshWhenEqual | kValueHistory;
        case QK2Command::kItemInteger:
            return kRefreshWhenEqual;
        case QK2Command::kItemText:
            return kNeedsView | kValueHistory;
        // No history bit here: SetValueParameter adds the length or angle inside a multi value to
        // the history itself, under that number's own type rather than as a multi.
        case QK2Command::kItemMulti:
            return kNeedsView | kRefreshWhenEqual;
        // Feature picks, option lists, drawings and components end up here: they need a view, an
        // equal value returns without a redraw, and nothing goes to the history.
        default:
            return kNeedsView;
    }
}

// Why typed text was not taken, for the status bar.
enum TypedTextRefusal : unsigned {
    kIdsNotANumber = 50000,
    kIdsNotAWholeNumber = 50001,
    kIdsNotAPoint = 50002,
    kIdsNotAScale = 50003,
    kIdsScaleOutOfRange = 50004,
    kIdsNotAPointOrNumber = 50005,
};

// Typed text the row cannot take: the status bar says why, the row keeps
// its value and waits (0).
int RefuseTypedText(const CommandManager& manager, unsigned stringId) {
    constexpr int kRefusalMessageMs = 5000;
    manager.ShowStatusInformation(LoadResString(stringId), kRefusalMessageMs);
    return 0;
}

// The features an item holds, in its order (empty for other kinds).
std::vector<FeatureLayout> PickedFeatures(const ParameterItemBase& item) {
    // The result is a separate vector, so a setter can take one before and one after a change and
    // compare them even though the item itself has been overwritten in between.
    std::vector<FeatureLayout> features;
    switch (item.GetType()) {
        case QK2Command::kItemFeature: {
            FeatureLayout feature;
            if (static_cast<const QK2Command::FeatureParameterItem&>(item).GetFeature(feature)) {
                features.push_back(feature);
            }
            break;
        }
        case QK2Command::kItemFeatureList:
            features = static_cast<const QK2Command::FeatureListParameterItem&>(item).GetFeatures();
            break;
        // The sequences are joined into one flat list, sequence 0 first. Where one sequence stops
        // and the next begins is lost, which is enough for the callers because they only test
        // membership and selection.
        case QK2Command::kItemFeatureSequenceList: {
            const auto& list =
                static_cast<const QK2Command::FeatureSequenceListParameterItem&>(item);
            for (int k = 0; k < list.GetSequenceCount(); ++k) {
                std::vector<FeatureLayout> sequence;
                list.GetSequenceFeatures(k, sequence);
                features.insert(features.end(), sequence.begin(), sequence.end());
            }
            break;
        }
        case QK2Command::kItemFeatureSequence:
            static_cast<const QK2Command::FeatureSequenceParameterItem&>(item).GetFeatures(
                features);
            break;
        case QK2Command::kItemFeatureGroup:
            static_cast<const QK2Command::FeatureGroupParameterItem&>(item).GetFeatures(features);
            break;
        // A multi value counts as a pick only while its current kind is a feature. One that now
        // holds a point or a number gives an empty list, whatever its feature part contains.
        case QK2Command::kItemMulti: {
            const auto& multi = static_cast<const QK2Command::MultiParameterItem&>(item);
            FeatureLayout feature;
            if (multi.GetCurrentKind() == QK2Command::kItemFeature &&
                multi.GetFeatureItem().GetFeature(feature)) {
                features.push_back(feature);
            }
            break;
        }
        default:
            break;
    }
    return features;
}

// The test relies on the order of the enumerators: a kind placed between kItemFeature and
// kItemFeatureGroup counts as a feature kind too. A multi item counts whatever kind it holds at
// the moment; PickedFeatures later sorts out whether it really has a pick.
bool IsFeatureKind(int type) {
    return (type >= QK2Command::kItemFeature && type <= QK2Command::kItemFeatureGroup) ||
           type == QK2Command::kItemMulti;
}

// Two layouts are the same feature when their record ids match; the layout id is not compared.
bool Holds(const std::vector<FeatureLayout>& features, RecordId id) {
    return std::any_of(features.begin(), features.end(),
                       [id](const FeatureLayout& f) { return f.GetRecordID() == id; });
}

// The features of the first list that the second does not hold.
std::vector<FeatureLayout> NotIn(const std::vector<FeatureLayout>& features,
                                 const std::vector<FeatureLayout>& others) {
    // Order of the first list is kept. With {A, B, C} and {B} the result is {A, C}. The setters
    // call it both ways: NotIn(before, after) gives what a change dropped, NotIn(after, before)
    // what it brought in and a rollback must take out again.
    std::vector<FeatureLayout> missing;
    for (const FeatureLayout& feature : features) {
        if (!Holds(others, feature.GetRecordID())) {
            missing.push_back(feature);
        }
    }
    return missing;
}

// A multi value's kind bit in the item's accepted kinds.
unsigned MultiKindBit(int kind) {
    // The bits are tested against GetAcceptedKinds. A kind with no bit gives 0, which
    // SetValueParameter treats as a refusal, so a multi value that is not empty but has no known
    // kind cannot get through.
    switch (kind) {
        case QK2Command::kItemPoint:
            return 0x01;
        case QK2Command::kItemDouble:
            return 0x02;
        case QK2Command::kItemLength:
            return 0x04;
        case QK2Command::kItemAngle:
            return 0x08;
        case QK2Command::kItemFeature:
            return 0x10;
        default:
            return 0;
    }
}

}  // namespace

// Tells whether a feature must stay selected although the parameter at index lets go of it. The
// parameter at index is skipped, so the answer is the same before and after its item changes. An
// index of -1 matches no parameter, so then the whole command is searched; UnpickModifierFeature
// uses that.
bool CommandManager::IsFeatureHeldByOtherParameter(CommandBase* command, int index,
                                                   RecordId recordId) const {
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const ParameterItemBase* item = command->GetCurrentItem(i);
        if (i == index || item == nullptr || item->IsEmpty()) {
            continue;
        }
        const int type = item->GetType();
        // Only single features, groups and multi values keep a feature selected for another
        // parameter. A hold by a feature list, a sequence or a sequence list does not count here.
        if ((type == QK2Command::kItemFeature || type == QK2Command::kItemFeatureGroup ||
             type == QK2Command::kItemMulti) &&
            Holds(PickedFeatures(*item), recordId)) {
            return true;
        }
    }
    return false;
}

void CommandManager::SelectPicked(const std::vector<FeatureLayout>& features) {
    // An empty list returns early, so a setter can pass its result on unchecked without causing an
    // update of the whole document.
    if (m_document == nullptr || features.empty()) {
        return;
    }
    m_document->GetSelectionManager()->SelectFeatures(features, 0, 0);
    m_document->UpdateAllFeatures(0);
}

// Takes features out of the selection unless another parameter of the command still holds them. If
// parameters 0 and 2 both hold A and parameter 0 drops it, A stays selected until parameter 2
// drops it as well.
void CommandManager::UnselectPicked(CommandBase* command, int index,
                                    const std::vector<FeatureLayout>& features) {
    if (m_document == nullptr) {
        return;
    }
    bool changed = false;
    for (const FeatureLayout& feature : features) {
        if (!IsFeatureHeldByOtherParameter(command, index, feature.GetRecordID())) {
            m_document->GetSelectionManager()->UnselectFeature(feature.GetFeatureRecord(), 0);
            changed = true;
        }
    }
    // One update after the loop covers all the removed features, and none runs when every feature
    // is still held elsewhere.
    if (changed) {
        m_document->UpdateAllFeatures(0);
    }
}

// The common path for all values except feature groups. It checks the type and the accepted kinds,
// asks the command to validate, stores the value, adjusts the selection and then runs the
// command's step. It returns 1 when the value was taken or was already there, and 0 when it was
// refused, with the item and selection put back if the step was what failed and the command still
// holds the item.
int CommandManager::SetValueParameter(int index, const ParameterItemBase& item, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return 0;
    }
    const int type = item.GetType();
    const unsigned rule = RuleOf(type);
    // An empty value passes even with no view. OnActiveDrawingChanged depends on this: it resets
    // the parameters just when the view is gone, and the cleared values come through here.
    if ((rule & kNeedsView) != 0 && m_view == nullptr && !item.IsEmpty()) {
        return 0;
    }
    ParameterItemBase* current = command->GetCurrentItem(index);
    // The equal types are what make the static casts of current further down valid, since each is
    // chosen by type alone.
    if (current == nullptr || current->GetType() != type) {
        return 0;
    }
    // The setter works on its own copy of the value.
    const std::unique_ptr<ParameterItemBase> value = item.Clone();
    // Without a document the kind is -1, and the filter decides on that value. The mask comes from
    // the command's current item, not from the value passed in, so a caller cannot widen what the
    // parameter accepts.
    const auto kindPasses = [this](const FeatureLayout& feature, std::uint32_t mask) {
        const int kind =
            m_document != nullptr ? m_document->GetFeatureType(feature.GetRecordID()) : -1;
        return SelectionFeatureFilter::FilterFeature(kind, mask) != 0;
    };
    // Clearing is not filtered: an empty value has no picks and no kind to test.
    if (!value->IsEmpty()) {
        switch (type) {
            case QK2Command::kItemFeature: {
                const std::vector<FeatureLayout> picked = PickedFeatures(*value);
                const auto mask =
                    static_cast<QK2Command::FeatureParameterItem*>(current)->GetFeatureTypeMask();
                if (!picked.empty() && !kindPasses(picked.front(), mask)) {
                    return 0;
                }
                break;
            }
            case QK2Command::kItemFeatureList:
            // One feature of a wrong type refuses the whole list or sequence. Groups behave
            // differently: SetFeatureGroupParameter removes the unfit picks and goes on with the
            // rest.
            case QK2Command::kItemFeatureSequence: {
                const std::uint32_t mask =
                    type == QK2Command::kItemFeatureList
                        ? static_cast<QK2Command::FeatureListParameterItem*>(current)
                              ->GetFeatureTypeMask()
                        : static_cast<QK2Command::FeatureSequenceParameterItem*>(current)
                              ->GetFeatureTypeMask();
                for (const FeatureLayout& feature : PickedFeatures(*value)) {
                    if (!kindPasses(feature, mask)) {
                        return 0;
                    }
                }
                break;
            }
            // Two checks apply: the value's kind must be among those the command's item accepts,
            // and a picked feature must also pass the type mask of that item's feature part.
            case QK2Command::kItemMulti: {
                const auto& multi = static_cast<const QK2Command::MultiParameterItem&>(*value);
                const auto* target = static_cast<QK2Command::MultiParameterItem*>(current);
                const unsigned bit = MultiKindBit(multi.GetCurrentKind());
                if (bit == 0 || (target->GetAcceptedKinds() & bit) == 0) {
                    return 0;
                }
                const std::vector<FeatureLayout> picked = PickedFeatures(multi);
                if (!picked.empty() &&
                    !kindPasses(picked.front(), target->GetFeatureItem().GetFeatureTypeMask())) {
                    return 0;
                }
                break;
            }
            default:
                break;
        }
    }
    // An equal value is reported as taken, but the command is not validated and its step does not
    // run, even with selectNext set. Nothing in the selection or the history changes either.
    if (current->IsEqual(*value)) {
        if ((rule & kRefreshWhenEqual) != 0) {
            RefreshParameterRow(command, index, true);
        }
        return 1;
    }
    // Backspace on a point sequence does not ask the command.
    const bool validate = type != QK2Command::kItemPointArray || selectNext;
    if (validate && !command->ValidateItemValue(index, *value)) {
        return 0;
    }
    // The backup has to be made before SetValueFrom overwrites the item. It serves the rollback,
    // the comparison of picks, and the history setting after the step.
    const std::unique_ptr<ParameterItemBase> backup = current->Clone();
    if (!current->SetValueFrom(*value)) {
        return 0;
    }
    // Picked features show as selected while the command holds them.
    const std::vector<FeatureLayout> before = PickedFeatures(*backup);
    const std::vector<FeatureLayout> after = PickedFeatures(*current);
    const std::vector<FeatureLayout> dropped = NotIn(before, after);
    // Plain feature lists are not selected here, and for that reason the rollback below does not
    // unselect their new picks either.
    const bool selectsNew = type == QK2Command::kItemFeature || type == QK2Command::kItemMulti ||
                            type == QK2Command::kItemFeatureSequence;
    // The item already holds the new value at this point, and dropped contains just the features
    // it no longer has. Picks that are in both the old and the new value are not taken out of the
    // selection and so do not flicker through an unselected state.
    UnselectPicked(command, index, dropped);
    if (selectsNew) {
        SelectPicked(after);
    }

    // The start value -1 lies outside the accepted range below, so a step that never reports a
    // result is handled as a refusal.
    int result = -1;
    // The step may end the command or start it over. The success branch below therefore works with
    // value and backup, which this method owns, and does not read current again.
    RunExecuteStep(index, selectNext, result);
    // Results 0, 1, 2 and 4 took the value; 4 has already started over.
    if (result >= QK2Command::kExecuteEnd && result <= QK2Command::kExecuteDoneRestart &&
        result != QK2Command::kExecuteRejected) {
        // The command's item says whether its values are remembered; the
        // value is the one given (a step that starts over has cleared the item).
        if ((rule & kValueHistory) != 0 && backup->IsHistoryEnabled() && !value->IsEmpty()) {
            m_parameterHistory.AddValue(*value);
        }
        // A number typed into a multi item is stored again in an item of its own kind. A length of
        // 25 entered there is thus remembered as a length, like one entered in a length parameter.
        // A plain number without a length or angle kind is not remembered.
        if (type == QK2Command::kItemMulti) {
            const auto& multi = static_cast<const QK2Command::MultiParameterItem&>(*value);
            if (const ParameterItemBase* number = multi.GetValueItem();
                number != nullptr && (multi.GetCurrentKind() == QK2Command::kItemLength ||
                                      multi.GetCurrentKind() == QK2Command::kItemAngle)) {
                const std::unique_ptr<ParameterItemBase> typed =
                    ParameterItemBase::CreateItem(multi.GetCurrentKind());
                typed->SetValueFrom(*number);
                m_parameterHistory.AddValue(*typed);
            }
        }
        TqGePnt2d local;
        // The item holds local coordinates while the last input point is kept in world
        // coordinates, hence the conversion. An empty point gives no value and leaves the last
        // input point as it was.
        if (type == QK2Command::kItemPoint &&
            static_cast<const PointParameterItem&>(*value).GetValue(local)) {
            TqGePnt2d world;
            ConvertPointLocalToWorld(local, world);
            SetLastInputPoint(world);
        }
        return 1;
    }
    // The command rejected the step: the item gets its old value back, if
    // the command still holds it, and the selection follows.
    if (GetActiveCommand() == command && command->GetCurrentItem(index) == current) {
        current->SetValueFrom(*backup);
        // With A before and B after the refused step, B is unselected here and A, which is in
        // dropped, is selected again below. Features in both lists are left alone.
        if (selectsNew) {
            UnselectPicked(command, index, NotIn(after, before));
        }
        // What the value had dropped is picked again.
        SelectPicked(dropped);
    }
    return 0;
}

// This and the other typed setters add one thing to SetValueParameter: an item of a different type
// is refused with 0 before the command is looked at.
int CommandManager::SetDoubleParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemDouble, index, item, selectNext);
}

int CommandManager::SetLengthParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemLength, index, item, selectNext);
}

int CommandManager::SetAngleParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemAngle, index, item, selectNext);
}

int CommandManager::SetIntegerParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemInteger, index, item, selectNext);
}

int CommandManager::SetTextParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemText, index, item, selectNext);
}

int CommandManager::SetListParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemList, index, item, selectNext);
}

int CommandManager::SetScaleParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemScale, index, item, selectNext);
}

// The type named by the calling setter is compared with the item's own type; SetValueParameter
// then compares that with the type of the command's current item. All three must agree before a
// value can be stored.
int CommandManager::SetTypedParameter(int type, int index, const ParameterItemBase& item,
                                      bool selectNext) {
    return item.GetType() == type ? SetValueParameter(index, item, selectNext) : 0;
}

// No type to compare here, since the C++ parameter type already limits the item to points.
int CommandManager::SetPointParameter(int index, const PointParameterItem& item, bool selectNext) {
    return SetValueParameter(index, item, selectNext);
}

int CommandManager::SetPointArrayParameter(int index, const ParameterItemBase& item,
                                           bool selectNext) {
    return SetTypedParameter(QK2Command::kItemPointArray, index, item, selectNext);
}

int CommandManager::SetFeatureParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemFeature, index, item, selectNext);
}

int CommandManager::SetFeatureListParameter(int index, const ParameterItemBase& item,
                                            bool selectNext) {
    return SetTypedParameter(QK2Command::kItemFeatureList, index, item, selectNext);
}

int CommandManager::SetFeatureSequenceParameter(int index, const ParameterItemBase& item,
                                                bool selectNext) {
    return SetTypedParameter(QK2Command::kItemFeatureSequence, index, item, selectNext);
}

int CommandManager::SetDrawingParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemDrawing, index, item, selectNext);
}

int CommandManager::SetComponentParameter(int index, const ParameterItemBase& item,
                                          bool selectNext) {
    return SetTypedParameter(QK2Command::kItemDrawComponent, index, item, selectNext);
}

int CommandManager::SetMultiParameter(int index, const ParameterItemBase& item, bool selectNext) {
    return SetTypedParameter(QK2Command::kItemMulti, index, item, selectNext);
}

// The group version of SetValueParameter. It drops unfit picks instead of refusing the value,
// keeps no history, and can store a group without running the command's step when both execute and
// selectNext are false. Validation and the selection changes happen in either case.
int CommandManager::SetFeatureGroupParameter(int index, const ParameterItemBase& item, bool execute,
                                             bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty() ||
        item.GetType() != QK2Command::kItemFeatureGroup) {
        return 0;
    }
    if (m_view == nullptr && !item.IsEmpty()) {
        return 0;
    }
    // The cast covers two refusals at once: no item at this index, and an item that is not a
    // group.
    auto* current =
        dynamic_cast<QK2Command::FeatureGroupParameterItem*>(command->GetCurrentItem(index));
    if (current == nullptr) {
        return 0;
    }
    // Only the picks the item accepts go on.
    const std::unique_ptr<ParameterItemBase> copy = item.Clone();
    auto& value = static_cast<QK2Command::FeatureGroupParameterItem&>(*copy);
    std::vector<FeatureLayout> features;
    value.GetFeatures(features);
    // The loop runs over a separate list, so picks can be removed from the group while it goes. A
    // pick must pass the type mask and, for an item that takes editable features only, must also
    // be editable; without a document the latter fails.
    for (const FeatureLayout& feature : features) {
        const int kind =
            m_document != nullptr ? m_document->GetFeatureType(feature.GetRecordID()) : -1;
        const bool accepted =
            SelectionFeatureFilter::FilterFeature(kind, current->GetFeatureTypeMask()) != 0 &&
            (!current->IsEditableOnly() ||
             (m_document != nullptr && m_document->IsFeatureEditable(feature.GetRecordID()) != 0));
        if (!accepted) {
            value.RemoveFeature(feature.GetRecordID());
        }
    }
    // Compared after the unfit picks are gone. If the group holds {A} and {A, B} is given with B
    // not accepted, the value shrinks to {A}, counts as equal, and 1 is returned without a step.
    if (current->IsEqual(value)) {
        return 1;
    }
    if (!command->ValidateItemValue(index, value)) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> backup = current->Clone();
    if (!current->SetValueFrom(value)) {
        return 0;
    }
    const std::vector<FeatureLayout> before = PickedFeatures(*backup);
    const std::vector<FeatureLayout> after = PickedFeatures(*current);
    const std::vector<FeatureLayout> dropped = NotIn(before, after);
    UnselectPicked(command, index, dropped);
    // All picks of the new value are selected, also those that were there before, so the selection
    // matches the item even if something else had changed it.
    SelectPicked(after);
    // Store only: the row is redrawn here because no step follows. If either flag is set the step
    // runs, so selectNext alone is enough to execute.
    if (!execute && !selectNext) {
        RefreshParameterRow(command, index, true);
        return 1;
    }
    int result = -1;
    RunExecuteStep(index, selectNext, result);
    if (result >= QK2Command::kExecuteEnd && result <= QK2Command::kExecuteDoneRestart &&
        result != QK2Command::kExecuteRejected) {
        return 1;
    }
    // Rejected: item and selection go back together.
    if (GetActiveCommand() == command && command->GetCurrentItem(index) == current) {
        current->SetValueFrom(*backup);
        UnselectPicked(command, index, NotIn(after, before));
        SelectPicked(dropped);
    }
    return 0;
}

// Picks the setter by the item's own type, and a group always runs its step this way. Types not
// listed return 0; ClearParameterValue and ResetParameterValue both come through here, and the
// former has its own handling for such types.
int CommandManager::SetParameterItem(int index, const ParameterItemBase& item, bool selectNext) {
    switch (item.GetType()) {
        case QK2Command::kItemFeatureGroup:
            return SetFeatureGroupParameter(index, item, true, selectNext);
        case QK2Command::kItemDouble:
        case QK2Command::kItemLength:
        case QK2Command::kItemAngle:
        case QK2Command::kItemInteger:
        case QK2Command::kItemText:
        case QK2Command::kItemList:
        case QK2Command::kItemScale:
        case QK2Command::kItemPoint:
        case QK2Command::kItemPointArray:
        case QK2Command::kItemFeature:
        case QK2Command::kItemFeatureList:
        case QK2Command::kItemFeatureSequence:
        case QK2Command::kItemDrawing:
        case QK2Command::kItemDrawComponent:
        case QK2Command::kItemMulti:
            return SetValueParameter(index, item, selectNext);
        default:
            return 0;
    }
}

// Clears by sending an emptied copy through the normal setter, so that validation, selection, step
// and rollback all work as they do for any other value. The current item is not changed directly,
// because the setter would then find it equal to the empty value and never tell the command.
int CommandManager::ClearParameterValue(int index, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    const ParameterItemBase* current = command->GetCurrentItem(index);
    if (current == nullptr || !current->IsClearable()) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> empty = current->Clone();
    empty->Clear();
    if (SetParameterItem(index, *empty, selectNext) == 1) {
        return 1;
    }
    // A type without a setter (a sequence list, a setting) is cleared in place.
    const int type = current->GetType();
    const bool hasSetter =
        type != QK2Command::kItemFeatureSequenceList &&
        !(type >= QK2Command::kItemColor && type <= QK2Command::kItemImageSetting) &&
        type != QK2Command::kItemFilePath && type != QK2Command::kItemTolerance;
    // For a type that has a setter, a 0 above was a refusal, and it stands. Clearing in place
    // would override the command's answer.
    if (hasSetter) {
        return 0;
    }
    // Its picks leave the selection as a setter's would.
    UnpickParameterItemFeatures(command, index, false, true);
    return command->GetCurrentItem(index)->Clear() ? 1 : 0;
}

// With no view left, nested commands end and the remaining command's parameters are reset; with no
// command running, just the selection is cleared. The active command is looked up again
// afterwards, because a reset can run a step that ends it, and whichever command is active then
// hears of the change.
void CommandManager::OnActiveDrawingChanged() {
    if (m_view == nullptr) {
        if (!GetActiveCommandIdentifier().isEmpty()) {
            EndNestedCommands();
            ResetAllParameters();
        } else {
            ClearSelection(m_document);
        }
        ClearMarquee();
    }
    if (CommandBase* active = GetActiveCommand()) {
        active->OnViewChanged();
    }
}

void CommandManager::OnActiveDrawingNotify(DrawingFeatureBase*) {
    if (!GetActiveCommandIdentifier().isEmpty()) {
        // From the top down: a command that does not survive a drawing
        // change ends; the first survivor below an ended top resumes.
        bool topEnded = false;
        // Example with A at the bottom, then B, and C active on top, where only A is kept: C ends
        // and sets topEnded, B ends and leaves it set, and A is resumed. Counting down keeps the
        // lower indices valid while commands above them end.
        for (int i = GetRunningCommandCount() - 1; i >= 0; --i) {
            CommandBase* command = GetRunningCommand(i);
            if (command == nullptr) {
                continue;
            }
            if (!command->IsKeptOnDrawingChange()) {
                const bool wasTop = command == GetActiveCommand();
                EndCommand(command, false);
                topEnded = topEnded || wasTop;
            } else if (topEnded) {
                ResumeCommand(command);
                // Cleared so that just one command is resumed; kept commands further down stay as
                // they are beneath it.
                topEnded = false;
            }
        }
        EndNestedCommands();
        ResetAllParameters();
    } else {
        ClearSelection(m_document);
    }
    ClearMarquee();
}

// Puts the active command back to its starting values after a drawing change. The modifier goes
// first, since it works on a parameter that is about to be reset. Then come the values, the choice
// of the current parameter, and last the command bar, which thus gets the command in its settled
// state.
void CommandManager::ResetAllParameters() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return;
    }
    EndModifier();
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ResetParameterValue(i);
    }
    // A value's step may have ended the command.
    if (command != GetActiveCommand()) {
        return;
    }
    if (command->GetParameterCount() > 0) {
        // Input continues at the first parameter that is empty and editable. When there is none,
        // -1 comes back and parameter 0 is used instead.
        const int first = command->FindFirstEmptyEditableParameter();
        command->SetCurrentParameter(first != -1 ? first : 0);
        command->UpdateViewInputParameter();
    }
    if (m_commandBar != nullptr) {
        m_commandBar->SetCommand(command);
    }
}

// Resets one parameter to its default or to empty, if it is marked for reset on a drawing change
// and can be cleared. It returns 0 when the parameter keeps its value or the setter refuses, and
// otherwise 1.
int CommandManager::ResetParameterValue(int index) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty()) {
        return 0;
    }
    const ParameterItemBase* current = command->GetCurrentItem(index);
    if (current == nullptr || !current->IsResetOnDrawingChange() || !current->IsClearable()) {
        return 0;
    }
    const int type = current->GetType();
    const bool pick = type >= QK2Command::kItemFeature && type <= QK2Command::kItemFeatureGroup;
    // Picked features are reset whatever their keep mode says. Other values are reset only under
    // kKeepNone. A multi item lies outside the tested range and so follows its keep mode, even
    // when it holds a feature.
    if (!pick && current->GetKeepMode() != QK2Command::kKeepNone) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> reset = current->Clone();
    reset->Clear();
    // The default is applied to the copy, so the setter sees one change from the old value to the
    // default. The command does not get a step for an empty value in between.
    if (!reset->HasNoDefault()) {
        reset->ApplyDefaultValue();
    }
    // Nothing to do from empty to empty. This also gives 1 to types without a setter, for which
    // SetParameterItem would return 0.
    if (reset->IsEmpty() && current->IsEmpty()) {
        return 1;
    }
    return SetParameterItem(index, *reset, false);
}

// Takes features that can no longer be edited out of the parameters that accept editable ones
// only. Feature lists and groups lose just the affected picks, while single features, multi
// values, sequences and sequence lists are cleared as a whole. Changes go through the usual
// setters, so the command's step may run for each parameter.
void CommandManager::ReleaseUneditableFeatures() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || m_document == nullptr) {
        return;
    }
    const auto editable = [this](const FeatureLayout& feature) {
        return m_document->IsFeatureEditable(feature.GetRecordID()) != 0;
    };
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        ParameterItemBase* item = command->GetCurrentItem(i);
        if (item == nullptr || item->IsEmpty()) {
            continue;
        }
        switch (item->GetType()) {
            case QK2Command::kItemFeature: {
                const auto* picked = static_cast<const QK2Command::FeatureParameterItem*>(item);
                FeatureLayout feature;
                if (picked->IsEditableOnly() && picked->GetFeature(feature) && !editable(feature)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemMulti: {
                const auto* multi = static_cast<const QK2Command::MultiParameterItem*>(item);
                FeatureLayout feature;
                if (multi->GetCurrentKind() == QK2Command::kItemFeature &&
                    multi->GetFeatureItem().IsEditableOnly() &&
                    multi->GetFeatureItem().GetFeature(feature) && !editable(feature)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureList: {
                auto* list = static_cast<QK2Command::FeatureListParameterItem*>(item);
                if (!list->IsEditableOnly()) {
                    break;
                }
                // The picks are removed from a copy. Removing them from the command's own item
                // would make the setter see two equal values and skip the validation and the step.
                QK2Command::FeatureListParameterItem kept;
                kept.Copy(*list);
                for (const FeatureLayout& feature : list->GetFeatures()) {
                    if (!editable(feature)) {
                        kept.RemoveFeature(feature.GetRecordID());
                    }
                }
                // An emptied list goes through ClearParameterValue, which respects an item that
                // may not be cleared. An unchanged list is not set at all, which saves a needless
                // redraw.
                if (kept.IsEmpty()) {
                    ClearParameterValue(i, false);
                } else if (!kept.IsEqual(*list)) {
                    SetFeatureListParameter(i, kept, false);
                }
                break;
            }
            case QK2Command::kItemFeatureSequence: {
                const auto* sequence =
                    static_cast<const QK2Command::FeatureSequenceParameterItem*>(item);
                std::vector<FeatureLayout> features;
                sequence->GetFeatures(features);
                // A single uneditable feature clears the whole sequence. An empty sequence passes,
                // as all_of is true for an empty range.
                if (sequence->IsEditableOnly() &&
                    !std::all_of(features.begin(), features.end(), editable)) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureSequenceList: {
                const auto* list =
                    static_cast<const QK2Command::FeatureSequenceListParameterItem*>(item);
                if (!list->IsEditableOnly()) {
                    break;
                }
                bool allEditable = true;
                // The loop stops at the first sequence with an uneditable feature, since one is
                // enough to clear the list. This type has no setter, so ClearParameterValue
                // unselects its picks and clears it in place, without a command step.
                for (int k = 0; k < list->GetSequenceCount() && allEditable; ++k) {
                    std::vector<FeatureLayout> features;
                    list->GetSequenceFeatures(k, features);
                    allEditable = std::all_of(features.begin(), features.end(), editable);
                }
                if (!allEditable) {
                    ClearParameterValue(i, false);
                }
                break;
            }
            case QK2Command::kItemFeatureGroup: {
                auto* group = static_cast<QK2Command::FeatureGroupParameterItem*>(item);
                if (!group->IsEditableOnly()) {
                    break;
                }
                QK2Command::FeatureGroupParameterItem kept;
                kept.Copy(*group);
                std::vector<FeatureLayout> features;
                group->GetFeatures(features);
                for (const FeatureLayout& feature : features) {
                    if (!editable(feature)) {
                        kept.RemoveFeature(feature.GetRecordID());
                    }
                }
                if (kept.IsEmpty()) {
                    ClearParameterValue(i, false);
                } else if (!kept.IsEqual(*group)) {
                    // execute is passed as true, so the command runs its step with the reduced
                    // group and can update whatever depends on it.
                    SetFeatureGroupParameter(i, kept, true, false);
                }
                break;
            }
            default:
                break;
        }
    }
}

// ---- the parameter list while a command runs

int CommandManager::AddParameter(CommandBase* command,
                                 std::unique_ptr<CommandParameter>& parameter) {
    // A null command stands for the active one, here and in the other methods that take a command
    // and a parameter index.
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    const int index = command->AddParameter(parameter);
    if (index == -1) {
        return 0;
    }
    // The command bar shows the active command's parameters, so a change to another running
    // command is not passed on to it.
    if (m_commandBar != nullptr && command == GetActiveCommand()) {
        m_commandBar->AddParameter(command->GetParameter(index));
    }
    return 1;
}

int CommandManager::InsertParameter(CommandBase* command, int index,
                                    std::unique_ptr<CommandParameter>& parameter) {
    command = command != nullptr ? command : GetActiveCommand();
    // An index equal to the count is allowed and adds the parameter at the end; RemoveParameter,
    // in contrast, needs an index below the count.
    if (command == nullptr || index < 0 || index > command->GetParameterCount()) {
        return 0;
    }
    const int current = command->GetCurrentParameter();
    if (command->InsertParameter(index, parameter) == -1) {
        return 0;
    }
    // The current parameter stays on the same parameter.
    if (current >= index) {
        command->SetCurrentParameter(current + 1);
    }
    command->UpdateViewInputParameter();
    if (m_commandBar != nullptr && command == GetActiveCommand()) {
        m_commandBar->InsertParameter(index, command->GetParameter(index));
    }
    return 1;
}

int CommandManager::RemoveParameter(CommandBase* command, int index) {
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    const bool active = command == GetActiveCommand();
    if (active) {
        // The modifier's rows and picks go with the parameter it works on.
        if (command->IsModifierOnParameter(index)) {
            EndAllModifiers();
        }
        // Done while the parameter still exists, as the features are read from its item. Those
        // held by another parameter stay selected.
        UnpickParameterItemFeatures(command, index, false, true);
    }
    const int current = command->GetCurrentParameter();
    // Both values are taken before the removal, which changes the count.
    const bool wasLast = index == command->GetParameterCount() - 1;
    if (!command->RemoveParameter(index)) {
        return 0;
    }
    // With four parameters and 3 current, removing 1 moves the current one to 2, the same
    // parameter as before. Removing the current parameter from the middle leaves the index alone,
    // so the next parameter moves up into it. Removing the current one at the end goes back to the
    // one before.
    if (current > index || (current == index && wasLast)) {
        // When the only parameter is removed there is none to step back to, and the index is not
        // set to -1 here.
        if (current - 1 >= 0) {
            command->SetCurrentParameter(current - 1);
        }
    }
    command->UpdateViewInputParameter();
    if (m_commandBar != nullptr && active) {
        m_commandBar->RemoveParameter(index);
    }
    return 1;
}

// Unselects the features of one parameter without changing its item, so callers clear or remove
// the item afterwards. With force, features held by other parameters go too; update decides
// whether the document is refreshed here or left to the caller. It returns 1 only if something was
// really unselected.
int CommandManager::UnpickParameterItemFeatures(CommandBase* command, int index, bool force,
                                                bool update) {
    command = command != nullptr ? command : GetActiveCommand();
    const ParameterItemBase* item = command != nullptr ? command->GetCurrentItem(index) : nullptr;
    if (item == nullptr || item->IsEmpty() || m_document == nullptr) {
        return 0;
    }
    bool unselected = false;
    for (const FeatureLayout& feature : PickedFeatures(*item)) {
        if (force || !IsFeatureHeldByOtherParameter(command, index, feature.GetRecordID())) {
            // The call stands on the left of || so that it runs for each feature. The other way
            // round, the first success would skip all the following ones.
            unselected = m_document->GetSelectionManager()->UnselectFeature(
                             FeatureRecord(feature.GetRecordID(), -1), 0) != 0 ||
                         unselected;
        }
    }
    if (!unselected) {
        return 0;
    }
    if (update) {
        m_document->UpdateAllFeatures(0);
    }
    return 1;
}

int CommandManager::SetCurrentParameterByItemType(int type) {
    CommandBase* command = GetActiveCommand();
    // The search result is -1 when no parameter has an item of this type, and then the current
    // parameter stays where it is.
    const int next = FindNextParameter(
        command, [type](const ParameterItemBase& item) { return item.GetType() == type; });
    return next != -1 ? SetCurrentParameter(command, next) : 0;
}

// ---- special input

int CommandManager::AddFeatureToSequenceList(int index, const FeatureLayout& feature,
                                             const TqGePnt2d& pickPoint, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || command->GetIdentifier().isEmpty() || m_view == nullptr) {
        return 0;
    }
    auto* list =
        dynamic_cast<QK2Command::FeatureSequenceListParameterItem*>(command->GetCurrentItem(index));
    if (list == nullptr) {
        return 0;
    }
    const int kind = m_document != nullptr ? m_document->GetFeatureType(feature.GetRecordID()) : -1;
    if (SelectionFeatureFilter::FilterFeature(kind, list->GetFeatureTypeMask()) == 0) {
        return 0;
    }
    // The feature is first added to a copy, so the command can validate the finished value while
    // its own item is still untouched. The same addition is then made on the real item.
    const std::unique_ptr<ParameterItemBase> trial = list->Clone();
    auto& grown = static_cast<QK2Command::FeatureSequenceListParameterItem&>(*trial);
    grown.AddFeature(feature.GetLayoutID(), feature.GetRecordID(), pickPoint);
    // Equal after the addition means that the feature changed nothing. That counts as taken,
    // without a step.
    if (grown.IsEqual(*list)) {
        return 1;
    }
    if (!command->ValidateItemValue(index, grown)) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> backup = list->Clone();
    if (!list->AddFeature(feature.GetLayoutID(), feature.GetRecordID(), pickPoint)) {
        return 0;
    }
    int result = -1;
    // The feature is selected only after the step has succeeded. SetValueParameter selects before
    // the step and has to undo it, whereas here a refusal just needs the old value back.
    if (RunExecuteStep(index, selectNext, result) == 1) {
        if (m_document != nullptr) {
            m_document->GetSelectionManager()->SelectFeature(feature, 1);
        }
        return 1;
    }
    if (GetActiveCommand() == command && command->GetCurrentItem(index) == list) {
        list->SetValueFrom(*backup);
    }
    return 0;
}

// Takes back the last point by setting a shortened copy, so the command's step runs with the
// remaining points. The copy is also marked unfinished, which lets further points be added to a
// sequence that had been closed.
int CommandManager::RemoveLastArrayPoint(int index) {
    CommandBase* command = GetActiveCommand();
    const auto* points = command != nullptr
                             ? dynamic_cast<const QK2Command::PointArrayParameterItem*>(
                                   command->GetCurrentItem(index))
                             : nullptr;
    if (points == nullptr) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> copy = points->Clone();
    auto& shorter = static_cast<QK2Command::PointArrayParameterItem&>(*copy);
    shorter.RemoveLastPoint();
    shorter.SetFinished(false);
    // Not selectNext: the command's ValidateItem is not asked for a removal.
    return SetPointArrayParameter(index, shorter, false);
}

// Ends input into the current parameter when it can take several picks, and then runs the step
// with a move to the next parameter. For other kinds of item, or with no valid current parameter,
// it does nothing and returns 0.
int CommandManager::FinishMultiPick() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    const int index = command->GetCurrentParameter();
    if (index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    ParameterItemBase* item = command->GetCurrentItem(index);
    if (item == nullptr) {
        return 0;
    }
    switch (item->GetType()) {
        case QK2Command::kItemPointArray:
            static_cast<QK2Command::PointArrayParameterItem*>(item)->SetFinished(true);
            break;
        case QK2Command::kItemFeatureList:
            static_cast<QK2Command::FeatureListParameterItem*>(item)->SetFinished(true);
            break;
        case QK2Command::kItemFeatureSequence:
            static_cast<QK2Command::FeatureSequenceParameterItem*>(item)->SetFinished(true);
            break;
        case QK2Command::kItemFeatureSequenceList: {
            auto* list = static_cast<QK2Command::FeatureSequenceListParameterItem*>(item);
            // A sequence list takes two calls to finish: the first closes the sequence still being
            // picked, so that a new one can begin, and the next call, finding the last sequence
            // closed, finishes the whole list.
            if (list->IsLastSequenceFinished()) {
                list->SetFinished(true);
            } else {
                list->FinishLastSequence();
            }
            break;
        }
        // A group has no finished mark to set here; running the step is all that is needed.
        case QK2Command::kItemFeatureGroup:
            break;
        default:
            return 0;
    }
    return ExecuteStep(index, true);
}

// Runs a selection filter over a group that is already picked and sets the reduced group. It
// returns 0 when nothing had to be removed as well as when the item is empty, and 1 for an item
// that is not a group, so 0 does not by itself mean a failure.
int CommandManager::ApplySelectionFilterToGroup(int index, const SelectionFilter* filter) {
    CommandBase* command = GetActiveCommand();
    const ParameterItemBase* item = command != nullptr ? command->GetCurrentItem(index) : nullptr;
    if (item == nullptr || item->IsEmpty()) {
        return 0;
    }
    if (item->GetType() != QK2Command::kItemFeatureGroup) {
        return 1;
    }
    if (filter == nullptr || m_document == nullptr) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> copy = item->Clone();
    auto& group = static_cast<QK2Command::FeatureGroupParameterItem&>(*copy);
    bool dropped = false;
    // The picks are read from the command's item while the removals go to the copy. A record for
    // which the document gives no feature is dropped like one the filter turns down.
    for (const FeatureLayout& feature : PickedFeatures(*item)) {
        const Feature2dBase* object = m_document->GetFeature(feature.GetRecordID());
        SelectionFilterContext context;
        context.drawingId = m_document->GetFeatureDrawingID(feature.GetRecordID());
        if (object == nullptr || filter->IsFeatureSelectable(*object, context) == 0) {
            group.RemoveFeature(feature.GetRecordID());
            dropped = true;
        }
    }
    return dropped ? SetFeatureGroupParameter(index, group, true, true) : 0;
}

// Sets a multi item from the cursor. Nothing snapped gives a point, a snapped feature gives that
// feature, each only if the item accepts the kind. There is no fallback: an item that takes points
// only gets nothing while a feature is snapped.
int CommandManager::PickMultiAtCursor() {
    int index = -1;
    const ParameterItemBase* item = GetViewInputItem(index);
    if (item == nullptr || item->GetType() != QK2Command::kItemMulti) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> copy = item->Clone();
    auto& multi = static_cast<QK2Command::MultiParameterItem&>(*copy);
    multi.Clear();
    const bool snapped = m_snappedFeature.GetRecordID() != kNoRecord;
    if (!snapped && (multi.GetAcceptedKinds() & 0x01) != 0) {
        PointParameterItem point;
        point.SetValue(m_cursorLocalPoint);
        multi.SetPoint(point);
    } else if (snapped && (multi.GetAcceptedKinds() & 0x10) != 0) {
        FeatureParameterItem feature;
        // Starts from the item's own feature part instead of a blank one and replaces just the
        // pick. The pick position is in world coordinates, whereas the point above is a local one.
        feature.Copy(multi.GetFeatureItem());
        feature.SetFeature(m_snappedFeature, m_cursorWorldPoint);
        multi.SetFeature(feature);
    } else {
        return 0;
    }
    return SetMultiParameter(index, multi, true);
}

// The point is in world coordinates and lives in the document, so it is shared by all commands
// working there. Without a document a default point is returned and setting one has no effect.
TqGePnt2d CommandManager::GetLastInputPoint() const {
    return m_document != nullptr ? m_document->GetLastInputPoint() : TqGePnt2d();
}

void CommandManager::SetLastInputPoint(const TqGePnt2d& world) {
    if (m_document != nullptr) {
        m_document->SetLastInputPoint(world);
    }
}

// Turns typed coordinates into a local point, polar first and relative second. Typed polar 10 at
// 90 degrees becomes (0, 10) within rounding; if it is also relative and the last point is (5, 5),
// the result is (5, 15). In the other order the offset would be read as part of the length and
// angle.
bool CommandManager::ConvertTypedPoint(TqGePnt2d& point, bool relative, bool polar) const {
    constexpr double kDegreesToRadians = 0.017453292519943295;
    if (polar) {
        const double length = point.X();
        const double angle = point.Y() * kDegreesToRadians;
        point = TqGePnt2d(length * std::cos(angle), length * std::sin(angle));
    }
    if (relative) {
        TqGePnt2d last;
        // The last input point is stored in world coordinates and must be brought into local ones
        // before it can be added to the typed offset.
        ConvertPointWorldToLocal(GetLastInputPoint(), last);
        point = TqGePnt2d(point.X() + last.X(), point.Y() + last.Y());
    }
    return true;
}

// ---- typed values (a copy of the current item takes the value)

int CommandManager::SetIntegerValue(int index, int value, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::IntegerParameterItem>(GetActiveCommand(), index);
    return copy != nullptr && copy->SetValue(value) ? SetIntegerParameter(index, *copy, selectNext)
                                                    : 0;
}

int CommandManager::SetDoubleValue(int index, double value, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::DoubleParameterItem>(GetActiveCommand(), index);
    // The class alone is not enough here: a copy that fits DoubleParameterItem but reports another
    // kind is refused as well.
    if (copy == nullptr || copy->GetType() != QK2Command::kItemDouble) {
        return 0;
    }
    copy->SetValue(value);
    return SetDoubleParameter(index, *copy, selectNext);
}

int CommandManager::SetLengthValue(int index, double value, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::LengthParameterItem>(GetActiveCommand(), index);
    if (copy == nullptr) {
        return 0;
    }
    copy->SetValue(value);
    return SetLengthParameter(index, *copy, selectNext);
}

int CommandManager::SetAngleValue(int index, double value, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::AngleParameterItem>(GetActiveCommand(), index);
    if (copy == nullptr) {
        return 0;
    }
    copy->SetValue(value);
    return SetAngleParameter(index, *copy, selectNext);
}

int CommandManager::SetScaleValue(int index, double x, double y, bool selectNext) {
    auto copy =
        QK2Command::CopyOfCurrentItem<QK2Command::ScaleParameterItem>(GetActiveCommand(), index);
    // SetValue may turn the factors down, and then the command is not asked and 0 is returned.
    return copy != nullptr && copy->SetValue(x, y) ? SetScaleParameter(index, *copy, selectNext)
                                                   : 0;
}

int CommandManager::SetPointValue(int index, const TqGePnt2d& point, bool relative, bool polar) {
    auto copy = QK2Command::CopyOfCurrentItem<PointParameterItem>(GetActiveCommand(), index);
    if (copy == nullptr) {
        return 0;
    }
    TqGePnt2d typed = point;
    // The user origin is not applied here. Callers with text typed against the user origin resolve
    // the point first and pass false for both flags, as SetParameterText does.
    ConvertTypedPoint(typed, relative, polar);
    copy->SetValue(typed);
    return SetPointParameter(index, *copy, true);
}

int CommandManager::AddPointArrayPoint(int index, const TqGePnt2d& point, bool finish,
                                       bool relative, bool polar) {
    auto copy = QK2Command::CopyOfCurrentItem<QK2Command::PointArrayParameterItem>(
        GetActiveCommand(), index);
    if (copy == nullptr) {
        return 0;
    }
    TqGePnt2d typed = point;
    ConvertTypedPoint(typed, relative, polar);
    TqGePnt2d last;
    // The tolerance is 0.0, so only the very same spot closes the sequence, and the repeated point
    // is not stored. After (0, 0) and (5, 0), a second (5, 0) finishes the sequence with two
    // points.
    if (copy->GetLastPoint(last) && last.IsEqual(typed, 0.0)) {
        // A second input on the same spot closes the sequence.
        finish = true;
    } else if (!copy->AddPoint(typed)) {
        return 0;
    }
    copy->SetFinished(finish);
    // Without selectNext, SetValueParameter skips the command's validation for a point sequence;
    // the step still runs and can refuse the value.
    const int result = SetPointArrayParameter(index, *copy, false);
    // SetValueParameter records the last input point for single points only, so a sequence has to
    // do it here. It waits for success, so that a refused point does not become the base of the
    // next relative input.
    if (result != 0) {
        TqGePnt2d world;
        ConvertPointLocalToWorld(typed, world);
        SetLastInputPoint(world);
    }
    return result;
}

// Changes a local point to the coordinates shown to the user by subtracting the user origin. With
// the origin at (100, 50), (120, 80) becomes (20, 30). Without a view or a user origin the point
// stays as it is, and the result is 1 all the same.
int CommandManager::ConvertPointToUserOrigin(TqGePnt2d& point) const {
    const DrawingFeatureBase* drawing = m_view != nullptr ? GetActiveDrawingFeature() : nullptr;
    if (drawing != nullptr && drawing->IsUserOrigin()) {
        const TqGePnt2d& origin = drawing->GetUserOrigin();
        point = TqGePnt2d(point.X() - origin.X(), point.Y() - origin.Y());
    }
    return 1;
}

// The inverse, for typed input: with the origin at (100, 50), a typed (20, 30) becomes (120, 80).
// Both directions must stay in step, or a shown value typed back in would land somewhere else.
int CommandManager::ConvertPointFromUserOrigin(TqGePnt2d& point) const {
    const DrawingFeatureBase* drawing = m_view != nullptr ? GetActiveDrawingFeature() : nullptr;
    if (drawing != nullptr && drawing->IsUserOrigin()) {
        const TqGePnt2d& origin = drawing->GetUserOrigin();
        point = TqGePnt2d(point.X() + origin.X(), point.Y() + origin.Y());
    }
    return 1;
}

// Changes the item in place, so it must be given a copy made for display, as
// RefreshModifierParameterRow does. Run on the command's own item it would move the actual point.
int CommandManager::ConvertPointItemToUserOrigin(ParameterItemBase* item) const {
    if (item == nullptr) {
        return 0;
    }
    TqGePnt2d point;
    if (item->GetType() == QK2Command::kItemPoint) {
        auto* pointItem = static_cast<PointParameterItem*>(item);
        if (pointItem->GetValue(point)) {
            ConvertPointToUserOrigin(point);
            pointItem->SetValue(point);
        }
    } else if (item->GetType() == QK2Command::kItemMulti) {
        auto* multi = static_cast<QK2Command::MultiParameterItem*>(item);
        PointParameterItem pointItem;
        pointItem.Copy(multi->GetPointItem());
        // The multi's point is changed only when it is what the item currently holds; a number or
        // a feature passes through untouched. The change is made on a separate point item and put
        // back with SetPoint.
        if ((multi->GetAcceptedKinds() & QK2Command::kMultiAcceptPoint) != 0 &&
            multi->GetCurrentKind() == QK2Command::kItemPoint && pointItem.GetValue(point)) {
            ConvertPointToUserOrigin(point);
            pointItem.SetValue(point);
            multi->SetPoint(pointItem);
        }
    }
    return 1;
}

TqGePnt2d CommandManager::ResolveTypedPoint(TqGePnt2d point, bool relative, bool polar) const {
    // Polar input is a distance and an angle about its start: it is turned
    // into an offset before the start is added, the last input point for
    // relative input and the user origin for absolute input. A relative
    // offset is not moved by the user origin.
    ConvertTypedPoint(point, relative, polar);
    // With the user origin at (100, 50), an absolute (10, 10) becomes (110, 60). A relative (10,
    // 10) is simply added to the last point, which is already a local position.
    if (!relative) {
        ConvertPointFromUserOrigin(point);
    }
    return point;
}

// A number item that has a length format is first read as text in that format, and as a plain
// number if that fails. Format -1 means none, and other types go straight to the plain reading.
bool CommandManager::ParseNumberText(const ParameterItemBase& item, const QString& text,
                                     double& value) const {
    if (item.GetType() == QK2Command::kItemDouble) {
        const int format =
            static_cast<const QK2Command::DoubleParameterItem&>(item).GetLengthFormat();
        if (format != -1 && ParseLengthText(text, value, format)) {
            return true;
        }
    }
    return ParseDoubleText(text, value);
}

// Entry point for text typed into a parameter row. It reads the text by the item's type, checks
// the numbers, and hands them to the matching value setter. Unreadable or refused numbers show a
// message and leave the item alone; a refusal by the command itself gives 0 with no message from
// here.
int CommandManager::SetParameterText(int index, const QString& text, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    const ParameterItemBase* item = command != nullptr ? command->GetCurrentItem(index) : nullptr;
    if (item == nullptr) {
        return 0;
    }
    const int type = item->GetType();
    // Sorted out before the text is looked at, so that empty text does not clear an item of a kind
    // that cannot be typed.
    switch (type) {
        case QK2Command::kItemDouble:
        case QK2Command::kItemLength:
        case QK2Command::kItemAngle:
        case QK2Command::kItemInteger:
        case QK2Command::kItemScale:
        case QK2Command::kItemPoint:
        case QK2Command::kItemPointArray:
        case QK2Command::kItemMulti:
            break;
        default:
            return 0;
    }
    if (text.isEmpty()) {
        // Empty text clears the value and moves on, whatever selectNext says.
        return ClearParameterValue(index, true);
    }
    double value = 0.0;
    TqGePnt2d point;
    int relative = 0;
    int polar = 0;
    switch (type) {
        case QK2Command::kItemDouble:
        case QK2Command::kItemLength:
        case QK2Command::kItemAngle: {
            // Every form the row shows angles in reads back (30°15', 0.5r).
            const bool parsed = type == QK2Command::kItemDouble ? ParseNumberText(*item, text, value)
                                : type == QK2Command::kItemAngle ? ParseAngleText(text, value)
                                                                 : ParseDoubleText(text, value);
            if (!parsed) {
                return RefuseTypedText(*this, GetUnreadNumberRefusal(text, kIdsNotANumber));
            }
            // The check returns the id of a message, or 0 when the number may be used, so the test
            // both detects and explains the refusal.
            if (const unsigned refusal = GetModelNumberRefusal({value})) {
                return RefuseTypedText(*this, refusal);
            }
            return type == QK2Command::kItemDouble   ? SetDoubleValue(index, value, selectNext)
                   : type == QK2Command::kItemLength ? SetLengthValue(index, value, selectNext)
                                                     : SetAngleValue(index, value, selectNext);
        }
        case QK2Command::kItemInteger: {
            int integer = 0;
            return ParseIntegerText(text, integer) ? SetIntegerValue(index, integer, selectNext)
                                                   : RefuseTypedText(*this, kIdsNotAWholeNumber);
        }
        case QK2Command::kItemScale: {
            double x = 0.0;
            double y = 0.0;
            if (!NumericCharConverter::StringToScale(text, x, y)) {
                return RefuseTypedText(*this, kIdsNotAScale);
            }
            // Two different messages: text that is not a scale at all was refused above, while
            // here it was read but one of its factors is not valid.
            if (!QK2Command::ScaleParameterItem::IsValidFactor(x) ||
                !QK2Command::ScaleParameterItem::IsValidFactor(y)) {
                return RefuseTypedText(*this, kIdsScaleOutOfRange);
            }
            return SetScaleValue(index, x, y, selectNext);
        }
        case QK2Command::kItemPoint:
        case QK2Command::kItemPointArray: {
            if (!ParsePointText(text, point, relative, polar)) {
                return RefuseTypedText(*this, GetUnreadNumberRefusal(text, kIdsNotAPoint));
            }
            // Checked where it lands: a relative or polar point adds to the
            // last one.
            const TqGePnt2d resolved = ResolveTypedPoint(point, relative != 0, polar != 0);
            if (const unsigned refusal = GetModelNumberRefusal({resolved.X(), resolved.Y()})) {
                return RefuseTypedText(*this, refusal);
            }
            // Both flags are false because the point is already resolved. Passing them on would
            // add the last input point a second time.
            return type == QK2Command::kItemPoint
                       ? SetPointValue(index, resolved, false, false)
                       : AddPointArrayPoint(index, resolved, false, false, false);
        }
        default:
            break;
    }
    // A multi item: a point when it takes points and the text is one, else a
    // number of the first kind it takes.
    const auto& multi = static_cast<const QK2Command::MultiParameterItem&>(*item);
    const std::uint32_t kinds = multi.GetAcceptedKinds();
    // The multi value is built in a copy and given to SetMultiParameter as a whole, so the
    // command's item does not change until the command has been asked.
    QK2Command::MultiParameterItem copy;
    copy.Copy(multi);
    if ((kinds & QK2Command::kMultiAcceptPoint) != 0 &&
        ParsePointText(text, point, relative, polar)) {
        const TqGePnt2d resolved = ResolveTypedPoint(point, relative != 0, polar != 0);
        // Text that reads as a point but lies out of bounds is refused at once and not tried again
        // as a number, since the message would then be about the wrong thing.
        if (const unsigned refusal = GetModelNumberRefusal({resolved.X(), resolved.Y()})) {
            return RefuseTypedText(*this, refusal);
        }
        PointParameterItem typed;
        typed.Copy(multi.GetPointItem());
        typed.SetValue(resolved);
        // If the copy does not take the point, control falls through and the text gets a chance as
        // a number.
        if (copy.SetPoint(typed)) {
            return SetMultiParameter(index, copy, true);
        }
    }
    const std::uint32_t numberKinds = QK2Command::kMultiAcceptNumber |
                                      QK2Command::kMultiAcceptLength |
                                      QK2Command::kMultiAcceptAngle;
    // The message names what the item would have taken: a point when it accepts no numbers, a
    // point or a number when it accepts both, and otherwise a number.
    if ((kinds & numberKinds) == 0 || !ParseDoubleText(text, value)) {
        if ((kinds & numberKinds) == 0) {
            return RefuseTypedText(*this, kIdsNotAPoint);
        }
        return RefuseTypedText(
            *this, GetUnreadNumberRefusal(text, (kinds & QK2Command::kMultiAcceptPoint) != 0
                                                    ? kIdsNotAPointOrNumber
                                                    : kIdsNotANumber));
    }
    if (const unsigned refusal = GetModelNumberRefusal({value})) {
        return RefuseTypedText(*this, refusal);
    }
    QK2Command::DoubleParameterItem number;
    number.SetValue(value);
    bool accepted = false;
    // The order decides for an item that takes several number kinds: plain number first, then
    // length, then angle. An item that accepts lengths and angles therefore stores a typed 45 as a
    // length.
    if ((kinds & QK2Command::kMultiAcceptNumber) != 0) {
        accepted = copy.SetNumber(number);
    } else if ((kinds & QK2Command::kMultiAcceptLength) != 0) {
        accepted = copy.SetLength(number);
    } else {
        accepted = copy.SetAngle(number);
    }
    return accepted ? SetMultiParameter(index, copy, true) : 0;
}

// ---- alternatives

int CommandManager::ChangeParameterItem(CommandBase* command, int index, int alternative) {
    // Switches a parameter to another of its alternative items. The command must agree first; then
    // modifiers on the parameter end, the old item's picks leave the selection, the old item is
    // cleared and the new one becomes current. The order is needed because the first steps still
    // work on the old item.
    command = command != nullptr ? command : GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return 0;
    }
    CommandParameter* parameter = command->GetParameter(index);
    if (alternative < 0 || alternative >= parameter->GetItemCount()) {
        return 0;
    }
    const bool active = command == GetActiveCommand();
    int result = 0;
    if (command->CanChangeItemTo(index, alternative)) {
        // A modifier works on the item that is switched away.
        if (active && command->IsModifierOnParameter(index)) {
            EndAllModifiers();
        }
        if (ParameterItemBase* current = parameter->GetCurrentItem()) {
            if (active && IsFeatureKind(current->GetType())) {
                UnpickParameterItemFeatures(command, index, false, true);
            }
            // Cleared after its picks have been unselected, since they are read from it. Should
            // the user switch back later, the item starts out empty.
            current->Clear();
        }
        result = parameter->SetCurrentItem(alternative) ? 1 : 0;
        command->UpdateViewInputParameter();
        if (active) {
            if (m_commandBar != nullptr) {
                m_commandBar->UpdateParameter(index, parameter, true);
            }
            ShowIdlePrompt();
        }
    }
    // The marquee is cleared for the active command even when the switch was refused.
    if (active) {
        ClearMarquee();
    }
    return result;
}

// ---- modifiers

bool CommandManager::IsModifierInputPending() const {
    const CommandBase* command = GetActiveCommand();
    return command != nullptr && command->IsModifierInputPending();
}

int CommandManager::GetActiveCommandItemType() const {
    const CommandBase* command = GetActiveCommand();
    return command != nullptr ? command->GetCurrentParameterItemType() : 0;
}

// While a modifier waits for input, its item is the one the user is filling, so its type comes
// first. GetActiveCommandItemType, by contrast, reports the command's own parameter whatever the
// modifier does.
int CommandManager::GetCurrentItemType() const {
    const CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    return command->IsModifierInputPending() ? command->GetModifierCurrentItemType()
                                             : command->GetCurrentParameterItemType();
}

int CommandManager::GetModifierCurrentParameterIndex() const {
    const CommandBase* command = GetActiveCommand();
    return command != nullptr ? command->GetModifierCurrentParameterIndex() : -1;
}

// Keeps the modifier and the command bar on the same row. A modifier without a bar still changes
// its index, so input works with no bar attached.
int CommandManager::SetModifierCurrentParameter(int index) {
    CommandBase* command = GetActiveCommand();
    QK2Command::ParameterModifierBase* modifier =
        command != nullptr ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr) {
        return 0;
    }
    modifier->SetCurrentIndex(index);
    if (m_commandBar != nullptr) {
        m_commandBar->SelectModifierParameter(index);
    }
    return 1;
}

int CommandManager::SelectNextEmptyModifierParameter() {
    CommandBase* command = GetActiveCommand();
    const QK2Command::ParameterModifierBase* modifier =
        command != nullptr ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr) {
        return 0;
    }
    const int count = modifier->GetItemCount();
    const int current = modifier->GetCurrentIndex();
    // The search wraps round and tries the current item last. With three items and 1 current the
    // order is 2, 0, 1; with none current (-1) it is 0, 1, 2. If no item is both empty and
    // editable, the current one stays.
    for (int step = 1; step <= count; ++step) {
        const int i = current < 0 ? step - 1 : (current + step) % count;
        const ParameterItemBase* item = modifier->GetItemAt(i);
        if (item->IsEmpty() && item->IsEditable()) {
            return SetModifierCurrentParameter(i);
        }
    }
    return 0;
}

int CommandManager::RefreshModifierParameterRow(int index, bool redraw) {
    CommandBase* command = GetActiveCommand();
    const QK2Command::ParameterModifierBase* modifier =
        command != nullptr ? command->GetActiveModifier() : nullptr;
    if (m_commandBar == nullptr || modifier == nullptr || index < 0 ||
        index >= modifier->GetItemCount()) {
        return 0;
    }
    // Its points show from the user origin, as the command's rows do.
    const std::unique_ptr<ParameterItemBase> shown = modifier->GetItemAt(index)->Clone();
    ConvertPointItemToUserOrigin(shown.get());
    return m_commandBar->UpdateModifierParameter(index, shown.get(), redraw);
}

// Ends the innermost modifier and gives the input back to what lies around it: the outer modifier
// if there is one, else the parameter the modifier worked on.
int CommandManager::EndModifier() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || !command->IsModifierActive()) {
        return 0;
    }
    // The picks are released while the modifier still exists, as they are read from its items. The
    // parameter index is likewise fetched before the modifier ends.
    ReleaseModifierInput(true);
    const int parameter = command->GetModifierParameter();
    command->EndInnermostModifier();
    if (m_commandBar != nullptr) {
        m_commandBar->RemoveLastModifier();
    }
    if (const QK2Command::ParameterModifierBase* outer = command->GetActiveModifier()) {
        SetModifierCurrentParameter(outer->GetCurrentIndex());
    } else if (parameter >= 0) {
        SetCurrentParameter(command, parameter);
    }
    return 1;
}

// Ends nested modifiers from the inside out, since only the innermost can release its picks.
// Unlike EndModifier it does not move the current parameter, which leaves that choice to the
// caller.
int CommandManager::EndAllModifiers() {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || !command->IsModifierActive()) {
        return 0;
    }
    while (command->IsModifierActive()) {
        ReleaseModifierPicks();
        command->EndInnermostModifier();
    }
    if (m_commandBar != nullptr) {
        m_commandBar->RemoveAllModifiers();
    }
    return 1;
}

int CommandManager::StartParameterModifier(int index, int type) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return 0;
    }
    EndAllModifiers();
    // A code that does not fit must not cost the parameter its value.
    if (!command->CanStartModifier(index, type)) {
        return 0;
    }
    const ParameterItemBase* item = command->GetCurrentItem(index);
    // A point sequence that is still open keeps its points, so that the modifier can supply the
    // next one. Any other filled item is cleared first.
    const bool openSequence =
        item->GetType() == QK2Command::kItemPointArray &&
        !static_cast<const QK2Command::PointArrayParameterItem*>(item)->IsFinished();
    if (!item->IsEmpty() && !openSequence) {
        ClearParameterValue(index, false);
    }
    // Clearing ran the command's step, which may have ended it.
    if (command != GetActiveCommand()) {
        return 0;
    }
    if (command->StartModifier(index, type) && m_commandBar != nullptr) {
        m_commandBar->ShowModifier(index, command->GetActiveModifier());
    }
    return 0;
}

// Finds a parameter that can take this type of modifier, makes it current and starts the modifier
// there. It returns false when none fits, when there is no current parameter, or when clearing the
// old value ended the command.
bool CommandManager::StartModifierOnFittingParameter(int type) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr) {
        return false;
    }
    // Without a current parameter there is no "next" one to look from.
    const int start = command->GetCurrentParameter();
    if (start < 0) {
        return false;
    }
    EndAllModifiers();
    const int count = command->GetParameterCount();
    const auto isOpen = [](const ParameterItemBase& item) {
        return item.IsEmpty() ||
               (item.GetType() == QK2Command::kItemPointArray &&
                !static_cast<const QK2Command::PointArrayParameterItem&>(item).IsFinished());
    };
    int found = -1;
    // The first pass takes only parameters still open for input, the second also filled ones. Each
    // starts at the current parameter and wraps round: with three parameters and 1 current the
    // order is 1, 2, 0. An empty parameter further on thus wins over a filled current one.
    for (int pass = 0; pass < 2 && found == -1; ++pass) {
        for (int step = 0; step < count; ++step) {
            const int i = (start + step) % count;
            const ParameterItemBase* item = command->GetCurrentItem(i);
            if (item != nullptr && command->CanStartModifier(i, type) &&
                (pass == 1 || isOpen(*item))) {
                found = i;
                break;
            }
        }
    }
    if (found == -1) {
        return false;
    }
    if (!isOpen(*command->GetCurrentItem(found))) {
        // Only a target found in the second pass is filled and gets cleared. Clearing runs the
        // command's step, so the command is checked again before it is used.
        ClearParameterValue(found, false);
        if (command != GetActiveCommand()) {
            return false;
        }
    }
    SetCurrentParameter(command, found);
    if (!command->StartModifier(found, type)) {
        return false;
    }
    if (m_commandBar != nullptr) {
        m_commandBar->ShowModifier(found, command->GetActiveModifier());
    }
    return true;
}

// Unselects a feature let go by a modifier unless something still holds it. The index names the
// modifier item that lets go; -1 means that all of them do. The document is not updated here, so
// that callers can do it once after several features.
bool CommandManager::UnpickModifierFeature(const FeatureLayout& feature, int index) {
    CommandBase* command = GetActiveCommand();
    if (command == nullptr || m_document == nullptr) {
        return false;
    }
    const RecordId id = feature.GetRecordID();
    // A modifier's items are not parameters of the command, so -1 is passed and no parameter is
    // left out of the search.
    if (IsFeatureHeldByOtherParameter(command, -1, id)) {
        return false;
    }
    // When one item changes, the same feature in another item of the modifier keeps it selected.
    // When the whole modifier is released this test is skipped, because otherwise two items with
    // the same feature would protect each other.
    if (index != -1) {
        if (const QK2Command::ParameterModifierBase* modifier = command->GetActiveModifier()) {
            for (int i = 0; i < modifier->GetItemCount(); ++i) {
                const ParameterItemBase* item = modifier->GetItemAt(i);
                if (i != index && !item->IsEmpty() && Holds(PickedFeatures(*item), id)) {
                    return false;
                }
            }
        }
    }
    m_document->GetSelectionManager()->UnselectFeature(feature.GetFeatureRecord(), 0);
    return true;
}

int CommandManager::ReleaseModifierInput(bool) {
    return ReleaseModifierPicks();
}

int CommandManager::ReleaseModifierPicks() {
    CommandBase* command = GetActiveCommand();
    QK2Command::ParameterModifierBase* modifier =
        command != nullptr ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr) {
        return 0;
    }
    bool unselected = false;
    for (int i = 0; i < modifier->GetItemCount(); ++i) {
        for (const FeatureLayout& feature : PickedFeatures(*modifier->GetItemAt(i))) {
            // The call comes first in the || so that it runs for each feature, even after one has
            // already been unselected.
            unselected = UnpickModifierFeature(feature, -1) || unselected;
        }
        command->ClearModifierItem(i);
    }
    if (unselected && m_document != nullptr) {
        m_document->UpdateAllFeatures(0);
    }
    return 1;
}

namespace {

// Puts an ended modifier back (a copy kept from before it ended) after its
// target refused the value; depth and target index as they were then.
void RestoreModifier(CommandManager& manager, CommandBase* command, int depth, int targetIndex,
                     std::unique_ptr<QK2Command::ParameterModifierBase> kept) {
    // Only where nothing else has moved in since the modifier ended.
    if (kept == nullptr || manager.GetActiveCommand() != command) {
        return;
    }
    QK2Command::ParameterModifierBase* restored = nullptr;
    // Below depth 2 the modifier sat directly on a parameter of the command. It is started anew
    // there and then given the kept inputs.
    if (depth < 2) {
        if (command->IsModifierActive() || !command->StartModifier(targetIndex, kept->GetType())) {
            return;
        }
        restored = command->GetModifier();
        restored->Copy(*kept);
    } else {
        QK2Command::ParameterModifierBase* outer = command->GetActiveModifier();
        if (outer == nullptr) {
            return;
        }
        // A nested modifier goes back into the outer one, which receives ownership of the kept
        // copy. The pointer kept is empty from here on, so the restored modifier is fetched from
        // its new owner.
        outer->SetNestedModifier(targetIndex, std::move(kept));
        restored = outer->GetNestedModifier();
    }
    // Its picks show selected again, as while it held them before.
    Draw2dDocument* document = manager.GetDocument();
    bool picked = false;
    for (int i = 0; i < restored->GetItemCount() && document != nullptr; ++i) {
        for (const FeatureLayout& feature : PickedFeatures(*restored->GetItemAt(i))) {
            document->GetSelectionManager()->SelectFeature(feature, 0);
            picked = true;
        }
    }
    if (picked) {
        document->UpdateAllFeatures(0);
    }
    if (manager.GetCommandBar() != nullptr && depth < 2) {
        manager.GetCommandBar()->ShowModifier(targetIndex, restored);
    }
}

}  // namespace

// Runs the active modifier after one of its items has changed. The modifier either needs more
// input, ends without a value, or has computed one for its target, which is then set like a value
// the user had entered. It returns 0 if the modifier or the target refuses.
int CommandManager::ExecuteModifierStep(int index, bool selectNext) {
    CommandBase* command = GetActiveCommand();
    QK2Command::ParameterModifierBase* modifier =
        command != nullptr ? command->GetActiveModifier() : nullptr;
    const ParameterItemBase* targetItem = modifier != nullptr ? modifier->GetTargetItem() : nullptr;
    if (targetItem == nullptr) {
        return 0;
    }
    // The modifier writes its result into a copy. The copy outlives the modifier and lets the
    // target's setter compare it with the unchanged item.
    const std::unique_ptr<ParameterItemBase> target = targetItem->Clone();
    switch (modifier->Execute(index, *target)) {
        case QK2Command::kModifierEnd:
            EndModifier();
            return 1;
        case QK2Command::kModifierDone: {
            RefreshModifierParameterRow(index, true);
            // Kept until the target has taken the value: a refusal must not
            // cost the user the modifier's inputs.
            std::unique_ptr<QK2Command::ParameterModifierBase> kept =
                QK2Command::ParameterModifierBase::CreateByType(
                    modifier->GetType(), modifier->GetManager(), modifier->GetCommand(),
                    modifier->GetOwnerIndex());
            if (kept != nullptr) {
                kept->Copy(*modifier);
            }
            // The modifier's picks leave the selection and its items are cleared, so the copy in
            // kept has to be complete by now.
            ReleaseModifierInput(true);
            // Read now because EndModifier removes the modifier these values come from.
            const int depth = command->GetModifierDepth();
            const int targetIndex = modifier->GetTargetIndex();
            EndModifier();
            int taken = 0;
            if (depth < 2) {
                auto* point = dynamic_cast<PointParameterItem*>(target.get());
                TqGePnt2d local;
                // Where the target point is marked as using world coordinates, the computed local
                // point is converted before it is set.
                if (point != nullptr && point->IsWorldCoordinates() && point->GetValue(local)) {
                    TqGePnt2d world;
                    ConvertPointLocalToWorld(local, world);
                    point->SetValue(world);
                }
                taken = SetParameterItem(targetIndex, *target, selectNext);
            } else {
                // The target of a nested modifier is an item of the outer modifier, which is the
                // active one again after EndModifier. Setting it can complete the outer one as
                // well, so a result may pass up through several levels.
                taken = SetModifierParameterItem(targetIndex, *target, selectNext);
            }
            if (taken == 0) {
                RestoreModifier(*this, command, depth, targetIndex, std::move(kept));
                return 0;
            }
            TqGePnt2d last;
            // The last point of a sequence becomes the last input point here, because
            // SetValueParameter does that for single points only.
            if (taken != 0 && target->GetType() == QK2Command::kItemPointArray &&
                static_cast<const QK2Command::PointArrayParameterItem&>(*target).GetLastPoint(
                    last)) {
                TqGePnt2d world;
                ConvertPointLocalToWorld(last, world);
                SetLastInputPoint(world);
            }
            return 1;
        }
        // Not all inputs are there yet. The next empty one is selected if wanted, and the view is
        // redrawn.
        case QK2Command::kModifierMoreInput:
            if (selectNext) {
                SelectNextEmptyModifierParameter();
            }
            RefreshModifierParameterRow(index, true);
            if (m_view != nullptr) {
                m_view->InvalidateView();
            }
            return 1;
        default:
            return 0;
    }
}

// The modifier's counterpart to SetValueParameter: check the type, validate, store, swap the
// selection, run the step, and undo on refusal. It returns 1 for a value that was taken or was
// already there. There is no history here.
int CommandManager::SetModifierValueParameter(int type, int index, const ParameterItemBase& item,
                                              bool selectNext) {
    CommandBase* command = GetActiveCommand();
    QK2Command::ParameterModifierBase* modifier =
        command != nullptr && !command->GetIdentifier().isEmpty() ? command->GetActiveModifier()
                                                                  : nullptr;
    if (modifier == nullptr || item.GetType() != type) {
        return 0;
    }
    if (m_view == nullptr && !item.IsEmpty()) {
        return 0;
    }
    ParameterItemBase* current = modifier->GetItemAt(index);
    if (current->GetType() != type) {
        return 0;
    }
    const bool feature = type == QK2Command::kItemFeature;
    if (feature && !item.IsEmpty()) {
        const std::vector<FeatureLayout> picked = PickedFeatures(item);
        // Without a document or a pick, the kind is -1 and the item decides whether it accepts
        // that.
        const int kind = m_document != nullptr && !picked.empty()
                             ? m_document->GetFeatureType(picked.front().GetRecordID())
                             : -1;
        if (!static_cast<const FeatureParameterItem*>(current)->IsFeatureTypeAccepted(kind)) {
            return 0;
        }
    }
    if (current->IsEqual(item)) {
        if (!feature) {
            RefreshModifierParameterRow(index, true);
        }
        return 1;
    }
    if (!modifier->ValidateItem(index, item)) {
        return 0;
    }
    const std::unique_ptr<ParameterItemBase> backup = current->Clone();
    if (!current->SetValueFrom(item)) {
        return 0;
    }
    // The picked feature shows selected while the modifier holds it.
    const auto swapPick = [this, index](const std::vector<FeatureLayout>& from,
                                        const std::vector<FeatureLayout>& to) {
        bool changed = false;
        for (const FeatureLayout& old : from) {
            changed = UnpickModifierFeature(old, index) || changed;
        }
        if (m_document != nullptr) {
            for (const FeatureLayout& picked : to) {
                m_document->GetSelectionManager()->SelectFeature(picked, 0);
                changed = true;
            }
            if (changed) {
                m_document->UpdateAllFeatures(0);
            }
        }
    };
    const std::vector<FeatureLayout> before = PickedFeatures(*backup);
    const std::vector<FeatureLayout> after = PickedFeatures(*current);
    if (feature) {
        swapPick(before, after);
    }
    // The step may end the modifier and put a copy in its place.
    const int modifierType = modifier->GetType();
    if (ExecuteModifierStep(index, selectNext) == 1) {
        return 1;
    }
    // Refused: the item of the modifier that takes the input (the same one,
    // or the one put back after the target refused its value) gets its old
    // value.
    QK2Command::ParameterModifierBase* now =
        GetActiveCommand() == command ? command->GetActiveModifier() : nullptr;
    // The modifier active now may be another object than the one the value was set on. It gets the
    // old value only if it has the same type and has an item at this index; an outer modifier of
    // another type is left alone.
    if (now != nullptr && now->GetType() == modifierType && index < now->GetItemCount()) {
        ParameterItemBase* taking = now->GetItemAt(index);
        taking->SetValueFrom(*backup);
        if (feature) {
            swapPick(after, before);
        }
        RefreshModifierParameterRow(index, true);
    }
    return 0;
}

int CommandManager::SetModifierPointParameter(int index, const ParameterItemBase& item,
                                              bool selectNext) {
    return SetModifierValueParameter(QK2Command::kItemPoint, index, item, selectNext);
}

int CommandManager::SetModifierLengthParameter(int index, const ParameterItemBase& item,
                                               bool selectNext) {
    return SetModifierValueParameter(QK2Command::kItemLength, index, item, selectNext);
}

int CommandManager::SetModifierAngleParameter(int index, const ParameterItemBase& item,
                                              bool selectNext) {
    return SetModifierValueParameter(QK2Command::kItemAngle, index, item, selectNext);
}

int CommandManager::SetModifierFeatureParameter(int index, const ParameterItemBase& item,
                                                bool selectNext) {
    return SetModifierValueParameter(QK2Command::kItemFeature, index, item, selectNext);
}

// Besides direct calls, the result of a nested modifier arrives here on its way to the outer one.
// Kinds other than length, angle, point and feature return 0.
int CommandManager::SetModifierParameterItem(int index, const ParameterItemBase& item,
                                             bool selectNext) {
    switch (item.GetType()) {
        case QK2Command::kItemLength:
        case QK2Command::kItemAngle:
        case QK2Command::kItemPoint:
        case QK2Command::kItemFeature:
            return SetModifierValueParameter(item.GetType(), index, item, selectNext);
        default:
            return 0;
    }
}

int CommandManager::SetModifierPointValue(int index, const TqGePnt2d& point, bool relative,
                                          bool polar, bool selectNext) {
    // The item is built from scratch rather than copied from the current one. A point that comes
    // in already resolved is passed with both flags false.
    TqGePnt2d typed = point;
    ConvertTypedPoint(typed, relative, polar);
    PointParameterItem item;
    item.SetValue(typed);
    return SetModifierPointParameter(index, item, selectNext);
}

int CommandManager::SetModifierLengthValue(int index, double value, bool selectNext) {
    QK2Command::LengthParameterItem item;
    item.SetValue(value);
    return SetModifierLengthParameter(index, item, selectNext);
}

int CommandManager::SetModifierAngleValue(int index, double value, bool selectNext) {
    QK2Command::AngleParameterItem item;
    item.SetValue(value);
    return SetModifierAngleParameter(index, item, selectNext);
}

int CommandManager::SetModifierFeatureValue(int index, const FeatureLayout& feature,
                                            const TqGePnt2d& pickPoint) {
    const CommandBase* command = GetActiveCommand();
    const auto* current =
        command != nullptr
            ? dynamic_cast<const FeatureParameterItem*>(command->GetModifierItem(index))
            : nullptr;
    if (current == nullptr) {
        return 0;
    }
    FeatureParameterItem copy;
    // Copied from the modifier's current item, so that everything except the pick itself is
    // carried over.
    copy.Copy(*current);
    copy.SetFeature(feature, pickPoint);
    return SetModifierFeatureParameter(index, copy, true);
}

// Picks a feature for a modifier item at a world position. A hit is set as the value with the
// position kept as pick point; a miss clears the item, so clicking on an empty spot removes an
// earlier pick.
int CommandManager::PickModifierFeature(int index, const TqGePnt2d& world) {
    const CommandBase* command = GetActiveCommand();
    const auto* item =
        command != nullptr
            ? dynamic_cast<const FeatureParameterItem*>(command->GetModifierItem(index))
            : nullptr;
    if (item == nullptr || m_view == nullptr || m_document == nullptr) {
        return 0;
    }
    // The snap box size is in client units and is converted to a world length, so the catch area
    // looks the same on screen at each zoom level.
    const double aperture = m_view->ConvertLengthClientToWorld(m_inputOptions.snapBoxSize);
    // The document's filter applies only when its filter mode is 1; otherwise the pick is limited
    // just by the item's type mask.
    const SelectionFilter* filter =
        m_document->GetSelectionFilterMode() == 1 ? m_document->GetSelectionFilter() : nullptr;
    FeatureLayout picked;
    if (m_document->GetSelectionManager()->PickByPoint(
            *m_view, world, aperture, GetModifierParameterDisplayStateMode(index),
            item->IsPickOption() ? 1 : 0, item->GetFeatureTypeMask(), filter, picked, 0) != 0) {
        return SetModifierFeatureValue(index, picked, world);
    }
    return ClearModifierParameterValue(index, true);
}

int CommandManager::ClearModifierParameterValue(int index, bool selectNext) {
    const CommandBase* command = GetActiveCommand();
    const ParameterItemBase* item = command != nullptr ? command->GetModifierItem(index) : nullptr;
    if (item == nullptr) {
        return 0;
    }
    // An emptied copy goes through the setter, so the modifier's validation and step see the
    // clearing as they would any other value.
    const std::unique_ptr<ParameterItemBase> empty = item->Clone();
    empty->Clear();
    return SetModifierParameterItem(index, *empty, selectNext);
}

int CommandManager::SetModifierParameterText(int index, const QString& text, bool selectNext) {
    const CommandBase* command = GetActiveCommand();
    const ParameterItemBase* item = command != nullptr ? command->GetModifierItem(index) : nullptr;
    if (item == nullptr) {
        return 0;
    }
    const int type = item->GetType();
    // Tested before the empty text below, so that a feature item is not cleared by an empty line.
    if (type != QK2Command::kItemLength && type != QK2Command::kItemAngle &&
        type != QK2Command::kItemPoint) {
        return 0;
    }
    if (text.isEmpty()) {
        return ClearModifierParameterValue(index, true);
    }
    if (type == QK2Command::kItemPoint) {
        // Typed as into the command's own rows: absolute points from the
        // user origin.
        TqGePnt2d point;
        int relative = 0;
        int polar = 0;
        if (!ParsePointText(text, point, relative, polar)) {
            return RefuseTypedText(*this, GetUnreadNumberRefusal(text, kIdsNotAPoint));
        }
        const TqGePnt2d resolved = ResolveTypedPoint(point, relative != 0, polar != 0);
        if (const unsigned refusal = GetModelNumberRefusal({resolved.X(), resolved.Y()})) {
            return RefuseTypedText(*this, refusal);
        }
        // Already resolved against the user origin or the last point, so both flags are false;
        // passing them on would apply the last point twice.
        return SetModifierPointValue(index, resolved, false, false, selectNext);
    }
    double value = 0.0;
    if (!ParseDoubleText(text, value)) {
        return RefuseTypedText(*this, GetUnreadNumberRefusal(text, kIdsNotANumber));
    }
    if (const unsigned refusal = GetModelNumberRefusal({value})) {
        return RefuseTypedText(*this, refusal);
    }
    return type == QK2Command::kItemLength ? SetModifierLengthValue(index, value, selectNext)
                                           : SetModifierAngleValue(index, value, selectNext);
}

// ---- pick queries

namespace {

// The feature type mask of an item that picks features; 0 for other items.
std::uint32_t FeatureMaskOf(const ParameterItemBase* item) {
    if (item == nullptr) {
        return 0;
    }
    switch (item->GetType()) {
        case QK2Command::kItemFeature:
            return static_cast<const FeatureParameterItem*>(item)->GetFeatureTypeMask();
        case QK2Command::kItemFeatureList:
            return static_cast<const QK2Command::FeatureListParameterItem*>(item)
                ->GetFeatureTypeMask();
        case QK2Command::kItemFeatureSequenceList:
            return static_cast<const QK2Command::FeatureSequenceListParameterItem*>(item)
                ->GetFeatureTypeMask();
        case QK2Command::kItemFeatureSequence:
            return static_cast<const QK2Command::FeatureSequenceParameterItem*>(item)
                ->GetFeatureTypeMask();
        case QK2Command::kItemFeatureGroup:
            return static_cast<const QK2Command::FeatureGroupParameterItem*>(item)
                ->GetFeatureTypeMask();
        // What counts is whether the item accepts features at all, not what it holds at the
        // moment. An item now holding a point still reports its mask, since the next pick may be a
        // feature.
        case QK2Command::kItemMulti: {
            const auto* multi = static_cast<const QK2Command::MultiParameterItem*>(item);
            return (multi->GetAcceptedKinds() & 0x10) != 0
                       ? multi->GetFeatureItem().GetFeatureTypeMask()
                       : 0;
        }
        default:
            return 0;
    }
}

// Whether an item that picks features takes editable ones only.
bool TakesEditableOnly(const ParameterItemBase* item) {
    if (item == nullptr) {
        return false;
    }
    switch (item->GetType()) {
        case QK2Command::kItemFeature:
            return static_cast<const FeatureParameterItem*>(item)->IsEditableOnly();
        case QK2Command::kItemFeatureList:
            return static_cast<const QK2Command::FeatureListParameterItem*>(item)->IsEditableOnly();
        case QK2Command::kItemFeatureSequenceList:
            return static_cast<const QK2Command::FeatureSequenceListParameterItem*>(item)
                ->IsEditableOnly();
        case QK2Command::kItemFeatureSequence:
            return static_cast<const QK2Command::FeatureSequenceParameterItem*>(item)
                ->IsEditableOnly();
        case QK2Command::kItemFeatureGroup:
            return static_cast<const QK2Command::FeatureGroupParameterItem*>(item)
                ->IsEditableOnly();
        // As with the mask, this depends on the kinds the item accepts, not on its current value.
        case QK2Command::kItemMulti: {
            const auto* multi = static_cast<const QK2Command::MultiParameterItem*>(item);
            return (multi->GetAcceptedKinds() & 0x10) != 0 &&
                   multi->GetFeatureItem().IsEditableOnly();
        }
        default:
            return false;
    }
}

}  // namespace

// A result of 0 means there is no command, no item at the index, or an item that does not pick
// features, so callers need no separate test for these.
std::uint32_t CommandManager::GetParameterFeatureMask(int index) const {
    const CommandBase* command = GetActiveCommand();
    return FeatureMaskOf(command != nullptr ? command->GetCurrentItem(index) : nullptr);
}

std::uint32_t CommandManager::GetModifierParameterFeatureMask(int index) const {
    const CommandBase* command = GetActiveCommand();
    return FeatureMaskOf(command != nullptr ? command->GetModifierItem(index) : nullptr);
}

namespace {

// The user's mode when the item allows it (or it is 0), else the first
// candidate the mask allows, else the user's mode.
int AllowedMode(int option, std::uint32_t mask, std::initializer_list<int> candidates) {
    // With option 2 and a mask of 9 (1 and 8), option 2 is not allowed and the first candidate in
    // the mask, 1, is returned. An option of 0 goes through whatever the mask says, and a mask
    // that matches no candidate gives the option back.
    if (option == 0 || (mask & static_cast<std::uint32_t>(option)) != 0) {
        return option;
    }
    for (const int candidate : candidates) {
        if ((mask & static_cast<std::uint32_t>(candidate)) != 0) {
            return candidate;
        }
    }
    return option;
}

// Returns null for a missing command, an index out of range or an item of another kind. The mode
// getters then fall back to the user's own setting, so an index of -1 is fine here.
const QK2Command::FeatureGroupParameterItem* GroupItem(const CommandBase* command, int index) {
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return nullptr;
    }
    return dynamic_cast<const QK2Command::FeatureGroupParameterItem*>(
        command->GetCurrentItem(index));
}

}  // namespace

int CommandManager::GetParameterSelectionShapeMode(int index) const {
    const auto* group = GroupItem(GetActiveCommand(), index);
    const int option = m_inputOptions.selectionShapeMode;
    // The order of the candidates is the order of preference when the user's mode is not allowed
    // for this group.
    return group != nullptr ? AllowedMode(option, group->GetShapeModeMask(), {1, 2, 8, 16})
                            : option;
}

int CommandManager::GetParameterSelectionPartMode(int index) const {
    const auto* group = GroupItem(GetActiveCommand(), index);
    const int option = m_inputOptions.selectionPartMode;
    return group != nullptr ? AllowedMode(option, group->GetPartModeMask(), {1, 2}) : option;
}

int CommandManager::GetParameterSelectionSideMode(int index) const {
    const auto* group = GroupItem(GetActiveCommand(), index);
    const int option = m_inputOptions.selectionSideMode;
    return group != nullptr ? AllowedMode(option, group->GetSideModeMask(), {1, 2}) : option;
}

// Works on the current parameter instead of a given index. It also differs from
// GetParameterSelectionShapeMode for an option of 0: with a mask of 8 that method returns 0, while
// this one goes on to the candidates and returns 8.
int CommandManager::GetPickMode() const {
    const CommandBase* command = GetActiveCommand();
    const int option = m_inputOptions.selectionShapeMode;
    const auto* group =
        command != nullptr ? GroupItem(command, command->GetCurrentParameter()) : nullptr;
    if (group == nullptr) {
        return option;
    }
    const std::uint32_t mask = group->GetShapeModeMask();
    if ((mask & static_cast<std::uint32_t>(option)) != 0) {
        return option;
    }
    for (const int candidate : {1, 2, 8, 16}) {
        if ((mask & static_cast<std::uint32_t>(candidate)) != 0) {
            return candidate;
        }
    }
    return option;
}

// Without a group as current item nothing restricts the mode, and each one is allowed. With a
// group, the bit must be in its shape mode mask.
bool CommandManager::IsPickModeAllowed(int modeBit) const {
    const CommandBase* command = GetActiveCommand();
    const auto* group =
        command != nullptr ? GroupItem(command, command->GetCurrentParameter()) : nullptr;
    return group == nullptr ||
           (group->GetShapeModeMask() & static_cast<std::uint32_t>(modeBit)) != 0;
}

// Gives 1 only when the user's option is on and the item is not limited to editable features.
// PickModifierFeature passes the result on to the pick. With no item the limit does not apply, so
// the option alone decides.
int CommandManager::GetModifierParameterDisplayStateMode(int index) const {
    if (!m_inputOptions.selectionDisplayStateMode) {
        return 0;
    }
    const CommandBase* command = GetActiveCommand();
    return TakesEditableOnly(command != nullptr ? command->GetModifierItem(index) : nullptr) ? 0
                                                                                             : 1;
}

// The same rule for the command's own parameters, read from the current item instead of the
// modifier's. A change to one of the two methods normally belongs in the other as well.
int CommandManager::GetParameterDisplayStateMode(int index) const {
    if (!m_inputOptions.selectionDisplayStateMode) {
        return 0;
    }
    const CommandBase* command = GetActiveCommand();
    return TakesEditableOnly(command != nullptr ? command->GetCurrentItem(index) : nullptr) ? 0 : 1;
}
