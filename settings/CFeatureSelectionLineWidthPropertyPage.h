/*
 * Ties the generic number page to a line width filter, with the base class running the list and
 * the overrides here reading and writing the filter.
 */
#pragma once

#include "core/vivoru/selection/SelectionLineWidthFilter.h"
#include "settings/CFeatureSelectionNumberPage.h"

// The filter page of the line width numbers the document's features use.
class CFeatureSelectionLineWidthPropertyPage : public CFeatureSelectionNumberPage {
    Q_OBJECT

public:
    static constexpr int kIdList = 2469;

    CFeatureSelectionLineWidthPropertyPage() : CFeatureSelectionNumberPage(kIdList) {}

    SelectionLineWidthFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    void GetUsedNumbers(std::set<int>& numbers) const override;
    QString GetRowText(int number) const override;
    bool IsNumberInFilter(int number) const override {
        return m_filter.GetLineWidthFilter(static_cast<std::int16_t>(number)) != 0;
    }
    void ClearFilter() override { m_filter.ClearAllLineWidthFilters(); }
    // Sets the number's entry to 1, which IsNumberInFilter later reads as non-zero. The base page
    // clears the filter first, so unchecked numbers need no call.
    void AddNumberToFilter(int number) override {
        m_filter.SetLineWidthFilter(static_cast<std::int16_t>(number), 1);
    }
};
