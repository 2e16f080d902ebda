/*
 * Shows the values of one or more targets, each held as an adapter in m_properties, as rows that
 * the user can edit. Rows come from the first adapter's id list, with the values of the others
 * merged in. Edits from the list go to the targets inside one undo operation, and the values are
 * then read back. Document notifications travel the other way: they are put to the adapters, whose
 * answers queue a refresh on the list. m_shownKind says what the adapters are, and the shape index
 * must be marked invalid whenever m_properties changes.
 */
#include "properties/CPropertyBar.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "properties/CFeaturePropertyListCtrl.h"
#include "properties/CPropertyToolBar.h"
#include "properties/FeaturePropertyBase.h"
#include "properties/PropertyListItem.h"
#include "properties/ShapeFeaturePropertyBase.h"
#include "properties/ShapeFeatureSetProperty.h"

#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

using QK2Command::FeaturePropertyBase;
using QK2Command::ParameterItemBase;
using QK2Command::ShapeFeaturePropertyBase;
using QK2Command::ShapeFeatureSetProperty;

namespace {

constexpr unsigned kIdsCaption = 10303;

// The toolbar's menu commands: the command each starts and the modifier
// that measures its value (0: none).
struct EditCommand {
    platform::CommandId id;
    const char* identifier;
    int modifier;
};
// Menu entries share a command and differ in the modifier: 37152 and 37153 both start the length
// command, with modifier 1 and 2, while 37160 starts the point command with none.
constexpr EditCommand kEditCommands[] = {
    {37152, "Talwick.Property.EditLength", 1}, {37153, "Talwick.Property.EditLength", 2},
    {37154, "Talwick.Property.EditAngle", 10}, {37155, "Talwick.Property.EditAngle", 11},
    {37156, "Talwick.Property.EditAngle", 12}, {37157, "Talwick.Property.EditAngle", 13},
    {37158, "Talwick.Property.EditPoint", 20}, {37159, "Talwick.Property.EditPoint", 21},
    {37160, "Talwick.Property.EditPoint", 0},
};

void SortedUnique(std::vector<RecordId>& ids) {
    // std::unique only drops equal neighbours, so the ids have to be in order first: 5, 3, 5
    // becomes 3, 5, 5 and then 3, 5. A list already in order skips the sort.
    if (!std::is_sorted(ids.begin(), ids.end())) {
        std::sort(ids.begin(), ids.end());
    }
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// The features whose shape adapters are in the list, in order and once each.
std::vector<RecordId> ShapeFeatureIdsOf(const CPropertyBar::PropertyList& properties) {
    std::vector<RecordId> ids;
    for (const auto& property : properties) {
        if (const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(property.get())) {
            ids.push_back(shape->GetFeatureID());
        } else if (const auto* set = dynamic_cast<const ShapeFeatureSetProperty*>(property.get())) {
            ids.insert(ids.end(), set->GetFeatureIds().begin(), set->GetFeatureIds().end());
        }
    }
    SortedUnique(ids);
    return ids;
}

const EditCommand* FindEditCommand(platform::CommandId id) {
    for (const EditCommand& command : kEditCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

// Merges what another target holds into the row's value: values that
// differ leave the row empty, and the row is editable when any target lets
// it be edited.
void Merge(ParameterItemBase& merged, const ParameterItemBase& other) {
    merged.IntersectWith(other);
    if (!merged.IsEditable() && other.IsEditable()) {
        merged.SetEditable(true);
    }
}

// Whether the target lets its row id be edited. A target that cannot read
// the row is asked all the same: its own setter refuses.
bool TargetEditsRow(FeaturePropertyBase& property, std::uint16_t id, int type) {
    // A type for which no item can be created counts as editable too, as the test below starts
    // with the missing probe.
    const std::unique_ptr<ParameterItemBase> probe = ParameterItemBase::CreateItem(type);
    return !probe || !property.GetProperty(id, probe.get(), false) || probe->IsEditable();
}

}  // namespace

// Builds the panel from the toolbar above the list, then connects the list's signals, which are
// the way user edits, Escape and row changes get into this class.
CPropertyBar::CPropertyBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("PropertyBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new CPropertyToolBar(client);
    m_toolBar->SetOwner(this);
    m_toolBar->SetFocusTarget(this);
    m_list = new CFeaturePropertyListCtrl(this, client);
    m_list->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_list, 1);
    setWidget(client);
    setFocusProxy(m_list);
    connect(m_list, &CPropertyListCtrl::ValueEdited, this, &CPropertyBar::OnValueEdited);
    connect(m_list, &CPropertyListCtrl::TextCommitted, this, &CPropertyBar::OnTextCommitted);
    connect(m_list, &CPropertyListCtrl::EscapePressed, this, &CPropertyBar::OnEscapePressed);
    connect(m_list, &CPropertyListCtrl::SelectionChanged, this, &CPropertyBar::OnSelectionChanged);
}

CPropertyBar::~CPropertyBar() {
    // The list is a child widget that Qt deletes only after this body, so it can still be emptied
    // here.
    RemoveAllRows();
    DeleteProperties();
}

// A null manager clears the history and both dialog runners. Otherwise the runners keep the raw
// manager pointer, so the manager must outlive them or be taken back with a null call first.
void CPropertyBar::SetCommandManager(CMainFrame* frame, CommandManager* manager) {
    m_mainFrame = frame;
    m_commandManager = manager;
    m_list->SetParameterHistory(manager != nullptr ? &manager->GetParameterHistory() : nullptr);
    CPropertyListCtrl::TextDialogRunner textDialog;
    if (manager != nullptr) {
        textDialog = [manager](QString& text, bool allowEmpty) {
            // The notify target is asked for at each run, not kept, and without one the dialog
            // answers 0.
            QK2Command::CommandNotifyTarget* target = manager->GetNotifyTarget();
            return target != nullptr ? target->RunTextEditDialog(
                                           text, &manager->GetParameterHistory(), allowEmpty)
                                     : 0;
        };
    }
    m_list->SetTextDialogRunner(std::move(textDialog));
    CPropertyListCtrl::SettingDialogRunner settingDialog;
    if (manager != nullptr) {
        settingDialog = [manager](FeatureSettingBase& setting, const QImage& picture,
                                  Draw2dDocument* document) {
            QK2Command::CommandNotifyTarget* target = manager->GetNotifyTarget();
            if (target == nullptr) {
                return 0;
            }
            // Images and OLE objects have dialogs of their own; other settings go through the
            // shared dialog further down, which finds its slot by setting kind.
            if (auto* image = dynamic_cast<ImageSetting*>(&setting)) {
                return target->RunImageColorSettingDialog(*image, picture);
            }
            if (auto* object = dynamic_cast<OleObjectSetting*>(&setting)) {
                return target->RunOleObjectSettingDialog(*object, document, kNoRecord);
            }
            const int index =
                QK2Command::PickedFeatureSettings::EditIndexOf(setting.GetSettingKind());
            // That dialog needs a document and a slot for this kind; without either the answer is
            // 0 and the setting stays as it was.
            if (document == nullptr || index < 0) {
                return 0;
            }
            QK2Command::FeatureSettingEdit edit;
            // Only this one slot is filled, and with a copy, so a cancelled dialog leaves the
            // caller's setting untouched.
            edit.settings[index] = setting.CopyObject();
            const int answer =
                QK2Command::PickedFeatureSettings::RunDialog(*target, *document, -1, edit);
            const bool accepted =
                answer == platform::kIdOk ||
                answer == QK2Command::FeatureSettingEdit::kAnswerOkThenHatchPatterns;
            if (accepted && edit.settings[index] != nullptr) {
                setting.Copy(edit.settings[index].get());
            }
            if (answer == QK2Command::FeatureSettingEdit::kAnswerOkThenHatchPatterns) {
                target->PostCommand(QK2Command::FeatureSettingEdit::kCustomHatchCommandId);
            }
            return answer;
        };
    }
    m_list->SetSettingDialogRunner(std::move(settingDialog));
    // The manager's document fills in only while none is known; a later one arrives with an
    // activation notice.
    if (manager != nullptr && m_document == nullptr) {
        m_document = manager->GetDocument();
    }
}

// ---- the targets

void CPropertyBar::DeleteProperties() {
    for (const auto& property : m_properties) {
        property->ClearPropertyIdList();
    }
    m_properties.clear();
    // The index and the set list hold raw pointers to the adapters in m_properties, so they have
    // to go along with them. m_shownKind is left as it is.
    m_shapeIndex.clear();
    m_shapeSets.clear();
    m_shapeIndexValid = false;
}

void CPropertyBar::RemoveAllRows() {
    m_list->DeleteAllItems();
}

int CPropertyBar::ClearProperties(int kind) {
    // Only rows of the kind named are cleared, so a caller can't wipe what another kind has put up
    // since.
    if (m_shownKind == kKindNone || kind != m_shownKind) {
        return 0;
    }
    RemoveAllRows();
    DeleteProperties();
    m_shownKind = kKindNone;
    m_toolBar->SetItemType(0, true);
    return 1;
}

// Shows one target, or adds it to those shown when append is not 0. Null empties the panel. The
// caller keeps its adapter, since a clone is stored.
bool CPropertyBar::SetFeatureProperty(const FeaturePropertyBase* property, int append) {
    if (property == nullptr) {
        RemoveAllRows();
        DeleteProperties();
        m_shownKind = kKindNone;
        m_toolBar->SetItemType(0, true);
        return true;
    }
    if (append == 0) {
        // Showing the one target already there again changes nothing and returns false, so its
        // rows aren't rebuilt.
        if (m_properties.size() == 1 && m_properties.front()->IsSameTarget(property)) {
            return false;
        }
        DeleteProperties();
    } else if (m_shownKind != kKindNone && m_shownKind != property->GetKind()) {
        // Appending a different kind replaces the old targets instead, since values are merged by
        // row id within one kind.
        DeleteProperties();
    }
    m_shownKind = property->GetKind();
    std::unique_ptr<FeaturePropertyBase> clone = property->Clone();
    // The clone gets the manager before its id list is built, and the list must exist before
    // BuildPropertyRows reads it.
    clone->SetCommandManager(m_commandManager);
    clone->RebuildPropertyIdList();
    m_properties.push_back(std::move(clone));
    m_shapeIndexValid = false;
    BuildPropertyRows();
    return true;
}

// Takes a batch of adapters of one kind. With clone set the caller keeps its own; otherwise they
// are moved in and the caller's list comes back empty. The rows are built once, after the last
// adapter is in.
bool CPropertyBar::SetFeatureProperties(PropertyList& properties, bool append, bool clone) {
    if (properties.empty()) {
        return false;
    }
    RemoveAllRows();
    const int kind = properties.front()->GetKind();
    for (const auto& property : properties) {
        if (property == nullptr || property->GetKind() != kind) {
            return false;
        }
    }
    if (!append || (m_shownKind != kKindNone && m_shownKind != kind)) {
        DeleteProperties();
    }
    m_shownKind = kind;
    m_properties.reserve(m_properties.size() + properties.size());
    for (auto& property : properties) {
        if (clone) {
            std::unique_ptr<FeaturePropertyBase> copy = property->Clone();
            copy->SetCommandManager(m_commandManager);
            copy->RebuildPropertyIdList();
            m_properties.push_back(std::move(copy));
        } else {
            property->SetCommandManager(m_commandManager);
            property->RebuildPropertyIdList();
            m_properties.push_back(std::move(property));
        }
    }
    if (!clone) {
        properties.clear();
    }
    m_shapeIndexValid = false;
    BuildPropertyRows();
    return true;
}

bool CPropertyBar::RemoveFeatureProperties(const std::vector<RecordId>& ids) {
    if (m_shownKind != kKindShapeFeature || ids.empty()) {
        return false;
    }
    // How many adapters each id takes away: the first ones of that feature.
    // The ids in order, each with its count: no node a feature for a
    // selection of a million.
    std::vector<RecordId> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::vector<RecordId> wanted;
    std::vector<int> counts;
    // Sorted ids 3, 7, 7 give wanted 3, 7 and counts 1, 2, so up to two adapters of feature 7 will
    // go.
    for (const RecordId id : sorted) {
        if (wanted.empty() || wanted.back() != id) {
            wanted.push_back(id);
            counts.push_back(0);
        }
        ++counts.back();
    }
    sorted = std::vector<RecordId>();
    bool removed = false;
    std::erase_if(m_properties, [&](const std::unique_ptr<FeaturePropertyBase>& property) {
        if (auto* set = dynamic_cast<ShapeFeatureSetProperty*>(property.get())) {
            // A set loses the wanted features whatever their counts, and goes itself only once it
            // holds none; false keeps it in the list.
            if (!set->RemoveFeatures(wanted)) {
                return false;
            }
            removed = true;
            if (!set->GetFeatureIds().empty()) {
                return false;
            }
            property->ClearPropertyIdList();
            return true;
        }
        const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(property.get());
        if (shape == nullptr) {
            return false;
        }
        // wanted is in order, so a binary search finds the id, and its position is also the index
        // of its count.
        const auto found = std::lower_bound(wanted.begin(), wanted.end(), shape->GetFeatureID());
        if (found == wanted.end() || *found != shape->GetFeatureID()) {
            return false;
        }
        int& count = counts[static_cast<std::size_t>(found - wanted.begin())];
        // A used-up count keeps further adapters of the same feature.
        if (count == 0) {
            return false;
        }
        --count;
        property->ClearPropertyIdList();
        removed = true;
        return true;
    });
    if (removed) {
        m_shapeIndexValid = false;
        BuildPropertyRows();
    }
    return removed;
}

// Throws out shape targets whose feature is no longer there and returns whether anything went. It
// builds no rows, so the caller has to do that after a true result.
bool CPropertyBar::DropGoneTargets() {
    if (m_shownKind != kKindShapeFeature) {
        return false;
    }
    const std::size_t before = m_properties.size();
    bool shrunk = false;
    std::erase_if(m_properties, [&](const std::unique_ptr<FeaturePropertyBase>& property) {
        if (auto* set = dynamic_cast<ShapeFeatureSetProperty*>(property.get())) {
            // The call stands before the ||, so each set is cleaned even after an earlier one has
            // already shrunk.
            shrunk = set->DropGoneFeatures() || shrunk;
            if (!set->GetFeatureIds().empty()) {
                return false;
            }
            property->ClearPropertyIdList();
            return true;
        }
        const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(property.get());
        // Whether the feature is still there, without building its value.
        if (shape == nullptr ||
            (shape->GetDocument() != nullptr && shape->GetFeatureID() > 0 &&
             shape->GetDocument()->IsDeletedFeature(shape->GetFeatureID()) == 0)) {
            return false;
        }
        property->ClearPropertyIdList();
        return true;
    });
    // A set can lose features and still stay, which the adapter count alone wouldn't show.
    if (m_properties.size() == before && !shrunk) {
        return false;
    }
    m_shapeIndexValid = false;
    if (m_properties.empty()) {
        m_shownKind = kKindNone;
        m_toolBar->SetItemType(0, true);
    }
    return true;
}

// ---- rows

std::unique_ptr<ParameterItemBase> CPropertyBar::ReadMergedValue(std::uint16_t id, int type,
                                                                 bool skipMissing) const {
    std::unique_ptr<ParameterItemBase> merged = ParameterItemBase::CreateItem(type);
    std::unique_ptr<ParameterItemBase> other = ParameterItemBase::CreateItem(type);
    // The first target decides: if it can't read the row there is no value at all. It alone is
    // read with full set, as the others only lend their values to the merge.
    if (!merged || !other || m_properties.empty() ||
        !m_properties.front()->GetProperty(id, merged.get(), true)) {
        return nullptr;
    }
    for (std::size_t i = 1; i < m_properties.size(); ++i) {
        if (!m_properties[i]->GetProperty(merged->GetId(), other.get(), false)) {
            // A further target that can't read the row is either passed over or ends the read with
            // null, as the caller chose.
            if (skipMissing) {
                continue;
            }
            return nullptr;
        }
        Merge(*merged, *other);
    }
    return merged;
}

void CPropertyBar::BuildPropertyRows() {
    RemoveAllRows();
    // Deleted shape features go before the values are read, so no adapter is asked about one.
    DropGoneTargets();
    if (m_properties.empty()) {
        m_list->RefreshLayout();
        return;
    }
    const std::vector<QK2Command::PropertyIdEntry> entries =
        m_properties.front()->GetPropertyIdList();
    for (const QK2Command::PropertyIdEntry& entry : entries) {
        // With false, a row that one of the targets can't read is left out, so a mixed selection
        // shows just the rows its targets share.
        const std::unique_ptr<ParameterItemBase> value =
            ReadMergedValue(entry.id, entry.itemType, false);
        if (!value) {
            continue;
        }
        PropertyListItem row;
        row.SetValue(value.get());
        m_list->AddItem(row, false);
    }
    m_list->RefreshLayout();
    if (m_list->GetItemCount() == 0) {
        return;
    }
    // The row the user last had selected is looked for by id, since its position may have changed;
    // if it is gone the first row is selected.
    int select = 0;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const ParameterItemBase* value = m_list->GetItem(i)->GetValueItem();
        if (value != nullptr && value->GetId() == m_lastSelectedId) {
            select = i;
            break;
        }
    }
    m_list->SelectItem(select);
}

// Puts fresh values into the existing rows without rebuilding them. If targets have gone, the set
// of shared rows may differ, so a full rebuild takes over.
void CPropertyBar::RefreshPropertyValues() {
    if (DropGoneTargets()) {
        BuildPropertyRows();
        return;
    }
    if (m_properties.empty()) {
        return;
    }
    if (PropertyListItem* selected = m_list->GetSelectedItem()) {
        selected->FillHistoryCombo();
    }
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const PropertyListItem* row = m_list->GetItem(i);
        const ParameterItemBase* old = row->GetValueItem();
        if (old == nullptr) {
            continue;
        }
        // Here a further target that can't read the row is skipped, so a row already on show is
        // kept with the values of the rest.
        const std::unique_ptr<ParameterItemBase> value =
            ReadMergedValue(old->GetId(), old->GetType(), true);
        if (!value) {
            continue;
        }
        const std::unique_ptr<PropertyListItem> copy = row->Clone();
        copy->SetValue(value.get());
        m_list->SetItem(i, *copy, false);
    }
    m_list->RefreshLayout();
}

