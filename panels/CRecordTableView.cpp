#include "panels/CRecordTableView.h"

#include "core/vivoru/model/NotifyInfoBase.h"
#include "panels/CRecordListCtrl.h"
#include "panels/CRecordPreviewWnd.h"
#include "platform/LoadResString.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

CRecordTableView::CRecordTableView(QWidget* parent) : QWidget(parent) {
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
}

CRecordTableView::~CRecordTableView() = default;

void CRecordTableView::SetParts(QLayout* top, CRecordListCtrl* list, CRecordPreviewWnd* preview) {
    m_recordList = list;
    m_recordPreview = preview;
    preview->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(preview, 1);
    layout->addWidget(list, 1);
    connect(list, &CRecordListCtrl::ContextMenuRequested, this, [this](const QPoint& global, bool) {
        QMenu* menu = CreateContextMenu(!m_recordList->GetSelectedRows().empty(), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    });
    list->SetThumbnailMode(m_thumbnailMode);
    preview->SetThumbnailMode(m_thumbnailMode);
}

QAction* CRecordTableView::AddAction(unsigned id, unsigned textId, QToolBar* bar) {
    // The string is "status tip\nmenu text".
    const QString text = LoadResString(textId);
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    const QString menuText = feed >= 0 ? text.mid(feed + 1) : text;
    auto* action = new QAction(menuText, this);
    action->setData(id);
    action->setStatusTip(text.left(feed));
    action->setToolTip(menuText);
    const QString icon = QStringLiteral(":/icons/%1.svg").arg(id);
    if (QFile::exists(icon)) {
        action->setIcon(QIcon(icon));
    }
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (bar != nullptr) {
        bar->addAction(action);
    }
    m_actions.push_back(action);
    return action;
}

QAction* CRecordTableView::GetAction(unsigned id) const {
    for (QAction* action : m_actions) {
        if (action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void CRecordTableView::UpdateActions() {
    for (QAction* action : m_actions) {
        const unsigned id = action->data().toUInt();
        action->setEnabled(IsCommandEnabled(id));
        const bool checked = IsCommandChecked(id);
        action->setCheckable(checked || IsCommandCheckable(id) ||
                             (id >= kIdViewList && id <= kIdThumbnailMode2));
        action->setChecked(checked);
    }
}

void CRecordTableView::OnViewModeChanged() {}

void CRecordTableView::OnThumbnailModeChanged() {}

void CRecordTableView::SetViewMode(int mode) {
    m_viewMode = std::clamp(mode, 0, 2);
    OnViewModeChanged();
    Relayout();
    UpdateActions();
    UpdatePreview();
}

void CRecordTableView::SetThumbnailMode(int mode) {
    m_thumbnailMode = mode == 1 || mode == 2 ? mode : 0;
    OnThumbnailModeChanged();
    m_recordList->SetThumbnailMode(m_thumbnailMode);
    m_recordPreview->SetThumbnailMode(m_thumbnailMode);
    UpdateActions();
}

void CRecordTableView::Relayout() {
    m_recordList->SetArrangement(m_viewMode);
    m_recordPreview->setVisible(m_viewMode == 2);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (m_viewMode == 2) {
        m_recordList->setFixedHeight(m_recordList->GetStripHeight());
        layout->setStretchFactor(m_recordPreview, 1);
        layout->setStretchFactor(m_recordList, 0);
    } else {
        m_recordList->setMinimumHeight(0);
        m_recordList->setMaximumHeight(QWIDGETSIZE_MAX);
        layout->setStretchFactor(m_recordList, 1);
    }
}

std::vector<int> CRecordTableView::GetClickRows(int row) const {
    std::vector<int> rows = m_recordList->GetSelectedRows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
        rows.assign(1, row);
    }
    return rows;
}

std::vector<RecordId> CRecordTableView::GetRowIds(const std::vector<int>& rows) const {
    std::vector<RecordId> ids;
    for (const int row : rows) {
        ids.push_back(m_recordList->GetRowId(row));
    }
    return ids;
}

bool CRecordTableView::IsArrangementCommand(unsigned id) const {
    return id >= kIdViewList && id <= kIdNextViewMode && id != kIdNextViewMode - 1;
}

bool CRecordTableView::IsArrangementChecked(unsigned id) const {
    if (id >= kIdViewList && id <= kIdViewStrip) {
        return static_cast<int>(id - kIdViewList) == m_viewMode;
    }
    if (id == kIdThumbnailMode1 || id == kIdThumbnailMode2) {
        return static_cast<int>(id - kIdThumbnailMode1) + 1 == m_thumbnailMode;
    }
    return false;
}

void CRecordTableView::RunArrangementCommand(unsigned id) {
    if (id >= kIdViewList && id <= kIdViewStrip) {
        SetViewMode(static_cast<int>(id - kIdViewList));
    } else if (id == kIdNextViewMode) {
        SetViewMode((m_viewMode + 1) % 3);
    } else if (id == kIdThumbnailMode1 || id == kIdThumbnailMode2) {
        SetThumbnailMode(static_cast<int>(id - kIdThumbnailMode1) + 1);
    }
}

bool CRecordTableView::OnContentChanged(const NotifyInfoBase& info) {
    if (info.GetKind() != NotifyKind::kRedraw && info.GetKind() != NotifyKind::kFeature) {
        return false;
    }
    if (info.GetKind() == NotifyKind::kFeature) {
        m_recordList->ForgetFeatureCounts();
    }
    m_recordList->MarkThumbnailsStale();
    m_recordPreview->Refresh();
    return true;
}

void CRecordTableView::StartRename(int row) {
    m_recordList->SetFocusRow(row);
    m_recordList->setFocus();
    m_recordList->SetNameEditAllowed(true);
    m_recordList->EditFocusRowName();
}

void CRecordTableView::AddMenuGroup(QMenu* menu, std::initializer_list<unsigned> ids) const {
    for (const unsigned id : ids) {
        menu->addAction(GetAction(id));
    }
    menu->addSeparator();
}

void CRecordTableView::AddArrangementMenu(QMenu* menu) const {
    AddMenuGroup(menu, {kIdViewList, kIdViewThumbnails, kIdViewStrip});
    menu->addAction(GetAction(kIdThumbnailMode1));
    menu->addAction(GetAction(kIdThumbnailMode2));
}
