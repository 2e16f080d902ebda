/*
 * Exercises the document as a whole: adding, changing and deleting features, undo and redo, change
 * records, layers, drawings, layouts and settings. Most tests make a new document, drive it
 * through its public calls and compare what it then answers. Where the order of notifications
 * matters, a listener registered with the document collects them and the test empties its list
 * between steps. The later tests turn to how values are held: how long a pointer stays readable,
 * whether lines read back bit for bit, and what several threads see at once.
 */
#include "core/tqge/TqGe.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/model/CurrentLayerKeeper.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/RenderGate.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "tests/core/vivoru/DocumentRoundTrip.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The four numbers of a change record, held by value so that a whole sequence can be compared in
// one expectation. In the feature records below id1 is the feature and id2 its drawing; -1 stands
// where a record names none.
struct Seen {
    int kind;
    int subKind;
    RecordId id1;
    RecordId id2;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seen. A
// record with kind 5, sub kind 1 and ids 7 and 2 is printed as 5/1(7,2).
void PrintTo(const Seen& seen, std::ostream* os) {
    *os << seen.kind << '/' << seen.subKind << '(' << seen.id1 << ',' << seen.id2 << ')';
}

// Records every change record the document sends, optionally reacting to one.
class Recorder {
public:
    // Registers its own address as the callback context, so the object must not move while it
    // listens. Tests declare it after the document, which makes it go first and lets the
    // destructor unregister from a document that still exists.
    explicit Recorder(Draw2dDocument& document) : m_document(document) {
        document.SetNotifyFunction(&Recorder::Receive, this);
    }
    ~Recorder() { m_document.SetNotifyFunction(nullptr, nullptr); }

    // Hands over the list and leaves an empty one, so that the next call shows just what arrived
    // since. The records vector is not touched.
    std::vector<Seen> Take() { return std::exchange(m_seen, {}); }
    // Empties the same list as Take, so one batch of records can be read through one of the two,
    // not both. Useful where the ids do not matter.
    std::vector<std::pair<int, int>> TakeKinds() {
        std::vector<std::pair<int, int>> kinds;
        for (const Seen& seen : Take()) {
            kinds.emplace_back(seen.kind, seen.subKind);
        }
        return kinds;
    }
    // Called from inside the notification, after the record has been stored. A test can therefore
    // change the document while a record is still being delivered.
    std::function<void(const NotifyInfoBase&)> react;
    // Full copies, for tests that look at the drawing, host drawing or layout of a record. They
    // pile up until a test clears them itself.
    std::vector<NotifyInfoBase> records;

private:
    // Static because the document takes a plain function and a context pointer. Storing comes
    // before react, so what a reaction sets off is listed after the record that caused it.
    static int Receive(NotifyInfoBase* info, void* context) {
        auto* self = static_cast<Recorder*>(context);
        EXPECT_EQ(info->GetDocument(), &self->m_document);
        self->m_seen.push_back(
            {info->GetKind(), info->GetSubKind(), info->GetId1(), info->GetId2()});
        self->records.push_back(*info);
        if (self->react) {
            self->react(*info);
        }
        return 1;
    }

    Draw2dDocument& m_document;
    std::vector<Seen> m_seen;
};

// Without a layer argument the line carries kNoRecord as its layer.
Line2dFeature LineOnLayer(double x0, double y0, double x1, double y1, RecordId layer = kNoRecord) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x0, y0), TqGePnt2d(x1, y1));
    line.SetLayerID(layer);
    return line;
}

// Reads the first drawing, which in a new document is its one paper. Tests that add drawings still
// get that paper, as later ones are placed behind it.
RecordId PaperId(const Draw2dDocument& document) {
    return document.GetDrawingFeatureByIndex(0)->GetDrawingID();
}

// A line whose copies run hook when they are about to be added.
class LineWithAddHook : public Line2dFeature {
public:
    explicit LineWithAddHook(std::function<void()> hook) : m_hook(std::move(hook)) {
        SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    }
    // The document adds a copy, not the object passed in. The copy has to be of this class and
    // carry the hook on; a plain line copy would be added without the hook ever running.
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags) const override {
        auto copy = std::make_unique<LineWithAddHook>(m_hook);
        copy->Copy(this, flags);
        return copy;
    }
    // The hook comes before the base class's own work, so it sees the document as it is when the
    // add is about to happen.
    int OnBeforeAddRecord(Draw2dDocument* document) override {
        m_hook();
        return Line2dFeature::OnBeforeAddRecord(document);
    }

private:
    std::function<void()> m_hook;
};

}  // namespace

TEST(Draw2dDocumentTest, NewDocumentHasOnePaperAndDefaultTables) {
    Draw2dDocument document;
    ASSERT_EQ(document.GetDrawingFeatureCount(), 1);
    const DrawingFeatureBase* paper = document.GetDrawingFeatureByIndex(0);
    EXPECT_TRUE(paper->IsPaperFeature());
    EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("Paper 1"));
    EXPECT_EQ(document.GetActiveDrawingFeature(), paper);
    // A paper is shown through a layout of its own, so there is an active layout even before any
    // part drawing is placed.
    EXPECT_EQ(document.GetActiveLayoutID(), paper->GetSelfPartLayoutID());
    EXPECT_NE(document.GetActiveLayoutID(), kNoRecord);
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorSize(), 256);
    EXPECT_EQ(document.GetLayerTable()->GetLayerCount(), 0);
    EXPECT_EQ(document.GetCurrentLayerID(), kNoRecord);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(document.GetFeatureCount(), 0);
    EXPECT_EQ(document.GetViewControlSettingCount(), 10);
    EXPECT_EQ(document.GetViewControlSettingActiveCount(), 0);
    // A bad index throws here, while GetPaperFeature answers a null pointer for one. The ten view
    // slots are valid from the start, though none is active, so 10 is the first index that fails.
    EXPECT_THROW(document.GetDrawingFeatureByIndex(1), std::out_of_range);
    EXPECT_THROW(document.GetViewControlSetting(10), std::out_of_range);
}

TEST(Draw2dDocumentTest, AddFeatureAlwaysAssignsNewIdsAndNumbers) {
    Draw2dDocument document;
    Line2dFeature line = LineOnLayer(0, 0, 10, 0);
    const RecordId first = document.AddFeature(&line);
    ASSERT_GT(first, 0);
    // A copy made with CopyBase carries its source's id; the store ignores it.
    Line2dFeature copy = LineOnLayer(0, 0, 5, 5);
    // Gives the copy a record id that is already taken. Were it honoured, the add would collide
    // with the first line instead of making a second record.
    copy.CopyBase(document.GetFeature(first));
    EXPECT_EQ(copy.GetRecordID(), first);
    const RecordId second = document.AddFeature(&copy);
    EXPECT_GT(second, first);
    EXPECT_EQ(document.GetFeature(second)->GetRecordID(), second);
    EXPECT_GT(document.GetFeatureNo(second), document.GetFeatureNo(first));
    EXPECT_EQ(document.GetFeatureType(second), kFeatureLine);
    EXPECT_EQ(document.GetParentDrawingFeature(second), document.GetActiveDrawingFeature());
    TqGeBndBox2d box;
    ASSERT_TRUE(document.GetFeatureBox(first, box));
    EXPECT_DOUBLE_EQ(box.GetWidth(), 10.0);
    TqArrayOfGePnt2d points;
    ASSERT_TRUE(document.GetFeaturePoints(first, points));
    EXPECT_EQ(points.Length(), 2);

    // Unknown ids answer "none"; id 0 is never a record.
    EXPECT_EQ(document.GetFeature(999), nullptr);
    // An id that was never given out reads as deleted and has type -1, so these queries can be
    // asked without checking first. Zero is treated as a wrong argument and throws.
    EXPECT_EQ(document.GetFeatureType(999), -1);
    EXPECT_EQ(document.IsDeletedFeature(999), 1);
    EXPECT_THROW(document.GetFeature(0), std::out_of_range);
    EXPECT_THROW(document.IsDeletedFeature(0), std::out_of_range);
    EXPECT_EQ(document.AddFeature(nullptr), kNoRecord);

    // Ids are never reused, even after undo.
    ASSERT_TRUE(document.Undo());
    Line2dFeature third = LineOnLayer(1, 1, 2, 2);
    // The undo took the second line away, yet the third must lie above its id. An id kept by a
    // caller can thus never come to mean another feature.
    EXPECT_GT(document.AddFeature(&third), second);
}

