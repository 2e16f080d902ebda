/*
 * Tests editing a component definition in place inside a Draw2dDocument. The fixture builds a
 * small nest of definitions and placements and keeps their record ids, which the tests then use
 * both as feature ids and, for definitions, as drawing ids. A definition must be opened with
 * BeginEditDrawComponentDefine before its members can change; after that the ordinary add, update,
 * delete and undo calls work on it. The effect is read back through feature boxes, member counts
 * and notifications, so one edit is checked at the definition, at its direct placements and at
 * those nested in another definition.
 */
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "tests/core/vivoru/DocumentRoundTrip.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// The records of kind 3 (drawings) a document sends: sub-kind and drawing.
struct DrawingRecords {
    // Kept in order of arrival, because the test compares the whole sequence. The drawings are not
    // owned and are only compared as pointers, so an entry may outlast its drawing.
    std::vector<std::tuple<int, DrawingFeatureBase*>> seen;
    // A static function, since the document takes a plain callback with a context pointer; the
    // context is the DrawingRecords to fill. Records of other kinds are passed over.
    static int Receive(NotifyInfoBase* info, void* context) {
        if (info->GetKind() == NotifyKind::kDrawing) {
            static_cast<DrawingRecords*>(context)->seen.emplace_back(info->GetSubKind(),
                                                                     info->GetDrawing());
        }
        return 1;
    }
};

// "Bolt" is a line (0,0)-(10,0); "Pair" holds two bolts, at x 0 and x 20. The
// paper places a bolt at (100,0) and a pair at (0,100).
class ComponentEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paper = m_document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        m_bolt = Define(QStringLiteral("Bolt"), {&line});
        const DrawComponent2dFeature left = Placement(m_bolt, TqGePnt2d(0, 0));
        const DrawComponent2dFeature right = Placement(m_bolt, TqGePnt2d(20, 0));
        // The left bolt covers x 0 to 10 and the right one 20 to 30, so the right bolt alone sets
        // the pair's largest x.
        m_pair = Define(QStringLiteral("Pair"), {&left, &right});
        // A fatal failure in SetUp keeps the test body from running on ids that were never
        // assigned.
        ASSERT_GT(m_pair, 0);
        const DrawComponent2dFeature bolt = Placement(m_bolt, TqGePnt2d(100, 0));
        const DrawComponent2dFeature pair = Placement(m_pair, TqGePnt2d(0, 100));
        m_placedBolt = m_document.AddFeature(&bolt, m_paper, 1);
        m_placedPair = m_document.AddFeature(&pair, m_paper, 1);
        ASSERT_GT(m_placedPair, 0);
        // The id is read from the definition's own member, as the local line ends with SetUp.
        m_line = m_document.GetDrawComponentMembers(m_bolt)->features[0]->GetRecordID();
        // Leaves no undo steps from the set-up, so a test can count its own steps and expect
        // CanUndo to turn false after the last.
        m_document.ClearUndoRedoHistory();
    }

    RecordId Define(const QString& name, const std::vector<const Feature2dBase*>& members) {
        return documentroundtrip::DefineComponent(m_document, name, members);
    }

    // Builds a placement that is not yet in the document; the caller adds it to a drawing or hands
    // it to Define. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static DrawComponent2dFeature Placement(RecordId defineId, const TqGePnt2d& origin) {
        DrawComponent2dFeature component;
        component.SetDrawComponentDefineID(defineId);
        EXPECT_EQ(component.SetOrigin(origin), 1);
        return component;
    }

    // The upper corner of the box is enough to see an edit arrive: the bolt placed at x 100 with a
    // line of length 10 gives 110.
    double MaxX(RecordId id) const { return m_document.GetFeatureBox(id).GetMaxPoint().X(); }
    double MaxY(RecordId id) const { return m_document.GetFeatureBox(id).GetMaxPoint().Y(); }

    Draw2dDocument m_document;
    RecordId m_paper = kNoRecord;
    RecordId m_bolt = kNoRecord;
    RecordId m_pair = kNoRecord;
    RecordId m_placedBolt = kNoRecord;
    RecordId m_placedPair = kNoRecord;
    RecordId m_line = kNoRecord;
};

