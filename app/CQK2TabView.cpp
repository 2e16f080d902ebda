/*
 * Manages the tabs of one window on a document: papers, part drawings, component editors and the
 * two tables. Commands and the document's records come in through OnCommand and OnDocumentNotify,
 * which add, activate, rename or remove tabs. SyncActiveDrawing then makes the core's active
 * drawing fit the tab in front and hands that tab's view to the command manager. Code that
 * switches tabs itself raises the counter m_updating first, so that OnCurrentChanged does not sync
 * in the middle of the change. Until OnInitialUpdate has built the tabs, SyncActiveDrawing does
 * nothing.
 */
#include "app/CQK2TabView.h"

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2BaseView.h"
#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CDrawingTableView.h"
#include "panels/CLayerTableView.h"
#include "panels/CSkyViewBar.h"
#include "panels/CTabViewSortDialog.h"
#include "platform/CommandUI.h"
#include "platform/LoadResString.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/LayerFeatureProperty.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned kIdsLayerTableTab = 10117;
constexpr unsigned kIdsDrawingTableTab = 10118;
// "\"%1\" is not available yet."
constexpr platform::CommandId kIdCloseTab = 39532;
constexpr platform::CommandId kIdSortTabs = 39534;
constexpr unsigned kIdsCloseTabMenu = 49180;
constexpr unsigned kIdsSortTabsMenu = 49181;
// Both ends belong to the range. OnCommand and OnUpdateCommand pass its commands to the active
// drawing view without looking at them one by one.
constexpr platform::CommandId kIdViewFirst = 34025;
constexpr platform::CommandId kIdViewLast = 34125;
// Where the layer table tab keeps the drawing it shows.
constexpr char kLayerTableDrawingId[] = "layerTableDrawingId";

// Tab colours by view type, as COLORREF (0x00BBGGRR).
QColor TabColor(int viewType) {
    unsigned ref = 0;
    switch (viewType) {
        case kViewTypePaper:
            ref = 0xF2D4C5;
            break;
        case kViewTypePartDrawing:
            ref = 0x78DCFF;
            break;
        case kViewTypeLayerTable:
            ref = 0xA1A0F0;
            break;
        case kViewTypeComponentEditor:
            ref = 0xA1CEBE;
            break;
        default:
            // An invalid colour tells PaintTab to leave the tab in the plain look of the style.
            return QColor();
    }
    // Red is the lowest byte: 0x78DCFF gives red 255, green 220 and blue 120.
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The icon of a tab kind, one of the program's icons; none for the drawing table.
QIcon TabIcon(int viewType) {
    switch (viewType) {
        case kViewTypePaper:
            return QIcon(QStringLiteral(":/icons/458.svg"));
        case kViewTypePartDrawing:
            return QIcon(QStringLiteral(":/icons/459.svg"));
        case kViewTypeLayerTable:
            return QIcon(QStringLiteral(":/icons/451.svg"));
        case kViewTypeComponentEditor:
            return QIcon(QStringLiteral(":/icons/454.svg"));
        default:
            return QIcon();
    }
}

// Tabs on the colour of their kind, the active one in bold, so that papers,
// part drawings and tables tell apart at a glance.
class DrawingTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override {
        // Room for the bold label, so that the tabs do not move on a switch.
        QSize size = QTabBar::tabSizeHint(index);
        QFont bold = font();
        bold.setBold(true);
        const QString text = tabText(index);
        // Only the difference between the bold and the normal label is added, and never a negative
        // one, should a font's bold be the narrower.
        size.rwidth() += std::max(
            0, QFontMetrics(bold).horizontalAdvance(text) - fontMetrics().horizontalAdvance(text));
        return size;
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        // The active tab last: it overlaps its neighbours.
        for (int i = 0; i < count(); ++i) {
            if (i != currentIndex()) {
                PaintTab(painter, i);
            }
        }
        // Without tabs the current index is -1 and there is nothing left to paint.
        if (currentIndex() >= 0) {
            PaintTab(painter, currentIndex());
        }
    }

private:
    void PaintTab(QStylePainter& painter, int index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        // Shape, colour and label are drawn in this order because each covers the one before; a
        // colour filled later would hide the label.
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const bool active = index == currentIndex();
        // The colour was stored as the tab's data by DecorateTab. Inactive tabs get it at 140 of
        // 255, so the shape shows through, and the fill stays 2 pixels inside the tab to leave its
        // edge visible.
        if (QColor color = tabData(index).value<QColor>(); color.isValid()) {
            if (!active) {
                color.setAlpha(140);
            }
            painter.fillRect(option.rect.adjusted(2, 2, -2, -2), color);
        }
        // One painter serves all tabs of a paint event, so the bold font is undone again after
        // this one.
        painter.save();
        if (active) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.setFont(bold);
        }
        painter.drawControl(QStyle::CE_TabBarTabLabel, option);
        painter.restore();
    }
};

QString DrawingLabel(const DrawingFeatureBase* drawing) {
    return drawing->GetDrawingName();
}

bool IsDrawingType(int viewType) {
    // These are the kinds whose page is a CQK2View. GetDrawingView relies on this, and so does
    // code that uses its result without a null check after testing the type.
    return viewType == kViewTypePaper || viewType == kViewTypePartDrawing ||
           viewType == kViewTypeComponentEditor;
}

