/*
 * Collects seven inputs and turns them into a shape hatch pattern stored in the document.
 * CreateParameters lays out the rows, and Execute waits until each holds a value. Execute then
 * goes over the picked features twice: the first pass checks that they share one drawing, the
 * second carries each into the active drawing's coordinates and moves it so that the base point
 * becomes the origin. The resulting tile, with its spacings, angles and name, goes through a
 * dialog. The document is changed after the dialog is confirmed, so earlier exits leave it as it
 * was.
 */
#include "commands/annotation/HatchPattern2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QStringList>

namespace QK2Command {

namespace {

enum ShapeHatchStringId : unsigned {
    kIdsShapeHatchName = 10710,
    kIdsShapeHatchFeatures = 10715,
    kIdsShapeHatchBasePoint = 10728,
    kIdsShapeHatchSpace1 = 10763,
    kIdsShapeHatchSpace2 = 10764,
    kIdsShapeHatchAngle1 = 10777,
    kIdsShapeHatchAngle2 = 10778,
    kIdsShapeHatchFeaturesHelp = 11026,
    kIdsShapeHatchBasePointHelp = 11027,
    kIdsShapeHatchSpace1Help = 11028,
    kIdsShapeHatchAngle1Help = 11029,
    kIdsShapeHatchSpace2Help = 11030,
    kIdsShapeHatchAngle2Help = 11031,
    kIdsShapeHatchNameHelp = 11032,
    kIdsShapeHatchDrawings = 11033,
    kIdsShapeHatchNothingUsable = 51838,
};

// Point markers, lines, polylines, circles, arcs, ellipses, elliptic arcs
// and B-splines.
constexpr std::uint32_t kShapeHatchFeatureMask = 0x17F;
constexpr unsigned kHatchPatternTableCommandId = 34665;
// Has to match the rows added by CreateParameters: one for the features, one for the base point,
// four for the grid and one for the name. Execute walks the indices 0 to 6 with it, so a row added
// there without raising this count would not be waited for.
constexpr int kShapeHatchParameterCount = 7;

}  // namespace

void HatchPattern2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(kShapeHatchFeatureMask);
    features.SetFromPreselection(true);
    AddSingleItemParameter(features, kFeatures, kIdsShapeHatchFeatures, kIdsShapeHatchFeaturesHelp);
    PointParameterItem base;
    AddSingleItemParameter(base, kBasePoint, kIdsShapeHatchBasePoint, kIdsShapeHatchBasePointHelp);
    // The grid: a spacing along each of two angles, remembered between runs.
    const struct {
        int id;
        unsigned name;
        unsigned help;
        // Chooses between an angle item and a length item for the row.
        bool angle;
    } grid[] = {{kSpace1, kIdsShapeHatchSpace1, kIdsShapeHatchSpace1Help, false},
                {kAngle1, kIdsShapeHatchAngle1, kIdsShapeHatchAngle1Help, true},
                {kSpace2, kIdsShapeHatchSpace2, kIdsShapeHatchSpace2Help, false},
                {kAngle2, kIdsShapeHatchAngle2, kIdsShapeHatchAngle2Help, true}};
    for (const auto& entry : grid) {
        LengthParameterItem length;
        AngleParameterItem angle;
        // Both items are built afresh on each pass, and the reference selects the one that is
        // configured and added. The cast on both branches gives the conditional expression a
        // common type.
        ParameterItemBase& item = entry.angle ? static_cast<ParameterItemBase&>(angle)
                                              : static_cast<ParameterItemBase&>(length);
        item.SetHistoryEnabled(true);
        AddSingleItemParameter(item, entry.id, entry.name, entry.help);
    }
    TextParameterItem name;
    AddSingleItemParameter(name, kName, kIdsShapeHatchName, kIdsShapeHatchNameHelp);
}