TEST(Draw2dDocumentTest, ImmediateAndDeferredRecordsArriveInOrder) {
    Draw2dDocument document;
    Recorder recorder(document);
    const RecordId paper = PaperId(document);
    Line2dFeature line = LineOnLayer(0, 0, 1, 1);

    // notify 1: the records arrive before the call returns.
    const RecordId a = document.AddFeature(&line, nullptr, 1);
    // The record of the change comes first and the redraw of its drawing second, so a listener has
    // updated itself by the time it is asked to draw.
    EXPECT_EQ(recorder.Take(), (std::vector<Seen>{{5, 1, a, paper}, {2, 0, paper, -1}}));

    // notify 0: queued until the outermost operation ends, then one redraw.
    document.BeginUndoOperation();
    // Operations nest. The first EndUndoOperation closes this inner one and must send nothing; the
    // queue goes out with the second.
    document.BeginUndoOperation();
    const RecordId b = document.AddFeature(&line, nullptr, 0);
    document.DeleteFeature(a, 0);
    document.EndUndoOperation();
    EXPECT_TRUE(recorder.Take().empty());
    document.EndUndoOperation();
    // The two changes keep the order they were made in, the add of b before the deletion of a.
    // They share one redraw because both are on the same paper.
    EXPECT_EQ(recorder.Take(),
              (std::vector<Seen>{{5, 1, b, paper}, {5, 3, a, paper}, {2, 0, paper, -1}}));

    // A long deferred run collapses into one bulk record.
    document.BeginUndoOperation();
    // The 65 single adds arrive as one record without a feature id, naming just the drawing. A
    // listener must then read the whole drawing again instead of following ids.
    for (int i = 0; i < 65; ++i) {
        document.AddFeature(&line, nullptr, 0);
    }
    document.EndUndoOperation();
    EXPECT_EQ(recorder.Take(), (std::vector<Seen>{{5, 2, -1, paper}, {2, 0, paper, -1}}));
    // So does a long run of updates, layer moves among them.
    const RecordId layer = document.AddLayer(QStringLiteral("Moved"), kNoRecord, 0);
    // Discards whatever the layer's own deferred add sent, so the comparison below sees the
    // updates alone.
    recorder.Take();
    Line2dFeature moved = LineOnLayer(2, 2, 3, 3);
    moved.SetLayerID(layer);
    document.BeginUndoOperation();
    // Starts from -1 and steps on from the current id after it was updated, which works because an
    // update keeps the id and place of a record. It reaches 66 lines: b and the 65 added above, a
    // being deleted.
    for (RecordId id = document.GetNextFeatureRecordID(paper, -1, 0); id != kNoRecord;
         id = document.GetNextFeatureRecordID(paper, id, 0)) {
        document.UpdateFeature(id, &moved, 0);
    }
    document.EndUndoOperation();
    EXPECT_EQ(recorder.Take(), (std::vector<Seen>{{5, 2, -1, paper}, {2, 0, paper, -1}}));

    // UpdateAllFeatures(1) flushes deferred records inside an operation.
    document.BeginUndoOperation();
    const RecordId c = document.AddFeature(&line, nullptr, 0);
    document.UpdateAllFeatures(1);
    // The queued add comes out first. The redraw that follows names no drawing, unlike the one at
    // the end of an operation, and the closing call below finds nothing left to send.
    EXPECT_EQ(recorder.Take(), (std::vector<Seen>{{5, 1, c, paper}, {2, 0, -1, -1}}));
    document.EndUndoOperation();
    EXPECT_TRUE(recorder.Take().empty());
    document.UpdateAllFeatures(0);
    EXPECT_EQ(recorder.TakeKinds(), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST(Draw2dDocumentTest, RecordsRaisedByAListenerFollowTheCurrentOne) {
    Draw2dDocument document;
    Recorder recorder(document);
    Line2dFeature line = LineOnLayer(0, 0, 1, 1);
    // Limits the reaction to the first matching record, so the handler makes a single layer
    // however many records follow.
    bool reacted = false;
    recorder.react = [&](const NotifyInfoBase& info) {
        if (!reacted && info.IsKind(5, 1)) {
            reacted = true;
            document.AddLayer(QStringLiteral("L"), kNoRecord, 1);
            // Nothing of the nested change has arrived yet.
            EXPECT_EQ(recorder.records.size(), 1u);
        }
    };
    document.AddFeature(&line);
    // The layer record waits until the feature record has been delivered, then goes out ahead of
    // the redraw that still belonged to the outer change.
    EXPECT_EQ(recorder.TakeKinds(), (std::vector<std::pair<int, int>>{{5, 1}, {4, 1}, {2, 0}}));
}

TEST(Draw2dDocumentTest, RecordQueriesFindDeletedRecordsUntilPurgedAndRefuseIdZero) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("A"));
    Line2dFeature line = LineOnLayer(0, 0, 10, 0, layer);
    const RecordId id = document.AddFeature(&line);
    const std::int32_t number = document.GetFeatureNo(id);
    const DrawingFeatureBase* paper = document.GetDrawingFeatureByIndex(0);
    ASSERT_EQ(document.GetParentDrawingFeature(id), paper);
    ASSERT_EQ(document.GetFeatureLayerID(id), layer);

    // A listener told of the deletion still learns where the record was.
    ASSERT_TRUE(document.DeleteFeature(id));
    ASSERT_EQ(document.IsDeletedFeature(id), 1);
    EXPECT_EQ(document.GetFeature(id), nullptr);
    // Deletion hides the value but keeps the record, since undo may need it. Layer, number and
    // drawing stay readable until the history is cleared.
    EXPECT_EQ(document.GetFeatureLayerID(id), layer);
    EXPECT_EQ(document.GetFeatureNo(id), number);
    EXPECT_EQ(document.GetParentDrawingFeature(id), paper);
    TqArrayOfGePnt2d points;
    // Put in beforehand so that a failed call which left the array alone would be noticed.
    points.Add(TqGePnt2d(1, 1));
    EXPECT_FALSE(document.GetFeaturePoints(id, points));
    EXPECT_EQ(points.Length(), 0) << "emptied";

    // With no step left that could bring the line back, its record goes for good. IsDeletedFeature
    // still answers 1, so it cannot tell a purged record from a deleted one; the number turning
    // into -1 can.
    document.ClearUndoRedoHistory();
    EXPECT_EQ(document.IsDeletedFeature(id), 1);
    EXPECT_EQ(document.GetFeatureLayerID(id), kNoRecord);
    EXPECT_EQ(document.GetFeatureNo(id), -1);
    EXPECT_EQ(document.GetParentDrawingFeature(id), nullptr);

    TqGeBndBox2d box;
    const std::function<void()> takingIdZero[] = {
        [&] { document.IsDeletedFeature(0); },
        [&] { document.GetFeatureLayerID(0); },
        [&] { document.GetFeatureNo(0); },
        [&] { document.GetFeatureType(0); },
        [&] { document.GetParentDrawingFeature(0); },
        [&] { document.GetFeaturePoints(0, points); },
        [&] { document.GetFeaturePoints(0); },
        [&] { document.GetFeatureBox(0); },
        [&] { document.GetFeatureBox(0, box); },
        [&] { document.GetFeatureBox(0, box, points); },
    };
    // Runs the calls one at a time and prints the index, so a query that fails to throw can be
    // found in the list.
    for (std::size_t i = 0; i < std::size(takingIdZero); ++i) {
        EXPECT_THROW(takingIdZero[i](), std::out_of_range) << "call " << i;
    }
}