// The selection of a table view in the property bar: one property per
// record, or an empty bar of that kind without a selection.
template <typename MakeProperty>
void SetTablePropertyBar(const std::vector<RecordId>& ids, bool show, int kind,
                         MakeProperty makeProperty) {
    CQK2App* app = CQK2App::GetCurrent();
    CMainFrame* frame = app != nullptr ? app->GetMainFrame() : nullptr;
    if (frame == nullptr) {
        return;
    }
    if (ids.empty()) {
        frame->ClearPropertyBar(kind);
        return;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The property lives for one pass of the loop only, so the pointer given to the frame is
        // good just for the duration of the call. Three ids pass 0, 1 and 1 as the second
        // argument.
        const auto property = makeProperty(ids[i]);
        frame->SetPropertyBarProperty(&property, i > 0 ? 1 : 0, show);
    }
}

// The layer table in a tab: the document's records reach the table through
// the base view's slot.
class LayerTableHostView : public CQK2BaseView {
    static constexpr int kLayerPropertyKind = 2;

public:
    explicit LayerTableHostView(LayerTableViewSetting* setting) {
        m_table = new CLayerTableView(setting, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_table);
        connect(m_table, &CLayerTableView::PropertiesRequested, this,
                [this](const std::vector<RecordId>& ids, bool show) {
                    // Asked for at the time of the signal: the table receives its document through
                    // OnInitialUpdate, after this constructor has run.
                    Draw2dDocument* document = m_table->GetDocument();
                    if (document != nullptr) {
                        SetTablePropertyBar(ids, show, kLayerPropertyKind, [&](RecordId id) {
                            return QK2Command::LayerFeatureProperty(document, id);
                        });
                    }
                });
    }
    void OnDocumentUpdated(NotifyInfoBase* info) override { m_table->OnDocumentUpdated(info); }
    CLayerTableView* GetTable() const { return m_table; }

private:
    CLayerTableView* m_table;
};

// The drawing table in a tab, fed the same way.
class DrawingTableHostView : public CQK2BaseView {
    static constexpr int kDrawingPropertyKind = 3;

public:
    DrawingTableHostView() {
        m_table = new CDrawingTableView(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_table);
        connect(m_table, &CDrawingTableView::PropertiesRequested, this,
                [this](const std::vector<RecordId>& ids, bool show) {
                    // Read when the signal comes, as in the layer table's host, because the
                    // document is set only after construction.
                    Draw2dDocument* document = m_table->GetDocument();
                    if (document != nullptr) {
                        SetTablePropertyBar(ids, show, kDrawingPropertyKind, [&](RecordId id) {
                            return QK2Command::DrawingFeatureProperty(
                                document, document->ChangeDrawingFeature(id), nullptr);
                        });
                    }
                });
    }
    void OnDocumentUpdated(NotifyInfoBase* info) override { m_table->OnDocumentUpdated(info); }
    CDrawingTableView* GetTable() const { return m_table; }

private:
    CDrawingTableView* m_table;
};

}  // namespace

CQK2TabView::CQK2TabView(platform::Document& document, QWidget* parent)
    : QTabWidget(parent), m_document(&document) {
    // QTabWidget wants its tab bar replaced before the first tab is added. The event filter below
    // must also go onto this bar, not onto the default one.
    setTabBar(new DrawingTabBar(this));
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
    connect(this, &QTabWidget::currentChanged, this, &CQK2TabView::OnCurrentChanged);
    // A right click activates its tab before the tab menu opens, so the
    // menu's commands act on the tab that was clicked.
    tabBar()->installEventFilter(this);
}

CQK2TabView::~CQK2TabView() {
    // Removing the pages on destruction is no tab switch.
    ++m_updating;
    // The base class destroys the pages after this class's own part is gone, so its signal must
    // not reach OnCurrentChanged any more.
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
}

Draw2dDocument* CQK2TabView::GetDraw2dDocument() const {
    // Null when the document is not a CQK2Doc or has no core document yet; callers that need the
    // core test for it.
    auto* doc = qobject_cast<CQK2Doc*>(m_document);
    return doc != nullptr ? doc->GetDraw2dDocument() : nullptr;
}

void CQK2TabView::OnInitialUpdate() {
    Draw2dDocument* core = GetDraw2dDocument();
    // Runs once. Without a core document it returns before the flag is set, so a later call can
    // still build the tabs.
    if (m_initialised || core == nullptr) {
        return;
    }
    auto* doc = qobject_cast<CQK2Doc*>(m_document);
    ++m_updating;
    int active = 0;
    CQK2TabView* source = nullptr;
    for (CQK2TabView* other : doc->GetTabViews()) {
        // The tabs have one of three origins: a window on this document that is already set up,
        // the document's drawings when no view info is stored, or that stored info. This window is
        // in the list too and must not be its own model.
        if (other != this && other->IsInitialised()) {
            source = other;
            break;
        }
    }
    if (source != nullptr) {
        // A further window on the document shows the same tabs.
        for (int i = 0; i < source->count(); ++i) {
            const int type = source->GetTabViewType(i);
            if (IsDrawingType(type)) {
                AddDrawingView(source->GetDrawingView(i)->GetDrawingFeature(), type);
            } else if (type == kViewTypeLayerTable) {
                AddLayerTableTab(source->GetLayerTableDrawingId(i));
            }
        }
        active = source->currentIndex();
    } else if (doc->GetDrawViewInfo().IsEmpty()) {
        // Nothing is stored about tabs, so each drawing gets the tab that fits its type, in the
        // document's order.
        for (int i = 0; i < core->GetDrawingFeatureCount(); ++i) {
            AddDrawingTab(core->GetDrawingFeatureByIndex(i));
        }
    } else {
        const DrawViewInfo& info = doc->GetDrawViewInfo();
        for (int i = 0; i < info.GetViewInfoCount(); ++i) {
            const int type = info.GetViewType(i);
            // Null when the stored id no longer names a drawing. Papers and part drawings are then
            // left out, while a layer table needs no drawing to open.
            DrawingFeatureBase* drawing = core->ChangeDrawingFeature(info.GetViewID(i));
            if (type == kViewTypePaper && drawing != nullptr) {
                AddPaperTab(drawing);
            } else if (type == kViewTypePartDrawing && drawing != nullptr) {
                AddPartDrawingTab(drawing);
            } else if (type == kViewTypeLayerTable) {
                // The last test opens the component for editing as a side effect. It runs only for
                // a component entry with a positive id, and when it returns 0 the entry gets no
                // tab.
                AddLayerTableTab(info.GetViewID(i));
            } else if (type == kViewTypeComponentEditor && info.GetViewID(i) > 0 &&
                       core->BeginEditDrawComponentDefine(info.GetViewID(i), 0, 1) != 0) {
                // The record of the opening adds the tab; added here too in
                // case no record reaches this view yet.
                AddComponentEditorTab(core->ChangeDrawingFeature(info.GetViewID(i)));
            }
        }
        active = info.GetCurrentIndex();
    }
    // A paper shows the layout the document works through.
    if (const PartDrawingLayout* layout = core->GetPartLayoutByID(core->GetActiveLayoutID());
        layout != nullptr && layout->GetPaperID() != kNoRecord) {
        // AddDrawingView gave each view the first layout of its drawing; here the paper of the
        // active layout gets that layout instead. Without a tab for the paper nothing happens.
        if (CQK2View* view = FindDrawingView(core->ChangeDrawingFeature(layout->GetPaperID()))) {
            view->GetDraw2dView()->SetActiveLayout(const_cast<PartDrawingLayout*>(layout));
        }
    }
    // The index can be -1, as SaveViewInfo stores it when a drawing table was active, or too high
    // when some entries got no tab. The first tab is taken then.
    if (active < 0 || active >= count()) {
        active = 0;
    }
    setCurrentIndex(active);
    --m_updating;
    // Must be set before the sync, which returns at once while the flag is false.
    m_initialised = true;
    SyncActiveDrawing();
}

