/*
 * Shows the parameters of the active command as rows of a property list and carries the user's
 * edits, keys and menu commands to the CommandManager. Calls such as SetCommand, UpdateParameter
 * and ShowModifier change the rows; the list's signals go the other way through the On...
 * handlers, which write the manager's answer into the notify structure. Modifier groups stand
 * between parameter rows, so list rows and parameter indexes differ and pass through the mapping
 * functions in both directions. The tool bar follows the selected row and is blank for modifier
 * rows.
 */
#include "panels/CCommandBar.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/ParameterModifierBase.h"
#include "panels/CCommandComboBox.h"
#include "panels/CCommandToolBar.h"
#include "panels/CommandPropertyListItem.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "properties/CPropertyListCtrl.h"

#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

constexpr unsigned kIdsCaption = 10293;

constexpr platform::CommandId kIdEndCommand = 37101;
constexpr platform::CommandId kIdNextInput = 37102;
constexpr platform::CommandId kIdClearInput = 37103;
constexpr platform::CommandId kIdRemoveLastPoint = 37104;
constexpr platform::CommandId kIdInputOptions = 37105;
constexpr platform::CommandId kIdNextLength = 37106;
constexpr platform::CommandId kIdNextScale = 37109;
// OnCommand claims the ids after kIdNextScale up to this one without doing anything for them.
constexpr platform::CommandId kIdBarLast = 37151;
constexpr platform::CommandId kIdModifierFirst = 37152;
// The range holds 51 ids, of which only the first eight have an entry in kModifierTypes.
constexpr platform::CommandId kIdModifierLast = 37202;
constexpr platform::CommandId kIdSelectionFilter = 34133;

// Item types the bar treats apart.
constexpr int kTypeNone = 0;
constexpr int kTypePointArray = 9;
constexpr int kTypeFeatureGroup = 14;

// 37106 to 37109: the next length, angle, scale or text row.
constexpr int kNextRowTypes[] = {2, 3, 7, 5};
// 37152 to 37159: the modifier each starts.
constexpr int kModifierTypes[] = {1, 2, 10, 11, 12, 13, 20, 21};

// A row for the parameter, showing its current alternative as value.
void FillParameterRow(CommandPropertyListItem& row, const QK2Command::CommandParameter& parameter,
                      const QK2Command::ParameterItemBase* value) {
    const int current = parameter.GetCurrentItemIndex();
    const int count = parameter.GetItemCount();
    row.SetValue(value);
    row.SetItemIndex(current);
    // Of three alternatives, index 0 has only a next one, index 1 has both neighbours and index 2
    // has only a previous one.
    row.SetHasPrevious(count > 0 && current > 0);
    row.SetHasNext(count > 0 && current < count - 1);
}

}  // namespace

CCommandBar::CCommandBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("CommandBar"));
    setWindowTitle(LoadResString(kIdsCaption));

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_combo = new CCommandComboBox(content);
    m_toolBar = new CCommandToolBar(content);
    m_list = new CPropertyListCtrl(content);
    m_list->SetControlId(kListId);
    m_list->SetShowAlternatives(true);
    m_list->SetBoldComplete(true);
    layout->addWidget(m_combo);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);
    setWidget(content);
    // The rows come first when the user tabs into the bar.
    setFocusProxy(m_list);
    QWidget::setTabOrder(m_list, m_combo);

    // The slots answer by writing into the notify object they get by reference. A direct
    // connection runs them inside the emit, so the answer is there when the list goes on; a queued
    // one would come too late.
    connect(m_list, &CPropertyListCtrl::ValueEdited, this, &CCommandBar::OnValueEdited,
            Qt::DirectConnection);
    connect(m_list, &CPropertyListCtrl::TextCommitted, this, &CCommandBar::OnTextCommitted,
            Qt::DirectConnection);
    connect(m_list, &CPropertyListCtrl::PickRowReturn, this, &CCommandBar::OnPickRowReturn,
            Qt::DirectConnection);
    connect(m_list, &CPropertyListCtrl::EscapePressed, this, &CCommandBar::OnEscapePressed,
            Qt::DirectConnection);
    connect(m_list, &CPropertyListCtrl::AlternativeRequested, this,
            &CCommandBar::OnAlternativeRequested, Qt::DirectConnection);
    connect(m_list, &CPropertyListCtrl::SelectionChanged, this, &CCommandBar::OnSelectionChanged,
            Qt::DirectConnection);
    m_toolBar->SetOwner(this);
}

