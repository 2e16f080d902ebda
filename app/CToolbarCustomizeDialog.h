#pragma once

#include "platform/ToolBarCustomizeMode.h"

#include <QDialog>

#include <optional>

class CMainFrame;
class QComboBox;
class QListWidget;
class QToolBar;

// The toolbar customisation: for the toolbar chosen, add, remove and order
// its buttons, make new user toolbars and reset a toolbar to the program's
// buttons. Every change goes to the toolbar at once; the frame stores the
// buttons with the window layout. While the dialog shows, the toolbars are
// in customise mode.
class CToolbarCustomizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit CToolbarCustomizeDialog(CMainFrame* frame);
    ~CToolbarCustomizeDialog() override;

    QComboBox* GetToolBarList() const { return m_toolBars; }
    QListWidget* GetButtonList() const { return m_buttons; }
    QListWidget* GetCommandList() const { return m_commands; }
    // The picture of the chosen button: its command's own first, then the
    // user toolbar images.
    QComboBox* GetPictureList() const { return m_pictures; }
    QToolBar* GetCurrentToolBar() const;

    // What the dialog's buttons do, for the chosen toolbar and rows.
    void AddCommand();
    void RemoveButton();
    void MoveButton(int step);
    void AddSeparator();
    void NewToolBar();
    void ResetToolBar();
    // The chosen button shows the picture of that row of the picture list.
    void SetButtonPicture(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillToolBars(QToolBar* current);
    void FillButtons(int row);
    void Apply(const std::vector<unsigned>& ids, int row);
    void FillPictures();

    CMainFrame* m_frame;
    QComboBox* m_toolBars;
    QListWidget* m_buttons;
    QListWidget* m_commands;
    QComboBox* m_pictures;
    std::optional<platform::ToolBarCustomizeMode::Scope> m_customizing;
};
