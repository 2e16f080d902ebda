/*
 * Ties the rows of one layer group to the document, together with a group combo, a toolbar and a
 * preview. Commands arrive through OnCommand() and cell actions through the connections made in
 * the constructor; both change the document inside a ScopedUndoOperation. The rows follow through
 * OnDocumentUpdated(), which updates single rows or refills the list. m_group is the group on show
 * and m_drawingId the drawing used for pictures, and OnInitialUpdate() has to supply the document
 * before commands do anything.
 */
#include "panels/CLayerTableView.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "panels/CLayerCommandTreeCtrl.h"
#include "panels/CLayerListCtrl.h"
#include "panels/CLayerMoveDialog.h"
#include "panels/CLayerPreviewWnd.h"
#include "panels/LayerTableViewSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using LayerCommand = CLayerCommandTreeCtrl;

constexpr unsigned kIdsLayerTableGroupLabel = 10249;
constexpr unsigned kIdsLayerTableDrawingButton = 10250;
// This text takes two arguments, the layer's name and the quoted component names; the two below
// take the name alone.
constexpr unsigned kIdsLayerUsedByComponents = 10231;
constexpr unsigned kIdsLayerUsedByGroups = 10232;
constexpr unsigned kIdsLayerDeleteWithFeatures = 10233;

}  // namespace

