/*
 * Checks FeatureSpatialIndex against plain scans over the same boxes, both standing alone and as
 * kept by a Draw2dDocument through edits, undo, redo and reloading. The tests build an index,
 * query it and compare the answer with what Meets and Unbounded say about each live record; many
 * then remove records and compare again. The data leans on places where compact storage could go
 * wrong: touching edges, sides closer than single precision can tell apart, huge, empty or flat
 * boxes. The last test loads on one thread while others ask.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Closed comparison: boxes that share only an edge or a corner meet, as (0, 0, 10, 10) does with
// the point (10, 10). A box for which Get returns false has no sides and meets nothing.
bool Meets(const TqGeBndBox2d& a, const TqGeBndBox2d& b) {
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    if (!a.Get(ax0, ay0, ax1, ay1) || !b.Get(bx0, by0, bx1, by1)) {
        return false;
    }
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// The tests' own rule for records that must answer whatever the query: a box without sides, or one
// with a side at 1e30 or more in magnitude. Sides of 1e29, used below, still count as ordinary.
bool Unbounded(const TqGeBndBox2d& box) {
    double x0, y0, x1, y1;
    return !box.Get(x0, y0, x1, y1) || std::abs(x0) >= 1e30 || std::abs(y0) >= 1e30 ||
           std::abs(x1) >= 1e30 || std::abs(y1) >= 1e30;
}

// What the index must answer, found by looking at every live record.
std::set<RecordId> BruteForce(const Draw2dDocument& document, RecordId drawingId,
                              const TqGeBndBox2d& query) {
    std::set<RecordId> ids;
    // The walk starts from -1 and passes the last id back in to get the next, until kNoRecord ends
    // it.
    for (RecordId id = document.GetNextFeatureRecordID(drawingId, -1, 0); id != kNoRecord;
         id = document.GetNextFeatureRecordID(drawingId, id, 0)) {
        const TqGeBndBox2d& box = document.GetFeatureBox(id);
        if (Unbounded(box) || Meets(box, query)) {
            ids.insert(id);
        }
    }
    return ids;
}

std::set<RecordId> Indexed(const Draw2dDocument& document, RecordId drawingId,
                           const TqGeBndBox2d& query) {
    std::vector<RecordId> found;
    document.GetSpatialIndex(drawingId)->Query(query, found);
    std::set<RecordId> ids(found.begin(), found.end());
    // The set would hide a record returned twice, so its size is compared with that of the raw
    // answer.
    EXPECT_EQ(ids.size(), found.size()) << "a record was answered twice";
    return ids;
}

// The index's extent is exactly the union of the records whose ids are past
// left.
void ExpectExtentOfRecordsPast(const FeatureSpatialIndex& index,
                               const std::vector<std::pair<RecordId, TqGeBndBox2d>>& records,
                               int left) {
    // Callers must leave at least one record with an id above left; otherwise the union is empty
    // and the first assertion below fails. The sides are compared without tolerance, since a
    // rounded extent is just what this is meant to catch.
    TqGeBndBox2d expected;
    for (const auto& [id, box] : records) {
        if (id > left) {
            expected.Add(box);
        }
    }
    double ex0, ey0, ex1, ey1, x0, y0, x1, y1;
    ASSERT_TRUE(expected.Get(ex0, ey0, ex1, ey1));
    ASSERT_TRUE(index.GetExtent().Get(x0, y0, x1, y1));
    EXPECT_EQ(x0, ex0) << left;
    EXPECT_EQ(y0, ey0) << left;
    EXPECT_EQ(x1, ex1) << left;
    EXPECT_EQ(y1, ey1) << left;
}

}  // namespace

TEST(FeatureSpatialIndexTest, AnswersAsABruteForceScanThroughEveryKindOfChange) {
    // The fixed seed gives the same run each time, so a failing step can be reproduced.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> size(0.1, 40.0);
    std::uniform_int_distribution<int> action(0, 9);

    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    std::vector<RecordId> ids;
    // Adds a line, a circle or an infinite line at a random place and remembers its id. Nothing is
    // ever taken out of ids, so later steps also delete and move records that a deletion or an
    // undo has already removed.
    const auto randomFeatureAdd = [&](RecordId drawing) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        RecordId id = kNoRecord;
        switch (random() % 3) {
            case 0: {
                Line2dFeature line;
                line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + size(random), y - size(random)));
                id = document.AddFeature(&line, drawing, 0);
                break;
            }
            case 1: {
                const Circle2dFeature circle(TqGePnt2d(x, y), size(random));
                id = document.AddFeature(&circle, drawing, 0);
                break;
            }
            default: {
                InfiniteLine2dFeature infinite(TqGePnt2d(x, y), TqGeDir2d(1.0, 0.5));
                id = document.AddFeature(&infinite, drawing, 0);
            }
        }
        ids.push_back(id);
    };
    for (int i = 0; i < 300; ++i) {
        // Every fourth record goes to the part, 75 of the 300, so both drawings have an index with
        // something in it.
        randomFeatureAdd(i % 4 == 0 ? part : paper);
    }
    // Compares twenty random queries on both drawings. Every fourth is twenty times larger, up to
    // 800 wide on a field of about 1000, so that answers with many records are covered as well as
    // small ones. An ASSERT failure leaves only this lambda, not the test.
    const auto expectSameAnswers = [&](const char* when) {
        for (int q = 0; q < 20; ++q) {
            const double x = coordinate(random);
            const double y = coordinate(random);
            const double w = size(random) * (q % 4 == 0 ? 20.0 : 1.0);
            TqGeBndBox2d query;
            query.Set(x, y, x + w, y + w);
            for (const RecordId drawing : {paper, part}) {
                ASSERT_EQ(Indexed(document, drawing, query), BruteForce(document, drawing, query))
                    << when;
            }
        }
    };

    for (int step = 0; step < 200; ++step) {
        const RecordId id = ids[random() % ids.size()];
        // Of the ten equally likely values 0 to 3 edit, 4 and 5 undo, 6 redoes, 7 may reload, and
        // 8 and 9 change nothing. Undo is twice as likely as redo.
        switch (action(random)) {
            case 0:
                randomFeatureAdd(random() % 2 == 0 ? part : paper);
                break;
            case 1:
                document.DeleteFeature(id);
                break;
            case 2:
                // The id may belong to a record that is gone by now, and only a live one is
                // updated.
                if (document.GetFeature(id) != nullptr) {
                    Line2dFeature moved;
                    const double x = coordinate(random);
                    moved.SetPoint(TqGePnt2d(x, x), TqGePnt2d(x + 1.0, x + 3.0));
                    document.UpdateFeature(id, &moved);
                }
                break;
            case 3:
                document.MoveFeatureToDrawing(id, random() % 2 == 0 ? part : paper);
                break;
            case 4:
            case 5:
                document.Undo();
                break;
            case 6:
                document.Redo();
                break;
            case 7:
                // Saving and loading happens at most four times, at steps 7, 57, 107 and 157, and
                // only when the draw is also 7. The document is loaded from its own bytes, and
                // paper and part are used afterwards, so both drawing ids have to survive the
                // trip.
                if (step % 50 == 7) {
                    QByteArray bytes;
                    {
                        // The inner scope ends the writing stream and buffer before the same bytes
                        // are opened for reading.
                        QBuffer buffer(&bytes);
                        buffer.open(QIODevice::WriteOnly);
                        QDataStream stream(&buffer);
                        document.SaveToArchive(stream, DrawViewInfo());
                    }
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::ReadOnly);
                    QDataStream stream(&buffer);
                    DrawViewInfo views;
                    QString message;
                    document.LoadFromArchive(stream, views, message);
                }
                break;
            default:
                break;
        }
        // These checks follow every step, including those that changed nothing, so a mismatch is
        // reported at the step that caused it. The first of the five queries is the wide one.
        for (int q = 0; q < 5; ++q) {
            const double x = coordinate(random);
            const double y = coordinate(random);
            const double w = size(random) * (q == 0 ? 20.0 : 1.0);
            TqGeBndBox2d query;
            query.Set(x, y, x + w, y + w);
            for (const RecordId drawing : {paper, part}) {
                ASSERT_EQ(Indexed(document, drawing, query), BruteForce(document, drawing, query))
                    << "step " << step << " drawing " << drawing;
            }
        }
        for (const RecordId drawing : {paper, part}) {
            // The random queries cover only part of the field, so an entry left behind elsewhere
            // could escape them; the count does not miss it.
            EXPECT_EQ(document.GetSpatialIndex(drawing)->GetCount(),
                      document.GetFeatureCount(drawing));
        }
    }

    // A bulk change takes the packing path.
    document.BeginUndoOperation();
    // All the adds lie inside one undo operation, so the single Undo below takes them back
    // together and the Redo returns them together. The index is compared after each of the three.
    for (int i = 0; i < 5000; ++i) {
        randomFeatureAdd(paper);
    }
    document.EndUndoOperation();
    expectSameAnswers("after a bulk add");
    document.Undo();
    expectSameAnswers("after undoing it");
    document.Redo();
    expectSameAnswers("after redoing it");
    // One so large that its touched records are no longer kept one by one
    // before the packing.
    document.BeginUndoOperation();
    for (int i = 0; i < 9000; ++i) {
        randomFeatureAdd(paper);
    }
    document.EndUndoOperation();
    expectSameAnswers("after a larger bulk add");
    document.Undo();
    expectSameAnswers("after undoing that");
}

TEST(FeatureSpatialIndexTest, BoxesMeetAtTheirEdgesAndUnboundedRecordsAlwaysAnswer) {
    FeatureSpatialIndex index;
    TqGeBndBox2d box;
    box.Set(0, 0, 10, 10);
    TqGeBndBox2d far;
    far.Set(-2e100, -2e100, 2e100, 2e100);
    // Three sorts of record: an ordinary box, one with sides far past any drawing, and one with no
    // sides at all. The last two must turn up for every query that is not itself empty.
    index.BulkLoad({{1, box}, {2, far}, {3, TqGeBndBox2d()}});
    EXPECT_EQ(index.GetCount(), 3);
    std::vector<RecordId> found;
    index.Query(TqGePnt2d(10, 10), 0.0, found);
    // The order of the answer is not part of what is tested, so it is sorted before the
    // comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<RecordId>{1, 2, 3}));
    // A point with a radius of 1 reaches from 19 to 21, which misses record 1. The vector still
    // held three ids, so this also shows that Query replaces its contents.
    index.Query(TqGePnt2d(20, 20), 1.0, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<RecordId>{2, 3}));
    // An empty query answers nothing, not even the unbounded records.
    index.Query(TqGeBndBox2d(), found);
    EXPECT_TRUE(found.empty());
    // Only record 1 counts towards the extent; the box reaching 2e100 would otherwise swamp it.
    EXPECT_DOUBLE_EQ(index.GetExtent().GetWidth(), 10.0);

    TqGeBndBox2d moved;
    moved.Set(100, 100, 101, 101);
    // Inserting an id that is already there moves the record: it no longer answers at its old
    // place, and the count below shows that it was not stored twice.
    index.Insert(1, moved);
    index.Query(TqGePnt2d(5, 5), 0.0, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<RecordId>{2, 3}));
    index.Remove(2);
    // Removing an id a second time must change nothing, so two records remain.
    index.Remove(2);
    EXPECT_EQ(index.GetCount(), 2);
    EXPECT_FALSE(index.Contains(2));
}

// A bulk load from the records' own boxes orders them by their centres
// and stores their boxes in that order: every set, however its centres lie,
// must answer as the boxes do, keep its extent and let each record go.
TEST(FeatureSpatialIndexTest, BulkLoadsFromTheRecordsBoxesAnswerAsTheBoxes) {
    const TqGeBndBox2d none;
    std::vector<TqGeBndBox2d> onePoint(300, TqGeBndBox2d(5, 5, 5, 5));
    std::vector<TqGeBndBox2d> wideApart;
    for (int i = 0; i < 200; ++i) {
        // At 1e29 neighbouring doubles are more than 1e13 apart, so adding i or 1.0 has no effect.
        // The records fall on two x values with zero width and differ only in y.
        const double x = (i % 2 == 0 ? -1e29 : 1e29) + i;
        wideApart.emplace_back(x, -i, x + 1.0, -i + 0.5);
    }
    std::vector<TqGeBndBox2d> mixed;
    for (int i = 0; i < 500; ++i) {
        // Ten of the 500 have no sides, 70 share one large box, and the rest form a grid 23
        // columns wide. For example, i = 30 gives column 7, row 1 and the box (7, 1, 7.5, 3).
        mixed.push_back(i % 50 == 0  ? none
                        : i % 7 == 0 ? TqGeBndBox2d(0, 0, 1e3, 1e3)
                                     : TqGeBndBox2d(i % 23, i / 23, i % 23 + 0.5, i / 23 + 2));
    }
    struct Case {
        const char* name;
        std::vector<TqGeBndBox2d> boxes;
    };
    const Case cases[] = {
        {"one record", {TqGeBndBox2d(1, 2, 3, 4)}},
        {"every centre at one point", onePoint},
        {"only unbounded records", {none, none, TqGeBndBox2d(-1e31, 0, 1, 1)}},
        {"centres wide apart along one line", wideApart},
        {"shared boxes, unbounded ones and a grid", mixed},
    };
    // The third query has no width, because 20 is lost next to 1e29. On the records set wide apart
    // it meets six, i = 0, 2, 4, 6, 8 and 10, the first and last of them only at an edge. The
    // fourth takes in all hundred records on the right.
    const TqGeBndBox2d queries[] = {
        TqGeBndBox2d(5, 5, 5, 5), TqGeBndBox2d(0, 0, 3, 3), TqGeBndBox2d(-1e29, -10, -1e29 + 20, 0),
        TqGeBndBox2d(1e29, -300, 2e29, 0), TqGeBndBox2d(20, 20, 22, 21)};
    // Scattered ids are packed in curve order, close ones by id; the ids
    // are handed over every other one first, so that neither order is the
    // records' own.
    struct Layout {
        const char* name;
        RecordId (*idOf)(std::size_t);
    };
    // Each function turns a position into an id, always ascending. The last one gives 10, 11, 12,
    // then 14: i / 3 adds one more after every three.
    const Layout layouts[] = {
        {"ids far apart", [](std::size_t i) { return static_cast<RecordId>(10 + 1000 * i); }},
        {"ids one after another", [](std::size_t i) { return static_cast<RecordId>(10 + i); }},
        {"ids with a gap after every third",
         [](std::size_t i) { return static_cast<RecordId>(10 + i + i / 3); }},
    };
    for (const Case& c : cases) {
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(layout.name);
            // The source is asked by id.
            std::map<RecordId, std::size_t> boxAt;
            for (std::size_t i = 0; i < c.boxes.size(); ++i) {
                boxAt[layout.idOf(i)] = i;
            }
            // Using at means that a request for an id that was never handed over throws, where the
            // bracket operator would quietly answer with the box at position 0.
            const auto boxOf = [&c, &boxAt](RecordId id) { return c.boxes[boxAt.at(id)]; };
            std::vector<RecordId> ids;
            TqGeBndBox2d extent;
            for (std::size_t first : {0, 1}) {
                for (std::size_t i = first; i < c.boxes.size(); i += 2) {
                    ids.push_back(layout.idOf(i));
                    // Unbounded records stay out of the expected extent. When a set has nothing
                    // else, the index must report an empty box.
                    if (!Unbounded(c.boxes[i])) {
                        extent.Add(c.boxes[i]);
                    }
                }
            }
            FeatureSpatialIndex index;
            index.BulkLoad(ids, boxOf);
            EXPECT_EQ(index.GetCount(), static_cast<int>(ids.size()));
            EXPECT_EQ(index.GetExtent(), extent);
            std::set<RecordId> live(ids.begin(), ids.end());
            // Each pass queries first and then removes one record, so the full index is checked
            // too. With 300 records the passes are at 0, 75, 150, 225 and 300, and the last only
            // queries. The minimum step of 1 keeps the loop moving for the single record, where a
            // quarter of the size is 0; that index is also queried once empty.
            for (std::size_t gone = 0; gone <= ids.size();
                 gone += std::max<std::size_t>(1, ids.size() / 4)) {
                for (const TqGeBndBox2d& query : queries) {
                    std::vector<RecordId> found;
                    index.Query(query, found);
                    std::set<RecordId> expected;
                    for (const RecordId id : live) {
                        if (Unbounded(boxOf(id)) || Meets(boxOf(id), query)) {
                            expected.insert(id);
                        }
                    }
                    EXPECT_EQ(std::set<RecordId>(found.begin(), found.end()), expected);
                    // The sets match even when an id is returned twice, so the length is compared
                    // as well.
                    EXPECT_EQ(found.size(), expected.size());
                }
                if (gone < ids.size()) {
                    EXPECT_TRUE(index.Contains(ids[gone]));
                    index.Remove(ids[gone]);
                    EXPECT_FALSE(index.Contains(ids[gone]));
                    live.erase(ids[gone]);
                }
            }
            EXPECT_EQ(index.GetCount(), static_cast<int>(live.size()));
        }
    }
}

// Boxes beyond single precision would pack as infinities, and their centres
// as NaN: they are kept aside as unbounded, and the packed ones still sort
// and answer soundly.
TEST(FeatureSpatialIndexTest, BoxesBeyondSinglePrecisionAnswerAsUnbounded) {
    FeatureSpatialIndex index;
    std::vector<std::pair<RecordId, TqGeBndBox2d>> records;
    for (RecordId id = 1; id <= 40; ++id) {
        const double x = static_cast<double>(id) * 10.0;
        records.push_back({id, TqGeBndBox2d(x, 0, x + 1, 1)});
    }
    // Both extra boxes are finite as doubles but pass the largest float, about 3.4e38. The second
    // does so with one side only, which is enough to set the whole record aside.
    records.push_back({41, TqGeBndBox2d(1e50, 1e50, 1e50 + 1e40, 1e50 + 1e40)});
    records.push_back({42, TqGeBndBox2d(-1e39, 0, 5, 1)});
    index.BulkLoad(records);
    std::vector<RecordId> found;
    index.Query(TqGePnt2d(200.5, 0.5), 0.0, found);
    std::sort(found.begin(), found.end());
    // Record 20 spans 200 to 201 and contains the point. Record 42 ends at x = 5 and is here only
    // because it is treated as unbounded.
    EXPECT_EQ(found, (std::vector<RecordId>{20, 41, 42}));
    index.Query(TqGeBndBox2d(1e50, 1e50, 1e50, 1e50), found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<RecordId>{41, 42}));
    // The forty ordinary boxes run from 10 to 401, and the two set aside add nothing.
    EXPECT_DOUBLE_EQ(index.GetExtent().GetWidth(), 391.0);
}

TEST(FeatureSpatialIndexTest, AQueryReachingInfinityOnSomeSidesIsStillNarrowOnTheOthers) {
    FeatureSpatialIndex index;
    index.BulkLoad({{1, TqGeBndBox2d(0, 0, 10, 10)},
                    {2, TqGeBndBox2d(1000, 1000, 1010, 1010)},
                    {3, TqGeBndBox2d(-1e6, 3, -1e6 + 1, 5)}});
    std::vector<RecordId> found;
    // The box of a horizontal line through y = 4.
    index.Query(TqGeBndBox2d(-2e100, 4, 2e100, 4), found);
    std::sort(found.begin(), found.end());
    // Huge sides in x must not turn this into a query for everything: record 2 starts at y = 1000
    // and stays out, while record 3 is found although it lies a million units to the left.
    EXPECT_EQ(found, (std::vector<RecordId>{1, 3}));
    index.Query(TqGeBndBox2d(-INFINITY, -INFINITY, INFINITY, INFINITY), found);
    EXPECT_EQ(found.size(), 3u);
}

// The index keeps its boxes compact, rounded outwards; a box whose side lies
// within that rounding of the query's side is still answered exactly, in an
// index of its own as in the document's.
TEST(FeatureSpatialIndexTest, BoxesAtTheEdgeOfAQueryAreAnsweredExactlyBelowSinglePrecision) {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    std::vector<std::pair<RecordId, TqGeBndBox2d>> records;
    std::vector<double> sides;
    document.BeginUndoOperation();
    for (int i = 0; i < 3000; ++i) {
        // Sides single precision cannot hold, 1e-9 apart near 0.1 + i.
        const double x = 0.1 + i + (i % 3 - 1) * 1e-9;
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x, 0), TqGePnt2d(x + 0.5, 1));
        // No drawing is named here, and the records are later looked up in the index of paper, so
        // the test needs a null drawing to mean that one.
        const RecordId id = document.AddFeature(&line, nullptr, 0);
        // The box is taken from the document, so the index built here and the document's own hold
        // the same boxes.
        records.emplace_back(id, document.GetFeatureBox(id));
        sides.push_back(x);
    }
    document.EndUndoOperation();
    FeatureSpatialIndex own;
    own.BulkLoad(records);
    const FeatureSpatialIndex* indexes[] = {&own, document.GetSpatialIndex(paper)};
    for (const FeatureSpatialIndex* index : indexes) {
        // A step of 7 moves i % 3 on by one, so the three offsets take turns. The line before ends
        // about 0.3 short of the query, so the answer hangs on line i alone: it is found for i = 0
        // and 7, whose sides are just before and on the edge, and not for i = 14, whose side is
        // 1e-9 past it.
        for (std::size_t i = 0; i < sides.size(); i += 7) {
            const double edge = 0.1 + static_cast<double>(i);
            // A query whose right side is at the exact edge, between the
            // three sides near it.
            TqGeBndBox2d query(edge - 0.2, 0, edge, 1);
            std::vector<RecordId> found;
            index->Query(query, found);
            std::set<RecordId> got(found.begin(), found.end());
            std::set<RecordId> expected;
            for (const auto& [id, box] : records) {
                if (Meets(box, query)) {
                    expected.insert(id);
                }
            }
            EXPECT_EQ(got, expected) << "edge " << edge;
        }
    }
}

namespace {

// The extent is the union of the exact boxes, also after the records on its
// sides leave: sides that single precision cannot hold, 1e-9 apart.
TEST(FeatureSpatialIndexTest, TheExtentStaysExactWhenItsSideRecordsLeave) {
    std::vector<std::pair<RecordId, TqGeBndBox2d>> records;
    for (int i = 0; i < 200; ++i) {
        // The shift moves the left, right and top sides one way and the bottom the other, so each
        // side of the extent depends on differences a float would lose.
        const double shift = (i % 3 - 1) * 1e-9;
        records.emplace_back(i + 1, TqGeBndBox2d(0.1 + i * 0.01 + shift, 0.3 - shift,
                                                 5.7 + i * 0.01 + shift, 2.9 + shift));
    }
    FeatureSpatialIndex index;
    index.BulkLoad(records);
    // Each round checks first and then removes three ids, one of each shift. The leftmost record
    // left is always one shifted by -1e-9, so the expected left side is 0.1 + left * 0.01 - 1e-9.
    // Fifty records remain at the end, so the extent never becomes empty.
    for (int left = 0; left < 150; left += 3) {
        // The records from the left one on remain.
        ExpectExtentOfRecordsPast(index, records, left);
        for (int id = left + 1; id <= left + 3; ++id) {
            index.Remove(id);
        }
    }
}

}  // namespace

// Leaves whose records all lie on one value of an axis, and leaves far from
// the origin where a float step is coarser than the records: queries whose
// sides fall on the records' sides, or just beside them, and the extent,
// also after its side records leave.
TEST(FeatureSpatialIndexTest, AnswersExactlyOnFlatAndCoarseLeaves) {
    struct Case {
        const char* name;
        double originX, originY;
        double width, height;  // of each record; 0: flat
        double pitch;          // between records
    };
    // In the first three cases the pitch is 0 and all 400 boxes are identical. Near 1e7 a float
    // step is 1, while the whole grid of tiny records is under 0.02 wide. Near 3e6 a float step is
    // 0.25, and even doubles are about 4.7e-10 apart, so with a pitch of 3e-10 columns 1 and 2
    // land on the same value.
    const Case cases[] = {
        {"vertical lines on one x", 0.3, 0.0, 0.0, 2.0, 0.0},
        {"horizontal lines on one y", 0.0, 0.7, 2.0, 0.0, 0.0},
        {"one point many times", 12.5, -3.25, 0.0, 0.0, 0.0},
        {"tiny records far away", 1.0e7 + 0.1, -2.0e7 + 0.3, 1e-3, 2e-3, 7e-4},
        {"records a float cannot tell apart", 3.0e6, 3.0e6, 1e-9, 1e-9, 3e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<RecordId, TqGeBndBox2d>> records;
        for (int i = 0; i < 400; ++i) {
            // The records fill a grid of 20 columns and 20 rows, but an axis on which they are
            // flat gets no spread at all.
            const double x = c.originX + (c.width > 0.0 ? (i % 20) * c.pitch : 0.0);
            const double y = c.originY + (c.height > 0.0 ? (i / 20) * c.pitch : 0.0);
            records.emplace_back(i + 1, TqGeBndBox2d(x, y, x + c.width, y + c.height));
        }
        // Packed from the boxes given, and from a source asked by id.
        for (const bool fromSource : {false, true}) {
            SCOPED_TRACE(fromSource ? "from a source" : "from boxes");
            FeatureSpatialIndex index;
            if (fromSource) {
                std::vector<RecordId> ids;
                for (const auto& record : records) {
                    ids.push_back(record.first);
                }
                index.BulkLoad(ids, [&records](RecordId id) {
                    // The ids run from 1 without gaps, so a record is found at its id minus one.
                    return records[static_cast<std::size_t>(id - 1)].second;
                });
            } else {
                index.BulkLoad(records);
            }
            // Compares one query with a scan of the records that have not been removed, which are
            // those with ids above left. No box here is unbounded, so Meets alone decides.
            const auto check = [&](const TqGeBndBox2d& query, int left) {
                std::vector<RecordId> found;
                index.Query(query, found);
                std::set<RecordId> expected;
                for (const auto& [id, box] : records) {
                    if (id > left && Meets(box, query)) {
                        expected.insert(id);
                    }
                }
                EXPECT_EQ(std::set<RecordId>(found.begin(), found.end()), expected);
            };
            for (int left = 0; left < 300; left += 100) {
                // Starting at left samples only records still in the index, since position k holds
                // id k + 1.
                for (std::size_t k = static_cast<std::size_t>(left); k < records.size(); k += 13) {
                    double x0, y0, x1, y1;
                    records[k].second.Get(x0, y0, x1, y1);
                    // The nudges place the query's side on the record's side, just short of it or
                    // just past it. Where coordinates are large a nudge can round away, as it does
                    // near y = -2e7; the scan uses the same rounded query, so the comparison still
                    // holds.
                    for (const double nudge : {0.0, -1e-9, 1e-9}) {
                        // The three queries touch the record from different sides: its upper right
                        // corner, its lower left corner, and its left side with a query of no
                        // width.
                        check(TqGeBndBox2d(x1 + nudge, y1 + nudge, x1 + nudge + 1.0, y1 + 1.0),
                              left);
                        check(TqGeBndBox2d(x0 - 1.0, y0 - 1.0, x0 + nudge, y0 + nudge), left);
                        check(TqGeBndBox2d(x0 + nudge, y0 - 1.0, x0 + nudge, y1 + 1.0), left);
                    }
                }
                ExpectExtentOfRecordsPast(index, records, left);
                // Removing in hundreds leaves the last hundred records in place after the third
                // round.
                for (int id = left + 1; id <= left + 100; ++id) {
                    index.Remove(id);
                }
            }
        }
    }
}

// A load expected from another thread: the extent answers at once from the
// boxes, every other call waits for the load, from any thread. The loader is
// held inside its packing until the test lets it go.
TEST(FeatureSpatialIndexTest, ALoadOnAnotherThreadIsWaitedForButItsExtentIsKnownAtOnce) {
    std::vector<std::pair<RecordId, TqGeBndBox2d>> records;
    std::vector<RecordId> ids;
    for (RecordId id = 1; id <= 3000; ++id) {
        const double x = id % 60;
        const double y = id / 60;
        // Every hundredth record has no sides, thirty in all, and must answer any query. The
        // others are half a unit wide and two high on a grid of 60 columns.
        records.emplace_back(id,
                             id % 100 == 0 ? TqGeBndBox2d() : TqGeBndBox2d(x, y, x + 0.5, y + 2.0));
        ids.push_back(id);
    }
    const auto boxOf = [&records](RecordId id) {
        return records[static_cast<std::size_t>(id - 1)].second;
    };
    std::atomic<bool> holdLoader{false};
    std::atomic<bool> loaderHeld{false};
    // Fills one block of sides and doubles as the gate: while holdLoader is set, whoever calls it
    // spins here and reports that through loaderHeld.
    const FeatureSpatialIndex::BoxBlockSource boxesOf = [&](const RecordId* of, std::size_t count,
                                                            FeatureSpatialIndex::Sides* sides) {
        while (holdLoader.load()) {
            loaderHeld = true;
            std::this_thread::yield();
        }
        for (std::size_t i = 0; i < count; ++i) {
            boxOf(of[i]).Get(sides[i].xmin, sides[i].ymin, sides[i].xmax, sides[i].ymax);
        }
    };
    FeatureSpatialIndex index;
    index.ExpectBulkLoad(ids, boxesOf);
    // Raised only after ExpectBulkLoad has returned. Were it set earlier, a call of the source
    // from this thread would spin with nobody left to release it.
    holdLoader = true;
    std::thread loader([&] { index.BulkLoad(std::vector<RecordId>(ids), boxOf, boxesOf); });
    // Waits until the loader is really inside the source, so the checks below run in the middle of
    // the load. This needs BulkLoad to call the block source at least once.
    while (!loaderHeld.load()) {
        std::this_thread::yield();
    }
    // The loader is still held, so a GetExtent that waited for it would hang here. The top is 49 +
    // 2 = 51, because the only record in row 50 is id 3000, which has no sides. The checks made
    // while threads run use EXPECT, since returning early would destroy a joinable thread and end
    // the program.
    EXPECT_EQ(index.GetExtent(), TqGeBndBox2d(0, 0, 59.5, 51.0));
    // Meets columns 10 to 12 and rows 8 to 11, the outer rows only at their edges, so twelve grid
    // records answer along with the thirty unbounded ones.
    const TqGeBndBox2d query(10, 10, 12.25, 11);
    std::atomic<bool> answered{false};
    std::vector<RecordId> found;
    std::thread reader([&] {
        index.Query(query, found);
        answered = true;
    });
    // The pause gives a query that fails to wait the time to show itself. A reader that starts
    // late does no harm, as it still finds the load unfinished.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered.load()) << "a query answered before the load ended";
    holdLoader = false;
    loader.join();
    // The reader writes found, so it must be joined before the vector is read here.
    reader.join();
    std::set<RecordId> expected;
    for (const auto& [id, box] : records) {
        if (Unbounded(box) || Meets(box, query)) {
            expected.insert(id);
        }
    }
    EXPECT_EQ(std::set<RecordId>(found.begin(), found.end()), expected);
    EXPECT_EQ(index.GetCount(), 3000);
    EXPECT_EQ(index.GetExtent(), TqGeBndBox2d(0, 0, 59.5, 51.0));
}
