// Radius and diameter dimensions of a picked circle or arc, as the user
// places them: the curve picked by a click, the position typed, the value
// and text position lists switched on the command bar; the preselection, a
// part shown through a layout, and the preview following the cursor.

#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/RadiusDimension2dCommand.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace managertest {
namespace {

const QString kRadius = QStringLiteral("Talwick.Shape.RadiusDimension");
const QString kDiameter = QStringLiteral("Talwick.Shape.DiameterDimension");

// The point at degrees on the circle of radius r about (cx, cy).
TqGePnt2d At(double cx, double cy, double r, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return TqGePnt2d(cx + r * std::cos(radians), cy + r * std::sin(radians));
}

QByteArray Text(const TqGePnt2d& p) {
    return QByteArray::number(p.X(), 'g', 17) + ", " + QByteArray::number(p.Y(), 'g', 17);
}

class CurveDimension : public DimensionCommandTest {
protected:
    using DimensionCommandTest::Type;
    int Type(const QByteArray& text) { return Type(text.constData()); }
    int TypePosition(const TqGePnt2d& p) { return Type(Text(p)); }
    RecordId Store(const Feature2dBase& feature, RecordId drawing) {
        const RecordId id = document.AddFeature(&feature, drawing, 1);
        document.ClearUndoRedoHistory();
        return id;
    }
    RecordId AddCircle(double cx, double cy, double r, RecordId drawing = kNoRecord) {
        Circle2dFeature circle(TqGePnt2d(cx, cy), r);
        circle.SetLayerID(layer);
        return Store(circle, drawing == kNoRecord ? paper : drawing);
    }
    RecordId AddArc(double cx, double cy, double r, double start, double end,
                    RecordId drawing = kNoRecord) {
        Arc2dFeature arc;
        arc.SetCenterPoint(TqGePnt2d(cx, cy));
        arc.SetRadius(r);
        arc.SetAngle(start, end);
        arc.SetLayerID(layer);
        return Store(arc, drawing == kNoRecord ? paper : drawing);
    }
    void SetOutsideArrowLine(int on) {
        DimensionSetting setting = *document.GetDimensionSetting();
        setting.SetOutsideArrowLineFlag(on);
        ASSERT_EQ(document.SetFeatureSetting(setting), 1);
        document.ClearUndoRedoHistory();
    }
    static void ExpectPoint(const TqGePnt2d& actual, const TqGePnt2d& expected, const char* what) {
        EXPECT_NEAR(actual.Distance(expected), 0.0, 1e-9)
            << what << ": " << actual.X() << ", " << actual.Y() << " instead of " << expected.X()
            << ", " << expected.Y();
    }
};

// The radius runs from the curve to the centre. A circle: the crossing on
// the position's side; a position on the centre measures along the x axis
// to the first crossing. An arc from 0° to 90°: at 225° the line through
// the centre meets the arc at 45° only; at 135° it misses the arc, and the
// nearer end (90°) is taken. Each dimension is one undo step on the
// current layer and shows the radius; the command then asks for the next
// curve.
TEST_F(CurveDimension, TheRadiusRunsFromTheCurveWhereTheLineTowardsThePositionMeetsIt) {
    AddCircle(30, 30, 10);
    AddArc(70, 70, 20, 0, 90);
    struct Case {
        const char* what;
        TqGePnt2d pick;
        TqGePnt2d position;
        TqGePnt2d onCurve;
        TqGePnt2d centre;
        double value;
    };
    const Case cases[] = {
        {"circle at 30°",
         At(30, 30, 10, 270),
         At(30, 30, 25, 30),
         At(30, 30, 10, 30),
         {30, 30},
         10},
        {"circle, position on the centre", At(30, 30, 10, 270), {30, 30}, {40, 30}, {30, 30}, 10},
        {"arc, 225°", At(70, 70, 20, 60), At(70, 70, 10, 225), At(70, 70, 20, 45), {70, 70}, 20},
        {"arc, 135°", At(70, 70, 20, 60), At(70, 70, 10, 135), {70, 90}, {70, 70}, 20},
        {"arc, position on the centre",
         At(70, 70, 20, 10),
         {70, 70},
         At(70, 70, 20, 45),
         {70, 70},
         20},
    };
    ASSERT_TRUE(manager.StartCommand(kRadius));
    ASSERT_NE(dynamic_cast<RadiusDimension2dCommand*>(manager.GetActiveCommand()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Active().GetCurrentParameter(), 0) << "asks for a curve";
        Click(c.pick.X(), c.pick.Y());
        ASSERT_FALSE(Active().IsParameterEmpty(0)) << "the curve is picked";
        ASSERT_EQ(Active().GetCurrentItemId(Active().GetCurrentParameter()),
                  CurveDimension2dCommand::kPosition);
        TqGePnt2d base;
        ASSERT_TRUE(Active().GetBasePoint(Active().GetCurrentParameter(), base));
        ExpectPoint(base, c.centre, "relative input starts at the centre");
        ASSERT_EQ(TypePosition(c.position), 1);
        const auto dimensions = All<RadiusDimension2dFeature>();
        ASSERT_EQ(dimensions.size(), 1u);
        const RadiusDimension2dFeature& dimension = *dimensions[0];
        ExpectPoint(dimension.GetStartPoint(), c.onCurve, "on the curve");
        ExpectPoint(dimension.GetEndPoint(), c.centre, "centre");
        EXPECT_NEAR(dimension.GetMeasuredValue(), c.value, 1e-9);
        EXPECT_TRUE(dimension.GetValueText().contains(QString::number(c.value)))
            << dimension.GetValueText().toStdString();
        EXPECT_EQ(dimension.GetValueTextManualMode(), 0);
        EXPECT_EQ(dimension.GetLayerID(), layer);
        ASSERT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kRadius)) << "repeats";
        ASSERT_TRUE(document.Undo());
        EXPECT_TRUE(All<RadiusDimension2dFeature>().empty()) << "one undo step";
        EXPECT_FALSE(document.CanUndo());
    }
}