CCommandBar::~CCommandBar() {
    // Rows hold editors that are children of the list: they go first.
    m_list->DeleteAllItems();
}

void CCommandBar::SetCommandManager(CommandManager* manager) {
    // Held as a plain pointer that the bar does not delete. Null detaches the bar and takes the
    // parameter history from the list as well.
    m_commandManager = manager;
    m_combo->SetCommandManager(manager);
    m_list->SetParameterHistory(manager != nullptr ? &manager->GetParameterHistory() : nullptr);
}

void CCommandBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}

bool CCommandBar::IsCommandRunning() const {
    // A true answer also implies that m_commandManager is not null; the handlers rely on this and
    // use the pointer without another check.
    return m_commandManager != nullptr && !m_commandManager->GetActiveCommandIdentifier().isEmpty();
}

CommandPropertyListItem* CCommandBar::GetRow(int row) const {
    // Accepts -1, the answer of the mapping functions for an unknown index, so callers can pass
    // their result straight in and test only for null. An item of another class gives null too,
    // through the dynamic_cast.
    if (row < 0 || row >= m_list->GetItemCount()) {
        return nullptr;
    }
    return dynamic_cast<CommandPropertyListItem*>(m_list->GetItem(row));
}

// ---- index mappings

int CCommandBar::GetParameterRow(int parameterIndex) const {
    // Counts only rows that are neither header nor modifier; the increment stands last in the
    // condition so that other rows do not reach it. With rows P0, header, M0, P1 the index 1 is
    // met at row 3. An index of -1 or one past the last parameter gives -1.
    int count = 0;
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        const CommandPropertyListItem* row = GetRow(r);
        if (row != nullptr && !row->IsHeader() && !row->IsModifier() &&
            ++count == parameterIndex + 1) {
            return r;
        }
    }
    return -1;
}

int CCommandBar::GetModifierParameterRow(int modifierIndex) const {
    // The counterpart for modifier inputs, with headers left out of the count. In the rows P0,
    // header, M0, P1 the modifier index 0 is row 2.
    int count = 0;
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        const CommandPropertyListItem* row = GetRow(r);
        if (row != nullptr && !row->IsHeader() && row->IsModifier() &&
            ++count == modifierIndex + 1) {
            return r;
        }
    }
    return -1;
}

int CCommandBar::GetRowParameterIndex(int row) const {
    if (row < 0 || row >= m_list->GetItemCount()) {
        return -1;
    }
    // Counts the parameter rows up to and including this one. A header or modifier row therefore
    // yields the parameter above it: in P0, header, M0, P1 row 2 gives 0 and row 3 gives 1. Rows
    // above the first parameter give -1.
    int count = 0;
    for (int r = 0; r <= row; ++r) {
        const CommandPropertyListItem* item = GetRow(r);
        if (item != nullptr && !item->IsHeader() && !item->IsModifier()) {
            ++count;
        }
    }
    return count - 1;
}

int CCommandBar::GetRowModifierParameterIndex(int row) const {
    if (row < 0 || row >= m_list->GetItemCount()) {
        return -1;
    }
    // Works the same way on modifier inputs and gives -1 for a row above the first of them. For a
    // parameter row below a group it gives the last input above, so callers check IsModifier
    // first.
    int count = 0;
    for (int r = 0; r <= row; ++r) {
        const CommandPropertyListItem* item = GetRow(r);
        if (item != nullptr && !item->IsHeader() && item->IsModifier()) {
            ++count;
        }
    }
    return count - 1;
}

// ---- what the manager shows

void CCommandBar::ResetRows() {
    m_list->DeleteAllItems();
    m_combo->ClearSelection();
    m_toolBar->SetItemType(kTypeNone, false);
}

