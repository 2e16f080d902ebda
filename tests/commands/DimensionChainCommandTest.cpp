// Chains of dimensions as the user places them: two points, the
// position, then further points ended by Enter; continued from the end of
// the last dimension, all from one base line a spacing apart, or as running
// figures from the origin; horizontal, vertical, parallel or decided once
// by the position; angular and arc-length chains around a centre; the
// whole chain one undo step.

#include "commands/annotation/ContinueAngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace managertest {
namespace {

using Chain = ContinueLinearDimension2dCommand;

enum class ChainForm { kContinued, kBaseline, kProgressive };
enum class ChainKind { kHorizontal, kVertical, kParallel };

std::string ChainIdentifierOf(ChainForm form, ChainKind kind) {
    const char* prefix = form == ChainForm::kContinued  ? "Continue"
                         : form == ChainForm::kBaseline ? "Baseline"
                                                        : "Progressive";
    const char* suffix = kind == ChainKind::kHorizontal ? "HorizontalLinearDimension"
                         : kind == ChainKind::kVertical ? "VerticalLinearDimension"
                                                        : "ParallelDimension";
    return std::string("Talwick.Shape.") + prefix + suffix;
}

std::string ChainPointText(const TqGePnt2d& p) {
    return QStringLiteral("%1, %2").arg(p.X(), 0, 'g', 17).arg(p.Y(), 0, 'g', 17).toStdString();
}

class DimensionChainCommand : public DimensionCommandTest {
protected:
    std::vector<const LinearDimension2dFeature*> Dimensions() const {
        return All<LinearDimension2dFeature>();
    }
    int TypePoint(const TqGePnt2d& p) { return Type(ChainPointText(p).c_str()); }
    // The chain's rows as the user fills them: the two points, the position,
    // then the further points, ended by Enter.
    void PlaceChain(const char* identifier, const std::vector<const char*>& points,
                    const char* position, const std::vector<const char*>& further) {
        manager.CancelAllCommands();
        ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(identifier)));
        ASSERT_EQ(Type(Chain::kFirstPoint, points[0]), 1);
        ASSERT_EQ(Type(Chain::kSecondPoint, points[1]), 1);
        ASSERT_EQ(Type(Chain::kPosition, position), 1);
        for (const char* point : further) {
            ASSERT_EQ(Type(Chain::kFurtherPoints, point), 1) << point;
        }
        manager.SetCurrentParameter(nullptr, IndexOf(Chain::kFurtherPoints));
        manager.OnEnterKey();
    }
    static void ExpectPoint(const TqGePnt2d& point, double x, double y, const char* what) {
        EXPECT_NEAR(point.Distance(TqGePnt2d(x, y)), 0.0, 1e-9)
            << what << ": " << point.X() << ", " << point.Y();
    }
};

