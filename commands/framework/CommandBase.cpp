/*
 * Keeps a command's parameters and drives them from creation to reset. Initialize creates the
 * parameters and restores their history, Begin applies defaults and picks the current parameter,
 * and Reset clears what is not kept. Two indices run alongside the list: the current parameter,
 * and the one that receives pointer input in the view. A modifier chain may be attached to one
 * parameter, and its index is kept in step when rows are inserted or removed. Derived commands
 * supply the items, and react in Execute and the other overridable methods.
 */
#include "commands/framework/CommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureListParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/tools/Rubberband.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RegistryManager.h"

#include <set>
#include <stdexcept>

namespace QK2Command {

namespace {

// The single point pick of a selection group.
constexpr int kShapeModeSinglePick = 4;
// The multi item's accepted kinds that take pointer input.
constexpr unsigned kMultiPoint = 0x01;
constexpr unsigned kMultiFeature = 0x10;
// The feature group's replace mode for a preselection.
constexpr int kPreselectionPickKind = 0;

// Relies on the pick types being contiguous in the item type enumeration; a type added between
// these two bounds counts as a pick item here.
bool IsPickItemType(int type) {
    return type >= kItemPoint && type <= kItemFeatureGroup;
}

// The cast is unchecked, so callers must have tested for kItemMulti first.
bool MultiTakesPointerInput(const ParameterItemBase& item) {
    const auto& multi = static_cast<const MultiParameterItem&>(item);
    return (multi.GetAcceptedKinds() & (kMultiPoint | kMultiFeature)) != 0;
}

// Whether the item still waits for clicks or picks.
bool WaitsForPointerInput(const ParameterItemBase& item) {
    switch (item.GetType()) {
        case kItemPoint:
            return static_cast<const PointParameterItem&>(item).IsViewInput() && item.IsEmpty();
        case kItemFeature:
        case kItemFeatureGroup:
            return item.IsEmpty();
        case kItemPointArray:
            return item.IsEmpty() ||
                   !static_cast<const PointArrayParameterItem&>(item).IsFinished();
        case kItemFeatureList:
            return item.IsEmpty() ||
                   !static_cast<const FeatureListParameterItem&>(item).IsFinished();
        case kItemFeatureSequence:
            return item.IsEmpty() ||
                   !static_cast<const FeatureSequenceParameterItem&>(item).IsFinished();
        case kItemFeatureSequenceList: {
            if (item.IsEmpty()) {
                return true;
            }
            // Only the last sequence can be open. With three sequences the one at index 2 decides,
            // and a list without any sequence still waits.
            const auto& list = static_cast<const FeatureSequenceListParameterItem&>(item);
            const int count = list.GetSequenceCount();
            return count == 0 || !list.GetSequence(count - 1)->IsFinished();
        }
        case kItemMulti:
            return item.IsEmpty() && MultiTakesPointerInput(item);
        default:
            return false;
    }
}

// These three types are read and written through a cast to DoubleParameterItem in the history
// code, so a type added here must derive from it.
bool IsNumberType(int type) {
    return type == kItemDouble || type == kItemLength || type == kItemAngle;
}

}  // namespace

CommandBase::CommandBase() = default;

CommandBase::~CommandBase() = default;

bool CommandBase::ShouldEndAfterStep() const {
    return m_endMode == kEndModeEnd ||
           (m_endMode == kEndModeEndAfterPreselection && m_fromPreselection);
}

// Valid indices run from 0 to the count minus 1; anything else, including the -1 that stands for
// no current parameter, throws.
void CommandBase::CheckIndex(int index) const {
    if (index < 0 || index >= GetParameterCount()) {
        throw std::out_of_range("command parameter index");
    }
}

CommandParameter* CommandBase::GetParameter(int index) const {
    CheckIndex(index);
    return m_parameters[static_cast<std::size_t>(index)].get();
}

// Takes ownership only on success. A null parameter or an item id already in use returns -1 and
// leaves the pointer with the caller; an index outside 0 to the count throws, and the count itself
// appends.
int CommandBase::InsertParameter(int index, std::unique_ptr<CommandParameter>& parameter) {
    if (parameter == nullptr) {
        return -1;
    }
    std::set<int> ids;
    for (int k = 0; k < parameter->GetItemCount(); ++k) {
        ids.insert(parameter->GetItem(k)->GetId());
    }
    // Ids must be unique across all parameters, alternatives included, because FindItemById
    // searches by id alone and stops at the first match.
    for (const auto& existing : m_parameters) {
        for (int k = 0; k < existing->GetItemCount(); ++k) {
            if (ids.count(existing->GetItem(k)->GetId()) != 0) {
                return -1;
            }
        }
    }
    if (index < 0 || index > GetParameterCount()) {
        throw std::out_of_range("command parameter index");
    }
    m_parameters.insert(m_parameters.begin() + index, std::move(parameter));
    // The modifier stays with its parameter: if it works on parameter 2 and a row is inserted at 1
    // or 2, its index becomes 3.
    if (m_modifier != nullptr && m_modifierParameter >= index) {
        ++m_modifierParameter;
        m_modifier->SetOwnerIndex(m_modifierParameter);
    }
    return index;
}

int CommandBase::AddParameter(std::unique_ptr<CommandParameter>& parameter) {
    return InsertParameter(GetParameterCount(), parameter);
}

void CommandBase::AddAlternative(CommandParameter& parameter, ParameterItemBase& item, int id,
                                 unsigned nameId, unsigned descriptionId) {
    item.SetId(id);
    item.SetName(nameId);
    item.SetDescription(LoadResString(descriptionId));
    const int index = parameter.AddItem(&item);
    // The first alternative added becomes the current one; later ones leave the choice alone.
    if (parameter.GetCurrentItemIndex() == -1) {
        parameter.SetCurrentItem(index);
    }
}

std::unique_ptr<CommandParameter> CommandBase::MakeSingleItemParameter(ParameterItemBase& item,
                                                                       int id, unsigned nameId,
                                                                       unsigned descriptionId) {
    auto parameter = std::make_unique<CommandParameter>();
    AddAlternative(*parameter, item, id, nameId, descriptionId);
    return parameter;
}

int CommandBase::AddSingleItemParameter(ParameterItemBase& item, int id, unsigned nameId,
                                        unsigned descriptionId) {
    std::unique_ptr<CommandParameter> parameter =
        MakeSingleItemParameter(item, id, nameId, descriptionId);
    return AddParameter(parameter);
}

// Goes through the manager when there is one, so that it takes part in the change, and edits the
// list directly otherwise.
void CommandBase::AddParameterRow(std::unique_ptr<CommandParameter> parameter) {
    if (m_manager != nullptr) {
        m_manager->AddParameter(this, parameter);
    } else {
        AddParameter(parameter);
    }
}

void CommandBase::InsertParameterRow(int index, std::unique_ptr<CommandParameter> parameter) {
    if (m_manager != nullptr) {
        m_manager->InsertParameter(this, index, parameter);
    } else {
        InsertParameter(index, parameter);
    }
}

void CommandBase::RemoveParameterRow(int index) {
    // Lets a caller pass on the -1 of FindParameterIndexByItemId without testing it.
    if (index < 0) {
        return;
    }
    if (m_manager != nullptr) {
        m_manager->RemoveParameter(this, index);
    } else {
        RemoveParameter(index);
    }
}

bool CommandBase::RemoveParameter(int index) {
    if (index < 0 || index >= GetParameterCount()) {
        return false;
    }
    // The modifier is ended before its parameter is erased, as it would otherwise go on working
    // for a parameter that no longer exists.
    if (m_modifier != nullptr && m_modifierParameter == index) {
        EndModifier();
    }
    m_parameters.erase(m_parameters.begin() + index);
    // The chain stays on the parameter it works on.
    if (m_modifier != nullptr && m_modifierParameter > index) {
        // With the modifier on parameter 3, removing parameter 1 moves it to index 2.
        --m_modifierParameter;
        m_modifier->SetOwnerIndex(m_modifierParameter);
    }
    return true;
}

void CommandBase::RemoveAllParameters() {
    m_parameters.clear();
}

ParameterItemBase* CommandBase::GetCurrentItem(int index) const {
    return GetParameter(index)->GetCurrentItem();
}

// Needs a parameter that has a current item, since the item is used directly; IsParameterEmpty has
// the same precondition.
std::uint16_t CommandBase::GetCurrentItemId(int index) const {
    return GetParameter(index)->GetItem(GetParameter(index)->GetCurrentItemIndex())->GetId();
}

int CommandBase::GetCurrentItemType(int index) const {
    return GetParameter(index)->GetCurrentItemType();
}

// Gives 0 when no parameter is current, where GetCurrentParameterItem would throw for the index
// -1.
int CommandBase::GetCurrentParameterItemType() const {
    if (m_currentParameter < 0 || m_currentParameter >= GetParameterCount()) {
        return 0;
    }
    const ParameterItemBase* item = GetCurrentItem(m_currentParameter);
    return item != nullptr ? item->GetType() : 0;
}

ParameterItemBase* CommandBase::GetCurrentParameterItem() const {
    return GetCurrentItem(m_currentParameter);
}

bool CommandBase::IsParameterEmpty(int index) const {
    return GetParameter(index)->GetItem(GetParameter(index)->GetCurrentItemIndex())->IsEmpty();
}

ParameterItemBase* CommandBase::FindItemById(int id) const {
    for (const auto& parameter : m_parameters) {
        if (ParameterItemBase* item = parameter->FindItem(id)) {
            return item;
        }
    }
    return nullptr;
}

int CommandBase::FindParameterIndexByItemId(int id) const {
    for (int i = 0; i < GetParameterCount(); ++i) {
        if (m_parameters[static_cast<std::size_t>(i)]->FindItem(id) != nullptr) {
            return i;
        }
    }
    return -1;
}

// Looks at the current alternative of each parameter only, and passes over empty items that cannot
// be edited, so they never become the next input.
int CommandBase::FindFirstEmptyEditableParameter() const {
    for (int i = 0; i < GetParameterCount(); ++i) {
        const ParameterItemBase* item = GetCurrentItem(i);
        if (item != nullptr && item->IsEmpty() && item->IsEditable()) {
            return i;
        }
    }
    return -1;
}

bool CommandBase::IsInputComplete() const {
    for (int i = 0; i < GetParameterCount(); ++i) {
        const ParameterItemBase* item = GetCurrentItem(i);
        if (item == nullptr || item->IsEmpty()) {
            return false;
        }
        // A point array is not empty once it holds points, so it must also be finished before the
        // input counts as complete.
        if (item->GetType() == kItemPointArray &&
            !static_cast<const PointArrayParameterItem*>(item)->IsFinished()) {
            return false;
        }
    }
    return true;
}

bool CommandBase::SetCurrentParameter(int index) {
    if (index < 0 || index >= GetParameterCount()) {
        return false;
    }
    m_currentParameter = index;
    // Input now belongs to the parameter itself, so the innermost modifier loses its current item.
    if (m_modifier != nullptr) {
        m_modifier->GetInnermost()->SetCurrentIndex(-1);
    }
    return true;
}

bool CommandBase::SetViewInputParameter(int index) {
    // Unlike SetCurrentParameter this accepts -1, which means that no parameter takes pointer
    // input.
    if (index < -1 || index >= GetParameterCount()) {
        return false;
    }
    m_viewInputParameter = index;
    return true;
}

// The current parameter wins if its item takes picks, even when it is already filled. Otherwise
// the first parameter still waiting for a pick is chosen, and -1 if there is none. For example,
// with a number item current at 0 and an empty feature item at 1, view input goes to 1.
bool CommandBase::UpdateViewInputParameter() {
    if (m_currentParameter >= 0 && m_currentParameter < GetParameterCount()) {
        const ParameterItemBase* item = GetCurrentItem(m_currentParameter);
        if (item != nullptr && (IsPickItemType(item->GetType()) ||
                                (item->GetType() == kItemMulti && MultiTakesPointerInput(*item)))) {
            m_viewInputParameter = m_currentParameter;
            return true;
        }
    }
    for (int i = 0; i < GetParameterCount(); ++i) {
        const ParameterItemBase* item = GetCurrentItem(i);
        if (item != nullptr && WaitsForPointerInput(*item)) {
            m_viewInputParameter = i;
            return true;
        }
    }
    m_viewInputParameter = -1;
    return true;
}

void CommandBase::ResetParameter(int index) {
    GetParameter(index)->ClearItems();
}

// Can be called again: the rubber band and drag objects are reused, while parameters and modifier
// are dropped before the new ones are created. The history comes last because it is restored into
// the parameters just created.
void CommandBase::Initialize() {
    if (m_rubberband == nullptr) {
        m_rubberband = std::make_unique<Rubberband>();
    }
    if (m_drag == nullptr) {
        m_drag = std::make_unique<Drag>();
    }
    RemoveAllParameters();
    EndModifier();
    CreateParameters();
    LoadParameterHistory();
}

bool CommandBase::Begin() {
    for (const auto& parameter : m_parameters) {
        ParameterItemBase* item = parameter->GetCurrentItem();
        if (item == nullptr || item->HasNoDefault()) {
            continue;
        }
        // A value kept for good, such as one restored from the history, takes precedence over the
        // default; an empty item of this kind still gets its default.
        if (item->GetKeepMode() == kKeepAlways && !item->IsEmpty()) {
            continue;
        }
        item->ApplyDefaultValue();
    }
    if (GetParameterCount() > 0) {
        // A parameter chosen beforehand stays current. Otherwise it is the first empty editable
        // one, or parameter 0 when all are filled.
        if (m_currentParameter == -1) {
            const int first = FindFirstEmptyEditableParameter();
            SetCurrentParameter(first != -1 ? first : 0);
        }
        UpdateViewInputParameter();
    }
    // Runs last, so the command finds defaults and current parameter in place and its own entries
    // are not overwritten. Its result decides whether the command starts.
    return OnBegin();
}

void CommandBase::Reset() {
    for (const auto& parameter : m_parameters) {
        ParameterItemBase* item = parameter->GetCurrentItem();
        // Values kept only while the command runs are cleared here as well; kKeepAlways alone
        // survives.
        if (item != nullptr && item->GetKeepMode() != kKeepAlways) {
            item->Clear();
        }
    }
    // Both ends of the link are cleared, so the receiver does not keep a pointer to a command that
    // has finished.
    if (m_resultReceiver != nullptr) {
        m_resultReceiver->m_resultReporter = nullptr;
        m_resultReceiver = nullptr;
    }
    // The modifier, the drag data and both indices are still in place at this point, so an
    // override can use them; the linked command is already gone.
    OnReset();
    EndModifier();
    ClearDragState();
    m_currentParameter = -1;
    m_viewInputParameter = -1;
}

bool CommandBase::EndModifier() {
    if (m_modifier == nullptr) {
        m_modifierParameter = -1;
        return false;
    }
    // The chain gets to end while the object still exists, and only then is it destroyed.
    m_modifier->EndChain();
    m_modifier.reset();
    m_modifierParameter = -1;
    return true;
}

void CommandBase::ClearDragState() {
    if (m_drag != nullptr) {
        m_drag->ClearDragData();
        m_drag->ClearFeature();
    }
}

// Only kind 2 is collected and answered with 1; any other kind is ignored with 0.
int CommandBase::AddTemporaryPoint(int kind, const TqGePnt2d& point) {
    if (kind != 2) {
        return 0;
    }
    m_temporaryPoints.Add(point);
    return 1;
}

void CommandBase::SetLinkedCommand(CommandBase* receiver) {
    // The former receiver is released before the new one is set, so it no longer names this
    // command as its reporter. Passing null just removes the link.
    if (m_resultReceiver != nullptr) {
        m_resultReceiver->m_resultReporter = nullptr;
    }
    m_resultReceiver = receiver;
    if (receiver != nullptr) {
        receiver->m_resultReporter = this;
    }
}

void CommandBase::SetHistoryVersion(std::uint16_t major, std::uint16_t minor) {
    // The major number fills the upper 16 bits, so versions compare as plain integers: 2 and 3
    // give 0x20003, which is above 1 and 9 with 0x10009.
    m_historyVersion = (static_cast<std::uint32_t>(major) << 16) | minor;
}

void CommandBase::OnLinkedCommandResult(CommandBase* /*reporter*/, const TqGePnt2d* /*points*/) {}

// Walks the parameters in order, and the first feature or feature group item marked for
// preselection decides the outcome. If the selection does not suit it, the result is false and
// later parameters are not tried.
bool CommandBase::TakePreselection(Draw2dDocument* document) {
    if (document == nullptr) {
        return false;
    }
    const SelectionManager* selection = document->GetSelectionManager();
    if (selection == nullptr || selection->IsSelectionEmpty() != 0) {
        return false;
    }
    std::vector<FeatureLayout> selected;
    selection->GetSelectedFeatureList(selected);
    for (const auto& parameter : m_parameters) {
        ParameterItemBase* item = parameter->GetCurrentItem();
        if (item == nullptr) {
            continue;
        }
        if (item->GetType() == kItemFeature) {
            auto* feature = static_cast<FeatureParameterItem*>(item);
            if (!feature->IsFromPreselection()) {
                continue;
            }
            // A single feature is accepted only from a single pick, because its item also needs
            // the point where it was picked.
            if (selection->GetSelectionGroupCount() < 1 ||
                selection->GetSelectionGroupSelectShapeMode(0) != kShapeModeSinglePick ||
                selected.empty()) {
                return false;
            }
            const Feature2dBase* first = document->GetFeature(selected.front().GetRecordID());
            if (first == nullptr || !feature->IsFeatureTypeAccepted(first->GetFeatureType())) {
                return false;
            }
            if (feature->IsEditableOnly() &&
                document->IsFeatureEditable(selected.front().GetRecordID()) == 0) {
                return false;
            }
            const TqArrayOfGePnt2d& points = selection->GetSelectionGroupPointList(0);
            // Only the first selected feature is used. If the group recorded no point, a
            // default-constructed one stands in.
            feature->SetFeature(selected.front(), points.Length() > 0 ? points[0] : TqGePnt2d());
            return true;
        }
        if (item->GetType() == kItemFeatureGroup) {
            auto* group = static_cast<FeatureGroupParameterItem*>(item);
            if (!group->IsFromPreselection()) {
                continue;
            }
            // A group takes what fits and drops the rest: of five selected features with two of an
            // accepted kind, those two go in. Only when nothing is left does the preselection
            // fail.
            std::vector<FeatureLayout> kept = selected;
            // The kind is the record's: no value is built for a plain line.
            std::erase_if(kept, [&](const FeatureLayout& feature) {
                // A record id of 0 or less gets the kind -1 and is dropped without asking the
                // document.
                const RecordId id = feature.GetRecordID();
                const int kind = id > 0 ? document->GetFeatureType(id) : -1;
                return kind < 0 ||
                       SelectionFeatureFilter::FilterFeature(kind, group->GetFeatureTypeMask()) ==
                           0 ||
                       (group->IsEditableOnly() && document->IsFeatureEditable(id) == 0);
            });
            if (kept.empty()) {
                return false;
            }
            group->AddFeatures(kept, kGroupPickReplace, kPreselectionPickKind, TqArrayOfGePnt2d());
            return true;
        }
    }
    return false;
}

// The item names its base point by item id rather than by parameter index, so the link still holds
// after rows are inserted or removed.
bool CommandBase::GetBasePoint(int index, TqGePnt2d& point) const {
    const ParameterItemBase* item = GetCurrentItem(index);
    if (item == nullptr || item->GetBasePointItemId() == kNoBasePointItem) {
        return false;
    }
    const ParameterItemBase* base = FindItemById(item->GetBasePointItemId());
    return GetBasePointValue(base, point);
}

void CommandBase::OnDocumentChanging(Draw2dDocument* /*oldDocument*/) {
    m_temporaryPoints.Clear();
    if (m_drag != nullptr) {
        m_drag->ClearDragData();
    }
}

void CommandBase::OnDocumentNotify(const NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    const int kind = info->GetKind();
    const int subKind = info->GetSubKind();
    // An activated drawing has its own handler, which clears the temporary points too; the
    // notifications below only affect the drag data.
    if (kind == 3 && subKind == 4) {
        OnActiveDrawingChanged(info->GetDrawing(), info->GetLayout());
        return;
    }
    // Notifications that make the prepared drag data out of date. For kind 4 these are the sub
    // kinds 4 to 16 without 9 and 11, so 10 clears the data and 11 leaves it.
    const bool dragStale =
        (kind == 3 && (subKind == 3 || subKind == 9 || subKind == 10)) ||
        (kind == 4 && subKind >= 4 && subKind <= 16 && subKind != 9 && subKind != 11);
    if (dragStale && m_drag != nullptr) {
        m_drag->ClearDragData();
    }
}

void CommandBase::OnViewChanged() {
    m_temporaryPoints.Clear();
    if (m_drag != nullptr) {
        m_drag->ClearDragData();
    }
}

void CommandBase::OnActiveDrawingChanged(DrawingFeatureBase* /*drawing*/,
                                         PartDrawingLayout* /*layout*/) {
    m_temporaryPoints.Clear();
    if (m_drag != nullptr) {
        m_drag->ClearDragData();
    }
}

bool CommandBase::GetItemPoint(const ParameterItemBase* item, TqGePnt2d& point, int) const {
    if (item == nullptr || item->IsEmpty() || item->GetType() != kItemPoint) {
        return false;
    }
    return static_cast<const PointParameterItem*>(item)->GetValue(point);
}

int CommandBase::Execute(int /*parameterIndex*/) {
    return kExecuteMoreInput;
}

// Moves on to the next input after a step and returns its index, or -1 when no editable item is
// empty. With a manager the change goes through it, and its answer is returned.
int CommandBase::OnAfterExecute() {
    const int first = FindFirstEmptyEditableParameter();
    if (first == -1) {
        return -1;
    }
    if (m_manager != nullptr) {
        return m_manager->SetCurrentParameter(this, first);
    }
    SetCurrentParameter(first);
    return first;
}

// The identifier is part of the path, so one class used under two identifiers keeps a separate
// history for each.
QString CommandBase::HistorySection(const char* part) const {
    return QStringLiteral("CommandParameter\\%1\\%2").arg(m_identifier, QLatin1String(part));
}

// Restores the chosen alternative of each parameter by position, and the value of kKeepAlways
// items by item id. It does nothing if history is off for this command, there is no manager, or
// the manager has saving disabled.
void CommandBase::LoadParameterHistory() {
    if (!m_saveHistory || m_manager == nullptr || !m_manager->IsCommandParameterSaveEnabled()) {
        return;
    }
    RegistryManager registry(platform::RegistryScope::User);
    const std::int32_t stored =
        static_cast<std::int32_t>((static_cast<std::uint32_t>(registry.GetInt(
                                       QStringLiteral("Version"), QStringLiteral("Major"), 0))
                                   << 16) |
                                  static_cast<std::uint32_t>(registry.GetInt(
                                      QStringLiteral("Version"), QStringLiteral("Minor"), 0)));
    // A history stored by an older version than the command requires is ignored. With 1 and 5
    // stored and 1 and 6 required, 0x10005 is below 0x10006; a missing entry counts as 0.
    if (stored < static_cast<std::int32_t>(m_historyVersion)) {
        return;
    }
    const QString indexSection = HistorySection("Index");
    const QString valueSection = HistorySection("Parameter");
    for (int i = 0; i < GetParameterCount(); ++i) {
        CommandParameter* parameter = GetParameter(i);
        const int alternative = registry.GetInt(indexSection, QString::number(i), 0);
        // The stored index may come from a different set of alternatives, so one out of range
        // skips this parameter altogether.
        if (alternative < 0 || alternative >= parameter->GetItemCount()) {
            continue;
        }
        if (alternative != parameter->GetCurrentItemIndex()) {
            // Called before the switch so the command can adapt its parameters to the new
            // alternative; the answer itself is not used.
            CanChangeItem(i, alternative);
            // The override may have changed the parameters.
            if (i >= GetParameterCount()) {
                break;
            }
            // Fetched again because the parameter at this index may now be another object.
            parameter = GetParameter(i);
            parameter->SetCurrentItem(alternative);
        }
        ParameterItemBase* item = parameter->GetCurrentItem();
        if (item == nullptr || item->GetKeepMode() != kKeepAlways) {
            continue;
        }
        const QString name = QString::number(item->GetId());
        // A value stored as empty brings the item back empty.
        const platform::RegistryKey key = registry.OpenSectionKey(valueSection);
        const auto raw = key.Value(name);
        const bool storedEmpty = raw.has_value() && raw->ToRawBytes().isEmpty();
        if (IsNumberType(item->GetType())) {
            double value = 0.0;
            if (storedEmpty) {
                item->Clear();
            } else if (registry.GetDouble(valueSection, name, &value)) {
                static_cast<DoubleParameterItem*>(item)->SetValue(value);
            }
        } else if (item->GetType() == kItemInteger) {
            auto* integer = static_cast<IntegerParameterItem*>(item);
            if (storedEmpty) {
                item->Clear();
            } else {
                // Without a stored value the item keeps the number it has, or becomes 0 if it was
                // empty.
                integer->SetValue(
                    registry.GetInt(valueSection, name, item->IsEmpty() ? 0 : integer->GetValue()));
            }
        } else if (item->GetType() == kItemList) {
            auto* list = static_cast<ListParameterItem*>(item);
            const int index =
                registry.GetInt(valueSection, name, item->IsEmpty() ? 0 : list->GetSelectedIndex());
            // The list may have fewer options than when the index was stored; an index that no
            // longer exists leaves the selection as it is.
            if (index >= 0 && index < list->GetOptionCount()) {
                list->SetSelectedIndex(index);
                list->SetDefaultIndex(index);
            }
        }
        // Every kept item, restored or not, lets the command react to it.
        Execute(i);
    }
}

// Writes what LoadParameterHistory reads, so sections, names and value types must stay the same in
// both. A command that never started writes nothing and leaves the earlier history untouched.
void CommandBase::SaveParameterHistory() {
    if (!m_saveHistory || !m_started) {
        return;
    }
    RegistryManager registry(platform::RegistryScope::User);
    const QString indexSection = HistorySection("Index");
    const QString valueSection = HistorySection("Parameter");
    for (int i = 0; i < GetParameterCount(); ++i) {
        const CommandParameter* parameter = GetParameter(i);
        // The alternative is stored for every parameter, before the keep mode is looked at; the
        // value follows only for kKeepAlways items.
        registry.WriteInt(indexSection, QString::number(i), parameter->GetCurrentItemIndex());
        const ParameterItemBase* item = parameter->GetCurrentItem();
        if (item == nullptr || item->GetKeepMode() != kKeepAlways) {
            continue;
        }
        const QString name = QString::number(item->GetId());
        if (IsNumberType(item->GetType()) || item->GetType() == kItemInteger) {
            if (item->IsEmpty()) {
                // Stored as empty, so it comes back empty rather than as 0.
                platform::RegistryKey key = registry.OpenSectionKey(valueSection);
                // A zero-length binary value is the mark for an empty number; loading tests the
                // raw bytes for it before reading a number.
                key.SetBinary(name, QByteArray());
                key.Close();
            } else if (item->GetType() == kItemInteger) {
                registry.WriteInt(valueSection, name,
                                  static_cast<const IntegerParameterItem*>(item)->GetValue());
            } else {
                const double value = static_cast<const DoubleParameterItem*>(item)->GetValue();
                registry.WriteDouble(valueSection, name, &value);
            }
        } else if (item->GetType() == kItemList) {
            // Lists have no such mark: an empty list is stored as 0 and comes back with its first
            // option selected.
            registry.WriteInt(
                valueSection, name,
                item->IsEmpty() ? 0
                                : static_cast<const ListParameterItem*>(item)->GetSelectedIndex());
        }
    }
}

}  // namespace QK2Command
