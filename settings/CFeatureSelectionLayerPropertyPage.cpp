/*
 * Presents layers and their groups as a tree of checks, while the filter itself holds only layer
 * ids. Opening the page therefore restores the layers first and derives the groups from them. OnOK
 * drops the groups again and stores the checked layers.
 */
#include "settings/CFeatureSelectionLayerPropertyPage.h"

#include "core/vivoru/tables/LayerFeature.h"
#include "panels/CLayerTreeCtrl.h"
#include "settings/CFeatureSelectionTreeChecks.h"

#include <QSignalBlocker>

namespace {

// Children before parents: a parent is checked when all its children are.
void UpdateLayerGroupChecks(QTreeWidgetItem* item) {
    // A leaf keeps the check it got from the filter. Without this return, the test over no
    // children would come out true and check every leaf.
    if (item->childCount() == 0) {
        return;
    }
    bool all = true;
    for (int i = 0; i < item->childCount(); ++i) {
        UpdateLayerGroupChecks(item->child(i));
        all = all && item->child(i)->checkState(0) == Qt::Checked;
    }
    item->setCheckState(0, all ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

CFeatureSelectionLayerPropertyPage::CFeatureSelectionLayerPropertyPage() {
    m_tree = new CLayerTreeCtrl(this);
    m_tree->setObjectName(QString::number(kIdTree));
    m_tree->m_options = kTreeOptions;
    connect(m_tree, &CQK2TreeCtrl::CheckChanged, this, [this] { Q_EMIT CheckStateChanged(); });
    BuildPage(m_tree);
}

void CFeatureSelectionLayerPropertyPage::OnInitDialog() {
    // Keeps the clearing and restoring of checks from raising CheckStateChanged.
    const QSignalBlocker quiet(m_tree);
    m_tree->SetDocument(GetDocument());
    selectiontree::SetAllItemsChecked(m_tree, false);
    for (int i = 0; i < m_filter.GetLayerFilterCount(); ++i) {
        if (QTreeWidgetItem* item = m_tree->FindLayerItem(m_filter.GetLayerFilter(i))) {
            item->setCheckState(0, Qt::Checked);
        }
    }
    // This must follow the loop above, because a group's state depends on the final state of the
    // layers below it. A group with one of two layers checked stays unchecked.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        UpdateLayerGroupChecks(m_tree->topLevelItem(i));
    }
    m_tree->expandAll();
}

bool CFeatureSelectionLayerPropertyPage::HasCheckedCandidate() const {
    return selectiontree::HasCheckedItem(m_tree);
}

void CFeatureSelectionLayerPropertyPage::SetAllChecked(bool checked) {
    selectiontree::SetAllItemsChecked(m_tree, checked);
}

void CFeatureSelectionLayerPropertyPage::OnOK() {
    m_filter.ClearAllLayerFilters();
    selectiontree::ForEachCheckedItem(m_tree, [this](QTreeWidgetItem* item) {
        const LayerFeature* layer = m_tree->GetItemLayer(item);
        // Items without a layer and group items add nothing of their own; a checked group counts
        // through its checked layers.
        if (layer != nullptr && !layer->IsGroup()) {
            m_filter.AddLayerFilter(layer->GetLayerID());
        }
    });
}