CQK2BaseView* CQK2TabView::GetBaseView(int index) const {
    // An index without a page, -1 included, gives null. GetTabViewType turns that into -1 and
    // GetDrawingView into null, so the result of a failed search can be passed on without a test.
    return qobject_cast<CQK2BaseView*>(widget(index));
}

int CQK2TabView::GetTabViewType(int index) const {
    const CQK2BaseView* view = GetBaseView(index);
    return view != nullptr ? view->GetViewType() : -1;
}

int CQK2TabView::GetActiveViewType() const {
    return GetTabViewType(currentIndex());
}

bool CQK2TabView::IsDrawingViewActive() const {
    return IsDrawingType(GetActiveViewType());
}

CQK2View* CQK2TabView::GetDrawingView(int index) const {
    return IsDrawingType(GetTabViewType(index)) ? qobject_cast<CQK2View*>(widget(index)) : nullptr;
}

CQK2View* CQK2TabView::GetActiveDrawingView() const {
    return GetDrawingView(currentIndex());
}

int CQK2TabView::FindDrawingTab(const DrawingFeatureBase* drawing) const {
    if (drawing == nullptr) {
        return -1;
    }
    // Drawings are compared by address, and the first tab that shows this one is taken.
    for (int i = 0; i < count(); ++i) {
        if (const CQK2View* view = GetDrawingView(i);
            view && view->GetDrawingFeature() == drawing) {
            return i;
        }
    }
    return -1;
}

CQK2View* CQK2TabView::FindDrawingView(const DrawingFeatureBase* drawing) const {
    return GetDrawingView(FindDrawingTab(drawing));
}

int CQK2TabView::FindLayerTableTab() const {
    for (int i = 0; i < count(); ++i) {
        if (GetTabViewType(i) == kViewTypeLayerTable) {
            return i;
        }
    }
    return -1;
}

long long CQK2TabView::GetLayerTableDrawingId(int index) const {
    // The id is kept as a property of the page. For a tab of another kind kNoRecord is returned,
    // so the page is not touched.
    if (GetTabViewType(index) != kViewTypeLayerTable) {
        return kNoRecord;
    }
    return widget(index)->property(kLayerTableDrawingId).toLongLong();
}

bool CQK2TabView::AddDrawingView(DrawingFeatureBase* drawing, int viewType) {
    if (drawing == nullptr) {
        return false;
    }
    ++m_updating;
    // The current tab is noted and set again after the insertion, so adding a tab does not bring
    // it to the front. If there was none, active is -1 and Qt makes the first page current by
    // itself. The counter keeps both from starting a sync.
    const int active = currentIndex();
    auto* view = new CQK2View(GetDraw2dDocument());
    view->SetViewType(viewType);
    Draw2dView* core = view->GetDraw2dView();
    core->SetDrawingFeature(drawing);
    // A new view starts on the drawing's first layout, or on none when it has no layouts.
    // OnInitialUpdate and ActivateDrawingLayout may set another one afterwards.
    core->SetActiveLayout(drawing->GetPartLayoutCount() > 0 ? drawing->ChangePartLayout(0)
                                                            : nullptr);
    DecorateTab(addTab(view, DrawingLabel(drawing)), viewType);
    if (active >= 0) {
        setCurrentIndex(active);
    }
    --m_updating;
    view->OnInitialUpdate(m_document->IsEmbedded());
    // The overview refits once the new tab has settled.
    const CQK2App* app = CQK2App::GetCurrent();
    if (viewType != kViewTypePaper && app != nullptr && app->GetMainFrame() != nullptr) {
        if (CSkyViewBar* overview = app->GetMainFrame()->GetSkyViewBar()) {
            // Since the overview is the context of the queued call, Qt drops the call if the
            // overview is destroyed before its turn.
            QMetaObject::invokeMethod(
                overview, [overview] { overview->OnCommand(CSkyViewBar::kIdFitOverview); },
                Qt::QueuedConnection);
        }
    }
    return true;
}

