/*
 * Turns two corners into a closed world rectangle, lets FeatureAroundCatcher work out the outcome,
 * and applies it to the document. Execute reads and converts the corners, then passes the polygon
 * to CatchInPolygon, which takes any closed polygon and therefore tests it for self-crossing
 * first. The service only reports what to delete and what to add; the document changes afterwards,
 * in one undo operation.
 */
#include "commands/modify/AroundCatcher2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/edit/FeatureAroundCatcher.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCatchFirstCorner = 10730,
    kIdsCatchFirstCornerHelp = 10469,
    kIdsCatchSecondCorner = 10731,
    kIdsCatchSecondCornerHelp = 10470,
    kIdsCatchCrossing = 10471,
};

constexpr double kCatchCornerTolerance = 1e-7;

// Whether two sides that do not share a corner meet; the closing corner
// (first side against last) does not count.
bool PolygonCrossesItself(const TqArrayOfGePnt2d& polygon) {
    const int n = polygon.Length();
    for (int i = 0; i + 2 < n; ++i) {
        for (int j = i + 2; j + 1 < n; ++j) {
            TqGePnt2d at;
            if (TqGeometryTool::GetIntersectionPointOnLineLine(
                    polygon[i], polygon[i + 1], polygon[j], polygon[j + 1], at) == 0) {
                continue;
            }
            // Sides 0 and n - 2 always meet at polygon[0], because the polygon is closed. Only a
            // meeting at that point is excused; if they meet elsewhere it counts as a crossing.
            if (i == 0 && j == n - 2 && at.IsEqual(polygon[0], kCatchCornerTolerance)) {
                continue;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void AroundCatcher2dCommand::CreateParameters() {
    PointParameterItem first;
    AddParameterRow(MakeSingleItemParameter(first, kFirstCorner, kIdsCatchFirstCorner,
                                            kIdsCatchFirstCornerHelp));
    PointParameterItem second;
    AddParameterRow(MakeSingleItemParameter(second, kSecondCorner, kIdsCatchSecondCorner,
                                            kIdsCatchSecondCornerHelp));
}

int AroundCatcher2dCommand::Execute(int /*parameterIndex*/) {
    if (GetParameterCount() < 2 || IsParameterEmpty(0) || IsParameterEmpty(1)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    const auto* firstItem = dynamic_cast<const PointParameterItem*>(GetCurrentItem(0));
    const auto* secondItem = dynamic_cast<const PointParameterItem*>(GetCurrentItem(1));
    TqGePnt2d first;
    TqGePnt2d second;
    if (manager == nullptr || firstItem == nullptr || secondItem == nullptr ||
        !firstItem->GetValue(first) || !secondItem->GetValue(second)) {
        return kExecuteMoreInput;
    }
    manager->ConvertPointLocalToWorld(first, first);
    manager->ConvertPointLocalToWorld(second, second);
    // Tested after the conversion, so the tolerance applies to world coordinates. Corners that
    // differ in just one coordinate still pass.
    if (first.IsEqual(second, kCatchCornerTolerance)) {
        return kExecuteRejected;
    }
    // In the order the corners came: through the corner sharing the
    // first's y.
    const TqArrayOfGePnt2d polygon{first, TqGePnt2d(second.X(), first.Y()), second,
                                   TqGePnt2d(first.X(), second.Y()), first};
    return CatchInPolygon(manager->GetDocument(), manager->GetView(), polygon) != 0
               ? kExecuteDone
               : kExecuteDoneRestart;
}

int AroundCatcher2dCommand::CatchInPolygon(Draw2dDocument* document, Draw2dView* view,
                                           const TqArrayOfGePnt2d& worldPolygon) {
    const platform::WaitCursor wait;
    if (PolygonCrossesItself(worldPolygon)) {
        CommandManager::ShowMessageBox(LoadResString(kIdsCatchCrossing),
                                       platform::mb::kIconWarning);
        return 0;
    }
    FeatureAroundCatcher catcher;
    if (catcher.AroundCatcherFeature(document, view, worldPolygon) == 0) {
        return 0;
    }
    // Nothing to change counts as success, and returning before BeginUndoOperation means no undo
    // operation is opened for it.
    if (catcher.GetDeletedFeatureCount() == 0 && catcher.GetAroundCatcherFeatureCount() == 0) {
        return 1;
    }
    const Feature2dList& result = *catcher.GetAroundCatcherResultFeatureList();
    // The drawings are looked up before their records go.
    std::vector<DrawingFeatureBase*> drawings;
    // Runs parallel to result: index i in both belongs to the same feature. A null result still
    // gets a null entry, so the indexes stay matched for the adding loop below.
    for (int i = 0; i < result.GetFeatureSize(); ++i) {
        drawings.push_back(result[i] != nullptr
                               ? document->GetParentDrawingFeature(result[i]->GetRecordID())
                               : nullptr);
    }
    document->BeginUndoOperation();
    for (int i = 0; i < catcher.GetDeletedFeatureCount(); ++i) {
        document->DeleteFeature(catcher.GetDeletedFeature(i), 0);
    }
    for (int i = 0; i < result.GetFeatureSize(); ++i) {
        if (result[i] != nullptr && drawings[i] != nullptr) {
            document->AddFeature(result[i], drawings[i], 0);
        }
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return 1;
}

void AroundCatcher2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                         const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    DrawRubberbandCornerRectangle(0, 1);
}

int AroundCatcher2dCommand::IsValidSelection(const QString& /*identifier*/,
                                             Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kLineKinds) ? 1 : 0;
}

}  // namespace QK2Command
