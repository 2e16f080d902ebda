#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QListWidget>

class Draw2dDocument;
class HatchPatternBase;

// The user hatch patterns of one document as thumbnails with their names.
// Each item keeps its own copy of its pattern, which goes with the item;
// the document's patterns are never touched here.
class CUserDefinedHatchPatternListCtrl : public QListWidget {
    Q_OBJECT

public:
    explicit CUserDefinedHatchPatternListCtrl(QWidget* parent = nullptr);
    ~CUserDefinedHatchPatternListCtrl() override;

    // The layer stands for the numbers 0 (by layer) of the patterns.
    void SetDocument(const Draw2dDocument* document, RecordId layerId);
    // False and nothing changed unless both are above 0.
    bool SetThumbnailSize(int width, int height);
    QSize GetThumbnailSize() const { return {m_thumbnailWidth, m_thumbnailHeight}; }

    // An item per pattern of the document's table, in its order; false
    // without a document.
    bool FillPatterns();
    // Appends an item with a copy of pattern; its index.
    int AddPattern(const HatchPatternBase& pattern);
    // The item's copy, null for no such item.
    const HatchPatternBase* GetItemPattern(int index) const;
    // New thumbnail, name and copy for the item; false for no such item.
    bool ReplacePattern(int index, const HatchPatternBase& pattern);
    RecordId GetSelectedPatternID() const;
    // False for an empty list; -1 clears the selection; otherwise the first
    // item of the id is selected, focused and shown (false when none has it).
    bool SelectPatternID(RecordId id);
    RecordId GetItemPatternID(int index) const;
    int GetSelectedIndex() const;
    // Takes the item away together with its copy.
    void DeleteItem(int index);
    // Selects, focuses and shows the item.
    void SelectIndex(int index);

private:
    QIcon MakeIcon(const HatchPatternBase& pattern) const;
    void UpdateGrid();

    const Draw2dDocument* m_document = nullptr;
    RecordId m_layerId = -1;
    int m_thumbnailWidth = 64;
    int m_thumbnailHeight = 64;
};