PropertyListItem* CPropertyBar::GetSelectedItem() const {
    return m_list->GetSelectedItem();
}

std::uint16_t CPropertyBar::GetSelectedPropertyId() const {
    const PropertyListItem* row = m_list->GetSelectedItem();
    const ParameterItemBase* value = row != nullptr ? row->GetValueItem() : nullptr;
    return value != nullptr ? value->GetId() : kNoPropertyId;
}

// ---- edits

std::vector<FeaturePropertyBase*> CPropertyBar::GetEditingTargets(std::uint16_t id,
                                                                  int type) const {
    // A row shown editable because some targets allow it changes only
    // those: a feature on a display-only layer keeps its values.
    std::vector<FeaturePropertyBase*> targets;
    for (const auto& property : m_properties) {
        if (TargetEditsRow(*property, id, type)) {
            targets.push_back(property.get());
        }
    }
    return targets;
}

// Writes one value to the targets that allow it and returns true only if at least one was asked
// and none refused. Without a document or targets nothing happens and the result is false.
bool CPropertyBar::ApplyValue(const ParameterItemBase& item) {
    if (m_document == nullptr || m_properties.empty()) {
        return false;
    }
    const std::uint16_t id = item.GetId();
    const std::vector<FeaturePropertyBase*> targets = GetEditingTargets(id, item.GetType());
    bool all = !targets.empty();
    if (all) {
        // One undo operation encloses the whole loop, so a value given to three features is one
        // step to undo. With the second refusing, the third is still asked and the result is
        // false.
        m_document->BeginUndoOperation(nullptr);
        for (FeaturePropertyBase* property : targets) {
            // Every target is asked, also after one refused.
            all = property->SetPropertyIfAllowed(id, &item) && all;
        }
        m_document->EndUndoOperation();
    }
    // The history keeps only values that every asked target took, and no empty ones.
    if (all && item.IsHistoryEnabled() && !item.IsEmpty() && m_commandManager != nullptr) {
        m_commandManager->GetParameterHistory().AddValue(item);
    }
    // Refused values give way to what the document holds.
    RefreshPropertyValues();
    return all;
}