// The diameter runs from the crossing nearer to the position to the point
// opposite. An arc from 0° to 90° cut on one side only: the opposite end
// lies off the arc. Without the outside arrow line a position outside the
// circle at 225° finds no arc towards it, and nothing is made; with it the
// dimension is made as for 45°. A line through the centre that misses the
// arc makes nothing either. Such a position is refused alone: nothing is
// added and the curve stays picked for another position.
TEST_F(CurveDimension, TheDiameterRunsAcrossTheCentreFromTheCrossingNearerThePosition) {
    AddCircle(30, 30, 10);
    AddArc(70, 70, 20, 0, 90);
    struct Case {
        const char* what;
        int outsideArrowLine;
        TqGePnt2d pick;
        TqGePnt2d position;
        bool made;
        TqGePnt2d first;
        TqGePnt2d opposite;
    };
    const Case cases[] = {
        {"circle at 30°", 0, At(30, 30, 10, 270), At(30, 30, 25, 30), true, At(30, 30, 10, 30),
         At(30, 30, 10, 210)},
        {"circle at 200° inside", 0, At(30, 30, 10, 270), At(30, 30, 5, 200), true,
         At(30, 30, 10, 200), At(30, 30, 10, 20)},
        {"arc, outside at 45°", 0, At(70, 70, 20, 60), At(70, 70, 25, 45), true, At(70, 70, 20, 45),
         At(70, 70, 20, 225)},
        {"arc, outside at 225°", 0, At(70, 70, 20, 60), At(70, 70, 25, 225), false, {}, {}},
        {"arc, inside at 225°", 0, At(70, 70, 20, 60), At(70, 70, 10, 225), true,
         At(70, 70, 20, 45), At(70, 70, 20, 225)},
        {"arc, outside at 225°, outside arrow line", 1, At(70, 70, 20, 60), At(70, 70, 25, 225),
         true, At(70, 70, 20, 45), At(70, 70, 20, 225)},
        {"arc, line misses", 1, At(70, 70, 20, 60), At(70, 70, 10, 135), false, {}, {}},
    };
    ASSERT_TRUE(manager.StartCommand(kDiameter));
    ASSERT_NE(dynamic_cast<DiameterDimension2dCommand*>(manager.GetActiveCommand()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetOutsideArrowLine(c.outsideArrowLine);
        Click(c.pick.X(), c.pick.Y());
        ASSERT_FALSE(Active().IsParameterEmpty(0));
        TypePosition(c.position);
        const auto dimensions = All<DiameterDimension2dFeature>();
        ASSERT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kDiameter));
        if (!c.made) {
            EXPECT_TRUE(dimensions.empty());
            EXPECT_FALSE(document.CanUndo());
            EXPECT_FALSE(Active().IsParameterEmpty(0)) << "the curve stays";
            EXPECT_TRUE(Active().IsParameterEmpty(
                Active().FindParameterIndexByItemId(CurveDimension2dCommand::kPosition)));
            manager.CancelAllCommands();
            ASSERT_TRUE(manager.StartCommand(kDiameter));
            continue;
        }
        EXPECT_EQ(Active().GetCurrentParameter(), 0) << "asks for the next curve";
        EXPECT_TRUE(Active().IsParameterEmpty(0));
        ASSERT_EQ(dimensions.size(), 1u);
        const DiameterDimension2dFeature& dimension = *dimensions[0];
        ExpectPoint(dimension.GetStartPoint(), c.first, "first end");
        ExpectPoint(dimension.GetEndPoint(), c.opposite, "opposite end");
        EXPECT_EQ(dimension.GetLayerID(), layer);
        EXPECT_EQ(dimension.GetDimensionSetting().GetOutsideArrowLineFlag(), c.outsideArrowLine);
        ASSERT_TRUE(document.Undo());
        EXPECT_TRUE(All<DiameterDimension2dFeature>().empty()) << "one undo step";
    }
}

