#pragma once

#include "panels/CDrawingTreeCtrl.h"
#include "platform/MenuDescription.h"

class CommandManager;

namespace QK2Command {
class CommandNotifyTarget;
}

// The drawing panel's tree: the drawing commands on its target item,
// renaming in place, state cycling by clicks on the pictures, reordering and
// placing part drawings on papers by drag and drop, and the context menu.
// Every change goes to the document as one undo step; the tree itself
// changes only through the document's drawing records.
class CDrawingCommandTreeCtrl : public CDrawingTreeCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1020;

    enum Command : unsigned {
        kIdAddDrawing = 34328,
        kIdDelete = 34329,
        kIdActivate = 34330,
        kIdRename = 34331,
        kIdStateEditable = 34332,
        kIdStateDisplayOnly = 34333,
        kIdStateNotDisplayed = 34334,
        kIdPrintable = 34335,
        kIdProperties = 34336,
        kIdOrder = 34337,
        kIdOpenTab = 34338,
        kIdOthersEditable = 34339,
        kIdOthersDisplayOnly = 34340,
        kIdOthersNotDisplayed = 34341,
        kIdAddPaper = 34342,
        kIdAddLayout = 34344,
        kIdChangeLayout = 34347,
        kIdShowDrawingTable = 39533,
    };
    static constexpr unsigned kItemMenu = 201;
    static constexpr unsigned kRootMenu = 229;
    // The position of the entries for all other drawings in both menus.
    static constexpr int kOthersPosition = 3;

    explicit CDrawingCommandTreeCtrl(QWidget* parent = nullptr);
    ~CDrawingCommandTreeCtrl() override;

    // The manager through which tabs open and commands start; not owned.
    void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }
    // Runs a drawing command; false for ids the tree does not handle.
    bool OnDrawingCommand(unsigned id);
    // The context menu for the target item, as it would show.
    platform::MenuDescription BuildContextMenu() const;
    bool IsRootItem(const QTreeWidgetItem* item) const;
    // A part drawing, or a paper while another paper remains.
    bool CanDeleteTarget() const;
    // The add-layout command places the target part drawing.
    bool CanAddLayout() const { return GetTargetKind() == kKindPartDrawing; }
    int GetPaperCount() const;

    QTreeWidgetItem* HitTestDrop(const QPoint& point, int& zone) const override;

Q_SIGNALS:
    // A command for the owner to run after the current input (Delete, a
    // double click on a name).
    void CommandPosted(unsigned id);
    // A drawing was added from the tree and is selected: its properties.
    void DrawingAdded();

protected:
    void DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target, int zone) override;
    bool OnBeginLabelEdit(QTreeWidgetItem* item) override;
    bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;
    // A click on a picture cycles the drawing's state; a double click on a
    // name activates; Delete deletes the target (all through the owner).
    void OnIconClicked(QTreeWidgetItem* item) override;
    bool OnLabelDoubleClicked(QTreeWidgetItem* item) override;
    bool OnDeleteKey() override;
    bool TakesEditKeys() const override { return true; }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddPaper();
    void AddDrawing();
    void AddLayout();
    void ChangeLayout();
    void DeleteTarget();
    void Activate();
    void SetState(int state);
    void TogglePrintable();
    void ApplyToOthers(int state);
    void OpenOrderDialog();
    void OpenTab();
    // The new drawing's item selected and its name edited.
    void SelectAndRename(const DrawingFeatureBase* drawing);
    // The application's side of the commands; null without a manager.
    QK2Command::CommandNotifyTarget* GetFrame() const;
    void Post(unsigned id);

    CommandManager* m_commandManager = nullptr;
};
