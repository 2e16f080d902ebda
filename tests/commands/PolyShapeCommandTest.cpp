// Polylines, chains of lines, rectangles and regular polygons as the user
// draws them: points clicked or typed, sequences ended by Enter, a
// double-click or a click on the last point, sizes typed, modes and
// constructions switched; every shape is one undo step with the current
// attributes, and the rubber band shows it while pointing.

#include "commands/framework/CommandParameter.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/shape/Polygon2dCommand.h"
#include "commands/shape/Polyline2dCommand.h"
#include "commands/shape/PolylineIndividual2dCommand.h"
#include "commands/shape/Rectangle2dCommand.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/view/OverlayList.h"
#include "platform/RegistryManager.h"
#include "tests/commands/ManagerFixture.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/ProfileFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace managertest {
namespace {

// A click lands on the middle of its pixel.
constexpr double kClick = 0.5;

// Drives the shape commands through the command manager as the mouse and the command bar do, then
// reads the result back from the document, the undo history and preview overlay 1. A test starts a
// command, feeds its rows by clicks, typed text or list choices, and the command adds a polyline
// or line to the paper once its input is complete. Type depends on the row the command has made
// current, so the order of the inputs matters. The undo check takes the shapes away again and
// therefore comes last in a test. A second fixture builds commands directly to see remembered
// choices restored.
class PolyShapeCommand : public ManagerTest {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    // The three numbers differ from one another, so an attribute stored in the wrong place shows
    // up in ExpectCurrentAttributes.
    PolyShapeCommand() {
        document.SetCurrentColorNo(3);
        document.SetCurrentLineTypeNo(2);
        document.SetCurrentLineWidthNo(4);
        // Drops whatever the setup recorded, so that an empty history at the end of a test means
        // the shapes were the sole undo steps.
        document.ClearUndoRedoHistory();
    }

