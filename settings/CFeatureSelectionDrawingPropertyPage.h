/*
 * Declares a page that keeps a drawing filter and the tree through which the user edits it.
 */
#pragma once

#include "core/vivoru/selection/SelectionDrawingFilter.h"
#include "settings/CFeatureSelectionPageBase.h"

class CDrawingTreeCtrl;

// The filter page of the document's papers, part drawings and part layouts.
class CFeatureSelectionDrawingPropertyPage : public CFeatureSelectionPageBase {
    Q_OBJECT

public:
    static constexpr int kIdTree = 2470;
    static constexpr std::uint16_t kTreeOptions = 31;

    CFeatureSelectionDrawingPropertyPage();

    // Read when the page is initialised and rewritten by OnOK. Checks made in between show up in
    // HasCheckedCandidate but not yet in IsFilterSet.
    SelectionDrawingFilter m_filter;

    bool IsFilterSet() const override { return m_filter.IsFilterEmpty() == 0; }
    bool HasCheckedCandidate() const override;
    void SetAllChecked(bool checked) override;
    void OnOK() override;

    CDrawingTreeCtrl* GetTree() const { return m_tree; }

protected:
    void OnInitDialog() override;

private:
    CDrawingTreeCtrl* m_tree = nullptr;
};
