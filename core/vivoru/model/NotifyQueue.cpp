/*
 * Takes change records by two routes. Send delivers at once, or parks the record while another
 * delivery is running; Defer and AddDirty only gather, and Flush later passes what they gathered
 * through Collapse and Send, with one redraw last. Both routes end in Deliver, which completes the
 * record and calls the listener. Long feature runs shrink while they queue, layer and hatch
 * pattern runs only at the flush.
 */
#include "core/vivoru/model/NotifyQueue.h"

namespace {

// Records of single features that a long run may stand for as one: no
// listener needs each of a million updates one by one.
bool IsFeatureBulkRecord(const NotifyInfoBase& record) {
    // Sub-kind values repeat across kinds (1 is also kLayerAdded), so the kind has to be settled
    // first.
    if (record.GetKind() != NotifyKind::kFeature) {
        return false;
    }
    const int sub = record.GetSubKind();
    return sub == NotifySubKind::kFeatureAdded || sub == NotifySubKind::kFeatureDeleted ||
           sub == NotifySubKind::kFeatureUpdated || sub == NotifySubKind::kFeatureMoved;
}

}  // namespace

// Deliver reads all three as each record goes out, so records still queued go to the new listener.
void NotifyQueue::SetFunction(NotifyFunction function, void* context, Draw2dDocument* document) {
    m_function = function;
    m_context = context;
    m_document = document;
}

void NotifyQueue::Send(PendingNotify pending) {
    // A nested call returns with its record undelivered; the outer call's loop sends it. If A
    // raises B and C, and B raises D, the order is A, B, C, D.
    if (m_delivering) {
        m_reentrant.push_back(std::move(pending));
        return;
    }
    m_delivering = true;
    Deliver(pending);
    while (!m_reentrant.empty()) {
        PendingNotify next = std::move(m_reentrant.front());
        m_reentrant.pop_front();
        Deliver(next);
    }
    m_delivering = false;
}

void NotifyQueue::Deliver(PendingNotify& pending) {
    // Views read what the redraw record they are handling asks for.
    if (pending.record.GetKind() == NotifyKind::kRedraw &&
        pending.record.GetSubKind() == NotifySubKind::kRedrawContent) {
        // Stored ahead of the null check, so the getters follow redraws even with no listener set.
        m_lastRedrawDrawing = pending.record.GetId1();
        m_lastRedrawBox = pending.record.GetBox();
    }
    if (m_function == nullptr) {
        return;
    }
    pending.record.SetDocument(m_document);
    if (m_resolver) {
        m_resolver(pending);
    }
    m_function(&pending.record, m_context);
}

void NotifyQueue::Defer(PendingNotify pending) {
    // Any other record ends the run, so feature records are never merged across it and the order
    // holds.
    if (!IsFeatureBulkRecord(pending.record)) {
        m_runLength = 0;
        m_runCollapsed = false;
        m_deferred.push_back(std::move(pending));
        return;
    }
    if (m_runLength == 0) {
        m_runStart = m_deferred.size();
    }
    ++m_runLength;
    if (m_runCollapsed) {
        // The last record is the bulk one, as anything queued behind it would have reset the run.
        // Once its drawing is kNoRecord it stays so.
        NotifyInfoBase& bulk = m_deferred.back().record;
        if (bulk.GetId2() != pending.record.GetId2()) {
            bulk.SetId2(kNoRecord);
        }
        return;
    }
    m_deferred.push_back(std::move(pending));
    // The 65th record triggers this. With 3 other records ahead, m_runStart is 3: the queue is cut
    // from 68 records to 3 and the bulk record becomes the fourth.
    if (m_runLength > static_cast<std::size_t>(kCollapseFeatureRun)) {
        RecordId drawing = m_deferred[m_runStart].record.GetId2();
        for (std::size_t k = m_runStart; k < m_deferred.size(); ++k) {
            if (m_deferred[k].record.GetId2() != drawing) {
                drawing = kNoRecord;
            }
        }
        m_deferred.resize(m_runStart);
        PendingNotify bulk(NotifyInfoBase(NotifyKind::kFeature, NotifySubKind::kFeaturesChanged));
        bulk.record.SetId1(kNoRecord);
        bulk.record.SetId2(drawing);
        m_deferred.push_back(std::move(bulk));
        m_runCollapsed = true;
    }
}

