/*
 * Builds and reads the rows that dimension commands have in common: the choice of value text, the
 * choice of text place, the dimension position and picked features. AddListAndPositionParameters
 * creates the fixed rows; FollowLists then adds or removes the two dependent rows whenever a list
 * changes. The read methods translate the state of the rows into execute results, so that a
 * command can pass a result other than kExecuteDone straight on. Nothing is cached here: every
 * read goes back to the items of the command.
 */
#include "commands/annotation/DimensionInput.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsValueList = 10812,
    kIdsValueListHelp = 10360,
    kIdsValueOptions = 10830,
    kIdsPositionList = 10813,
    kIdsPositionListHelp = 10361,
    kIdsPositionOptions = 10831,
    kIdsTypedText = 10788,
    kIdsTypedTextHelp = 10363,
    kIdsTextPoint = 10789,
    kIdsTextPointHelp = 10364,
    kIdsPosition = 10729,
    kIdsPositionHelp = 10362,
    kIdsGroupRefused = 11568,
};

constexpr int kMessageMilliseconds = 5000;

std::unique_ptr<CommandParameter> ParameterOf(ParameterItemBase& item, int id, unsigned nameId,
                                              unsigned descriptionId) {
    return CommandBase::MakeSingleItemParameter(item, id, nameId, descriptionId);
}

// Separates a list that is missing or empty (kExecuteMoreInput) from one that holds no usable
// selection or is no list at all (kExecuteRejected). The choice is meaningful only after
// kExecuteDone.
int ListChoice(const CommandBase& command, int itemId, int& choice) {
    const ParameterItemBase* item = command.FindItemById(itemId);
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteMoreInput;
    }
    const auto* list = dynamic_cast<const ListParameterItem*>(item);
    return list != nullptr && list->GetSelectedIndex(choice) ? kExecuteDone : kExecuteRejected;
}

}  // namespace

DimensionInput::DimensionInput(CommandBase& command, const DimensionInputIds& ids)
    : m_command(command), m_ids(ids) {}

ListParameterItem DimensionInput::ChoiceList(unsigned optionsId) {
    return ListParameterItem::MakeChoice(optionsId, 0, 0);
}

FeatureParameterItem DimensionInput::PickItem(std::uint32_t mask) {
    FeatureParameterItem item;
    item.SetFeatureTypeMask(mask);
    item.SetPickOption(true);
    return item;
}

// The typed text and the free text point get no rows here. Both lists start at choice 0, which
// needs neither, and FollowLists brings the rows in later.
void DimensionInput::AddListAndPositionParameters(int basePointItemId) const {
    ListParameterItem value = ChoiceList(kIdsValueOptions);
    m_command.AddParameterRow(
        ParameterOf(value, m_ids.valueList, kIdsValueList, kIdsValueListHelp));
    ListParameterItem placement = ChoiceList(kIdsPositionOptions);
    m_command.AddParameterRow(
        ParameterOf(placement, m_ids.positionList, kIdsPositionList, kIdsPositionListHelp));
    PointParameterItem position;
    if (basePointItemId >= 0) {
        position.SetBasePointItemId(basePointItemId);
    }
    m_command.AddParameterRow(
        ParameterOf(position, m_ids.position, kIdsPosition, kIdsPositionHelp));
}

bool DimensionInput::IsValueList(int index) const {
    // The order of the tests matters: the range comes before the item is fetched, and the item is
    // known to exist before its id is asked for.
    return index >= 0 && index < m_command.GetParameterCount() &&
           m_command.GetCurrentItem(index) != nullptr &&
           m_command.GetCurrentItemId(index) == m_ids.valueList;
}

// Compares the choice with the rows that are present, so a second call with the same choice
// changes nothing. Rows can move during the call, so parameter indices taken before it have to be
// looked up again.
bool DimensionInput::FollowLists(int index) const {
    if (index < 0 || index >= m_command.GetParameterCount() ||
        m_command.GetCurrentItem(index) == nullptr) {
        return true;
    }
    const int id = m_command.GetCurrentItemId(index);
    int choice = 0;
    if (id == m_ids.valueList) {
        if (ListChoice(m_command, id, choice) != kExecuteDone) {
            return false;
        }
        const int typed = m_command.FindParameterIndexByItemId(m_ids.typedText);
        if (choice == kTypedValue && typed == -1) {
            TextParameterItem text;
            // The typed text goes directly below its list and pushes the later rows down by one,
            // whereas the free text point further below is appended at the end.
            m_command.InsertParameterRow(
                index + 1, ParameterOf(text, m_ids.typedText, kIdsTypedText, kIdsTypedTextHelp));
        } else if (choice != kTypedValue && typed != -1) {
            m_command.RemoveParameterRow(typed);
        }
    } else if (id == m_ids.positionList) {
        if (ListChoice(m_command, id, choice) != kExecuteDone) {
            return false;
        }
        const int free = m_command.FindParameterIndexByItemId(m_ids.textPoint);
        // Choices 1 and 2 both need the point, so switching between them keeps the row and what it
        // holds.
        if (choice != 0 && free == -1) {
            PointParameterItem point;
            m_command.AddParameterRow(
                ParameterOf(point, m_ids.textPoint, kIdsTextPoint, kIdsTextPointHelp));
        } else if (choice == 0 && free != -1) {
            m_command.RemoveParameterRow(free);
        }
    }
    return true;
}