void CPropertyBar::OnValueEdited(PropertyListNotify& notify) {
    const ParameterItemBase* item = notify.item != nullptr ? notify.item->GetValueItem() : nullptr;
    notify.result = item != nullptr && ApplyValue(*item) ? 1 : 0;
}

void CPropertyBar::OnTextCommitted(PropertyListNotify& notify) {
    notify.result = 0;
    const ParameterItemBase* value = notify.item != nullptr ? notify.item->GetValueItem() : nullptr;
    if (value == nullptr) {
        return;
    }
    // Parsing works on a clone, so text that can't be read leaves the row's own value alone.
    const std::unique_ptr<ParameterItemBase> item = value->Clone();
    unsigned refusal = 0;
    if (!item || !FeaturePropertyBase::ParsePropertyText(item.get(), notify.text, &refusal)) {
        // The parser may name a message for its refusal; it is shown for 5000 ms, that is 5
        // seconds, and the value is dropped.
        if (refusal != 0 && m_commandManager != nullptr) {
            constexpr int kRefusalMessageMs = 5000;
            m_commandManager->ShowStatusInformation(LoadResString(refusal), kRefusalMessageMs);
        }
        return;
    }
    notify.result = ApplyValue(*item) ? 1 : 0;
}

// Sets a value without touching the history and returns true even when there was nothing to do, so
// true doesn't mean that a target took it.
bool CPropertyBar::SetPropertyValue(const ParameterItemBase* item) {
    if (item == nullptr || m_document == nullptr) {
        return true;
    }
    m_document->BeginUndoOperation(nullptr);
    for (FeaturePropertyBase* property : GetEditingTargets(item->GetId(), item->GetType())) {
        // The position is looked up in each target, because id lists can differ; a target without
        // the row is passed over.
        if (const int index = property->FindPropertyIndex(item->GetId()); index >= 0) {
            property->SetPropertyByIndex(index, item);
        }
    }
    m_document->EndUndoOperation();
    RefreshPropertyValues();
    return true;
}