TEST(Draw2dDocumentTest, UpdateFeatureMasksAndKeepsId) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("A"));
    Line2dFeature line = LineOnLayer(0, 0, 1, 0, layer);
    line.SetColorNo(3);
    const RecordId id = document.AddFeature(&line);
    const std::int32_t number = document.GetFeatureNo(id);

    Line2dFeature changed = LineOnLayer(5, 5, 6, 6, layer);
    changed.SetColorNo(7);
    // A foreign id on the incoming value. The stored feature must keep its own, or references to
    // the record would break.
    changed.SetRecordID(12345);
    // With the geometry mask the new points are taken and the rest stays: the start moves to
    // (5,5), while the colour remains 3 and not 7.
    ASSERT_TRUE(document.UpdateFeature(id, &changed, 1, kCopyGeometry));
    const auto* stored = static_cast<const Line2dFeature*>(document.GetFeature(id));
    EXPECT_EQ(stored->GetStartPoint(), TqGePnt2d(5, 5));
    EXPECT_EQ(stored->GetColorNo(), 3);
    EXPECT_EQ(stored->GetRecordID(), id);
    EXPECT_EQ(document.GetFeatureNo(id), number);

    // A feature of another kind replaces the value whole.
    Circle2dFeature circle;
    circle.SetCenterPoint(TqGePnt2d(0, 0));
    circle.SetRadius(2.0);
    // No mask can apply between a line and a circle. The type changes, but id and feature number
    // stay with the record, so its place in the drawing does too.
    ASSERT_TRUE(document.UpdateFeature(id, &circle));
    EXPECT_EQ(document.GetFeatureType(id), kFeatureCircle);
    EXPECT_EQ(document.GetFeatureNo(id), number);

    // An update that changes nothing is no undo step.
    EXPECT_TRUE(document.CanUndo());
    document.ClearUndoRedoHistory();
    // Hands the stored value back to its own record. The call succeeds, yet with nothing different
    // there is no step to undo.
    ASSERT_TRUE(document.UpdateFeature(id, document.GetFeature(id)));
    EXPECT_FALSE(document.CanUndo());

    ASSERT_TRUE(document.DeleteFeature(id));
    // A deleted record takes neither an update nor a second deletion; both report failure and
    // leave it as it is.
    EXPECT_FALSE(document.UpdateFeature(id, &circle));
    EXPECT_FALSE(document.DeleteFeature(id));
}

// What reaches beyond the model's extent could be saved but never read back:
// it does not enter. Infinite lines reach out on purpose and do.
TEST(Draw2dDocumentTest, FeaturesBeyondTheModelsExtentAreRefused) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("A"));
    const double beyond = TqGe::kModelExtent * 2.0;
    const Line2dFeature far = LineOnLayer(0, 0, beyond, 1, layer);
    Circle2dFeature wide;
    // Centre and radius are each within the limit, but the circle reaches 0.95 + 0.09 = 1.04 times
    // the extent. The test must therefore be made on the box, not on the single numbers.
    wide.SetCenterPoint(TqGePnt2d(TqGe::kModelExtent * 0.95, 0));
    wide.SetRadius(TqGe::kModelExtent * 0.09);
    wide.SetLayerID(layer);
    ASSERT_EQ(wide.GetRadius(), TqGe::kModelExtent * 0.09) << "the circle itself is sound";
    // Ends lie exactly on the limit, which still counts as inside.
    const Line2dFeature edge = LineOnLayer(-TqGe::kModelExtent, 0, TqGe::kModelExtent, 1, layer);
    InfiniteLine2dFeature diagonal(TqGePnt2d(3, 4), TqGeDir2d(1, 2));
    diagonal.SetLayerID(layer);
    // Being infinite does not excuse the anchor: a base point at twice the extent is refused,
    // while the diagonal through (3,4) is taken.
    InfiniteLine2dFeature farAxis(TqGePnt2d(0, beyond), TqGeDir2d(1, 0));
    farAxis.SetLayerID(layer);

    EXPECT_EQ(document.AddFeature(&far), kNoRecord);
    EXPECT_EQ(document.AddFeature(&wide), kNoRecord) << "its box leaves the extent";
    EXPECT_EQ(document.AddFeature(&farAxis), kNoRecord);
    EXPECT_EQ(document.GetFeatureCount(), 0);
    EXPECT_NE(document.AddFeature(&diagonal), kNoRecord);
    const RecordId id = document.AddFeature(&edge);
    ASSERT_NE(id, kNoRecord);
    // A refused update must leave the old value whole. The end point read next is still the one on
    // the limit.
    EXPECT_FALSE(document.UpdateFeature(id, &far));
    EXPECT_EQ(static_cast<const Line2dFeature*>(document.GetFeature(id))->GetEndPoint(),
              TqGePnt2d(TqGe::kModelExtent, 1));
    EXPECT_EQ(document.GetFeatureCount(), 2);
}

TEST(Draw2dDocumentTest, UndoRedoRestoresFeaturesAndTheModifiedState) {
    Draw2dDocument document;
    const RecordId paper = PaperId(document);
    Line2dFeature line = LineOnLayer(0, 0, 1, 0);
    const RecordId a = document.AddFeature(&line);
    const RecordId b = document.AddFeature(&line);
    // Marks the present state as the saved one. Undoing back to exactly this point must report an
    // unmodified document, and redoing away from it a modified one.
    document.SetModified(false);

    const QString name = QStringLiteral("Move");
    document.BeginUndoOperation(&name);
    Line2dFeature moved = LineOnLayer(3, 3, 4, 4);
    document.UpdateFeature(a, &moved);
    document.DeleteFeature(b);
    document.EndUndoOperation();
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetUndoName(), name);
    document.GetSelectionManager()->SelectFeature(FeatureLayout(a, document.GetActiveLayoutID()));

    // Attached only now, so the list starts with the undo and holds none of the setup.
    Recorder recorder(document);
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(static_cast<const Line2dFeature*>(document.GetFeature(a))->GetStartPoint(),
              TqGePnt2d(0, 0));
    EXPECT_EQ(document.IsDeletedFeature(b), 0);
    EXPECT_EQ(document.GetFeatureCount(paper), 2);
    // Undo runs backwards through the operation: b, deleted last, returns first as an add, then a
    // goes back to its old points as an update. One redraw that names no drawing closes it.
    EXPECT_EQ(recorder.Take(),
              (std::vector<Seen>{{5, 1, b, paper}, {5, 4, a, paper}, {2, 0, -1, -1}}));

    ASSERT_TRUE(document.Redo());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.IsDeletedFeature(b), 1);
    EXPECT_EQ(document.GetFeatureCount(paper), 1);
    // The record order survives: b is back in its place after undo.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetNextFeatureRecordID(paper, -1, 0), a);
    EXPECT_EQ(document.GetNextFeatureRecordID(paper, a, 0), b);
    EXPECT_EQ(document.GetNextFeatureRecordID(paper, b, 0), -1);

    // Undo of the adds unselects what disappears.
    document.GetSelectionManager()->SelectFeature(FeatureLayout(b, document.GetActiveLayoutID()));
    recorder.Take();
    // The move was undone just before, which leaves the two adds as the only steps. Undoing both
    // empties the paper, so the selected b has to leave the selection as well.
    ASSERT_TRUE(document.Undo(2));
    EXPECT_EQ(document.GetFeatureCount(), 0);
    EXPECT_EQ(document.GetSelectionManager()->IsSelectionEmpty(), 1);
    EXPECT_EQ(document.GetNextFeatureRecordID(paper, -1, 0), -1);
    const std::vector<std::pair<int, int>> kinds = recorder.TakeKinds();
    // Searches for the record instead of comparing the full list, since the exact mix of records
    // is not the point here.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), std::make_pair(2, 1)), kinds.end());
    EXPECT_FALSE(document.Undo());
}

// Checks the bounds of the undo history: what makes a step, when undo is refused, how far back it
// goes and what ends a redo.
TEST(Draw2dDocumentTest, OperationRules) {
    Draw2dDocument document;
    // An empty operation leaves no step.
    document.BeginUndoOperation();
    document.EndUndoOperation();
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());

    Line2dFeature line = LineOnLayer(0, 0, 1, 0);
    document.AddFeature(&line);
    // Undo is refused inside an open operation.
    document.BeginUndoOperation();
    // Refused, not queued: the operation stays open and is closed normally afterwards. Having
    // changed nothing, it adds no step to the count below.
    EXPECT_FALSE(document.Undo());
    document.EndUndoOperation();

    // Depth: only the newest steps are kept.
    for (int i = 0; i < Draw2dDocument::kUndoDepth + 5; ++i) {
        document.AddFeature(&line);
    }
    int undone = 0;
    while (document.Undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, Draw2dDocument::kUndoDepth);
    // One add before the loop and kUndoDepth + 5 in it make kUndoDepth + 6 lines. Undoing
    // kUndoDepth of them leaves the 6 whose steps had been pushed out.
    EXPECT_EQ(document.GetFeatureCount(), 6);
    // The state before the kept steps is not the saved one.
    EXPECT_TRUE(document.IsModified());

    // A new step drops the redo steps.
    document.AddFeature(&line);
    // Every undone add could have been redone a moment ago. The fresh one starts a new course, and
    // the old steps no longer fit the state.
    EXPECT_FALSE(document.CanRedo());
    document.ClearUndoRedoHistory();
    EXPECT_FALSE(document.CanUndo());
}

