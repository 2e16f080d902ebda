#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DocumentReader;
class DocumentWriter;
class GridSetting;

enum DrawingType : int {
    kDrawingPaper = 1,
    kDrawingPart = 2,
    kDrawingComponentDefine = 3,
};

// Bits of the drawing state word.
constexpr std::uint32_t kDrawingDisplayed = 2;
constexpr std::uint32_t kDrawingEditable = 4;
constexpr std::uint32_t kDrawingPrintable = 8;

// The drawing state value the panels show, mapped onto the state word.
enum DrawingState : int {
    kDrawingStateEditable = 0,     // displayed and editable
    kDrawingStateDisplayOnly = 1,  // displayed, not editable
    kDrawingStateHidden = 2,
};

// A drawing: a paper, a part drawing or a component definition. It holds the
// record ids of its features in position (drawing) order; the feature values
// live in the document's record table. Papers also hold part layouts, each
// placing a drawing on the paper, in index (creation) order and in a separate
// display order. The document assigns ids and keeps names unique.
class VIVORU_API DrawingFeatureBase {
public:
    virtual ~DrawingFeatureBase();

    virtual std::unique_ptr<DrawingFeatureBase> CopyObject() const = 0;

    // The drawing's own values in the document stream: type, id, name, state,
    // grid, print range, user origin, part layouts and their order. Not the
    // records: the document writes them with their features and hands them
    // back through InsertFeatureRecordID. Read refuses another type, an id
    // not above 0, state bits other than 2, 4 and 8, layouts on a drawing
    // that is no paper or not lying on it, layout ids not above 0 or
    // repeated, and an order that is not a permutation of the layout ids; it
    // keeps the drawing unless it succeeds.
    virtual void Write(DocumentWriter& writer) const;
    virtual void Read(DocumentReader& reader);

    // Same class and equal values: the base's and each kind's own, the
    // records in order and the layouts by index.
    virtual bool IsEqual(const DrawingFeatureBase& other) const;

    RecordId GetDrawingID() const { return m_drawingId; }
    // Layouts that lie on this drawing follow the new id, the paper's own
    // layout on both of its ids.
    void SetDrawingID(RecordId id);
    DrawingType GetDrawingType() const { return m_type; }
    bool IsPaperFeature() const { return m_type == kDrawingPaper; }
    bool IsPartFeature() const { return m_type == kDrawingPart; }
    bool IsDrawComponentDefine() const { return m_type == kDrawingComponentDefine; }

    QString GetDrawingName() const { return m_name; }
    virtual void SetDrawingName(const QString& name);

    std::uint32_t GetStateFlags() const { return m_state; }
    void SetStateFlags(std::uint32_t flags) { m_state = flags; }
    int IsDisplayDrawing() const { return (m_state & kDrawingDisplayed) != 0 ? 1 : 0; }
    int IsEditableDrawing() const { return (m_state & kDrawingEditable) != 0 ? 1 : 0; }
    int IsPrintable() const { return (m_state & kDrawingPrintable) != 0 ? 1 : 0; }
    void SetDisplayDrawing(int display) { SetStateBit(kDrawingDisplayed, display); }
    void SetEditableDrawing(int editable) { SetStateBit(kDrawingEditable, editable); }
    void SetPrintable(int printable) { SetStateBit(kDrawingPrintable, printable); }
    // A DrawingState. Not displayed is hidden whatever the editable bit says.
    int GetDrawingState() const;
    // Refuses values outside DrawingState; keeps the printable bit.
    int SetDrawingState(int state);

    // Never null: every drawing has a grid.
    const GridSetting* GetGridSetting() const { return m_grid.get(); }
    void SetGridSetting(const GridSetting& setting);

    // Void until the user sets one.
    const TqGeBndBox2d& GetPrintRange() const { return m_printRange; }
    void SetPrintRange(const TqGeBndBox2d& box) { m_printRange = box; }

    virtual const TqGePnt2d& GetUserOrigin() const { return m_userOrigin; }
    // 1 when the user origin lies more than 1e-7 from (0, 0).
    virtual int IsUserOrigin() const;
    // Refuses a point that is not finite.
    int SetUserOrigin(const TqGePnt2d& origin);