void CQK2TabView::DecorateTab(int index, int viewType) {
    // The colour travels with the tab as its data, where PaintTab reads it, so it stays right when
    // tabs are moved.
    tabBar()->setTabData(index, TabColor(viewType));
    const QIcon icon = TabIcon(viewType);
    setTabIcon(index, icon);
    widget(index)->setWindowIcon(icon);
}

bool CQK2TabView::AddPaperTab(DrawingFeatureBase* drawing) {
    return AddDrawingView(drawing, kViewTypePaper);
}

bool CQK2TabView::AddPartDrawingTab(DrawingFeatureBase* drawing) {
    return AddDrawingView(drawing, kViewTypePartDrawing);
}

bool CQK2TabView::AddComponentEditorTab(DrawingFeatureBase* define) {
    // A component already open is brought to the front instead of getting a second tab, which lets
    // both the opening code and the record of the opening call this. Outside an update this switch
    // runs the full sync, unlike the adding of a new tab.
    if (const int index = FindDrawingTab(define); index >= 0) {
        setCurrentIndex(index);
        return true;
    }
    return AddDrawingView(define, kViewTypeComponentEditor);
}

bool CQK2TabView::AddDrawingTab(DrawingFeatureBase* drawing) {
    if (drawing == nullptr) {
        return false;
    }
    // The tab's kind follows from the drawing's type; a drawing of another type gets no tab and
    // false.
    switch (drawing->GetDrawingType()) {
        case kDrawingPaper:
            return AddPaperTab(drawing);
        case kDrawingPart:
            return AddPartDrawingTab(drawing);
        case kDrawingComponentDefine:
            return AddComponentEditorTab(drawing);
    }
    return false;
}

bool CQK2TabView::AddLayerTableTab(long long drawingId) {
    ++m_updating;
    const int active = currentIndex();
    CQK2App* app = CQK2App::GetCurrent();
    auto* view = new LayerTableHostView(app != nullptr ? app->GetLayerTableViewSetting() : nullptr);
    view->SetViewType(kViewTypeLayerTable);
    // Kept on the page for SaveViewInfo and for a further window, which open their layer table
    // with the same id. This method does not look for an existing layer table; ShowLayerTableTab
    // does that before it calls.
    view->setProperty(kLayerTableDrawingId, drawingId);
    view->GetTable()->OnInitialUpdate(GetDraw2dDocument(), drawingId);
    DecorateTab(addTab(view, LoadResString(kIdsLayerTableTab)), kViewTypeLayerTable);
    if (active >= 0) {
        setCurrentIndex(active);
    }
    --m_updating;
    return true;
}

bool CQK2TabView::AddDrawingTableTab() {
    ++m_updating;
    const int active = currentIndex();
    auto* view = new DrawingTableHostView;
    view->SetViewType(kViewTypeDrawingTable);
    view->GetTable()->OnInitialUpdate(GetDraw2dDocument());
    // TabColor and TabIcon have nothing for this kind, so the tab keeps the plain look. As with
    // the other tabs, the one that was current stays in front.
    DecorateTab(addTab(view, LoadResString(kIdsDrawingTableTab)), kViewTypeDrawingTable);
    if (active >= 0) {
        setCurrentIndex(active);
    }
    --m_updating;
    return true;
}

int CQK2TabView::FindDrawingTableTab() const {
    for (int i = 0; i < count(); ++i) {
        if (GetTabViewType(i) == kViewTypeDrawingTable) {
            return i;
        }
    }
    return -1;
}

bool CQK2TabView::ActivateDrawingTab(DrawingFeatureBase* drawing) {
    if (drawing == nullptr) {
        return false;
    }
    int index = FindDrawingTab(drawing);
    if (index < 0) {
        // A paper without a tab is not opened here, so the call fails for it. Other drawings get a
        // tab first, as when a part drawing whose tab was closed is activated again.
        if (drawing->IsPaperFeature() || !AddDrawingTab(drawing)) {
            return false;
        }
        index = FindDrawingTab(drawing);
    }
    // With the counter raised the switch only binds the command manager, and the sync then runs
    // exactly once. Calling it directly also covers a tab that was already current, for which Qt
    // sends no signal.
    ++m_updating;
    setCurrentIndex(index);
    --m_updating;
    SyncActiveDrawing();
    return true;
}

bool CQK2TabView::ActivateDrawingLayout(DrawingFeatureBase* drawing, PartDrawingLayout* layout) {
    CQK2View* view = FindDrawingView(drawing);
    if (view == nullptr) {
        return false;
    }
    // Set before the switch, so the tab comes to the front with the right layout. There is no sync
    // here: unlike ActivateDrawingTab, this changes what the window shows and leaves the core's
    // active drawing alone.
    view->GetDraw2dView()->SetActiveLayout(layout);
    ++m_updating;
    setCurrentIndex(FindDrawingTab(drawing));
    --m_updating;
    return true;
}

bool CQK2TabView::ActivateTab(int index) {
    const int type = GetTabViewType(index);
    // Drawings and layer tables each go through the method that also syncs the core. An index of
    // another kind gives false and leaves the current tab in front.
    if (IsDrawingType(type)) {
        return ActivateDrawingTab(GetDrawingView(index)->GetDrawingFeature());
    }
    if (type == kViewTypeLayerTable) {
        ShowLayerTableTab();
        return true;
    }
    return false;
}

void CQK2TabView::ShowLayerTableTab() {
    // A missing layer table is added without a drawing of its own. The sync at the end runs even
    // if the tab was already current.
    if (FindLayerTableTab() < 0) {
        AddLayerTableTab(kNoRecord);
    }
    if (const int index = FindLayerTableTab(); index != currentIndex()) {
        ++m_updating;
        setCurrentIndex(index);
        --m_updating;
    }
    SyncActiveDrawing();
}

