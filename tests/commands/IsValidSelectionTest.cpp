/*
 * Table-driven checks of the static IsValidSelection functions of the annotation, modify and shape
 * commands, which take a command identifier and a document and are expected to answer 0 or 1. The
 * rows in Cases() feed two tests: one builds the described selection in a new fixture and compares
 * the answer, the other makes the same call with no document at all. A third test leaves the table
 * aside and follows one selection through the deletion of its feature. The functions are called
 * directly, so no command is started and only the identifier and the document's selection can
 * influence the answer.
 */
#include "SelectionFixture.h"
#include "commands/annotation/AngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/modify/Adjust2dCommand.h"
#include "commands/modify/AroundCatcher2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"
#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "commands/modify/MeasureAngle2dCommand.h"
#include "commands/modify/MeasureLength2dCommand.h"
#include "commands/modify/Offset2dCommand.h"
#include "commands/modify/Resolve2dCommand.h"
#include "commands/modify/ResolvePolyline2dCommand.h"
#include "commands/modify/SaveFeatureSetting2dCommand.h"
#include "commands/modify/TextEdit2dCommand.h"
#include "commands/modify/Trim2dCommand.h"
#include "commands/shape/DrawGroup2dCommand.h"
#include "commands/shape/ParallelLine2dCommand.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

using namespace QK2Command;