int HatchPattern2dCommand::Execute(int) {
    // The parameter index passed in is ignored: whichever row was just entered, nothing is built
    // until no row is empty.
    for (int i = 0; i < kShapeHatchParameterCount; ++i) {
        if (IsParameterEmpty(i)) {
            return kExecuteMoreInput;
        }
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetCurrentItem(kFeatures));
    std::vector<FeatureLayout> picked;
    if (group == nullptr || !group->GetFeatures(picked) || picked.empty()) {
        return kExecuteRejected;
    }
    const auto* baseItem = dynamic_cast<const PointParameterItem*>(GetCurrentItem(kBasePoint));
    const auto* nameItem = dynamic_cast<const TextParameterItem*>(GetCurrentItem(kName));
    double values[4] = {};
    // The order fixes the meaning of values: indices 0 and 2 are the spacings, 1 and 3 the angles.
    // The setter calls further down rely on it.
    const int valueItems[4] = {kSpace1, kAngle1, kSpace2, kAngle2};
    TqGePnt2d base;
    QString name;
    if (baseItem == nullptr || !baseItem->GetValue(base) || nameItem == nullptr ||
        !nameItem->GetText(name)) {
        return kExecuteRejected;
    }
    for (int i = 0; i < 4; ++i) {
        const auto* item = dynamic_cast<const DoubleParameterItem*>(GetCurrentItem(valueItems[i]));
        if (item == nullptr || !item->GetValue(values[i])) {
            return kExecuteRejected;
        }
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    CommandNotifyTarget* target = manager != nullptr ? manager->GetNotifyTarget() : nullptr;
    if (document == nullptr || view == nullptr) {
        return kExecuteRejected;
    }
    // Features deleted since they were picked are left out, also as the
    // drawing the others are compared with.
    const DrawingFeatureBase* firstDrawing = nullptr;
    // This pass runs before anything is converted, because the conversion below uses firstDrawing
    // as the source drawing of every feature. A pick from a second drawing shows a warning and
    // restarts the command.
    for (const FeatureLayout& record : picked) {
        if (document->GetFeature(record.GetRecordID()) == nullptr) {
            continue;
        }
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(record.GetRecordID());
        if (firstDrawing == nullptr) {
            firstDrawing = drawing;
        } else if (drawing != firstDrawing) {
            platform::MessageBox::Show(nullptr, LoadResString(kIdsShapeHatchDrawings), QString(),
                                       platform::mb::kOk | platform::mb::kIconWarning);
            return kExecuteDoneRestart;
        }
    }
    // The tile is drawn in the active drawing's coordinates with the base
    // point as its origin.
    const TransformFeature toTile(base, TqGePnt2d::kOrigin);
    const DrawingFeatureBase* activeDrawing = document->GetActiveDrawingFeature();
    ShapeHatchPattern pattern;
    for (const FeatureLayout& record : picked) {
        const Feature2dBase* feature = document->GetFeature(record.GetRecordID());
        if (feature == nullptr) {
            continue;
        }
        // Two steps are needed, since the picked drawing and the active one can differ: out of the
        // source drawing and layout into world coordinates, then into the active drawing and
        // layout. The shift to the base point comes last, so with the base at (100, 50) a point at
        // (103, 54) lands at (3, 4) in the tile.
        std::unique_ptr<Feature2dBase> world = view->ConvertFeatureLocalToWorld(
            firstDrawing, view->GetPartLayoutByID(record.GetLayoutID()), *feature, 0);
        std::unique_ptr<Feature2dBase> local =
            world != nullptr ? view->ConvertFeatureWorldToLocal(activeDrawing,
                                                                view->GetActiveLayout(), *world, 0)
                             : nullptr;
        std::unique_ptr<Feature2dBase> tile =
            local != nullptr ? toTile.Transformed(*local) : nullptr;
        // A feature that fails at one of the three steps arrives here as null and is left out,
        // while the others still form the tile. If none gets through, the count check below
        // refuses the input.
        if (tile != nullptr) {
            pattern.AddFeature(*tile);
        }
    }
    if (pattern.GetFeatureCount() == 0) {
        return RefuseInput(kIdsShapeHatchNothingUsable);
    }
    // Each setter answers 0 when it does not accept its value, and the first such answer ends the
    // chain. Both angles go in through one call, unlike the spacings.
    if (pattern.SetSpace1(values[0]) == 0 || pattern.SetSpace2(values[2]) == 0 ||
        pattern.SetAngle(values[1], values[3]) == 0 || pattern.SetPatternName(name) == 0) {
        return kExecuteRejected;
    }
    // The names already in the table are handed to the dialog along with the pattern.
    const HatchPatternTable* table = document->GetHatchPatternTable();
    QStringList names;
    for (int i = 0; i < table->GetHatchPatternCount(); ++i) {
        names.append(table->GetHatchPatternByIndex(i)->GetPatternName());
    }
    // Leaving the dialog by anything but OK restarts the command with the document untouched. The
    // null test also covers the use of target after the undo step.
    if (target == nullptr ||
        target->RunShapeHatchPatternDialog(document, pattern, names) != platform::kIdOk) {
        return kExecuteDoneRestart;
    }
    document->BeginUndoOperation();
    // The name is read from the pattern after the dialog, not from the text row. A name already in
    // the table keeps its table id and gets the new content; a new name is added as a further
    // entry. Either way the change lies inside one undo step.
    if (!table->IsPatternNameExists(pattern.GetPatternName())) {
        document->AddHatchPattern(pattern);
    } else {
        document->SetHatchPattern(table->GetHatchPatternID(pattern.GetPatternName()), pattern, 1);
    }
    document->EndUndoOperation();
    target->PostCommand(kHatchPatternTableCommandId);
    return kExecuteEnd;
}

}  // namespace QK2Command
