/*
 * Checks which commands are enabled for which selection. Routes pairs an identifier with the
 * selection test that should answer for it, and the main test runs each pair against each entry of
 * Selections, comparing CommandBase::IsCommandEnabled with a direct call of that test. A second
 * test pins down single answers by hand, a third walks the registered command table for
 * identifiers that have no route, and the last asks through a manager with a bound document. The
 * first two build a new SelectionFixture for each case, so no selection carries over to the next.
 */
#include "SelectionFixture.h"
#include "commands/annotation/AngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "commands/framework/CommandManager.h"
#include "commands/modify/Adjust2dCommand.h"
#include "commands/modify/AroundCatcher2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"
#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"
#include "commands/modify/CopyFeatureSetting2dCommand.h"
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

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include <vector>

using namespace QK2Command;
using namespace selectiontest;

namespace {

using SelectionTest = int (*)(const QString&, Draw2dDocument*);

// Stands for the commands that accept anything selected. It ignores the identifier and returns an
// int to fit SelectionTest; the document must not be null.
int AnySelected(const QString&, Draw2dDocument* document) {
    return document->GetSelectionManager()->GetSelectedFeatureCount() > 0 ? 1 : 0;
}

// Which test answers for which identifier. The class tests themselves are
// covered by IsValidSelectionTest; here only the routing counts.
struct Route {
    const char* identifier;
    // Nonzero means enabled. The identifier is passed along because one function can serve several
    // commands and answer each differently, as grouping and ungrouping do.
    SelectionTest test;
};

// Built on the first call and shared by the tests. The table is also the list of what may be
// enabled at all: a registered command missing from here and from kNeverEnabled is expected to
// stay disabled.
const std::vector<Route>& Routes() {
    // Several rows share a function: radius, diameter and arc dimensions all go to the diameter
    // test, and changing or saving a shape setting go to the same one. Giving a command its own
    // test means changing its row here too.
    static const std::vector<Route> routes = {
        {"Talwick.Edit.ClipboardCut", &AnySelected},
        {"Talwick.Edit.ClipboardCopy", &AnySelected},
        {"Talwick.Edit.Move", &AnySelected},
        {"Talwick.Edit.Copy", &AnySelected},
        {"Talwick.Edit.Delete", &AnySelected},
        {"Talwick.Edit.Trim", &Trim2dCommand::IsValidSelection},
        {"Talwick.Edit.Adjust", &Adjust2dCommand::IsValidSelection},
        {"Talwick.Edit.Offset", &Offset2dCommand::IsValidSelection},
        {"Talwick.Edit.AroundCatcher", &AroundCatcher2dCommand::IsValidSelection},
        {"Talwick.Edit.Fillet", &Fillet2dCommand::IsValidSelection},
        {"Talwick.Edit.Chamfer", &Chamfer2dCommand::IsValidSelection},
        {"Talwick.Edit.ChangeShapeSetting", &SaveFeatureSetting2dCommand::IsValidSelection},
        {"Talwick.Edit.ChangeImageSetting", &ChangeImageFeatureSetting2dCommand::IsValidSelection},
        {"Talwick.Edit.ChangeOleObjectSetting",
         &ChangeOleObjectFeatureSetting2dCommand::IsValidSelection},
        {"Talwick.Edit.SaveShapeSetting", &SaveFeatureSetting2dCommand::IsValidSelection},
        {"Talwick.Edit.CopyShapeSetting", &CopyFeatureSetting2dCommand::IsValidSelection},
        {"Talwick.Edit.ChangeText", &TextEdit2dCommand::IsValidSelection},
        {"Talwick.Edit.Resolve", &Resolve2dCommand::IsValidSelection},
        {"Talwick.Edit.ResolvePolyline", &ResolvePolyline2dCommand::IsValidSelection},
        {"Talwick.Edit.Group", &DrawGroup2dCommand::IsValidSelection},
        {"Talwick.Edit.UnGroup", &DrawGroup2dCommand::IsValidSelection},
        {"Talwick.Shape.ParallelLine", &ParallelLine2dCommand::IsValidSelection},
        {"Talwick.Shape.LinearDimension", &LinearDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.HorizontalLinearDimension", &LinearDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.VerticalLinearDimension", &LinearDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.ParallelDimension", &LinearDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.RadiusDimension", &DiameterDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.DiameterDimension", &DiameterDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.AngularDimension", &AngularDimension2dCommand::IsValidSelection},
        {"Talwick.Shape.ArcDimension", &DiameterDimension2dCommand::IsValidSelection},
        {"Talwick.Tools.MeasureLength", &MeasureLength2dCommand::IsValidSelection},
        {"Talwick.Tools.MeasureAngle", &MeasureAngle2dCommand::IsValidSelection},
    };
    return routes;
}

// The continued, baseline and progressive forms: in the table, never enabled.
const char* const kNeverEnabled[] = {
    "Talwick.Shape.ContinueHorizontalLinearDimension",
    "Talwick.Shape.ContinueVerticalLinearDimension",
    "Talwick.Shape.ContinueParallelDimension",
    "Talwick.Shape.BaselineHorizontalLinearDimension",
    "Talwick.Shape.BaselineVerticalLinearDimension",
    "Talwick.Shape.BaselineParallelDimension",
    "Talwick.Shape.ProgressiveHorizontalLinearDimension",
    "Talwick.Shape.ProgressiveVerticalLinearDimension",
    "Talwick.Shape.ProgressiveParallelDimension",
    "Talwick.Shape.ContinueAngularDimension",
    "Talwick.Shape.ContinueArcDimension",
    "Talwick.Shape.BaselineAngularDimension",
    "Talwick.Shape.BaselineArcDimension",
    "Talwick.Shape.ProgressiveAngularDimension",
    "Talwick.Shape.ProgressiveArcDimension",
};

struct Selection {
    // Shown in failure messages only; it has no effect on the selection.
    const char* what;
    // Each pick is one way of picking plus the feature types picked that way, and an empty list
    // selects nothing. Two picks with a line each differ from one pick holding two lines, and both
    // forms are listed below.
    std::vector<Pick> picks;
};

// Chosen so that every routed test is enabled by at least one of them and
// the tests disagree on most.
const std::vector<Selection>& Selections() {
    // The same feature type appears under different kinds of pick because a test may look at how a
    // feature was picked as well as at its type: a line under kNoGroup does not enable trimming,
    // which wants a single click. A new route may need a new entry here, since each route must be
    // enabled by at least one.
    static const std::vector<Selection> selections = {
        {"nothing", {}},
        {"a point-picked line", {{kPoint, {kFeatureLine}}}},
        {"a point-picked polyline", {{kPoint, {kFeaturePolyline}}}},
        {"a point-picked circle", {{kPoint, {kFeatureCircle}}}},
        {"a point-picked arc", {{kPoint, {kFeatureArc}}}},
        {"a point-picked ellipse", {{kPoint, {kFeatureEllipse}}}},
        {"a point-picked infinite line", {{kPoint, {kFeatureInfiniteLine}}}},
        {"two point-picked lines", {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}}},
        {"a line and an arc", {{kPoint, {kFeatureLine}}, {kPoint, {kFeatureArc}}}},
        {"lines in a line pick", {{kLinePick, {kFeatureLine, kFeatureLine}}}},
        {"a text", {{kNoGroup, {kFeatureText}}}},
        {"two groups", {{kNoGroup, {kFeatureGroup, kFeatureGroup}}}},
        {"a polyline and a dimension", {{kNoGroup, {kFeaturePolyline, kFeatureLinearDimension}}}},
        {"polylines", {{kNoGroup, {kFeaturePolyline, kFeaturePolyline}}}},
        {"an image", {{kNoGroup, {kFeatureImage}}}},
        {"an embedded object", {{kNoGroup, {kFeatureOleObject}}}},
    };
    return selections;
}

}  // namespace