void CQK2TabView::ShowDrawingTableTab() {
    if (FindDrawingTableTab() < 0) {
        AddDrawingTableTab();
    }
    if (const int index = FindDrawingTableTab(); index != currentIndex()) {
        ++m_updating;
        setCurrentIndex(index);
        --m_updating;
    }
    // SyncActiveDrawing has no drawing to activate for this kind of tab, so its effect is that the
    // command manager loses its view.
    SyncActiveDrawing();
}

void CQK2TabView::UpdateDrawingTabLabel(const DrawingFeatureBase* drawing) {
    if (const int index = FindDrawingTab(drawing); index >= 0) {
        setTabText(index, DrawingLabel(drawing));
    }
}

int CQK2TabView::ResetActiveLayout(const PartDrawingLayout* layout) {
    for (int i = 0; i < count(); ++i) {
        CQK2View* view = GetDrawingView(i);
        // The layout is only compared by address and never read. Views that work through it fall
        // back to their drawing's own layout; the others keep theirs. The result is 1 whether or
        // not a view was changed.
        if (view == nullptr || view->GetActiveLayout() != layout) {
            continue;
        }
        DrawingFeatureBase* drawing = view->GetDrawingFeature();
        view->GetDraw2dView()->SetActiveLayout(
            drawing->ChangePartLayoutByID(drawing->GetSelfPartLayoutID()));
    }
    return 1;
}

bool CQK2TabView::CloseTab(int index) {
    const int type = GetTabViewType(index);
    // Papers and drawing tables are not closed here and give false. OnUpdateCommand enables the
    // close command for the same kinds that are handled here.
    if (type == kViewTypePartDrawing || type == kViewTypeComponentEditor) {
        return CloseDrawingTab(GetDrawingView(index)->GetDrawingFeature());
    }
    if (type == kViewTypeLayerTable) {
        CloseLayerTableTab();
        return true;
    }
    return false;
}

bool CQK2TabView::CloseDrawingTab(DrawingFeatureBase* drawing) {
    // The end of the core's editing sends the record that removes the tab,
    // from every window on the document.
    Draw2dDocument* core = GetDraw2dDocument();
    if (drawing != nullptr && drawing->IsDrawComponentDefine() && core != nullptr &&
        core->EndEditDrawComponentDefine(drawing->GetDrawingID(), 1) != 0) {
        return true;
    }
    // Reached by part drawings, and by a component when the core returned 0 for the end of its
    // editing. This takes the tab from this window only.
    return RemoveDrawingTab(drawing);
}

int CQK2TabView::ChooseSuccessor(int index, bool componentDefine) const {
    // The right neighbour, or the left one for the last tab: of five tabs, closing 2 gives 3 and
    // closing 4 gives 3. The index counts the tabs before the removal. A single tab would give -1,
    // so callers ask only when there are two or more.
    int successor = index + 1 < count() ? index + 1 : index - 1;
    // After a component editor the first paper is preferred to a layer table. Without a paper tab
    // the layer table remains the choice.
    if (componentDefine && GetTabViewType(successor) == kViewTypeLayerTable) {
        for (int i = 0; i < count(); ++i) {
            if (GetTabViewType(i) == kViewTypePaper) {
                return i;
            }
        }
    }
    return successor;
}

void CQK2TabView::RemoveTabAt(int index) {
    // Fetched before the removal, after which the index names another page. QTabWidget only lets
    // go of a removed page and does not delete it, so that is done here, once the tab is gone.
    QWidget* page = widget(index);
    ++m_updating;
    removeTab(index);
    --m_updating;
    delete page;
}

bool CQK2TabView::RemoveDrawingTab(const DrawingFeatureBase* drawing) {
    const int index = FindDrawingTab(drawing);
    // No tab counts as success. This also ends the call for a null drawing before it is used
    // below.
    if (index < 0) {
        return true;
    }
    // The successor is activated while the tab still exists, so the core moves to the new drawing
    // first. Left to removeTab, the switch would happen with the counter raised and would not
    // sync.
    if (index == currentIndex() && count() >= 2) {
        ActivateTab(ChooseSuccessor(index, drawing->IsDrawComponentDefine()));
    }
    // Searched for again, because activating the successor can bring records that add or remove
    // tabs and make the earlier index wrong.
    RemoveTabAt(FindDrawingTab(drawing));
    return true;
}

void CQK2TabView::CloseLayerTableTab() {
    const int index = FindLayerTableTab();
    if (index < 0) {
        return;
    }
    if (index == currentIndex() && count() >= 2) {
        ActivateTab(ChooseSuccessor(index, false));
    }
    RemoveTabAt(FindLayerTableTab());
    // Needed as well when the table was the only tab: nothing is active then, and the command
    // manager must lose its view.
    SyncActiveDrawing();
}

DrawingFeatureBase* CQK2TabView::GetFirstPaper() const {
    Draw2dDocument* core = GetDraw2dDocument();
    // The first in the document's order, which need not be the first tab. Null without a core
    // document or without papers.
    for (int i = 0; core != nullptr && i < core->GetDrawingFeatureCount(); ++i) {
        if (DrawingFeatureBase* drawing = core->GetDrawingFeatureByIndex(i);
            drawing->IsPaperFeature()) {
            return drawing;
        }
    }
    return nullptr;
}

