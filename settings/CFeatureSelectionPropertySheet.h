#pragma once

#include "core/vivoru/selection/SelectionFilter.h"

#include <QDialog>

#include <memory>

class CFeatureSelectionAttributePropertyPage;
class CFeatureSelectionColorPropertyPage;
class CFeatureSelectionDrawingPropertyPage;
class CFeatureSelectionFeaturePropertyPage;
class CFeatureSelectionLayerPropertyPage;
class CFeatureSelectionLineTypePropertyPage;
class CFeatureSelectionLineWidthPropertyPage;
class CFeatureSelectionPageBase;
class Draw2dDocument;
class QCheckBox;
class QTabWidget;

// The sheet in which the user composes a selection filter: which feature
// kinds, layers, drawings, colours, line types, line widths and attributes
// may be picked. It edits a filter by value and never touches the
// document's own one: the caller reads the choices after a confirmed run.
// A tab ends in " *" while its page restricts anything.
class CFeatureSelectionPropertySheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdEnable = 2457;
    static constexpr int kPageCount = 7;

    // The start page has no visible effect: the sheet opens on its first
    // page.
    CFeatureSelectionPropertySheet(const QString& caption, QWidget* parent, int startPage);
    ~CFeatureSelectionPropertySheet() override;

    // Non-zero before the run: the sheet offers the filter's on/off switch.
    int m_showCheckBox = 0;

    // The document whose layers, drawings and tables the pages list; set it
    // before the run.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    // Loads the pages from filter, its on/off mode included. 1.
    int SetSelectionFilter(const SelectionFilter& filter);
    // Builds the switch and the tab marks, and shows the first page (once).
    void InitDialog();
    // platform::kIdOk when the user confirmed, else kIdCancel.
    int DoModal();
    // Writes the pages' choices into filter: its mode (on when the sheet's
    // flag is), then the seven sub-filters. 0 for null, else 1.
    int GetSelectionFilter(SelectionFilter* filter) const;

    QTabWidget* GetPages() const { return m_pages; }
    CFeatureSelectionPageBase* GetPage(int index) const;
    QCheckBox* GetEnableCheckBox() const { return m_enable; }
    int GetFilterMode() const { return m_filterMode; }

    void accept() override;

private:
    void UpdateTabMark(int index, bool marked);

    Draw2dDocument* m_document = nullptr;
    // Mirrors the check box; becomes the filter's mode.
    int m_filterMode = 0;
    std::unique_ptr<CFeatureSelectionFeaturePropertyPage> m_featurePage;
    std::unique_ptr<CFeatureSelectionLayerPropertyPage> m_layerPage;
    std::unique_ptr<CFeatureSelectionDrawingPropertyPage> m_drawingPage;
    std::unique_ptr<CFeatureSelectionColorPropertyPage> m_colorPage;
    std::unique_ptr<CFeatureSelectionLineTypePropertyPage> m_lineTypePage;
    std::unique_ptr<CFeatureSelectionLineWidthPropertyPage> m_lineWidthPage;
    std::unique_ptr<CFeatureSelectionAttributePropertyPage> m_attributePage;
    QTabWidget* m_pages = nullptr;
    QCheckBox* m_enable = nullptr;
    int m_currentPage = -1;
    bool m_initialized = false;
};