TEST(CommandEnablingTest, EachIdentifierAnswersAsItsTest) {
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.identifier);
        const QString identifier = QString::fromUtf8(route.identifier);
        // Guards against an empty success. If all selections gave false, the comparison would pass
        // even for an identifier that IsCommandEnabled does not know.
        bool enabledOnce = false;
        for (const Selection& selection : Selections()) {
            SCOPED_TRACE(selection.what);
            SelectionFixture fixture;
            fixture.SelectEach(selection.picks);
            // The expected value comes from the very function the route should reach, so a changed
            // rule inside it moves both sides together and this test still passes. What fails it
            // is an identifier that reaches a function with a different answer.
            const bool expected = route.test(identifier, fixture.Document()) != 0;
            EXPECT_EQ(CommandBase::IsCommandEnabled(identifier, fixture.Document()), expected);
            enabledOnce = enabledOnce || expected;
        }
        EXPECT_TRUE(enabledOnce) << "no selection tells this route apart";
    }
    // There is no function to compare with here, so the answer is plain false for each selection,
    // including those that enable the ordinary linear, angular and arc dimensions.
    for (const char* never : kNeverEnabled) {
        for (const Selection& selection : Selections()) {
            SelectionFixture fixture;
            fixture.SelectEach(selection.picks);
            EXPECT_FALSE(
                CommandBase::IsCommandEnabled(QString::fromUtf8(never), fixture.Document()))
                << never << ", " << selection.what;
        }
    }
}