TEST(Draw2dDocumentTest, LayersFollowTheDocumentRules) {
    Draw2dDocument document;
    Recorder recorder(document);
    const RecordId group = document.AddLayerGroup(QStringLiteral("G"));
    const RecordId a = document.AddLayer(QStringLiteral("A"), group);
    const RecordId b = document.AddLayer(QStringLiteral("B"));
    EXPECT_EQ(recorder.Take(),
              (std::vector<Seen>{{4, 1, group, -1}, {4, 1, a, group}, {4, 1, b, -1}}));
    EXPECT_EQ(document.AddLayer(QStringLiteral("X"), a), kNoRecord);  // a layer is no parent

    // A group holds layers but cannot be drawn on, so it is refused as the current layer and no
    // record is sent for the attempt.
    EXPECT_EQ(document.SetCurrentLayerID(group), 0);
    ASSERT_EQ(document.SetCurrentLayerID(a), 1);
    EXPECT_EQ(recorder.Take(), (std::vector<Seen>{{4, 8, a, group}}));

    // The current layer and its group cannot go; a layer in use goes with
    // its features.
    Line2dFeature line = LineOnLayer(0, 0, 1, 0, b);
    const RecordId feature = document.AddFeature(&line);
    EXPECT_EQ(document.DeleteLayer(a), 0);
    // Deleting the group would take the current layer inside it along. The refusal for a therefore
    // has to reach up to its parent.
    EXPECT_EQ(document.DeleteLayer(group), 0);
    EXPECT_EQ(document.DeleteLayer(b), 1);
    EXPECT_EQ(document.IsDeletedFeature(feature), 1);

    // Display and edit answers: the current layer always; id 0 is no layer.
    ASSERT_EQ(document.SetLayerState(a, 2), 1);
    EXPECT_EQ(document.IsDisplayLayerID(a), 1);
    EXPECT_EQ(document.IsDisplayLayerID(0), 0);
    const RecordId c = document.AddLayer(QStringLiteral("C"));
    document.SetLayerHide(c, 1);
    EXPECT_EQ(document.IsDisplayLayerID(c), 0);
    // Hiding alone is enough to stop editing; the layer's state was not changed.
    EXPECT_EQ(document.IsEditableLayerID(c), 0);

    // Deferred layer records collapse into a table refill and a state record.
    recorder.Take();
    const std::int16_t colorNo = document.GetLayerTable()->GetLayerColorNo(c);
    document.BeginUndoOperation();
    document.SetLayerState(c, 1, 0);
    document.SetLayerColorNo(c, 5, 0);
    document.EndUndoOperation();
    // The two changes of one layer are not listed one by one. Their order tells a listener to
    // refill the table first, then to read states, then to redraw.
    EXPECT_EQ(recorder.TakeKinds(), (std::vector<std::pair<int, int>>{{4, 16}, {4, 10}, {2, 0}}));

    // Undo of a layer change refills the panels.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetLayerTable()->GetLayerColorNo(c), colorNo);
    const auto kinds = recorder.TakeKinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), std::make_pair(4, 16));
    // Undoing back to before the current layer was set restores it.
    while (document.CanUndo()) {
        document.Undo();
    }
    EXPECT_EQ(document.GetCurrentLayerID(), kNoRecord);
    EXPECT_EQ(document.GetLayerTable()->GetLayerFeatureCount(), 0);
}

TEST(Draw2dDocumentTest, TheCurrentLayerKeeperPutsBackOnlyWhatAGroupChangeTookFromIt) {
    // G { current, other }, outside
    Draw2dDocument document;
    const RecordId group = document.AddLayerGroup(QStringLiteral("G"));
    const RecordId current = document.AddLayer(QStringLiteral("Current"), group);
    const RecordId other = document.AddLayer(QStringLiteral("Other"), group);
    const RecordId outside = document.AddLayer(QStringLiteral("Outside"));
    ASSERT_EQ(document.SetCurrentLayerID(current), 1);
    EXPECT_TRUE(CurrentLayerKeeper::IsOrHoldsCurrentLayer(document, group));
    EXPECT_TRUE(CurrentLayerKeeper::IsOrHoldsCurrentLayer(document, current));
    EXPECT_FALSE(CurrentLayerKeeper::IsOrHoldsCurrentLayer(document, other));
    EXPECT_FALSE(CurrentLayerKeeper::IsOrHoldsCurrentLayer(document, outside));
    const LayerFeatureTable* table = nullptr;
    // Fetches the table anew after a change and also keeps it in the outer variable, so the checks
    // that follow read the same table without asking again.
    const auto layers = [&] { return table = document.GetLayerTable(); };

    // A state other than the default, so that Restore has to bring back the remembered value and
    // cannot pass by merely making the layer normal.
    ASSERT_EQ(document.SetLayerState(current, 1), 1);
    document.BeginUndoOperation();
    {
        // Must be built before the group is changed, because it can only put back what it saw at
        // that time.
        CurrentLayerKeeper keeper(document);
        document.SetLayerHide(group, 1);
        // Hiding or setting a group reaches the layers in it. Both therefore end up hidden with
        // state 2, and Restore repairs the current one alone.
        document.SetLayerState(group, 2);
        // Called before the operation ends, so that the repair belongs to the same undo step as
        // the change it corrects.
        EXPECT_TRUE(keeper.Restore());
    }
    document.EndUndoOperation();
    EXPECT_FALSE(layers()->IsLayerHide(current));
    EXPECT_EQ(table->GetLayerState(current), 1) << "back to display only, as it was";
    EXPECT_TRUE(table->IsLayerHide(other));
    EXPECT_EQ(table->GetLayerState(other), 2);
    EXPECT_FALSE(table->IsLayerHide(group)) << "a group holding a shown layer is not hidden";
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(layers()->IsLayerHide(other)) << "one undo step";

    // A change that leaves the current layer on view, or one that makes
    // another layer current, has nothing to put back.
    CurrentLayerKeeper untouched(document);
    document.SetLayerState(group, 0);
    EXPECT_FALSE(untouched.Restore());
    CurrentLayerKeeper switched(document);
    document.SetLayerHide(current, 1);
    // Making another layer current while the keeper is alive means that hiding the old one was
    // intended, or at least no longer matters. Restore reports false and the layer stays hidden.
    document.SetCurrentLayerID(outside);
    EXPECT_FALSE(switched.Restore());
    EXPECT_TRUE(layers()->IsLayerHide(current));
}