// Switching the value list to the typed text before a position exists puts
// the measured value into the new typed-text row and waits for the
// position; the user edits it and the dimension shows the typed text. An
// arc the x axis through its centre misses still gets its diameter. Back to
// the measured value, the row goes. The text position list adds the free
// text point as the last row, where the text goes.
TEST_F(CurveDimension, TheTypedTextStartsFromTheMeasuredValueAndTheTextCanGoToAFreePoint) {
    AddArc(50, 50, 20, 100, 170);
    for (const QString& identifier : {kRadius, kDiameter}) {
        SCOPED_TRACE(identifier.toStdString());
        const double value = identifier == kRadius ? 20 : 40;
        ASSERT_TRUE(manager.StartCommand(identifier));
        const TqGePnt2d pick = At(50, 50, 20, 135);
        Click(pick.X(), pick.Y());
        ASSERT_FALSE(Active().IsParameterEmpty(0));
        ASSERT_EQ(ChooseOption(CurveDimension2dCommand::kValueList, 1), 1);
        const int typedIndex =
            Active().FindParameterIndexByItemId(CurveDimension2dCommand::kTypedText);
        ASSERT_EQ(typedIndex, 2) << "right after the value list";
        const auto* typed = dynamic_cast<const TextParameterItem*>(
            Active().FindItemById(CurveDimension2dCommand::kTypedText));
        ASSERT_NE(typed, nullptr);
        QString text;
        ASSERT_TRUE(typed->GetText(text)) << "the measured value is filled in";
        EXPECT_TRUE(text.contains(QString::number(value))) << text.toStdString();
        EXPECT_TRUE(All<Dimension2dFeatureBase>().empty()) << "still waits for the position";

        auto edited = CopyOfCurrentItem<TextParameterItem>(&Active(), typedIndex);
        ASSERT_NE(edited, nullptr);
        edited->SetText(QStringLiteral("Typed"));
        ASSERT_EQ(manager.SetTextParameter(typedIndex, *edited, true), 1);
        ASSERT_EQ(ChooseOption(CurveDimension2dCommand::kPositionList, 1), 1);
        EXPECT_EQ(Active().FindParameterIndexByItemId(CurveDimension2dCommand::kTextPoint),
                  Active().GetParameterCount() - 1)
            << "the free text point comes last";
        ASSERT_EQ(manager.SetCurrentParameter(&Active(), Active().FindParameterIndexByItemId(
                                                             CurveDimension2dCommand::kPosition)),
                  1);
        ASSERT_EQ(TypePosition(At(50, 50, 10, 135)), 1);
        EXPECT_TRUE(All<Dimension2dFeatureBase>().empty()) << "waits for the text point";
        ASSERT_EQ(manager.SetCurrentParameter(&Active(), Active().FindParameterIndexByItemId(
                                                             CurveDimension2dCommand::kTextPoint)),
                  1);
        ASSERT_EQ(Type("10, 90"), 1);
        const auto dimensions = All<Dimension2dFeatureBase>();
        ASSERT_EQ(dimensions.size(), 1u);
        EXPECT_EQ(dimensions[0]->GetValueTextManualMode(), 1);
        EXPECT_EQ(dimensions[0]->GetTypedValueText(), QStringLiteral("Typed"));
        EXPECT_NEAR(dimensions[0]->GetMeasuredValue(), value, 1e-9);
        EXPECT_EQ(dimensions[0]->GetValueTextPosFreeMode(), 1);
        ExpectPoint(dimensions[0]->GetValueTextPoint(), TqGePnt2d(10, 90), "text point");
        EXPECT_TRUE(Active().IsParameterEmpty(typedIndex)) << "emptied for the next one";

        ASSERT_EQ(ChooseOption(CurveDimension2dCommand::kValueList, 0), 1);
        EXPECT_EQ(Active().FindParameterIndexByItemId(CurveDimension2dCommand::kTypedText), -1);
        ASSERT_EQ(ChooseOption(CurveDimension2dCommand::kPositionList, 0), 1);
        EXPECT_EQ(Active().FindParameterIndexByItemId(CurveDimension2dCommand::kTextPoint), -1);
        EXPECT_EQ(Active().GetParameterCount(), 4);
        ASSERT_TRUE(document.Undo());
        manager.CancelAllCommands();
    }
}