// Each row differs from a neighbour in one respect, so a failure points at the cause. Identifiers
// must match exactly: a line enables Delete, but not when the name is in lower case or has a
// trailing space. Rows with the same image show that changing, copying and saving a setting follow
// separate rules.
TEST(CommandEnablingTest, IdentifiersSelectionsAndAnswers) {
    struct Case {
        const char* identifier;
        std::vector<Pick> picks;
        // Written by hand and not taken from a route, so unlike the test above this one also
        // notices a changed rule inside a selection test.
        bool enabled;
    } const cases[] = {
        {"Talwick.Edit.Delete", {}, false},
        {"Talwick.Edit.Delete", {{kNoGroup, {kFeatureHatch}}}, true},
        {"Talwick.Edit.ClipboardCut", {{kRectangle, {kFeatureText}}}, true},
        {"talwick.edit.delete", {{kNoGroup, {kFeatureLine}}}, false},
        {"Talwick.Edit.Delete ", {{kNoGroup, {kFeatureLine}}}, false},
        // Outside the table, however fitting the selection.
        {"Talwick.Shape.Line", {{kPoint, {kFeatureLine}}}, false},
        {"Talwick.Edit.MoveToLayer", {{kNoGroup, {kFeatureLine}}}, false},
        {"Talwick.Shape.ContinueLinearDimension", {{kPoint, {kFeatureLine}}}, false},
        {"Talwick.Shape.BaselineLinearDimension", {{kPoint, {kFeatureLine}}}, false},
        {"Talwick.Shape.ContinueHorizontalLinearDimension", {{kPoint, {kFeatureLine}}}, false},
        {"", {{kNoGroup, {kFeatureLine}}}, false},
        // Radius and arc dimensions ask the diameter dimension's test.
        {"Talwick.Shape.ArcDimension", {{kPoint, {kFeatureCircle}}}, true},
        {"Talwick.Shape.RadiusDimension", {{kPoint, {kFeatureArc}}}, true},
        {"Talwick.Shape.ArcDimension", {{kPoint, {kFeatureLine}}}, false},
        // Grouping and ungrouping share a test that tells them apart.
        {"Talwick.Edit.Group", {{kNoGroup, {kFeatureGroup}}}, false},
        {"Talwick.Edit.UnGroup", {{kNoGroup, {kFeatureGroup}}}, true},
        {"Talwick.Edit.Group", {{kNoGroup, {kFeatureLine}}}, true},
        {"Talwick.Edit.UnGroup", {{kNoGroup, {kFeatureLine}}}, false},
        {"Talwick.Edit.ChangeShapeSetting", {{kNoGroup, {kFeatureImage}}}, false},
        {"Talwick.Edit.ChangeImageSetting", {{kNoGroup, {kFeatureImage}}}, true},
        // An image takes a copied setting, but has none to save.
        {"Talwick.Edit.CopyShapeSetting", {{kNoGroup, {kFeatureImage}}}, true},
        {"Talwick.Edit.SaveShapeSetting", {{kNoGroup, {kFeatureImage}}}, false},
        {"Talwick.Edit.CopyShapeSetting", {{kNoGroup, {kFeatureGroup}}}, false},
        {"Talwick.Tools.MeasureAngle", {{kPoint, {kFeatureText}}}, true},
        {"Talwick.Tools.MeasureLength", {{kPoint, {kFeatureText}}}, false},
    };
    for (const Case& c : cases) {
        SelectionFixture fixture;
        fixture.SelectEach(c.picks);
        // The quotes in the message make the trailing space and the empty identifier visible when
        // such a row fails.
        EXPECT_EQ(
            CommandBase::IsCommandEnabled(QString::fromUtf8(c.identifier), fixture.Document()),
            c.enabled)
            << "\"" << c.identifier << "\" with " << c.picks.size() << " picks";
    }
}