int CCommandBar::SetCommand(const QK2Command::CommandBase* command) {
    // Runs before the null check, so a null command empties the bar and still answers 1.
    ResetRows();
    if (command == nullptr) {
        return 1;
    }
    // A command the registry does not list goes in under its name alone.
    const bool listed = CommandManager::GetCommandId(command->GetIdentifier()) > 0;
    m_combo->AddCommand(command->GetDisplayName(), listed ? command->GetIdentifier() : QString());
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        AddParameter(command->GetParameter(i));
    }
    // Comes after all rows are added, because SelectParameter needs the row to exist. -1 means
    // that the command has no current parameter.
    if (command->GetCurrentParameter() != -1) {
        SelectParameter(command->GetCurrentParameter());
    }
    return 1;
}

int CCommandBar::ClearCommand() {
    ResetRows();
    return 1;
}

int CCommandBar::AddParameter(const QK2Command::CommandParameter* parameter) {
    if (parameter == nullptr) {
        return 0;
    }
    // The new row's parameter index is the number of parameter rows already there. The list's own
    // item count would be too high while a modifier group is shown.
    int count = 0;
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        const CommandPropertyListItem* row = GetRow(r);
        count += row != nullptr && !row->IsHeader() && !row->IsModifier() ? 1 : 0;
    }
    CommandPropertyListItem row(count, 0);
    FillParameterRow(row, *parameter, parameter->GetCurrentItem());
    m_list->AddItem(row);
    return 1;
}

int CCommandBar::InsertParameter(int index, const QK2Command::CommandParameter* parameter) {
    if (parameter == nullptr || index < 0) {
        return 0;
    }
    // Counted in parameter rows: a modifier group shown must not shift the
    // place of a new last parameter.
    const int row = GetParameterRow(index);
    if (row < 0) {
        // No row has this index yet. It is still accepted when it directly follows the last
        // parameter, and the row is then appended. With two parameters, index 2 appends and index
        // 3 is refused with 0.
        return GetParameterRow(index - 1) >= 0 || index == 0 ? AddParameter(parameter) : 0;
    }
    CommandPropertyListItem inserted(index, 0);
    FillParameterRow(inserted, *parameter, parameter->GetCurrentItem());
    m_list->InsertItem(row, inserted);
    // The rows below stand for the next parameters now.
    for (int r = row + 1; r < m_list->GetItemCount(); ++r) {
        if (CommandPropertyListItem* below = GetRow(r); below != nullptr && !below->IsModifier()) {
            below->SetParameterIndex(GetRowParameterIndex(r));
        }
    }
    return 1;
}

int CCommandBar::RemoveParameter(int index) {
    const int row = GetParameterRow(index);
    if (row < 0) {
        return 0;
    }
    m_list->DeleteItem(row);
    // Starts at the deleted row's own position, since the rows below have moved up by one. Their
    // stored parameter indexes are then counted anew.
    for (int r = row; r < m_list->GetItemCount(); ++r) {
        if (CommandPropertyListItem* below = GetRow(r); below != nullptr && !below->IsModifier()) {
            below->SetParameterIndex(GetRowParameterIndex(r));
        }
    }
    return 1;
}

int CCommandBar::UpdateParameter(int index, const QK2Command::CommandParameter* parameter,
                                 bool redraw) {
    const int row = GetParameterRow(index);
    if (row < 0 || parameter == nullptr) {
        return 0;
    }
    // Points are shown from the user's origin.
    std::unique_ptr<QK2Command::ParameterItemBase> value;
    // The conversion to the user's origin changes the item it is given, so it works on a clone and
    // the command's own parameter keeps its coordinates. A parameter without a current item leaves
    // the value null.
    if (const QK2Command::ParameterItemBase* current = parameter->GetCurrentItem()) {
        value = current->Clone();
        if (m_commandManager != nullptr) {
            m_commandManager->ConvertPointItemToUserOrigin(value.get());
        }
    }
    CommandPropertyListItem updated(index, 0);
    FillParameterRow(updated, *parameter, value.get());
    const int result = m_list->SetItem(row, updated, redraw) ? 1 : 0;
    // The update may have brought another alternative of a different type, so the tool bar is set
    // again, but only if this row is the selected one.
    if (redraw && row == m_list->GetSelectedIndex()) {
        FollowSelection();
    }
    return result;
}

