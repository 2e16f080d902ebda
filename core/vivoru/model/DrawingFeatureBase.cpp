/*
 * Holds what the drawing types share: id, name, state bits, grid, print range, origin, an ordered
 * list of record ids and, for papers, the part layouts. Layouts live in two lists that must name
 * the same ids: m_layouts in storage order and m_layoutOrder in display order, so adding or
 * removing one touches both. Most lookups turn an id into an index first and reject id 0 by
 * exception, while an id that is not found gives -1, 0 or null. Read checks everything in locals
 * before it changes a member.
 */
#include "core/vivoru/model/DrawingFeatureBase.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/FeatureMath.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/settings/GridSetting.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace {

// True when list holds exactly the ids of held, in any order.
bool IsPermutationOf(const std::vector<RecordId>& list, const std::vector<RecordId>& held) {
    // The sizes must be compared first, because this form of std::is_permutation takes only the
    // start of the second range and expects it to be as long as the first.
    return list.size() == held.size() &&
           std::is_permutation(list.begin(), list.end(), held.begin());
}

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw std::out_of_range("drawing index out of range");
    }
}

// Only 0 throws. Negative ids pass and are left to the caller to refuse or fail to find.
void CheckRecordId(RecordId id) {
    if (id == 0) {
        throw std::out_of_range("record id 0");
    }
}

}  // namespace

// The grid pointer is set from construction on, which lets Write and IsEqual dereference it
// without a test.
DrawingFeatureBase::DrawingFeatureBase(DrawingType type)
    : m_type(type), m_grid(std::make_shared<const GridSetting>()) {}

DrawingFeatureBase::DrawingFeatureBase(const DrawingFeatureBase&) = default;
DrawingFeatureBase& DrawingFeatureBase::operator=(const DrawingFeatureBase&) = default;
DrawingFeatureBase::~DrawingFeatureBase() = default;

void DrawingFeatureBase::SetDrawingID(RecordId id) {
    const RecordId oldId = m_drawingId;
    for (PartDrawingLayout& layout : m_layouts) {
        // A layout whose paper and drawing are both this drawing follows the new id in both
        // places; others change only their paper id. Changing id 5 to 9 turns paper 5, drawing 5
        // into 9, 9, but paper 5, drawing 7 into 9, 7. The test has to come before SetPaperID,
        // which overwrites one of the ids it compares.
        if (layout.GetDrawingID() == oldId && layout.GetPaperID() == oldId) {
            layout.SetDrawingID(id);
        }
        layout.SetPaperID(id);
    }
    m_drawingId = id;
}

void DrawingFeatureBase::SetDrawingName(const QString& name) {
    m_name = name;
}

int DrawingFeatureBase::GetDrawingState() const {
    // Hidden takes precedence: a drawing that is not displayed reports hidden even if its editable
    // flag is set.
    if (IsDisplayDrawing() == 0) {
        return kDrawingStateHidden;
    }
    return IsEditableDrawing() != 0 ? kDrawingStateEditable : kDrawingStateDisplayOnly;
}

int DrawingFeatureBase::SetDrawingState(int state) {
    switch (state) {
        case kDrawingStateEditable:
            SetDisplayDrawing(1);
            SetEditableDrawing(1);
            return 1;
        case kDrawingStateDisplayOnly:
            SetDisplayDrawing(1);
            SetEditableDrawing(0);
            return 1;
        case kDrawingStateHidden:
            SetDisplayDrawing(0);
            SetEditableDrawing(0);
            return 1;
        default:
            return 0;
    }
}

void DrawingFeatureBase::SetStateBit(std::uint32_t bit, int on) {
    m_state = on != 0 ? (m_state | bit) : (m_state & ~bit);
}

void DrawingFeatureBase::SetGridSetting(const GridSetting& setting) {
    if (&setting != m_grid.get()) {
        // A new object replaces the old one instead of being written into it, so another holder of
        // the old grid keeps its values.
        m_grid = std::make_shared<const GridSetting>(setting);
    }
}