TEST(Draw2dDocumentTest, DrawingsAndLayoutsUndoAsAWhole) {
    Draw2dDocument document;
    Recorder recorder(document);
    const RecordId paper = PaperId(document);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    ASSERT_GT(part, 0);
    const RecordId second = document.AddPaperFeature(QStringLiteral("paper 1"));
    // The drawings stand in the order they were added: the first paper at 0, the part at 1 and
    // this paper at 2.
    EXPECT_EQ(second, document.GetDrawingFeatureByIndex(2)->GetDrawingID());
    // The taken name (ignoring case) was made unique.
    EXPECT_NE(document.GetDrawingFeatureByIndex(2)->GetDrawingName().compare(
                  QStringLiteral("Paper 1"), Qt::CaseInsensitive),
              0);
    // The papers alone, in drawing order past the part drawing between them.
    EXPECT_EQ(document.GetPaperFeatureCount(), 2);
    EXPECT_EQ(document.GetPaperFeature(0)->GetDrawingID(), paper);
    EXPECT_EQ(document.GetPaperFeature(1)->GetDrawingID(), second);
    EXPECT_EQ(document.GetPaperFeature(2), nullptr);
    EXPECT_EQ(document.GetPaperFeature(-1), nullptr);
    const RecordId layout = document.AddPartLayout(paper, part, QString());
    ASSERT_GT(layout, 0);
    EXPECT_EQ(document.IsPartLayoutExists(layout), 1);
    const auto seen = recorder.TakeKinds();
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(3, 7)), seen.end());

    // Activating through the layout makes the part drawing active on the paper.
    recorder.records.clear();
    // The call names the paper and one of its layouts, but what becomes active is the part drawing
    // shown by that layout. The record names the part as its drawing and the paper as its host.
    ASSERT_EQ(document.ActivateDrawingFeature(paper, layout, 1), 1);
    EXPECT_EQ(document.GetActiveDrawingID(), part);
    ASSERT_EQ(recorder.records.size(), 1u);
    EXPECT_EQ(recorder.records[0].GetDrawing()->GetDrawingID(), part);
    EXPECT_EQ(recorder.records[0].GetHostDrawing()->GetDrawingID(), paper);
    EXPECT_EQ(recorder.records[0].GetLayout()->GetLayoutID(), layout);
    recorder.Take();

    Line2dFeature line = LineOnLayer(0, 0, 1, 1);
    const RecordId feature = document.AddFeature(&line);
    // No drawing was given to AddFeature, so the line went to the active one, which the activation
    // above had made the part.
    EXPECT_EQ(document.GetFeatureDrawingID(feature), part);
    recorder.Take();

    ASSERT_EQ(document.SetDrawingName(part, QStringLiteral("Renamed")), 1);
    EXPECT_EQ(recorder.Take().front(), (Seen{3, 3, -1, -1}));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.ChangeDrawingFeature(part)->GetDrawingName(), QStringLiteral("Part"));

    // Deleting the part drawing takes its features and layouts along; undo
    // brings all of it back.
    ASSERT_EQ(document.DeleteDrawingFeature(part), 1);
    EXPECT_EQ(document.ChangeDrawingFeature(part), nullptr);
    EXPECT_EQ(document.IsDeletedFeature(feature), 1);
    EXPECT_EQ(document.IsPartLayoutExists(layout), 0);
    // The part was active when it was deleted. The document falls back to the paper, so there is
    // still an active drawing.
    EXPECT_EQ(document.GetActiveDrawingID(), paper);
    ASSERT_TRUE(document.Undo());
    ASSERT_NE(document.ChangeDrawingFeature(part), nullptr);
    EXPECT_EQ(document.IsDeletedFeature(feature), 0);
    EXPECT_EQ(document.IsPartLayoutExists(layout), 1);
    EXPECT_EQ(document.GetFeatureCount(part), 1);

    // The last paper stays.
    const RecordId other = document.GetDrawingFeatureByIndex(2)->GetDrawingID();
    // Removes the second paper first, which turns the remaining one into the last. Part drawings
    // do not count towards this rule: the part is still there when the deletion of that paper is
    // refused.
    ASSERT_EQ(document.DeleteDrawingFeature(other), 1);
    EXPECT_EQ(document.DeleteDrawingFeature(paper), 0);
}

// Changes one setting of several kinds, then undoes them all and expects the defaults, an
// unmodified document and a record for each kind.
TEST(Draw2dDocumentTest, SettingsTablesSlotsAndFilterUndo) {
    Draw2dDocument document;
    Recorder recorder(document);

    ASSERT_EQ(document.SetCurrentColorNo(5), 1);
    EXPECT_EQ(recorder.TakeKinds(), (std::vector<std::pair<int, int>>{{11, 1}, {12, 2}}));
    // The table has 256 colours, so 300 names none. The call answers 0 and the current number
    // stays 5.
    EXPECT_EQ(document.SetCurrentColorNo(300), 0);
    EXPECT_EQ(document.GetCurrentColorNo(), 5);

    // The table is edited as a copy and handed back whole. That lets the document keep the old one
    // for undo and tell listeners of a single change.
    ColorFeatureTable colors(*document.GetColorFeatureTable());
    colors.SetColor(20, 0x123456);
    ASSERT_EQ(document.SetColorFeatureTable(colors), 1);
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(20), 0x123456u);

    // Built with index 0 but stored in slot 3: the document sets the index to the slot, whatever
    // the value carried.
    ViewControlSetting slot(0, TqGePnt2d(1, 2), 2.0, PaperId(document), -1);
    ASSERT_EQ(document.SetViewControlSetting(3, slot), 1);
    EXPECT_EQ(document.GetViewControlSetting(3).GetIndex(), 3);
    EXPECT_EQ(document.GetViewControlSettingActiveCount(), 1);

    SelectionFilter filter;
    filter.SetSelectionFilterMode(1);
    ASSERT_EQ(document.SetSelectionFilter(filter), 1);
    EXPECT_EQ(document.GetSelectionFilterMode(), 1);

    ASSERT_EQ(document.SetLengthUnitFormatType(2), 1);
    EXPECT_EQ(document.SetLengthUnitFormatType(5), 0);
    EXPECT_EQ(document.SetAnglePrecision(9), 0);
    recorder.Take();

    while (document.CanUndo()) {
        document.Undo();
    }
    EXPECT_EQ(document.GetCurrentColorNo(), 0);
    EXPECT_NE(document.GetColorFeatureTable()->GetColorRef(20), 0x123456u);
    EXPECT_EQ(document.GetViewControlSettingActiveCount(), 0);
    EXPECT_EQ(document.GetSelectionFilterMode(), 0);
    EXPECT_EQ(document.GetLengthUnitFormatType(), 0);
    // Nothing was ever saved here, so the empty start is the unmodified state and undoing every
    // step leads back to it.
    EXPECT_FALSE(document.IsModified());
    const auto kinds = recorder.TakeKinds();
    // Checks just that each kind of record occurs somewhere, because the order and number depend
    // on how the steps were undone.
    for (const auto& expected :
         std::vector<std::pair<int, int>>{{11, 1}, {12, 2}, {8, 1}, {16, 1}, {17, 1}, {14, 1}}) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), expected), kinds.end())
            << expected.first << '/' << expected.second;
    }
}

TEST(Draw2dDocumentTest, ActiveDrawingIsAlwaysShownAndEditable) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("A"));
    const RecordId paper = PaperId(document);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("P"));
    Line2dFeature line = LineOnLayer(0, 0, 1, 0, layer);
    const RecordId onPart = document.AddFeature(&line, part, 1);
    // The active paper gets the hiding state and the inactive part the display-only one. While
    // active, the paper ignores its state; the part is shown but cannot be edited.
    ASSERT_EQ(document.SetDrawingState(paper, 2), 1);
    ASSERT_EQ(document.SetDrawingState(part, 1), 1);
    // The paper is active: hidden by its state, shown and editable anyway.
    EXPECT_EQ(document.IsDisplayDrawingFeature(document.ChangeDrawingFeature(paper)), 1);
    EXPECT_EQ(document.IsEditableDrawingFeature(document.ChangeDrawingFeature(paper)), 1);
    EXPECT_EQ(document.IsDisplayDrawingFeature(document.ChangeDrawingFeature(part)), 1);
    EXPECT_EQ(document.IsEditableDrawingFeature(document.ChangeDrawingFeature(part)), 0);
    EXPECT_EQ(document.IsFeatureEditable(onPart), 0);
    // Swaps the roles. The part becomes editable, feature included, and the paper's hiding state,
    // ignored until now, takes effect.
    ASSERT_EQ(document.ActivateDrawingFeature(part, kNoRecord, 1), 1);
    EXPECT_EQ(document.IsFeatureEditable(onPart), 1);
    EXPECT_EQ(document.IsDisplayDrawingFeature(document.ChangeDrawingFeature(paper)), 0);
    // A part drawing is not activated through a layout id.
    EXPECT_EQ(document.ActivateDrawingFeature(part, document.GetActiveLayoutID() + 1000, 1), 0);
}

TEST(Draw2dDocumentTest, UndoingTheActiveLayoutLeavesADrawingActive) {
    Draw2dDocument document;
    const RecordId paper = PaperId(document);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("P"));
    // Leaves the operation below as the only step, so a single undo takes back the new layout and
    // nothing before it.
    document.ClearUndoRedoHistory();
    document.BeginUndoOperation(nullptr);
    const RecordId layout = document.AddPartLayout(paper, part, QStringLiteral("P"), 0, 1);
    ASSERT_NE(layout, kNoRecord);
    // In the same operation as the add, so undo removes the very layout through which the part is
    // active. The paper must take over with a layout that exists.
    ASSERT_EQ(document.ActivateDrawingFeature(paper, layout, 1), 1);
    document.EndUndoOperation();
    ASSERT_TRUE(document.Undo());
    // Active through a layout that no longer exists would show the part
    // drawing on no paper.
    EXPECT_EQ(document.GetPartLayoutByID(layout), nullptr);
    EXPECT_EQ(document.GetActiveDrawingFeature(), document.ChangeDrawingFeature(paper));
    EXPECT_NE(document.GetPartLayoutByID(document.GetActiveLayoutID()), nullptr);
}

