// The part layout commands as the drawing panel and the property bar start
// them: the drawing filled in, the region drawn in the part drawing's tab,
// scale and angle typed, the placement point clicked on the paper; one undo
// step, and the layout shows the part drawing at that scale clipped to the
// region.

#include "commands/framework/DrawingParameterItem.h"
#include "commands/modify/PartLayout2dCommand.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

using Layout = PartLayout2dCommand;
constexpr const char* kAddLayout = "Talwick.Settings.AddLayout";
constexpr const char* kChangeLayout = "Talwick.Settings.ChangeLayout";

class PartLayoutCommand : public EditCommand {
protected:
    PartLayoutCommand() {
        part = document.AddPartDrawingFeature(QStringLiteral("Detail"));
        AddSegment(0, 0, 100, 70, part);
    }
    DrawingFeatureBase* Drawing(RecordId id) const { return document.ChangeDrawingFeature(id); }
    // The view shows the part drawing in its own tab.
    void ShowPart() {
        document.ActivateDrawingFeature(Drawing(part));
        view.SetDrawingFeature(Drawing(part));
        view.SetActiveLayout(nullptr);
    }
    void ShowPaper() {
        document.ActivateDrawingFeature(Drawing(paper));
        view.SetDrawingFeature(Drawing(paper));
        view.SetActiveLayout(Drawing(paper)->ChangePartLayoutByID(self));
    }
    // The drawing item filled as the drawing panel and the property bar do.
    void FillDrawing(RecordId drawing, RecordId layoutId = kNoRecord) {
        const int index = IndexOf(Layout::kDrawing);
        auto item = CopyOfCurrentItem<DrawingParameterItem>(&Active(), index);
        ASSERT_NE(item, nullptr);
        PartDrawingLayout* layout =
            layoutId != kNoRecord ? Drawing(paper)->ChangePartLayoutByID(layoutId) : nullptr;
        ASSERT_TRUE(item->SetDrawing(Drawing(drawing), layout));
        manager.SetDrawingParameter(index, *item, true);
    }
    const PartDrawingLayout* PlacedLayout() const {
        return Drawing(paper)->FindPartLayoutByDrawingID(part);
    }
    // The polygon 10,10 90,10 90,60 10,60 (centroid 50,35) drawn in the
    // part's tab at 1:50, placed at 50,50 on the paper.
    void PlacePolygonAtOneToFifty() {
        Start(kAddLayout);
        FillDrawing(part);
        ChooseOption(Layout::kRegionShape, Layout::kRegionPolygon);
        ShowPart();
        for (const char* p : {"10,10", "90,10", "90,60", "10,60"}) {
            Type(Layout::kPolygon, p);
        }
        manager.OnEnterKey();
        Type(Layout::kScale, "0.02");
        ShowPaper();
        Type(Layout::kPlacement, "50,50");
    }

    RecordId part = kNoRecord;
};

// 1:50 with a polygon: the layout's scale is stored as 1 : 50, the region is
// the polygon, and the polygon's centroid lands on the placement point; one
// undo step takes it away again.
TEST_F(PartLayoutCommand, APolygonRegionAtOneToFiftyLandsOnThePlacementPoint) {
    PlacePolygonAtOneToFifty();
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "a placement ends it";
    const PartDrawingLayout* layout = PlacedLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_DOUBLE_EQ(layout->GetScaleNumeratorX(), 1.0);
    EXPECT_DOUBLE_EQ(layout->GetScaleDenominatorX(), 50.0);
    EXPECT_EQ(layout->IsScaleYEnabled(), 0);
    ASSERT_NE(layout->GetRegion(), nullptr);
    EXPECT_EQ(layout->IsRegionEnabled(), 1);
    TqGePnt2d centroid(50, 35);
    layout->ConvertPointLocalToWorld(centroid);
    EXPECT_NEAR(centroid.X(), 50, 1e-9);
    EXPECT_NEAR(centroid.Y(), 50, 1e-9);
    EXPECT_TRUE(layout->GetLayoutName().startsWith(QStringLiteral("Detail")))
        << layout->GetLayoutName().toStdString();
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(PlacedLayout(), nullptr);
}

