#pragma once

class QTreeWidget;
class QTreeWidgetItem;

#include <functional>

// Check marks over a whole tree, depth first.
namespace selectiontree {

bool HasCheckedItem(const QTreeWidget* tree);
void SetAllItemsChecked(QTreeWidget* tree, bool checked);
void ForEachCheckedItem(const QTreeWidget* tree,
                        const std::function<void(QTreeWidgetItem*)>& visit);

}  // namespace selectiontree