int DrawingFeatureBase::IsUserOrigin() const {
    // An origin within the point tolerance of zero counts as not set by the user.
    return m_userOrigin.IsEqual(TqGePnt2d::kOrigin, TqGe::kPointTol) ? 0 : 1;
}

int DrawingFeatureBase::SetUserOrigin(const TqGePnt2d& origin) {
    if (!origin.IsFinite()) {
        return 0;
    }
    m_userOrigin = origin;
    return 1;
}

RecordId DrawingFeatureBase::GetFeatureRecordID(int position) const {
    CheckIndex(position, m_records.size());
    return m_records[static_cast<std::size_t>(position)];
}

int DrawingFeatureBase::GetFeaturePosition(RecordId id) const {
    CheckRecordId(id);
    const auto found = std::find(m_records.begin(), m_records.end(), id);
    return found == m_records.end() ? -1 : static_cast<int>(found - m_records.begin());
}

int DrawingFeatureBase::GetNextFeaturePosition(int position) const {
    // Any negative position starts the walk at 0. The last position, or an empty list, gives -1.
    const int next = position < 0 ? 0 : position + 1;
    return next < GetFeatureListSize() ? next : -1;
}

RecordId DrawingFeatureBase::GetNextFeatureRecordID(RecordId previousId) const {
    const int position = previousId == kNoRecord ? -1 : GetFeaturePosition(previousId);
    // An unknown id must stop here: its position -1 would otherwise read as "start", and the walk
    // would begin again at the first record. For records 4, 7 the walk goes from kNoRecord to 4,
    // then 7, then kNoRecord.
    if (previousId != kNoRecord && position < 0) {
        return kNoRecord;
    }
    const int next = GetNextFeaturePosition(position);
    return next < 0 ? kNoRecord : m_records[static_cast<std::size_t>(next)];
}

int DrawingFeatureBase::InsertFeatureRecordID(RecordId id, int position) {
    CheckRecordId(id);
    if (id < 0 || GetFeaturePosition(id) >= 0) {
        return -1;
    }
    // A position outside the list means append. Inserting 9 at 1 into 4, 7 gives 4, 9, 7, and
    // inserting it at -1 or 5 gives 4, 7, 9.
    if (position < 0 || position > GetFeatureListSize()) {
        position = GetFeatureListSize();
    }
    m_records.insert(m_records.begin() + position, id);
    return position;
}

int DrawingFeatureBase::RemoveFeatureRecordID(RecordId id) {
    const int position = GetFeaturePosition(id);
    if (position < 0) {
        return 0;
    }
    m_records.erase(m_records.begin() + position);
    return 1;
}

// Can only reorder. A list that adds, drops or repeats an id is refused and the records stay as
// they are.
int DrawingFeatureBase::SetFeatureRecordIDList(const std::vector<RecordId>& ids) {
    if (!IsPermutationOf(ids, m_records)) {
        return 0;
    }
    m_records = ids;
    return 1;
}

const PartDrawingLayout* DrawingFeatureBase::GetPartLayout(int index) const {
    CheckIndex(index, m_layouts.size());
    return &m_layouts[static_cast<std::size_t>(index)];
}

// The pointer refers into the m_layouts vector, so adding or removing a layout can leave it
// dangling.
PartDrawingLayout* DrawingFeatureBase::ChangePartLayout(int index) {
    CheckIndex(index, m_layouts.size());
    return &m_layouts[static_cast<std::size_t>(index)];
}

const PartDrawingLayout* DrawingFeatureBase::GetPartLayoutByID(RecordId layoutId) const {
    const int index = PartLayoutIDToIndex(layoutId);
    return index < 0 ? nullptr : &m_layouts[static_cast<std::size_t>(index)];
}