    // Tests keep the returned reference and compare its address with the active command: the same
    // address means the command repeats, null means it has ended.
    CommandBase& Start(const char* identifier) {
        EXPECT_TRUE(manager.StartCommand(QString::fromLatin1(identifier)));
        CommandBase* command = manager.GetActiveCommand();
        EXPECT_NE(command, nullptr);
        return *command;
    }
    // Typed into the current row, as the command bar hands it over.
    int Type(const char* text) {
        // The row is looked up at the moment of the call, so successive calls fill successive rows
        // as the command moves on. The result is 1 for accepted text and 0 for refused text or
        // when no command is active.
        CommandBase* command = manager.GetActiveCommand();
        return command != nullptr ? manager.SetParameterText(command->GetCurrentParameter(),
                                                             QString::fromUtf8(text), true)
                                  : 0;
    }
    // Chooses option of the list in parameter index, as the bar's combo does.
    int Choose(int index, int option) {
        // The selection is changed on a copy and handed to the manager, which lets the command
        // accept or refuse it and rebuild its rows. A missing copy gives 0, the same answer as a
        // refusal.
        auto copy = CopyOfCurrentItem<ListParameterItem>(manager.GetActiveCommand(), index);
        if (copy == nullptr) {
            return 0;
        }
        copy->SetSelectedIndex(option);
        return manager.SetListParameter(index, *copy, true);
    }
    // Tests index the result in order of creation, back() being the newest shape, and ask again
    // after each change to the document.
    std::vector<const Polyline2dFeature*> Polylines() const {
        return FeaturesIn<Polyline2dFeature>(document, paper);
    }

public:
    // The item ids of the alternatives of every parameter.
    static std::vector<std::vector<int>> Layout(const CommandBase& command) {
        // The outer index is the parameter, the inner one its alternative. {{0, 2}, {1}} means
        // that parameter 0 can be item 0 or item 2 and parameter 1 has item 1 alone.
        // PolyShapeHistory calls this too, without deriving from this class.
        std::vector<std::vector<int>> layout;
        for (int i = 0; i < command.GetParameterCount(); ++i) {
            const CommandParameter* parameter = command.GetParameter(i);
            std::vector<int> ids;
            for (int k = 0; k < parameter->GetItemCount(); ++k) {
                ids.push_back(parameter->GetItem(k)->GetId());
            }
            layout.push_back(ids);
        }
        return layout;
    }

protected:
    // Must match the numbers set in the constructor; the layer is the fixture's current one.
    void ExpectCurrentAttributes(const Feature2dBase& feature) const {
        EXPECT_EQ(feature.GetColorNo(), 3);
        EXPECT_EQ(feature.GetLineTypeNo(), 2);
        EXPECT_EQ(feature.GetLineWidthNo(), 4);
        EXPECT_EQ(feature.GetLayerID(), layer);
    }
    // Compares point by point, so the starting vertex and the direction count as well as the
    // outline. The default tolerance suits typed coordinates; clicked ones need kClick.
    static void ExpectPoints(const Polyline2dFeature& polyline,
                             const std::vector<TqGePnt2d>& expected, double tolerance = 1e-9) {
        const TqArrayOfGePnt2d& points = polyline.GetPointArray();
        // Fatal on a different length, because the loop below indexes expected by the length of
        // the other array.
        ASSERT_EQ(points.Length(), static_cast<int>(expected.size()));
        for (int i = 0; i < points.Length(); ++i) {
            EXPECT_NEAR(points[i].Distance(expected[i]), 0.0, tolerance)
                << "point " << i << " at " << points[i].X() << ", " << points[i].Y();
        }
    }
    // The rubber band covers the client pixel of each world point.
    void ExpectPreviewCovers(const std::vector<TqGePnt2d>& points) const {
        const QRect bounds = view.GetOverlay(1).GetBounds();
        // Has to come before the loop: an empty rectangle grown by 2 pixels is no longer empty and
        // could contain a point near the client origin.
        ASSERT_FALSE(bounds.isEmpty()) << "a preview is drawn";
        for (const TqGePnt2d& point : points) {
            const QPointF client = view.ConvertPointWorldToClient(point);
            // The 2 extra pixels on each side absorb rounding. This is a test of the bounding box,
            // so it proves that the preview reaches the points, not what shape it has.
            EXPECT_TRUE(bounds.adjusted(-2, -2, 2, 2).contains(client.toPoint()))
                << point.X() << ", " << point.Y();
        }
    }
    // Undoes shape by shape; for 3 it expects 2, 1 and 0 left. The loop stops before left reaches
    // 0, so left - 1 cannot wrap round.
    void ExpectOneUndoStepPerShape(size_t shapes) {
        for (size_t left = shapes; left > 0; --left) {
            ASSERT_TRUE(document.Undo());
            EXPECT_EQ(Polylines().size(), left - 1);
        }
        EXPECT_FALSE(document.CanUndo());
    }
};

// ---- polyline

TEST_F(PolyShapeCommand, APolylineEndsByEnterByADoubleClickOrOnItsLastPointAndRepeats) {
    CommandBase& command = Start("Talwick.Shape.Polyline");
    ASSERT_NE(dynamic_cast<Polyline2dCommand*>(&command), nullptr);
    Click(10, 10);
    Click(40, 10);
    ASSERT_EQ(Type("40, 30"), 1);
    // A polyline has no fixed number of points, so accepting a third one must not complete it.
    EXPECT_TRUE(Polylines().empty()) << "nothing while the sequence is open";
    EXPECT_EQ(command.GetTemporaryPoints().Length(), 3) << "offered to the snap";
    Move(70, 60);
    ExpectPreviewCovers({{10, 10}, {40, 30}, {70, 60}});

    manager.OnEnterKey();
    ASSERT_EQ(Polylines().size(), 1u);
    // The cursor position (70, 60) belonged to the preview alone; Enter stores the three entered
    // points without it.
    ExpectPoints(*Polylines()[0], {{10, 10}, {40, 10}, {40, 30}}, kClick);
    ExpectCurrentAttributes(*Polylines()[0]);
    ASSERT_EQ(manager.GetActiveCommand(), &command) << "it repeats";
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty()) << "the next polyline starts empty";
    EXPECT_EQ(command.GetTemporaryPoints().Length(), 0);

    // A double-click ends it on the points clicked so far.
    Click(10, 50);
    Click(30, 50);
    // The position passed is a bare (0, 0). It must not appear as a vertex, since the two clicks
    // before have already entered the points.
    manager.OnLButtonDblClk(0, QPoint());
    ASSERT_EQ(Polylines().size(), 2u);
    ExpectPoints(*Polylines()[1], {{10, 50}, {30, 50}}, kClick);

