// Arc-length dimensions as the user places them: a picked arc measured
// between its own ends or between typed points, a circle between typed
// points, the dimension arc as far out as the position, the arc mark shown
// with the value, and points that give no arc refused with the reason.

#include "commands/annotation/ArcDimension2dCommand.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/DimensionText.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

using ArcLength = ArcDimension2dCommand;
const char* const kArcLength = "Talwick.Shape.ArcDimension";

class ArcLengthDimensionCommand : public DimensionCommandTest {
protected:
    void Store(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        document.AddFeature(&feature, paper, 1);
        document.ClearUndoRedoHistory();
    }
    void AddArc(double cx, double cy, double r, double start, double end) {
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(cx, cy));
        arc.SetRadius(r);
        arc.SetAngle(start, end);
        Store(arc);
    }
    std::vector<const ArcDimension2dFeature*> Dimensions() const {
        return All<ArcDimension2dFeature>();
    }
    TqGePnt2d PointOf(int itemId) const {
        const auto* item = dynamic_cast<const PointParameterItem*>(Active().FindItemById(itemId));
        TqGePnt2d point;
        EXPECT_TRUE(item != nullptr && item->GetValue(point)) << "row " << itemId << " is empty";
        return point;
    }
};

// A picked arc fills both point rows with its ends; the position sets how
// far out the dimension arc lies, and the value is the arc's length with the
// arc mark; one undo step.
TEST_F(ArcLengthDimensionCommand, APickedArcIsMeasuredBetweenItsEnds) {
    AddArc(50, 50, 20, 0, 90);
    Start(kArcLength);
    ASSERT_NE(dynamic_cast<ArcLength*>(&Active()), nullptr);
    Click(50 + 20 * std::sqrt(0.5), 50 + 20 * std::sqrt(0.5));
    EXPECT_NEAR(PointOf(ArcLength::kStartPoint).Distance(TqGePnt2d(70, 50)), 0.0, 1e-9);
    EXPECT_NEAR(PointOf(ArcLength::kEndPoint).Distance(TqGePnt2d(50, 70)), 0.0, 1e-9);
    Move(50, 80);
    EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "previewed at the cursor";
    ASSERT_EQ(Type(ArcLength::kPosition, "75, 75"), 1);

    ASSERT_EQ(Dimensions().size(), 1u);
    const ArcDimension2dFeature& d = *Dimensions()[0];
    EXPECT_NEAR(d.GetRadius(), 20.0, 1e-9);
    EXPECT_NEAR(d.GetStartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(d.GetEndAngle(), 90.0, 1e-9);
    EXPECT_NEAR(d.GetMeasuredValue(), 10.0 * TqGe::kPi, 1e-9);
    EXPECT_GT(d.GetProjectionLength(), 0.0) << "outside the arc";
    EXPECT_EQ(d.GetLayerID(), layer);
    const DimensionText::Block block = DimensionText::BuildBlock(
        d.GetDimensionSetting(), d.GetFeatureType(), d.GetValueText(), d.GetMeasuredValue());
    const bool marked = std::any_of(block.parts.begin(), block.parts.end(), [](const auto& part) {
        return part.text == QString(QChar(0x2312));
    });
    EXPECT_TRUE(marked) << "the arc mark goes with the value";
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Dimensions().empty());
}

// A circle has no ends of its own: the points are given and measured
// counter-clockwise from the start point. A point at the centre, or two on
// one ray, give no arc; half a turn or more cannot take parallel extension
// lines, only radial ones. Each refusal says why.
TEST_F(ArcLengthDimensionCommand, ACircleIsMeasuredBetweenGivenPoints) {
    Circle2dFeature circle(TqGePnt2d(0, 0), 10);
    Store(circle);
    Start(kArcLength);
    Click(10, 0);
    EXPECT_TRUE(Active().FindItemById(ArcLength::kStartPoint)->IsEmpty());
    const auto refused = [this](const char* text) {
        EXPECT_FALSE(frame.information.empty());
        if (!frame.information.empty()) {
            EXPECT_TRUE(frame.information.back().startsWith(QString::fromLatin1(text)))
                << frame.information.back().toStdString();
        }
        frame.information.clear();
    };
    EXPECT_EQ(Type(ArcLength::kStartPoint, "0, 0"), 1) << "the end point is still to come";
    EXPECT_EQ(Type(ArcLength::kEndPoint, "0, 10"), 0);
    refused("These points give no arc to measure");
    ASSERT_EQ(Type(ArcLength::kStartPoint, "0, 10"), 1);
    EXPECT_EQ(Type(ArcLength::kEndPoint, "0, 20"), 0) << "on the start point's ray";
    refused("These points give no arc to measure");
    ASSERT_EQ(Type(ArcLength::kEndPoint, "10, 0"), 1);
    EXPECT_EQ(Type(ArcLength::kPosition, "-14, 0"), 0) << "three quarters, parallel lines";
    refused("Parallel extension lines cannot");

    DimensionSetting radial = *document.GetDimensionSetting();
    radial.SetArcProjectionLineMode(1);
    ASSERT_EQ(document.SetFeatureSetting(radial), 1);
    ASSERT_EQ(Type(ArcLength::kPosition, "-14, 0"), 1);
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_NEAR(Dimensions()[0]->GetMeasuredValue(), 10.0 * 1.5 * TqGe::kPi, 1e-9);
    EXPECT_NEAR(Dimensions()[0]->GetProjectionLength(), 4.0, 1e-9);
}

// An arc selected before the start is measured at once, and the command
// ends after it.
TEST_F(ArcLengthDimensionCommand, APreselectedArcIsMeasuredAndTheCommandEnds) {
    AddArc(50, 50, 20, 0, 90);
    Preselect(70, 50);
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kArcLength)));
    ASSERT_EQ(Type(ArcLength::kPosition, "80, 80"), 1);
    EXPECT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
}

}  // namespace
}  // namespace managertest