TEST(Draw2dDocumentTest, SettingsOfEveryKindAreKeptAndChecked) {
    Draw2dDocument document;
    Recorder recorder(document);
    for (const int kind :
         {kSettingKindGeneral, kSettingKindPointMarker, kSettingKindText, kSettingKindLead,
          kSettingKindBalloon, kSettingKindDimension, kSettingKindHatch}) {
        ASSERT_NE(document.GetFeatureSetting(kind), nullptr) << kind;
        ASSERT_NE(document.GetFeatureSettingStyles(kind), nullptr) << kind;
        EXPECT_EQ(document.GetFeatureSetting(kind)->GetSettingKind(), kind);
    }
    EXPECT_EQ(document.GetFeatureSetting(99), nullptr);
    // Works on a copy, as the document's own setting is handed out for reading. SetFeatureSetting
    // finds the slot by the kind of the value it gets.
    TextSetting text(*document.GetTextSetting());
    ASSERT_EQ(text.SetFontName(QStringLiteral("Serif")), 1);
    ASSERT_EQ(document.SetFeatureSetting(text), 1);
    EXPECT_EQ(recorder.TakeKinds(), (std::vector<std::pair<int, int>>{{12, 10}}));
    EXPECT_TRUE(document.GetTextSetting()->IsEqual(text));
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.GetTextSetting()->IsEqual(text));
    // The unset marker is no current number.
    EXPECT_EQ(document.SetCurrentLineTypeNo(kUnsetSettingNumber), 0);
}

TEST(Draw2dDocumentTest, AChangeCancelsRunningRenderJobsAndWaitsForThem) {
    Draw2dDocument document;
    RenderGate* gate = document.GetRenderGate();
    // A plain line, and one whose add hook looks at the document: the hook
    // runs only once the job has let go of it.
    for (const bool withHook : {false, true}) {
        SCOPED_TRACE(withHook ? "a line with an add hook" : "a plain line");
        std::atomic<bool> started{false};
        std::atomic<bool> stopped{false};
        // Stands in for a renderer: it holds its handle until cancelled and sets stopped while
        // still holding it. The handle is released at the end of the function, so an add that
        // waits for the release must find stopped already true.
        std::thread job([&] {
            std::shared_ptr<RenderGate::Job> handle = gate->BeginJob();
            started = true;
            while (!handle->IsCancelled()) {
                std::this_thread::yield();
            }
            stopped = true;
        });
        // The add must not start before the job is registered. Otherwise there would be nothing to
        // cancel, and the job would go on spinning.
        while (!started) {
            std::this_thread::yield();
        }
        // Stays at -1 if the hook never runs, which is what the plain line expects. With the hook
        // it must become 0: no job left at that moment.
        int jobsSeenByHook = -1;
        const LineWithAddHook hooked([&] { jobsSeenByHook = gate->GetRunningJobCount(); });
        const Line2dFeature line = LineOnLayer(0, 0, 1, 0);
        EXPECT_NE(document.AddFeature(withHook ? &hooked : &line), kNoRecord);
        // The add returned only after the job let go of the document.
        EXPECT_TRUE(stopped);
        EXPECT_EQ(jobsSeenByHook, withHook ? 0 : -1);
        job.join();
        EXPECT_EQ(gate->GetRunningJobCount(), 0);
    }
}

TEST(Draw2dDocumentTest, UnnamedLayersAndGroupsAreNumberedFromOne) {
    Draw2dDocument document;
    const auto name = [&document](RecordId id) {
        return document.GetLayerTable()->GetLayerName(id);
    };
    EXPECT_EQ(name(document.AddLayer(QString(), kNoRecord, 0)), QStringLiteral("Layer 1"));
    // A name taken by hand, in any case, is passed over.
    document.AddLayer(QStringLiteral("layer 2"));
    // Number 1 is in use and "layer 2" blocks 2 despite its small letter, so the next free number
    // is 3. Groups count separately and begin at 1 although layers exist.
    EXPECT_EQ(name(document.AddLayer(QString(), kNoRecord)), QStringLiteral("Layer 3"));
    EXPECT_EQ(name(document.AddLayerGroup(QString(), kNoRecord)), QStringLiteral("Group 1"));
}

TEST(Draw2dDocumentTest, DisplayOrderListsLayoutsThenThePaperByLayer) {
    Draw2dDocument document;
    const RecordId first = document.AddLayer(QStringLiteral("First"));
    const RecordId second = document.AddLayer(QStringLiteral("Second"));
    const RecordId paper = PaperId(document);
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("P"));
    const RecordId layout = document.AddPartLayout(paper, part, QString());
    // The paper's own line is added before those of the part but must be listed after them within
    // its layer, so the order of adding cannot explain the result.
    Line2dFeature a = LineOnLayer(0, 0, 1, 0, second);
    Line2dFeature b = LineOnLayer(0, 0, 2, 0, first);
    const RecordId onPaper = document.AddFeature(&a, paper, 1);
    const RecordId onPart = document.AddFeature(&b, part, 1);
    const RecordId alsoOnPart = document.AddFeature(&a, part, 1);
    const RecordId selfLayout = document.ChangeDrawingFeature(paper)->GetSelfPartLayoutID();

    FeatureRecordLayerList list;
    ASSERT_TRUE(document.GetFeatureRecordListInDisplayOrder(paper, list));
    ASSERT_EQ(list.GetLayerCount(), 2);
    EXPECT_EQ(list.GetLayerEntry(0).layerId, first);
    EXPECT_EQ(list.GetLayerEntry(0).records,
              (std::vector<FeatureLayout>{FeatureLayout(onPart, layout)}));
    EXPECT_EQ(list.GetLayerEntry(1).layerId, second);
    // Each entry pairs a feature with the layout it is seen through. The part's line comes through
    // the placed layout, the paper's own through the paper's self layout.
    EXPECT_EQ(list.GetLayerEntry(1).records,
              (std::vector<FeatureLayout>{FeatureLayout(alsoOnPart, layout),
                                          FeatureLayout(onPaper, selfLayout)}));

    // Hidden layers are left out unless asked for.
    document.SetLayerHide(first, 1);
    // The list still holds the earlier result and has to be replaced, not added to: three records
    // become two once the layer "First" is hidden.
    ASSERT_TRUE(document.GetFeatureRecordListInDisplayOrder(paper, list));
    EXPECT_EQ(list.GetRecordCount(), 2);
    ASSERT_TRUE(document.GetFeatureRecordListInDisplayOrder(paper, list, nullptr, 0, 0));
    EXPECT_EQ(list.GetRecordCount(), 1);  // only the paper's own feature
}

TEST(Draw2dDocumentTest, CopyDocumentSettingsTakesTablesAndSettingsInOneStep) {
    Draw2dDocument source;
    source.SetCurrentColorNo(12);
    source.SetLengthUnitFormatType(3);
    ColorFeatureTable colors(*source.GetColorFeatureTable());
    colors.SetColor(30, 0x00AABBCC);
    source.SetColorFeatureTable(colors);
    const RecordId layer = source.AddLayer(QStringLiteral("Only in source"));
    source.SetCurrentLayerID(layer);

    Draw2dDocument target;
    // Tables and settings come over as one change. The layers stay behind, and with them the
    // source's current layer, whose id would mean nothing here.
    target.CopyDocumentSettings(source);
    EXPECT_EQ(target.GetCurrentColorNo(), 12);
    EXPECT_EQ(target.GetLengthUnitFormatType(), 3);
    EXPECT_EQ(target.GetColorFeatureTable()->GetColorRef(30), 0x00AABBCCu);
    EXPECT_EQ(target.GetLayerTable()->GetLayerFeatureCount(), 0);
    EXPECT_EQ(target.GetCurrentLayerID(), kNoRecord);
    ASSERT_TRUE(target.Undo());
    // The single undo before this took back colour number, unit format and colour table together.
    // Nothing may be left over from the copying.
    EXPECT_FALSE(target.CanUndo());
    EXPECT_EQ(target.GetCurrentColorNo(), 0);
}

