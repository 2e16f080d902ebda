// Draw2dDocument: drawings, part layouts and the active drawing.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool IsSameLayout(const PartDrawingLayout& a, const PartDrawingLayout& b) {
    if (a.GetDrawingID() != b.GetDrawingID() || a.GetLayoutName() != b.GetLayoutName() ||
        a.GetOrigin() != b.GetOrigin() || a.GetScaleNumeratorX() != b.GetScaleNumeratorX() ||
        a.GetScaleDenominatorX() != b.GetScaleDenominatorX() ||
        a.GetScaleNumeratorY() != b.GetScaleNumeratorY() ||
        a.GetScaleDenominatorY() != b.GetScaleDenominatorY() ||
        a.IsScaleYEnabled() != b.IsScaleYEnabled() || a.GetAngle() != b.GetAngle() ||
        a.IsRegionEnabled() != b.IsRegionEnabled()) {
        return false;
    }
    const Region2dFeature* ra = a.GetRegion();
    const Region2dFeature* rb = b.GetRegion();
    return (ra == nullptr) == (rb == nullptr) && (ra == nullptr || ra->IsEqual(*rb, 0.0));
}

int DrawingChangeFlags(const DrawingFeatureBase& a, const DrawingFeatureBase& b) {
    int flags = 0;
    if (a.GetDrawingName() != b.GetDrawingName()) {
        flags |= NotifyDrawingChange::kName;
    }
    if ((a.GetStateFlags() & ~kDrawingPrintable) != (b.GetStateFlags() & ~kDrawingPrintable)) {
        flags |= NotifyDrawingChange::kState;
    }
    if (a.IsPrintable() != b.IsPrintable()) {
        flags |= NotifyDrawingChange::kPrintable;
    }
    const GridSetting* ga = a.GetGridSetting();
    const GridSetting* gb = b.GetGridSetting();
    if ((ga == nullptr) != (gb == nullptr) || (ga != nullptr && !(*ga == *gb))) {
        flags |= NotifyDrawingChange::kGrid;
    }
    if (a.GetUserOrigin() != b.GetUserOrigin()) {
        flags |= NotifyDrawingChange::kUserOrigin;
    }
    const TqGeBndBox2d& pa = a.GetPrintRange();
    const TqGeBndBox2d& pb = b.GetPrintRange();
    if (pa.IsVoid() != pb.IsVoid() || (!pa.IsVoid() && (pa.GetMinPoint() != pb.GetMinPoint() ||
                                                        pa.GetMaxPoint() != pb.GetMaxPoint()))) {
        flags |= NotifyDrawingChange::kPrintRange;
    }
    if (a.IsPaperFeature() && b.IsPaperFeature()) {
        const auto& paperA = static_cast<const Paper2dFeature&>(a);
        const auto& paperB = static_cast<const Paper2dFeature&>(b);
        if (paperA.GetPaperWidth() != paperB.GetPaperWidth() ||
            paperA.GetPaperHeight() != paperB.GetPaperHeight() ||
            paperA.GetPaperSizeType() != paperB.GetPaperSizeType() ||
            paperA.GetPaperOrientation() != paperB.GetPaperOrientation() ||
            paperA.GetPrintScale() != paperB.GetPrintScale()) {
            flags |= NotifyDrawingChange::kPaper;
        }
    }
    return flags;
}

}  // namespace

DrawingFeatureBase* Draw2dDocument::FindDrawingObject(RecordId id) const {
    const auto it = m_drawings.find(id);
    return it == m_drawings.end() ? nullptr : it->second.get();
}

int Draw2dDocument::GetDrawingFeatureCount() const {
    return static_cast<int>(m_drawingOrder->size());
}

DrawingFeatureBase* Draw2dDocument::GetDrawingFeatureByIndex(int index) const {
    if (index < 0 || index >= GetDrawingFeatureCount()) {
        throw std::out_of_range("Draw2dDocument: drawing index out of range");
    }
    return FindDrawingObject((*m_drawingOrder)[static_cast<std::size_t>(index)]);
}

