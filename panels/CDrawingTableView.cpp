/*
 * Ties the paper list, the preview and the drawing commands to one document. Input arrives as list
 * signals or as command ids through OnCommand, and both paths meet in the same few methods, which
 * write to the document inside one undo operation. Those methods do not edit the rows; the
 * document's notification reaches OnDocumentUpdated, which brings list, actions and preview up to
 * date. OnInitialUpdate has to bind a document first: commands are disabled without one, and the
 * methods that write use it unchecked.
 */
#include "panels/CDrawingTableView.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/ScopedUndoOperation.h"
#include "panels/CDrawingCommandTreeCtrl.h"
#include "panels/CDrawingListCtrl.h"
#include "panels/CDrawingPreviewWnd.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

namespace {

using DrawingCommand = CDrawingCommandTreeCtrl;

// The arrangement commands are worded for papers here.
constexpr unsigned kIdsDrawingTableViewList = 52203;
constexpr unsigned kIdsDrawingTableViewThumbnails = 52204;
constexpr unsigned kIdsDrawingTableViewStrip = 52205;
constexpr unsigned kIdsDrawingTableNextViewMode = 52206;
constexpr unsigned kIdsDrawingNameTaken = 52207;

// Only the arrangement commands have texts of their own here; for every other command the id is
// also the id of its text.
unsigned DrawingTableTextId(unsigned id) {
    switch (id) {
        case CDrawingTableView::kIdViewList:
            return kIdsDrawingTableViewList;
        case CDrawingTableView::kIdViewThumbnails:
            return kIdsDrawingTableViewThumbnails;
        case CDrawingTableView::kIdViewStrip:
            return kIdsDrawingTableViewStrip;
        case CDrawingTableView::kIdNextViewMode:
            return kIdsDrawingTableNextViewMode;
        default:
            return id;
    }
}

}  // namespace

CDrawingTableView::CDrawingTableView(QWidget* parent) : CRecordTableView(parent) {
    m_list = new CDrawingListCtrl(this);
    m_list->setObjectName(QStringLiteral("drawingList"));
    m_preview = new CDrawingPreviewWnd(this);
    // The actions have to exist before the toolbar and the shortcut below fetch them by id.
    for (const unsigned id : std::initializer_list<unsigned>{
             DrawingCommand::kIdActivate, DrawingCommand::kIdRename,
             DrawingCommand::kIdStateEditable, DrawingCommand::kIdStateDisplayOnly,
             DrawingCommand::kIdStateNotDisplayed, DrawingCommand::kIdPrintable,
             DrawingCommand::kIdProperties, kIdViewList, kIdViewThumbnails, kIdViewStrip,
             kIdThumbnailMode1, kIdThumbnailMode2, kIdNextViewMode}) {
        AddAction(id, DrawingTableTextId(id), nullptr);
    }
    for (const unsigned id : std::initializer_list<unsigned>{
             kIdNextViewMode, 0, DrawingCommand::kIdActivate, DrawingCommand::kIdProperties}) {
        // 0 is no command and marks the place of a separator.
        if (id == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(GetAction(id));
        }
    }
    // The action is added to the list and limited to that widget, so F2 renames only while the
    // list has the focus and stays free for other panels.
    GetAction(DrawingCommand::kIdRename)->setShortcut(Qt::Key_F2);
    m_list->addAction(GetAction(DrawingCommand::kIdRename));
    GetAction(DrawingCommand::kIdRename)->setShortcutContext(Qt::WidgetShortcut);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(m_toolBar);
    top->addStretch(1);
    SetParts(top, m_list, m_preview);

    connect(m_list, &CDrawingListCtrl::SelectionChanged, this,
            &CDrawingTableView::OnSelectionChanged);
    // The preview shows the selection and falls back to the focused row, so a focus move matters
    // only when nothing is selected.
    connect(m_list, &CDrawingListCtrl::FocusRowChanged, this, [this] {
        if (m_list->GetSelectedRows().empty()) {
            UpdatePreview();
        }
    });
    connect(m_list, &CDrawingListCtrl::CurrentRequested, this, &CDrawingTableView::Activate);
    // The new state comes from the clicked row alone and is given to all rows the click applies
    // to, so rows with different states end up alike.
    connect(m_list, &CDrawingListCtrl::StateClicked, this,
            [this](int row, int state) { SetStateOfRows(GetClickRows(row), state); });
    connect(m_list, &CDrawingListCtrl::PrintableClicked, this,
            [this](int row, int value) { SetPrintableOfRows(GetClickRows(row), value); });
    connect(m_list, &CDrawingListCtrl::DropRequested, this, &CDrawingTableView::MoveSelection);
    connect(m_list, &CDrawingListCtrl::NameEdited, this, &CDrawingTableView::Rename);
    m_list->installEventFilter(this);
    SetViewMode(m_viewMode);
}