TEST(Draw2dDocumentTest, TheLastInputPointIsInputStateOnly) {
    Draw2dDocument document;
    EXPECT_EQ(document.GetLastInputPoint(), TqGePnt2d(0, 0));
    Line2dFeature line = LineOnLayer(0, 0, 1, 0);
    document.AddFeature(&line);
    document.SetModified(false);
    document.SetLastInputPoint(TqGePnt2d(3, 4));
    EXPECT_FALSE(document.IsModified()) << "not a change of the drawing";
    // Takes back the line, added before the point was set. The point is kept outside the undo
    // steps and so survives.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetLastInputPoint(), TqGePnt2d(3, 4)) << "nor undone with one";
    Draw2dDocument fresh;
    fresh.SetLastInputPoint(TqGePnt2d(5, 6));
    EXPECT_TRUE(Draw2dDocument().IsEqual(fresh)) << "nor part of its content";
}

// Lines, circles and point markers are stored by value, yet what the
// document hands out stays readable as long as it did: a pointer across a
// change while undo keeps the old value, a shared value past the purge of
// its record and past the document.
TEST(DocumentTest, ValuesHandedOutStayValidAcrossChangesPurgeAndTheDocument) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    Line2dFeature movedLine;
    movedLine.SetPoint(TqGePnt2d(5, 5), TqGePnt2d(6, 5));
    const Circle2dFeature circle(TqGePnt2d(0.5, 0), 0.5);
    const Circle2dFeature movedCircle(TqGePnt2d(5.5, 5), 0.5);
    const PointMarker2dFeature marker(TqGePnt2d(0, 0));
    const PointMarker2dFeature movedMarker(TqGePnt2d(5, 5));
    // One pair for each kind stored by value: the original and the same shape moved by (5,5), so
    // their boxes can be told apart.
    const std::pair<const Feature2dBase*, const Feature2dBase*> kinds[] = {
        {&line, &movedLine}, {&circle, &movedCircle}, {&marker, &movedMarker}};
    const auto boxOf = [](const Feature2dBase& feature) {
        TqGeBndBox2d box;
        feature.GetBox(box);
        return box;
    };
    for (const auto& [original, moved] : kinds) {
        SCOPED_TRACE(original->GetFeatureType());
        // Held by a pointer so that the test can destroy the document early and still read the
        // shared value afterwards.
        auto document = std::make_unique<Draw2dDocument>();
        const RecordId id = document->AddFeature(original);
        const Feature2dBase* stored = document->GetFeature(id);
        std::shared_ptr<const Feature2dBase> shared = document->GetSharedFeature(id);
        EXPECT_EQ(shared.get(), stored);

        ASSERT_TRUE(document->UpdateFeature(id, moved));
        const Feature2dBase* updated = document->GetFeature(id);
        // An update puts a new value beside the old one and does not write over it. That is what
        // keeps the earlier pointer readable and lets undo bring back the very same object.
        EXPECT_NE(updated, stored);
        EXPECT_EQ(boxOf(*stored), boxOf(*original)) << "the old value is left as it was";
        ASSERT_TRUE(document->Undo());
        EXPECT_EQ(document->GetFeature(id), stored) << "undo brings the same value back";
        EXPECT_EQ(document->GetFeatureBox(id), boxOf(*original));
        ASSERT_TRUE(document->Redo());
        EXPECT_EQ(document->GetFeature(id), updated);
        EXPECT_EQ(document->GetFeatureBox(id), boxOf(*moved));

        // From here on only the shared value is read. The plain pointers relied on the undo steps
        // to keep their values, and the next call clears those.
        ASSERT_TRUE(document->DeleteFeature(id));
        document->ClearUndoRedoHistory();
        EXPECT_EQ(document->IsDeletedFeature(id), 1);
        EXPECT_EQ(document->GetFeatureNo(id), -1) << "purged";
        // New values do not take the place of the one still held.
        for (int i = 0; i < 5000; ++i) {
            document->AddFeature(original, nullptr, 0);
        }
        EXPECT_EQ(boxOf(*shared), boxOf(*original));
        document.reset();
        EXPECT_EQ(boxOf(*shared), boxOf(*original));
    }
}

namespace {

// Lines of every style a plain line carries, and lines that carry more (an
// attribute set, a direct width, a width of -0.0), over more than two chunks
// of the table's line store.
std::vector<Line2dFeature> LinesOfEveryStyle(RecordId layerA, RecordId layerB, int count) {
    // One attribute set shared by every line that carries one, so these lines differ in having a
    // set and not in its content.
    auto attribute = std::make_shared<FeatureAttribute>();
    attribute->AddAttribute(QStringLiteral("Name"), QStringLiteral("Value"));
    std::vector<Line2dFeature> lines;
    for (int i = 0; i < count; ++i) {
        Line2dFeature line;
        // Tenths and thirds have no exact binary form, so storing them with less precision would
        // show up in the comparison made with zero tolerance.
        line.SetPoint(TqGePnt2d(i * 0.1, -i / 3.0), TqGePnt2d(i * 0.1 + 1e-3, i * 7.25));
        line.SetLayerID(i % 2 == 0 ? layerA : layerB);
        // Eight cases in turn, where remainder 0 falls to default and stays plain. Since the layer
        // follows odd and even, each style sits on one layer: colour 3 on layerB, line type 5
        // also, line width 7 on layerA.
        switch (i % 8) {
            case 1:
                line.SetColorNo(3);
                break;
            case 2:
                line.SetColorNo(-1);
                line.SetColor(0x00123456u);
                break;
            case 3:
                line.SetLineTypeNo(5);
                break;
            case 4:
                line.SetLineWidthNo(7);
                break;
            case 5:
                line.SetLineWidth(0.35);
                break;
            case 6:
                line.SetAttribute(attribute);
                break;
            case 7:
                // Compares equal to 0.0 but has another bit pattern, so a compact form that
                // treated it as an ordinary zero would lose the sign.
                line.SetLineWidth(-0.0);
                break;
            default:
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

// Swaps the ends, keeping the start in a copy before it is overwritten. Applied twice it gives the
// original line again, which the round trip below relies on.
void Reverse(Line2dFeature& line) {
    const TqGePnt2d start = line.GetStartPoint();
    ASSERT_EQ(line.SetPoint(line.GetEndPoint(), start), 1);
}

// Null and type are asserted before the cast; a failure leaves this helper but not the calling
// test. Widths are compared by their bits to tell -0.0 from 0.0, and attributes by whether there
// is one.
void ExpectSameLine(const Feature2dBase* stored, const Line2dFeature& expected) {
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetFeatureType(), kFeatureLine);
    const auto& line = static_cast<const Line2dFeature&>(*stored);
    EXPECT_TRUE(line.IsEqual(expected, 0.0));
    EXPECT_EQ(line.GetRecordID(), expected.GetRecordID());
    EXPECT_EQ(line.GetFeatureNo(), expected.GetFeatureNo());
    EXPECT_EQ(line.GetColor(), expected.GetColor());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(line.GetLineWidth()),
              std::bit_cast<std::uint64_t>(expected.GetLineWidth()));
    EXPECT_EQ(line.GetAttribute() != nullptr, expected.GetAttribute() != nullptr);
}

}  // namespace

// Plain lines are kept compact and their full values built only when asked
// for: whether built or not, reused places included, every value reads back
// as it was added, and saves write the same bytes.
TEST(DocumentTest, LinesReadBackWholeWhetherTheirValuesWereBuiltOrNot) {
    Draw2dDocument built;
    Draw2dDocument untouched;
    std::vector<Line2dFeature> expected;
    // Both documents receive the same calls in the same order, so ids and numbers agree. The list
    // left over from the second pass therefore describes both.
    for (Draw2dDocument* document : {&built, &untouched}) {
        const RecordId a = document->AddLayer(QStringLiteral("A"));
        const RecordId b = document->AddLayer(QStringLiteral("B"));
        expected = LinesOfEveryStyle(a, b, 9000);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const RecordId id = document->AddFeature(&expected[i], nullptr, 0);
            expected[i].SetRecordID(id);
            expected[i].SetFeatureNo(document->GetFeatureNo(id));
            if (document == &built && i % 3 == 0) {
                // Built while the chunk still fills: later lines join it.
                ASSERT_NE(document->GetFeature(id), nullptr);
            }
        }
    }
    // Reads all lines of one document and none of the other, so the saves below compare a document
    // with its values built against one without.
    for (const Line2dFeature& line : expected) {
        ExpectSameLine(built.GetFeature(line.GetRecordID()), line);
    }
    EXPECT_EQ(documentroundtrip::Saved(built), documentroundtrip::Saved(untouched));