int Draw2dDocument::GetPaperFeatureCount() const {
    return static_cast<int>(
        std::count_if(m_drawingOrder->begin(), m_drawingOrder->end(),
                      [this](RecordId id) { return FindDrawingObject(id)->IsPaperFeature(); }));
}

Paper2dFeature* Draw2dDocument::GetPaperFeature(int index) const {
    if (index < 0) {
        return nullptr;
    }
    for (const RecordId id : *m_drawingOrder) {
        DrawingFeatureBase* drawing = FindDrawingObject(id);
        if (drawing->IsPaperFeature() && index-- == 0) {
            return static_cast<Paper2dFeature*>(drawing);
        }
    }
    return nullptr;
}

int Draw2dDocument::GetDrawingIndex(RecordId id) const {
    const auto it = std::find(m_drawingOrder->begin(), m_drawingOrder->end(), id);
    return it == m_drawingOrder->end() ? -1 : static_cast<int>(it - m_drawingOrder->begin());
}

DrawingFeatureBase* Draw2dDocument::ChangeDrawingFeature(RecordId id) const {
    CheckId(id);
    return GetDrawingIndex(id) < 0 && m_editedComponents.count(id) == 0 ? nullptr
                                                                        : FindDrawingObject(id);
}

DrawingFeatureBase* Draw2dDocument::ChangeDrawingFeature(const QString& name) const {
    return FindDrawingByName(*m_drawingOrder, name);
}

DrawingFeatureBase* Draw2dDocument::FindDrawingByName(const std::vector<RecordId>& order,
                                                      const QString& name) const {
    for (const RecordId id : order) {
        DrawingFeatureBase* drawing = FindDrawingObject(id);
        if (drawing->GetDrawingName().compare(name, Qt::CaseInsensitive) == 0) {
            return drawing;
        }
    }
    return nullptr;
}

QString Draw2dDocument::UniqueDrawingName(const QString& name, int defaultFormatId) const {
    if (!name.isEmpty() && ChangeDrawingFeature(name) == nullptr) {
        return name;
    }
    const QString format =
        name.isEmpty() ? TqLanguage::GetString(defaultFormatId) : name + QStringLiteral(" %1");
    for (int n = 1;; ++n) {
        const QString candidate = format.arg(n);
        if (ChangeDrawingFeature(candidate) == nullptr) {
            return candidate;
        }
    }
}

std::shared_ptr<const DrawingFeatureBase> Draw2dDocument::SnapshotDrawing(
    const DrawingFeatureBase& drawing) {
    std::unique_ptr<DrawingFeatureBase> copy = drawing.CopyObject();
    copy->RemoveAllFeatureRecordIDs();
    return std::shared_ptr<const DrawingFeatureBase>(std::move(copy));
}

void Draw2dDocument::SetDrawingOrderValue(std::vector<RecordId> order) {
    auto value = std::make_shared<const std::vector<RecordId>>(std::move(order));
    Record(ChangeTarget::kDrawingOrder, kNoRecord, m_drawingOrder, value, kNoRecord, kNoRecord);
    m_drawingOrder = std::move(value);
}

RecordId Draw2dDocument::AddDrawing(std::unique_ptr<DrawingFeatureBase> drawing) {
    AutoOperation operation(*this);
    const RecordId id = NewId();
    drawing->SetDrawingID(id);
    if (drawing->IsPaperFeature()) {
        static_cast<Paper2dFeature&>(*drawing).AddSelfPartLayout(NewId());
    }
    m_drawings.emplace(id, std::move(drawing));
    std::vector<RecordId> order = *m_drawingOrder;
    order.push_back(id);
    SetDrawingOrderValue(std::move(order));
    NotifyDrawing(NotifySubKind::kDrawingAdded, id, kNoRecord, kNoRecord, GetDrawingIndex(id), 0,
                  1);
    return id;
}