    // Back on the start it closes; a second click on the same spot ends it.
    Click(10, 10);
    Click(40, 10);
    Click(40, 30);
    Click(10, 10);
    // The click on the start differs from the last point (40, 30), so it counts as a fourth vertex
    // and the sequence stays open.
    EXPECT_EQ(Polylines().size(), 2u);
    Click(10, 10);
    ASSERT_EQ(Polylines().size(), 3u);
    // Four points, not five: the click that ended the sequence repeated the last point and was not
    // stored.
    ExpectPoints(*Polylines()[2], {{10, 10}, {40, 10}, {40, 30}, {10, 10}}, kClick);
    EXPECT_TRUE(Polylines()[2]->IsClosed());

    ExpectOneUndoStepPerShape(3);
}

TEST_F(PolyShapeCommand, APolylineOfOnePointIsNotEndedAndBackspaceTakesPointsBack) {
    CommandBase& command = Start("Talwick.Shape.Polyline");
    Click(10, 10);
    // Enter on a single point is refused as a whole: no feature, no undo step, and the point stays
    // in the still open sequence.
    manager.OnEnterKey();
    EXPECT_TRUE(Polylines().empty());
    EXPECT_FALSE(document.CanUndo()) << "no empty undo step";
    ASSERT_EQ(manager.GetActiveCommand(), &command);
    // The cast relies on parameter 0 of the polyline command being the point array.
    const auto& points = static_cast<const PointArrayParameterItem&>(*command.GetCurrentItem(0));
    EXPECT_EQ(points.GetPointCount(), 1);
    EXPECT_FALSE(points.IsFinished()) << "still waiting for points";
    Move(30, 40);
    ExpectPreviewCovers({{10, 10}, {30, 40}});

    Click(30, 10);
    Click(30, 40);
    // Takes (30, 40) back, so the next click follows on from (30, 10) and the result has three
    // vertices.
    manager.OnBackspace();
    Click(50, 10);
    manager.OnEnterKey();
    ASSERT_EQ(Polylines().size(), 1u);
    ExpectPoints(*Polylines()[0], {{10, 10}, {30, 10}, {50, 10}}, kClick);
}

// ---- chain of single lines

TEST_F(PolyShapeCommand, AChainOfLinesGoesOnFromEachEndAndStopsWhereItEnded) {
    CommandBase& command = Start("Talwick.Shape.PolylineIndividual");
    ASSERT_NE(dynamic_cast<PolylineIndividual2dCommand*>(&command), nullptr);
    ASSERT_EQ(Type("10, 10"), 1);
    Move(40, 20);
    ExpectPreviewCovers({{10, 10}, {40, 20}});
    // The second point completes a line at once; unlike the polyline, no Enter is needed.
    ASSERT_EQ(Type("40, 10"), 1);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectCurrentAttributes(*Lines()[0]);

    // The start has moved to the end of the line; only an end is asked.
    TqGePnt2d start;
    // Item 0 is the start and item 1 the end. After a line the command writes the old end into
    // item 0, which is why the current row is 1 and not 0.
    ASSERT_TRUE(command.GetItemPoint(command.FindItemById(0), start, 1));
    EXPECT_TRUE(start.IsEqual(TqGePnt2d(40, 10), 1e-9));
    EXPECT_TRUE(command.FindItemById(1)->IsEmpty());
    EXPECT_EQ(command.GetCurrentParameter(), 1);
    ASSERT_EQ(Type("40, 30"), 1);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(Lines()[1]->GetStartPoint().IsEqual(TqGePnt2d(40, 10), 1e-9));
    EXPECT_TRUE(Lines()[1]->GetEndPoint().IsEqual(TqGePnt2d(40, 30), 1e-9));

    // The last end picked again ends the command and adds nothing.
    Type("40, 30");
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(Lines().size(), 2u);
    // Two undo steps empty the history, so the repeated end that stopped the chain left no step
    // behind.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 1u) << "each line its own step";
    ASSERT_TRUE(document.Undo());
    EXPECT_FALSE(document.CanUndo());

    // Started again, the chain starts afresh.
    CommandBase& again = Start("Talwick.Shape.PolylineIndividual");
    // The last end, (40, 30), must not be carried over as the start of a new chain.
    EXPECT_TRUE(again.FindItemById(0)->IsEmpty());
    EXPECT_EQ(again.GetCurrentParameter(), 0);
}

