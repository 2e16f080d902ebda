#pragma once

#include "core/vivoru/selection/SelectionAttributeFilter.h"
#include "settings/CFeatureSelectionPageBase.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The filter page of user attributes: every distinct name and value pair
// found on the document's features (a component shows every name its
// definition declares), one check row each; the checked rows become the
// filter's conditions.
class CFeatureSelectionAttributePropertyPage : public CFeatureSelectionPageBase {
    Q_OBJECT

public:
    static constexpr int kIdGrid = 1004;
    static constexpr int kIdAdd = 2470;
    static constexpr int kIdDelete = 2471;

    struct AttributePair {
        QString name;
        QString value;
        bool checked = false;
    };

    CFeatureSelectionAttributePropertyPage();

    SelectionAttributeFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }
    bool HasCheckedCandidate() const override;
    void SetAllChecked(bool checked) override;
    void OnOK() override;

    QTreeWidget* GetGrid() const { return m_grid; }
    const std::vector<AttributePair>& GetPairs() const { return m_pairs; }

    // A new row, unchecked, named by the default attribute text.
    void OnAdd();
    void OnDelete();
    // Toggles every row whose cell in column matches the cell (row, column).
    void ToggleMatchingRows(int row, int column);

protected:
    void OnInitDialog() override;

private:
    void CollectPairs();

    QTreeWidget* m_grid = nullptr;
    std::vector<AttributePair> m_pairs;
};