RecordId Draw2dDocument::AddPaperFeature(const QString& name) {
    auto paper = std::make_unique<Paper2dFeature>();
    paper->SetDrawingName(UniqueDrawingName(name, TqLanguage::kPaperNameFormat));
    return AddDrawing(std::move(paper));
}

RecordId Draw2dDocument::AddPartDrawingFeature(const QString& name) {
    auto part = std::make_unique<PartDrawing2dFeature>();
    part->SetDrawingName(UniqueDrawingName(name, TqLanguage::kPartDrawingNameFormat));
    return AddDrawing(std::move(part));
}

int Draw2dDocument::DeleteDrawingFeature(RecordId id, int notify) {
    DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr || drawing->IsDrawComponentDefine()) {
        return 0;
    }
    if (drawing->IsPaperFeature()) {
        const auto papers = std::count_if(
            m_drawingOrder->begin(), m_drawingOrder->end(),
            [this](RecordId other) { return FindDrawingObject(other)->IsPaperFeature(); });
        if (papers <= 1) {
            return 0;
        }
    }
    AutoOperation operation(*this);
    for (const RecordId recordId : std::vector<RecordId>(drawing->GetFeatureRecordIDList())) {
        if (m_records->FindLive(recordId) != nullptr) {
            DeleteFeature(recordId, 0);
        }
    }
    if (drawing->IsPartFeature()) {
        for (const RecordId paperId : std::vector<RecordId>(*m_drawingOrder)) {
            DrawingFeatureBase* paper = FindDrawingObject(paperId);
            std::vector<RecordId> shown;
            for (int i = 0; i < paper->GetPartLayoutCount(); ++i) {
                if (paper->GetPartLayoutDrawingID(i) == id) {
                    shown.push_back(paper->PartLayoutIndexToID(i));
                }
            }
            for (const RecordId layoutId : shown) {
                DeletePartLayout(layoutId, notify);
            }
        }
    }
    std::vector<RecordId> layouts;
    for (int i = 0; i < drawing->GetPartLayoutCount(); ++i) {
        layouts.push_back(drawing->PartLayoutIndexToID(i));
    }
    ClearViewSlotsShowing(id, layouts);
    const int index = GetDrawingIndex(id);
    std::vector<RecordId> order = *m_drawingOrder;
    order.erase(order.begin() + index);
    SetDrawingOrderValue(std::move(order));
    NotifyDrawing(NotifySubKind::kDrawingRemoved, id, kNoRecord, kNoRecord, index, 0, notify);
    NotifyRedraw(id, TqGeBndBox2d(), notify);
    if (m_activeDrawingId == id ||
        (m_activeLayoutId != kNoRecord && GetPartLayoutByID(m_activeLayoutId) == nullptr)) {
        ActivateFirstDrawing(notify);
    }
    return 1;
}

void Draw2dDocument::ActivateFirstDrawing(int notify) {
    for (const RecordId id : *m_drawingOrder) {
        DrawingFeatureBase* drawing = FindDrawingObject(id);
        if (drawing->IsPaperFeature()) {
            ActivateDrawingFeature(drawing, notify);
            return;
        }
    }
    if (!m_drawingOrder->empty()) {
        ActivateDrawingFeature(FindDrawingObject(m_drawingOrder->front()), notify);
    }
}

int Draw2dDocument::EditDrawing(RecordId id, int changeFlag, int notify,
                                const std::function<int(DrawingFeatureBase&)>& edit) {
    DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    // An open definition changes through its own calls only.
    if (drawing == nullptr || drawing->IsDrawComponentDefine()) {
        return 0;
    }
    std::shared_ptr<const DrawingFeatureBase> before = SnapshotDrawing(*drawing);
    if (edit(*drawing) == 0) {
        return 0;
    }
    std::shared_ptr<const DrawingFeatureBase> after = SnapshotDrawing(*drawing);
    const int flags = DrawingChangeFlags(*before, *after);
    AutoOperation operation(*this);
    Record(ChangeTarget::kDrawing, id, std::move(before), std::move(after), kNoRecord, kNoRecord);
    if (changeFlag != 0 && flags != 0) {
        NotifyDrawing(NotifySubKind::kDrawingChanged, id, kNoRecord, kNoRecord, GetDrawingIndex(id),
                      flags, notify);
        if ((flags & (NotifyDrawingChange::kState | NotifyDrawingChange::kGrid |
                      NotifyDrawingChange::kUserOrigin | NotifyDrawingChange::kPaper)) != 0) {
            NotifyRedraw(id, TqGeBndBox2d(), notify);
        }
    }
    return 1;
}