// ---- rectangle

TEST_F(PolyShapeCommand, ARectangleByTwoCornersRefusesCornersThatSpanNoArea) {
    CommandBase& command = Start("Talwick.Shape.Rectangle");
    ASSERT_NE(dynamic_cast<Rectangle2dCommand*>(&command), nullptr);
    ASSERT_EQ(Type("10, 10"), 1);
    Move(50, 30);
    ExpectPreviewCovers({{10, 10}, {50, 30}});
    // Width and height must both differ from 0: (60, 10) would give 50 by 0 and (10, 60) 0 by 50.
    // A refusal leaves the second corner current, so the following Type calls go to the same row.
    EXPECT_EQ(Type("10, 10"), 0) << "on the first corner";
    EXPECT_EQ(Type("60, 10"), 0) << "level with it";
    EXPECT_EQ(Type("10, 60"), 0) << "plumb with it";
    EXPECT_FALSE(command.FindItemById(0)->IsEmpty()) << "the first corner stays";
    ASSERT_EQ(Type("50, 30"), 1);
    ASSERT_EQ(Polylines().size(), 1u);
    // Five points for four corners, since the first is repeated to close the outline. They run
    // from the first corner along the width, then the height.
    ExpectPoints(*Polylines()[0], {{10, 10}, {50, 10}, {50, 30}, {10, 30}, {10, 10}});
    ExpectCurrentAttributes(*Polylines()[0]);

    // Both corners are asked again.
    ASSERT_EQ(manager.GetActiveCommand(), &command);
    EXPECT_TRUE(command.FindItemById(0)->IsEmpty());
    EXPECT_EQ(command.GetCurrentParameter(), 0);
    Click(60, 60);
    Click(80, 90);
    ASSERT_EQ(Polylines().size(), 2u);
    ExpectOneUndoStepPerShape(2);
}

TEST_F(PolyShapeCommand, ARectangleBySizePutsItsReferencePointOnEachClick) {
    CommandBase& command = Start("Talwick.Shape.Rectangle");
    // The last argument counts alternatives and is not an item id: 1 picks the second entry of {0,
    // 2}, which is item 2.
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    // With item 2 in row 0 the rows are width, height, angle, reference point and position, in
    // that order; the indices used below refer to them.
    EXPECT_EQ(Layout(command), (std::vector<std::vector<int>>{{0, 2}, {3}, {4}, {5}, {6}}));
    EXPECT_EQ(command.GetCurrentItemId(0), 2);
    const auto& reference = static_cast<const ListParameterItem&>(*command.GetCurrentItem(3));
    EXPECT_EQ(reference.GetSelectedIndex(), 4) << "the centre";
    EXPECT_EQ(reference.GetOptionCount(), 9);

    // Sizes must be greater than 0. The refused row stays current, so the 40 below still goes to
    // the width.
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(Type("-40"), 0);
    ASSERT_EQ(Type("40"), 1);
    EXPECT_EQ(command.GetCurrentParameter(), 1);
    EXPECT_EQ(Type("0"), 0) << "a second side of 0";
    Move(50, 50);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "nothing to show without the height";
    ASSERT_EQ(Type("20"), 1);
    EXPECT_EQ(command.GetCurrentParameter(), 4) << "the angle and reference have values";
    // The reference is the centre, so a 40 by 20 rectangle about (50, 50) spans 30 to 70 across
    // and 40 to 60 up.
    Move(50, 50);
    ExpectPreviewCovers({{30, 40}, {70, 60}});

    // Width 40 and height 20 at angle 0, placed on (50, 50): where the
    // lower-left corner lands for each reference.
    struct Case {
        int reference;
        TqGePnt2d lowerLeft;
    };
    // References count from the lower left, three to a row, so the corner is (50 - 20 * (reference
    // % 3), 50 - 10 * (reference / 3)). Reference 5 is column 2, row 1 and gives (10, 40).
    const Case cases[] = {
        {0, {50, 50}}, {1, {30, 50}}, {2, {10, 50}}, {3, {50, 40}}, {4, {30, 40}},
        {5, {10, 40}}, {6, {50, 30}}, {7, {30, 30}}, {8, {10, 30}},
    };
    size_t placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        ASSERT_EQ(Choose(3, c.reference), 1);
        // Row 4 is named outright, so the placement does not depend on which row is current after
        // the list choice.
        ASSERT_EQ(manager.SetParameterText(4, QStringLiteral("50, 50"), true), 1);
        // The count rises by exactly one per case, which also shows that choosing a reference
        // places nothing by itself.
        ASSERT_EQ(Polylines().size(), ++placed);
        const TqGePnt2d& p = c.lowerLeft;
        ExpectPoints(*Polylines().back(),
                     {p, {p.X() + 40, p.Y()}, {p.X() + 40, p.Y() + 20}, {p.X(), p.Y() + 20}, p});
    }
    // Turned by 90 degrees about its lower-left corner.
    ASSERT_EQ(Choose(3, 0), 1);
    ASSERT_EQ(manager.SetParameterText(2, QStringLiteral("90"), true), 1);
    ASSERT_EQ(manager.SetParameterText(4, QStringLiteral("50, 50"), true), 1);
    // The width of 40 now runs upwards from (50, 50) to (50, 90), and the height of 20 runs to the
    // left, to x = 30.
    ExpectPoints(*Polylines().back(), {{50, 50}, {50, 90}, {30, 90}, {30, 50}, {50, 50}}, 1e-9);
    ExpectCurrentAttributes(*Polylines().back());

    // Each click places one more of the same size.
    Click(20, 20);
    // Nine from the loop, the turned one and the click make eleven.
    ASSERT_EQ(Polylines().size(), placed + 2);
    ExpectOneUndoStepPerShape(placed + 2);
}