void CPropertyBar::OnEscapePressed(const PropertyListNotifyHeader& /*header*/) {
    if (m_commandManager != nullptr && m_list->HasFocusWithin()) {
        m_commandManager->OnEscape();
    }
}

void CPropertyBar::OnSelectionChanged(int row) {
    if (row < 0 || row >= m_list->GetItemCount()) {
        return;
    }
    const ParameterItemBase* value = m_list->GetItem(row)->GetValueItem();
    if (value == nullptr) {
        return;
    }
    // Remembered so that the next rebuild can select the same row again.
    m_lastSelectedId = value->GetId();
    // A read-only row takes no value from the drawing either.
    m_toolBar->SetItemType(value->GetType(), value->IsEditable());
}

// ---- document changes

const std::unordered_map<RecordId, FeaturePropertyBase*>& CPropertyBar::ShapeIndex() {
    // Built on first use after a change, so appending many adapters doesn't cost a new index each
    // time.
    if (!m_shapeIndexValid) {
        m_shapeIndex.clear();
        m_shapeSets.clear();
        m_shapeIndex.reserve(m_properties.size());
        for (const auto& property : m_properties) {
            if (const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(property.get())) {
                // If two adapters stand for the same feature, the first one stays in the index.
                m_shapeIndex.try_emplace(shape->GetFeatureID(), property.get());
            } else if (dynamic_cast<const ShapeFeatureSetProperty*>(property.get()) != nullptr) {
                m_shapeSets.push_back(property.get());
            }
        }
        m_shapeIndexValid = true;
    }
    return m_shapeIndex;
}

