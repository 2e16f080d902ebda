// The trim commands by a pick and by a rectangle, and the offset command by a
// distance and through a point, as the user reaches them: clicks and typed
// values through the manager, each change one undo step, the pieces keeping
// the trimmed curve's properties, the rectangle and the offset previewed.

#include "commands/modify/Offset2dCommand.h"
#include "commands/modify/Trim2dCommand.h"
#include "core/tqconvoc/TqProjectPointOnCurve2d.h"
#include "core/tqge/TqGeCurveEnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "tests/commands/EditCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace managertest {
namespace {

using Trim = Trim2dCommand;
using Offset = Offset2dCommand;

// ---- trim by a pick

// A line across two others loses the piece at each click; the pieces keep
// its colour, line type, width, layer and attributes, in its drawing; each
// click is one undo step.
TEST_F(EditCommand, EachClickCutsAwayThePieceUnderIt) {
    const RecordId other = document.AddLayer(QStringLiteral("Other"));
    Line2dFeature across;
    across.SetPoint(TqGePnt2d(10, 50), TqGePnt2d(90, 50));
    across.SetLayerID(other);
    across.SetColorNo(5);
    across.SetLineTypeNo(3);
    across.SetLineWidthNo(4);
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("Part"), QStringLiteral("A-1"));
    across.SetAttribute(attribute);
    Add(across);
    AddSegment(30, 30, 30, 70);
    AddSegment(70, 30, 70, 70);

    Start("Talwick.Edit.Trim");
    Click(20, 50);
    ASSERT_NE(manager.GetActiveCommand(), nullptr) << "picked in the command, it repeats";
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(HasSegment(Lines(), 30, 50, 90, 50));
    Click(80, 50);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_TRUE(HasSegment(lines, 30, 50, 70, 50)) << "the piece between the two lines";
    const Line2dFeature* kept = lines.back();
    EXPECT_EQ(kept->GetLayerID(), other);
    EXPECT_EQ(kept->GetColorNo(), 5);
    EXPECT_EQ(kept->GetLineTypeNo(), 3);
    EXPECT_EQ(kept->GetLineWidthNo(), 4);
    ASSERT_NE(kept->GetAttribute(), nullptr);
    EXPECT_TRUE(*kept->GetAttribute() == attribute);

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(HasSegment(Lines(), 30, 50, 90, 50));
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(HasSegment(Lines(), 10, 50, 90, 50));
    EXPECT_FALSE(document.CanUndo());
}

// A curve with nothing crossing it stays, and no undo step is recorded; the
// click still counts and the command waits for the next. Picked before the
// command, the curve is trimmed at once and the command ends.
TEST_F(EditCommand, NothingToCutChangesNothingAndAPreselectionEnds) {
    AddSegment(10, 10, 40, 10);
    Start("Talwick.Edit.Trim");
    Click(20, 10);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(Active().IsParameterEmpty(0));

    manager.CancelAllCommands();
    const RecordId circle = [&] {
        Circle2dFeature c(TqGePnt2d(50, 50), 10);
        return Add(c);
    }();
    AddSegment(30, 50, 70, 50);
    Preselect(50, 60);
    EXPECT_EQ(Trim::IsValidSelection(QStringLiteral("Talwick.Edit.Trim"), &document), 1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.Trim")));
    EXPECT_EQ(manager.GetActiveCommand(), nullptr);
    EXPECT_EQ(document.GetFeature(circle), nullptr);
    const std::vector<const Arc2dFeature*> arcs = All<Arc2dFeature>();
    ASSERT_EQ(arcs.size(), 1u) << "the lower half of the circle";
    EXPECT_GE(arcs.front()->HitTest(TqGePnt2d(50, 40), 1e-6), 0.0);
    EXPECT_LT(arcs.front()->HitTest(TqGePnt2d(50, 60), 1e-6), 0.0);
}

// A curve of the part drawing seen on the paper at 1/2 is cut where the
// paper's curves cross it on screen.
TEST_F(EditCommand, APickThroughALayoutCutsInTheLayoutsCoordinates) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PlacePart(part, 1, 2);
    const RecordId partLine = AddSegment(20, 40, 180, 40, part);  // (10, 20)-(90, 20) on paper
    AddSegment(50, 10, 50, 30);                                   // x = 100 in the part
    Start("Talwick.Edit.Trim");
    Click(70, 20);
    EXPECT_EQ(document.GetFeature(partLine), nullptr);
    const std::vector<const Line2dFeature*> inPart = All<Line2dFeature>(part);
    ASSERT_EQ(inPart.size(), 1u);
    EXPECT_TRUE(HasSegment(inPart, 20, 40, 100, 40));
}