// One single-picked arc selected at the start becomes the curve; after one
// dimension the command ends. Two picked features are refused: the command
// asks for a curve and, after a dimension, for the next.
TEST_F(CurveDimension, OneSelectedArcIsTheCurveAndEndsTheCommandAfterOneDimension) {
    const RecordId arc = AddArc(50, 50, 20, 0, 90);
    const RecordId circle = AddCircle(20, 20, 5);
    SelectionManager& selection = *document.GetSelectionManager();
    for (const QString& identifier : {kRadius, kDiameter}) {
        SCOPED_TRACE(identifier.toStdString());
        selection.SelectFeatures({FeatureLayout(arc, self)}, 4,
                                 TqArrayOfGePnt2d{At(50, 50, 20, 30)}, 1, 1);
        ASSERT_TRUE(manager.StartCommand(identifier));
        ASSERT_FALSE(Active().IsParameterEmpty(0)) << "taken from the selection";
        EXPECT_EQ(Active().GetCurrentItemId(Active().GetCurrentParameter()),
                  CurveDimension2dCommand::kPosition);
        ASSERT_EQ(TypePosition(At(50, 50, 30, 45)), 1);
        EXPECT_EQ(All<Dimension2dFeatureBase>().size(), 1u);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "ends after the preselected curve";
        ASSERT_TRUE(document.Undo());

        selection.SelectFeature(FeatureLayout(arc, self), 1, At(50, 50, 20, 30));
        selection.SelectFeature(FeatureLayout(circle, self), 1, TqGePnt2d(25, 20));
        ASSERT_EQ(selection.GetSelectionGroupCount(), 2);
        ASSERT_TRUE(manager.StartCommand(identifier));
        EXPECT_TRUE(Active().IsParameterEmpty(0)) << "two features are refused";
        EXPECT_EQ(Active().GetCurrentParameter(), 0);
        Click(25, 20);
        ASSERT_EQ(TypePosition({40, 20}), 1);
        EXPECT_EQ(All<Dimension2dFeatureBase>().size(), 1u);
        EXPECT_NE(manager.GetActiveCommand(), nullptr) << "asks for the next curve";
        ASSERT_TRUE(document.Undo());
        manager.CancelAllCommands();
    }
}