TEST_F(ComponentEditorTest, OpensAsADrawingOfItsOwnAndClosesBack) {
    DrawingRecords records;
    m_document.SetNotifyFunction(&DrawingRecords::Receive, &records);
    // An id without a definition is refused and sends nothing, so the expected records start with
    // the opening of the bolt.
    EXPECT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt + 1000, 1, 1), 0);
    // Members of a closed definition change only with it.
    Line2dFeature longer;
    longer.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(30, 0));
    EXPECT_FALSE(m_document.UpdateFeature(m_line, &longer));

    // The middle argument decides activation: with 1 the opened drawing becomes the active one,
    // while the pair opened below with 0 leaves the bolt active.
    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt, 1, 1), 1);
    DrawingFeatureBase* editor = m_document.ChangeDrawingFeature(m_bolt);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsDrawComponentDefine());
    EXPECT_EQ(editor->GetDrawingName(), QStringLiteral("Bolt"));
    EXPECT_EQ(m_document.GetDrawingFeatureCount(), 1);  // in no drawing order
    EXPECT_EQ(m_document.GetActiveDrawingFeature(), editor);
    EXPECT_EQ(m_document.GetFeatureCount(m_bolt), 1);
    EXPECT_EQ(m_document.GetNextFeatureRecordID(m_bolt, -1, 0), m_line);
    EXPECT_EQ(m_document.IsEditingDrawComponent(m_bolt), 1);
    EXPECT_EQ(m_document.IsEditingDrawComponent(m_pair), 0);
    // Opening again only activates; an open definition is not deleted or
    // renamed through the drawing calls.
    EXPECT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt, 1, 1), 1);
    // Refused calls send no drawing records either, nor does the repeated opening of a drawing
    // that is already active.
    EXPECT_EQ(m_document.DeleteDrawingFeature(m_bolt), 0);
    EXPECT_EQ(m_document.SetDrawingName(m_bolt, QStringLiteral("Nut")), 0);

    // A rename of the definition renames the drawing (3/3), and undo too.
    ASSERT_EQ(m_document.SetDrawComponentDefineName(m_bolt, QStringLiteral("Nut")), 1);
    EXPECT_EQ(editor->GetDrawingName(), QStringLiteral("Nut"));
    ASSERT_TRUE(m_document.Undo());
    EXPECT_EQ(editor->GetDrawingName(), QStringLiteral("Bolt"));

    // Deleting a definition unplaced but open is refused.
    EXPECT_EQ(m_document.BeginEditDrawComponentDefine(m_pair, 0, 1), 1);
    // Takes away the pair's only placement, so being open is the one reason left to refuse the
    // deletion that follows.
    ASSERT_TRUE(m_document.DeleteFeature(m_placedPair));
    EXPECT_EQ(m_document.DeleteDrawComponentDefine(m_pair), 0);
    EXPECT_EQ(m_document.GetActiveDrawingFeature(), editor);

    // Closing the active editor hands activity back to the paper, and that record comes before the
    // one for the ended edit. A second close finds nothing open and returns 0.
    ASSERT_EQ(m_document.EndEditDrawComponentDefine(m_bolt, 1), 1);
    EXPECT_EQ(m_document.EndEditDrawComponentDefine(m_bolt, 1), 0);
    EXPECT_EQ(m_document.ChangeDrawingFeature(m_bolt), nullptr);
    EXPECT_EQ(m_document.GetActiveDrawingID(), m_paper);
    EXPECT_FALSE(m_document.UpdateFeature(m_line, &longer));
    // The records are local while the document belongs to the fixture and lives longer, so the
    // callback is removed before its context goes out of scope.
    m_document.SetNotifyFunction(nullptr, nullptr);

    // The two changed records are the rename and its undo. The bolt's editor is closed by now and
    // its pointer is only compared, never followed; the pair is still open, so its drawing can be
    // looked up here.
    const std::vector<std::tuple<int, DrawingFeatureBase*>> expected{
        {NotifySubKind::kComponentEditBegun, editor},
        {NotifySubKind::kDrawingActivated, editor},
        {NotifySubKind::kDrawingChanged, editor},
        {NotifySubKind::kDrawingChanged, editor},
        {NotifySubKind::kComponentEditBegun, m_document.ChangeDrawingFeature(m_pair)},
        {NotifySubKind::kDrawingActivated, m_document.ChangeDrawingFeature(m_paper)},
        {NotifySubKind::kComponentEditEnded, editor},
    };
    EXPECT_EQ(records.seen, expected);
}

