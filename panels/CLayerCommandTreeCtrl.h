#pragma once

#include "panels/CLayerTreeCtrl.h"
#include "platform/MenuDescription.h"

#include <functional>

// The layer panel's tree: the layer commands on its target item, renaming in
// place, state cycling by clicks on the pictures, moving by drag and drop and
// the context menu. Every change goes to the document as one undo step; the
// tree itself changes only through the document's layer records, which its
// owner passes to the incremental updates.
class CLayerCommandTreeCtrl : public CLayerTreeCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1030;

    // The commands, acting on the target item.
    enum Command : unsigned {
        kIdNewLayer = 34227,
        kIdNewGroup = 34228,
        kIdDelete = 34229,
        kIdSetCurrent = 34230,
        kIdStateEditable = 34234,
        kIdStateDisplayOnly = 34235,
        kIdStateNotDisplayed = 34236,
        kIdHide = 34237,
        kIdPrintable = 34238,
        kIdRename = 34239,
        kIdProperties = 34240,
        kIdMove = 34241,
        kIdOthersEditable = 34242,
        kIdOthersDisplayOnly = 34243,
        kIdOthersNotDisplayed = 34244,
        kIdOthersHide = 34245,
        kIdOthersShow = 34246,
        kIdShowLayerTable = 33306,
    };
    static constexpr unsigned kContextMenu = 200;
    // Positions in the context menu.
    static constexpr int kOthersPosition = 10;

    explicit CLayerCommandTreeCtrl(QWidget* parent = nullptr);
    ~CLayerCommandTreeCtrl() override;

    // Runs a layer command; false for ids the tree does not handle.
    bool OnLayerCommand(unsigned id);
    // The target may be deleted: it carries a record, is not the root item,
    // not the current layer and not a group holding it.
    bool CanDeleteTarget() const;
    // The context menu for the target item, as it would show.
    platform::MenuDescription BuildContextMenu() const;
    // The names of component definitions, each in single quotes, joined by ", ".
    static QString QuoteComponentNames(const Draw2dDocument& document,
                                       const std::vector<RecordId>& defines);
    // Whether an item is the first top-level item (the root group).
    bool IsRootItem(const QTreeWidgetItem* item) const;

    QTreeWidgetItem* HitTestDrop(const QPoint& point, int& zone) const override;

Q_SIGNALS:
    // A command would have hidden the current layer or taken it off the
    // display and left it shown instead; the panel tells the user why.
    void CurrentLayerKept();

protected:
    void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, int zone) override;
    bool OnBeginLabelEdit(QTreeWidgetItem* item) override;
    bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    // A click on a picture cycles the layer's state; a double click on a
    // layer's name makes it current; Delete deletes the target.
    void OnIconClicked(QTreeWidgetItem* item) override;
    bool OnLabelDoubleClicked(QTreeWidgetItem* item) override;
    bool OnDeleteKey() override;
    bool TakesEditKeys() const override { return true; }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void NewEntry(bool group);
    void DeleteTarget();
    void SetCurrent();
    void SetState(int state);
    // Hide or show (hide set), or printing on or off, as the opposite of
    // what the target has now.
    void ToggleFlag(bool hide);
    void Rename();
    void Move();
    void ApplyToOthers(unsigned id);
    // One undo step of change, after which a current layer the change hid
    // or took off the display is shown again (and the user told so).
    void ChangeKeepingCurrentLayer(Draw2dDocument& document, const std::function<void()>& change);
    // The record commands look at for the target: a group's summary with the
    // group's id, else the target's own record; false without a target.
    bool GetWorkingRecord(LayerFeature& record, bool& hasLayers) const;
    // No other layers to act on: one layer, or the target group holds all.
    bool TargetHoldsAllLayers() const;
};
