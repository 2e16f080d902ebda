#include "app/CQK2TabView.h"

#include "core/vivoru/model/NotifyInfoBase.h"

CQK2TabView::CQK2TabView(platform::Document& document, QWidget* parent)
    : QTabWidget(parent), m_document(&document) {
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
}

CQK2TabView::~CQK2TabView() = default;

void CQK2TabView::OnDocumentNotify(NotifyInfoBase* info) {
    // The drawing tabs that react to the records arrive with the drawing views.
    Q_EMIT DocumentNotified(info->GetKind(), info->GetSubKind());
}