// Chains of 1, 2 and 20 dimensions in every form and kind: each dimension
// measures from where the form says, the feet lie on the shared line (or a
// spacing farther out each), the values run from the origin in the
// baseline and progressive forms, and one undo takes the whole chain back.
TEST_F(DimensionChainCommand, ChainsOfEveryFormAndKindMeasureFromWhereTheFormSays) {
    const double spacing = 7.0;
    for (const ChainForm form :
         {ChainForm::kContinued, ChainForm::kBaseline, ChainForm::kProgressive}) {
        for (const ChainKind kind :
             {ChainKind::kHorizontal, ChainKind::kVertical, ChainKind::kParallel}) {
            // Points 10 apart along the kind's axis, the position 8 to one side.
            const TqGeVec2d axis = kind == ChainKind::kHorizontal ? TqGeVec2d(1, 0)
                                   : kind == ChainKind::kVertical ? TqGeVec2d(0, 1)
                                                                  : TqGeVec2d(0.6, 0.8);
            const TqGeVec2d side(-axis.Y(), axis.X());
            const TqGePnt2d origin(5, 5);
            const auto at = [&](double along, double out) {
                return origin.Translated(axis.Multiplied(along) + side.Multiplied(out));
            };
            for (const int count : {1, 2, 20}) {
                const std::string identifier = ChainIdentifierOf(form, kind);
                SCOPED_TRACE(identifier + " x" + std::to_string(count));
                manager.CancelAllCommands();
                ASSERT_TRUE(manager.StartCommand(QString::fromStdString(identifier)));
                if (form == ChainForm::kBaseline) {
                    ASSERT_EQ(Type(Chain::kSpacing, "7"), 1);
                }
                manager.SetCurrentParameter(nullptr, IndexOf(Chain::kFirstPoint));
                ASSERT_EQ(TypePoint(at(0, 0)), 1);
                ASSERT_EQ(TypePoint(at(10, 0)), 1);
                ASSERT_EQ(Type(Chain::kPosition, ChainPointText(at(3, -8)).c_str()), 1);
                for (int k = 2; k <= count; ++k) {
                    ASSERT_EQ(Type(Chain::kFurtherPoints, ChainPointText(at(10.0 * k, 0)).c_str()),
                              1);
                }
                EXPECT_TRUE(Dimensions().empty()) << "nothing before the chain is ended";
                manager.SetCurrentParameter(nullptr, IndexOf(Chain::kFurtherPoints));
                manager.OnEnterKey();

                const auto dimensions = Dimensions();
                ASSERT_EQ(dimensions.size(), static_cast<std::size_t>(count));
                for (int k = 0; k < count; ++k) {
                    const LinearDimension2dFeature& d = *dimensions[k];
                    const double from = form == ChainForm::kContinued ? 10.0 * k : 0.0;
                    const double out = form == ChainForm::kBaseline ? -8.0 - spacing * k : -8.0;
                    const TqGePnt2d foot1 = at(from, out);
                    const TqGePnt2d foot2 = at(10.0 * (k + 1), out);
                    ExpectPoint(d.GetStartPoint(), at(from, 0).X(), at(from, 0).Y(), "start");
                    ExpectPoint(d.GetFirstFoot(), foot1.X(), foot1.Y(), "first foot");
                    ExpectPoint(d.GetSecondFoot(), foot2.X(), foot2.Y(), "second foot");
                    EXPECT_NEAR(d.GetMeasuredValue(), 10.0 * (k + 1) - from, 1e-9);
                    EXPECT_EQ(d.GetLayerID(), layer);
                    EXPECT_EQ(d.GetValueTextPosFreeMode(), 0);
                    if (form == ChainForm::kProgressive) {
                        EXPECT_EQ(d.GetDimensionSetting().GetArrowType1(), k == 0 ? 3 : 0);
                    }
                }
                ASSERT_TRUE(document.Undo());
                EXPECT_TRUE(Dimensions().empty()) << "one undo step for the chain";
                document.ClearUndoRedoHistory();
            }
        }
    }
}