CDrawingTableView::~CDrawingTableView() = default;

// The list and the preview both get the document before a row is selected, because a selection
// change leads to UpdatePreview, which needs the rows and a bound preview.
void CDrawingTableView::OnInitialUpdate(Draw2dDocument* document) {
    m_document = document;
    m_list->SetDocument(document);
    m_preview->SetDocument(document);
    if (document != nullptr) {
        m_list->SelectRow(m_list->FindRow(document->GetActiveDrawingID()));
    }
    SetViewMode(m_viewMode);
}

// Does nothing outside view mode 2, so changes in the other modes do not cost a rendering.
void CDrawingTableView::UpdatePreview() {
    if (m_viewMode != 2) {
        return;
    }
    std::vector<RecordId> ids = m_list->GetSelectedIds();
    if (ids.empty()) {
        ids.push_back(m_list->GetRowId(m_list->GetFocusRow()));
    }
    m_preview->SetDrawings(ids);
}

// Returning to the list announces its selection again even though it has not changed. The flag is
// false here and in OnSelectionChanged, and true only for the properties command. The event itself
// is still passed on.
bool CDrawingTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::FocusIn && m_document != nullptr) {
        Q_EMIT PropertiesRequested(m_list->GetSelectedIds(), false);
    }
    return CRecordTableView::eventFilter(watched, event);
}

void CDrawingTableView::OnSelectionChanged() {
    UpdateActions();
    UpdatePreview();
    // Without the focus no properties are requested, so a selection set by code while the user
    // works elsewhere does not replace what is shown there.
    if (m_list->hasFocus()) {
        Q_EMIT PropertiesRequested(m_list->GetSelectedIds(), false);
    }
}

// Activating and renaming need exactly one paper, while the state, printable and properties
// commands take any number from one up. Arrangement commands do not depend on the selection.
bool CDrawingTableView::IsCommandEnabled(unsigned id) const {
    if (m_document == nullptr) {
        return false;
    }
    const std::size_t selected = m_list->GetSelectedRows().size();
    switch (id) {
        case DrawingCommand::kIdActivate:
        case DrawingCommand::kIdRename:
            return selected == 1;
        case DrawingCommand::kIdStateEditable:
        case DrawingCommand::kIdStateDisplayOnly:
        case DrawingCommand::kIdStateNotDisplayed:
        case DrawingCommand::kIdPrintable:
        case DrawingCommand::kIdProperties:
            return selected > 0;
        default:
            // Deleting papers belongs to the drawing panel.
            return IsArrangementCommand(id);
    }
}

// A command is checked only when all selected papers agree. With states 0 and 0 the editable
// command is checked; with 0 and 2 no state command is.
bool CDrawingTableView::IsCommandChecked(unsigned id) const {
    if (m_document == nullptr) {
        return false;
    }
    std::vector<const DrawingFeatureBase*> papers;
    for (const RecordId drawing : m_list->GetSelectedIds()) {
        if (const DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(drawing)) {
            papers.push_back(paper);
        }
    }
    // The empty case is tested separately because std::all_of is true for an empty range, which
    // would check every state at once.
    const auto all = [&](auto test) {
        return !papers.empty() && std::all_of(papers.begin(), papers.end(), test);
    };
    switch (id) {
        case DrawingCommand::kIdActivate:
            return papers.size() == 1 &&
                   papers.front()->GetDrawingID() == m_document->GetActiveDrawingID();
        case DrawingCommand::kIdStateEditable:
        case DrawingCommand::kIdStateDisplayOnly:
        case DrawingCommand::kIdStateNotDisplayed: {
            // The state is the id's distance from the first state command, as in 34334 - 34332 = 2
            // for not displayed. The three ids must stay consecutive and in this order; OnCommand
            // relies on the same rule.
            const int state = static_cast<int>(id - DrawingCommand::kIdStateEditable);
            return all(
                [&](const DrawingFeatureBase* paper) { return paper->GetDrawingState() == state; });
        }
        case DrawingCommand::kIdPrintable:
            return all([](const DrawingFeatureBase* paper) { return paper->IsPrintable() != 0; });
        default:
            return IsArrangementChecked(id);
    }
}

