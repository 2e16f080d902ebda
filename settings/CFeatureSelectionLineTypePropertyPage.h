/*
 * Ties the generic number page to a line type filter: the base class drives the list, and the
 * overrides here translate its steps into filter calls.
 */
#pragma once

#include "core/vivoru/selection/SelectionLineTypeFilter.h"
#include "settings/CFeatureSelectionNumberPage.h"

// The filter page of the line type numbers the document's features use.
class CFeatureSelectionLineTypePropertyPage : public CFeatureSelectionNumberPage {
    Q_OBJECT

public:
    static constexpr int kIdList = 2468;

    CFeatureSelectionLineTypePropertyPage() : CFeatureSelectionNumberPage(kIdList) {}

    SelectionLineTypeFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    void GetUsedNumbers(std::set<int>& numbers) const override;
    QString GetRowText(int number) const override;
    // The base page works with int while the filter takes 16-bit numbers, so this test and
    // AddNumberToFilter narrow in the same way.
    bool IsNumberInFilter(int number) const override {
        return m_filter.IsExistLineTypeFilter(static_cast<std::int16_t>(number)) != 0;
    }
    void ClearFilter() override { m_filter.ClearAllLineTypeFilters(); }
    void AddNumberToFilter(int number) override {
        m_filter.AddLineTypeFilter(static_cast<std::int16_t>(number));
    }
};