int Draw2dDocument::SetDrawingName(RecordId id, const QString& name, int notify) {
    DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr || name.isEmpty()) {
        return 0;
    }
    if (drawing->GetDrawingName() == name) {
        return 1;
    }
    const DrawingFeatureBase* other = ChangeDrawingFeature(name);
    if (other != nullptr && other != drawing) {
        return 0;
    }
    return EditDrawing(id, 1, notify, [&](DrawingFeatureBase& d) {
        d.SetDrawingName(name);
        return 1;
    });
}

int Draw2dDocument::SetDrawingState(RecordId id, int state, int notify) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr || state < 0 || state > 2) {
        return 0;
    }
    if (drawing->GetDrawingState() == state) {
        return 1;
    }
    return EditDrawing(id, 1, notify,
                       [&](DrawingFeatureBase& d) { return d.SetDrawingState(state); });
}

int Draw2dDocument::SetDrawingPrintable(RecordId id, int printable) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr) {
        return 0;
    }
    if (drawing->IsPrintable() == (printable != 0 ? 1 : 0)) {
        return 1;
    }
    return EditDrawing(id, 1, 1, [&](DrawingFeatureBase& d) {
        d.SetPrintable(printable);
        return 1;
    });
}

int Draw2dDocument::SetDrawingGridSetting(RecordId id, const GridSetting& setting, int notify) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr) {
        return 0;
    }
    if (drawing->GetGridSetting() != nullptr && *drawing->GetGridSetting() == setting) {
        return 1;
    }
    return EditDrawing(id, 1, notify, [&](DrawingFeatureBase& d) {
        d.SetGridSetting(setting);
        return 1;
    });
}

int Draw2dDocument::SetDrawingUserOrigin(RecordId id, const TqGePnt2d& origin, int notify) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(id);
    if (drawing == nullptr || !origin.IsFinite()) {
        return 0;
    }
    if (drawing->GetUserOrigin() == origin) {
        return 1;
    }
    return EditDrawing(id, 1, notify,
                       [&](DrawingFeatureBase& d) { return d.SetUserOrigin(origin); });
}

int Draw2dDocument::SetDrawingPrintRange(RecordId id, const TqGeBndBox2d& box) {
    if (ChangeDrawingFeature(id) == nullptr) {
        return 0;
    }
    return EditDrawing(id, 1, 1, [&](DrawingFeatureBase& d) {
        d.SetPrintRange(box);
        return 1;
    });
}

int Draw2dDocument::SetPaperSize(RecordId paperId, double width, double height, int sizeType,
                                 int orientation, int notify) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(paperId);
    if (drawing == nullptr || !drawing->IsPaperFeature()) {
        return 0;
    }
    // Checked on a copy first, so that a refused value changes nothing.
    Paper2dFeature trial(static_cast<const Paper2dFeature&>(*drawing));
    if (trial.SetPaperSize(width, height) == 0 || trial.SetPaperSizeType(sizeType) == 0 ||
        trial.SetPaperOrientation(orientation) == 0) {
        return 0;
    }
    return EditDrawing(paperId, 1, notify, [&](DrawingFeatureBase& d) {
        auto& paper = static_cast<Paper2dFeature&>(d);
        paper.SetPaperSize(width, height);
        paper.SetPaperSizeType(sizeType);
        paper.SetPaperOrientation(orientation);
        return 1;
    });
}