// A part drawn at scale 1/2 on the paper, worked in through its layout: the
// picked curve and the position are in the part's units, the value is the
// part's length and the dimension's sizes are doubled, so they show at
// their set size on the paper. Picked through the paper's own layout, the
// value is what the paper shows, also when the typed text is filled in.
TEST_F(CurveDimension, ACurveOfAPartLayoutIsMeasuredInTheLayoutTheViewWorksIn) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId layout = PlacePart(part, 1, 2, TqGePnt2d(20, 20));
    AddArc(0, 0, 40, 0, 90, part);  // on the paper: about (20, 20), radius 20
    const double arrow = document.GetDimensionSetting()->GetArrowSize1();

    ASSERT_EQ(document.ActivateDrawingFeature(paper, layout), 1);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(layout));
    ASSERT_TRUE(manager.StartCommand(kRadius));
    const TqGePnt2d pick = At(20, 20, 20, 30);
    Click(pick.X(), pick.Y());
    ASSERT_FALSE(Active().IsParameterEmpty(0));
    TqGePnt2d base;
    ASSERT_TRUE(Active().GetBasePoint(Active().GetCurrentParameter(), base));
    ExpectPoint(base, TqGePnt2d(0, 0), "the centre in the part");
    ASSERT_EQ(TypePosition(At(0, 0, 60, 60)), 1);
    const auto inPart = All<RadiusDimension2dFeature>(part);
    ASSERT_EQ(inPart.size(), 1u);
    ExpectPoint(inPart[0]->GetStartPoint(), At(0, 0, 40, 60), "on the part's arc");
    EXPECT_NEAR(inPart[0]->GetMeasuredValue(), 40, 1e-9);
    EXPECT_DOUBLE_EQ(inPart[0]->GetDimensionSetting().GetArrowSize1(), 2 * arrow);
    manager.CancelAllCommands();

    ASSERT_EQ(document.ActivateDrawingFeature(paper, self), 1);
    view.SetActiveLayout(document.ChangeDrawingFeature(paper)->ChangePartLayoutByID(self));
    ASSERT_TRUE(manager.StartCommand(kDiameter));
    Click(pick.X(), pick.Y());
    ASSERT_FALSE(Active().IsParameterEmpty(0));
    ASSERT_EQ(ChooseOption(CurveDimension2dCommand::kValueList, 1), 1);
    QString text;
    ASSERT_TRUE(dynamic_cast<const TextParameterItem&>(
                    *Active().FindItemById(CurveDimension2dCommand::kTypedText))
                    .GetText(text));
    EXPECT_TRUE(text.contains(QStringLiteral("40"))) << text.toStdString();
    ASSERT_EQ(TypePosition(At(20, 20, 30, 45)), 1);
    const auto onPaper = All<DiameterDimension2dFeature>();
    ASSERT_EQ(onPaper.size(), 1u);
    ExpectPoint(onPaper[0]->GetStartPoint(), At(20, 20, 20, 45), "on the arc as shown");
    EXPECT_NEAR(onPaper[0]->GetMeasuredValue(), 40, 1e-9);
    EXPECT_DOUBLE_EQ(onPaper[0]->GetDimensionSetting().GetArrowSize1(), arrow);
    ChooseOption(CurveDimension2dCommand::kValueList, 0);
}

// A placed component cannot be dimensioned as a whole: the pick is refused
// with a message and the command keeps asking for a curve.
TEST_F(CurveDimension, APickedComponentIsRefusedWithAMessage) {
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(QStringLiteral("Wheel"));
    Circle2dFeature member(TqGePnt2d(0, 0), 10);
    member.SetLayerID(layer);
    define.AddComponentFeature(member);
    const RecordId wheel = document.AddDrawComponentDefine(define);
    ASSERT_GT(wheel, 0);
    DrawComponent2dFeature component;
    component.SetDrawComponentDefineID(wheel);
    ASSERT_EQ(component.SetOrigin(TqGePnt2d(50, 50)), 1);
    component.SetLayerID(layer);
    ASSERT_NE(Store(component, paper), kNoRecord);

    ASSERT_TRUE(manager.StartCommand(kRadius));
    frame.information.clear();
    Click(60, 50);
    EXPECT_TRUE(Active().IsParameterEmpty(0));
    EXPECT_EQ(Active().GetCurrentParameter(), 0);
    ASSERT_EQ(frame.information.size(), 1u);
    EXPECT_TRUE(frame.information[0].contains(QStringLiteral("component")));
    EXPECT_TRUE(All<Dimension2dFeatureBase>().empty());
}

// The preview is the dimension towards the cursor, once a curve is under
// it or picked: to the right of the centre for a cursor on the right, to
// the left for one on the left; nothing is added while pointing.
TEST_F(CurveDimension, ThePreviewFollowsTheCursor) {
    AddCircle(50, 50, 20);
    for (const QString& identifier : {kRadius, kDiameter}) {
        SCOPED_TRACE(identifier.toStdString());
        ASSERT_TRUE(manager.StartCommand(identifier));
        Move(5, 95);
        EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "no curve under the cursor";
        Click(50, 30);
        ASSERT_FALSE(Active().IsParameterEmpty(0));
        Move(90, 52);
        ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
        const QRectF right = PreviewBounds();
        Move(10, 52);
        const QRectF left = PreviewBounds();
        EXPECT_GT(right.right(), 69) << "reaches the curve on the right";
        EXPECT_LT(left.left(), 31) << "reaches the curve on the left";
        if (identifier == kRadius) {
            EXPECT_GT(right.left(), 45) << "from the centre to the right";
            EXPECT_LT(left.right(), 55) << "from the centre to the left";
        }
        EXPECT_TRUE(All<Dimension2dFeatureBase>().empty());
        manager.CancelAllCommands();
    }
}

}  // namespace
}  // namespace managertest