int CCommandBar::ClearParameterValue(int index) {
    const int row = GetParameterRow(index);
    CommandPropertyListItem* current = GetRow(row);
    if (current == nullptr) {
        return 0;
    }
    // Starts from a copy of the shown row and clears only the value, so the rest of the row is
    // carried over. An unknown index has already ended above, where GetRow answers null for -1.
    CommandPropertyListItem cleared;
    cleared.Copy(*current);
    if (QK2Command::ParameterItemBase* value = cleared.GetValue()) {
        value->Clear();
    }
    return m_list->SetItem(row, cleared, true) ? 1 : 0;
}

int CCommandBar::SelectParameter(int index) {
    const int row = GetParameterRow(index);
    if (row < 0) {
        return 0;
    }
    // Selecting also moves the keyboard focus to the list, so the user can type a value at once.
    m_list->EnsureVisible(row);
    m_list->SelectItem(row);
    m_list->setFocus(Qt::OtherFocusReason);
    return 1;
}

int CCommandBar::ShowModifier(int index, const QK2Command::ParameterModifierBase* modifier) {
    if (modifier == nullptr) {
        return 0;
    }
    // The old group has to go before the row is looked up, as deleting it can move the parameter's
    // row. It is gone even if the index then proves unknown.
    RemoveModifierRows(0);
    const int row = GetParameterRow(index);
    if (row < 0) {
        return 0;
    }
    CommandPropertyListItem header(index, 1);
    header.SetHeader(true);
    header.SetLabel(modifier->GetName());
    // The group stands directly below its parameter, which lets GetRowParameterIndex lead from any
    // of its rows back to the owner. For a parameter at row 1 with two inputs, the header goes to
    // row 2 and the inputs to rows 3 and 4.
    m_list->InsertItem(row + 1, header);
    for (int i = 0; i < modifier->GetItemCount(); ++i) {
        CommandPropertyListItem input(index, 1);
        input.SetModifierLevel(0);
        input.SetIndentLevel(1);
        input.SetValue(modifier->GetItemAt(i));
        input.SetItemIndex(i);
        m_list->InsertItem(row + 2 + i, input);
    }
    if (modifier->GetCurrentIndex() != -1) {
        SelectModifierParameter(modifier->GetCurrentIndex());
    }
    return 1;
}

int CCommandBar::UpdateModifierParameter(int index, const QK2Command::ParameterItemBase* item,
                                         bool redraw) {
    const int row = GetModifierParameterRow(index);
    CommandPropertyListItem* current = GetRow(row);
    if (current == nullptr) {
        return 0;
    }
    // Copies the shown row and replaces only its value, so its level, indent and item index need
    // not be set again.
    CommandPropertyListItem updated;
    updated.Copy(*current);
    updated.SetValue(item);
    const bool done = m_list->SetItem(row, updated, redraw);
    if (done && redraw) {
        m_toolBar->SetItemType(kTypeNone, false);
    }
    return done ? 1 : 0;
}

int CCommandBar::SelectModifierParameter(int index) {
    const int row = GetModifierParameterRow(index);
    if (row < 0) {
        return 0;
    }
    m_list->SelectItem(row);
    m_list->setFocus(Qt::OtherFocusReason);
    // Modifier rows have no tools of their own; type none blanks the tool bar, as FollowSelection
    // does for them.
    m_toolBar->SetItemType(kTypeNone, false);
    return 1;
}