// The closed shapes of the trim table, each about (50, 50) and crossed by
// the line x = 50, so that it is cut twice: once on its left half and once
// on its right.
std::vector<std::pair<const char*, std::function<std::unique_ptr<Feature2dBase>()>>>
ClosedShapesAcrossTheMiddle() {
    return {
        {"rectangle",
         [] {
             return FeatureCreator::CreatePolylineFeature(TqGePnt2d(20, 20), TqGePnt2d(80, 80));
         }},
        {"polygon",
         [] {
             return FeatureCreator::CreateInscribedPolygonPolylineFeature(6, TqGePnt2d(50, 50), 30,
                                                                          0);
         }},
        {"closed polyline",
         [] {
             auto chain = std::make_unique<Polyline2dFeature>();
             chain->SetPointArray({TqGePnt2d(30, 20), TqGePnt2d(75, 25), TqGePnt2d(70, 80),
                                   TqGePnt2d(25, 75), TqGePnt2d(30, 20)});
             return chain;
         }},
        {"circle", [] { return std::make_unique<Circle2dFeature>(TqGePnt2d(50, 50), 30); }},
        {"ellipse",
         [] {
             auto ellipse = std::make_unique<Ellipse2dFeature>();
             ellipse->SetCenterPoint(TqGePnt2d(50, 50));
             ellipse->SetRadius(30, 20);
             return ellipse;
         }},
        {"closed spline",
         [] {
             auto spline = std::make_unique<BSplineCurve2dFeature>();
             spline->SetPointArray(
                 {TqGePnt2d(20, 30), TqGePnt2d(75, 15), TqGePnt2d(85, 70), TqGePnt2d(30, 85)});
             spline->SetDegree(3);
             spline->SetClosed(true);
             return spline;
         }},
    };
}

// The foot of a point on the curve (the point itself when it has none).
TqGePnt2d FootOn(const Feature2dBase& feature, const TqGePnt2d& point) {
    const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(&feature);
    const TqProjectPointOnCurve2d projection(point, *curve);
    return projection.NbPoints() > 0 ? projection.LowerDistancePoint() : point;
}

// A click on a closed curve cut twice by a line removes the piece clicked
// and keeps the rest in one piece, whether or not the clicked piece runs
// across the curve's start (a polyline's first vertex, a circle's 0°).
TEST_F(EditCommand, ATrimOfAClosedCurveKeepsAllButTheClickedPiece) {
    for (const auto& [name, make] : ClosedShapesAcrossTheMiddle()) {
        const std::unique_ptr<Feature2dBase> shape = make();
        ASSERT_NE(shape, nullptr) << name;
        const std::unique_ptr<TqGeEntity2d> curve = ConvertFeatureToGeom2d::Convert(shape.get());
        const bool startOnLeft = dynamic_cast<const TqGeCurveEnt2d&>(*curve).StartPoint().X() < 50;
        const TqGePnt2d left = FootOn(*shape, TqGePnt2d(25, 60));
        const TqGePnt2d right = FootOn(*shape, TqGePnt2d(75, 60));
        for (const bool clickLeft : {false, true}) {
            const TqGePnt2d& clicked = clickLeft ? left : right;
            const TqGePnt2d& other = clickLeft ? right : left;
            SCOPED_TRACE(std::string(name) + (clickLeft == startOnLeft
                                                  ? ", the clicked piece spans the start"
                                                  : ", the clicked piece does not span the start"));
            manager.CancelAllCommands();
            ClearPaper();
            std::unique_ptr<Feature2dBase> added = shape->Clone();
            added->SetColorNo(4);
            const RecordId id = Add(*added);
            AddSegment(50, 0, 50, 100);

            Start("Talwick.Edit.Trim");
            Click(clicked.X(), clicked.Y());
            EXPECT_EQ(document.GetFeature(id), nullptr) << "replaced by what remains";
            std::vector<const Feature2dBase*> pieces;
            for (const Feature2dBase* feature : All<Feature2dBase>()) {
                const auto* line = dynamic_cast<const Line2dFeature*>(feature);
                if (line == nullptr || !HasSegment({line}, 50, 0, 50, 100)) {
                    pieces.push_back(feature);
                }
            }
            ASSERT_EQ(pieces.size(), 1u) << "one piece, across the start where it runs so";
            EXPECT_GE(pieces[0]->HitTest(other, 1e-6), 0.0) << "the other side stays";
            EXPECT_LT(pieces[0]->HitTest(clicked, 1e-6), 0.0) << "the clicked side goes";
            EXPECT_EQ(pieces[0]->GetColorNo(), 4);
            ASSERT_TRUE(document.Undo());
            EXPECT_NE(document.GetFeature(id), nullptr) << "one undo step";
        }
    }
}

// ---- trim by a rectangle