TEST_F(PolyShapeCommand, SwitchingTheRectangleModeBackRestoresTheCornerList) {
    CommandBase& command = Start("Talwick.Shape.Rectangle");
    const std::vector<std::vector<int>> corners{{0, 2}, {1}};
    EXPECT_EQ(Layout(command), corners);
    // Both calls ask for an alternative that is in use already; they return 0 and must leave the
    // rows as they are.
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 0) << "already current";
    EXPECT_EQ(manager.ChangeParameterItem(nullptr, 1, 0), 0);
    EXPECT_EQ(Layout(command), corners);

    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 1), 1);
    ASSERT_EQ(Type("40"), 1);
    // Leaving the size mode after a typed width must take its four extra rows away and ask for the
    // first corner again, as if the mode had not been used.
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 0, 0), 1);
    EXPECT_EQ(Layout(command), corners);
    EXPECT_EQ(command.GetCurrentItemId(0), 0);
    EXPECT_EQ(command.GetCurrentParameter(), 0);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Type("30, 20"), 1);
    // Two corners suffice, so nothing typed in the size mode is still waited for.
    ASSERT_EQ(Polylines().size(), 1u);
}

// ---- polygon

TEST_F(PolyShapeCommand, EachPolygonConstructionMakesItsPolygon) {
    CommandBase& command = Start("Talwick.Shape.Polygon");
    ASSERT_NE(dynamic_cast<Polygon2dCommand*>(&command), nullptr);
    // Construction, the side count, what goes into the rows after the
    // construction (empty: left to the second alternative of the row) and
    // what the polygon shows.
    struct Case {
        const char* name;
        int construction;
        int sides;
        // Go into the rows from 2 on; the last one completes the polygon.
        std::vector<const char*> inputs;
        int alternative;  // of parameter 3 and 4: the typed radius, angle
        std::function<void(const Polyline2dFeature&)> check;
    };
    const double pi = std::numbers::pi;
    // All the constructions that use a centre place it at (50, 50), so a radius and an angle are
    // enough to name an expected point.
    const auto at = [](double r, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return TqGePnt2d(50 + r * std::cos(a), 50 + r * std::sin(a));
    };
    const Case cases[] = {
        {"inscribed by a point",
         0,
         6,
         {"50, 50", "70, 50", "50, 70"},
         0,
         [&](const Polyline2dFeature& p) {
             // (70, 50) sets the radius to 20 and (50, 70) lies straight above the centre, so the
             // first vertex is at 90 degrees.
             EXPECT_NEAR(p.GetPointArray()[0].Distance(at(20, 90)), 0.0, 1e-9);
         }},
        {"inscribed by typed radius and angle",
         0,
         3,
         {"50, 50", "10", "30"},
         1,
         [&](const Polyline2dFeature& p) {
             EXPECT_NEAR(p.GetPointArray()[0].Distance(at(10, 30)), 0.0, 1e-9);
             // Three vertices are 120 degrees apart, so the second follows at 30 + 120 = 150.
             EXPECT_NEAR(p.GetPointArray()[1].Distance(at(10, 150)), 0.0, 1e-9);
         }},
        {"circumscribed, rotation point on the centre",
         1,
         4,
         {"50, 50", "60, 50", "50, 50"},
         0,
         [&](const Polyline2dFeature& p) {
             // Here the radius of 10 reaches the middle of a side instead of a vertex. A rotation
             // point on the centre gives no direction and counts as angle 0, which puts that
             // middle at (60, 50).
             const TqArrayOfGePnt2d& v = p.GetPointArray();
             const TqGePnt2d middle((v[0].X() + v[1].X()) / 2, (v[0].Y() + v[1].Y()) / 2);
             EXPECT_NEAR(middle.Distance(at(10, 0)), 0.0, 1e-9) << "angle 0";
         }},
        {"centre and side length",
         2,
         5,
         {"50, 50", "12", "50, 20"},
         0,
         [&](const Polyline2dFeature& p) {
             const TqArrayOfGePnt2d& v = p.GetPointArray();
             // The radius follows from the side: 12 / (2 * sin 36°) is about 10.21. The rotation
             // point (50, 20) is straight below the centre, hence -pi / 2 for the first vertex.
             EXPECT_NEAR(v[0].Distance(v[1]), 12.0, 1e-9);
             EXPECT_NEAR(std::atan2(v[0].Y() - 50, v[0].X() - 50), -pi / 2, 1e-9);
         }},
        {"two vertices",
         3,
         8,
         {"10, 10", "30, 10"},
         0,
         [&](const Polyline2dFeature& p) {
             const TqArrayOfGePnt2d& v = p.GetPointArray();
             EXPECT_NEAR(v[0].Distance(TqGePnt2d(10, 10)), 0.0, 1e-9);
             EXPECT_NEAR(v[1].Distance(TqGePnt2d(30, 10)), 0.0, 1e-9);
             // The side runs along +x, so its left is the +y half and the third vertex lies above
             // it.
             EXPECT_GT(v[2].Y(), 10.0) << "on the left of the side";
         }},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(manager.SetParameterText(0, QString::number(c.sides), true), 1);
        // Has to precede the other inputs, because the construction decides which rows follow the
        // list.
        ASSERT_EQ(Choose(1, c.construction), 1);
        if (c.alternative != 0) {
            // Switches row 3 from item 3 to item 4 and row 4 from item 6 to item 7, so that "10"
            // and "30" are taken as radius and angle, not as points.
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 3, c.alternative), 1);
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 4, c.alternative), 1);
        }
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            ASSERT_EQ(manager.SetParameterText(static_cast<int>(i) + 2,
                                               QString::fromLatin1(c.inputs[i]), true),
                      1)
                << c.inputs[i];
        }
        ASSERT_EQ(Polylines().size(), ++made);
        const Polyline2dFeature& polygon = *Polylines().back();
        // One more than the sides, as the first vertex is repeated at the end.
        EXPECT_EQ(polygon.GetPointArray().Length(), c.sides + 1);
        EXPECT_TRUE(polygon.IsClosed());
        ExpectCurrentAttributes(polygon);
        // Every side as long as the first.
        const TqArrayOfGePnt2d& v = polygon.GetPointArray();
        // The last round compares v[sides - 1] with v[sides], the closing side; a gap or an uneven
        // last step would show there.
        for (int k = 1; k < c.sides; ++k) {
            EXPECT_NEAR(v[k].Distance(v[k + 1]), v[0].Distance(v[1]), 1e-9);
        }
        c.check(polygon);
        // The command keeps its alternatives after a polygon, and the next case types points into
        // the same rows.
        if (c.alternative != 0) {
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 3, 0), 1);
            ASSERT_EQ(manager.ChangeParameterItem(nullptr, 4, 0), 1);
        }
    }
    ExpectOneUndoStepPerShape(made);
}