int CCommandBar::RemoveModifierRows(int level) {
    int header = -1;
    // A group is found by a modifier header whose next row is a modifier row of the wanted level.
    // The first match ends the search, so one call removes at most one group.
    for (int r = 0; r + 1 < m_list->GetItemCount() && header < 0; ++r) {
        const CommandPropertyListItem* row = GetRow(r);
        const CommandPropertyListItem* next = GetRow(r + 1);
        if (row != nullptr && next != nullptr && row->IsHeader() && row->IsModifier() &&
            next->IsModifier() && next->GetModifierLevel() == level) {
            header = r;
        }
    }
    if (header < 0) {
        return 0;
    }
    int last = header;
    // Extends the group over the inputs that follow, including those of deeper levels. The next
    // header, a parameter row or a row of a lower level ends it.
    for (int r = header + 1; r < m_list->GetItemCount(); ++r) {
        const CommandPropertyListItem* row = GetRow(r);
        if (row == nullptr || !row->IsModifier() || row->IsHeader() ||
            row->GetModifierLevel() < level) {
            break;
        }
        last = r;
    }
    // Deletes from the bottom up so that the remaining row numbers stay valid. For P0, header, M0,
    // M1, P1 the header is 1 and last is 3, and rows 3, 2 and 1 go in that order.
    for (int r = last; r >= header; --r) {
        m_list->DeleteItem(r);
    }
    return 1;
}

int CCommandBar::RemoveLastModifier() {
    // Searches for the highest modifier level shown and removes one group of that level. It stays
    // -1 when no modifier row exists, and the answer is then 0.
    int deepest = -1;
    for (int r = 0; r < m_list->GetItemCount(); ++r) {
        if (const CommandPropertyListItem* row = GetRow(r); row != nullptr && row->IsModifier()) {
            deepest = std::max(deepest, row->GetModifierLevel());
        }
    }
    return deepest < 0 ? 0 : RemoveModifierRows(deepest);
}

int CCommandBar::RemoveAllModifiers() {
    int removed = 0;
    // Each successful call deletes at least the header, so the loop ends. The answer is 1 if
    // anything was removed.
    while (RemoveModifierRows(0) != 0) {
        removed = 1;
    }
    return removed;
}

void CCommandBar::FollowSelection() {
    const CommandPropertyListItem* row = GetRow(m_list->GetSelectedIndex());
    const QK2Command::ParameterItemBase* value = row != nullptr ? row->GetValue() : nullptr;
    // Without a selection, on a modifier row or on a row without a value there is no type to offer
    // tools for.
    if (row == nullptr || row->IsModifier() || value == nullptr) {
        m_toolBar->SetItemType(kTypeNone, false);
        return;
    }
    m_toolBar->SetItemType(value->GetType(), value->IsModifiersAllowed());
}

// ---- what the list reports

void CCommandBar::OnValueEdited(PropertyListNotify& notify) {
    // Stays 0 on every early return; only an edit that the manager accepts sets it to 1.
    notify.result = 0;
    const CommandPropertyListItem* row = GetRow(notify.row);
    const QK2Command::ParameterItemBase* value =
        notify.item != nullptr ? notify.item->GetValue() : nullptr;
    if (!IsCommandRunning() || row == nullptr || value == nullptr) {
        return;
    }
    // Modifier inputs have their own index count and their own setter in the manager, so they
    // branch off before a parameter index is worked out.
    if (row->IsModifier()) {
        notify.result = m_commandManager->SetModifierParameterItem(
                            GetRowModifierParameterIndex(notify.row), *value, notify.flag) != 0
                            ? 1
                            : 0;
        return;
    }
    const int index = GetRowParameterIndex(notify.row);
    const QK2Command::CommandBase* command = m_commandManager->GetActiveCommand();
    // The edited value must have the type of the parameter's current alternative. If the command
    // has meanwhile switched to another one, the edit is dropped with result 0.
    if (command == nullptr || index < 0 || index >= command->GetParameterCount() ||
        command->GetCurrentItem(index) == nullptr ||
        command->GetCurrentItem(index)->GetType() != value->GetType()) {
        return;
    }
    notify.result = m_commandManager->SetParameterItem(index, *value, notify.flag) != 0 ? 1 : 0;
}

