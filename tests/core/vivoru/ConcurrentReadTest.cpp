#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/view/Draw2dView.h"
#include "tests/core/vivoru/TestViewHost.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <set>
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

// A bulk add large enough to pack its index on a worker: a render, a pick
// and an edit each come at once after one, while it packs. The render's
// query waits for the packing on its worker and draws what it draws after;
// the pick waits on the UI thread and finds the new record; the edit waits
// for the packing first. The extent is known at once.
TEST(ConcurrentReadTest, RendersPicksAndEditsWhileTheIndexPacksOnAWorker) {
    Draw2dDocument document;
    const RecordId drawingId = document.GetActiveDrawingID();
    DrawingFeatureBase* drawing = document.ChangeDrawingFeature(drawingId);
    TestViewHost host;
    host.size = QSize(160, 120);
    Draw2dView view(&host);
    view.SetDrawDocument(&document);
    view.SetDrawingFeature(drawing);
    view.SetActiveLayout(drawing->ChangePartLayoutByID(drawing->GetSelfPartLayoutID()));
    view.SetAsyncRendering(true);
    view.InitializeView(2);
    const auto picture = [&] {
        view.UpdateView(1, 1);
        EXPECT_TRUE(view.WaitForRender(60000));
        QImage image(host.size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        view.DrawView(painter);
        return image;
    };
    const auto pick = [&](double x, double y) {
        std::vector<RecordId> found;
        document.GetSpatialIndex(drawingId)->Query(TqGePnt2d(x, y), 0.1, found);
        return std::set<RecordId>(found.begin(), found.end());
    };
    // Enough records that the packing goes to a worker; each later add is
    // large enough that the whole drawing packs anew.
    constexpr int kShapes = 70000;
    constexpr int kMoreShapes = 20000;
    int next = 0;

    AddShapes(document, next, kShapes);
    next += kShapes;
    const TqGeBndBox2d extentWhilePacking = document.GetSpatialIndex(drawingId)->GetExtent();
    ASSERT_EQ(view.ZoomAll(), 1);
    // A few hundred lines in view: the render asks the index for them.
    ASSERT_EQ(view.ZoomWindow(QPoint(70, 59), QPoint(72, 61)), 1);
    const QImage whilePacking = picture();
    EXPECT_EQ(document.GetSpatialIndex(drawingId)->GetCount(), kShapes);
    EXPECT_EQ(document.GetSpatialIndex(drawingId)->GetExtent(), extentWhilePacking);
    EXPECT_EQ(extentWhilePacking, TqGeBndBox2d(0, -13, kShapes, 5));
    const QImage packed = picture();
    EXPECT_EQ(whilePacking, packed);
    // Lines on the ground.
    bool inked = false;
    for (int y = 0; y < packed.height() && !inked; ++y) {
        for (int x = 0; x < packed.width() && !inked; ++x) {
            inked = packed.pixel(x, y) != packed.pixel(0, 0);
        }
    }
    EXPECT_TRUE(inked);

    // A pick of a line just added.
    AddShapes(document, next, kMoreShapes);
    const int picked = next + 1234;
    next += kMoreShapes;
    const std::set<RecordId> found = pick(picked, 0.5);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(IsWholeShape(document, *found.begin()));
    EXPECT_EQ(
        static_cast<const Line2dFeature*>(document.GetFeature(*found.begin()))->GetStartPoint().X(),
        picked);

    // An edit of a line just added, undone.
    AddShapes(document, next, kMoreShapes);
    const int edited = next + 4321;
    next += kMoreShapes;
    const std::set<RecordId> editedFound = pick(edited, 0.5);
    ASSERT_EQ(editedFound.size(), 1u);
    const RecordId editedId = *editedFound.begin();
    AddShapes(document, next, kMoreShapes);
    next += kMoreShapes;
    EXPECT_TRUE(document.DeleteFeature(editedId, 0));
    EXPECT_TRUE(pick(edited, 0.5).empty());
    ASSERT_TRUE(document.Undo(1));
    EXPECT_EQ(pick(edited, 0.5), std::set<RecordId>{editedId});

    // Every record answers where it lies.
    const FeatureSpatialIndex& index = *document.GetSpatialIndex(drawingId);
    EXPECT_EQ(index.GetCount(), next);
    for (int k = 0; k < next; k += 997) {
        EXPECT_EQ(pick(k, k % 10 == 9 ? -10 : 0.5).size(), 1u) << k;
    }
}