TEST_F(PolyShapeCommand, APolygonTakesThreeTo1024SidesAndKeepsItsSizeForTheNext) {
    CommandBase& command = Start("Talwick.Shape.Polygon");
    // 2 and 1025 lie just outside the range. Both leave the row empty and current, so 1024 goes
    // into it too.
    EXPECT_EQ(Type("2"), 0);
    EXPECT_EQ(Type("1025"), 0);
    EXPECT_TRUE(command.GetCurrentItem(0)->IsEmpty());
    ASSERT_EQ(Type("1024"), 1);
    // Row 1, the construction, already has a choice and is passed over.
    EXPECT_EQ(command.GetCurrentParameter(), 2) << "on to the centre";
    ASSERT_EQ(Type("50, 50"), 1);
    EXPECT_EQ(Type("50, 50"), 0) << "a point on the circle at the centre";
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, 3, 1), 1);
    EXPECT_EQ(Type("0"), 0) << "radius 0";
    ASSERT_EQ(Type("20"), 1);
    Move(50, 90);
    // At 1024 sides a quarter turn is exactly 256 vertices, so with the first one at the top, (30,
    // 50) and (70, 50) are vertices as well.
    ExpectPreviewCovers({{50, 70}, {30, 50}, {70, 50}});
    ASSERT_EQ(Type("50, 90"), 1);
    ASSERT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Polylines()[0]->GetPointArray().Length(), 1025);
    // (50, 90) is 40 away from the centre but gives just the direction; the typed radius of 20
    // decides, so the vertex is at (50, 70).
    EXPECT_NEAR(Polylines()[0]->GetPointArray()[0].Distance(TqGePnt2d(50, 70)), 0.0, 1e-9);

    // The side count and the radius stay; the centre and rotation are asked.
    EXPECT_EQ(command.GetCurrentParameter(), 2);
    EXPECT_TRUE(command.GetCurrentItem(2)->IsEmpty());
    EXPECT_FALSE(command.GetCurrentItem(3)->IsEmpty());
    // Row 3 is left out on purpose: the second polygon must be made with the radius kept from the
    // first.
    ASSERT_EQ(manager.SetParameterText(0, QStringLiteral("3"), true), 1);
    ASSERT_EQ(manager.SetParameterText(2, QStringLiteral("20, 20"), true), 1);
    ASSERT_EQ(manager.SetParameterText(4, QStringLiteral("40, 20"), true), 1);
    ASSERT_EQ(Polylines().size(), 2u);
    EXPECT_EQ(Polylines()[1]->GetPointArray().Length(), 4);
    ExpectOneUndoStepPerShape(2);
}

