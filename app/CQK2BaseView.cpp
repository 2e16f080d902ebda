#include "app/CQK2BaseView.h"

#include "app/CQK2TabView.h"

CQK2BaseView::CQK2BaseView(QWidget* parent) : QWidget(parent) {}

CQK2BaseView::~CQK2BaseView() = default;

CQK2TabView* CQK2BaseView::GetHostTabView() const {
    // A tab's page sits in the tab widget's page stack, so the tab view is
    // the parent or the grandparent.
    QWidget* parent = parentWidget();
    for (int depth = 0; depth < 2 && parent != nullptr; ++depth) {
        if (auto* tabView = qobject_cast<CQK2TabView*>(parent)) {
            return tabView;
        }
        parent = parent->parentWidget();
    }
    return nullptr;
}

void CQK2BaseView::OnDocumentUpdated(NotifyInfoBase*) {}
