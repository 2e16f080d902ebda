#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A change record waiting for delivery. Drawings and layouts are named by id
// and looked up when the record is delivered, so that a record queued before
// later changes never carries a stale pointer.
struct PendingNotify {
    PendingNotify() = default;
    explicit PendingNotify(NotifyInfoBase info) : record(std::move(info)) {}

    NotifyInfoBase record;
    RecordId drawingId = kNoRecord;
    RecordId hostDrawingId = kNoRecord;
    RecordId layoutId = kNoRecord;
    // A layout that no longer exists when the record is delivered (removal).
    std::shared_ptr<PartDrawingLayout> layoutCopy;
};

// Delivers the document's change records. Records raised while one is being
// delivered wait until it returns and follow in order. Deferred records wait
// for Flush, which collapses bulk runs and ends with one redraw record for
// the union of the dirty boxes.
class VIVORU_API NotifyQueue {
public:
    // Fills the pointers of a record from its ids just before delivery.
    using Resolver = std::function<void(PendingNotify&)>;

    static constexpr int kCollapseFeatureRun = 64;

    void SetFunction(NotifyFunction function, void* context, Draw2dDocument* document);
    void SetResolver(Resolver resolver) { m_resolver = std::move(resolver); }

    void Send(PendingNotify pending);
    void Defer(PendingNotify pending);
    // box void: the whole drawing; drawingId -1: every drawing.
    void AddDirty(RecordId drawingId, const TqGeBndBox2d& box);
    void Flush();
    // Drops everything queued (a document replaced as a whole).
    void Discard();
    // The drawing and box of the last redraw record sent.
    RecordId GetLastRedrawDrawing() const { return m_lastRedrawDrawing; }
    const TqGeBndBox2d& GetLastRedrawBox() const { return m_lastRedrawBox; }

private:
    void Deliver(PendingNotify& pending);
    std::vector<PendingNotify> Collapse(std::vector<PendingNotify> records) const;

    NotifyFunction m_function = nullptr;
    void* m_context = nullptr;
    Draw2dDocument* m_document = nullptr;
    Resolver m_resolver;
    bool m_delivering = false;
    std::deque<PendingNotify> m_reentrant;
    std::vector<PendingNotify> m_deferred;
    // The trailing run of deferred feature records: once it is long
    // enough to collapse, it is kept as its one bulk record, so a loop over a
    // million features does not queue a million records.
    std::size_t m_runStart = 0;
    std::size_t m_runLength = 0;
    bool m_runCollapsed = false;
    std::map<RecordId, TqGeBndBox2d> m_dirty;
    bool m_dirtyAll = false;
    RecordId m_lastRedrawDrawing = kNoRecord;
    TqGeBndBox2d m_lastRedrawBox;
};
