// Leads as the user draws them: the text typed, or made from a picked point
// or feature in the document's number format, the lead starting on the
// pick; the chamfer lead; the rows that follow the text choice; a feature
// without the chosen measure refused; the preview; a part shown at 1/2.

#include "commands/annotation/Lead2dCommand.h"
#include "commands/framework/NumericTextConversion.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

namespace managertest {
namespace {

using Id = Lead2dCommand::ItemId;

const QString kLead = QStringLiteral("Talwick.Shape.Lead");
const QString kChamferLead = QStringLiteral("Talwick.Shape.CChamferLead");

class LeadCommand : public PaperCommandTest {
protected:
    // Numbers with two decimals, trailing zeros kept by the default format.
    LeadCommand() { SetPrecision(2); }
    ~LeadCommand() override { NumericTextConversion::ResetUnitSettings(); }

    void SetPrecision(int precision) {
        document.SetDistancePrecision(precision);
        document.SetAnglePrecision(precision);
        ASSERT_TRUE(SyncUnitFormatsFromDocument(&document));
        document.ClearUndoRedoHistory();
    }
    // A list option chosen on its row of the command bar, which makes the
    // row current first.
    int Choose(int itemId, int option) {
        manager.SetCurrentParameter(nullptr, IndexOf(itemId));
        return ChooseOption(itemId, option);
    }
    // A click on the row of item id made current, as when the user picks
    // again after the lead has started.
    void ClickFor(int itemId, double x, double y) {
        manager.SetCurrentParameter(nullptr, IndexOf(itemId));
        Click(x, y);
    }
    void Store(Feature2dBase& feature) {
        feature.SetLayerID(layer);
        document.AddFeature(&feature, paper, 1);
        document.ClearUndoRedoHistory();
    }
    void AddCircle(double cx, double cy, double r) {
        Circle2dFeature circle(TqGePnt2d(cx, cy), r);
        Store(circle);
    }
    void AddStoredLine(double x1, double y1, double x2, double y2) {
        AddLine(x1, y1, x2, y2);
        document.ClearUndoRedoHistory();
    }
    // The item ids of the rows, in order.
    std::vector<int> Rows() const {
        std::vector<int> ids;
        for (int i = 0; i < Active().GetParameterCount(); ++i) {
            ids.push_back(Active().GetCurrentItemId(i));
        }
        return ids;
    }
    const PointArrayParameterItem& LeadPoints() const {
        return *dynamic_cast<const PointArrayParameterItem*>(
            Active().GetCurrentItem(IndexOf(Id::kTwoPointLead)));
    }
    // The one lead made, and undone again in one step.
    Lead2dFeature TakeLead(RecordId drawing = kNoRecord) {
        const auto leads = All<Lead2dFeature>(drawing);
        EXPECT_EQ(leads.size(), 1u);
        if (leads.size() != 1) {
            return Lead2dFeature();
        }
        const Lead2dFeature lead = *leads[0];
        EXPECT_EQ(lead.GetLayerID(), layer);
        EXPECT_TRUE(document.Undo());
        EXPECT_TRUE(All<Lead2dFeature>(drawing).empty()) << "one undo step";
        EXPECT_FALSE(document.CanUndo());
        return lead;
    }
    static void ExpectPoint(const TqGePnt2d& actual, double x, double y, const char* what) {
        EXPECT_NEAR(actual.Distance(TqGePnt2d(x, y)), 0.0, 1e-6)
            << what << ": " << actual.X() << ", " << actual.Y();
    }
};

// The length of a picked line in the document's format; the lead starts at
// the line's middle and one click ends it. The number format list drops the
// trailing zeros and makes the text again.
TEST_F(LeadCommand, ALengthLeadShowsTheLineLengthInTheDocumentsFormat) {
    SetPrecision(3);
    AddStoredLine(10, 10, 30, 10);
    ASSERT_TRUE(manager.StartCommand(kLead));
    ASSERT_NE(dynamic_cast<Lead2dCommand*>(&Active()), nullptr);
    EXPECT_EQ(Rows(),
              (std::vector<int>{Id::kChoice, Id::kText, Id::kPlacement, Id::kTwoPointLead}));
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kLength), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Id::kChoice, Id::kFeature, Id::kNumberFormat, Id::kText,
                                        Id::kPlacement, Id::kTwoPointLead}));
    Click(20, 10);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("20.000"));
    ASSERT_EQ(LeadPoints().GetPointCount(), 1) << "the lead starts on the line";
    ASSERT_EQ(Choose(Id::kNumberFormat, 1), 1);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("20"));
    Click(40, 30);
    const Lead2dFeature lead = TakeLead();
    EXPECT_EQ(lead.GetText(), QStringLiteral("20"));
    ASSERT_EQ(lead.GetPointSize(), 2);
    ExpectPoint(lead.GetPoint(0), 20, 10, "middle of the line");
    ExpectPoint(lead.GetPoint(1), 40, 30, "click");
    EXPECT_EQ(lead.GetTextPlacement(), 0);
    EXPECT_EQ(manager.GetActiveCommand(), manager.GetOrCreateCommand(kLead)) << "asks again";
}