void CPropertyBar::ApplyUpdateActions(const NotifyInfoBase& info) {
    // A shape adapter answers a record of one feature only for its own
    // feature, so such a record is put to that adapter alone: a change of
    // every shown feature then costs one look-up each, not one pass over
    // them all.
    if (m_shownKind == kKindShapeFeature && info.GetKind() == NotifyKind::kFeature &&
        info.GetId1() != kNoRecord) {
        // ShapeIndex also refills m_shapeSets, so it has to be called before the loop over the
        // sets.
        const auto& index = ShapeIndex();
        const auto found = index.find(info.GetId1());
        if (found != index.end() && found->second->GetUpdateAction(&info) == 2) {
            m_list->SetPendingRefresh(CFeaturePropertyListCtrl::kRefreshValues);
        }
        for (FeaturePropertyBase* set : m_shapeSets) {
            if (set->GetUpdateAction(&info) == 2) {
                m_list->SetPendingRefresh(CFeaturePropertyListCtrl::kRefreshValues);
            }
        }
        return;
    }
    for (const auto& property : m_properties) {
        // Answer 1 queues a rebuild and ends the pass, since rebuilt rows get fresh values anyway.
        // Answer 2 goes on, because a later adapter may still ask for more. Answer 3 empties the
        // panel at once instead of queueing.
        switch (property->GetUpdateAction(&info)) {
            case 1:
                property->RebuildPropertyIdList();
                m_list->SetPendingRefresh(CFeaturePropertyListCtrl::kRefreshRows);
                return;
            case 2:
                m_list->SetPendingRefresh(CFeaturePropertyListCtrl::kRefreshValues);
                break;
            case 3:
                RemoveAllRows();
                DeleteProperties();
                m_toolBar->SetItemType(0, true);
                // The loop must end here, as DeleteProperties has emptied the list it runs over.
                return;
            default:
                break;
        }
    }
}