    // Places freed by a purge are taken again, in built chunks and not.
    for (Draw2dDocument* document : {&built, &untouched}) {
        // Deletes the lines at 100, 600 and so on up to 8600, 18 in all. Clearing the history then
        // purges them and frees their places.
        for (std::size_t i = 100; i < expected.size(); i += 500) {
            ASSERT_TRUE(document->DeleteFeature(expected[i].GetRecordID(), 0));
        }
        document->ClearUndoRedoHistory();
    }
    std::vector<Line2dFeature> added =
        LinesOfEveryStyle(expected[0].GetLayerID(), expected[1].GetLayerID(), 40);
    for (Draw2dDocument* document : {&built, &untouched}) {
        for (Line2dFeature& line : added) {
            Reverse(line);
            const RecordId id = document->AddFeature(&line, nullptr, 0);
            line.SetRecordID(id);
            line.SetFeatureNo(document->GetFeatureNo(id));
        }
        for (const Line2dFeature& line : added) {
            ExpectSameLine(document->GetFeature(line.GetRecordID()), line);
        }
        // The lines right behind the freed places. Filling a place again must not touch its
        // neighbour.
        for (std::size_t i = 101; i < expected.size(); i += 500) {
            ExpectSameLine(document->GetFeature(expected[i].GetRecordID()), expected[i]);
        }
        // Back the way it came, so both documents add the same lines.
        for (Line2dFeature& line : added) {
            Reverse(line);
        }
    }
    const QByteArray bytes = documentroundtrip::Saved(built);
    EXPECT_EQ(bytes, documentroundtrip::Saved(untouched));

    Draw2dDocument reopened;
    // An empty message means that reading back needed no repair.
    EXPECT_TRUE(documentroundtrip::Reopen(untouched, reopened).isEmpty());
    EXPECT_EQ(documentroundtrip::Saved(reopened), bytes);
    for (std::size_t i = 0; i < expected.size(); i += 7) {
        // Skips the deleted lines. In steps of 7 the loop does meet some: 2100 is 7 times 300 and
        // leaves 100 when divided by 500.
        if (i % 500 != 100) {
            ExpectSameLine(reopened.GetFeature(expected[i].GetRecordID()), expected[i]);
        }
    }
}

// Render workers read a drawing at the same time; the first to ask for a
// line builds the values of its chunk, and every reader sees the same one.
TEST(DocumentTest, ReadersAskingForTheSameLinesAtOnceShareOneValueEach) {
    Draw2dDocument document;
    std::vector<RecordId> ids;
    for (int i = 0; i < 10000; ++i) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(i, 0), TqGePnt2d(i, 1));
        ids.push_back(document.AddFeature(&line, nullptr, 0));
    }
    constexpr int kReaders = 4;
    // Sized before the threads start, so each reader writes to its own inner vector and no lock is
    // needed here.
    std::vector<std::vector<const Feature2dBase*>> seen(kReaders);
    std::atomic<int> ready{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        // Takes r by value, since the loop goes on to change it while the thread runs; the rest is
        // shared by reference and outlives the join.
        readers.emplace_back([&, r] {
            ++ready;
            // Holds every reader until the last has arrived, so that they begin together and
            // really compete for values not yet built.
            while (ready.load() < kReaders) {
            }
            // Each reader walks its own way, so they meet in every chunk.
            for (std::size_t k = 0; k < ids.size(); ++k) {
                // Even readers go up from 0 while odd ones come down from 9999, so they start in
                // different chunks and cross on the way.
                const std::size_t i = r % 2 == 0 ? k : ids.size() - 1 - k;
                seen[r].push_back(document.GetFeature(ids[i]));
            }
        });
    }
    // All readers must be finished before their lists are read; the checks below run on this
    // thread alone.
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (int r = 0; r < kReaders; ++r) {
        for (std::size_t k = 0; k < ids.size(); ++k) {
            const std::size_t i = r % 2 == 0 ? k : ids.size() - 1 - k;
            // Asking again now must give the address each reader got. Two values built for one
            // line would show as different pointers.
            ASSERT_EQ(seen[r][k], document.GetFeature(ids[i]));
            const auto& line = static_cast<const Line2dFeature&>(*seen[r][k]);
            ASSERT_EQ(line.GetStartPoint(), TqGePnt2d(static_cast<double>(i), 0));
            ASSERT_EQ(line.GetRecordID(), ids[i]);
        }
    }
}

// The record keeps its drawing and its layer apart from its value: every
// change of one, undone and redone, must leave the other where it was.
TEST(DocumentTest, ARecordsDrawingAndLayerFollowEachChangeUndoAndRedo) {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId first = document.AddLayer(QStringLiteral("First"));
    const RecordId second = document.AddLayer(QStringLiteral("Second"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(4, 3));
    line.SetLayerID(first);
    const RecordId id = document.AddFeature(&line, paper, 0);
    // A neighbour on the same pair, so that a shared pair is never changed
    // for both.
    const RecordId neighbour = document.AddFeature(&line, paper, 0);

    Line2dFeature onSecond = line;
    onSecond.SetLayerID(second);
    onSecond.SetPoint(TqGePnt2d(10, 10), TqGePnt2d(12, 10));
    // A change together with where the record must be after it. The changes are kept as functions
    // because they have to run in turn, not when the table is made.
    struct Step {
        const char* name;
        std::function<bool()> change;
        RecordId drawing;  // kNoRecord: the record is deleted
        RecordId layer;
    };
    // Each step builds on the one before, so the order is fixed. The three undos take back the
    // deletion, the move and the layer change; the two redos repeat the last two; and the final
    // move is a new step.
    const Step steps[] = {
        {"layer changed", [&] { return document.UpdateFeature(id, &onSecond); }, paper, second},
        {"moved to the part", [&] { return document.MoveFeatureToDrawing(id, part); }, part,
         second},
        {"deleted", [&] { return document.DeleteFeature(id); }, kNoRecord, second},
        {"deletion undone", [&] { return document.Undo(); }, part, second},
        {"move undone", [&] { return document.Undo(); }, paper, second},
        {"layer change undone", [&] { return document.Undo(); }, paper, first},
        {"layer change redone", [&] { return document.Redo(); }, paper, second},
        {"move redone", [&] { return document.Redo(); }, part, second},
        {"moved back", [&] { return document.MoveFeatureToDrawing(id, paper); }, paper, second},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.change());
        EXPECT_EQ(document.GetFeatureDrawingID(id), step.drawing);
        EXPECT_EQ(document.GetFeatureLayerID(id), step.layer) << "kept while deleted too";
        EXPECT_EQ(document.GetFeature(id) == nullptr, step.drawing == kNoRecord);
        // The moving line is the only one ever on "Second", giving 1 or 0. The neighbour stays on
        // "First", giving 2 when both are there and 1 otherwise; a deleted record counts for
        // neither.
        EXPECT_EQ(document.GetFeatureCountByLayer(second),
                  step.drawing != kNoRecord && step.layer == second ? 1 : 0);
        EXPECT_EQ(document.GetFeatureCountByLayer(first),
                  step.drawing != kNoRecord && step.layer == first ? 2 : 1);
        for (const RecordId drawing : {paper, part}) {
            // The record must be in the index of its own drawing and no other. While it is deleted
            // step.drawing matches neither, so both indexes must be without it.
            EXPECT_EQ(document.GetSpatialIndex(drawing)->Contains(id), drawing == step.drawing);
        }
        EXPECT_EQ(document.GetFeatureDrawingID(neighbour), paper);
        EXPECT_EQ(document.GetFeatureLayerID(neighbour), first);
    }
}

TEST(Draw2dDocumentTest, ALineTypeIsUsedByLiveFeaturesAndByLayers) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("A"));
    const int layerLineType = document.GetLayerTable()->GetLayerFeature(layer)->GetLineTypeNo();
    // Holds before any feature exists: the layer's own line type is enough to count as used.
    EXPECT_EQ(document.IsUsedLineTypeNo(layerLineType), 1);
    EXPECT_EQ(document.IsUsedLineTypeNo(20), 0);
    Line2dFeature line = LineOnLayer(0, 0, 10, 0, layer);
    line.SetLineTypeNo(20);
    const RecordId id = document.AddFeature(&line);
    EXPECT_EQ(document.IsUsedLineTypeNo(20), 1);
    ASSERT_TRUE(document.DeleteFeature(id));
    EXPECT_EQ(document.IsUsedLineTypeNo(20), 0) << "a deleted feature no longer uses it";
}