// Covers 34330 to 34335 except renaming, so an id added within that range becomes checkable
// without further change.
bool CDrawingTableView::IsCommandCheckable(unsigned id) const {
    return id >= DrawingCommand::kIdActivate && id <= DrawingCommand::kIdPrintable &&
           id != DrawingCommand::kIdRename;
}

// The actions are refreshed first so that the menu opens with the current enabled and checked
// marks. A menu opened off the rows holds just the arrangement commands.
QMenu* CDrawingTableView::CreateContextMenu(bool rowMenu, QWidget* parent) {
    UpdateActions();
    auto* menu = new QMenu(parent);
    if (rowMenu) {
        AddMenuGroup(menu, {DrawingCommand::kIdActivate});
        AddMenuGroup(menu, {DrawingCommand::kIdStateEditable, DrawingCommand::kIdStateDisplayOnly,
                            DrawingCommand::kIdStateNotDisplayed, DrawingCommand::kIdPrintable});
        AddMenuGroup(menu, {DrawingCommand::kIdRename, DrawingCommand::kIdProperties});
    }
    AddArrangementMenu(menu);
    return menu;
}

// The range 34328 to 34336 includes adding and deleting, which the table claims without carrying
// them out.
bool CDrawingTableView::IsTableCommand(unsigned id) const {
    return (id >= DrawingCommand::kIdAddDrawing && id <= DrawingCommand::kIdProperties) ||
           IsArrangementCommand(id);
}

// The answer tells whether the id belongs to the table, not whether anything happened. Renaming
// with three rows selected is disabled, for example, yet still answers true so that the command is
// not offered elsewhere.
bool CDrawingTableView::OnCommand(unsigned id) {
    // Adding a part drawing has no place here, and deleting papers belongs
    // to the drawing panel: both are taken and do nothing.
    if (id == DrawingCommand::kIdAddDrawing || id == DrawingCommand::kIdDelete ||
        id == kIdViewReserved) {
        return true;
    }
    if (m_document == nullptr || !IsCommandEnabled(id)) {
        return IsTableCommand(id);
    }
    // Taking the front row below is valid because IsCommandEnabled has let activating and renaming
    // through only with exactly one row selected.
    const std::vector<int> rows = m_list->GetSelectedRows();
    switch (id) {
        case DrawingCommand::kIdActivate:
            Activate(rows.front());
            break;
        case DrawingCommand::kIdRename:
            StartRename(rows.front());
            break;
        case DrawingCommand::kIdStateEditable:
        case DrawingCommand::kIdStateDisplayOnly:
        case DrawingCommand::kIdStateNotDisplayed:
            SetStateOfRows(rows, static_cast<int>(id - DrawingCommand::kIdStateEditable));
            break;
        case DrawingCommand::kIdPrintable:
            // A mixed selection is first made printable throughout: if two of three papers are
            // printable, the command is unchecked and all three get 1. Only when all are printable
            // does it set 0.
            SetPrintableOfRows(rows, IsCommandChecked(id) ? 0 : 1);
            break;
        case DrawingCommand::kIdProperties:
            Q_EMIT PropertiesRequested(m_list->GetSelectedIds(), true);
            break;
        default:
            RunArrangementCommand(id);
            break;
    }
    UpdateActions();
    return true;
}

// A row whose paper is no longer found is ignored before an undo operation is opened.
void CDrawingTableView::Activate(int row) {
    DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(m_list->GetRowId(row));
    if (paper == nullptr) {
        return;
    }
    ScopedUndoOperation operation(*m_document);
    m_document->ActivateDrawingFeature(paper, 1);
}

// The ids are collected before the first write, because a write can lead to a notification that
// refills the list and makes row numbers stale. One operation spans the loop, so a single undo
// takes back all rows.
void CDrawingTableView::SetStateOfRows(const std::vector<int>& rows, int state) {
    const std::vector<RecordId> ids = GetRowIds(rows);
    ScopedUndoOperation operation(*m_document);
    for (const RecordId id : ids) {
        m_document->SetDrawingState(id, state, 1);
    }
}

// Works on ids and within one undo operation for the same reasons as SetStateOfRows.
void CDrawingTableView::SetPrintableOfRows(const std::vector<int>& rows, int value) {
    const std::vector<RecordId> ids = GetRowIds(rows);
    ScopedUndoOperation operation(*m_document);
    for (const RecordId id : ids) {
        m_document->SetDrawingPrintable(id, value);
    }
}