void CPropertyBar::OnDocumentNotify(NotifyInfoBase* info) {
    if (info == nullptr) {
        return;
    }
    switch (info->GetKind()) {
        case NotifyKind::kDocumentActivated:
            if (info->GetSubKind() == NotifySubKind::kDocumentActivated) {
                // The adapters belong to the document shown so far, so they are dropped before
                // m_document moves on to the new one.
                RemoveAllRows();
                DeleteProperties();
                m_shownKind = kKindNone;
                m_toolBar->SetItemType(0, true);
                m_document = info->GetDocument();
            }
            return;
        case NotifyKind::kDrawing:
        case NotifyKind::kLayer:
        case NotifyKind::kFeature:
        case NotifyKind::kColorTable:
        case NotifyKind::kLineTypeTable:
        case NotifyKind::kLineWidthTable:
            // Records of another document name other records.
            if (info->GetDocument() == nullptr || info->GetDocument() == m_document) {
                ApplyUpdateActions(*info);
            }
            return;
        case NotifyKind::kUnitFormat:
            // A new unit format changes how values read, not which rows there are, so re-reading
            // is enough.
            RefreshPropertyValues();
            return;
        case NotifyKind::kRedraw:
            if (info->GetSubKind() == NotifySubKind::kRedrawSelection &&
                (info->GetDocument() == nullptr || info->GetDocument() == m_document)) {
                FollowSelection();
            }
            return;
        default:
            return;
    }
}