// Placing twice gives two names; the second placement is a new layout.
TEST_F(PartLayoutCommand, PlacingTheSameDrawingTwiceGivesTwoNames) {
    PlacePolygonAtOneToFifty();
    PlacePolygonAtOneToFifty();
    std::vector<QString> names;
    for (int i = 0; i < Drawing(paper)->GetPartLayoutCount(); ++i) {
        const PartDrawingLayout* layout = Drawing(paper)->GetPartLayout(i);
        if (layout->GetDrawingID() == part) {
            names.push_back(layout->GetLayoutName());
        }
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
}

// Moved and rescaled by the change command without a new region: the polygon
// stays, the part's origin lands on the new point at 1:20. With the scale
// typed as it was, the stored ratio is kept as it stands.
TEST_F(PartLayoutCommand, AChangeMovesAndRescalesAndKeepsTheRegion) {
    PlacePolygonAtOneToFifty();
    const RecordId layoutId = PlacedLayout()->GetLayoutID();
    const struct {
        const char* scale;
        double denominator;
    } steps[] = {{"0.05", 20}, {"0.05", 20}};
    for (const auto& step : steps) {
        Start(kChangeLayout);
        FillDrawing(part, layoutId);
        ChooseOption(Layout::kRegionShape, Layout::kRegionNone);
        Type(Layout::kScale, step.scale);
        Type(Layout::kPlacement, "20,30");
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        const PartDrawingLayout* layout = document.GetPartLayoutByID(layoutId);
        ASSERT_NE(layout, nullptr);
        EXPECT_DOUBLE_EQ(layout->GetScaleDenominatorX(), step.denominator);
        EXPECT_TRUE(layout->GetOrigin().IsEqual(TqGePnt2d(20, 30), 1e-9));
        EXPECT_EQ(layout->IsRegionEnabled(), 1) << "the polygon stays";
    }
}

// Region points belong in the part's tab, the placement on a paper (of the
// layout, for a change): each refused with its message. Corners that
// coincide make no region.
TEST_F(PartLayoutCommand, MisplacedPointsAndAnEmptyRectangleAreRefused) {
    platform::MessageBoxRecorder boxes;
    Start(kAddLayout);
    FillDrawing(part);
    ChooseOption(Layout::kRegionShape, Layout::kRegionRectangle);
    ShowPaper();
    Click(10, 10);
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Layout::kFirstCorner)));
    ShowPart();
    Type(Layout::kFirstCorner, "10,10");
    Type(Layout::kSecondCorner, "10,40");
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Layout::kSecondCorner)))
        << "a rectangle of no width";
    Type(Layout::kSecondCorner, "30,40");
    Type(Layout::kPlacement, "50,50");
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Layout::kPlacement)));
    EXPECT_EQ(PlacedLayout(), nullptr);
    ASSERT_GE(boxes.Texts().size(), 2);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(11092));
    EXPECT_EQ(boxes.Texts().back(), LoadResString(11093));
    ShowPaper();
    Type(Layout::kPlacement, "50,50");
    ASSERT_NE(PlacedLayout(), nullptr);
    EXPECT_TRUE(PlacedLayout()->GetOrigin().IsEqual(TqGePnt2d(30, 25), 1e-9))
        << "the middle 20,25 of the corners lands on 50,50";
}

// A factor above 1 is s : 1, any other 1 : 1/s; factors that differ set the
// separate y scale.
TEST(PartLayoutScale, FactorsBecomeRatios) {
    const struct {
        double sx, sy;
        double nx, dx, ny, dy;
        int separate;
    } cases[] = {
        {0.5, 0.5, 1, 2, 1, 2, 0},
        {2, 2, 2, 1, 2, 1, 0},
        {2, 3, 2, 1, 3, 1, 1},
    };
    for (const auto& c : cases) {
        PartDrawingLayout layout;
        ASSERT_NE(Layout::SetLayoutScale(layout, c.sx, c.sy), 0);
        EXPECT_DOUBLE_EQ(layout.GetScaleNumeratorX(), c.nx);
        EXPECT_DOUBLE_EQ(layout.GetScaleDenominatorX(), c.dx);
        EXPECT_EQ(layout.IsScaleYEnabled(), c.separate);
        if (c.separate != 0) {
            EXPECT_DOUBLE_EQ(layout.GetScaleNumeratorY(), c.ny);
            EXPECT_DOUBLE_EQ(layout.GetScaleDenominatorY(), c.dy);
        }
    }
}

}  // namespace
}  // namespace managertest