// Radius and diameter of a circle; the lead starts where it was picked.
TEST_F(LeadCommand, RadiusAndDiameterOfACircle) {
    AddCircle(50, 50, 10);
    const struct {
        int choice;
        const char* text;
    } cases[] = {
        {Lead2dCommand::kRadius, "R10.00"},
        {Lead2dCommand::kDiameter,
         "\xCF\x86"
         "20.00"},
    };
    ASSERT_TRUE(manager.StartCommand(kLead));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Choose(Id::kChoice, c.choice), 1);
        Click(60, 50);
        EXPECT_EQ(TextOf(Id::kText), QString::fromUtf8(c.text));
        Click(80, 80);
        const Lead2dFeature lead = TakeLead();
        EXPECT_EQ(lead.GetText(), QString::fromUtf8(c.text));
        // The pick lands on a pixel near the click and is projected.
        EXPECT_NEAR(lead.GetPoint(0).Distance(TqGePnt2d(50, 50)), 10.0, 1e-9) << "on the circle";
        EXPECT_LT(lead.GetPoint(0).Distance(TqGePnt2d(60, 50)), 0.5) << "at the pick";
    }
}

// The coordinates of a typed point: a minus sign on one line only gets a
// blank on the other, so the digits stand in one column.
TEST_F(LeadCommand, CoordinatesOfAPoint) {
    const struct {
        int choice;
        const char* point;
        const char* text;
        TqGePnt2d at;
    } cases[] = {
        {Lead2dCommand::kCoordinates, "-5, 3", "X = -5.00\r\nY =  3.00", {-5, 3}},
        {Lead2dCommand::kCoordinates, "5, -3", "X =  5.00\r\nY = -3.00", {5, -3}},
        {Lead2dCommand::kCoordinates, "-5, -3", "X = -5.00\r\nY = -3.00", {-5, -3}},
        {Lead2dCommand::kXCoordinate, "5, 3", "X = 5.00", {5, 3}},
        {Lead2dCommand::kYCoordinate, "5, 3", "Y = 3.00", {5, 3}},
    };
    ASSERT_TRUE(manager.StartCommand(kLead));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Choose(Id::kChoice, c.choice), 1);
        EXPECT_EQ(Rows(), (std::vector<int>{Id::kChoice, Id::kPoint, Id::kNumberFormat, Id::kText,
                                            Id::kPlacement, Id::kTwoPointLead}));
        ASSERT_EQ(Type(Id::kPoint, c.point), 1);
        EXPECT_EQ(TextOf(Id::kText), QString::fromUtf8(c.text));
        TqGePnt2d first;
        ASSERT_TRUE(LeadPoints().GetPoint(0, first)) << "a new lead starts at the point";
        EXPECT_EQ(LeadPoints().GetPointCount(), 1);
        ExpectPoint(first, c.at.X(), c.at.Y(), "anchor");
    }
    Click(50, 50);
    EXPECT_EQ(TakeLead().GetText(), QStringLiteral("Y = 3.00"));
}