int Draw2dDocument::SetPaperPrintScale(RecordId paperId, double scale, int notify) {
    const DrawingFeatureBase* drawing = ChangeDrawingFeature(paperId);
    if (drawing == nullptr || !drawing->IsPaperFeature()) {
        return 0;
    }
    return EditDrawing(paperId, 1, notify, [&](DrawingFeatureBase& d) {
        return static_cast<Paper2dFeature&>(d).SetPrintScale(scale);
    });
}

int Draw2dDocument::SetDrawingOrder(RecordId id, int index) {
    const int from = GetDrawingIndex(id);
    CheckId(id);
    if (from < 0 || index < 0 || index >= GetDrawingFeatureCount()) {
        return 0;
    }
    if (from == index) {
        return 1;
    }
    AutoOperation operation(*this);
    std::vector<RecordId> order = *m_drawingOrder;
    order.erase(order.begin() + from);
    order.insert(order.begin() + index, id);
    SetDrawingOrderValue(std::move(order));
    NotifyDrawing(NotifySubKind::kDrawingMoved, id, kNoRecord, kNoRecord, index, 0, 1);
    return 1;
}

int Draw2dDocument::SetDrawingOrderList(const std::vector<RecordId>& ids) {
    if (!std::is_permutation(ids.begin(), ids.end(), m_drawingOrder->begin(),
                             m_drawingOrder->end())) {
        return 0;
    }
    if (ids == *m_drawingOrder) {
        return 1;
    }
    AutoOperation operation(*this);
    SetDrawingOrderValue(ids);
    NotifyDrawing(NotifySubKind::kDrawingOrderReplaced, kNoRecord, kNoRecord, kNoRecord, 0, 0, 1);
    return 1;
}

int Draw2dDocument::IsDisplayDrawingFeature(const DrawingFeatureBase* drawing) const {
    return drawing != nullptr && (drawing->IsDisplayDrawing() != 0 ||
                                  drawing->GetDrawingID() == m_activeDrawingId)
               ? 1
               : 0;
}

int Draw2dDocument::IsEditableDrawingFeature(const DrawingFeatureBase* drawing) const {
    return drawing != nullptr && (drawing->IsEditableDrawing() != 0 ||
                                  drawing->GetDrawingID() == m_activeDrawingId)
               ? 1
               : 0;
}

// ---- active drawing

DrawingFeatureBase* Draw2dDocument::GetActiveDrawingFeature() const {
    return m_activeDrawingId == kNoRecord ? nullptr : ChangeDrawingFeature(m_activeDrawingId);
}

int Draw2dDocument::ActivateDrawingFeature(DrawingFeatureBase* drawing, int notify) {
    if (drawing == nullptr || ChangeDrawingFeature(drawing->GetDrawingID()) != drawing) {
        return 0;
    }
    return ActivateDrawingFeature(
        drawing->GetDrawingID(),
        drawing->IsPaperFeature() ? drawing->GetSelfPartLayoutID() : kNoRecord, notify);
}

int Draw2dDocument::ActivateDrawingFeature(RecordId drawingId, RecordId layoutId, int notify) {
    DrawingFeatureBase* drawing = ChangeDrawingFeature(drawingId);
    if (drawing == nullptr) {
        return 0;
    }
    RecordId activeId = drawingId;
    RecordId hostId = kNoRecord;
    if (drawing->IsPaperFeature()) {
        if (layoutId == kNoRecord) {
            layoutId = drawing->GetSelfPartLayoutID();
        }
        const PartDrawingLayout* layout = drawing->GetPartLayoutByID(layoutId);
        if (layout == nullptr) {
            return 0;
        }
        if (!layout->IsSelfPartLayout()) {
            activeId = layout->GetDrawingID();
            hostId = drawingId;
        }
    } else if (layoutId != kNoRecord) {
        return 0;
    }
    if (activeId == m_activeDrawingId && layoutId == m_activeLayoutId) {
        return 1;
    }
    m_activeDrawingId = activeId;
    m_activeLayoutId = layoutId;
    NotifyDrawing(NotifySubKind::kDrawingActivated, activeId, hostId, layoutId,
                  GetDrawingIndex(activeId), 0, notify);
    return 1;
}

