/*
 * Answers whether a command is enabled for a document, using a fixed table that pairs command
 * identifiers with test functions. A query enters through CommandManager, which supplies its
 * current document, and goes on to the static CommandBase method, which runs the test of the first
 * matching row. The clipboard, move, copy and delete rows only ask whether a feature is selected;
 * the other rows leave the decision to a command class's IsValidSelection. Nothing is remembered
 * between calls, so an answer holds only for the selection at that moment.
 */
#include "commands/annotation/AngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/framework/CommandBase.h"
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
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <QLatin1String>

namespace QK2Command {

namespace {

using SelectionTest = int (*)(const QString& identifier, Draw2dDocument* document);

// The basic test: one selected feature of whatever kind is enough. The identifier is unused but
// has to stay in the signature so that the function fits SelectionTest, and the int result follows
// the same type. A null document or selection manager counts as nothing selected.
int HasSelectedFeature(const QString& /*identifier*/, Draw2dDocument* document) {
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    return selection != nullptr && selection->GetSelectedFeatureCount() > 0 ? 1 : 0;
}

// One row of the table. Plain literals and function pointers let the whole table be constexpr, so
// no setup has to run before the first query.
struct EnablingRule {
    const char* identifier;
    SelectionTest test;
};

// Compared in this order; the first equal identifier decides. The continued,
// baseline and progressive dimensions start from their own picks, so their
// test never enables them from a selection.
constexpr EnablingRule kEnablingRules[] = {
    {"Talwick.Edit.ClipboardCut", &HasSelectedFeature},
    {"Talwick.Edit.ClipboardCopy", &HasSelectedFeature},
    {"Talwick.Edit.Move", &HasSelectedFeature},
    {"Talwick.Edit.Copy", &HasSelectedFeature},
    {"Talwick.Edit.Delete", &HasSelectedFeature},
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
    {"Talwick.Shape.ContinueHorizontalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ContinueVerticalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ContinueParallelDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.BaselineHorizontalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.BaselineVerticalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.BaselineParallelDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ProgressiveHorizontalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ProgressiveVerticalLinearDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ProgressiveParallelDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ContinueAngularDimension", &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ContinueArcDimension", &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.BaselineAngularDimension", &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.BaselineArcDimension", &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ProgressiveAngularDimension",
     &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Shape.ProgressiveArcDimension", &ContinueLinearDimension2dCommand::IsValidSelection},
    {"Talwick.Tools.MeasureLength", &MeasureLength2dCommand::IsValidSelection},
    {"Talwick.Tools.MeasureAngle", &MeasureAngle2dCommand::IsValidSelection},
};

}  // namespace

// An identifier without a row is disabled, so a command that should be enabled through this query
// needs its own entry in the table. The search is linear and ends at the first match, which means
// a second row with the same identifier would never be reached.
bool CommandBase::IsCommandEnabled(const QString& identifier, Draw2dDocument* document) {
    for (const EnablingRule& rule : kEnablingRules) {
        // The comparison covers the whole identifier and is case-sensitive, so table entries must
        // match the caller's spelling exactly. QLatin1String wraps the literal without building a
        // QString for each row.
        if (identifier == QLatin1String(rule.identifier)) {
            // The identifier goes along because several rows can share one test: the linear,
            // horizontal, vertical and parallel dimensions all lead to LinearDimension2dCommand,
            // which can tell them apart only by this argument. Any nonzero result enables the
            // command.
            return rule.test(identifier, document) != 0;
        }
    }
    return false;
}

}  // namespace QK2Command

// Without an open document the answer is false for every identifier and the table is not
// consulted, so the tests reached from here get a document that is not null.
bool CommandManager::IsCommandEnabled(const QString& identifier) const {
    Draw2dDocument* document = GetDocument();
    return document != nullptr && QK2Command::CommandBase::IsCommandEnabled(identifier, document);
}