// The three forms on points off one line: the extension lines run down to
// the shared line below the points, a baseline chain steps out by its
// spacing, and the progressive text list sets where the running values go.
TEST_F(DimensionChainCommand, FormsOnPointsOffOneLine) {
    const char* horizontal[] = {"Talwick.Shape.ContinueHorizontalLinearDimension",
                                "Talwick.Shape.BaselineHorizontalLinearDimension",
                                "Talwick.Shape.ProgressiveHorizontalLinearDimension"};
    const struct {
        const char* identifier;
        double starts[3];
        double lines[3];
    } cases[] = {
        {horizontal[0], {0, 10, 25}, {-8, -8, -8}},
        {horizontal[1], {0, 0, 0}, {-8, -15, -22}},
        {horizontal[2], {0, 0, 0}, {-8, -8, -8}},
    };
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(horizontal[1])));
    ASSERT_EQ(Type(Chain::kSpacing, "7"), 1);
    const double ends[] = {10, 25, 30};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        PlaceChain(c.identifier, {"0, 0", "10, 0"}, "0, -8", {"25, 0", "30, 5"});
        const auto dimensions = Dimensions();
        ASSERT_EQ(dimensions.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(dimensions[k]->GetProjectionAngle(), 270.0);
            ExpectPoint(dimensions[k]->GetFirstFoot(), c.starts[k], c.lines[k], "first foot");
            ExpectPoint(dimensions[k]->GetSecondFoot(), ends[k], c.lines[k], "second foot");
        }
        document.Undo();
    }

    // Option 0 puts the running value beyond the dimension end, option 1
    // inside it; the choice stays for the next chain.
    for (const auto& [option, horizon] : {std::pair{1, 2}, std::pair{0, 6}}) {
        ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(horizontal[2])));
        ASSERT_EQ(ChooseOption(Chain::kProgressiveText, option), 1);
        PlaceChain(horizontal[2], {"0, 0", "10, 0"}, "0, -8", {"25, 0"});
        for (const LinearDimension2dFeature* d : Dimensions()) {
            EXPECT_EQ(d->GetDimensionSetting().GetHorizonPos(), horizon);
        }
        document.Undo();
    }
    const auto* list =
        dynamic_cast<const ListParameterItem*>(Active().FindItemById(Chain::kProgressiveText));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
}

// Enter with no further point makes the first dimension alone; the command
// then asks for the next chain from its first point, and the automatic kind
// set by the first dimension holds for the points that follow.
TEST_F(DimensionChainCommand, AChainOfOneAndTheAutomaticKindDecidedOnce) {
    PlaceChain("Talwick.Shape.ContinueLinearDimension", {"0, 0", "10, 0"}, "5, -8", {});
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(Active().GetCurrentParameter(), IndexOf(Chain::kFirstPoint)) << "asks again";
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Chain::kFurtherPoints)));

    // Beside the box to the right: vertical; a further point far up and to
    // the left would call for a horizontal one, but the chain stays vertical.
    PlaceChain("Talwick.Shape.ContinueLinearDimension", {"0, 0", "0, 10"}, "20, 5", {"-30, 40"});
    const auto dimensions = Dimensions();
    ASSERT_EQ(dimensions.size(), 3u);
    EXPECT_DOUBLE_EQ(dimensions[1]->GetDimensionAngle(), 90.0);
    EXPECT_DOUBLE_EQ(dimensions[2]->GetDimensionAngle(), 90.0);
    EXPECT_NEAR(dimensions[2]->GetMeasuredValue(), 30.0, 1e-9);
}

// A step that measures nothing is refused with the reason, and the chain so
// far stays for a better point; so are first points that measure nothing
// along the kind asked.
TEST_F(DimensionChainCommand, AStepThatMeasuresNothingIsRefusedWithTheReason) {
    const QString reason =
        QStringLiteral("There is no distance to measure between these points in this direction");
    Start("Talwick.Shape.ContinueHorizontalLinearDimension");
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 0"), 1);
    ASSERT_EQ(Type("5, -8"), 1);
    ASSERT_EQ(Type("25, 0"), 1);
    frame.information.clear();
    EXPECT_EQ(Type("25, 9"), 0) << "no horizontal distance from the last point";
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(), reason);
    const auto* further =
        dynamic_cast<const PointArrayParameterItem*>(Active().FindItemById(Chain::kFurtherPoints));
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(further->GetPointCount(), 1) << "the chain so far stays";
    ASSERT_EQ(Type("30, 0"), 1);
    manager.OnEnterKey();
    EXPECT_EQ(Dimensions().size(), 3u);

    // A baseline step back onto the base point measures nothing either.
    Start("Talwick.Shape.BaselineParallelDimension");
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type(Chain::kPosition, "0, 5"), 1);
    frame.information.clear();
    EXPECT_EQ(Type(Chain::kFurtherPoints, "0, 0"), 0);
    EXPECT_EQ(frame.information.back(), reason);

    const struct {
        const char* identifier;
        const char* second;
    } firsts[] = {
        {"Talwick.Shape.ProgressiveHorizontalLinearDimension", "0, 9"},
        {"Talwick.Shape.BaselineVerticalLinearDimension", "9, 0"},
        {"Talwick.Shape.ContinueParallelDimension", "0, 0"},
    };
    for (const auto& c : firsts) {
        SCOPED_TRACE(c.identifier);
        Start(c.identifier);
        ASSERT_EQ(Type(Chain::kFirstPoint, "0, 0"), 1);
        frame.information.clear();
        EXPECT_EQ(Type(Chain::kSecondPoint, c.second), 0);
        EXPECT_EQ(frame.information.back(), reason);
        EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Chain::kSecondPoint)));
    }
    EXPECT_EQ(Dimensions().size(), 3u);
}