namespace {

using namespace selectiontest;

using SelectionTest = int (*)(const QString&, Draw2dDocument*);

// One call to make and the selection to build before it. Rows are written as brace lists that fill
// the members by position, so a member added or moved here has to be matched in each row of
// Cases().
struct Case {
    // Label for failure messages. The assertions sit in loops, so the reported source line is the
    // same for all rows and only this text tells which one failed.
    const char* what;
    // A plain function pointer, which works because IsValidSelection is a static member; a command
    // whose function was not static or had other parameters would not compile as a row.
    SelectionTest test;
    // Passed on to the function because one function may serve several identifiers: a group
    // together with a line is expected to give 1 for Talwick.Edit.Group but 0 for
    // Talwick.Edit.UnGroup. Case counts too, as the row with talwick.edit.group expects 0.
    const char* identifier;
    // Applied in order, one Select call per entry; an empty list means nothing is selected. How
    // features are divided matters: two features in one pick are not the same as two picks of one
    // feature each, and fillet, for example, is given its line and arc as two separate point
    // picks. The order inside a pick matters as well, since one around catcher row has its first
    // feature decide.
    std::vector<Pick> picks;
    // Compared for equality, not for truth, so a function that answered 2 for a valid selection
    // would fail a row that expects 1.
    int expected;
};

// The table both loops read, grouped by command. Within a group the rows vary one condition at a
// time, so a failing row points at the rule that changed: fillet accepts a line and an arc picked
// by point, then refuses one pick, three picks, a text as the second feature, and a second feature
// that came from a line pick. A row added here is also run without a document by the second test,
// so its function must answer 0 for a null pointer whatever the row expects.
const std::vector<Case>& Cases() {
    // Built on the first call and const, so neither test can change rows the other reads. In the
    // picks the outer braces are the vector and the next ones a Pick: {{kPoint, {kFeatureLine}},
    // {kPoint, {kFeatureArc}}} is two picks of one feature, while {{kLinePick, {kFeatureLine,
    // kFeatureCircle}}} is one pick of two.
    static const std::vector<Case> cases = {
        // Group and ungroup branch on the identifier.
        {"group: a line",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.Group",
         {{kNoGroup, {kFeatureLine}}},
         1},
        {"group: only a group",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.Group",
         {{kNoGroup, {kFeatureGroup}}},
         0},
        {"group: two groups",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.Group",
         {{kNoGroup, {kFeatureGroup, kFeatureGroup}}},
         1},
        {"group: a group and a line",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.Group",
         {{kNoGroup, {kFeatureGroup, kFeatureLine}}},
         1},
        {"group: nothing", &DrawGroup2dCommand::IsValidSelection, "Talwick.Edit.Group", {}, 0},
        {"ungroup: two groups",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.UnGroup",
         {{kNoGroup, {kFeatureGroup, kFeatureGroup}}},
         1},
        {"ungroup: a group and a line",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.UnGroup",
         {{kNoGroup, {kFeatureGroup, kFeatureLine}}},
         0},
        {"ungroup: nothing", &DrawGroup2dCommand::IsValidSelection, "Talwick.Edit.UnGroup", {}, 0},
        {"group: another identifier",
         &DrawGroup2dCommand::IsValidSelection,
         "Talwick.Edit.Move",
         {{kNoGroup, {kFeatureLine}}},
         0},
        {"group: identifier in other case",
         &DrawGroup2dCommand::IsValidSelection,
         "talwick.edit.group",
         {{kNoGroup, {kFeatureLine}}},
         0},

        {"parallel: point-picked line",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kPoint, {kFeatureLine}}},
         1},
        {"parallel: point-picked semi-infinite line",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kPoint, {kFeatureSemiInfiniteLine}}},
         1},
        {"parallel: point-picked ellipse",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kPoint, {kFeatureEllipse}}},
         0},
        {"parallel: line in a rectangle pick",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kRectangle, {kFeatureLine}}},
         0},
        {"parallel: line selected without a group",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kNoGroup, {kFeatureLine}}},
         0},
        {"parallel: two point picks",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}},
         0},
        {"parallel: nothing",
         &ParallelLine2dCommand::IsValidSelection,
         "Talwick.Shape.ParallelLine",
         {},
         0},

        {"trim: point-picked B-spline",
         &Trim2dCommand::IsValidSelection,
         "Talwick.Edit.Trim",
         {{kPoint, {kFeatureBSplineCurve}}},
         1},
        {"trim: point-picked infinite line",
         &Trim2dCommand::IsValidSelection,
         "Talwick.Edit.Trim",
         {{kPoint, {kFeatureInfiniteLine}}},
         0},
        {"trim: line in a line pick",
         &Trim2dCommand::IsValidSelection,
         "Talwick.Edit.Trim",
         {{kLinePick, {kFeatureLine}}},
         0},

        {"adjust: point, line and polyline picks of open curves",
         &Adjust2dCommand::IsValidSelection,
         "Talwick.Edit.Adjust",
         {{kPoint, {kFeatureLine}},
          {kLinePick, {kFeatureArc, kFeatureEllipseArc}},
          {kPolylinePick, {kFeaturePolyline}}},
         1},
        {"adjust: a circle among them",
         &Adjust2dCommand::IsValidSelection,
         "Talwick.Edit.Adjust",
         {{kLinePick, {kFeatureLine, kFeatureCircle}}},
         0},
        {"adjust: a rectangle pick",
         &Adjust2dCommand::IsValidSelection,
         "Talwick.Edit.Adjust",
         {{kPoint, {kFeatureLine}}, {kRectangle, {kFeatureLine}}},
         0},
        {"adjust: selected without a group",
         &Adjust2dCommand::IsValidSelection,
         "Talwick.Edit.Adjust",
         {{kNoGroup, {kFeatureLine}}},
         0},

        {"offset: point-picked semi-infinite line",
         &Offset2dCommand::IsValidSelection,
         "Talwick.Edit.Offset",
         {{kPoint, {kFeatureSemiInfiniteLine}}},
         1},
        {"offset: point-picked ellipse",
         &Offset2dCommand::IsValidSelection,
         "Talwick.Edit.Offset",
         {{kPoint, {kFeatureEllipse}}},
         1},
        {"offset: point-picked text",
         &Offset2dCommand::IsValidSelection,
         "Talwick.Edit.Offset",
         {{kPoint, {kFeatureText}}},
         0},

        {"around catcher: point-picked polyline",
         &AroundCatcher2dCommand::IsValidSelection,
         "Talwick.Edit.AroundCatcher",
         {{kPoint, {kFeaturePolyline}}},
         1},
        {"around catcher: the first feature decides",
         &AroundCatcher2dCommand::IsValidSelection,
         "Talwick.Edit.AroundCatcher",
         {{kPoint, {kFeatureLine, kFeatureCircle}}},
         1},
        {"around catcher: point-picked arc",
         &AroundCatcher2dCommand::IsValidSelection,
         "Talwick.Edit.AroundCatcher",
         {{kPoint, {kFeatureArc}}},
         0},

        {"fillet: line and arc",
         &Fillet2dCommand::IsValidSelection,
         "Talwick.Edit.Fillet",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureArc}}},
         1},
        {"fillet: one pick",
         &Fillet2dCommand::IsValidSelection,
         "Talwick.Edit.Fillet",
         {{kPoint, {kFeatureLine}}},
         0},
        {"fillet: three picks",
         &Fillet2dCommand::IsValidSelection,
         "Talwick.Edit.Fillet",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}},
         0},
        {"fillet: line and text",
         &Fillet2dCommand::IsValidSelection,
         "Talwick.Edit.Fillet",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureText}}},
         0},
        {"fillet: the second in a line pick",
         &Fillet2dCommand::IsValidSelection,
         "Talwick.Edit.Fillet",
         {{kPoint, {kFeatureLine}}, {kLinePick, {kFeatureLine}}},
         0},

        {"chamfer: line and polyline",
         &Chamfer2dCommand::IsValidSelection,
         "Talwick.Edit.Chamfer",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeaturePolyline}}},
         1},
        {"chamfer: line and arc",
         &Chamfer2dCommand::IsValidSelection,
         "Talwick.Edit.Chamfer",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureArc}}},
         0},

        {"save setting: a group and a line",
         &SaveFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.SaveShapeSetting",
         {{kNoGroup, {kFeatureGroup, kFeatureLine}}},
         1},
        {"save setting: only kinds without settings",
         &SaveFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeShapeSetting",
         {{kNoGroup, {kFeatureGroup, kFeatureComponent, kFeatureImage, kFeatureOleObject}}},
         0},
        {"save setting: nothing",
         &SaveFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.SaveShapeSetting",
         {},
         0},

        {"image setting: a line and an image",
         &ChangeImageFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeImageSetting",
         {{kNoGroup, {kFeatureLine, kFeatureImage}}},
         1},
        {"image setting: an embedded object",
         &ChangeImageFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeImageSetting",
         {{kNoGroup, {kFeatureOleObject}}},
         0},
        {"object setting: an embedded object",
         &ChangeOleObjectFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeOleObjectSetting",
         {{kNoGroup, {kFeatureLine, kFeatureOleObject}}},
         1},
        {"object setting: an image",
         &ChangeOleObjectFeatureSetting2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeOleObjectSetting",
         {{kNoGroup, {kFeatureImage}}},
         0},

        {"text edit: a text",
         &TextEdit2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeText",
         {{kNoGroup, {kFeatureText}}},
         1},
        {"text edit: a balloon",
         &TextEdit2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeText",
         {{kPoint, {kFeatureBalloon}}},
         1},
        {"text edit: a lead",
         &TextEdit2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeText",
         {{kNoGroup, {kFeatureLead}}},
         1},
        {"text edit: two texts",
         &TextEdit2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeText",
         {{kNoGroup, {kFeatureText, kFeatureText}}},
         0},
        {"text edit: a line",
         &TextEdit2dCommand::IsValidSelection,
         "Talwick.Edit.ChangeText",
         {{kNoGroup, {kFeatureLine}}},
         0},

        {"resolve: a line and an angular dimension",
         &Resolve2dCommand::IsValidSelection,
         "Talwick.Edit.Resolve",
         {{kNoGroup, {kFeatureLine, kFeatureAngularDimension}}},
         1},
        {"resolve: a tolerance",
         &Resolve2dCommand::IsValidSelection,
         "Talwick.Edit.Resolve",
         {{kNoGroup, {kFeatureTolerance}}},
         1},
        {"resolve: a component",
         &Resolve2dCommand::IsValidSelection,
         "Talwick.Edit.Resolve",
         {{kNoGroup, {kFeatureComponent}}},
         1},
        {"resolve: a group and a polyline",
         &Resolve2dCommand::IsValidSelection,
         "Talwick.Edit.Resolve",
         {{kNoGroup, {kFeatureGroup, kFeaturePolyline}}},
         0},

        {"resolve polyline: polylines",
         &ResolvePolyline2dCommand::IsValidSelection,
         "Talwick.Edit.ResolvePolyline",
         {{kNoGroup, {kFeaturePolyline, kFeaturePolyline}}},
         1},
        {"resolve polyline: a polyline and a line",
         &ResolvePolyline2dCommand::IsValidSelection,
         "Talwick.Edit.ResolvePolyline",
         {{kNoGroup, {kFeaturePolyline, kFeatureLine}}},
         0},
        {"resolve polyline: nothing",
         &ResolvePolyline2dCommand::IsValidSelection,
         "Talwick.Edit.ResolvePolyline",
         {},
         0},

        {"measure length: point-picked circle",
         &MeasureLength2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureLength",
         {{kPoint, {kFeatureCircle}}},
         1},
        {"measure length: point-picked infinite line",
         &MeasureLength2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureLength",
         {{kPoint, {kFeatureInfiniteLine}}},
         0},

        {"measure angle: one text",
         &MeasureAngle2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureAngle",
         {{kPoint, {kFeatureText}}},
         1},
        {"measure angle: line and semi-infinite line",
         &MeasureAngle2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureAngle",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureSemiInfiniteLine}}},
         1},
        {"measure angle: three lines",
         &MeasureAngle2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureAngle",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}},
         0},
        {"measure angle: line and circle",
         &MeasureAngle2dCommand::IsValidSelection,
         "Talwick.Tools.MeasureAngle",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureCircle}}},
         0},

        {"linear dimension: point-picked circle",
         &LinearDimension2dCommand::IsValidSelection,
         "Talwick.Shape.HorizontalLinearDimension",
         {{kPoint, {kFeatureCircle}}},
         1},
        {"linear dimension: point-picked arc",
         &LinearDimension2dCommand::IsValidSelection,
         "Talwick.Shape.LinearDimension",
         {{kPoint, {kFeatureArc}}},
         0},

        {"diameter dimension: point-picked arc",
         &DiameterDimension2dCommand::IsValidSelection,
         "Talwick.Shape.RadiusDimension",
         {{kPoint, {kFeatureArc}}},
         1},
        {"diameter dimension: point-picked line",
         &DiameterDimension2dCommand::IsValidSelection,
         "Talwick.Shape.DiameterDimension",
         {{kPoint, {kFeatureLine}}},
         0},

        {"angular dimension: one arc",
         &AngularDimension2dCommand::IsValidSelection,
         "Talwick.Shape.AngularDimension",
         {{kPoint, {kFeatureArc}}},
         1},
        {"angular dimension: one line",
         &AngularDimension2dCommand::IsValidSelection,
         "Talwick.Shape.AngularDimension",
         {{kPoint, {kFeatureLine}}},
         0},
        {"angular dimension: polyline and infinite line",
         &AngularDimension2dCommand::IsValidSelection,
         "Talwick.Shape.AngularDimension",
         {{kPoint, {kFeaturePolyline}}, {kPoint, {kFeatureInfiniteLine}}},
         1},
        {"angular dimension: line and arc",
         &AngularDimension2dCommand::IsValidSelection,
         "Talwick.Shape.AngularDimension",
         {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureArc}}},
         0},
        {"angular dimension: two arcs",
         &AngularDimension2dCommand::IsValidSelection,
         "Talwick.Shape.AngularDimension",
         {{kPoint, {kFeatureArc}}, {kPoint, {kFeatureArc}}},
         0},

        {"continue dimension: point-picked line",
         &ContinueLinearDimension2dCommand::IsValidSelection,
         "Talwick.Shape.ContinueLinearDimension",
         {{kPoint, {kFeatureLine}}},
         0},
    };
    // A reference to the static table stays valid until the program ends, so callers can loop over
    // it without copying the rows.
    return cases;
}

}  // namespace

