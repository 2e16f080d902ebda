#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>

class CUserDefinedHatchPatternListCtrl;
class Draw2dDocument;
class QAction;
class QMenu;
class QListWidgetItem;
class QPushButton;

// The document's user hatch patterns with thumbnails: new line patterns,
// editing, renaming in place, duplicating and deleting. Every change goes
// to the document at once; the opener brackets the whole run in one undo
// step, so Cancel keeps what was done.
class CHatchPatternTableDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 527;
    static constexpr int kIdList = 2300;
    static constexpr int kIdNew = 2496;
    static constexpr int kIdEdit = 2501;
    static constexpr int kIdDelete = 2499;
    static constexpr int kIdDuplicate = 2421;
    static constexpr int kIdHatchSetting = 2522;
    // The commands of the new-pattern menu.
    static constexpr int kIdNewLinePattern = 39542;
    static constexpr int kIdNewShapePattern = 39543;
    // The answer of the hatch setting button.
    static constexpr int kResultHatchSetting = 100;
    // What the opener runs after the dialog: a new pattern from shapes.
    static constexpr unsigned kShapePatternCommandId = 33574;

    explicit CHatchPatternTableDialog(QWidget* parent = nullptr);
    ~CHatchPatternTableDialog() override;

    Draw2dDocument* m_document = nullptr;
    RecordId m_initialPatternId = -1;

    // platform::kIdOk, kIdCancel or kResultHatchSetting.
    int DoModal();
    // The command the opener is to run once the dialog is closed; 0 none.
    unsigned GetCommandToPost() const { return m_commandToPost; }
    // The default name of a new line pattern, one no item has.
    QString MakeNewPatternName() const;

    CUserDefinedHatchPatternListCtrl* GetList() const { return m_list; }
    QMenu* GetNewMenu() const { return m_newMenu; }

    void OnEdit();
    void OnDelete();
    void OnDuplicate();
    void OnNewPattern(int command);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();
    void UpdateButtons();
    void OnItemRenamed(QListWidgetItem* item);
    void AppendAndSelect(RecordId id);

    bool m_initialised = false;
    unsigned m_commandToPost = 0;
    CUserDefinedHatchPatternListCtrl* m_list = nullptr;
    QMenu* m_newMenu = nullptr;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_duplicateButton = nullptr;
};