TEST_F(ComponentEditorTest, EveryPlacementFollowsTheEditInOneUndoStep) {
    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt, 1, 1), 1);
    EXPECT_DOUBLE_EQ(MaxX(m_placedBolt), 110.0);
    // The pair sits at x 0 and its right bolt at 20, so the largest x is 20 + 10 = 30.
    EXPECT_DOUBLE_EQ(MaxX(m_placedPair), 30.0);

    m_document.BeginUndoOperation();
    Line2dFeature longer;
    longer.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(15, 0));
    ASSERT_TRUE(m_document.UpdateFeature(m_line, &longer));
    Circle2dFeature head(TqGePnt2d(0, 0), 3.0);
    // The definition's id serves as the drawing id here, which works because the definition is
    // open.
    const RecordId headId = m_document.AddFeature(&head, m_bolt, 1);
    ASSERT_GT(headId, 0);
    m_document.EndUndoOperation();

    // Placed on the paper, and through the other definition.
    EXPECT_DOUBLE_EQ(MaxX(m_placedBolt), 115.0);
    EXPECT_DOUBLE_EQ(MaxY(m_placedBolt), 3.0);
    EXPECT_DOUBLE_EQ(MaxX(m_placedPair), 35.0);
    EXPECT_DOUBLE_EQ(MaxY(m_placedPair), 103.0);
    const auto* define = m_document.GetComponentDefineTable()->GetComponentDefine(m_bolt);
    // The table lists members in the order they were added: the updated line keeps its id and
    // place, and the circle follows.
    EXPECT_EQ(*define->GetRecordIdData(), (std::vector<RecordId>{m_line, headId}));
    EXPECT_EQ(m_document.GetDrawComponentMembers(m_bolt)->features.size(), 2u);

    // A new placement takes the edited members too.
    const DrawComponent2dFeature fresh = Placement(m_bolt, TqGePnt2d(200, 0));
    const RecordId freshId = m_document.AddFeature(&fresh, m_paper, 1);
    EXPECT_DOUBLE_EQ(MaxX(freshId), 215.0);
    // Removes the extra placement's step, so that the next undo meets the edit itself.
    ASSERT_TRUE(m_document.Undo());

    // The edit was one step; undo brings every placement and the editor back.
    ASSERT_TRUE(m_document.Undo());
    // The history was empty after SetUp, so this shows that the update and the add became one step
    // and that opening the editor left none.
    EXPECT_FALSE(m_document.CanUndo());
    EXPECT_DOUBLE_EQ(MaxX(m_placedBolt), 110.0);
    EXPECT_DOUBLE_EQ(MaxX(m_placedPair), 30.0);
    EXPECT_EQ(m_document.GetFeatureCount(m_bolt), 1);
    EXPECT_EQ(m_document.GetDrawComponentMembers(m_bolt)->features.size(), 1u);
    ASSERT_TRUE(m_document.Redo());
    EXPECT_DOUBLE_EQ(MaxX(m_placedPair), 35.0);
    EXPECT_EQ(m_document.GetFeatureCount(m_bolt), 2);

    // Deleting a member shrinks the placements; undone after the editor closed.
    ASSERT_TRUE(m_document.DeleteFeature(headId));
    EXPECT_DOUBLE_EQ(MaxY(m_placedBolt), 0.0);
    ASSERT_EQ(m_document.EndEditDrawComponentDefine(m_bolt, 1), 1);
    // Undo must restore the circle into the definition and its placements although no editor is
    // open to receive it.
    ASSERT_TRUE(m_document.Undo());
    EXPECT_DOUBLE_EQ(MaxY(m_placedBolt), 3.0);
    EXPECT_EQ(m_document.GetDrawComponentMembers(m_bolt)->features.size(), 2u);

    // Saved and read back, the definition holds what was edited.
    Draw2dDocument reopened;
    EXPECT_EQ(documentroundtrip::Reopen(m_document, reopened), QString());
    EXPECT_TRUE(reopened.IsEqual(m_document));
    // Record ids survive saving, so the id from the first document finds the same placement in the
    // second.
    EXPECT_DOUBLE_EQ(reopened.GetFeatureBox(m_placedPair).GetMaxPoint().X(), 35.0);
}

