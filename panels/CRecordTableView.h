#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QWidget>

#include <initializer_list>
#include <vector>

class CRecordListCtrl;
class CRecordPreviewWnd;
class NotifyInfoBase;
class QAction;
class QLayout;
class QMenu;
class QToolBar;

// What the layer table and the drawing table share: a record list in three
// arrangements (a table, thumbnails, a strip below a large preview), the
// actions of their commands with their enabled and checked states, and the
// commands that switch the arrangement and the thumbnail drawing.
class CRecordTableView : public QWidget {
    Q_OBJECT

public:
    enum ArrangementCommand : unsigned {
        kIdViewList = 39482,
        kIdViewThumbnails = 39483,
        kIdViewStrip = 39484,
        kIdViewReserved = 39485,
        kIdThumbnailMode1 = 39486,
        kIdThumbnailMode2 = 39487,
        kIdNextViewMode = 39489,
    };

    ~CRecordTableView() override;

    // 0 list, 1 thumbnails, 2 strip with preview.
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    // 1 quick, 2 full.
    void SetThumbnailMode(int mode);
    int GetThumbnailMode() const { return m_thumbnailMode; }

    // Runs a command of the table; false for ids it does not know.
    virtual bool OnCommand(unsigned id) = 0;
    // Whether the command can run now, and whether it shows checked.
    virtual bool IsCommandEnabled(unsigned id) const = 0;
    virtual bool IsCommandChecked(unsigned id) const = 0;
    // The row menu (a row is selected) or the list menu, states refreshed.
    virtual QMenu* CreateContextMenu(bool rowMenu, QWidget* parent) = 0;

    QToolBar* GetToolBar() const { return m_toolBar; }
    QAction* GetAction(unsigned id) const;

Q_SIGNALS:
    // The selection's properties are wanted in the property bar.
    void PropertiesRequested(const std::vector<RecordId>& ids, bool show);

protected:
    explicit CRecordTableView(QWidget* parent);

    // Lays out the top row above the preview and the list; the view owns
    // the widgets as their parent. The list's context menu opens here.
    void SetParts(QLayout* top, CRecordListCtrl* list, CRecordPreviewWnd* preview);
    // The action of a command whose texts are string textId.
    QAction* AddAction(unsigned id, unsigned textId, QToolBar* bar);
    void UpdateActions();
    virtual bool IsCommandCheckable(unsigned id) const = 0;
    virtual void UpdatePreview() = 0;
    // Hooks after the mode changed and before the list shows it.
    virtual void OnViewModeChanged();
    virtual void OnThumbnailModeChanged();

    // The rows a click on row acts on: the selection when it holds row.
    std::vector<int> GetClickRows(int row) const;
    std::vector<RecordId> GetRowIds(const std::vector<int>& rows) const;
    bool IsArrangementCommand(unsigned id) const;
    bool IsArrangementChecked(unsigned id) const;
    void RunArrangementCommand(unsigned id);
    // Content changes: thumbnails and the preview are made again, feature
    // counts counted again. False for records of other kinds.
    bool OnContentChanged(const NotifyInfoBase& info);
    // Opens the name edit box on the row.
    void StartRename(int row);
    // The commands, then a separator.
    void AddMenuGroup(QMenu* menu, std::initializer_list<unsigned> ids) const;
    void AddArrangementMenu(QMenu* menu) const;

    int m_viewMode = 0;
    int m_thumbnailMode = 2;
    QToolBar* m_toolBar = nullptr;

private:
    void Relayout();

    CRecordListCtrl* m_recordList = nullptr;
    CRecordPreviewWnd* m_recordPreview = nullptr;
    std::vector<QAction*> m_actions;
};