void CQK2TabView::SyncActiveDrawing() {
    Draw2dDocument* core = GetDraw2dDocument();
    // Tabs still being built must not change the active drawing; OnInitialUpdate calls this once
    // they are complete.
    if (!m_initialised || core == nullptr) {
        return;
    }
    const int type = GetActiveViewType();
    const CQK2View* view = GetActiveDrawingView();
    DrawingFeatureBase* drawing = view != nullptr ? view->GetDrawingFeature() : nullptr;
    const PartDrawingLayout* layout = view != nullptr ? view->GetActiveLayout() : nullptr;
    const DrawingFeatureBase* activeDrawing = core->GetActiveDrawingFeature();
    const PartDrawingLayout* activeLayout = core->GetPartLayoutByID(core->GetActiveLayoutID());

    // What to activate: a drawing alone, or a paper through one of its layouts.
    DrawingFeatureBase* target = nullptr;
    const PartDrawingLayout* targetLayout = nullptr;
    // With no drawing active, the paper is activated through the layout its view shows. If that
    // same layout is already active there is nothing to do. Otherwise the paper's layout for the
    // active drawing is looked up, and if there is none, the paper is activated without a layout.
    if (type == kViewTypePaper) {
        if (activeDrawing == nullptr) {
            target = drawing;
            targetLayout = layout;
        } else if (activeLayout == nullptr || activeLayout != layout) {
            // A drawing already worked on through this paper stays the one
            // worked on. Without an active layout the paper is still to be
            // activated: the drawing active alone is not what this tab shows.
            target = drawing;
            targetLayout = drawing->FindPartLayoutByDrawingID(activeDrawing->GetDrawingID());
        }
    } else if (type == kViewTypePartDrawing) {
        // Another part drawing active alone is not the one this tab shows.
        if (activeDrawing == nullptr || activeLayout != nullptr || activeDrawing != drawing) {
            target = drawing;
        }
    } else if (type == kViewTypeComponentEditor) {
        if (activeDrawing != drawing) {
            target = drawing;
        }
    } else if (type == kViewTypeLayerTable && activeDrawing == nullptr) {
        // A layer table names no drawing to work on, so an active one is kept, and only without
        // any does the first paper step in. With no paper target stays null.
        target = GetFirstPaper();
    }
    // When the core already fits the tab, no undo operation is opened. Otherwise the begin and end
    // must enclose the activation as a pair.
    if (target != nullptr) {
        core->BeginUndoOperation(nullptr);
        if (targetLayout != nullptr) {
            core->ActivateDrawingFeature(target->GetDrawingID(), targetLayout->GetLayoutID(), 1);
        } else {
            core->ActivateDrawingFeature(target, 1);
        }
        core->EndUndoOperation();
    }
    // Only now: a command asking for the drawing must get the one on screen.
    BindCommandManager();
    // Null while the command manager works on another document, which must not hear of changes in
    // this window.
    if (CommandManager* manager = GetBoundManager()) {
        manager->OnActiveDrawingChanged();
    }
}

int CQK2TabView::SaveViewInfo(DrawViewInfo& info) const {
    info.DeleteAllViewInfo();
    const int active = currentIndex();
    int current = -1;
    for (int i = 0; i < count(); ++i) {
        const int type = GetTabViewType(i);
        // A tab that is not saved, such as a drawing table, keeps -1 here.
        int entry = -1;
        if (type == kViewTypePaper || type == kViewTypePartDrawing) {
            entry = info.AddViewInfo(type, GetDrawingView(i)->GetDrawingFeature()->GetDrawingID());
        } else if (type == kViewTypeLayerTable) {
            entry = info.AddViewInfo(type, GetLayerTableDrawingId(i));
        } else if (type == kViewTypeComponentEditor) {
            entry = info.AddViewInfo(type, GetDrawingView(i)->GetDrawingFeature()->GetDrawingID());
        }
        // The stored index counts the saved entries only, so that the tab
        // reopened active is the one that was active; a drawing table left
        // active leaves none current.
        if (i == active) {
            current = entry;
        }
    }
    info.SetCurrentIndex(current);
    // The result is the position among all tabs, not the stored index. With a paper, a drawing
    // table and an active part drawing, 2 is returned while the part drawing is the second of two
    // saved entries.
    return active;
}

void CQK2TabView::ReorderTabs(const std::vector<int>& order) {
    // The page is remembered, not its index, because the moves below change the indexes; it is
    // made current again at the end.
    QWidget* active = currentWidget();
    struct Tab {
        QWidget* page;
        QString label;
        QIcon icon;
        QVariant data;
    };
    std::vector<Tab> tabs;
    for (int i = 0; i < count(); ++i) {
        tabs.push_back({widget(i), tabText(i), tabIcon(i), tabBar()->tabData(i)});
    }
    ++m_updating;
    for (int j = 0; j < static_cast<int>(order.size()); ++j) {
        // order[j] is the old index of the tab that goes to place j. For tabs A, B, C the order 2,
        // 0, 1 gives C, A, B: C moves to the front, and A and B are then already in place. Entries
        // outside the old range are skipped.
        const int k = order[j];
        if (k < 0 || k >= static_cast<int>(tabs.size())) {
            continue;
        }
        // Looked up afresh each time, since every move shifts the tabs in between.
        const int from = indexOf(tabs[k].page);
        if (from != j) {
            tabBar()->moveTab(from, j);
        }
    }
    setCurrentWidget(active);
    --m_updating;
}

void CQK2TabView::ZoomDrawingViews() {
    for (int i = 0; i < count(); ++i) {
        if (CQK2View* view = GetDrawingView(i)) {
            view->ZoomInitial();
        }
    }
}