CLayerTableView::CLayerTableView(LayerTableViewSetting* setting, QWidget* parent)
    : CRecordTableView(parent), m_setting(setting) {
    // Stored values are forced into the supported range: a display mode of 7 becomes 2, and a
    // thumbnail option other than 1 becomes 2. Without a setting object the modes keep their
    // initial values and nothing is saved later.
    if (m_setting != nullptr) {
        m_viewMode = std::clamp(m_setting->GetDisplayMode(), 0, 2);
        m_thumbnailMode = m_setting->GetThumbnailOption() == 1 ? 1 : 2;
    }
    m_label = new QLabel(LoadResString(kIdsLayerTableGroupLabel), this);
    m_groupCombo = new QComboBox(this);
    m_groupCombo->setObjectName(QStringLiteral("layerGroupCombo"));
    m_groupCombo->setMinimumContentsLength(16);
    m_list = new CLayerListCtrl(this);
    m_preview = new CLayerPreviewWnd(this);

    AddAction(kIdUpOneLevel, kIdUpOneLevel, m_toolBar);
    m_toolBar->addSeparator();
    AddAction(LayerCommand::kIdNewLayer, LayerCommand::kIdNewLayer, m_toolBar);
    AddAction(LayerCommand::kIdNewGroup, LayerCommand::kIdNewGroup, m_toolBar);
    AddAction(LayerCommand::kIdDelete, LayerCommand::kIdDelete, m_toolBar);
    m_toolBar->addSeparator();
    AddAction(kIdNextViewMode, kIdNextViewMode, m_toolBar);
    m_drawingMenu = new QMenu(this);
    m_drawingButton = new QToolButton(this);
    m_drawingButton->setText(LoadResString(kIdsLayerTableDrawingButton));
    m_drawingButton->setPopupMode(QToolButton::InstantPopup);
    m_drawingButton->setMenu(m_drawingMenu);
    m_toolBar->addWidget(m_drawingButton);
    // The menu is rebuilt whenever it opens, so it matches the document's present drawings and
    // names. A drawing's index is carried in its command id, the third one being kIdDrawingFirst +
    // 2, and OnCommand() subtracts the base again.
    connect(m_drawingMenu, &QMenu::aboutToShow, this, [this] {
        m_drawingMenu->clear();
        if (m_document == nullptr) {
            return;
        }
        for (int i = 0; i < m_document->GetDrawingFeatureCount(); ++i) {
            QAction* action =
                m_drawingMenu->addAction(m_document->GetDrawingFeatureByIndex(i)->GetDrawingName());
            const unsigned id = kIdDrawingFirst + static_cast<unsigned>(i);
            action->setEnabled(IsCommandEnabled(id));
            action->setCheckable(true);
            action->setChecked(IsCommandChecked(id));
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    });
    // These commands have no toolbar button, hence the null toolbar, but they still need an action
    // for the context menu and for GetAction(). The shortcut lines below rely on the actions
    // having been created by then.
    for (unsigned id : std::initializer_list<unsigned>{
             LayerCommand::kIdSetCurrent, LayerCommand::kIdStateEditable,
             LayerCommand::kIdStateDisplayOnly, LayerCommand::kIdStateNotDisplayed,
             LayerCommand::kIdHide, LayerCommand::kIdPrintable, LayerCommand::kIdRename,
             LayerCommand::kIdProperties, LayerCommand::kIdMove, LayerCommand::kIdOthersEditable,
             LayerCommand::kIdOthersDisplayOnly, LayerCommand::kIdOthersNotDisplayed,
             LayerCommand::kIdOthersHide, LayerCommand::kIdOthersShow, kIdViewList,
             kIdViewThumbnails, kIdViewStrip, kIdThumbnailMode1, kIdThumbnailMode2}) {
        AddAction(id, id, nullptr);
    }
    GetAction(LayerCommand::kIdRename)->setShortcut(Qt::Key_F2);
    GetAction(LayerCommand::kIdDelete)->setShortcut(QKeySequence::Delete);
    GetAction(LayerCommand::kIdNewLayer)->setShortcut(Qt::Key_Insert);
    // With the widget context a key works only while a widget holding the action has the focus,
    // which is why both actions are added to the list. In the default window context Delete and
    // Insert would also act while the focus is in another control.
    for (const unsigned id :
         std::initializer_list<unsigned>{LayerCommand::kIdDelete, LayerCommand::kIdNewLayer}) {
        m_list->addAction(GetAction(id));
        GetAction(id)->setShortcutContext(Qt::WidgetShortcut);
    }

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(m_label);
    top->addWidget(m_groupCombo, 1);
    top->addWidget(m_toolBar);
    SetParts(top, m_list, m_preview);
    setTabOrder(m_groupCombo, m_list);

    // activated is emitted for a choice by the user and not for changes made in code, so
    // FillGroupCombo() can clear the combo and set its index without leading back into
    // ShowLayerGroup(). The group test covers an id that no longer names a group.
    connect(m_groupCombo, &QComboBox::activated, this, [this](int index) {
        const RecordId id = m_groupCombo->itemData(index).toLongLong();
        if (m_document != nullptr && m_document->GetLayerTable()->IsGroup(id)) {
            ShowLayerGroup(id);
        }
    });
    connect(m_list, &CLayerListCtrl::SelectionChanged, this, &CLayerTableView::OnSelectionChanged);
    connect(m_list, &CLayerListCtrl::CurrentRequested, this, [this](int row) {
        ScopedUndoOperation operation(*m_document);
        m_document->SetCurrentLayerID(m_list->GetRowLayerId(row));
    });
    connect(m_list, &CLayerListCtrl::StateClicked, this,
            [this](int row, int state) { SetStateOfRows(GetClickRows(row), state); });
    connect(m_list, &CLayerListCtrl::HideClicked, this,
            [this](int row, int hide) { SetFlagOfRows(GetClickRows(row), true, hide); });
    connect(m_list, &CLayerListCtrl::PrintableClicked, this,
            [this](int row, int value) { SetFlagOfRows(GetClickRows(row), false, value); });
    // Colour, line type and line width go to the one row whose picker was used, whereas state,
    // hide and printable clicks go to whatever rows GetClickRows() returns for the clicked one.
    connect(m_list, &CLayerListCtrl::ColorChosen, this, [this](int row, int number) {
        ScopedUndoOperation operation(*m_document);
        m_document->SetLayerColorNo(m_list->GetRowLayerId(row), static_cast<std::int16_t>(number));
    });
    connect(m_list, &CLayerListCtrl::LineTypeChosen, this, [this](int row, int number) {
        ScopedUndoOperation operation(*m_document);
        m_document->SetLayerLineTypeNo(m_list->GetRowLayerId(row),
                                       static_cast<std::int16_t>(number));
    });
    connect(m_list, &CLayerListCtrl::LineWidthChosen, this, [this](int row, int number) {
        ScopedUndoOperation operation(*m_document);
        m_document->SetLayerLineWidthNo(m_list->GetRowLayerId(row),
                                        static_cast<std::int16_t>(number));
    });
    // The position is one of the list's kDrop values and is passed on unchanged to
    // MoveSelection().
    connect(m_list, &CLayerListCtrl::DropRequested, this,
            [this](int row, int position) { MoveSelection(m_list->GetRowLayerId(row), position); });
    connect(m_list, &CLayerListCtrl::NameEdited, this, &CLayerTableView::Rename);
    connect(m_list, &CLayerListCtrl::GroupDoubleClicked, this,
            [this](int row) { ShowLayerGroup(m_list->GetRowLayerId(row)); });
    // Widths are stored as soon as they change; OnViewModeChanged() reads them back for the table
    // mode.
    connect(m_list, &CLayerListCtrl::ColumnWidthsChanged, this, [this] {
        if (m_setting != nullptr) {
            m_setting->SetColumnWidths(m_list->GetColumnWidths());
        }
    });
    SetViewMode(m_viewMode);
}

CLayerTableView::~CLayerTableView() = default;

// A null document is still passed to the list and the preview, so that they let go of the previous
// one, and the rest is skipped.
void CLayerTableView::OnInitialUpdate(Draw2dDocument* document, RecordId drawingId) {
    m_document = document;
    m_list->SetDocument(document);
    m_preview->SetDocument(document);
    if (document == nullptr) {
        return;
    }
    // If no drawing is asked for and the document has at least one paper, the drawing at index 0
    // is used; otherwise kNoRecord is passed on as it is.
    if (drawingId == kNoRecord && document->GetPaperFeatureCount() > 0) {
        drawingId = document->GetDrawingFeatureByIndex(0)->GetDrawingID();
    }
    SetDrawingId(drawingId);
    // Opens the group that holds the current layer, or the root without one. This must come before
    // the selection and focus calls, because FindRow() searches the rows of the group on show.
    const RecordId current = document->GetCurrentLayerID();
    const RecordId parent = current != kNoRecord
                                ? document->GetLayerTable()->GetParentLayerID(current)
                                : LayerFeatureTable::GetRootLayerID();
    ShowLayerGroup(parent);
    m_list->SelectLayers({current});
    m_list->SetFocusRow(m_list->FindRow(current));
}

// The view keeps its own copy besides those of the list and the preview: it decides the check mark
// in the drawing menu and tells OnDocumentUpdated() whether a drawing notification concerns this
// view.
void CLayerTableView::SetDrawingId(RecordId id) {
    m_drawingId = id;
    m_list->SetDrawingId(id);
    m_preview->SetDrawingId(id);
}

void CLayerTableView::SetThumbnailBackColor(ColorRef color) {
    m_list->SetThumbnailBackColor(color);
    m_preview->SetBackColor(color);
}

// The list decides whether the id can be shown; if it refuses, m_group and the combo stay as they
// were. m_group has to be set before the calls that follow, since the combo selects its entry by
// it and the command for one level up is enabled by it.
bool CLayerTableView::ShowLayerGroup(RecordId groupId) {
    if (!m_list->ShowLayerGroup(groupId)) {
        return false;
    }
    m_group = groupId;
    FillGroupCombo();
    UpdateActions();
    UpdatePreview();
    return true;
}

// Entries carry the group's id as item data, because the text is only a path: a group with the
// path A/B reads "/A/B". The root has no path of its own, so "/" is added by hand with kNoRecord
// as its id.
void CLayerTableView::FillGroupCombo() {
    m_groupCombo->clear();
    if (m_document == nullptr) {
        return;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    m_groupCombo->addItem(QStringLiteral("/"), QVariant::fromValue<qlonglong>(kNoRecord));
    for (const RecordId id : table->GetDisplayOrderList()) {
        if (table->IsGroup(id)) {
            m_groupCombo->addItem(QLatin1Char('/') + table->GetLayerPath(id, QLatin1Char('/')),
                                  QVariant::fromValue<qlonglong>(id));
        }
    }
    // Clearing the combo lost its selection, so it is found again by id. If the group is not
    // listed, findData() gives -1 and the combo shows no entry.
    m_groupCombo->setCurrentIndex(m_groupCombo->findData(QVariant::fromValue<qlonglong>(m_group)));
}

void CLayerTableView::OnViewModeChanged() {
    if (m_setting != nullptr) {
        m_setting->SetDisplayMode(m_viewMode);
        // Stored widths are applied in table mode only, and only when there is one for each of the
        // eight columns. An empty or differently sized list leaves the present widths alone.
        if (m_viewMode == 0 &&
            m_setting->GetColumnWidths().size() == CLayerListCtrl::kColumnCount) {
            m_list->SetColumnWidths(m_setting->GetColumnWidths());
        }
    }
}

void CLayerTableView::OnThumbnailModeChanged() {
    if (m_setting != nullptr) {
        m_setting->SetThumbnailOption(m_thumbnailMode);
    }
}

// Expands the selection to layers: layer A selected together with a group for which the table
// lists B and C gives A, B and C. A group without layers adds nothing, so the result can be empty
// although rows are selected.
std::vector<RecordId> CLayerTableView::GetCoveredLayers() const {
    std::vector<RecordId> layers;
    if (m_document == nullptr) {
        return layers;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    for (const int row : m_list->GetSelectedRows()) {
        const RecordId id = m_list->GetRowLayerId(row);
        if (table->IsGroup(id)) {
            table->GetChildLayerList(id, layers, 1, 0);
        } else {
            layers.push_back(id);
        }
    }
    return layers;
}

int CLayerTableView::CountCoveredLayers() const {
    return static_cast<int>(GetCoveredLayers().size());
}

bool CLayerTableView::IsCommandEnabled(unsigned id) const {
    if (m_document == nullptr) {
        return false;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const std::vector<int> rows = m_list->GetSelectedRows();
    const RecordId current = m_document->GetCurrentLayerID();
    switch (id) {
        case LayerCommand::kIdNewLayer:
        case LayerCommand::kIdNewGroup:
        case kIdDrawingMenu:
            return true;
        // A single row that is the current layer, or a group containing it, blocks the command for
        // the whole selection, so deleting can't take the current layer away.
        case LayerCommand::kIdDelete:
            return !rows.empty() && std::none_of(rows.begin(), rows.end(), [&](int row) {
                const RecordId layer = m_list->GetRowLayerId(row);
                return layer == current || table->IsChildLayerFeature(layer, current, 1);
            });
        case LayerCommand::kIdSetCurrent:
            return rows.size() == 1 && !m_list->IsRowGroup(rows.front());
        // Judged by covered layers and not by rows, since these commands act on layers: with
        // nothing but empty groups selected they stay disabled.
        case LayerCommand::kIdStateEditable:
        case LayerCommand::kIdStateDisplayOnly:
        case LayerCommand::kIdStateNotDisplayed:
        case LayerCommand::kIdHide:
        case LayerCommand::kIdPrintable:
            return CountCoveredLayers() > 0;
        case LayerCommand::kIdRename:
            return rows.size() == 1;
        case LayerCommand::kIdProperties:
            return !rows.empty();
        case LayerCommand::kIdMove:
            return table->GetLayerCount() > 1 && !rows.empty();
        // There must be covered layers as well as layers left over. Of five layers, one to four
        // covered enable these commands, while none or all five disable them.
        case LayerCommand::kIdOthersEditable:
        case LayerCommand::kIdOthersDisplayOnly:
        case LayerCommand::kIdOthersNotDisplayed:
        case LayerCommand::kIdOthersHide:
        case LayerCommand::kIdOthersShow: {
            const int covered = CountCoveredLayers();
            return covered != 0 && covered != table->GetLayerCount();
        }
        case kIdUpOneLevel:
            // kNoRecord stands for the root here, which has no level above it.
            return m_group != kNoRecord;
        default:
            // With three drawings the offsets 0 to 2 are enabled and 3 is not. This keeps the
            // index lookups in OnCommand() within the document's drawings.
            if (id >= kIdDrawingFirst && id <= kIdDrawingLast) {
                return static_cast<int>(id - kIdDrawingFirst) <
                       m_document->GetDrawingFeatureCount();
            }
            return IsArrangementCommand(id);
    }
}

bool CLayerTableView::IsCommandChecked(unsigned id) const {
    if (m_document == nullptr) {
        return false;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const std::vector<RecordId> covered = GetCoveredLayers();
    // std::all_of is true for an empty range, so without the first test all the states and flags
    // would appear checked when nothing is covered.
    const auto all = [&](auto test) {
        return !covered.empty() && std::all_of(covered.begin(), covered.end(), test);
    };
    switch (id) {
        case LayerCommand::kIdSetCurrent: {
            // Compares the selected ids themselves and not the covered layers, so a group whose
            // one layer is current does not count as the current layer.
            const std::vector<RecordId> ids = m_list->GetSelectedLayerIds();
            return ids.size() == 1 && ids.front() == m_document->GetCurrentLayerID();
        }
        case LayerCommand::kIdStateEditable:
        case LayerCommand::kIdStateDisplayOnly:
        case LayerCommand::kIdStateNotDisplayed: {
            // The three state commands must stay numbered in the order of the layer states,
            // because the offset from the first one is the state: the second command stands for
            // state 1. OnCommand() does the same subtraction.
            const int state = static_cast<int>(id - LayerCommand::kIdStateEditable);
            return all([&](RecordId layer) { return table->GetLayerState(layer) == state; });
        }
        case LayerCommand::kIdHide:
            return all([&](RecordId layer) { return table->IsLayerHide(layer); });
        case LayerCommand::kIdPrintable:
            return all([&](RecordId layer) { return table->IsLayerPrintable(layer); });
        default:
            if (id >= kIdDrawingFirst && id <= kIdDrawingLast &&
                static_cast<int>(id - kIdDrawingFirst) < m_document->GetDrawingFeatureCount()) {
                return m_document->GetDrawingFeatureByIndex(static_cast<int>(id - kIdDrawingFirst))
                           ->GetDrawingID() == m_drawingId;
            }
            return IsArrangementChecked(id);
    }
}

// Relies on the state, hide and printable ids forming one unbroken range, so an id inserted
// between them would become checkable too. The entries of the drawing menu are made checkable
// where that menu is built.
bool CLayerTableView::IsCommandCheckable(unsigned id) const {
    return (id >= LayerCommand::kIdStateEditable && id <= LayerCommand::kIdPrintable) ||
           id == LayerCommand::kIdSetCurrent;
}

// The actions are brought up to date first, because the menu shows their enabled and checked
// state. Away from the rows the menu offers just what needs no selection: new entries and the way
// up. The menu belongs to the parent, or to the caller if that is null.
QMenu* CLayerTableView::CreateContextMenu(bool rowMenu, QWidget* parent) {
    UpdateActions();
    auto* menu = new QMenu(parent);
    if (rowMenu) {
        AddMenuGroup(menu, {LayerCommand::kIdSetCurrent});
        AddMenuGroup(menu, {LayerCommand::kIdStateEditable, LayerCommand::kIdStateDisplayOnly,
                            LayerCommand::kIdStateNotDisplayed, LayerCommand::kIdHide,
                            LayerCommand::kIdPrintable});
        AddMenuGroup(menu,
                     {LayerCommand::kIdNewLayer, LayerCommand::kIdNewGroup, LayerCommand::kIdDelete,
                      LayerCommand::kIdRename, LayerCommand::kIdMove, LayerCommand::kIdProperties});
        AddMenuGroup(menu, {LayerCommand::kIdOthersEditable, LayerCommand::kIdOthersDisplayOnly,
                            LayerCommand::kIdOthersNotDisplayed, LayerCommand::kIdOthersHide,
                            LayerCommand::kIdOthersShow});
    } else {
        AddMenuGroup(menu, {LayerCommand::kIdNewLayer, LayerCommand::kIdNewGroup, kIdUpOneLevel});
    }
    AddArrangementMenu(menu);
    return menu;
}

void CLayerTableView::UpdatePreview() {
    // The picture is updated for the strip mode alone, which spares the other modes the work on
    // every change of selection.
    if (m_viewMode == 2) {
        m_preview->SetLayers(m_list->GetSelectedLayerIds());
    }
}

void CLayerTableView::OnSelectionChanged() {
    UpdateActions();
    UpdatePreview();
    // The flag is false for a mere change of selection and true when the Properties command asks
    // for them, so that a receiver can tell the two apart.
    Q_EMIT PropertiesRequested(m_list->GetSelectedLayerIds(), false);
}

// The result tells whether the id counts as one of this view's commands, not whether it ran: a
// disabled id within the tested range does nothing and still returns true. Anything else that is
// not enabled returns false, so the caller can offer it elsewhere.
bool CLayerTableView::OnCommand(unsigned id) {
    if (m_document == nullptr || !IsCommandEnabled(id)) {
        return id == LayerCommand::kIdNewLayer ||
               (id >= LayerCommand::kIdNewGroup && id <= kIdDrawingLast);
    }
    // The branches below that use rows.front() depend on IsCommandEnabled() having passed, which
    // for them guarantees exactly one selected row.
    const std::vector<int> rows = m_list->GetSelectedRows();
    switch (id) {
        case LayerCommand::kIdNewLayer:
        case LayerCommand::kIdNewGroup:
            NewEntry(id == LayerCommand::kIdNewGroup);
            break;
        case LayerCommand::kIdDelete:
            DeleteSelection();
            break;
        case LayerCommand::kIdSetCurrent: {
            ScopedUndoOperation operation(*m_document);
            m_document->SetCurrentLayerID(m_list->GetRowLayerId(rows.front()));
            break;
        }
        case LayerCommand::kIdStateEditable:
        case LayerCommand::kIdStateDisplayOnly:
        case LayerCommand::kIdStateNotDisplayed:
            SetStateOfRows(rows, static_cast<int>(id - LayerCommand::kIdStateEditable));
            break;
        case LayerCommand::kIdHide:
        case LayerCommand::kIdPrintable:
            ToggleFlag(id == LayerCommand::kIdHide);
            break;
        case LayerCommand::kIdRename:
            StartRename(rows.front());
            break;
        case LayerCommand::kIdProperties:
            Q_EMIT PropertiesRequested(m_list->GetSelectedLayerIds(), true);
            break;
        case LayerCommand::kIdMove: {
            CLayerMoveDialog dialog(this);
            dialog.SetDocument(m_document);
            dialog.SetMovedLayerIDs(m_list->GetSelectedLayerIds());
            if (dialog.exec() == QDialog::Accepted) {
                // The dialog's placement is used directly as a drop position, so its Placement
                // values and the list's kDrop values have to agree in number and meaning.
                MoveSelection(dialog.GetTargetLayerID(), dialog.GetPlacement());
                m_list->setFocus();
            }
            break;
        }
        case LayerCommand::kIdOthersEditable:
        case LayerCommand::kIdOthersDisplayOnly:
        case LayerCommand::kIdOthersNotDisplayed:
        case LayerCommand::kIdOthersHide:
        case LayerCommand::kIdOthersShow:
            ApplyToOthers(id);
            break;
        case kIdUpOneLevel:
            ShowLayerGroup(m_document->GetLayerTable()->GetParentLayerID(m_group));
            break;
        default:
            // Ids without a case of their own all go to the base class first; those of the drawing
            // range are then turned back into an index. UpdateActions() is needed afterwards
            // because the choice of drawing affects check marks.
            RunArrangementCommand(id);
            if (id >= kIdDrawingFirst && id <= kIdDrawingLast) {
                SetDrawingId(
                    m_document->GetDrawingFeatureByIndex(static_cast<int>(id - kIdDrawingFirst))
                        ->GetDrawingID());
                UpdateActions();
            }
            break;
    }
    return true;
}

void CLayerTableView::NewEntry(bool group) {
    const std::vector<int> rows = m_list->GetSelectedRows();
    RecordId parent = m_group;
    // One selected group receives the new entry; with any other selection it goes into the group
    // on show.
    const bool intoSelected = rows.size() == 1 && m_list->IsRowGroup(rows.front());
    if (intoSelected) {
        parent = m_list->GetRowLayerId(rows.front());
    }
    RecordId id = kNoRecord;
    {
        ScopedUndoOperation operation(*m_document);
        id = group ? m_document->AddLayerGroup(QString(), parent)
                   : m_document->AddLayer(QString(), parent);
        if (id != kNoRecord && !group) {
            // The group is opened before the layer becomes current, so that the layer's row is
            // already in the list when the current mark moves to it.
            if (intoSelected) {
                ShowLayerGroup(parent);
            }
            m_document->SetCurrentLayerID(id);
        }
    }
    if (id == kNoRecord) {
        return;
    }
    // Reached with another group on show when a new group was added inside the selected one, since
    // the block above opens the parent for layers only. After a new layer m_group usually equals
    // parent and a second refill is avoided.
    if (intoSelected && m_group != parent) {
        ShowLayerGroup(parent);
    }
    // For an entry added to the group on show, the row is inserted by OnDocumentUpdated() and not
    // here, so the search depends on that notification having been handled.
    const int row = m_list->FindRow(id);
    m_list->SelectRow(row);
    m_list->EnsureRowVisible(row);
}

// Works in two passes. The first changes nothing and gives up the whole deletion as soon as one
// selected id is used by a component or a group of features; the second asks about content and
// deletes. Checking everything beforehand avoids a selection deleted by half when a later id turns
// out to be in use.
void CLayerTableView::DeleteSelection() {
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const std::vector<RecordId> ids = m_list->GetSelectedLayerIds();
    for (const RecordId id : ids) {
        const QString name = table->GetLayerName(id);
        std::vector<RecordId> defines;
        if (m_document->FindComponentDefineIDUsingLayer(id, defines) > 0) {
            platform::MessageBox::Warning(
                this, LoadResString(kIdsLayerUsedByComponents)
                          .arg(name, LayerCommand::QuoteComponentNames(*m_document, defines)));
            return;
        }
        if (m_document->IsUsedDrawGroupLayerID(id) != 0) {
            platform::MessageBox::Warning(this, LoadResString(kIdsLayerUsedByGroups).arg(name));
            return;
        }
    }
    ScopedUndoOperation operation(*m_document);
    bool deleteAll = false;
    for (const RecordId id : ids) {
        if (!deleteAll && m_document->IsExistFeatureInLayer(id) != 0) {
            // Cancel is offered for several ids only, as for one it would equal No. If the second
            // of three layers has features and the others have none, Yes deletes all three, No the
            // first and third, and Cancel the first alone, because deletions already made are
            // kept.
            const int answer = platform::MessageBox::Question(
                this, LoadResString(kIdsLayerDeleteWithFeatures).arg(table->GetLayerName(id)),
                ids.size() > 1 ? platform::mb::kYesNoCancel : platform::mb::kYesNo);
            if (answer == platform::kIdCancel) {
                break;
            }
            if (answer != platform::kIdYes) {
                continue;
            }
        }
        m_document->DeleteLayer(id, 1);
    }
}

void CLayerTableView::SetStateOfRows(const std::vector<int>& rows, int state) {
    if (rows.empty()) {
        return;
    }
    // The ids are taken before the first change, since a notification may refill the list while
    // the loop runs and row numbers would then point to other layers. The early return above keeps
    // an empty selection from opening an undo operation.
    const std::vector<RecordId> ids = GetRowIds(rows);
    ScopedUndoOperation operation(*m_document);
    for (const RecordId id : ids) {
        m_document->SetLayerState(id, state, 1);
    }
}

// The bool selects which flag is written, hide or printable, and value is what it is set to. As
// with the state, row numbers are turned into ids before anything changes.
void CLayerTableView::SetFlagOfRows(const std::vector<int>& rows, bool hide, int value) {
    const std::vector<RecordId> ids = GetRowIds(rows);
    ScopedUndoOperation operation(*m_document);
    for (const RecordId id : ids) {
        if (hide) {
            m_document->SetLayerHide(id, value, 1);
        } else {
            m_document->SetLayerPrintable(id, value);
        }
    }
}

void CLayerTableView::ToggleFlag(bool hide) {
    // The flag is cleared only if all covered layers have it, and set otherwise. With two hidden
    // layers and a visible one the first call hides all three and the next one shows them again.
    const int value =
        IsCommandChecked(hide ? LayerCommand::kIdHide : LayerCommand::kIdPrintable) ? 0 : 1;
    SetFlagOfRows(m_list->GetSelectedRows(), hide, value);
}

void CLayerTableView::ApplyToOthers(unsigned id) {
    // Groups are expanded first, so a layer inside a selected group counts as covered and is left
    // alone.
    const std::vector<RecordId> covered = GetCoveredLayers();
    std::vector<RecordId> others;
    for (const RecordId layer : m_document->GetLayerTable()->GetDisplayOrderList()) {
        if (!m_document->GetLayerTable()->IsGroup(layer) &&
            std::find(covered.begin(), covered.end(), layer) == covered.end()) {
            others.push_back(layer);
        }
    }
    ScopedUndoOperation operation(*m_document);
    for (std::size_t i = 0; i < others.size(); ++i) {
        // The last change is the one that passes 1; three other layers get 0, 0 and 1.
        const int flag = i + 1 == others.size() ? 1 : 0;
        // Depends on the ids for the three states coming before those for hide and show, and in
        // state order, since the offset from kIdOthersEditable is used as the state.
        if (id <= LayerCommand::kIdOthersNotDisplayed) {
            m_document->SetLayerState(others[i],
                                      static_cast<int>(id - LayerCommand::kIdOthersEditable), flag);
        } else {
            m_document->SetLayerHide(others[i], id == LayerCommand::kIdOthersHide ? 1 : 0, flag);
        }
    }
}

void CLayerTableView::MoveSelection(RecordId target, int position) {
    const std::vector<RecordId> ids = m_list->GetSelectedLayerIds();
    if (ids.empty()) {
        return;
    }
    // Remembered as an id because the move changes row numbers.
    const RecordId focus = m_list->GetRowLayerId(m_list->GetFocusRow());
    ScopedUndoOperation operation(*m_document);
    if (position == CLayerListCtrl::kDropBefore) {
        // Forward order keeps the sequence: A placed before T and then B before T gives A, B, T.
        for (const RecordId id : ids) {
            m_document->MoveBeforeLayer(id, target, 1);
        }
    } else if (position == CLayerListCtrl::kDropAfter) {
        // Each layer lands directly behind the target, so the last one has to go first: B after T
        // and then A after T gives T, A, B. Forward order would turn them round.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            m_document->MoveAfterLayer(*it, target, 1);
        }
    } else if (position == CLayerListCtrl::kDropInto) {
        for (const RecordId id : ids) {
            m_document->MoveInLayer(id, target, -1, 1);
        }
    }
    m_list->SelectLayers(ids);
    const int row = m_list->FindRow(focus);
    m_list->SetFocusRow(row);
    m_list->EnsureRowVisible(row);
}

// Changes the record only; the row's text follows from the name notification.
void CLayerTableView::Rename(int row, const QString& text) {
    ScopedUndoOperation operation(*m_document);
    m_document->SetLayerName(m_list->GetRowLayerId(row), text);
}

// Turns document notifications into the smallest fitting update. The base class gets the first
// look and may use one up. Changes to the colour, line type and line width tables come next, ahead
// of the document comparison, so they repaint the rows whichever document they name.
void CLayerTableView::OnDocumentUpdated(NotifyInfoBase* info) {
    if (m_document == nullptr || OnContentChanged(*info)) {
        return;
    }
    switch (info->GetKind()) {
        case NotifyKind::kLineTypeTable:
        case NotifyKind::kColorTable:
        case NotifyKind::kLineWidthTable:
            // An open picker may still list entries from before the change, so it is closed before
            // the cells are painted again.
            m_list->HideCellEditor();
            m_list->viewport()->update();
            return;
        default:
            break;
    }
    // A notification that names no document is let through and treated as meant for this one.
    if (info->GetDocument() != nullptr && info->GetDocument() != m_document) {
        return;
    }
    if (info->GetKind() == NotifyKind::kDrawing) {
        if (info->GetSubKind() == 2 && info->GetDrawing() != nullptr &&
            info->GetDrawing()->GetDrawingID() == m_drawingId) {
            const int papers = m_document->GetPaperFeatureCount();
            RecordId next = kNoRecord;
            // Picks another drawing for the pictures: index 0, or index 1 if the first is the very
            // drawing being replaced. With drawings 10 and 11, showing 10 leads to 11 and showing
            // 11 leads to 10. Without papers it becomes kNoRecord.
            if (papers > 0) {
                next = m_document->GetDrawingFeatureByIndex(0)->GetDrawingID();
                if (next == m_drawingId && papers > 1) {
                    next = m_document->GetDrawingFeatureByIndex(1)->GetDrawingID();
                }
            }
            SetDrawingId(next);
        }
        return;
    }
    if (info->GetKind() != NotifyKind::kLayer) {
        return;
    }
    const LayerFeatureTable* table = m_document->GetLayerTable();
    const RecordId layer = info->GetId1();
    const RecordId parent = info->GetId2();
    // Refills the list and restores selection and focus by id, as row numbers may differ
    // afterwards. If the group on show can no longer be shown, the view moves to the group of the
    // current layer, or to the root without one.
    const auto showAgain = [this] {
        const std::vector<RecordId> selected = m_list->GetSelectedLayerIds();
        const RecordId focus = m_list->GetRowLayerId(m_list->GetFocusRow());
        if (!ShowLayerGroup(m_group)) {
            const RecordId current = m_document->GetCurrentLayerID();
            ShowLayerGroup(current != kNoRecord
                               ? m_document->GetLayerTable()->GetParentLayerID(current)
                               : kNoRecord);
        }
        m_list->SelectLayers(selected);
        m_list->SetFocusRow(m_list->FindRow(focus));
    };
    switch (info->GetSubKind()) {
        case NotifySubKind::kLayerAdded:
            if (parent == m_group) {
                // The new row takes the place the layer has among the group's children. If it
                // isn't found there, the index stays -1 and the row goes to the end.
                int index = -1;
                for (int i = 0; i < table->GetChildLayerFeatureCount(m_group); ++i) {
                    if (table->GetChildLayerID(m_group, i) == layer) {
                        index = i;
                    }
                }
                m_list->InsertLayerRow(index, layer);
                FillGroupCombo();
            } else {
                // The entry was added outside the group on show, perhaps inside one of its
                // subgroups, whose row can depend on its content, so the list is refilled.
                showAgain();
            }
            break;
        case NotifySubKind::kLayerRemoved:
            if (parent == m_group) {
                m_list->DeleteRowById(layer);
                // The removed entry may have been a group, which must then disappear from the
                // combo too.
                FillGroupCombo();
            } else {
                showAgain();
            }
            break;
        case NotifySubKind::kLayerCurrentChanged:
            m_list->SetCurrentLayer(m_document->GetCurrentLayerID());
            break;
        case NotifySubKind::kLayerNameChanged:
        case NotifySubKind::kLayerStateChanged:
        case NotifySubKind::kLayerPrintableChanged:
        case NotifySubKind::kLayerColorChanged:
        case NotifySubKind::kLayerLineTypeChanged:
        case NotifySubKind::kLayerLineWidthChanged:
        case NotifySubKind::kLayerHideChanged: {
            const LayerFeature* record = table->GetLayerFeature(layer);
            // One row is enough for a plain layer directly in the group on show when the
            // notification's flag is 0. A group, a layer elsewhere, an id without a record or any
            // other flag value leads to a refill.
            if (record != nullptr && !record->IsGroup() && record->GetParentID() == m_group &&
                info->GetFlag() == 0) {
                m_list->UpdateLayerRow(layer);
                if (info->GetSubKind() == NotifySubKind::kLayerNameChanged) {
                    FillGroupCombo();
                }
            } else {
                showAgain();
            }
            break;
        }
        default:
            // Layer notifications without a case of their own get the full refill, which needs no
            // knowledge of what changed.
            showAgain();
            break;
    }
    // Enabled commands, check marks and the picture depend on the layer records, so they are
    // refreshed after the rows for any layer notification, even if the selection stayed the same.
    UpdateActions();
    UpdatePreview();
}