TEST(CommandEnablingTest, RegisteredCommandsOutsideTheTableAreNeverEnabled) {
    // Collects the identifiers that the first test already covers, both routed and never enabled;
    // the loop below skips them.
    QSet<QString> listed;
    for (const Route& route : Routes()) {
        listed.insert(QString::fromUtf8(route.identifier));
    }
    for (const char* never : kNeverEnabled) {
        listed.insert(QString::fromUtf8(never));
    }
    // A selection that every "something selected" command would take.
    SelectionFixture fixture;
    // One fixture serves the whole loop, so each remaining command is asked about the same two
    // lines.
    fixture.SelectEach({{kPoint, {kFeatureLine}}, {kPoint, {kFeatureLine}}});
    int outside = 0;
    // The entry with id 0 ends the table and is not a command.
    for (const CommandInfo* entry = GetCommandInfoTable(); entry->commandId != 0; ++entry) {
        const QString identifier = QString::fromLatin1(entry->identifier);
        if (listed.contains(identifier)) {
            continue;
        }
        // Counts the commands really checked. Without the count, a table that is empty or fully
        // listed would pass with nothing tested.
        ++outside;
        EXPECT_FALSE(CommandBase::IsCommandEnabled(identifier, fixture.Document()))
            << entry->identifier;
    }
    EXPECT_GT(outside, 100);
}

TEST(CommandEnablingTest, TheManagerAsksAboutItsBoundDocument) {
    SelectionFixture fixture;
    fixture.Select({kNoGroup, {kFeatureLine}});
    const QString del = QStringLiteral("Talwick.Edit.Delete");
    // A null document means disabled, not an error, so callers need no check of their own before
    // asking.
    EXPECT_FALSE(CommandBase::IsCommandEnabled(del, nullptr));

    CommandManager manager;
    // A manager starts with no document bound and gives the same answer as the null document
    // above.
    EXPECT_FALSE(manager.IsCommandEnabled(del)) << "no document";
    manager.SetDocument(fixture.Document());
    EXPECT_TRUE(manager.IsCommandEnabled(del));
    // The line was selected under kNoGroup, so it is enough for Delete but not for trimming. The
    // manager thus passes on the routed answer and does not just report that something is
    // selected.
    EXPECT_FALSE(manager.IsCommandEnabled(QStringLiteral("Talwick.Edit.Trim")))
        << "not picked by a single click";

    // Binding a second document with nothing selected must turn the answer around at once,
    // although the first still has its line selected.
    SelectionFixture empty;
    manager.SetDocument(empty.Document());
    EXPECT_FALSE(manager.IsCommandEnabled(del));
    // The second fixture is declared after the manager and so is destroyed before it. Unbinding
    // here keeps the manager from holding a document whose fixture is already gone.
    manager.SetDocument(nullptr);
}