void CCommandBar::OnTextCommitted(PropertyListNotify& notify) {
    notify.result = 0;
    const CommandPropertyListItem* row = GetRow(notify.row);
    if (!IsCommandRunning() || row == nullptr) {
        return;
    }
    if (row->IsModifier()) {
        notify.result = m_commandManager->SetModifierParameterText(
                            GetRowModifierParameterIndex(notify.row), notify.text, notify.flag) != 0
                            ? 1
                            : 0;
        return;
    }
    const int index = GetRowParameterIndex(notify.row);
    const QK2Command::CommandBase* command = m_commandManager->GetActiveCommand();
    // The committed text carries no type, so the value shown in the row stands in for it in the
    // comparison with the command's current item.
    const QK2Command::ParameterItemBase* value = row->GetValue();
    if (command == nullptr || value == nullptr || index < 0 ||
        index >= command->GetParameterCount() || command->GetCurrentItem(index) == nullptr ||
        command->GetCurrentItem(index)->GetType() != value->GetType()) {
        return;
    }
    notify.result =
        m_commandManager->SetParameterText(index, notify.text, notify.flag) != 0 ? 1 : 0;
}

void CCommandBar::OnPickRowReturn(PropertyListNotify& notify) {
    // Unlike the edit handlers this does not ask whether a command runs; the manager gets the key
    // whenever there is one.
    notify.result = m_commandManager != nullptr && m_commandManager->OnEnterKey() != 0 ? 1 : 0;
}

void CCommandBar::OnEscapePressed(const PropertyListNotifyHeader& /*header*/) {
    if (m_commandManager == nullptr) {
        return;
    }
    // With no command active there is no input to clear or end, so the key goes to the manager's
    // general handling.
    if (!IsCommandRunning()) {
        m_commandManager->OnEscape();
        return;
    }
    const int selected = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = GetRow(selected);
    if (row == nullptr) {
        return;
    }
    // The first Esc on a filled row clears it, the next one ends the input.
    const bool empty = row->GetValue() == nullptr || row->GetValue()->IsEmpty();
    // For a modifier row the two steps are clearing the input and then ending the modifier, which
    // leaves the command running. For a parameter row the second step ends the command itself. A
    // row without a value counts as empty.
    if (row->IsModifier()) {
        if (empty) {
            m_commandManager->EndModifier();
        } else {
            m_commandManager->ClearModifierParameterValue(GetRowModifierParameterIndex(selected),
                                                          false);
        }
    } else if (empty) {
        m_commandManager->EndCommand(nullptr, true);
    } else {
        m_commandManager->ClearParameterValue(GetRowParameterIndex(selected), false);
    }
}

void CCommandBar::OnAlternativeRequested(PropertyListAlternativeNotify& notify) {
    if (!IsCommandRunning()) {
        return;
    }
    const int index = GetRowParameterIndex(notify.row);
    const QK2Command::CommandBase* command = m_commandManager->GetActiveCommand();
    if (command == nullptr || index < 0 || index >= command->GetParameterCount()) {
        return;
    }
    const int current = command->GetParameter(index)->GetCurrentItemIndex();
    // Direction 0 steps to the previous alternative and 1 to the next: from current 1 these are 0
    // and 2. Any other direction is ignored.
    if (notify.direction == 0) {
        m_commandManager->ChangeParameterItem(nullptr, index, current - 1);
    } else if (notify.direction == 1) {
        m_commandManager->ChangeParameterItem(nullptr, index, current + 1);
    }
}

void CCommandBar::OnSelectionChanged(int row) {
    const CommandPropertyListItem* item = GetRow(row);
    // The manager is told first. FollowSelection then reads the list's selection afresh instead of
    // reusing item, since the call may have changed the rows.
    if (item != nullptr && IsCommandRunning()) {
        if (item->IsModifier()) {
            m_commandManager->SetModifierCurrentParameter(GetRowModifierParameterIndex(row));
        } else {
            m_commandManager->SetCurrentParameter(nullptr, GetRowParameterIndex(row));
        }
    }
    FollowSelection();
}

// ---- commands