PartDrawingLayout* DrawingFeatureBase::ChangePartLayoutByID(RecordId layoutId) {
    const int index = PartLayoutIDToIndex(layoutId);
    return index < 0 ? nullptr : &m_layouts[static_cast<std::size_t>(index)];
}

const PartDrawingLayout* DrawingFeatureBase::GetPartLayoutByName(const QString& name) const {
    for (const PartDrawingLayout& layout : m_layouts) {
        // Case is ignored, and if several names match, the first in storage order wins.
        if (layout.GetLayoutName().compare(name, Qt::CaseInsensitive) == 0) {
            return &layout;
        }
    }
    return nullptr;
}

const PartDrawingLayout* DrawingFeatureBase::FindPartLayoutByDrawingID(RecordId drawingId) const {
    for (const PartDrawingLayout& layout : m_layouts) {
        if (layout.GetDrawingID() == drawingId) {
            return &layout;
        }
    }
    return nullptr;
}

int DrawingFeatureBase::PartLayoutIDToIndex(RecordId layoutId) const {
    CheckRecordId(layoutId);
    for (std::size_t i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts[i].GetLayoutID() == layoutId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

RecordId DrawingFeatureBase::PartLayoutIndexToID(int index) const {
    return GetPartLayout(index)->GetLayoutID();
}

RecordId DrawingFeatureBase::GetPartLayoutDrawingID(int index) const {
    return GetPartLayout(index)->GetDrawingID();
}

RecordId DrawingFeatureBase::GetSelfPartLayoutID() const {
    // Without this test, layouts whose paper and drawing ids are both unset would match a drawing
    // that has no id yet.
    if (m_drawingId == kNoRecord) {
        return kNoRecord;
    }
    for (const PartDrawingLayout& layout : m_layouts) {
        if (layout.GetPaperID() == m_drawingId && layout.GetDrawingID() == m_drawingId) {
            return layout.GetLayoutID();
        }
    }
    return kNoRecord;
}

int DrawingFeatureBase::AddPartLayout(const PartDrawingLayout& layout, int orderPosition) {
    // The order of the tests matters: the layout id must be known to be above 0 before
    // PartLayoutIDToIndex, which throws on 0.
    if (!IsPaperFeature() || m_drawingId == kNoRecord || layout.GetPaperID() != m_drawingId ||
        layout.GetLayoutID() <= 0 || PartLayoutIDToIndex(layout.GetLayoutID()) >= 0) {
        return -1;
    }
    m_layouts.push_back(layout);
    const int count = static_cast<int>(m_layoutOrder.size());
    if (orderPosition < 0 || orderPosition > count) {
        orderPosition = count;
    }
    // Storage always appends; orderPosition affects the display order alone. With ids 3, 8 in both
    // lists, adding 5 at order position 1 gives order 3, 5, 8, while the returned storage index is
    // 2.
    m_layoutOrder.insert(m_layoutOrder.begin() + orderPosition, layout.GetLayoutID());
    return GetPartLayoutCount() - 1;
}

int DrawingFeatureBase::SetPartLayout(const PartDrawingLayout& layout) {
    PartDrawingLayout* stored = ChangePartLayoutByID(layout.GetLayoutID());
    if (stored == nullptr) {
        return 0;
    }
    // The caller may pass the stored layout itself, which needs no copy. After a copy the paper id
    // is set again, because the given layout may name another paper. The layout id is unchanged,
    // so the order list needs no update.
    if (stored != &layout) {
        *stored = layout;
        stored->SetPaperID(m_drawingId);
    }
    return 1;
}

int DrawingFeatureBase::RemovePartLayout(RecordId layoutId) {
    const int index = PartLayoutIDToIndex(layoutId);
    if (index < 0) {
        return 0;
    }
    m_layouts.erase(m_layouts.begin() + index);
    // Relies on each stored layout having its id in the order list; erasing at end() would be
    // undefined.
    m_layoutOrder.erase(std::find(m_layoutOrder.begin(), m_layoutOrder.end(), layoutId));
    return 1;
}

int DrawingFeatureBase::RemovePartLayoutsIf(
    const std::function<bool(const PartDrawingLayout&)>& drop) {
    std::vector<RecordId> dropped;
    std::vector<PartDrawingLayout> kept;
    // The predicate runs over all layouts before either member list changes, so it sees the
    // drawing in its full state.
    for (const PartDrawingLayout& layout : m_layouts) {
        if (drop(layout)) {
            dropped.push_back(layout.GetLayoutID());
        } else {
            kept.push_back(layout);
        }
    }
    if (dropped.empty()) {
        return 0;
    }
    // Sorted only for the binary search below. Dropping 5 from order 8, 5, 3 leaves 8, 3 and
    // returns 1.
    std::sort(dropped.begin(), dropped.end());
    std::erase_if(m_layoutOrder, [&dropped](RecordId id) {
        return std::binary_search(dropped.begin(), dropped.end(), id);
    });
    m_layouts = std::move(kept);
    return static_cast<int>(dropped.size());
}

int DrawingFeatureBase::GetPartLayoutOrder(RecordId layoutId) const {
    CheckRecordId(layoutId);
    const auto found = std::find(m_layoutOrder.begin(), m_layoutOrder.end(), layoutId);
    return found == m_layoutOrder.end() ? -1 : static_cast<int>(found - m_layoutOrder.begin());
}

int DrawingFeatureBase::SetPartLayoutOrder(RecordId layoutId, int position) {
    const int current = GetPartLayoutOrder(layoutId);
    if (current < 0) {
        return 0;
    }
    m_layoutOrder.erase(m_layoutOrder.begin() + current);
    // The position counts in the list without the moved id. Moving 3 to position 1 in 3, 5, 8
    // first leaves 5, 8 and then gives 5, 3, 8. A negative position means the front here, unlike
    // in AddPartLayout, where it means the end.
    position = std::clamp(position, 0, static_cast<int>(m_layoutOrder.size()));
    m_layoutOrder.insert(m_layoutOrder.begin() + position, layoutId);
    return 1;
}

int DrawingFeatureBase::SetPartLayoutOrderList(const std::vector<RecordId>& ids) {
    if (!IsPermutationOf(ids, m_layoutOrder)) {
        return 0;
    }
    m_layoutOrder = ids;
    return 1;
}

void DrawingFeatureBase::AssignDrawingValues(const DrawingFeatureBase& source) {
    // Equal types are required because the casts below rely on m_type to tell the real class.
    if (&source == this || source.m_type != m_type) {
        return;
    }
    std::vector<RecordId> records;
    // The drawing keeps its own records and deleted count. The assignment overwrites both members
    // with the source's, so they are set aside here and put back afterwards.
    records.swap(m_records);
    const int deletedCount = m_deletedCount;
    // Assigning through the base type would copy only the shared fields, so each case assigns as
    // the concrete class.
    switch (m_type) {
        case kDrawingPaper:
            static_cast<Paper2dFeature&>(*this) = static_cast<const Paper2dFeature&>(source);
            break;
        case kDrawingPart:
            static_cast<PartDrawing2dFeature&>(*this) =
                static_cast<const PartDrawing2dFeature&>(source);
            break;
        case kDrawingComponentDefine:
            static_cast<DrawComponent2dFeatureDefine&>(*this) =
                static_cast<const DrawComponent2dFeatureDefine&>(source);
            break;
    }
    m_records.swap(records);
    m_deletedCount = deletedCount;
}

// The record list is not part of this data; DrawComponent2dFeatureDefine, for one, writes its ids
// itself after calling this. Any change to the field order has to be made in Read as well.
void DrawingFeatureBase::Write(DocumentWriter& writer) const {
    writer.WriteInt32(m_type);
    writer.WriteInt32(m_drawingId);
    writer.WriteString(m_name);
    writer.WriteUInt32(m_state);
    // Room for a drawing without a grid of its own, which later formats may
    // write; every drawing has one now.
    writer.WriteBool(true);
    m_grid->Write(writer);
    writer.WriteBox(m_printRange);
    writer.WritePoint(m_userOrigin);
    writer.WriteCount(m_layouts.size());
    for (const PartDrawingLayout& layout : m_layouts) {
        layout.Write(writer);
    }
    writer.WriteIds(m_layoutOrder);
}

void DrawingFeatureBase::Read(DocumentReader& reader) {
    // The object already has its type, so the stored one is checked against it and not taken over.
    reader.Require(reader.ReadInt32() == m_type);
    const RecordId id = reader.ReadInt32();
    reader.Require(id > 0);
    const QString name = reader.ReadString();
    const std::uint32_t state = reader.ReadUInt32();
    // Any bit outside the three known flags refuses the data.
    reader.Require((state & ~(kDrawingDisplayed | kDrawingEditable | kDrawingPrintable)) == 0);
    auto grid = std::make_shared<GridSetting>();
    // When the flag is false, the default grid made above stays in use, so the pointer is never
    // null.
    if (reader.ReadBool()) {
        grid->Read(reader);
    }
    const TqGeBndBox2d printRange = reader.ReadBox();
    const TqGePnt2d userOrigin = reader.ReadPoint();
    // Three ids, a name count, origin, scales, flags and angle: 83 bytes.
    const std::size_t layoutCount = reader.ReadCount(83);
    reader.Require(layoutCount == 0 || IsPaperFeature());
    std::vector<PartDrawingLayout> layouts;
    std::vector<RecordId> layoutIds;
    for (std::size_t i = 0; i < layoutCount; ++i) {
        PartDrawingLayout layout;
        layout.Read(reader);
        // Keeps the rule AddPartLayout enforces: a paper holds only layouts that name it as their
        // paper.
        reader.Require(layout.GetPaperID() == id);
        layoutIds.push_back(layout.GetLayoutID());
        layouts.push_back(std::move(layout));
    }
    std::vector<RecordId> order;
    reader.ReadIds(order);
    // Sorted copies keep the checks linear-logarithmic on large inputs.
    std::vector<RecordId> sortedIds = layoutIds;
    std::vector<RecordId> sortedOrder = order;
    std::sort(sortedIds.begin(), sortedIds.end());
    std::sort(sortedOrder.begin(), sortedOrder.end());
    reader.Require(std::adjacent_find(sortedIds.begin(), sortedIds.end()) == sortedIds.end());
    // With the layout ids known to be unique, equal sorted lists prove that the order names each
    // layout exactly once. RemovePartLayout depends on this.
    reader.Require(sortedOrder == sortedIds);
    // Members change only from here on, after the last check, so refused input leaves the drawing
    // as it was. The record list is not touched.
    m_drawingId = id;
    m_name = name;
    m_state = state;
    m_grid = std::move(grid);
    m_printRange = printRange;
    m_userOrigin = userOrigin;
    m_layouts = std::move(layouts);
    m_layoutOrder = std::move(order);
}

bool DrawingFeatureBase::IsEqual(const DrawingFeatureBase& other) const {
    // The exact type is compared first, so a paper never equals a part drawing with the same base
    // values. Grids are compared by value because equal drawings may hold separate objects, and
    // the deleted count is left out.
    return typeid(*this) == typeid(other) && m_drawingId == other.m_drawingId &&
           m_type == other.m_type && m_name == other.m_name && m_state == other.m_state &&
           *m_grid == *other.m_grid && m_printRange == other.m_printRange &&
           m_userOrigin == other.m_userOrigin && m_records == other.m_records &&
           m_layouts == other.m_layouts && m_layoutOrder == other.m_layoutOrder;
}