// "C" and the size of a 45° chamfer: of a line, and of the polyline segment
// nearest to the pick. The number format list applies to it as well.
TEST_F(LeadCommand, AChamferLeadShowsTheChamferSize) {
    AddStoredLine(10, 10, 15, 15);
    Polyline2dFeature polyline;
    TqArrayOfGePnt2d points;
    for (const TqGePnt2d& p :
         {TqGePnt2d(40, 10), TqGePnt2d(40, 20), TqGePnt2d(43, 23), TqGePnt2d(60, 23)}) {
        points.Add(p);
    }
    ASSERT_EQ(polyline.SetPointArray(points), 1);
    Store(polyline);

    ASSERT_TRUE(manager.StartCommand(kChamferLead));
    EXPECT_EQ(Rows(), (std::vector<int>{Id::kFeature, Id::kNumberFormat, Id::kText, Id::kPlacement,
                                        Id::kTwoPointLead}));
    Click(12.5, 12.5);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("C5.00"));
    Click(30, 40);
    const Lead2dFeature lead = TakeLead();
    EXPECT_EQ(lead.GetText(), QStringLiteral("C5.00"));
    ExpectPoint(lead.GetPoint(0), 12.5, 12.5, "middle of the edge");

    Click(41.5, 21.5);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("C3.00"));
    ASSERT_EQ(Choose(Id::kNumberFormat, 1), 1);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("C3"));
    TqGePnt2d first;
    ASSERT_TRUE(LeadPoints().GetPoint(0, first));
    ExpectPoint(first, 41.5, 21.5, "middle of the segment");
}

// A typed text at a text point of its own, on a three-point lead; the text
// goes into the value history.
TEST_F(LeadCommand, ATypedTextAtItsOwnTextPoint) {
    ASSERT_TRUE(manager.StartCommand(kLead));
    ASSERT_EQ(TypeText(Id::kText, "Note"), 1);
    ASSERT_EQ(Choose(Id::kPlacement, 1), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Id::kChoice, Id::kText, Id::kPlacement, Id::kTwoPointLead,
                                        Id::kTextPoint}));
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, IndexOf(Id::kTwoPointLead), 1), 1);
    Click(10, 10);
    Click(20, 20);
    EXPECT_TRUE(All<Lead2dFeature>().empty());
    Click(30, 20);
    EXPECT_TRUE(All<Lead2dFeature>().empty()) << "waits for the text point";
    EXPECT_EQ(Active().GetCurrentParameter(), IndexOf(Id::kTextPoint));
    ASSERT_EQ(Type(Id::kTextPoint, "40, 40"), 1);
    const Lead2dFeature lead = TakeLead();
    EXPECT_EQ(lead.GetText(), QStringLiteral("Note"));
    EXPECT_EQ(lead.GetPointSize(), 3);
    EXPECT_EQ(lead.GetTextPlacement(), 1);
    ExpectPoint(lead.GetTextPoint(), 40, 40, "text point");
    EXPECT_GE(manager.GetParameterHistory().GetCount(kItemText), 1);
}

// A free lead takes points until the user ends it on its row.
TEST_F(LeadCommand, AFreeLeadEndsWhenTheUserEndsIt) {
    ASSERT_TRUE(manager.StartCommand(kLead));
    ASSERT_EQ(manager.ChangeParameterItem(nullptr, IndexOf(Id::kTwoPointLead), 2), 1);
    manager.SetCurrentParameter(nullptr, IndexOf(Id::kTwoPointLead));
    for (const TqGePnt2d& p :
         {TqGePnt2d(10, 10), TqGePnt2d(20, 20), TqGePnt2d(30, 20), TqGePnt2d(40, 30)}) {
        Click(p.X(), p.Y());
    }
    EXPECT_TRUE(All<Lead2dFeature>().empty());
    manager.OnEnterKey();
    EXPECT_EQ(TakeLead().GetPointSize(), 4);
}