void CPropertyBar::FollowSelection() {
    // A running command keeps the rows of what it works on; the manager
    // clears them when a command takes the selection.
    if (m_shownKind != kKindShapeFeature || m_document == nullptr ||
        (m_commandManager != nullptr && m_commandManager->GetRunningCommandCount() > 0)) {
        return;
    }
    std::vector<FeatureLayout> selected;
    m_document->GetSelectionManager()->GetSelectedFeatureList(selected);
    std::vector<RecordId> selectedIds;
    selectedIds.reserve(selected.size());
    for (const FeatureLayout& feature : selected) {
        selectedIds.push_back(feature.GetRecordID());
    }
    // Both sides are sorted and free of repeats, so a selection of 9, 4 equals shown targets 4, 9
    // and leaves the rows alone.
    SortedUnique(selectedIds);
    const std::vector<RecordId> shown = ShapeFeatureIdsOf(m_properties);
    if (selectedIds == shown) {
        return;
    }
    selectedIds = std::vector<RecordId>();
    PropertyList properties =
        ShapeFeaturePropertyBase::CreateFeatureProperties(m_document, selected);
    if (properties.empty()) {
        ClearProperties(kKindShapeFeature);
    } else if (ShapeFeatureIdsOf(properties) != shown) {
        // Selected features of a kind without rows make the two sets differ
        // for good: only a real change rebuilds the rows.
        SetFeatureProperties(properties, false, false);
    }
}

