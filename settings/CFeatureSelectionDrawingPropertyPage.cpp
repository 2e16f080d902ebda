/*
 * Shows the document's drawings as a tree of check boxes and converts between those checks and a
 * filter of drawing ids. Opening the page clears the tree's checks, restores them from the filter
 * and then derives the root's state. OnOK goes the other way, from checked items to drawing ids.
 */
#include "settings/CFeatureSelectionDrawingPropertyPage.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "panels/CDrawingTreeCtrl.h"
#include "settings/CFeatureSelectionTreeChecks.h"

#include <QSignalBlocker>

CFeatureSelectionDrawingPropertyPage::CFeatureSelectionDrawingPropertyPage() {
    m_tree = new CDrawingTreeCtrl(this);
    m_tree->setObjectName(QString::number(kIdTree));
    m_tree->m_options = kTreeOptions;
    connect(m_tree, &CQK2TreeCtrl::CheckChanged, this, [this] { Q_EMIT CheckStateChanged(); });
    BuildPage(m_tree);
}

void CFeatureSelectionDrawingPropertyPage::OnInitDialog() {
    // Blocked signals keep the resets and restored checks below from being reported as changes by
    // the user.
    const QSignalBlocker quiet(m_tree);
    m_tree->SetDocument(GetDocument());
    selectiontree::SetAllItemsChecked(m_tree, false);
    if (GetDocument() != nullptr) {
        for (int i = 0; i < m_filter.GetDrawingFilterCount(); ++i) {
            const DrawingFeatureBase* drawing =
                GetDocument()->ChangeDrawingFeature(m_filter.GetDrawingFilter(i));
            // A filter id that yields no drawing, or a drawing without an item in the tree, is
            // passed over.
            if (QTreeWidgetItem* item =
                    drawing != nullptr ? m_tree->FindDrawingItem(drawing) : nullptr) {
                item->setCheckState(0, Qt::Checked);
            }
        }
    }
    // The filter stores drawings, not the root's state, so it is worked out here: checked only
    // when every direct child is. A root without children is left unchecked, since an empty test
    // would come out true.
    if (QTreeWidgetItem* root = m_tree->topLevelItem(0);
        root != nullptr && root->childCount() > 0) {
        bool all = true;
        for (int i = 0; i < root->childCount(); ++i) {
            all = all && root->child(i)->checkState(0) == Qt::Checked;
        }
        root->setCheckState(0, all ? Qt::Checked : Qt::Unchecked);
    }
    m_tree->expandAll();
}

bool CFeatureSelectionDrawingPropertyPage::HasCheckedCandidate() const {
    return selectiontree::HasCheckedItem(m_tree);
}

void CFeatureSelectionDrawingPropertyPage::SetAllChecked(bool checked) {
    selectiontree::SetAllItemsChecked(m_tree, checked);
}

void CFeatureSelectionDrawingPropertyPage::OnOK() {
    m_filter.ClearAllDrawingFilters();
    selectiontree::ForEachCheckedItem(m_tree, [this](QTreeWidgetItem* item) {
        // A layout item stands for the part drawing it shows.
        if (const DrawingFeatureBase* drawing = m_tree->GetItemDrawing(item)) {
            // Several checked items can lead to the same drawing, and its id should enter the
            // filter once.
            if (m_filter.IsExistDrawingFilter(drawing->GetDrawingID()) == 0) {
                m_filter.AddDrawingFilter(drawing->GetDrawingID());
            }
        }
    });
}