// Without text the rows of the text go; the lead is placed as one whose
// text is at its last point. Back to a typed text, the rows come
// back before the lead points, as at the start.
TEST_F(LeadCommand, ALeadWithoutText) {
    ASSERT_TRUE(manager.StartCommand(kLead));
    ASSERT_EQ(TypeText(Id::kText, "gone"), 1);
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kNoText), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Id::kChoice, Id::kTwoPointLead}));
    Click(10, 10);
    Click(20, 30);
    const Lead2dFeature lead = TakeLead();
    EXPECT_TRUE(lead.GetText().isEmpty());
    EXPECT_EQ(lead.GetTextPlacement(), 0);

    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kTypedText), 1);
    EXPECT_EQ(Rows(),
              (std::vector<int>{Id::kChoice, Id::kText, Id::kPlacement, Id::kTwoPointLead}));
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kNoText), 1);
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kAngle), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{Id::kChoice, Id::kFeature, Id::kNumberFormat, Id::kText,
                                        Id::kPlacement, Id::kTwoPointLead}));
}

// A feature the mask lets through but without the chosen measure is
// refused (a circle has no angle) and leaves the pick as it was; one held
// when the choice changes to a measure it lacks is dropped, and the lead no
// longer starts on it. A kept feature row picks what the new choice
// measures.
TEST_F(LeadCommand, AFeatureWithoutTheChosenMeasureIsRefused) {
    AddCircle(50, 50, 10);
    AddStoredLine(70, 10, 70, 40);
    ASSERT_TRUE(manager.StartCommand(kLead));
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kRadius), 1);
    Click(60, 50);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("R10.00"));
    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kLength), 1);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("62.83"));
    ClickFor(Id::kFeature, 70, 25);
    EXPECT_EQ(TextOf(Id::kText), QStringLiteral("30.00")) << "a line is picked for its length";

    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kAngle), 1);
    EXPECT_EQ(TextOf(Id::kText), QString::fromUtf8("90.00\xC2\xB0"));
    ClickFor(Id::kFeature, 60, 50);
    EXPECT_EQ(TextOf(Id::kText), QString::fromUtf8("90.00\xC2\xB0")) << "the circle is refused";
    FeatureLayout held;
    ASSERT_TRUE(dynamic_cast<const FeatureParameterItem&>(*Active().FindItemById(Id::kFeature))
                    .GetFeature(held));
    EXPECT_EQ(document.GetFeatureType(held.GetRecordID()), kFeatureLine);
    TqGePnt2d first;
    ASSERT_TRUE(LeadPoints().GetPoint(0, first));
    ExpectPoint(first, 70, 25, "still on the line");

    ASSERT_EQ(Choose(Id::kChoice, Lead2dCommand::kDiameter), 1);
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(Id::kFeature))) << "a line has no diameter";
    EXPECT_TRUE(TextOf(Id::kText).isEmpty());
    EXPECT_EQ(LeadPoints().GetPointCount(), 0);
    EXPECT_NE(document.GetSelectionManager()->IsSelectionEmpty(), 0);
}

// The lead follows the cursor from its first point on.
TEST_F(LeadCommand, ThePreviewFollowsTheCursor) {
    ASSERT_TRUE(manager.StartCommand(kLead));
    Move(50, 50);
    EXPECT_EQ(view.GetOverlay(1).GetCount(), 0) << "no point yet";
    Click(10, 10);
    Move(40, 70);
    ASSERT_GT(view.GetOverlay(1).GetCount(), 0);
    const QRectF bounds = PreviewBounds();
    EXPECT_LT(bounds.left(), 11);
    EXPECT_LT(bounds.top(), 11);
    EXPECT_GT(bounds.right(), 39);
    EXPECT_GT(bounds.bottom(), 69);
    EXPECT_TRUE(All<Lead2dFeature>().empty());
}

// In a part shown at 1/2 the lead's sizes are doubled, so that they keep
// their set size on the paper.
TEST_F(LeadCommand, APartShownAtHalfScaleDoublesTheLeadSizes) {
    const RecordId part = ShowPartAtHalfScale();
    const LeadSetting& setting = *document.GetLeadSetting();
    ASSERT_TRUE(manager.StartCommand(kLead));
    Click(10, 10);
    Click(30, 30);
    const Lead2dFeature lead = TakeLead(part);
    EXPECT_DOUBLE_EQ(lead.GetLeadSetting().GetSize(), 2 * setting.GetSize());
    EXPECT_DOUBLE_EQ(lead.GetLeadSetting().GetDistanceFromLastPoint(),
                     2 * setting.GetDistanceFromLastPoint());
}

}  // namespace
}  // namespace managertest
