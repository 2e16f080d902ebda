#pragma once

#include "core/vivoru/selection/SelectionColorFilter.h"
#include "settings/CFeatureSelectionNumberPage.h"

// The filter page of the colour numbers the document's features use.
class CFeatureSelectionColorPropertyPage : public CFeatureSelectionNumberPage {
    Q_OBJECT

public:
    static constexpr int kIdList = 2467;

    CFeatureSelectionColorPropertyPage() : CFeatureSelectionNumberPage(kIdList) {}

    SelectionColorFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }

protected:
    // The rows show each colour's swatch beside its number.
    void OnInitDialog() override;
    void GetUsedNumbers(std::set<int>& numbers) const override;
    QString GetRowText(int number) const override;
    bool IsNumberInFilter(int number) const override {
        return m_filter.GetColorFilter(static_cast<std::int16_t>(number)) != 0;
    }
    void ClearFilter() override { m_filter.ClearAllColorFilters(); }
    void AddNumberToFilter(int number) override {
        m_filter.SetColorFilter(static_cast<std::int16_t>(number), 1);
    }
};