int Draw2dDocument::ActivateDrawingFeature(const QString& name, int notify) {
    return ActivateDrawingFeature(ChangeDrawingFeature(name), notify);
}

// ---- part layouts

const PartDrawingLayout* Draw2dDocument::GetPartLayoutByID(RecordId layoutId) const {
    Paper2dFeature* paper = GetPartLayoutPaper(layoutId);
    return paper == nullptr ? nullptr : paper->GetPartLayoutByID(layoutId);
}

int Draw2dDocument::IsPartLayoutExists(RecordId layoutId) const {
    return GetPartLayoutByID(layoutId) != nullptr ? 1 : 0;
}

Paper2dFeature* Draw2dDocument::GetPartLayoutPaper(RecordId layoutId) const {
    CheckId(layoutId);
    for (const RecordId id : *m_drawingOrder) {
        DrawingFeatureBase* drawing = FindDrawingObject(id);
        if (drawing->IsPaperFeature() && drawing->GetPartLayoutByID(layoutId) != nullptr) {
            return static_cast<Paper2dFeature*>(drawing);
        }
    }
    return nullptr;
}

RecordId Draw2dDocument::AddPartLayout(const PartDrawingLayout& layout, int order, int notify) {
    DrawingFeatureBase* paper = ChangeDrawingFeature(layout.GetPaperID());
    const DrawingFeatureBase* part = ChangeDrawingFeature(layout.GetDrawingID());
    if (paper == nullptr || !paper->IsPaperFeature() || part == nullptr || !part->IsPartFeature()) {
        return kNoRecord;
    }
    AutoOperation operation(*this);
    PartDrawingLayout added(layout);
    const RecordId layoutId = NewId();
    added.SetLayoutID(layoutId);
    if (added.GetLayoutName().isEmpty() ||
        paper->GetPartLayoutByName(added.GetLayoutName()) != nullptr) {
        added.SetLayoutName(static_cast<Paper2dFeature*>(paper)->GetNewPartLayoutName(
            added.GetLayoutName().isEmpty() ? part->GetDrawingName() : added.GetLayoutName()));
    }
    int index = -1;
    if (EditDrawing(paper->GetDrawingID(), 0, notify, [&](DrawingFeatureBase& d) {
            index = d.AddPartLayout(added, order);
            return index >= 0 ? 1 : 0;
        }) == 0) {
        return kNoRecord;
    }
    NotifyDrawing(NotifySubKind::kLayoutAdded, added.GetDrawingID(), paper->GetDrawingID(),
                  layoutId, paper->GetPartLayoutOrder(layoutId), 0, notify);
    NotifyRedraw(paper->GetDrawingID(), TqGeBndBox2d(), notify);
    return layoutId;
}

RecordId Draw2dDocument::AddPartLayout(RecordId paperId, RecordId drawingId, const QString& name,
                                       int order, int notify) {
    PartDrawingLayout layout;
    layout.SetPaperID(paperId);
    layout.SetDrawingID(drawingId);
    layout.SetLayoutName(name);
    return AddPartLayout(layout, order, notify);
}

