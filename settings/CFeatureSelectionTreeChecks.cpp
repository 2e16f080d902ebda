/*
 * Reads and sets the column 0 check marks of a whole QTreeWidget through item iterators.
 */
#include "settings/CFeatureSelectionTreeChecks.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace selectiontree {

bool HasCheckedItem(const QTreeWidget* tree) {
    bool any = false;
    ForEachCheckedItem(tree, [&any](QTreeWidgetItem*) { any = true; });
    return any;
}

void SetAllItemsChecked(QTreeWidget* tree, bool checked) {
    // The tree emits no itemChanged for these rows, so a caller that must react has to do so
    // itself.
    const QSignalBlocker quiet(tree);
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        (*it)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Partially checked items are not visited.
void ForEachCheckedItem(const QTreeWidget* tree,
                        const std::function<void(QTreeWidgetItem*)>& visit) {
    // The iterator takes only a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it != nullptr; ++it) {
        if ((*it)->checkState(0) == Qt::Checked) {
            visit(*it);
        }
    }
}

}  // namespace selectiontree
