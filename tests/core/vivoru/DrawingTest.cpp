/*
 * Exercises drawings, papers and the layouts that place drawings on papers, as plain objects with
 * hand-picked ids and no document behind them. A drawing keeps its feature records by position. A
 * paper also holds layouts, reachable by index, id, name or shown drawing, and it needs its own id
 * before it can take any. A layout carries an origin, angle and scale that map local points to
 * paper points, and optionally a region. Refusals mostly come back as 0, -1 or null, while id 0
 * and indexes out of range throw in the lookups tried here.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/GridSetting.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The paper id has to match the paper the layout is added to, or AddPartLayout refuses it. Origin,
// angle, scale and region stay at their defaults, so the result maps points unchanged.
PartDrawingLayout MakeLayout(RecordId layoutId, RecordId paperId, RecordId drawingId,
                             const QString& name) {
    PartDrawingLayout layout;
    layout.SetLayoutID(layoutId);
    layout.SetPaperID(paperId);
    layout.SetDrawingID(drawingId);
    layout.SetLayoutName(name);
    return layout;
}

// Paper 10 with its own layout 11 and layouts 12 and 13 showing drawing 20.
class PaperFeatureTest : public ::testing::Test {
protected:
    // The paper's id comes first because AddSelfPartLayout refuses a paper without one, and the
    // layouts that follow name paper 10. Each add returns the new layout's index, so the layouts
    // 11, 12 and 13 sit at 0, 1 and 2. The extra 0 on the last call moves 13 in the display order
    // only; its index is still 2.
    void SetUp() override {
        m_paper.SetDrawingID(10);
        m_paper.SetDrawingName(QStringLiteral("Paper 1"));
        ASSERT_EQ(m_paper.AddSelfPartLayout(11), 0);
        ASSERT_EQ(m_paper.AddPartLayout(MakeLayout(12, 10, 20, QStringLiteral("Part"))), 1);
        // Before the paper's own layout in display order.
        ASSERT_EQ(m_paper.AddPartLayout(MakeLayout(13, 10, 20, QStringLiteral("Part (2)")), 0), 2);
    }

    // GoogleTest builds a new fixture object for each test, so a test may renumber the paper or
    // drop layouts without affecting the others.
    Paper2dFeature m_paper;
};

}  // namespace

// The state is read from two bits of the word, displayed and editable, with displayed deciding
// first. The printable bit plays no part, as the last row shows.
TEST(DrawingFeature, StateWordMapsOntoTheStateValue) {
    struct Case {
        std::uint32_t word;
        int state;
    };
    const Case cases[] = {
        {kDrawingDisplayed | kDrawingEditable, kDrawingStateEditable},
        {kDrawingDisplayed, kDrawingStateDisplayOnly},
        {kDrawingEditable, kDrawingStateHidden},  // editable but not shown is hidden
        {0, kDrawingStateHidden},
        {kDrawingPrintable | kDrawingDisplayed, kDrawingStateDisplayOnly},
    };
    PartDrawing2dFeature drawing;
    for (const Case& c : cases) {
        drawing.SetStateFlags(c.word);
        EXPECT_EQ(drawing.GetDrawingState(), c.state) << "word " << c.word;
    }

    // Starting from the printable bit alone shows that setting a state rewrites just the displayed
    // and editable bits: editable sets both, display-only clears the second, hidden clears both.
    drawing.SetStateFlags(kDrawingPrintable);
    EXPECT_EQ(drawing.SetDrawingState(kDrawingStateEditable), 1);
    EXPECT_EQ(drawing.GetStateFlags(), kDrawingPrintable | kDrawingDisplayed | kDrawingEditable);
    EXPECT_EQ(drawing.SetDrawingState(kDrawingStateDisplayOnly), 1);
    EXPECT_EQ(drawing.IsDisplayDrawing(), 1);
    EXPECT_EQ(drawing.IsEditableDrawing(), 0);
    EXPECT_EQ(drawing.SetDrawingState(kDrawingStateHidden), 1);
    EXPECT_EQ(drawing.GetStateFlags(), kDrawingPrintable) << "the printable bit stays";
    // States outside the three known values are refused, and the drawing stays hidden as it was.
    EXPECT_EQ(drawing.SetDrawingState(3), 0);
    EXPECT_EQ(drawing.SetDrawingState(-1), 0);
    EXPECT_EQ(drawing.GetDrawingState(), kDrawingStateHidden);
    drawing.SetPrintable(0);
    EXPECT_EQ(drawing.IsPrintable(), 0);
}

// Both types are asked through the same queries, so code holding a drawing can tell a paper from a
// part without a cast. A new part starts editable, printable and with a void print range.
TEST(DrawingFeature, TypesDefaultsUserOriginAndGrid) {
    Paper2dFeature paper;
    PartDrawing2dFeature part;
    EXPECT_TRUE(paper.IsPaperFeature());
    EXPECT_EQ(paper.GetDrawingType(), kDrawingPaper);
    EXPECT_TRUE(part.IsPartFeature());
    EXPECT_FALSE(part.IsPaperFeature());
    EXPECT_FALSE(part.IsDrawComponentDefine());
    EXPECT_EQ(part.GetDrawingState(), kDrawingStateEditable);
    EXPECT_EQ(part.IsPrintable(), 1);
    EXPECT_TRUE(part.GetPrintRange().IsVoid());

    EXPECT_EQ(part.IsUserOrigin(), 0);
    part.SetUserOrigin({5e-8, -5e-8});
    EXPECT_EQ(part.IsUserOrigin(), 0) << "within 1e-7 of (0, 0)";
    part.SetUserOrigin({0.0, 2e-7});
    EXPECT_EQ(part.IsUserOrigin(), 1);
    // A NaN coordinate is refused and the origin set before it survives.
    EXPECT_EQ(part.SetUserOrigin({std::nan(""), 0.0}), 0);
    EXPECT_DOUBLE_EQ(part.GetUserOrigin().Y(), 2e-7);

    // The grid setting exists from construction, so callers can read it before SetGridSetting has
    // been called.
    ASSERT_NE(part.GetGridSetting(), nullptr);
    GridSetting grid;
    grid.ShowGrid(1);
    part.SetGridSetting(grid);
    // The copy has to keep the concrete type and take its own grid. If the two shared one, hiding
    // the grid on the copy would hide it on the original too.
    auto copy = part.CopyObject();
    ASSERT_TRUE(copy->IsPartFeature());
    GridSetting hidden;
    hidden.ShowGrid(0);
    copy->SetGridSetting(hidden);
    EXPECT_EQ(part.GetGridSetting()->IsShowGrid(), 1) << "a copy's grid is its own";
    EXPECT_EQ(copy->GetGridSetting()->IsShowGrid(), 0);
}

// Insert returns the position the record landed on, or -1 when refused. The list grows as 5; then
// 5, 7; then 5, 6, 7, since 6 is put at position 1; then 5, 6, 7, 9. Id 0 is treated as a misuse
// and throws instead of returning -1.
TEST(DrawingFeature, RecordsKeepPositionOrder) {
    PartDrawing2dFeature drawing;
    EXPECT_EQ(drawing.GetNextFeatureRecordID(kNoRecord), kNoRecord);
    EXPECT_EQ(drawing.InsertFeatureRecordID(5), 0);
    EXPECT_EQ(drawing.InsertFeatureRecordID(7), 1);
    EXPECT_EQ(drawing.InsertFeatureRecordID(6, 1), 1);
    EXPECT_EQ(drawing.InsertFeatureRecordID(9, 99), 3) << "past the end appends";
    EXPECT_EQ(drawing.InsertFeatureRecordID(6), -1) << "already held";
    EXPECT_EQ(drawing.InsertFeatureRecordID(-1), -1);
    EXPECT_THROW(drawing.InsertFeatureRecordID(0), std::out_of_range);
    EXPECT_EQ(drawing.GetFeatureRecordIDList(), (std::vector<RecordId>{5, 6, 7, 9}));

    // The walk uses kNoRecord at both ends: passing it in asks for the first record, and getting
    // it back means the last one has been passed. An empty drawing therefore ends the loop at
    // once, as checked above.
    std::vector<RecordId> walked;
    for (RecordId id = drawing.GetNextFeatureRecordID(kNoRecord); id != kNoRecord;
         id = drawing.GetNextFeatureRecordID(id)) {
        walked.push_back(id);
    }
    EXPECT_EQ(walked, drawing.GetFeatureRecordIDList());
    // An id the drawing does not hold gives the same answer as the end of the list, so a walk
    // stops if its current record has been removed.
    EXPECT_EQ(drawing.GetNextFeatureRecordID(42), kNoRecord);
    // Positions follow the same pattern with -1 at both ends: -1 leads to the first position, and
    // 3, the last of four, leads back to -1.
    EXPECT_EQ(drawing.GetNextFeaturePosition(-1), 0);
    EXPECT_EQ(drawing.GetNextFeaturePosition(3), -1);

    EXPECT_EQ(drawing.GetFeaturePosition(7), 2);
    EXPECT_EQ(drawing.GetFeaturePosition(8), -1);
    // An unknown id is an ordinary answer of -1, but id 0 and positions outside 0 to 3 throw.
    EXPECT_THROW((void)drawing.GetFeaturePosition(0), std::out_of_range);
    EXPECT_THROW((void)drawing.GetFeatureRecordID(4), std::out_of_range);
    EXPECT_THROW((void)drawing.GetFeatureRecordID(-1), std::out_of_range);

    // A new order must name the held records exactly once each. The second list has the right
    // length of four but repeats 6 and lacks 5, so a check of the length alone would let it
    // through.
    EXPECT_EQ(drawing.SetFeatureRecordIDList({9, 7, 6}), 0) << "one missing";
    EXPECT_EQ(drawing.SetFeatureRecordIDList({9, 7, 6, 6}), 0) << "one twice";
    EXPECT_EQ(drawing.SetFeatureRecordIDList({9, 7, 6, 5}), 1);
    // Removing closes the gap without disturbing the rest: 9, 7, 6, 5 becomes 9, 6, 5. A second
    // removal finds nothing and returns 0.
    EXPECT_EQ(drawing.RemoveFeatureRecordID(7), 1);
    EXPECT_EQ(drawing.RemoveFeatureRecordID(7), 0);
    EXPECT_EQ(drawing.GetFeatureRecordIDList(), (std::vector<RecordId>{9, 6, 5}));
    EXPECT_EQ(drawing.GetFeatureCount(), 3);
}

// Indexes follow the order of adding, 11, 12, 13, even though 13 comes first on display.
TEST_F(PaperFeatureTest, FindsLayoutsByIndexIdNameAndDrawing) {
    ASSERT_EQ(m_paper.GetPartLayoutCount(), 3);
    EXPECT_EQ(m_paper.GetSelfPartLayoutID(), 11);
    // The paper's own layout has an identity transform, so what is drawn directly on the sheet
    // keeps its coordinates, and it takes its name from the paper.
    const PartDrawingLayout* self = m_paper.GetPartLayoutByID(11);
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->IsSelfPartLayout());
    EXPECT_EQ(self->IsTransformIdentity(), 1);
    EXPECT_EQ(self->GetLayoutName(), QStringLiteral("Paper 1"));

    // An unknown id gives null, which callers must check; id 0 and an index out of range throw.
    EXPECT_EQ(m_paper.GetPartLayoutByID(99), nullptr);
    EXPECT_THROW((void)m_paper.GetPartLayoutByID(0), std::out_of_range);
    EXPECT_THROW((void)m_paper.GetPartLayout(3), std::out_of_range);
    EXPECT_THROW((void)m_paper.PartLayoutIndexToID(-1), std::out_of_range);
    EXPECT_EQ(m_paper.PartLayoutIndexToID(2), 13);
    EXPECT_EQ(m_paper.PartLayoutIDToIndex(13), 2);
    EXPECT_EQ(m_paper.PartLayoutIDToIndex(14), -1);
    EXPECT_EQ(m_paper.GetPartLayoutDrawingID(1), 20);

    // Layouts 12 and 13 both show drawing 20, so this lookup cannot reach the second one; that
    // takes its id, index or name.
    ASSERT_NE(m_paper.FindPartLayoutByDrawingID(20), nullptr);
    EXPECT_EQ(m_paper.FindPartLayoutByDrawingID(20)->GetLayoutID(), 12) << "first in index order";
    EXPECT_EQ(m_paper.FindPartLayoutByDrawingID(21), nullptr);
    ASSERT_NE(m_paper.GetPartLayoutByName(QStringLiteral("PART (2)")), nullptr);
    EXPECT_EQ(m_paper.GetPartLayoutByName(QStringLiteral("PART (2)"))->GetLayoutID(), 13);

    // The layout calls are available on a part drawing too. The layout names 20 as its paper,
    // equal to the part's id, so the refusal cannot come from a mismatch of ids.
    PartDrawing2dFeature part;
    part.SetDrawingID(20);
    EXPECT_EQ(part.GetSelfPartLayoutID(), kNoRecord);
    EXPECT_EQ(part.AddPartLayout(MakeLayout(30, 20, 20, {})), -1) << "only papers hold layouts";
}

// Each call breaks one rule and is otherwise acceptable, so a -1 points to that rule. The count at
// the end shows that no refused layout was kept.
TEST_F(PaperFeatureTest, RefusesLayoutsThatDoNotBelong) {
    EXPECT_EQ(m_paper.AddPartLayout(MakeLayout(14, 99, 20, {})), -1) << "another paper's";
    EXPECT_EQ(m_paper.AddPartLayout(MakeLayout(12, 10, 20, {})), -1) << "id taken";
    EXPECT_EQ(m_paper.AddPartLayout(MakeLayout(-1, 10, 20, {})), -1) << "no id yet";
    EXPECT_EQ(m_paper.AddSelfPartLayout(15), -1) << "it has its own already";
    Paper2dFeature unnumbered;
    EXPECT_EQ(unnumbered.AddSelfPartLayout(15), -1);
    EXPECT_EQ(m_paper.GetPartLayoutCount(), 3);
}

// The starting order 13, 11, 12 comes from the fixture putting 13 at position 0. Order calls take
// layout ids, not indexes.
TEST_F(PaperFeatureTest, KeepsDisplayOrderApartFromIndexOrder) {
    EXPECT_EQ(m_paper.GetPartLayoutOrderList(), (std::vector<RecordId>{13, 11, 12}));
    EXPECT_EQ(m_paper.GetPartLayoutOrder(m_paper.GetSelfPartLayoutID()), 1);
    EXPECT_EQ(m_paper.GetPartLayoutOrder(99), -1);
    // A position past the end is brought back to the end, so 13 moves behind 12 and the others
    // close up.
    EXPECT_EQ(m_paper.SetPartLayoutOrder(13, 50), 1);
    EXPECT_EQ(m_paper.GetPartLayoutOrderList(), (std::vector<RecordId>{11, 12, 13}));
    // As with the record list, a new order has to name each layout held; this one leaves out 13.
    EXPECT_EQ(m_paper.SetPartLayoutOrderList({12, 11}), 0);
    EXPECT_EQ(m_paper.SetPartLayoutOrderList({12, 13, 11}), 1);

    // Removal takes the layout out of the display order as well, leaving 12, 11 from 12, 13, 11.
    // An id left behind there would refer to a layout that no longer exists.
    EXPECT_EQ(m_paper.RemovePartLayout(13), 1);
    EXPECT_EQ(m_paper.RemovePartLayout(13), 0);
    EXPECT_EQ(m_paper.GetPartLayoutOrderList(), (std::vector<RecordId>{12, 11}));
    EXPECT_EQ(m_paper.GetPartLayoutCount(), 2);

    // SetPartLayout finds its target by layout id and replaces the contents, but the foreign paper
    // id 77 is overruled by the paper's own 10. An id the paper does not hold, such as 55, is
    // refused and not added.
    PartDrawingLayout changed = MakeLayout(12, 77, 21, QStringLiteral("Moved"));
    EXPECT_EQ(m_paper.SetPartLayout(changed), 1);
    EXPECT_EQ(m_paper.GetPartLayoutByID(12)->GetDrawingID(), 21);
    EXPECT_EQ(m_paper.GetPartLayoutByID(12)->GetPaperID(), 10) << "stays on this paper";
    EXPECT_EQ(m_paper.SetPartLayout(MakeLayout(55, 10, 21, {})), 0);
}

TEST_F(PaperFeatureTest, OwnLayoutFollowsThePapersIdAndName) {
    // Renumbering has to reach the layouts. Each layout's paper id becomes 40, but the shown
    // drawing changes only on the paper's own layout, where it is the paper itself; layout 12 goes
    // on showing drawing 20.
    m_paper.SetDrawingID(40);
    EXPECT_EQ(m_paper.GetSelfPartLayoutID(), 11);
    EXPECT_EQ(m_paper.GetPartLayoutByID(11)->GetDrawingID(), 40);
    EXPECT_EQ(m_paper.GetPartLayoutByID(12)->GetPaperID(), 40);
    EXPECT_EQ(m_paper.GetPartLayoutByID(12)->GetDrawingID(), 20);

    // Likewise a new name passes to the paper's own layout and leaves the names of the placed ones
    // alone.
    m_paper.SetDrawingName(QStringLiteral("Sheet"));
    EXPECT_EQ(m_paper.GetPartLayoutByID(11)->GetLayoutName(), QStringLiteral("Sheet"));
    EXPECT_EQ(m_paper.GetPartLayoutByID(12)->GetLayoutName(), QStringLiteral("Part"));

    auto copy = m_paper.CopyObject();
    EXPECT_EQ(copy->GetPartLayoutCount(), 3);
    EXPECT_EQ(copy->GetPartLayoutOrderList(), m_paper.GetPartLayoutOrderList());
}

// A free name comes back as given; otherwise a number in brackets is tried from 2 upwards until
// the name is free. An empty base falls back to a default word.
TEST_F(PaperFeatureTest, NewLayoutNamesAreUnique) {
    EXPECT_EQ(m_paper.GetNewPartLayoutName(QStringLiteral("Bracket")), QStringLiteral("Bracket"));
    EXPECT_EQ(m_paper.GetNewPartLayoutName(QStringLiteral("part")), QStringLiteral("part (3)"))
        << "names compare case-insensitively; (2) is taken";
    EXPECT_EQ(m_paper.GetNewPartLayoutName(QStringLiteral("Paper 1")),
              QStringLiteral("Paper 1 (2)"))
        << "the paper's own layout counts";
    EXPECT_EQ(m_paper.GetNewPartLayoutName({}), QStringLiteral("Layout"));

    // Placing the same drawing again and again never repeats a name.
    for (RecordId id = 14; id < 18; ++id) {
        // The name has to be asked for again in each round, after the previous layout has been
        // added, because only layouts already on the paper count as taken.
        const QString name = m_paper.GetNewPartLayoutName(QStringLiteral("Part"));
        EXPECT_EQ(m_paper.GetPartLayoutByName(name), nullptr) << name.toStdString();
        ASSERT_GE(m_paper.AddPartLayout(MakeLayout(id, 10, 20, name)), 0);
    }
    // Part and Part (2) are taken by the fixture, so the four rounds use (3), (4), (5) and (6).
    EXPECT_NE(m_paper.GetPartLayoutByName(QStringLiteral("Part (6)")), nullptr);
}

TEST(PaperFeature, SizeTypeOrientationAndPrintScale) {
    Paper2dFeature paper;
    EXPECT_EQ(paper.GetPaperSizeType(), kPaperA3);
    EXPECT_EQ(paper.GetPaperOrientation(), kPaperLandscape);
    EXPECT_DOUBLE_EQ(paper.GetPaperWidth(), 420.0);

    // Turning the sheet swaps its sides, 420 x 297 to 297 x 420, and a later change of size type
    // keeps the orientation, so A4 arrives as 210 x 297.
    EXPECT_EQ(paper.SetPaperOrientation(kPaperPortrait), 1);
    EXPECT_DOUBLE_EQ(paper.GetPaperWidth(), 297.0);
    EXPECT_DOUBLE_EQ(paper.GetPaperHeight(), 420.0);
    EXPECT_EQ(paper.SetPaperSizeType(kPaperA4), 1);
    EXPECT_DOUBLE_EQ(paper.GetPaperWidth(), 210.0);
    EXPECT_DOUBLE_EQ(paper.GetPaperHeight(), 297.0);

    // Setting the sides directly works the other way round: type and orientation are derived from
    // them. 500 x 300 matches no standard size and is wider than high, so it is free and
    // landscape.
    EXPECT_EQ(paper.SetPaperSize(500.0, 300.0), 1);
    EXPECT_EQ(paper.GetPaperSizeType(), kPaperFree);
    EXPECT_EQ(paper.GetPaperOrientation(), kPaperLandscape);
    EXPECT_EQ(paper.SetPaperSize(841.0, 1189.0), 1);
    EXPECT_EQ(paper.GetPaperSizeType(), kPaperA0) << "a standard size is recognised";
    EXPECT_EQ(paper.GetPaperOrientation(), kPaperPortrait);
    // A zero side, an unknown size type and an unknown orientation are refused, and the 841 x 1189
    // sheet read back below is unchanged.
    EXPECT_EQ(paper.SetPaperSize(0.0, 100.0), 0);
    EXPECT_EQ(paper.SetPaperSizeType(6), 0);
    EXPECT_EQ(paper.SetPaperOrientation(2), 0);
    double width = 0.0;
    double height = 0.0;
    paper.GetPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 841.0);
    EXPECT_DOUBLE_EQ(height, 1189.0);

    EXPECT_EQ(paper.SetPrintScale(0.5), 1);
    EXPECT_EQ(paper.SetPrintScale(0.0), 0);
    EXPECT_DOUBLE_EQ(paper.GetPrintScale(), 0.5);
}

TEST(PartLayout, ScaleGettersNeverDivideByZero) {
    struct Case {
        double nx, dx;
        int separate;
        double ny, dy;
        double sx, sy;  // GetScale
        double scaleX;  // GetScaleX
    };
    // GetScale falls back to 1 on both axes as soon as either factor is unusable, whereas
    // GetScaleX looks at x alone. The fourth row shows the difference: x is 1/2 and y is 3/0, so
    // GetScale gives 1 and 1 but GetScaleX still gives 0.5. With separate at 0 the y numbers are
    // ignored.
    const Case cases[] = {
        {1, 0, 0, 1, 1, 1, 1, 1},            // x denominator 0
        {1, 2, 0, 2, 4, 0.5, 0.5, 0.5},      // y follows x
        {1, 2, 1, 3, 4, 0.5, 0.75, 0.5},     // separate
        {1, 2, 1, 3, 0, 1, 1, 0.5},          // y denominator 0
        {0, 2, 0, 1, 1, 1, 1, 1},            // x numerator 0
        {1, -2, 0, 1, 1, -0.5, -0.5, -0.5},  // mirror keeps its sign
        {2, 1, 1, 1, -1, 2, -1, 2},          // mirror in y only
    };
    for (const Case& c : cases) {
        PartDrawingLayout layout;
        ASSERT_EQ(layout.SetScale(c.nx, c.dx, c.separate, c.ny, c.dy), 1);
        double sx = 0.0;
        double sy = 0.0;
        layout.GetScale(sx, sy);
        EXPECT_DOUBLE_EQ(sx, c.sx) << c.nx << "/" << c.dx;
        EXPECT_DOUBLE_EQ(sy, c.sy) << c.ny << "/" << c.dy;
        EXPECT_DOUBLE_EQ(layout.GetScaleX(), c.scaleX);
        // Lengths use the size of the x factor without its sign, so a mirror at -0.5 turns 3 into
        // 1.5. The factor is the one from GetScale, after its fallback to 1.
        EXPECT_DOUBLE_EQ(layout.ConvertLengthLocalToWorld(3.0), 3.0 * std::fabs(c.sx));
        EXPECT_DOUBLE_EQ(layout.ConvertLengthWorldToLocal(layout.ConvertLengthLocalToWorld(3.0)),
                         3.0);
    }
    PartDrawingLayout layout;
    // NaN is refused, but zeros are accepted and kept; the getters deal with them when the scale
    // is read.
    EXPECT_EQ(layout.SetScale(1, std::nan(""), 0, 1, 1), 0);
    layout.SetScale(1, 0, 1, 0, 0);
    EXPECT_DOUBLE_EQ(layout.GetScaleY(), 1.0);
    EXPECT_DOUBLE_EQ(layout.GetScaleDenominatorX(), 0.0) << "stored as given";
}

// Factors are compared by magnitude: 1/2 and 1/-2 count as equal, 1/2 and 1/4 do not. With
// separate at 0 the stored 1/4 has no effect.
TEST(PartLayout, ScaleXYDifferenceIgnoresMirror) {
    PartDrawingLayout layout;
    EXPECT_EQ(layout.IsScaleXYDifferent(), 0);
    layout.SetScale(1, 2, 1, 1, -2);
    EXPECT_EQ(layout.IsScaleXYDifferent(), 0);
    layout.SetScale(1, 2, 1, 1, 4);
    EXPECT_EQ(layout.IsScaleXYDifferent(), 1);
    layout.SetScale(1, 2, 0, 1, 4);
    EXPECT_EQ(layout.IsScaleXYDifferent(), 0) << "y follows x";
}

// The uneven scale of 2 by 3 makes the order visible, since turning before scaling would send the
// point elsewhere.
TEST(PartLayout, LocalToWorldScalesThenRotatesThenMoves) {
    PartDrawingLayout layout;
    layout.SetOrigin({10, 5});
    layout.SetAngle(90);
    layout.SetScale(2, 1, 1, 3, 1);
    TqGePnt2d world;
    layout.ConvertPointLocalToWorld({1, 1}, world);
    // (1, 1) -> scaled (2, 3) -> turned (-3, 2) -> moved (7, 7).
    EXPECT_NEAR(world.X(), 7.0, 1e-12);
    EXPECT_NEAR(world.Y(), 7.0, 1e-12);
    // Converting an angle adds the layout's 90 degrees and takes no account of the scale.
    EXPECT_DOUBLE_EQ(layout.ConvertAngleLocalToWorld(30), 120);
    EXPECT_DOUBLE_EQ(layout.ConvertAngleWorldToLocal(120), 30);

    // The corners land on (10, 5), (10, 7), (7, 5) and (7, 7), so the box runs from (7, 5) to (10,
    // 7). The old lower left corner is now at the lower right, which is why minimum and maximum
    // must be found anew.
    TqGeBndBox2d box;
    layout.ConvertBoxLocalToWorld(TqGeBndBox2d(0, 0, 1, 1), box);
    EXPECT_NEAR(box.GetMinPoint().X(), 7.0, 1e-12);
    EXPECT_NEAR(box.GetMaxPoint().Y(), 7.0, 1e-12);
    // After a quarter turn the box still fits its content exactly, so converting back in place
    // restores the unit box. At a slanted angle it would come back larger.
    layout.ConvertBoxWorldToLocal(box);
    EXPECT_NEAR(box.GetMaxPoint().X(), 1.0, 1e-12);
}

TEST(PartLayout, PointsAndLengthsRoundTrip) {
    struct Case {
        const char* what;
        TqGePnt2d origin;
        double angle;
        double nx, dx;
        int separate;
        double ny, dy;
    };
    // The rows mix shifts, turns, uneven scales and mirrors. In the last one both scales fall back
    // to 1, so it is the origin and the angle that keep it from being an identity.
    const Case cases[] = {
        {"rotation", {3, -4}, 37.5, 1, 1, 0, 1, 1},
        {"uneven scale", {-120, 80}, 0, 1, 50, 1, 3, 7},
        {"rotated uneven", {1e4, 2e4}, 211, 7, 3, 1, 1, 9},
        {"mirror", {15, 25}, 45, 1, -4, 0, 1, 1},
        {"mirror in y", {0, 0}, 300, 5, 1, 1, 5, -2},
        {"zero denominators", {8, 9}, 90, 1, 0, 1, 1, 0},
    };
    const TqGePnt2d points[] = {{0, 0}, {123.456, -78.9}, {-1e3, 5e2}};
    for (const Case& c : cases) {
        PartDrawingLayout layout;
        layout.SetOrigin(c.origin);
        layout.SetAngle(c.angle);
        layout.SetScale(c.nx, c.dx, c.separate, c.ny, c.dy);
        EXPECT_EQ(layout.IsTransformIdentity(), 0) << c.what;
        for (const TqGePnt2d& point : points) {
            TqGePnt2d world;
            TqGePnt2d local;
            layout.ConvertPointLocalToWorld(point, world);
            layout.ConvertPointWorldToLocal(world, local);
            EXPECT_NEAR(local.X(), point.X(), 1e-9) << c.what;
            EXPECT_NEAR(local.Y(), point.Y(), 1e-9) << c.what;
            // The in-place overloads run in the opposite order, world to local first, so both ways
            // of chaining the two conversions are covered.
            TqGePnt2d inPlace = point;
            layout.ConvertPointWorldToLocal(inPlace);
            layout.ConvertPointLocalToWorld(inPlace);
            EXPECT_NEAR(inPlace.X(), point.X(), 1e-9) << c.what;
            EXPECT_NEAR(inPlace.Y(), point.Y(), 1e-9) << c.what;
        }
        const double length = layout.ConvertLengthLocalToWorld(12.5);
        EXPECT_GT(length, 0.0) << c.what;
        EXPECT_NEAR(layout.ConvertLengthWorldToLocal(length), 12.5, 1e-9) << c.what;
        // A local x distance maps onto the world length the conversion gives.
        TqGePnt2d a;
        TqGePnt2d b;
        // Measured along local x because lengths follow the x factor; under an uneven scale a
        // distance along y would differ. At 1/50 the 12.5 becomes 0.25, and a mirror still gives a
        // positive length.
        layout.ConvertPointLocalToWorld({0, 0}, a);
        layout.ConvertPointLocalToWorld({12.5, 0}, b);
        EXPECT_NEAR(a.Distance(b), length, 1e-9) << c.what;
    }
}

TEST(PartLayout, IdentityFlagFollowsTheTransform) {
    PartDrawingLayout layout;
    EXPECT_EQ(layout.IsTransformIdentity(), 1);
    TqGePnt2d out;
    layout.ConvertPointWorldToLocal({3.25, -7.5}, out);
    // Compared exactly, not within a tolerance: an identity layout must hand the point back
    // without rounding.
    EXPECT_EQ(out.X(), 3.25);
    EXPECT_EQ(out.Y(), -7.5);

    layout.SetOrigin({0, 1});
    EXPECT_EQ(layout.IsTransformIdentity(), 0);
    layout.SetOrigin({5e-8, 0});
    EXPECT_EQ(layout.IsTransformIdentity(), 1) << "within the point tolerance";
    // A full turn is stored as 0, so the flag does not depend on how the angle was given.
    layout.SetAngle(360);
    EXPECT_EQ(layout.IsTransformIdentity(), 1);
    EXPECT_EQ(layout.GetAngle(), 0.0);
    // The flag goes by the resulting factors, not the stored numbers: 3/3 and 2/2 are both 1.
    layout.SetScale(3, 3, 1, 2, 2);
    EXPECT_EQ(layout.IsTransformIdentity(), 1);
    layout.SetScale(1, 0, 0, 1, 1);
    EXPECT_EQ(layout.IsTransformIdentity(), 1) << "a zero denominator scales by 1";
    // With y following x both factors are -1. That is a half turn, not a mirror, since the two
    // signs cancel; the next scale keeps y at 1, and the single negative factor makes a true
    // mirror.
    layout.SetScale(1, -1, 0, 1, 1);
    EXPECT_EQ(layout.IsTransformIdentity(), 0) << "(-1, -1) turns the drawing half round";
    EXPECT_FALSE(layout.GetLocalToWorldTransform().IsNegative());
    layout.SetScale(1, -1, 1, 1, 1);
    EXPECT_TRUE(layout.GetLocalToWorldTransform().IsNegative()) << "mirrored in x";
    EXPECT_EQ(layout.SetAngle(std::nan("")), 0);
}

TEST(PartLayout, CopiesItsRegionAndGatesItByTheFlag) {
    PartDrawingLayout layout = MakeLayout(5, 1, 2, QStringLiteral("A"));
    EXPECT_EQ(layout.GetRegion(), nullptr);
    EXPECT_EQ(layout.SetRegionEnabled(1), 0) << "nothing to enable";
    // A rectangle 10 wide but only 1e-8 high encloses practically nothing and is refused. The next
    // call gives its corners in reverse order, which is accepted.
    EXPECT_EQ(layout.SetRectangleRegion({0, 0}, {10, 1e-8}), 0);
    ASSERT_EQ(layout.SetRectangleRegion({10, 5}, {0, 0}), 1);
    ASSERT_NE(layout.GetRegion(), nullptr);
    EXPECT_EQ(layout.GetRegion()->GetFeatureCount(), 4);
    // The transform is moved away from identity so that the checks on the copy can tell a copied
    // transform from a default one.
    layout.SetOrigin({1, 2});
    layout.SetScale(1, 2, 0, 1, 1);

    PartDrawingLayout copy;
    copy = layout;
    ASSERT_NE(copy.GetRegion(), nullptr);
    EXPECT_NE(copy.GetRegion(), layout.GetRegion()) << "the region is copied, not shared";
    EXPECT_TRUE(copy.GetRegion()->IsEqual(*layout.GetRegion()));
    EXPECT_EQ(copy.GetLayoutName(), QStringLiteral("A"));
    EXPECT_EQ(copy.GetLocalToWorldTransform(), layout.GetLocalToWorldTransform());
    EXPECT_EQ(copy.IsTransformIdentity(), 0);
    // Self-assignment must not lose the region, which would happen if the old one were released
    // before being copied.
    copy = copy;
    EXPECT_NE(copy.GetRegion(), nullptr);

    // Switching the region off makes GetRegion return null but keeps the outline, so switching it
    // on again needs no new shape.
    EXPECT_EQ(layout.SetRegionEnabled(0), 1);
    EXPECT_EQ(layout.GetRegion(), nullptr);
    EXPECT_EQ(layout.SetRegionEnabled(1), 1);
    EXPECT_NE(layout.GetRegion(), nullptr);

    // Four points, but only two distinct ones, so there is no area to clip to. The triangle is
    // accepted and stored as one feature, unlike the rectangle's four.
    EXPECT_EQ(layout.SetPolygonRegion(TqArrayOfGePnt2d{{0, 0}, {1, 0}, {1, 0}, {0, 0}}), 0);
    EXPECT_EQ(layout.SetPolygonRegion(TqArrayOfGePnt2d{{0, 0}, {4, 0}, {0, 3}}), 1);
    EXPECT_EQ(layout.GetRegion()->GetFeatureCount(), 1);
    EXPECT_EQ(layout.SetCircleRegion({0, 0}, 0.0), 0);
    EXPECT_EQ(layout.SetCircleRegion({0, 0}, 2.0), 1);
    EXPECT_EQ(layout.GetRegion()->GetFeature(0)->GetFeatureType(), kFeatureCircle);
    // Clearing also switches the flag off, so the layout does not claim a region it no longer has.
    layout.ClearRegion();
    EXPECT_EQ(layout.IsRegionEnabled(), 0);
}

TEST(DrawingLayoutFrame, HoldsTheLayoutIdOnly) {
    DrawingLayout2dFeature frame(12);
    frame.SetLayerID(3);
    EXPECT_EQ(frame.GetFeatureType(), kFeatureDrawingLayout);
    auto copy = frame.CopyObject();
    EXPECT_EQ(static_cast<const DrawingLayout2dFeature&>(*copy).GetLayoutID(), 12);
    EXPECT_TRUE(copy->IsEqual(frame));
    DrawingLayout2dFeature other(13);
    // Both frames are put on the same layer so that the layout id is the one difference IsEqual
    // can find.
    other.SetLayerID(3);
    EXPECT_FALSE(other.IsEqual(frame));
    EXPECT_EQ(other.Copy(&frame, kCopyBase), 1);
    EXPECT_EQ(other.GetLayoutID(), 13) << "the base alone leaves the id";
    TqGeBndBox2d box;
    // The frame has no extent of its own to report, and a transform succeeds without changing the
    // id it holds.
    EXPECT_FALSE(frame.GetBox(box));
    EXPECT_TRUE(frame.Transform(TqGeGTrsf2d(1, 0, 5, 0, 1, 5)));
    EXPECT_EQ(frame.GetLayoutID(), 12);
}