void NotifyQueue::AddDirty(RecordId drawingId, const TqGeBndBox2d& box) {
    if (drawingId == kNoRecord) {
        m_dirtyAll = true;
        return;
    }
    auto [it, inserted] = m_dirty.try_emplace(drawingId, box);
    if (!inserted) {
        // A void box already means the whole drawing.
        if (box.IsVoid() || it->second.IsVoid()) {
            it->second.SetVoid();
        } else {
            it->second.Add(box);
        }
    }
}

void NotifyQueue::Flush() {
    // A listener may change the document again while the flush delivers;
    // what it defers then waits for the next flush.
    std::vector<PendingNotify> records = Collapse(std::move(m_deferred));
    m_deferred.clear();
    // A collapsed flag left set would make the next Defer look for its bulk record in an empty
    // queue.
    m_runLength = 0;
    m_runCollapsed = false;
    // Boxes are local to their drawing and cannot be joined across two, so a second dirty drawing
    // turns the redraw into one for all, with a void box.
    const bool all = m_dirtyAll || m_dirty.size() > 1;
    const bool any = m_dirtyAll || !m_dirty.empty();
    PendingNotify redraw{NotifyInfoBase(NotifyKind::kRedraw, NotifySubKind::kRedrawContent)};
    if (any && !all) {
        redraw.record.SetId1(m_dirty.begin()->first);
        redraw.record.SetBox(m_dirty.begin()->second);
    } else {
        redraw.record.SetId1(kNoRecord);
    }
    m_dirty.clear();
    m_dirtyAll = false;
    for (PendingNotify& pending : records) {
        Send(std::move(pending));
    }
    if (any) {
        Send(std::move(redraw));
    }
}

// Records parked in m_reentrant are not touched and still go out.
void NotifyQueue::Discard() {
    m_deferred.clear();
    m_runLength = 0;
    m_runCollapsed = false;
    m_dirty.clear();
    m_dirtyAll = false;
}

std::vector<PendingNotify> NotifyQueue::Collapse(std::vector<PendingNotify> records) const {
    std::vector<PendingNotify> out;
    out.reserve(records.size() < 1024 ? records.size() : 1024);
    std::size_t i = 0;
    while (i < records.size()) {
        const NotifyInfoBase& first = records[i].record;
        std::size_t end = i + 1;
        // Feature runs were collapsed as they queued (Defer).
        if (first.GetKind() == NotifyKind::kLayer || first.GetKind() == NotifyKind::kHatchPattern) {
            const int kind = first.GetKind();
            bool stateChanged = false;
            while (end < records.size() && records[end].record.GetKind() == kind) {
                ++end;
            }
            // A lone record keeps its own sub-kind and ids.
            if (end - i > 1) {
                for (std::size_t k = i; k < end; ++k) {
                    const int sub = records[k].record.GetSubKind();
                    stateChanged |= sub == NotifySubKind::kLayerStateChanged ||
                                    sub == NotifySubKind::kLayerHideChanged;
                }
                const int sub = kind == NotifyKind::kLayer ? NotifySubKind::kLayerTableReplaced
                                                           : NotifySubKind::kHatchPatternRebuilt;
                PendingNotify bulk{NotifyInfoBase(kind, sub)};
                bulk.record.SetId1(kNoRecord);
                out.push_back(std::move(bulk));
                // Three layer records with a kLayerHideChanged among them leave as two:
                // kLayerTableReplaced, then kLayerStateChanged. The kind is tested because the
                // loop compares hatch pattern sub-kinds with layer values too.
                if (kind == NotifyKind::kLayer && stateChanged) {
                    PendingNotify state{NotifyInfoBase(kind, NotifySubKind::kLayerStateChanged)};
                    state.record.SetId1(kNoRecord);
                    out.push_back(std::move(state));
                }
                i = end;
                continue;
            }
        }
        for (std::size_t k = i; k < end; ++k) {
            out.push_back(std::move(records[k]));
        }
        i = end;
    }
    return out;
}