TEST_F(PolyShapeCommand, ThePolygonParametersFollowTheConstruction) {
    CommandBase& command = Start("Talwick.Shape.Polygon");
    using L = std::vector<std::vector<int>>;
    // Row 3 holds the radius as a point or a number, row 4 the rotation as a point or an angle.
    // Constructions 0 and 1 share this layout.
    const L circle{{0}, {1}, {2}, {3, 4}, {6, 7}};
    EXPECT_EQ(Layout(command), circle);
    ASSERT_EQ(Type("5"), 1);
    ASSERT_EQ(Type("50, 50"), 1);

    ASSERT_EQ(Choose(1, 2), 1);
    // The side length, item 5, replaces both radius alternatives; the other rows are the same as
    // before.
    EXPECT_EQ(Layout(command), (L{{0}, {1}, {2}, {5}, {6, 7}}));
    EXPECT_FALSE(command.FindItemById(2)->IsEmpty()) << "the centre stays";
    EXPECT_FALSE(command.FindItemById(0)->IsEmpty()) << "and so does the side count";
    ASSERT_EQ(Choose(1, 0), 1);
    EXPECT_EQ(Layout(command), circle);
    ASSERT_EQ(Choose(1, 1), 1);
    EXPECT_EQ(Layout(command), circle);

    ASSERT_EQ(Choose(1, 3), 1);
    // Items 8 and 9 are the two vertices; with them the centre, size and rotation rows are gone.
    const L vertices{{0}, {1}, {8}, {9}};
    EXPECT_EQ(Layout(command), vertices);
    ASSERT_EQ(Type("10, 10"), 1);
    ASSERT_EQ(Choose(1, 3), 1);
    EXPECT_EQ(Layout(command), vertices);
    EXPECT_FALSE(command.FindItemById(8)->IsEmpty()) << "choosing it again changes nothing";
    // The list has options 0 to 3. The refusal must leave the rows and the selected option 3
    // untouched, as the following lines check.
    EXPECT_EQ(Choose(1, 4), 0) << "no such construction";
    EXPECT_EQ(Layout(command), vertices);
    EXPECT_EQ(command.GetCurrentItem(1)->IsEmpty(), false);
    EXPECT_EQ(static_cast<const ListParameterItem*>(command.GetCurrentItem(1))->GetSelectedIndex(),
              3);
    EXPECT_EQ(Type("10, 10"), 0) << "vertices on one spot";

    ASSERT_EQ(Choose(1, 0), 1);
    EXPECT_EQ(Layout(command), circle);
    // Switching constructions with half the input given must not make a polygon.
    EXPECT_EQ(Polylines().size(), 0u);
}

