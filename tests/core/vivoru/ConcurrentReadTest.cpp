#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/RenderGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// Line k runs from (k, 0) up to (k, 1 + k % 5); circle k sits at (k, -10)
// with radius 1 + k % 3. Readers check every value they get against this,
// so a value read while it was being built or changed shows.
void AddShapes(Draw2dDocument& document, int from, int count) {
    document.BeginUndoOperation();
    for (int k = from; k < from + count; ++k) {
        if (k % 10 == 9) {
            const Circle2dFeature circle(TqGePnt2d(k, -10), 1 + k % 3);
            document.AddFeature(&circle, nullptr, 0);
        } else {
            Line2dFeature line;
            line.SetPoint(TqGePnt2d(k, 0), TqGePnt2d(k, 1 + k % 5));
            document.AddFeature(&line, nullptr, 0);
        }
    }
    document.EndUndoOperation();
}

// Whether the value of record id is one AddShapes made, with its box.
bool IsWholeShape(const Draw2dDocument& document, RecordId id) {
    const Feature2dBase* value = document.GetFeature(id);
    if (value == nullptr || value->GetRecordID() != id) {
        return false;
    }
    TqGeBndBox2d box;
    if (!document.GetFeatureBox(id, box) || box.IsVoid()) {
        return false;
    }
    if (const auto* line = dynamic_cast<const Line2dFeature*>(value)) {
        const TqGePnt2d& start = line->GetStartPoint();
        const TqGePnt2d& end = line->GetEndPoint();
        const double k = start.X();
        return start.Y() == 0 && end.X() == k && end.Y() == 1 + std::fmod(k, 5) &&
               box.IsOut(TqGePnt2d(k, 0.5)) == 0;
    }
    if (const auto* circle = dynamic_cast<const Circle2dFeature*>(value)) {
        const double k = circle->GetCenterPoint().X();
        return circle->GetCenterPoint().Y() == -10 && circle->GetRadius() == 1 + std::fmod(k, 3) &&
               box.IsOut(TqGePnt2d(k, -10)) == 0;
    }
    return false;
}

}  // namespace

// Render workers read records (building compact lines' full values on first
// use) and query the spatial index while they hold a job of the render gate;
// between their rounds the UI thread adds into new chunks, deletes, undoes,
// redoes and purges. Every value a reader gets must be whole, and every
// record the index gives for a box must lie there.
TEST(ConcurrentReadTest, WorkersReadWholeValuesWhileTheDocumentChangesBetweenTheirJobs) {
    Draw2dDocument document;
    const RecordId drawingId = document.GetActiveDrawingID();
    int next = 0;
    AddShapes(document, next, 3 * 4096 + 123);
    next += 3 * 4096 + 123;
    RenderGate& gate = *document.GetRenderGate();
    const RecordTable& records = *document.GetFeatureRecordTable();

    constexpr int kReaders = 3;
    constexpr int kRounds = 16;
    std::mt19937 random(61);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // What a view does before it starts its workers: brings the index up
        // to date and takes the record list, then hands out one job.
        const FeatureSpatialIndex* index = document.GetSpatialIndex(drawingId);
        std::vector<RecordId> live;
        for (const RecordId id :
             document.GetDrawingFeatureByID(drawingId)->GetFeatureRecordIDList()) {
            if (records.FindLive(id) != nullptr) {
                live.push_back(id);
            }
        }
        ASSERT_FALSE(live.empty());
        std::shared_ptr<RenderGate::Job> job = gate.BeginJob();
        std::atomic<int> reads{0};
        std::atomic<int> broken{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r) {
            readers.emplace_back([&, held = job, seed = random()]() mutable {
                std::mt19937 mine(seed);
                std::vector<RecordId> found;
                std::size_t at = mine() % live.size();
                while (!held->IsCancelled()) {
                    // Runs through a chunk, then a jump: readers meet in
                    // chunks nobody has built yet.
                    at = mine() % 8 == 0 ? mine() % live.size() : (at + 1) % live.size();
                    const RecordId id = live[at];
                    if (!IsWholeShape(document, id)) {
                        ++broken;
                    }
                    if (mine() % 16 == 0) {
                        found.clear();
                        index->Query(document.GetFeatureBox(id), found);
                        if (std::find(found.begin(), found.end(), id) == found.end()) {
                            ++broken;
                        }
                    }
                    ++reads;
                }
                held.reset();
            });
        }
        job.reset();
        // Let the readers get going before the change cancels them.
        while (reads.load() < 2000) {
            std::this_thread::yield();
        }
        switch (round % 4) {
            case 0: {
                // A chunk and a bit of new lines, and a seventh deleted.
                document.BeginUndoOperation();
                for (std::size_t i = round % 7; i < live.size(); i += 7) {
                    document.DeleteFeature(live[i], 0);
                }
                document.EndUndoOperation();
                AddShapes(document, next, 4096 + 77);
                next += 4096 + 77;
                break;
            }
            case 1:
                ASSERT_TRUE(document.Undo(2));
                break;
            case 2:
                ASSERT_TRUE(document.Redo(2));
                break;
            default:
                document.ClearUndoRedoHistory();
                break;
        }
        EXPECT_EQ(gate.GetRunningJobCount(), 0);
        for (std::thread& reader : readers) {
            reader.join();
        }
        EXPECT_EQ(broken.load(), 0) << "of " << reads.load() << " reads";
    }
    for (const RecordId id : document.GetDrawingFeatureByID(drawingId)->GetFeatureRecordIDList()) {
        if (records.FindLive(id) != nullptr) {
            ASSERT_TRUE(IsWholeShape(document, id)) << id;
        }
    }
}
