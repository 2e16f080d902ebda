/*
 * Collects refresh requests for the property bar and runs the strongest one from a zero timer.
 */
#include "properties/CFeaturePropertyListCtrl.h"

#include "properties/CPropertyBar.h"

#include <QTimer>

CFeaturePropertyListCtrl::CFeaturePropertyListCtrl(CPropertyBar* bar, QWidget* parent)
    : CPropertyListCtrl(parent), m_propertyBar(bar) {
    SetControlId(kControlId);
}

CFeaturePropertyListCtrl::~CFeaturePropertyListCtrl() = default;

void CFeaturePropertyListCtrl::SetPendingRefresh(int refresh) {
    if (refresh <= m_pendingRefresh) {
        return;
    }
    m_pendingRefresh = refresh;
    // Later requests before the timer fires only raise the level, so a values request followed by
    // a rows request costs one rebuild.
    if (!m_idleQueued) {
        m_idleQueued = true;
        // A zero timer runs once the events queued by now are handled: after
        // the operation that changed the document.
        QTimer::singleShot(0, this, &CFeaturePropertyListCtrl::OnIdleUpdate);
    }
}

void CFeaturePropertyListCtrl::OnIdleUpdate() {
    // Flag and level are reset before the refresh runs, so a request made during it queues a new
    // step.
    m_idleQueued = false;
    const int refresh = m_pendingRefresh;
    m_pendingRefresh = kRefreshNone;
    if (refresh <= kRefreshNone || m_propertyBar == nullptr) {
        return;
    }
    if (refresh == kRefreshValues) {
        m_propertyBar->RefreshPropertyValues();
    } else {
        m_propertyBar->BuildPropertyRows();
    }
}