// Runs the whole table as a single test. The comparison is an EXPECT, so one wrong answer does not
// keep the remaining rows from being checked.
TEST(IsValidSelectionTest, AnswersEachSelectionAsItsCommandNeeds) {
    for (const Case& c : Cases()) {
        // Holds until the end of the loop body, so the label is attached to a failure raised while
        // the selection is being built as well as to the final comparison.
        SCOPED_TRACE(c.what);
        // Created anew for each row, because selections add up. With one fixture for the whole
        // loop, the line of the first row would still be selected when the second adds its group,
        // and a group with a line is expected to give 1 where that row expects 0.
        SelectionFixture fixture;
        // For a row with no picks this loop does nothing, and the function is asked about the
        // fixture just as it was constructed.
        for (const Pick& pick : c.picks) {
            // Each call adds to what is already selected. The first adjust row makes three calls
            // that bring in one, two and one features, so the function has to judge four features
            // from three kinds of pick.
            fixture.Select(pick);
        }
        // The document is fetched after the last pick and used only while the fixture is alive;
        // the temporary QString lasts until the call has returned.
        EXPECT_EQ(c.test(QString::fromUtf8(c.identifier), fixture.Document()), c.expected);
    }
}

// Repeats the calls of the table with a null document. The expected value of the row is ignored on
// purpose: "group: a line" gives 1 in the test above and must give 0 here. No fixture is needed,
// since without a document there is no selection to ask about.
TEST(IsValidSelectionTest, NoDocumentMeansNoSelection) {
    // Rows that share a function and an identifier make the same call here, as the seven parallel
    // line rows do. Going through the full table still has a use: a command added to it gets this
    // check without further work.
    for (const Case& c : Cases()) {
        // The label is streamed only once the comparison has failed. A function that used the null
        // pointer would end the test program before any label was printed, so in that case the row
        // has to be found with a debugger.
        EXPECT_EQ(c.test(QString::fromUtf8(c.identifier), nullptr), 0) << c.what;
    }
}