bool CCommandBar::OnCommand(platform::CommandId id) {
    // Returning true means that the id belongs to the bar, even when the state of the command or
    // row left nothing to do. A missing row or value gives type none, which matches none of the
    // type checks below.
    const bool running = IsCommandRunning();
    const int selected = m_list->GetSelectedIndex();
    const CommandPropertyListItem* row = GetRow(selected);
    const QK2Command::ParameterItemBase* value = row != nullptr ? row->GetValue() : nullptr;
    const int type = value != nullptr ? value->GetType() : kTypeNone;
    if (id == kIdEndCommand) {
        if (running) {
            m_commandManager->EndCommand(nullptr, true);
        }
        return true;
    }
    if (id == kIdNextInput) {
        // Lets the list act as if Return had been pressed, so the menu command and the key take
        // the same path.
        m_list->ProcessReturnKey();
        return true;
    }
    if (id == kIdClearInput) {
        // A value that is not null implies a row, so row can be used inside without a check of its
        // own.
        if (running && value != nullptr && !value->IsEmpty()) {
            if (row->IsModifier()) {
                m_commandManager->ClearModifierParameterValue(
                    GetRowModifierParameterIndex(selected), false);
            } else {
                m_commandManager->ClearParameterValue(GetRowParameterIndex(selected), false);
            }
        }
        return true;
    }
    if (id == kIdRemoveLastPoint) {
        // The array type can only come from a value in a row, which is why row is used here
        // without a null check.
        if (running && type == kTypePointArray && !row->IsModifier()) {
            m_commandManager->RemoveLastArrayPoint(GetRowParameterIndex(selected));
        }
        return true;
    }
    if (id == kIdInputOptions) {
        Q_EMIT InputOptionsRequested();
        return true;
    }
    if (id >= kIdNextLength && id <= kIdNextScale) {
        if (m_commandManager != nullptr) {
            // The distance from the first id picks the type: 37108 is 2 past 37106 and gives type
            // 7. The table needs one entry for each id of the range.
            m_commandManager->SetCurrentParameterByItemType(kNextRowTypes[id - kIdNextLength]);
        }
        return true;
    }
    if (id == kIdSelectionFilter) {
        if (running && type == kTypeFeatureGroup) {
            m_commandManager->ShowSelectionFilterDialog();
        }
        return true;
    }
    if (id >= kIdModifierFirst && id <= kIdModifierLast) {
        const std::size_t n = id - kIdModifierFirst;
        // Id 37154 gives n = 2 and so modifier type 10. Ids from 37160 on lie behind the table and
        // are claimed without effect. A modifier can only be started from a parameter row, not
        // from within another modifier.
        if (running && row != nullptr && !row->IsModifier() && n < std::size(kModifierTypes)) {
            m_commandManager->StartParameterModifier(GetRowParameterIndex(selected),
                                                     kModifierTypes[n]);
        }
        return true;
    }
    // Only 37110 to 37151 can still make this true, as the ids below them were answered above.
    // Everything else is left to other handlers.
    return id > kIdInputOptions && id <= kIdBarLast;
}

bool CCommandBar::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    const CommandPropertyListItem* row = GetRow(m_list->GetSelectedIndex());
    const QK2Command::ParameterItemBase* value = row != nullptr ? row->GetValue() : nullptr;
    if (id == kIdEndCommand) {
        ui.Enable(IsCommandRunning());
        return true;
    }
    if (id == kIdNextInput || id == kIdClearInput) {
        // Any selected row enables both, even an empty one; OnCommand checks for itself whether
        // there is something to clear.
        ui.Enable(row != nullptr);
        return true;
    }
    if (id == kIdSelectionFilter) {
        // Stricter than OnCommand, which looks only at the type: the group must also hold
        // something before the filter is offered.
        ui.Enable(IsCommandRunning() && value != nullptr && value->GetType() == kTypeFeatureGroup &&
                  !value->IsEmpty());
        return true;
    }
    // Together the two ranges cover 37104 to 37202. These stay enabled at all times, and OnCommand
    // checks the selected row and the running command when one is used.
    if ((id >= kIdRemoveLastPoint && id <= kIdBarLast) ||
        (id >= kIdModifierFirst && id <= kIdModifierLast)) {
        ui.Enable(true);
        return true;
    }
    return false;
}

void CCommandBar::focusInEvent(QFocusEvent* event) {
    QDockWidget::focusInEvent(event);
    // The base class handles the event first; then the focus moves on to the rows, where input is
    // typed.
    m_list->setFocus(Qt::OtherFocusReason);
}