// ---- remembered choices

// The list options come from the language library.
class PolyShapeHistory : public ProfileFixture {
public:
    static void SetUpTestSuite() { EnglishLanguageSuite::SetUpTestSuite(); }
    static void TearDownTestSuite() { EnglishLanguageSuite::TearDownTestSuite(); }

protected:
    // Writes one value as if an earlier session had saved it. For the polygon's construction this
    // is the value "1" with the number 3 under CommandParameter\Talwick.Shape.Polygon\Parameter.
    void Remember(const char* identifier, const char* part, int parameterOrItem, int value) {
        RegistryManager registry(platform::RegistryScope::User);
        registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Major"), 4);
        registry.WriteInt(QStringLiteral("Version"), QStringLiteral("Minor"), 0);
        registry.WriteInt(QStringLiteral("CommandParameter\\%1\\%2")
                              .arg(QLatin1String(identifier), QLatin1String(part)),
                          QString::number(parameterOrItem), value);
    }
    template <typename Command>
    std::unique_ptr<Command> Make(const char* identifier) {
        auto command = std::make_unique<Command>();
        // Manager and identifier are set before Initialize, because the remembered values are
        // stored under the identifier and are already in place when Initialize returns.
        command->SetManager(&manager);
        command->SetIdentifier(QString::fromLatin1(identifier));
        command->Initialize();
        return command;
    }
    // The commands made by Make point to this manager. The tests hold them as locals, so they are
    // gone before the fixture destroys it.
    CommandManager manager;
};

TEST_F(PolyShapeHistory, TheRememberedModeAndConstructionComeBackWithTheirParameters) {
    manager.SetCommandParameterSaveEnabled(true);
    // Must be written before the command is made. Option 3 is the construction by two vertices, so
    // its rows 8 and 9 are expected straight away.
    Remember("Talwick.Shape.Polygon", "Parameter", 1, 3);
    const auto polygon = Make<Polygon2dCommand>("Talwick.Shape.Polygon");
    EXPECT_EQ(PolyShapeCommand::Layout(*polygon),
              (std::vector<std::vector<int>>{{0}, {1}, {8}, {9}}));

    // "Index" is keyed by parameter and stores the alternative: parameter 0, alternative 1, which
    // is item 2. "Parameter" is keyed by item id: 5 is the reference list, although it stands in
    // row 3.
    Remember("Talwick.Shape.Rectangle", "Index", 0, 1);
    Remember("Talwick.Shape.Rectangle", "Parameter", 5, 2);
    const auto rectangle = Make<Rectangle2dCommand>("Talwick.Shape.Rectangle");
    EXPECT_EQ(PolyShapeCommand::Layout(*rectangle),
              (std::vector<std::vector<int>>{{0, 2}, {3}, {4}, {5}, {6}}));
    EXPECT_EQ(rectangle->GetCurrentItemId(0), 2);
    EXPECT_EQ(static_cast<const ListParameterItem*>(rectangle->FindItemById(5))->GetSelectedIndex(),
              2);
}

}  // namespace
}  // namespace managertest