int Draw2dDocument::DeletePartLayout(RecordId layoutId, int notify) {
    Paper2dFeature* paper = GetPartLayoutPaper(layoutId);
    if (paper == nullptr) {
        return 0;
    }
    const PartDrawingLayout* layout = paper->GetPartLayoutByID(layoutId);
    if (layout->IsSelfPartLayout()) {
        return 0;
    }
    AutoOperation operation(*this);
    ClearViewSlotsShowing(kNoRecord, {layoutId});
    auto removed = std::make_shared<PartDrawingLayout>(*layout);
    const int index = paper->GetPartLayoutOrder(layoutId);
    EditDrawing(paper->GetDrawingID(), 0, notify,
                [&](DrawingFeatureBase& d) { return d.RemovePartLayout(layoutId); });
    PendingNotify pending{NotifyInfoBase(NotifyKind::kDrawing, NotifySubKind::kLayoutRemoved)};
    pending.drawingId = removed->GetDrawingID();
    pending.hostDrawingId = paper->GetDrawingID();
    pending.layoutId = layoutId;
    pending.layoutCopy = removed;
    pending.record.SetIndex(index);
    Notify(std::move(pending), notify);
    NotifyRedraw(paper->GetDrawingID(), TqGeBndBox2d(), notify);
    if (m_activeLayoutId == layoutId) {
        ActivateDrawingFeature(paper, notify);
    }
    return 1;
}

int Draw2dDocument::SetPartLayout(const PartDrawingLayout& layout, int notify) {
    Paper2dFeature* paper = GetPartLayoutPaper(layout.GetLayoutID());
    if (paper == nullptr || paper->GetDrawingID() != layout.GetPaperID()) {
        return 0;
    }
    const PartDrawingLayout* current = paper->GetPartLayoutByID(layout.GetLayoutID());
    if (current->GetDrawingID() != layout.GetDrawingID()) {
        return 0;
    }
    if (IsSameLayout(*current, layout)) {
        return 1;
    }
    AutoOperation operation(*this);
    EditDrawing(paper->GetDrawingID(), 0, notify,
                [&](DrawingFeatureBase& d) { return d.SetPartLayout(layout); });
    NotifyDrawing(NotifySubKind::kLayoutChanged, layout.GetDrawingID(), paper->GetDrawingID(),
                  layout.GetLayoutID(), paper->GetPartLayoutOrder(layout.GetLayoutID()), 0, notify);
    NotifyRedraw(paper->GetDrawingID(), TqGeBndBox2d(), notify);
    return 1;
}

int Draw2dDocument::SetPartLayoutName(RecordId layoutId, const QString& name) {
    Paper2dFeature* paper = GetPartLayoutPaper(layoutId);
    if (paper == nullptr || name.isEmpty()) {
        return 0;
    }
    const PartDrawingLayout* named = paper->GetPartLayoutByName(name);
    if (named != nullptr && named->GetLayoutID() != layoutId) {
        return 0;
    }
    PartDrawingLayout layout(*paper->GetPartLayoutByID(layoutId));
    layout.SetLayoutName(name);
    return SetPartLayout(layout, 1);
}

int Draw2dDocument::SetPartLayoutOrder(RecordId layoutId, int position, int notify) {
    Paper2dFeature* paper = GetPartLayoutPaper(layoutId);
    if (paper == nullptr) {
        return 0;
    }
    if (paper->GetPartLayoutOrder(layoutId) == position) {
        return 1;
    }
    AutoOperation operation(*this);
    if (EditDrawing(paper->GetDrawingID(), 0, notify, [&](DrawingFeatureBase& d) {
            return d.SetPartLayoutOrder(layoutId, position);
        }) == 0) {
        return 0;
    }
    const PartDrawingLayout* layout = paper->GetPartLayoutByID(layoutId);
    NotifyDrawing(NotifySubKind::kLayoutMoved, layout->GetDrawingID(), paper->GetDrawingID(),
                  layoutId, position, 0, notify);
    NotifyRedraw(paper->GetDrawingID(), TqGeBndBox2d(), notify);
    return 1;
}

int Draw2dDocument::SetPartLayoutOrderList(RecordId paperId, const std::vector<RecordId>& ids,
                                           int notify) {
    DrawingFeatureBase* paper = ChangeDrawingFeature(paperId);
    if (paper == nullptr || !paper->IsPaperFeature()) {
        return 0;
    }
    if (paper->GetPartLayoutOrderList() == ids) {
        return 1;
    }
    AutoOperation operation(*this);
    if (EditDrawing(paperId, 0, notify, [&](DrawingFeatureBase& d) {
            return d.SetPartLayoutOrderList(ids);
        }) == 0) {
        return 0;
    }
    NotifyDrawing(NotifySubKind::kLayoutOrderReplaced, paperId, paperId, kNoRecord, 0, 0, notify);
    NotifyRedraw(paperId, TqGeBndBox2d(), notify);
    return 1;
}

