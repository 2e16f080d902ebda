#pragma once

#include "panels/CRecordTableView.h"

#include <vector>

class CLayerListCtrl;
class CLayerPreviewWnd;
class Draw2dDocument;
class LayerTableViewSetting;
class NotifyInfoBase;
class QComboBox;
class QLabel;
class QToolButton;

// The layer table: the layers of one group as a table or as thumbnails of
// their content, with the layer commands working on every selected row.
// Each command is one undo step; the rows follow the document's layer
// records, whoever made the change.
class CLayerTableView : public CRecordTableView {
    Q_OBJECT

public:
    // The layer commands are the layer panel's (CLayerCommandTreeCtrl::Command);
    // these are the table's own besides the arrangements.
    enum Command : unsigned {
        kIdUpOneLevel = 39488,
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
    void OnDocumentUpdated(NotifyInfoBase* info);

    bool OnCommand(unsigned id) override;
    bool IsCommandEnabled(unsigned id) const override;
    bool IsCommandChecked(unsigned id) const override;
    QMenu* CreateContextMenu(bool rowMenu, QWidget* parent) override;

    CLayerListCtrl* GetList() const { return m_list; }
    CLayerPreviewWnd* GetPreview() const { return m_preview; }
    QComboBox* GetGroupCombo() const { return m_groupCombo; }

protected:
    bool IsCommandCheckable(unsigned id) const override;
    void UpdatePreview() override;
    void OnViewModeChanged() override;
    void OnThumbnailModeChanged() override;

private:
    void FillGroupCombo();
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

    LayerTableViewSetting* m_setting;
    Draw2dDocument* m_document = nullptr;
    RecordId m_group = 0;
    RecordId m_drawingId = kNoRecord;
    QLabel* m_label = nullptr;
    QComboBox* m_groupCombo = nullptr;
    QToolButton* m_drawingButton = nullptr;
    QMenu* m_drawingMenu = nullptr;
    CLayerListCtrl* m_list = nullptr;
    CLayerPreviewWnd* m_preview = nullptr;
};
