#pragma once

#include "commands/framework/CommandBarTarget.h"
#include "platform/CommandTarget.h"

#include <QDockWidget>

class CCommandComboBox;
class CCommandToolBar;
class CommandManager;
class CommandPropertyListItem;
class CPropertyListCtrl;
class NotifyInfoBase;
struct PropertyListAlternativeNotify;
struct PropertyListNotify;
struct PropertyListNotifyHeader;

// The command bar: the recently started commands with the running one
// selected, the buttons that fit the selected input row, and one row per
// parameter of the running command (plus, while a modifier works, its rows
// below the parameter it feeds). The command manager keeps the rows in step
// with the parameters; every typed or picked value, every key the list does
// not consume and every button goes back to the manager.
class CCommandBar : public QDockWidget,
                    public QK2Command::CommandBarTarget,
                    public platform::CommandTarget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59424;
    static constexpr int kListId = 1000;
    static constexpr int kComboId = 1001;
    static constexpr int kToolBarId = 1002;

    explicit CCommandBar(QWidget* parent = nullptr);
    ~CCommandBar() override;

    // Binds the bar (its combo and the list's value history) to the manager.
    void SetCommandManager(CommandManager* manager);
    CommandManager* GetCommandManager() const { return m_commandManager; }
    // The bar takes nothing from document changes itself: the manager's
    // calls bring every change of the rows.
    void OnDocumentNotify(NotifyInfoBase* info);

    CPropertyListCtrl* GetList() const { return m_list; }
    CCommandComboBox* GetCombo() const { return m_combo; }
    CCommandToolBar* GetToolBar() const { return m_toolBar; }

    // QK2Command::CommandBarTarget
    int SetCommand(const QK2Command::CommandBase* command) override;
    int ClearCommand() override;
    int AddParameter(const QK2Command::CommandParameter* parameter) override;
    int InsertParameter(int index, const QK2Command::CommandParameter* parameter) override;
    int RemoveParameter(int index) override;
    int UpdateParameter(int index, const QK2Command::CommandParameter* parameter,
                        bool redraw) override;
    int ClearParameterValue(int index) override;
    int SelectParameter(int index) override;
    int ShowModifier(int index, const QK2Command::ParameterModifierBase* modifier) override;
    int UpdateModifierParameter(int index, const QK2Command::ParameterItemBase* item,
                                bool redraw) override;
    int SelectModifierParameter(int index) override;
    int RemoveLastModifier() override;
    int RemoveAllModifiers() override;

    // platform::CommandTarget: the bar's own commands (37101 to 37202 and
    // 34133), from its buttons and from the main window's keys.
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // The index mappings between rows and parameters; -1 when none fits.
    int GetParameterRow(int parameterIndex) const;
    int GetModifierParameterRow(int modifierIndex) const;
    int GetRowParameterIndex(int row) const;
    int GetRowModifierParameterIndex(int row) const;

Q_SIGNALS:
    // The input options button: the options dialog on its input page.
    void InputOptionsRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CommandPropertyListItem* GetRow(int row) const;
    // Deletes the rows of the modifier groups of level and deeper, the
    // header included; 0 when no such group is shown.
    int RemoveModifierRows(int level);
    // The buttons follow the selected row's item type.
    void FollowSelection();
    bool IsCommandRunning() const;
    void ResetRows();

    void OnValueEdited(PropertyListNotify& notify);
    void OnTextCommitted(PropertyListNotify& notify);
    void OnPickRowReturn(PropertyListNotify& notify);
    void OnEscapePressed(const PropertyListNotifyHeader& header);
    void OnAlternativeRequested(PropertyListAlternativeNotify& notify);
    void OnSelectionChanged(int row);

    CCommandComboBox* m_combo = nullptr;
    CCommandToolBar* m_toolBar = nullptr;
    CPropertyListCtrl* m_list = nullptr;
    CommandManager* m_commandManager = nullptr;
};