// ---- undo application

void Draw2dDocument::ApplyDrawingValues(RecordId id,
                                        const std::shared_ptr<const DrawingFeatureBase>& previous,
                                        const std::shared_ptr<const DrawingFeatureBase>& value) {
    DrawingFeatureBase* drawing = FindDrawingObject(id);
    if (drawing == nullptr || value == nullptr) {
        return;
    }
    drawing->AssignDrawingValues(*value);
    if (previous == nullptr) {
        return;
    }
    const int flags = DrawingChangeFlags(*previous, *value);
    if (flags != 0) {
        NotifyDrawing(NotifySubKind::kDrawingChanged, id, kNoRecord, kNoRecord, GetDrawingIndex(id),
                      flags, 0);
    }
    for (int i = 0; i < previous->GetPartLayoutCount(); ++i) {
        const PartDrawingLayout* old = previous->GetPartLayout(i);
        if (value->GetPartLayoutByID(old->GetLayoutID()) == nullptr) {
            PendingNotify pending{
                NotifyInfoBase(NotifyKind::kDrawing, NotifySubKind::kLayoutRemoved)};
            pending.drawingId = old->GetDrawingID();
            pending.hostDrawingId = id;
            pending.layoutId = old->GetLayoutID();
            pending.layoutCopy = std::make_shared<PartDrawingLayout>(*old);
            pending.record.SetIndex(previous->GetPartLayoutOrder(old->GetLayoutID()));
            Notify(std::move(pending), 0);
        }
    }
    for (int i = 0; i < value->GetPartLayoutCount(); ++i) {
        const PartDrawingLayout* now = value->GetPartLayout(i);
        const PartDrawingLayout* old = previous->GetPartLayoutByID(now->GetLayoutID());
        if (old == nullptr || !IsSameLayout(*old, *now)) {
            NotifyDrawing(
                old == nullptr ? NotifySubKind::kLayoutAdded : NotifySubKind::kLayoutChanged,
                now->GetDrawingID(), id, now->GetLayoutID(),
                value->GetPartLayoutOrder(now->GetLayoutID()), 0, 0);
        }
    }
    if (previous->GetPartLayoutOrderList() != value->GetPartLayoutOrderList()) {
        NotifyDrawing(NotifySubKind::kLayoutOrderReplaced, kNoRecord, id, kNoRecord, 0, 0, 0);
    }
    m_notify->AddDirty(id, TqGeBndBox2d());
}

void Draw2dDocument::ApplyDrawingOrder(const std::shared_ptr<const std::vector<RecordId>>& order) {
    const std::shared_ptr<const std::vector<RecordId>> previous = m_drawingOrder;
    m_drawingOrder = order;
    for (std::size_t i = 0; i < previous->size(); ++i) {
        const RecordId id = (*previous)[i];
        if (GetDrawingIndex(id) < 0) {
            NotifyDrawing(NotifySubKind::kDrawingRemoved, id, kNoRecord, kNoRecord,
                          static_cast<int>(i), 0, 0);
        }
    }
    for (std::size_t i = 0; i < order->size(); ++i) {
        const RecordId id = (*order)[i];
        if (std::find(previous->begin(), previous->end(), id) == previous->end()) {
            NotifyDrawing(NotifySubKind::kDrawingAdded, id, kNoRecord, kNoRecord,
                          static_cast<int>(i), 0, 0);
        }
    }
    NotifyDrawing(NotifySubKind::kDrawingOrderReplaced, kNoRecord, kNoRecord, kNoRecord, 0, 0, 0);
}
