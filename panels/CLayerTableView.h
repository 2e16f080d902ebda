#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QWidget>

#include <vector>

class CLayerListCtrl;
class CLayerPreviewWnd;
class Draw2dDocument;
class LayerTableViewSetting;
class NotifyInfoBase;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

// The layer table: the layers of one group as a table or as thumbnails of
// their content, with the layer commands working on every selected row.
// Each command is one undo step; the rows follow the document's layer
// records, whoever made the change.
class CLayerTableView : public QWidget {
    Q_OBJECT

public:
    // The layer commands are the layer panel's (CLayerCommandTreeCtrl::Command);
    // these are the table's own.
    enum Command : unsigned {
        kIdViewList = 39482,
        kIdViewThumbnails = 39483,
        kIdViewStrip = 39484,
        kIdThumbnailMode1 = 39486,
        kIdThumbnailMode2 = 39487,
        kIdUpOneLevel = 39488,
        kIdNextViewMode = 39489,
        kIdDrawingMenu = 39490,
        kIdDrawingFirst = 39491,
        kIdDrawingLast = 39510,
    };

    // setting: the program-wide view setting (not owned; may be null).
    explicit CLayerTableView(LayerTableViewSetting* setting, QWidget* parent = nullptr);
    ~CLayerTableView() override;

    // Binds the document and shows the group holding its current layer.
    void OnInitialUpdate(Draw2dDocument* document, RecordId drawingId);
    Draw2dDocument* GetDocument() const { return m_document; }

    void SetDrawingId(RecordId id);
    RecordId GetDrawingId() const { return m_drawingId; }
    void SetThumbnailBackColor(ColorRef color);
    bool ShowLayerGroup(RecordId groupId);
    RecordId GetShownGroup() const { return m_group; }
    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    void SetThumbnailMode(int mode);
    int GetThumbnailMode() const { return m_thumbnailMode; }
    void OnDocumentUpdated(NotifyInfoBase* info);

    // Runs a command of the table; false for ids it does not know.
    bool OnCommand(unsigned id);
    // Whether the command can run now, and whether it shows checked.
    bool IsCommandEnabled(unsigned id) const;
    bool IsCommandChecked(unsigned id) const;
    // The row menu (a row is selected) or the list menu, states refreshed.
    QMenu* CreateContextMenu(bool rowMenu, QWidget* parent);

    CLayerListCtrl* GetList() const { return m_list; }
    CLayerPreviewWnd* GetPreview() const { return m_preview; }
    QComboBox* GetGroupCombo() const { return m_groupCombo; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QAction* GetAction(unsigned id) const;

Q_SIGNALS:
    // The selection's properties are wanted in the property bar.
    void PropertiesRequested(const std::vector<RecordId>& ids, bool show);

private:
    QAction* AddAction(unsigned id, QToolBar* bar);
    void FillGroupCombo();
    void UpdateActions();
    void UpdatePreview();
    void OnSelectionChanged();
    // The selected layers and the layers inside selected groups.
    std::vector<RecordId> GetCoveredLayers() const;
    int CountCoveredLayers() const;
    void NewEntry(bool group);
    void DeleteSelection();
    void SetStateOfRows(const std::vector<int>& rows, int state);
    void SetFlagOfRows(const std::vector<int>& rows, bool hide, int value);
    void ToggleFlag(bool hide);
    void ApplyToOthers(unsigned id);
    void MoveSelection(RecordId target, int position);
    void Rename(int row, const QString& text);
    // The rows a click on row acts on: the selection when it holds row.
    std::vector<int> GetClickRows(int row) const;
    void Relayout();

    LayerTableViewSetting* m_setting;
    Draw2dDocument* m_document = nullptr;
    RecordId m_group = 0;
    RecordId m_drawingId = kNoRecord;
    int m_viewMode = 0;
    int m_thumbnailMode = 2;
    QLabel* m_label = nullptr;
    QComboBox* m_groupCombo = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_drawingButton = nullptr;
    QMenu* m_drawingMenu = nullptr;
    CLayerListCtrl* m_list = nullptr;
    CLayerPreviewWnd* m_preview = nullptr;
    std::vector<QAction*> m_actions;
};