// ---- the toolbar's commands

bool CPropertyBar::OnCommand(platform::CommandId id) {
    // False means the id is not one of the toolbar's. From here on the answer is true even when
    // nothing is started, so the command counts as dealt with.
    if (id < CPropertyToolBar::kIdFirstCommand || id > CPropertyToolBar::kIdLastCommand) {
        return false;
    }
    const EditCommand* edit = FindEditCommand(id);
    if (edit == nullptr || m_commandManager == nullptr) {
        return true;
    }
    const QString identifier = QString::fromLatin1(edit->identifier);
    const PropertyListItem* row = m_list->GetSelectedItem();
    if (row == nullptr || !row->IsEditable()) {
        return true;
    }
    const auto* rowPoint =
        row != nullptr ? dynamic_cast<const QK2Command::PointParameterItem*>(row->GetValueItem())
                       : nullptr;
    // The point command needs a point row to work from; length and angle commands start from any
    // editable row.
    if (identifier == QLatin1String("Talwick.Property.EditPoint") && rowPoint == nullptr) {
        return true;
    }
    if (!m_commandManager->StartCommand(identifier)) {
        return true;
    }
    QK2Command::CommandBase* command = m_commandManager->GetActiveCommand();
    if (command == nullptr) {
        return true;
    }
    if (rowPoint != nullptr) {
        if (auto* point = dynamic_cast<QK2Command::PointParameterItem*>(command->FindItemById(0))) {
            // The command's item 0 takes over whether the row's point is in world coordinates, and
            // its own row is refreshed before a modifier starts.
            point->SetWorldCoordinates(rowPoint->IsWorldCoordinates());
            m_commandManager->RefreshParameterRow(command, 0, true);
        }
    }
    if (edit->modifier != 0) {
        m_commandManager->StartParameterModifier(0, edit->modifier);
    }
    return true;
}

bool CPropertyBar::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    if (id < CPropertyToolBar::kIdFirstCommand || id > CPropertyToolBar::kIdLastCommand) {
        return false;
    }
    const PropertyListItem* row = m_list->GetSelectedItem();
    // These are the conditions OnCommand tests, plus a document; the point command's need for a
    // point row is checked only when it runs.
    ui.Enable(FindEditCommand(id) != nullptr && m_commandManager != nullptr &&
              m_document != nullptr && row != nullptr && row->IsEditable());
    return true;
}

// ---- keys and focus

bool CPropertyBar::event(QEvent* event) {
    // A click on the panel beside the list still brings the focus to the list, and the event then
    // takes its usual course.
    if (event->type() == QEvent::MouseButtonPress && !m_list->HasFocusWithin()) {
        m_list->setFocus(Qt::MouseFocusReason);
    }
    return QDockWidget::event(event);
}

void CPropertyBar::keyPressEvent(QKeyEvent* event) {
    // Escape is used up here when there is a manager; without one it goes to the dock widget like
    // other keys.
    if (event->key() == Qt::Key_Escape && m_commandManager != nullptr) {
        m_commandManager->OnEscape();
        event->accept();
        return;
    }
    QDockWidget::keyPressEvent(event);
}