// The baseline spacing starts as the setting's distance plus twice its
// text height; a typed spacing stays for the chains that follow.
TEST_F(DimensionChainCommand, TheBaselineSpacingStartsFromTheSettingAndATypedOneStays) {
    const DimensionSetting& setting = *document.GetDimensionSetting();
    const double expected = setting.GetDistance() + 2.0 * setting.GetDimTextHight();
    Start("Talwick.Shape.BaselineLinearDimension");
    const auto* spacing =
        dynamic_cast<const DoubleParameterItem*>(Active().FindItemById(Chain::kSpacing));
    ASSERT_NE(spacing, nullptr);
    ASSERT_FALSE(spacing->IsEmpty());
    EXPECT_DOUBLE_EQ(spacing->GetValue(), expected);

    ASSERT_EQ(Type(Chain::kSpacing, "4.5"), 1);
    PlaceChain("Talwick.Shape.BaselineLinearDimension", {"0, 0", "10, 0"}, "5, 6", {"20, 0"});
    PlaceChain("Talwick.Shape.BaselineLinearDimension", {"0, 30", "10, 30"}, "5, 36", {"20, 30"});
    const auto dimensions = Dimensions();
    ASSERT_EQ(dimensions.size(), 4u);
    ExpectPoint(dimensions[1]->GetSecondFoot(), 20, 10.5, "first chain, second line");
    ExpectPoint(dimensions[3]->GetSecondFoot(), 20, 40.5, "second chain, second line");
}

// While the user places the chain the preview shows it up to the cursor.
TEST_F(DimensionChainCommand, ThePreviewFollowsTheCursor) {
    Start("Talwick.Shape.ContinueHorizontalLinearDimension");
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("30, 10"), 1);
    Move(20, 0);
    EXPECT_FALSE(view.GetOverlay(1).GetBounds().isEmpty()) << "the first dimension at the cursor";
    ASSERT_EQ(Type("20, 0"), 1);
    Move(60, 10);
    const QRectF bounds = PreviewBounds();
    EXPECT_NEAR(bounds.left(), 10, 2);
    EXPECT_NEAR(bounds.right(), 60, 2) << "the next dimension reaches the cursor";
}