    // Features by position. Positions run 0..count-1; out of range throws
    // std::out_of_range, as does record id 0.
    // Live records. The record list also keeps records deleted while an undo
    // step can restore them (the document skips them; positions count them).
    int GetFeatureCount() const { return static_cast<int>(m_records.size()) - m_deletedCount; }
    int GetFeatureListSize() const { return static_cast<int>(m_records.size()); }
    // Kept by the document as it deletes and restores records.
    void AdjustDeletedFeatureCount(int delta) { m_deletedCount += delta; }
    // The document's own list edits: it knows its ids are unique, so these
    // skip the searches of the checked forms above.
    void AppendFeatureRecordID(RecordId id) { m_records.push_back(id); }
    // Room for count more records, so that a long list read in is not
    // grown (and its old buffers left behind) on the way.
    void ReserveFeatureRecordIDs(std::size_t count) { m_records.reserve(m_records.size() + count); }
    void ReplaceFeatureRecordIDs(std::vector<RecordId> ids, int deletedCount) {
        m_records = std::move(ids);
        m_deletedCount = deletedCount;
    }
    // Every value of source (a drawing of the same class) but the record list.
    void AssignDrawingValues(const DrawingFeatureBase& source);
    RecordId GetFeatureRecordID(int position) const;
    const std::vector<RecordId>& GetFeatureRecordIDList() const { return m_records; }
    // -1 when the record is not in this drawing.
    int GetFeaturePosition(RecordId id) const;
    // The position after position (-1 starts), -1 after the last.
    int GetNextFeaturePosition(int position) const;
    // The record after previousId in position order (-1 starts), -1 after the
    // last or for a record not in this drawing.
    RecordId GetNextFeatureRecordID(RecordId previousId) const;
    // Inserts at position (-1 or count appends); answers the position, or -1
    // for a negative id or one already held.
    int InsertFeatureRecordID(RecordId id, int position = -1);
    // 0 when the record is not held.
    int RemoveFeatureRecordID(RecordId id);
    // Reorders the records; refuses (0) a list that is not a permutation of
    // the held ones.
    int SetFeatureRecordIDList(const std::vector<RecordId>& ids);
    void RemoveAllFeatureRecordIDs() {
        m_records.clear();
        m_deletedCount = 0;
    }

    // Part layouts by index (creation order). Index out of range throws
    // std::out_of_range.
    int GetPartLayoutCount() const { return static_cast<int>(m_layouts.size()); }
    const PartDrawingLayout* GetPartLayout(int index) const;
    PartDrawingLayout* ChangePartLayout(int index);
    // Null when no layout has the id.
    const PartDrawingLayout* GetPartLayoutByID(RecordId layoutId) const;
    PartDrawingLayout* ChangePartLayoutByID(RecordId layoutId);
    // Case-insensitive, as the document compares names; null when none.
    const PartDrawingLayout* GetPartLayoutByName(const QString& name) const;
    // The first layout in index order that shows the drawing; null when none.
    const PartDrawingLayout* FindPartLayoutByDrawingID(RecordId drawingId) const;
    int PartLayoutIDToIndex(RecordId layoutId) const;
    RecordId PartLayoutIndexToID(int index) const;
    RecordId GetPartLayoutDrawingID(int index) const;
    // The layout whose paper id and drawing id are this drawing's; -1 when
    // there is none (part drawings and definitions never have one).
    RecordId GetSelfPartLayoutID() const;

    // Adds a copy of the layout, inserted into the display order at
    // orderPosition (-1 or past the end appends). Refuses (-1) unless this is a
    // paper, the layout lies on it (paper id == drawing id of this) and its id
    // is positive and new. Answers the layout's index.
    int AddPartLayout(const PartDrawingLayout& layout, int orderPosition = -1);
    // Replaces the layout of the same id; the id, paper id and order stay.
    // 0 when there is no such layout.
    int SetPartLayout(const PartDrawingLayout& layout);
    int RemovePartLayout(RecordId layoutId);
    // Removes every layout drop answers true for, in one pass over the
    // layouts however many go; answers how many were removed.
    int RemovePartLayoutsIf(const std::function<bool(const PartDrawingLayout&)>& drop);

    // Display order of the layouts, first drawn first.
    const std::vector<RecordId>& GetPartLayoutOrderList() const { return m_layoutOrder; }
    // -1 when no layout has the id.
    int GetPartLayoutOrder(RecordId layoutId) const;
    // Moves the layout to position (clamped); 0 when no layout has the id.
    int SetPartLayoutOrder(RecordId layoutId, int position);
    // Refuses (0) a list that is not a permutation of the layout ids.
    int SetPartLayoutOrderList(const std::vector<RecordId>& ids);

protected:
    explicit DrawingFeatureBase(DrawingType type);
    DrawingFeatureBase(const DrawingFeatureBase&);
    DrawingFeatureBase& operator=(const DrawingFeatureBase&);

    // For readers that have checked the ids (positive, none repeated).
    void SetCheckedFeatureRecordIDList(std::vector<RecordId> ids) { m_records = std::move(ids); }

private:
    void SetStateBit(std::uint32_t bit, int on);

    RecordId m_drawingId = kNoRecord;
    DrawingType m_type;
    QString m_name;
    std::uint32_t m_state = kDrawingDisplayed | kDrawingEditable | kDrawingPrintable;
    // Copy-on-write: copies of a drawing (undo, clipboard) share the grid.
    std::shared_ptr<const GridSetting> m_grid;
    TqGeBndBox2d m_printRange;
    TqGePnt2d m_userOrigin;
    std::vector<RecordId> m_records;
    int m_deletedCount = 0;
    std::vector<PartDrawingLayout> m_layouts;
    std::vector<RecordId> m_layoutOrder;
};