TEST_F(ComponentEditorTest, ADefinitionNeverHoldsItself) {
    // Which placements would make a definition hold itself.
    const struct {
        RecordId container;
        RecordId chosen;
        int including;
    } cases[] = {{m_bolt, m_bolt, 1}, {m_bolt, m_pair, 1}, {m_pair, m_bolt, 0}};
    for (const auto& c : cases) {
        // The container comes first: the pair holds bolts, so a pair inside a bolt would close a
        // loop, while a bolt inside a pair does not.
        EXPECT_EQ(m_document.IsDrawComponentIncluding(c.container, c.chosen), c.including)
            << c.container << " " << c.chosen;
    }

    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt, 1, 1), 1);
    const DrawComponent2dFeature self = Placement(m_bolt, TqGePnt2d(50, 0));
    const DrawComponent2dFeature holder = Placement(m_pair, TqGePnt2d(50, 0));
    DrawGroup2dFeature group;
    // Hides the placement one level down, so a check of the feature's own type alone would miss
    // it.
    group.AddFeature(&holder);
    for (const Feature2dBase* feature : std::vector<const Feature2dBase*>{&self, &holder, &group}) {
        EXPECT_EQ(m_document.AddFeature(feature, m_bolt, 1), kNoRecord);
        // Replacing an existing member's value is a second way in and has to be refused like an
        // add.
        EXPECT_FALSE(m_document.UpdateFeature(m_line, feature));
    }
    // Placed on the paper, moving one into the definition is refused too.
    const RecordId onPaper = m_document.AddFeature(&self, m_paper, 1);
    // The same placement is legal on the paper, so the refusal of the move comes from its target.
    ASSERT_GT(onPaper, 0);
    EXPECT_FALSE(m_document.MoveFeatureToDrawing(onPaper, m_bolt));
    EXPECT_EQ(m_document.GetFeatureCount(m_bolt), 1);
    // The pair may hold a bolt.
    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(m_pair, 1, 1), 1);
    EXPECT_GT(m_document.AddFeature(&self, m_pair, 1), 0);
}

TEST_F(ComponentEditorTest, AnEditNeverNestsDefinitionsTooDeepToReadBack) {
    // Bolt sits at the bottom of a chain as deep as definitions go.
    RecordId outer = m_pair;
    // Starts at 3 because Bolt is one level and Pair two; each turn wraps the previous outermost
    // definition in a new one until the limit is reached.
    for (int depth = 3; depth <= Draw2dDocument::kMaxComponentDepth; ++depth) {
        const DrawComponent2dFeature placed = Placement(outer, TqGePnt2d(1, 0));
        outer = Define(QStringLiteral("Level %1").arg(depth), {&placed});
        ASSERT_GT(outer, 0) << depth;
    }
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    const RecordId plain = Define(QStringLiteral("Plain"), {&line});
    ASSERT_GT(plain, 0);
    const DrawComponent2dFeature placed = Placement(plain, TqGePnt2d(0, 0));
    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(m_bolt, 1, 1), 1);
    // Bolt itself would be only two levels deep, but every definition above it would sink by one
    // and the outermost would pass the limit. The check therefore has to look at the containers as
    // well as the contents.
    EXPECT_EQ(m_document.AddFeature(&placed, m_bolt, 1), kNoRecord);
    // The top of the chain has room for it.
    ASSERT_EQ(m_document.BeginEditDrawComponentDefine(outer, 1, 1), 1);
    // A plain definition adds a branch of two levels under the outermost one, which leaves its
    // greatest depth as it was.
    EXPECT_GT(m_document.AddFeature(&placed, outer, 1), 0);
}

}  // namespace