std::vector<Draw2dView*> CQK2TabView::GetCoreViews(std::initializer_list<int> viewTypes) const {
    std::vector<Draw2dView*> views;
    for (int i = 0; i < count(); ++i) {
        const int type = GetTabViewType(i);
        // Table pages have no core view, so they are left out even if their type is asked for. The
        // result follows the order of the tabs and holds pointers that end with their tabs.
        if (IsDrawingType(type) &&
            std::find(viewTypes.begin(), viewTypes.end(), type) != viewTypes.end()) {
            views.push_back(GetDrawingView(i)->GetDraw2dView());
        }
    }
    return views;
}

bool CQK2TabView::SetGraphicsMode(int mode) {
    for (Draw2dView* view :
         GetCoreViews({kViewTypePaper, kViewTypePartDrawing, kViewTypeComponentEditor})) {
        // The first view that returns 0 ends the loop: views before it have taken the mode, those
        // after it have not been asked. Without drawing tabs the result is true.
        if (view->SetGraphicsMode(mode) == 0) {
            return false;
        }
    }
    return true;
}

void CQK2TabView::SetPaperColor(ColorRef color) {
    // This setter and the ones below differ in the kinds of tab they reach. They work on the tabs
    // open at the time of the call; one added later is not covered by it.
    for (Draw2dView* view : GetCoreViews({kViewTypePaper})) {
        view->SetPaperColor(color);
    }
}

void CQK2TabView::SetPaperBackColor(ColorRef color1, ColorRef color2) {
    for (Draw2dView* view : GetCoreViews({kViewTypePaper})) {
        view->SetPaperBackColor(color1, color2);
    }
}

void CQK2TabView::SetPartBackColor(ColorRef color) {
    for (Draw2dView* view : GetCoreViews({kViewTypePartDrawing})) {
        view->SetPartBackColor(color);
    }
}

void CQK2TabView::SetComponentEditerBackColor(ColorRef color) {
    for (Draw2dView* view : GetCoreViews({kViewTypeComponentEditor})) {
        view->SetComponentEditerBackColor(color);
    }
}

void CQK2TabView::SetSelectedFeatureColor(ColorRef color) {
    for (Draw2dView* view :
         GetCoreViews({kViewTypePaper, kViewTypePartDrawing, kViewTypeComponentEditor})) {
        view->SetSelectedFeatureColor(color);
    }
}

void CQK2TabView::SetLineSmoothMode(int mode) {
    for (Draw2dView* view :
         GetCoreViews({kViewTypePaper, kViewTypePartDrawing, kViewTypeComponentEditor})) {
        view->SetLineSmoothMode(mode);
    }
}

void CQK2TabView::SetLayoutRegionVisible(int visible) {
    // Component editors are left out here and in SetGreekTextSize, unlike in the selection colour
    // and line smoothing above.
    for (Draw2dView* view : GetCoreViews({kViewTypePaper, kViewTypePartDrawing})) {
        view->SetLayoutRegionVisible(visible);
    }
}

void CQK2TabView::SetGreekTextSize(int pixels) {
    for (Draw2dView* view : GetCoreViews({kViewTypePaper, kViewTypePartDrawing})) {
        view->SetGreekTextSize(pixels);
    }
}

void CQK2TabView::OnCurrentChanged(int index) {
    // The index is -1 when the last tab has gone. The view is then only taken from the command
    // manager, as there is no tab to sync with.
    if (m_updating == 0 && index >= 0) {
        SyncActiveDrawing();
    } else {
        // The switch's own caller syncs when it is done.
        BindCommandManager();
    }
}

CommandManager* CQK2TabView::GetBoundManager() const {
    CQK2App* app = CQK2App::GetCurrent();
    CommandManager* manager = app != nullptr ? app->GetCommandManager() : nullptr;
    Draw2dDocument* core = GetDraw2dDocument();
    // The application has one current command manager, and it may be serving another document.
    // Null then keeps this window from putting its own view into it.
    return manager != nullptr && core != nullptr && manager->GetDocument() == core ? manager
                                                                                   : nullptr;
}

void CQK2TabView::BindCommandManager() const {
    if (CommandManager* manager = GetBoundManager()) {
        CQK2View* view = GetActiveDrawingView();
        // A table in front gives a null view, so commands do not go on working in a drawing that
        // is no longer shown.
        manager->SetView(view != nullptr ? view->GetDraw2dView() : nullptr);
    }
}

void CQK2TabView::OnDocumentNotify(NotifyInfoBase* info) {
    if (info->GetKind() == 3) {
        switch (info->GetSubKind()) {
            case 1:
            case 12:
                AddDrawingTab(info->GetDrawing());
                break;
            case 2:
            case 13:
                RemoveDrawingTab(info->GetDrawing());
                break;
            case 3:
                UpdateDrawingTabLabel(info->GetDrawing());
                break;
            case 4:
                // With a host drawing the record means a layout inside that drawing, so the host's
                // tab comes forward with this layout. Without one the drawing itself is activated,
                // with a new tab if it needs one.
                if (info->GetHostDrawing() != nullptr) {
                    ActivateDrawingLayout(info->GetHostDrawing(), info->GetLayout());
                } else {
                    ActivateDrawingTab(info->GetDrawing());
                }
                break;
            case 8:
                ResetActiveLayout(info->GetLayout());
                break;
            default:
                break;
        }
    } else if (info->GetKind() == 13) {
        const int type = GetActiveViewType();
        bool other = false;
        if (type == kViewTypePartDrawing) {
            const RecordId shown = GetActiveDrawingView()->GetDrawingFeature()->GetDrawingID();
            const auto& ids = info->GetList1();
            // One foreign id is enough to leave the part drawing: if 7 is shown, a list of 7 and 9
            // leads to the first paper, while 7 alone or an empty list stays.
            other =
                std::any_of(ids.begin(), ids.end(), [shown](RecordId id) { return id != shown; });
        }
        if (other || type == kViewTypeLayerTable || type == kViewTypeDrawingTable) {
            ActivateDrawingTab(GetFirstPaper());
        }
        // The active view is asked for again because the step above may have switched tabs. It is
        // null while a table is still in front, and a void box has no place to scroll to.
        if (CQK2View* view = GetActiveDrawingView(); view && !info->GetBox().IsVoid()) {
            view->GetDraw2dView()->EnsureVisible(info->GetBox(), 1);
        }
    }
    // Comes after the tab changes, so a tab added for this record receives it too and a removed
    // one is no longer called.
    for (int i = 0; i < count(); ++i) {
        if (CQK2BaseView* view = GetBaseView(i)) {
            view->OnDocumentUpdated(info);
        }
    }
    // Sent last, when the tabs and their pages have already taken in the record.
    Q_EMIT DocumentNotified(info->GetKind(), info->GetSubKind());
}

