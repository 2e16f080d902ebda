#pragma once

#include "core/vivoru/selection/SelectionFeatureFilter.h"
#include "settings/CFeatureSelectionPageBase.h"

class QListWidget;

// The filter page of feature kinds: one row per kind group (two-kind rows
// such as circles and arcs share a row).
class CFeatureSelectionFeaturePropertyPage : public CFeatureSelectionPageBase {
    Q_OBJECT

public:
    static constexpr int kIdList = 2455;

    CFeatureSelectionFeaturePropertyPage();

    SelectionFeatureFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }
    bool HasCheckedCandidate() const override;
    void SetAllChecked(bool checked) override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_list = nullptr;
};
