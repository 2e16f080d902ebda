#pragma once

#include "core/vivoru/selection/SelectionLayerFilter.h"
#include "settings/CFeatureSelectionPageBase.h"

class CLayerTreeCtrl;

// The filter page of the document's layer groups and layers; checking a group checks the layers
// below it, and only layers enter the filter.
class CFeatureSelectionLayerPropertyPage : public CFeatureSelectionPageBase {
    Q_OBJECT

public:
    static constexpr int kIdTree = 2465;
    static constexpr std::uint16_t kTreeOptions = 0x77;

    CFeatureSelectionLayerPropertyPage();

    SelectionLayerFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }
    bool HasCheckedCandidate() const override;
    void SetAllChecked(bool checked) override;
    void OnOK() override;

    CLayerTreeCtrl* GetTree() const { return m_tree; }

protected:
    void OnInitDialog() override;

private:
    CLayerTreeCtrl* m_tree = nullptr;
};