int DimensionInput::ReadValueText(DimensionValueText& value) const {
    if (const int read = ListChoice(m_command, m_ids.valueList, value.choice);
        read != kExecuteDone) {
        return read;
    }
    // Cleared first, so that a reused value does not carry an old typed text into a measured
    // dimension.
    value.text.clear();
    if (value.choice != kTypedValue) {
        return kExecuteDone;
    }
    // A typed text not given yet is an empty one.
    const ParameterItemBase* item = m_command.FindItemById(m_ids.typedText);
    if (item == nullptr || item->IsEmpty()) {
        return kExecuteDone;
    }
    const auto* text = dynamic_cast<const TextParameterItem*>(item);
    return text != nullptr && text->GetText(value.text) ? kExecuteDone : kExecuteRejected;
}

// Live, the value comes through GetParameterValueById, which also answers for a row still open;
// otherwise only what the item holds counts. The bool does not tell missing from unusable, so the
// callers test for an empty item themselves.
bool DimensionInput::ReadPoint(int itemId, bool live, TqGePnt2d& point) const {
    if (live) {
        PointParameterItem value;
        return m_command.GetParameterValueById(itemId, value) && value.GetValue(point);
    }
    return m_command.GetItemPoint(m_command.FindItemById(itemId), point, 1);
}

int DimensionInput::ReadPosition(bool live, TqGePnt2d& position) const {
    if (!live) {
        const ParameterItemBase* item = m_command.FindItemById(m_ids.position);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        return ReadPoint(m_ids.position, false, position) ? kExecuteDone : kExecuteRejected;
    }
    // A live read that fails asks for more input instead of rejecting, as the preview merely has
    // no point to draw with yet.
    return ReadPoint(m_ids.position, true, position) ? kExecuteDone : kExecuteMoreInput;
}

int DimensionInput::ReadTextPlacement(bool live, const TqGePnt2d& position,
                                      DimensionValueText& value) const {
    int choice = 0;
    if (const int read = ListChoice(m_command, m_ids.positionList, choice); read != kExecuteDone) {
        return read;
    }
    // Any choice other than 1 and 2 counts as automatic placement, and the text point then simply
    // repeats the dimension position.
    if (choice != 1 && choice != 2) {
        value.freeMode = 0;
        value.textPoint = position;
        return kExecuteDone;
    }
    if (!live) {
        const ParameterItemBase* item = m_command.FindItemById(m_ids.textPoint);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        if (!ReadPoint(m_ids.textPoint, false, value.textPoint)) {
            return kExecuteRejected;
        }
    } else if (!ReadPoint(m_ids.textPoint, true, value.textPoint)) {
        return kExecuteMoreInput;
    }
    // Set only once the point has been read, so value never says free placement without a point to
    // go with it.
    value.freeMode = choice;
    return kExecuteDone;
}

// Answers true when there is nothing to fill in, that is when the list does not choose the typed
// text. False is left for an item that is missing or refuses the text.
bool DimensionInput::PutMeasuredText(const QString& text) const {
    int choice = 0;
    if (ListChoice(m_command, m_ids.valueList, choice) != kExecuteDone || choice != kTypedValue) {
        return true;
    }
    auto* item = dynamic_cast<TextParameterItem*>(m_command.FindItemById(m_ids.typedText));
    if (item == nullptr || !item->SetText(text)) {
        return false;
    }
    if (CommandManager* manager = m_command.GetManager()) {
        // The text was set behind the manager's back, so the row has to be refreshed to show it.
        manager->RefreshParameterRow(&m_command,
                                     m_command.FindParameterIndexByItemId(m_ids.typedText), true);
    }
    return true;
}

// Fills picked step by step, so after any result but kExecuteDone it may be half filled and must
// not be used. The stored pointer refers to a feature of the document and is not owned; local is a
// separate feature that picked owns.
int DimensionInput::ReadPickedFeature(int itemId, bool live, PickedFeature& picked) const {
    FeatureParameterItem value;
    if (live) {
        if (!m_command.GetParameterValueById(itemId, value)) {
            return kExecuteMoreInput;
        }
    } else {
        const ParameterItemBase* item = m_command.FindItemById(itemId);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        // Works on a copy, so that from here on the live and the finished read take the same path.
        value.Copy(*item);
    }
    TqGePnt2d world;
    CommandManager* manager = m_command.GetManager();
    const Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    // A missing manager leaves document null and ends here, which is why manager is used below
    // without another test.
    if (document == nullptr || !value.GetFeatureAndPickPoint(picked.layout, world)) {
        return kExecuteRejected;
    }
    picked.stored = document->GetFeature(picked.layout.GetFeatureRecord());
    if (picked.stored == nullptr) {
        return kExecuteRejected;
    }
    const int kind = picked.stored->GetFeatureType();
    if (kind == kFeatureGroup || kind == kFeatureComponent) {
        // The pick takes the whole group or component, which has no single
        // geometry to measure: say why nothing happens.
        if (!live) {
            // Only a finished pick gets the message; the preview reads live and would otherwise
            // bring it up while the cursor merely passes over a group.
            manager->ShowStatusInformation(LoadResString(kIdsGroupRefused), kMessageMilliseconds);
        }
        return kExecuteRejected;
    }
    picked.local = m_command.ConvertPickedFeature(picked.layout);
    // The pick point arrives in world coordinates and is converted to match the local feature, so
    // the two can be measured together.
    if (picked.local == nullptr || !manager->ConvertPointWorldToLocal(world, picked.pick)) {
        return kExecuteRejected;
    }
    return kExecuteDone;
}

}  // namespace QK2Command
