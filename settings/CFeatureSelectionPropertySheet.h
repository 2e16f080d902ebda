#pragma once

#include "core/vivoru/selection/SelectionFilter.h"

#include <QDialog>

class Draw2dDocument;
class QTabWidget;

// The sheet in which the user composes a selection filter: which feature
// kinds, layers, drawings, colours, line types, line widths and attributes
// may be picked. It edits a filter by value and never touches the
// document's own one: the caller reads the choices after a confirmed run.
//
// The filter pages come with the setting dialogs; until then the sheet
// holds one page that says so, and confirming it gives a filter that
// admits everything.
class CFeatureSelectionPropertySheet : public QDialog {
    Q_OBJECT

public:
    // The start page has no visible effect: the sheet opens on its first
    // page.
    CFeatureSelectionPropertySheet(const QString& caption, QWidget* parent, int startPage);
    ~CFeatureSelectionPropertySheet() override;

    // The document whose layers, drawings and tables the pages list; set it
    // before the run.
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    Draw2dDocument* GetDocument() const { return m_document; }
    // Loads the pages from filter, its on/off mode included. 1.
    int SetSelectionFilter(const SelectionFilter& filter);
    // platform::kIdOk when the user confirmed, else kIdCancel.
    int DoModal();
    // Writes the pages' choices into filter: its mode (on when the sheet's
    // flag is), then the seven sub-filters. 0 for null, else 1.
    int GetSelectionFilter(SelectionFilter* filter) const;

    QTabWidget* GetPages() const { return m_pages; }

private:
    Draw2dDocument* m_document = nullptr;
    // Mirrors the check box; becomes the filter's mode.
    int m_filterMode = 0;
    // What the pages hold: what they were loaded with until they come.
    SelectionFilter m_choices;
    QTabWidget* m_pages = nullptr;
};