void CQK2TabView::OnSortTabs() {
    CTabViewSortDialog dialog(this);
    QStringList labels;
    for (int i = 0; i < count(); ++i) {
        const int type = GetTabViewType(i);
        const bool named = type == kViewTypePaper || type == kViewTypePartDrawing ||
                           type == kViewTypeLayerTable || type == kViewTypeComponentEditor;
        // A drawing table has an empty label but keeps its place in the list, so the positions in
        // the dialog's order are still tab indexes, as ReorderTabs expects.
        labels.append(named ? tabText(i) : QString());
    }
    dialog.SetTabs(labels, currentIndex());
    if (dialog.exec() == QDialog::Accepted) {
        ReorderTabs(dialog.GetOrder());
    }
}

QMenu* CQK2TabView::CreateTabContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const struct {
        platform::CommandId id;
        unsigned text;
    } entries[] = {{kIdCloseTab, kIdsCloseTabMenu}, {kIdSortTabs, kIdsSortTabsMenu}};
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(LoadResString(entry.text));
        action->setData(entry.id);
        platform::CommandUI ui(entry.id);
        // The state is asked for once, when the menu is built, and follows the tab that is active
        // at that moment.
        OnUpdateCommand(ui);
        action->setEnabled(ui.IsEnabled());
        // Copied because the handler runs after this method has returned, when the array behind
        // entry no longer exists.
        const platform::CommandId id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return menu;
}

bool CQK2TabView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int index = tabBar()->tabAt(press->position().toPoint());
        // Only a right click on another tab is handled; a click beside the tabs has index -1. The
        // event still goes on to the bar, which does the left-click switch itself.
        if (press->button() == Qt::RightButton && index >= 0 && index != currentIndex()) {
            ActivateTab(index);
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void CQK2TabView::contextMenuEvent(QContextMenuEvent* event) {
    // Only over a tab: the drawing views have menus of their own.
    const QPoint onBar = tabBar()->mapFromGlobal(event->globalPos());
    if (tabBar()->tabAt(onBar) < 0) {
        QTabWidget::contextMenuEvent(event);
        return;
    }
    QMenu* menu = CreateTabContextMenu(this);
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

namespace {

// Page setup, print, direct print and preview belong to the drawing view.
bool IsPrintCommand(platform::CommandId id) {
    return id == CQK2View::kIdPageSetup || id == CQK2View::kIdPrint ||
           id == CQK2View::kIdDirectPrint || id == CQK2View::kIdPrintPreview;
}

}  // namespace

bool CQK2TabView::OnCommand(platform::CommandId id) {
    if (id == kIdSortTabs) {
        OnSortTabs();
        return true;
    }
    if (id == kIdCloseTab) {
        // Without a tab there is nothing to close, yet the command counts as handled. CloseTab
        // decides whether the active kind may be closed at all.
        if (currentIndex() >= 0) {
            CloseTab(currentIndex());
        }
        return true;
    }
    if ((id >= kIdViewFirst && id <= kIdViewLast) || IsPrintCommand(id)) {
        CQK2View* view = GetActiveDrawingView();
        // While a table is in front there is no drawing view, and false reports the command as not
        // handled here.
        return view != nullptr && view->OnCommand(id);
    }
    // Table commands are taken only while the drawing table is the current page; a table in a
    // background tab does not receive them.
    if (const auto* table = dynamic_cast<DrawingTableHostView*>(currentWidget());
        table != nullptr && table->GetTable()->IsTableCommand(id)) {
        return table->GetTable()->OnCommand(id);
    }
    return false;
}

bool CQK2TabView::OnUpdateCommand(platform::CommandUI& ui) {
    const platform::CommandId id = ui.GetId();
    // The branches follow the same order and conditions as in OnCommand. A command added to one
    // must be added to the other, or its menu state and its effect come apart.
    if (id == kIdSortTabs) {
        ui.Enable(count() > 1);
        return true;
    }
    if (id == kIdCloseTab) {
        const int type = GetActiveViewType();
        // The kinds CloseTab can close: papers and drawing tables stay open, and without a tab the
        // type is -1, which disables the command too.
        ui.Enable(type == kViewTypePartDrawing || type == kViewTypeLayerTable ||
                  type == kViewTypeComponentEditor);
        return true;
    }
    if ((id >= kIdViewFirst && id <= kIdViewLast) || IsPrintCommand(id)) {
        CQK2View* view = GetActiveDrawingView();
        return view != nullptr && view->OnUpdateCommand(ui);
    }
    if (const auto* table = dynamic_cast<DrawingTableHostView*>(currentWidget());
        table != nullptr && table->GetTable()->IsTableCommand(id)) {
        ui.Enable(table->GetTable()->IsCommandEnabled(id));
        ui.SetCheck(table->GetTable()->IsCommandChecked(id) ? 1 : 0);
        return true;
    }
    return false;
}