// A chain started from a picked dimension goes on from the end nearest the
// pick, on that dimension's line: continued ones from that end, baseline and
// progressive ones measured from it. Only the new dimensions are added, in
// one undo step; a dimension of another kind is refused with the reason.
TEST_F(DimensionChainCommand, AChainStartedFromAPickedDimensionGoesOnFromItsNearEnd) {
    PlaceChain("Talwick.Shape.ContinueHorizontalLinearDimension", {"0, 0", "10, 0"}, "5, -8", {});
    ASSERT_EQ(Dimensions().size(), 1u);
    const auto pickedRoad = [&] {
        if (Active().GetParameter(0)->GetCurrentItemIndex() != 1) {
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
        }
        ASSERT_EQ(manager.SetCurrentParameter(nullptr, 0), 1);
        EXPECT_EQ(IndexOf(Chain::kSecondPoint), -1) << "the dimension gives the second point";
        EXPECT_EQ(IndexOf(Chain::kPosition), -1) << "and the position";
    };
    const struct Case {
        const char* identifier;
        double pickX;
        std::vector<const char*> further;
        // The new dimensions: where each starts and ends, and its line.
        std::vector<std::array<double, 3>> expected;
    } cases[] = {
        {"Talwick.Shape.ContinueHorizontalLinearDimension",
         9,
         {"25, 0", "30, 5"},
         {{10, 25, -8}, {25, 30, -8}}},
        {"Talwick.Shape.ContinueLinearDimension", 1, {"-15, 3"}, {{0, -15, -8}}},
        {"Talwick.Shape.BaselineHorizontalLinearDimension",
         1,
         {"25, 0", "30, 5"},
         {{0, 25, -15}, {0, 30, -22}}},
        {"Talwick.Shape.BaselineLinearDimension", 9, {"-5, 0"}, {{10, -5, -15}}},
        {"Talwick.Shape.ProgressiveHorizontalLinearDimension",
         1,
         {"25, 0", "30, 5"},
         {{0, 25, -8}, {0, 30, -8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.identifier) + " picked at " + std::to_string(c.pickX));
        Start(c.identifier);
        if (IndexOf(Chain::kSpacing) >= 0) {
            ASSERT_EQ(Type(Chain::kSpacing, "7"), 1);
        }
        pickedRoad();
        Click(c.pickX, -8);
        for (const char* point : c.further) {
            ASSERT_EQ(Type(Chain::kFurtherPoints, point), 1) << point;
        }
        ASSERT_EQ(Dimensions().size(), 1u) << "nothing before the chain is ended";
        manager.SetCurrentParameter(nullptr, IndexOf(Chain::kFurtherPoints));
        manager.OnEnterKey();
        const auto dimensions = Dimensions();
        ASSERT_EQ(dimensions.size(), c.expected.size() + 1);
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            const auto [from, to, line] = c.expected[k];
            const LinearDimension2dFeature& d = *dimensions[k + 1];
            EXPECT_NEAR(d.GetStartPoint().X(), from, 1e-9);
            ExpectPoint(d.GetFirstFoot(), from, line, "first foot");
            EXPECT_NEAR(d.GetSecondFoot().X(), to, 1e-9);
            EXPECT_NEAR(d.GetSecondFoot().Y(), line, 1e-9);
            if (std::string(c.identifier).find("Progressive") != std::string::npos) {
                EXPECT_EQ(d.GetDimensionSetting().GetArrowType1(), 0) << "the origin is picked";
            }
        }
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(Dimensions().size(), 1u) << "one undo takes the new dimensions, not the picked";
        document.ClearUndoRedoHistory();
    }

    // Ended with no further point, nothing is added; a vertical or parallel
    // chain cannot go on from a horizontal dimension.
    Start("Talwick.Shape.ContinueHorizontalLinearDimension");
    pickedRoad();
    Click(9, -8);
    manager.SetCurrentParameter(nullptr, IndexOf(Chain::kFurtherPoints));
    manager.OnEnterKey();
    EXPECT_EQ(Dimensions().size(), 1u);
    for (const char* other : {"Talwick.Shape.ContinueVerticalLinearDimension",
                              "Talwick.Shape.BaselineParallelDimension"}) {
        SCOPED_TRACE(other);
        Start(other);
        pickedRoad();
        frame.information.clear();
        Click(9, -8);
        ASSERT_FALSE(frame.information.empty());
        EXPECT_EQ(frame.information.back(),
                  QStringLiteral("This dimension does not run the way this command measures"));
        EXPECT_TRUE(Active().IsParameterEmpty(0));
    }

    // Back on the points road the rows return.
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 1);
    EXPECT_EQ(IndexOf(Chain::kSecondPoint), 1);
    EXPECT_GE(IndexOf(Chain::kPosition), 2);
    PlaceChain("Talwick.Shape.BaselineParallelDimension", {"0, 0", "10, 10"}, "0, 5", {"20, 20"});
    EXPECT_EQ(Dimensions().size(), 3u);
}

}  // namespace
}  // namespace managertest