// Takes the selected papers out of the drawing order and puts them back as one block beside the
// target. With the order 1 2 3 4 5, dropping 2 and 4 after 5 first leaves 1 3 5 and then gives 1 3
// 5 2 4.
void CDrawingTableView::MoveSelection(int row, int position) {
    const std::vector<RecordId> moved = m_list->GetSelectedIds();
    const RecordId target = m_list->GetRowId(row);
    if (moved.empty() || target == kNoRecord) {
        return;
    }
    // The focus is remembered as an id, since the reordering changes which row the paper is on.
    const RecordId focus = m_list->GetRowId(m_list->GetFocusRow());
    // The papers move within the whole drawing order, part drawings staying put.
    std::vector<RecordId> order;
    for (const RecordId id : m_document->GetDrawingOrderList()) {
        if (std::find(moved.begin(), moved.end(), id) == moved.end()) {
            order.push_back(id);
        }
    }
    // The target is searched after the removal, so its position is already right for the
    // insertion. A drop on one of the moved papers finds no target and changes nothing.
    auto at = std::find(order.begin(), order.end(), target);
    if (at == order.end()) {
        return;
    }
    if (position == CDrawingListCtrl::kDropAfter) {
        ++at;
    }
    order.insert(at, moved.begin(), moved.end());
    {
        // The inner block ends the undo operation before the selection and the focus are put back
        // by id.
        ScopedUndoOperation operation(*m_document);
        m_document->SetDrawingOrderList(order);
    }
    m_list->SelectIds(moved);
    m_list->FocusDrawing(focus);
    m_list->EnsureRowVisible(m_list->GetFocusRow());
}

// An unchanged name has to return before the check for a taken name, because that lookup would
// find the paper itself and warn about it.
void CDrawingTableView::Rename(int row, const QString& text) {
    const RecordId id = m_list->GetRowId(row);
    const DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(id);
    if (paper == nullptr || paper->GetDrawingName() == text) {
        return;
    }
    // The lookup goes through the document and not the rows, so a name used by a part drawing is
    // refused too.
    if (m_document->ChangeDrawingFeature(text) != nullptr) {
        // Drawings are found by name, so the document keeps names unique.
        platform::MessageBox::Warning(this, LoadResString(kIdsDrawingNameTaken).arg(text));
        return;
    }
    ScopedUndoOperation operation(*m_document);
    m_document->SetDrawingName(id, text, 1);
}

// OnContentChanged sees the notification before its kind is checked, and a true answer ends the
// handling here. Only drawing notifications go on to change rows.
void CDrawingTableView::OnDocumentUpdated(NotifyInfoBase* info) {
    if (m_document == nullptr || OnContentChanged(*info) ||
        info->GetKind() != NotifyKind::kDrawing) {
        return;
    }
    // A notification that names no document is taken as meant for this one.
    if (info->GetDocument() != nullptr && info->GetDocument() != m_document) {
        return;
    }
    const DrawingFeatureBase* drawing = info->GetDrawing();
    switch (info->GetSubKind()) {
        case NotifySubKind::kDrawingRemoved:
            // The record may already be gone: the rows whose paper is are removed.
            for (int row = m_list->GetRowCount() - 1; row >= 0; --row) {
                // Going from the last row to the first keeps the numbers of the rows still to be
                // visited valid: deleting row 3 does not shift rows 2, 1 and 0.
                if (m_document->GetDrawingIndex(m_list->GetRowId(row)) < 0) {
                    m_list->DeleteRowById(m_list->GetRowId(row));
                }
            }
            break;
        case NotifySubKind::kDrawingChanged:
            // Part drawings have no row, so their changes skip the update; the actions and the
            // preview are still refreshed below.
            if (drawing != nullptr && drawing->IsPaperFeature()) {
                m_list->UpdateDrawingItem(drawing->GetDrawingID(), drawing->GetDrawingName(),
                                          drawing->GetDrawingState(), drawing->IsPrintable());
            }
            break;
        case NotifySubKind::kDrawingActivated:
            // The id comes from the document, not from the notification, so the mark matches the
            // document's present state.
            m_list->SetActiveDrawing(m_document->GetActiveDrawingID());
            break;
        default: {
            // Added or reordered papers: refilled, keeping the selection.
            const std::vector<RecordId> selected = m_list->GetSelectedIds();
            // Selection and focus are held as ids because FillPapers replaces every row, and a
            // paper from row 2 may come back on row 0.
            const RecordId focus = m_list->GetRowId(m_list->GetFocusRow());
            m_list->FillPapers();
            m_list->SelectIds(selected);
            m_list->FocusDrawing(focus);
            break;
        }
    }
    // Runs after every kind of change, since a new state can alter the checked marks and a removal
    // can alter both the selection and the picture.
    UpdateActions();
    UpdatePreview();
}