// The rectangle follows the cursor from the first corner; corners in any
// order cut the same; what lies inside is deleted; one undo step.
TEST_F(EditCommand, ARectangleCutsThePiecesInsideIt) {
    AddSegment(10, 50, 90, 50);
    AddSegment(45, 45, 55, 55);
    AddSegment(10, 90, 90, 90);
    Start("Talwick.Edit.TrimRect");
    Move(40, 40);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "both corners are the cursor";
    ASSERT_EQ(Type(Trim::kFirstCorner, "60, 40"), 1);  // lower right first
    Move(40, 60);
    ExpectBounds(PreviewBounds(), 40, 40, 60, 60);
    ASSERT_EQ(Type(Trim::kSecondCorner, "40, 60"), 1);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(HasSegment(lines, 10, 50, 40, 50));
    EXPECT_TRUE(HasSegment(lines, 60, 50, 90, 50));
    EXPECT_TRUE(HasSegment(lines, 10, 90, 90, 90));
    ASSERT_NE(manager.GetActiveCommand(), nullptr) << "the next rectangle begins";
    EXPECT_TRUE(Active().IsParameterEmpty(0));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(HasSegment(Lines(), 45, 45, 55, 55));
    EXPECT_FALSE(document.CanUndo());

    // Two equal corners: no preview, and nothing to cut. The first corner is
    // typed where the cursor's pixel lies.
    const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(20, 20));
    const TqGePnt2d cursor = view.ConvertPointClientToWorld(
        QPoint(static_cast<int>(std::floor(client.x())), static_cast<int>(std::floor(client.y()))));
    const QByteArray corner =
        (QString::number(cursor.X(), 'g', 17) + ", " + QString::number(cursor.Y(), 'g', 17))
            .toUtf8();
    ASSERT_EQ(Type(Trim::kFirstCorner, corner.constData()), 1);
    Move(20, 20);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0);
    ASSERT_EQ(Type(Trim::kSecondCorner, "20, 20"), 1);
    EXPECT_FALSE(document.CanUndo());
}

// A closed polyline that a rectangle cuts once keeps one polyline outside
// it, running across its first vertex, as a circle keeps one arc.
TEST_F(EditCommand, ARectangleTrimOfAClosedPolylineKeepsItWhole) {
    const std::unique_ptr<Polyline2dFeature> square =
        FeatureCreator::CreatePolylineFeature(TqGePnt2d(20, 20), TqGePnt2d(80, 80));
    ASSERT_NE(square, nullptr);
    const RecordId id = Add(*square);
    Start("Talwick.Edit.TrimRect");
    ASSERT_EQ(Type(Trim::kFirstCorner, "70, 40"), 1);
    ASSERT_EQ(Type(Trim::kSecondCorner, "90, 60"), 1);
    EXPECT_EQ(document.GetFeature(id), nullptr);
    const std::vector<const Polyline2dFeature*> kept = All<Polyline2dFeature>();
    ASSERT_EQ(kept.size(), 1u) << "no seam at the first vertex";
    const Polyline2dFeature& piece = *kept[0];
    const TqGePnt2d ends[2] = {piece.GetPoint(0), piece.GetPoint(piece.GetPointSize() - 1)};
    EXPECT_TRUE(
        (ends[0].IsEqual(TqGePnt2d(80, 60), 1e-7) && ends[1].IsEqual(TqGePnt2d(80, 40), 1e-7)) ||
        (ends[0].IsEqual(TqGePnt2d(80, 40), 1e-7) && ends[1].IsEqual(TqGePnt2d(80, 60), 1e-7)));
    EXPECT_GE(piece.HitTest(TqGePnt2d(20, 20), 1e-6), 0.0) << "through the first vertex";
    EXPECT_LT(piece.HitTest(TqGePnt2d(80, 50), 1e-6), 0.0);
    EXPECT_EQ(piece.GetPointSize(), 6);
}

// ---- offset

// A circle offset outward by 5 in the current attributes, one undo step; the
// distance stays and the next curve is offset by it too.
TEST_F(EditCommand, ACircleIsOffsetOutwardByTheTypedDistance) {
    Circle2dFeature circle(TqGePnt2d(50, 50), 10);
    circle.SetColorNo(7);
    Add(circle);
    AddSegment(10, 10, 40, 10);
    document.SetCurrentColorNo(2);
    Start("Talwick.Edit.Offset");
    Click(60, 50);
    ASSERT_EQ(Type(Offset::kDistance, "5"), 1);
    Move(80, 50);
    EXPECT_GT(view.GetOverlay(1).GetCount(), 0) << "the offset follows the side point";
    ASSERT_EQ(Type(Offset::kSidePoint, "80, 50"), 1);
    const std::vector<const Circle2dFeature*> circles = All<Circle2dFeature>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_DOUBLE_EQ(circles.back()->GetRadius(), 15);
    EXPECT_TRUE(circles.back()->GetCenterPoint().IsEqual(TqGePnt2d(50, 50), 1e-9));
    EXPECT_EQ(circles.back()->GetColorNo(), 2);
    EXPECT_EQ(circles.back()->GetLayerID(), layer);

    ASSERT_NE(manager.GetActiveCommand(), nullptr);
    EXPECT_FALSE(Active().IsParameterEmpty(1)) << "the distance stays";
    Click(25, 10);
    ASSERT_EQ(Type(Offset::kSidePoint, "25, 0"), 1);
    EXPECT_TRUE(HasSegment(Lines(), 10, 5, 40, 5));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Lines().size(), 1u);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(All<Circle2dFeature>().size(), 1u);
}

