#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

class DocumentReader;
class DocumentWriter;

// What a tab shows. Drawing-table tabs (3) are never saved.
enum ViewType : int {
    kViewTypePaper = 0,
    kViewTypePartDrawing = 1,
    kViewTypeLayerTable = 2,
    kViewTypeDrawingTable = 3,
    kViewTypeComponentEditor = 4,
};

// The document's saved tab list: entries {view type, id} in tab order and the
// index of the current entry (-1 none). The id is the drawing's record id for
// papers and part drawings, the shown drawing (-1 none) for the layer table,
// the definition's component id for the component editor.
class VIVORU_API DrawViewInfo {
public:
    DrawViewInfo() = default;

    int GetViewInfoCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // Returns the new entry's index.
    int AddViewInfo(int viewType, RecordId id);
    // Index accessors throw std::out_of_range outside [0, GetViewInfoCount()).
    int GetViewType(int index) const;
    RecordId GetViewID(int index) const;
    void SetViewInfo(int index, int viewType, RecordId id);
    // The current entry keeps pointing at the same entry; removing it leaves
    // no current entry.
    void DeleteViewInfo(int index);
    void DeleteAllViewInfo();

    int GetCurrentIndex() const { return m_currentIndex; }
    // -1 or an entry's index; anything else throws std::out_of_range.
    void SetCurrentIndex(int index);

    // The entries and current index in the document stream, drawing-table
    // tabs left out (the current index follows; a current drawing-table tab
    // leaves none current). Read refuses unknown view types and a current
    // index outside the entries, and keeps this list unless it succeeds. The
    // ids are references: the document removes the tabs that show nothing it
    // has, whatever the stored value.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const DrawViewInfo&) const = default;

private:
    struct Entry {
        int viewType = kViewTypePaper;
        RecordId id = kNoRecord;
        bool operator==(const Entry&) const = default;
    };

    void Check(int index) const;

    std::vector<Entry> m_entries;
    int m_currentIndex = -1;
};