// Follows one selection from valid to invalid. Nothing is unselected explicitly between the two
// questions, so the change from 1 to 0 has to come from deleting the feature.
TEST(IsValidSelectionTest, AFeatureUnselectedByDeletionNoLongerCounts) {
    SelectionFixture fixture;
    // The point pick is essential: the table expects trim to refuse the same kind of feature when
    // it comes from a line pick, and the test would then start from 0 and prove nothing.
    fixture.Select({kPoint, {kFeatureLine}});
    Draw2dDocument* document = fixture.Document();
    // Establishes the starting point. Without it the 0 at the end could also come from a selection
    // that was never valid. ASSERT leaves the test here, as the later steps have no meaning if
    // this one fails.
    ASSERT_EQ(Trim2dCommand::IsValidSelection(QStringLiteral("Talwick.Edit.Trim"), document), 1);
    std::vector<FeatureLayout> selected;
    // The selection is read back to learn the record id of the line, which the deletion below
    // needs.
    document->GetSelectionManager()->GetSelectedFeatureList(selected);
    // Guards the call to front(), which is undefined for an empty vector, and makes sure that
    // deleting one feature empties the selection.
    ASSERT_EQ(selected.size(), 1u);
    // Deletes through the document rather than the selection manager, which is the path under
    // test. It is an ASSERT because a line that was still there would rightly keep the selection
    // valid.
    ASSERT_TRUE(document->DeleteFeature(selected.front().GetRecordID()));
    // Same function, identifier and document as in the first question, so only the deletion can
    // account for the different answer.
    EXPECT_EQ(Trim2dCommand::IsValidSelection(QStringLiteral("Talwick.Edit.Trim"), document), 0);
}