// The through point takes the side point's row away; the distance brings it
// back at the end. A curve picked through a part layout is offset in the
// active layout's coordinates, into the active drawing.
TEST_F(EditCommand, ThroughAPointTheSideRowGoesAndLayoutsAreFollowed) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PlacePart(part, 1, 2);
    AddSegment(20, 40, 180, 40, part);  // (10, 20)-(90, 20) on the paper
    Start("Talwick.Edit.Offset");
    ASSERT_EQ(Active().GetParameterCount(), 3);
    Choose(Offset::kDistance, 1);
    EXPECT_EQ(Active().GetParameterCount(), 2);
    EXPECT_EQ(IndexOf(Offset::kSidePoint), -1);
    Click(50, 20);
    ASSERT_EQ(Type(Offset::kThroughPoint, "0, 30"), 1);
    EXPECT_TRUE(HasSegment(Lines(), 10, 30, 90, 30)) << "on the paper, through the point";
    EXPECT_TRUE(All<Line2dFeature>(part).size() == 1u);

    Choose(Offset::kThroughPoint, 0);
    EXPECT_EQ(IndexOf(Offset::kSidePoint), 2);
    EXPECT_TRUE(Active().IsParameterEmpty(2));
}

// A curve that cannot be offset so ends the command with the document as it
// was and says why: a circle shrunk past its centre, a U of width 1 offset
// inward by 0.7 (its sides would cross), a closed strip shrunk to nothing.
TEST_F(EditCommand, AnOffsetThatCannotBeMadeSaysWhyAndEndsTheCommand) {
    const auto chain = [](const TqArrayOfGePnt2d& points) {
        auto polyline = std::make_unique<Polyline2dFeature>();
        polyline->SetPointArray(points);
        return polyline;
    };
    const struct {
        const char* name;
        std::unique_ptr<Feature2dBase> curve;
        TqGePnt2d pick;
        const char* distance;
        const char* side;
    } cases[] = {
        {"circle",
         std::make_unique<Circle2dFeature>(TqGePnt2d(50, 50), 10),
         {60, 50},
         "12",
         "50, 52"},
        {"narrow U",
         chain({TqGePnt2d(50, 60), TqGePnt2d(50, 50), TqGePnt2d(51, 50), TqGePnt2d(51, 60)}),
         {50, 55},
         "0.7",
         "50.5, 55"},
        {"closed strip",
         chain({TqGePnt2d(20, 50), TqGePnt2d(80, 50), TqGePnt2d(80, 52), TqGePnt2d(20, 52),
                TqGePnt2d(20, 50)}),
         {50, 50},
         "1",
         "50, 51"},
    };
    // Counts the redraws of the selection, which take the pick's highlight off.
    struct SelectionRedraws {
        CommandManager* manager;
        int count = 0;
    } redraws{&manager};
    document.SetNotifyFunction(
        [](NotifyInfoBase* info, void* context) {
            auto* seen = static_cast<SelectionRedraws*>(context);
            seen->count += info->GetKind() == NotifyKind::kRedraw &&
                           info->GetSubKind() == NotifySubKind::kRedrawSelection;
            seen->manager->OnDocumentNotify(info);
            return 1;
        },
        &redraws);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager.CancelAllCommands();
        ClearPaper();
        Add(*c.curve);
        frame.information.clear();
        Start("Talwick.Edit.Offset");
        Click(c.pick.X(), c.pick.Y());
        ASSERT_FALSE(Active().IsParameterEmpty(0)) << "the curve is picked";
        ASSERT_EQ(Type(Offset::kDistance, c.distance), 1);
        Move(c.pick.X(), c.pick.Y() + 3);
        redraws.count = 0;
        Type(Offset::kSidePoint, c.side);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        EXPECT_GT(redraws.count, 0) << "the curve is no longer drawn picked";
        EXPECT_EQ(All<Feature2dBase>().size(), 1u) << "nothing added";
        EXPECT_FALSE(document.CanUndo());
        ASSERT_FALSE(frame.information.empty());
        EXPECT_EQ(frame.information.back(),
                  QStringLiteral("The offset cannot be made: the distance is too large for "
                                 "this curve, or the point lies on it"));
    }
}

}  // namespace
}  // namespace managertest
