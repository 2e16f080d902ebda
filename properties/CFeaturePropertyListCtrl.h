#pragma once

#include "properties/CPropertyListCtrl.h"

class CPropertyBar;

// The property bar's list: a property list that carries out the bar's row
// refreshes when the program is next idle. Document changes reach the bar
// inside document operations, often several per operation; the bar only
// records here which refresh is due, and the list runs it once, after the
// operation, when the document is consistent again.
class CFeaturePropertyListCtrl : public CPropertyListCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1010;
    // Refreshes due: none, re-read the row values, rebuild the rows.
    static constexpr int kRefreshNone = 0;
    static constexpr int kRefreshValues = 1;
    static constexpr int kRefreshRows = 2;

    explicit CFeaturePropertyListCtrl(CPropertyBar* bar, QWidget* parent = nullptr);
    ~CFeaturePropertyListCtrl() override;

    CPropertyBar* GetPropertyBar() const { return m_propertyBar; }
    int GetPendingRefresh() const { return m_pendingRefresh; }
    // Asks for a refresh at the next idle time; a pending rebuild is never
    // lowered to a re-read.
    void SetPendingRefresh(int refresh);
    // The idle step: runs the refresh due (without a bar it is dropped).
    void OnIdleUpdate();

private:
    CPropertyBar* m_propertyBar = nullptr;
    int m_pendingRefresh = kRefreshNone;
    bool m_idleQueued = false;
};