namespace managertest {
namespace {

using AngularChain = ContinueAngularDimension2dCommand;

// Angular and arc-length chains around one centre: every form in chains of
// 1, 2 and 20 steps of 10 degrees, so the longest reach past 180 degrees;
// continued ones measure from the end of the previous dimension, baseline
// ones from the first ray on radii (or arcs) a spacing farther out each,
// progressive ones from the first ray with the origin marked.
TEST_F(DimensionChainCommand, AngularAndArcChainsAroundOneCentre) {
    const double spacing = 3.0;
    const TqGePnt2d centre(50, 50);
    const auto onCircle = [&](double degrees, double radius) {
        return TqGePnt2d(centre.X() + radius * std::cos(degrees * TqGe::kDegToRad),
                         centre.Y() + radius * std::sin(degrees * TqGe::kDegToRad));
    };
    for (const char* form : {"Continue", "Baseline", "Progressive"}) {
        for (const char* kind : {"AngularDimension", "ArcDimension"}) {
            const bool arc = std::string(kind) == "ArcDimension";
            const bool continued = std::string(form) == "Continue";
            const bool baseline = std::string(form) == "Baseline";
            for (const int count : {1, 2, 20}) {
                const std::string identifier = std::string("Talwick.Shape.") + form + kind;
                SCOPED_TRACE(identifier + " x" + std::to_string(count));
                manager.CancelAllCommands();
                ASSERT_TRUE(manager.StartCommand(QString::fromStdString(identifier)));
                if (baseline) {
                    ASSERT_EQ(Type(AngularChain::kSpacing, "3"), 1);
                }
                manager.SetCurrentParameter(nullptr, IndexOf(AngularChain::kCentre));
                ASSERT_EQ(TypePoint(centre), 1);
                ASSERT_EQ(TypePoint(onCircle(0, 10)), 1);
                ASSERT_EQ(TypePoint(onCircle(10, 10)), 1);
                ASSERT_EQ(Type(AngularChain::kPosition, ChainPointText(onCircle(5, 15)).c_str()),
                          1);
                for (int k = 2; k <= count; ++k) {
                    ASSERT_EQ(Type(AngularChain::kFurtherPoints,
                                   ChainPointText(onCircle(10.0 * k, 10)).c_str()),
                              1);
                }
                manager.SetCurrentParameter(nullptr, IndexOf(AngularChain::kFurtherPoints));
                manager.OnEnterKey();

                const auto angular = All<AngularDimension2dFeature>();
                const auto arcs = All<ArcDimension2dFeature>();
                ASSERT_EQ(static_cast<int>(arc ? arcs.size() : angular.size()), count);
                ASSERT_TRUE(arc ? angular.empty() : arcs.empty());
                for (int k = 0; k < count; ++k) {
                    const double from = continued ? 10.0 * k : 0.0;
                    const double to = 10.0 * (k + 1);
                    const double step = baseline ? spacing * k : 0.0;
                    const Dimension2dFeatureBase& d =
                        arc ? static_cast<const Dimension2dFeatureBase&>(*arcs[k]) : *angular[k];
                    if (arc) {
                        EXPECT_NEAR(arcs[k]->GetRadius(), 10.0, 1e-9);
                        EXPECT_NEAR(arcs[k]->GetStartAngle(), from, 1e-9);
                        EXPECT_NEAR(arcs[k]->GetEndAngle(), to, 1e-9);
                        EXPECT_NEAR(arcs[k]->GetProjectionLength(), 5.0 + step, 1e-9);
                        EXPECT_NEAR(d.GetMeasuredValue(), 10.0 * (to - from) * TqGe::kDegToRad,
                                    1e-9);
                        EXPECT_EQ(d.GetDimensionSetting().GetArcProjectionLineMode(), 1);
                    } else {
                        EXPECT_NEAR(angular[k]->GetRadius(), 15.0 + step, 1e-9);
                        EXPECT_NEAR(angular[k]->GetStartAngle(), from, 1e-9);
                        EXPECT_NEAR(angular[k]->GetEndAngle(), to, 1e-9);
                        EXPECT_NEAR(d.GetMeasuredValue(), to - from, 1e-9);
                    }
                    if (!continued && !baseline) {
                        EXPECT_EQ(d.GetDimensionSetting().GetArrowType1(), k == 0 ? 3 : 0);
                    }
                    EXPECT_EQ(d.GetLayerID(), layer);
                }
                ASSERT_TRUE(document.Undo());
                EXPECT_TRUE(All<AngularDimension2dFeature>().empty() &&
                            All<ArcDimension2dFeature>().empty())
                    << "one undo step for the chain";
                document.ClearUndoRedoHistory();
            }
        }
    }
}

// Angular and arc chains start from a picked dimension of their kind too:
// they go on from its end nearest the pick, on its radius, outward from the
// picked one, and only the new dimensions are added; a dimension of the
// other kind is refused.
TEST_F(DimensionChainCommand, AngularAndArcChainsStartFromAPickedDimension) {
    const TqGePnt2d angularCentre(50, 50);
    const TqGePnt2d arcCentre(150, 50);
    const auto onCircle = [](const TqGePnt2d& centre, double degrees, double radius) {
        return TqGePnt2d(centre.X() + radius * std::cos(degrees * TqGe::kDegToRad),
                         centre.Y() + radius * std::sin(degrees * TqGe::kDegToRad));
    };
    for (const auto& [identifier, centre] :
         {std::pair{"Talwick.Shape.ContinueAngularDimension", angularCentre},
          {"Talwick.Shape.ContinueArcDimension", arcCentre}}) {
        Start(identifier);
        ASSERT_EQ(TypePoint(centre), 1);
        ASSERT_EQ(TypePoint(onCircle(centre, 0, 10)), 1);
        ASSERT_EQ(TypePoint(onCircle(centre, 30, 10)), 1);
        ASSERT_EQ(TypePoint(onCircle(centre, 15, 15)), 1);
        manager.SetCurrentParameter(nullptr, IndexOf(AngularChain::kFurtherPoints));
        manager.OnEnterKey();
    }
    ASSERT_EQ(All<AngularDimension2dFeature>().size(), 1u);
    ASSERT_EQ(All<ArcDimension2dFeature>().size(), 1u);
    document.ClearUndoRedoHistory();

    const auto pickedRoad = [&] {
        if (Active().GetParameter(0)->GetCurrentItemIndex() != 1) {
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
        }
        ASSERT_EQ(manager.SetCurrentParameter(nullptr, 0), 1);
        EXPECT_EQ(IndexOf(AngularChain::kFirstPoint), -1) << "the dimension gives the points";
        EXPECT_EQ(IndexOf(AngularChain::kPosition), -1) << "and the position";
    };
    const struct Case {
        const char* identifier;
        double pickDegrees;
        std::vector<double> further;  // degrees, on the first points' circle
        // The new dimensions: from and to (degrees) and the radius of the
        // angular line, or the arc's projection length.
        std::vector<std::array<double, 3>> expected;
    } cases[] = {
        {"Talwick.Shape.ContinueAngularDimension", 28, {60, 100}, {{30, 60, 15}, {60, 100, 15}}},
        {"Talwick.Shape.BaselineAngularDimension", 2, {60}, {{0, 60, 18}}},
        // From the start the chain runs clockwise, past the picked one or,
        // measured from its end, across it.
        {"Talwick.Shape.ContinueAngularDimension", 2, {-40, -100}, {{320, 0, 15}, {260, 320, 15}}},
        {"Talwick.Shape.ProgressiveAngularDimension", 28, {250}, {{250, 30, 15}}},
        {"Talwick.Shape.ContinueArcDimension", 28, {60}, {{30, 60, 5}}},
        {"Talwick.Shape.BaselineArcDimension", 2, {60, 90}, {{0, 60, 8}, {0, 90, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        const bool arc = std::string(c.identifier).find("Arc") != std::string::npos;
        const TqGePnt2d& centre = arc ? arcCentre : angularCentre;
        Start(c.identifier);
        if (IndexOf(AngularChain::kSpacing) >= 0) {
            ASSERT_EQ(Type(AngularChain::kSpacing, "3"), 1);
        }
        pickedRoad();
        const TqGePnt2d pick = onCircle(centre, c.pickDegrees, 15);
        Click(pick.X(), pick.Y());
        for (const double degrees : c.further) {
            ASSERT_EQ(Type(AngularChain::kFurtherPoints,
                           ChainPointText(onCircle(centre, degrees, 10)).c_str()),
                      1);
        }
        manager.SetCurrentParameter(nullptr, IndexOf(AngularChain::kFurtherPoints));
        manager.OnEnterKey();
        const auto angular = All<AngularDimension2dFeature>();
        const auto arcs = All<ArcDimension2dFeature>();
        ASSERT_EQ(arc ? arcs.size() : angular.size(), c.expected.size() + 1);
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            const auto [from, to, out] = c.expected[k];
            if (arc) {
                const ArcDimension2dFeature& d = *arcs[k + 1];
                EXPECT_NEAR(d.GetRadius(), 10.0, 1e-9);
                EXPECT_NEAR(d.GetStartAngle(), from, 1e-9);
                EXPECT_NEAR(d.GetEndAngle(), to, 1e-9);
                EXPECT_NEAR(d.GetProjectionLength(), out, 1e-9);
            } else {
                const AngularDimension2dFeature& d = *angular[k + 1];
                EXPECT_NEAR(d.GetStartAngle(), from, 1e-9);
                EXPECT_NEAR(d.GetEndAngle(), to, 1e-9);
                EXPECT_NEAR(d.GetRadius(), out, 1e-9);
            }
        }
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(All<AngularDimension2dFeature>().size(), 1u);
        EXPECT_EQ(All<ArcDimension2dFeature>().size(), 1u);
        document.ClearUndoRedoHistory();
    }

    Start("Talwick.Shape.ContinueAngularDimension");
    pickedRoad();
    frame.information.clear();
    const TqGePnt2d onArc = onCircle(arcCentre, 15, 15);
    Click(onArc.X(), onArc.Y());
    ASSERT_FALSE(frame.information.empty());
    EXPECT_EQ(frame.information.back(),
              QStringLiteral("This dimension does not run the way this command measures"));
    EXPECT_TRUE(Active().IsParameterEmpty(0));
}

// A further point on the ray its dimension starts from, or an arc step at
// the centre, makes no angle: it is refused with the reason and the chain
// so far stays.
TEST_F(DimensionChainCommand, AnAngularStepWithoutAngleIsRefusedWithTheReason) {
    const QString reason = QStringLiteral("These points make no angle around the centre");
    Start("Talwick.Shape.ContinueArcDimension");
    ASSERT_EQ(Type("0, 0"), 1);
    ASSERT_EQ(Type("10, 0"), 1);
    frame.information.clear();
    EXPECT_EQ(Type("20, 0"), 0) << "the second point on the first ray";
    EXPECT_EQ(frame.information.back(), reason);
    ASSERT_EQ(Type("0, 10"), 1);
    ASSERT_EQ(Type("12, 12"), 1);
    frame.information.clear();
    EXPECT_EQ(Type(AngularChain::kFurtherPoints, "0, 0"), 0) << "at the centre";
    EXPECT_EQ(Type(AngularChain::kFurtherPoints, "0, 30"), 0) << "on the previous ray";
    EXPECT_EQ(frame.information.back(), reason);
    ASSERT_EQ(Type(AngularChain::kFurtherPoints, "-10, 0"), 1);
    manager.OnEnterKey();
    EXPECT_EQ(All<ArcDimension2dFeature>().size(), 2u);
}

}  // namespace
}  // namespace managertest
