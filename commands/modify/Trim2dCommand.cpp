/*
 * Trims curves either at one picked point or inside a rectangle, depending on the command
 * identifier. Execute gathers the input and hands world coordinates to TrimAtPoint or
 * TrimByPolygon. Both ask FeatureTrimming which features vanish and which are cut, and leave the
 * document alone when the answer is empty. Otherwise they delete the vanished features, add the
 * remaining pieces through AddPieces and delete the cut originals, all inside one undo operation.
 * The features are updated once that operation is closed.
 */
#include "commands/modify/Trim2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/edit/FeatureTrimming.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/view/Draw2dView.h"

#include <algorithm>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsCurve = 10715,
    kIdsCurveHelp = 11144,
    kIdsFirstCorner = 10730,
    kIdsFirstCornerHelp = 11145,
    kIdsSecondCorner = 10731,
    kIdsSecondCornerHelp = 11146,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, B-splines,
// infinite and semi-infinite lines.
constexpr std::uint32_t kCurveMask = 0xDFE;

// Adds copies of the pieces with the trimmed feature's properties and
// attributes to its drawing.
void AddPieces(Draw2dDocument& document, RecordId trimmedId, const Feature2dList& pieces) {
    // The trimmed feature is looked up by its id, so it must still be in the document here. Both
    // callers therefore add the pieces first and delete the original afterwards.
    const Feature2dBase* trimmed = document.GetFeature(trimmedId);
    DrawingFeatureBase* drawing = document.GetParentDrawingFeature(trimmedId);
    if (trimmed == nullptr || drawing == nullptr) {
        return;
    }
    for (int i = 0; i < pieces.GetFeatureSize(); ++i) {
        // The pieces belong to the trimming result and are read-only here, so a copy takes the
        // properties. The copy stays owned by this loop and is freed at the end of each pass;
        // AddFeature only gets a raw pointer.
        std::unique_ptr<Feature2dBase> piece = pieces[i]->CopyObject(kCopyBase | kCopyGeometry);
        // This comes after CopyObject, which brought along the piece's own base data; in the other
        // order the trimmed feature's properties would be overwritten.
        piece->CopyBase(trimmed);
        piece->CopyAttribute(trimmed);
        document.AddFeature(piece.get(), drawing, 0);
    }
}

}  // namespace

Trim2dCommand::Trim2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

bool Trim2dCommand::IsRectangle() const {
    return GetIdentifier() == QLatin1String("Talwick.Edit.TrimRect");
}

int Trim2dCommand::IsValidSelection(const QString& /*identifier*/, Draw2dDocument* document) {
    return SelectionTests::IsSinglePointPickOf(document, 1, SelectionTests::kBoundedCurveKinds) ? 1
                                                                                                : 0;
}

// The two variants lay out different parameters, and Execute reads them by index: the curve is
// parameter 0, or the corners are 0 and 1. Any other identifier gets no parameters, and Execute
// then keeps asking for input.
void Trim2dCommand::CreateParameters() {
    if (GetIdentifier() == QLatin1String("Talwick.Edit.Trim")) {
        FeatureParameterItem curve;
        curve.SetFeatureTypeMask(kCurveMask);
        curve.SetFromPreselection(true);
        curve.SetEditableOnly(true);
        AddParameterRow(MakeSingleItemParameter(curve, kCurve, kIdsCurve, kIdsCurveHelp));
    } else if (IsRectangle()) {
        PointParameterItem first;
        AddParameterRow(
            MakeSingleItemParameter(first, kFirstCorner, kIdsFirstCorner, kIdsFirstCornerHelp));
        PointParameterItem second;
        AddParameterRow(
            MakeSingleItemParameter(second, kSecondCorner, kIdsSecondCorner, kIdsSecondCornerHelp));
    }
}

int Trim2dCommand::Execute(int /*parameterIndex*/) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (GetParameterCount() == 0 || IsParameterEmpty(0)) {
        return kExecuteMoreInput;
    }
    if (!IsRectangle()) {
        const auto* item = dynamic_cast<const FeatureParameterItem*>(GetCurrentItem(0));
        FeatureLayout picked;
        TqGePnt2d pick;
        if (item == nullptr || !item->GetFeatureAndPickPoint(picked, pick)) {
            return kExecuteMoreInput;
        }
        // The result is not used, so a pick that trims nothing also finishes this round as done.
        TrimAtPoint(document, view, picked.GetLayoutID(), picked.GetRecordID(), pick,
                    manager->GetInputOptions().selectionDisplayStateMode ? 1 : 0);
        return kExecuteDone;
    }
    if (GetParameterCount() < 2 || IsParameterEmpty(1)) {
        return kExecuteMoreInput;
    }
    const auto* firstItem = dynamic_cast<const PointParameterItem*>(GetCurrentItem(0));
    const auto* secondItem = dynamic_cast<const PointParameterItem*>(GetCurrentItem(1));
    TqGePnt2d first;
    TqGePnt2d second;
    if (firstItem == nullptr || secondItem == nullptr || !firstItem->GetValue(first) ||
        !secondItem->GetValue(second)) {
        return kExecuteMoreInput;
    }
    // From the lower left corner counter-clockwise, whichever corners were
    // picked.
    const double left = std::min(first.X(), second.X());
    const double right = std::max(first.X(), second.X());
    const double bottom = std::min(first.Y(), second.Y());
    const double top = std::max(first.Y(), second.Y());
    // Corners picked at (8, 1) and (2, 5) give left 2, right 8, bottom 1 and top 5, so the polygon
    // runs (2, 1), (8, 1), (8, 5), (2, 5) and back to (2, 1). The fifth point repeats the first to
    // close it.
    TqArrayOfGePnt2d polygon{TqGePnt2d(left, bottom), TqGePnt2d(right, bottom),
                             TqGePnt2d(right, top), TqGePnt2d(left, top), TqGePnt2d(left, bottom)};
    // The corners are sorted in local coordinates and converted afterwards, so the sides follow
    // the local axes. The closing point is converted too and stays equal to the first.
    for (int i = 0; i < polygon.Length(); ++i) {
        manager->ConvertPointLocalToWorld(polygon[i], polygon.ChangeAt(i));
    }
    TrimByPolygon(document, view, polygon);
    return kExecuteDone;
}

int Trim2dCommand::TrimAtPoint(Draw2dDocument* document, Draw2dView* view, RecordId layoutId,
                               RecordId id, const TqGePnt2d& worldPick, int displayState) {
    // A missing document or view, or an id that is not positive, ends up as a null feature and the
    // answer 0.
    const Feature2dBase* feature =
        document != nullptr && view != nullptr && id > 0 ? document->GetFeature(id) : nullptr;
    if (feature == nullptr) {
        return 0;
    }
    DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
    const PartDrawingLayout* layout = view->GetPartLayoutByID(layoutId);
    TqGePnt2d local;
    // The pick arrives in world coordinates, but the trimming takes it in those of the drawing
    // that holds the feature, as seen through the picked layout.
    view->ConvertPointWorldToLocal(drawing, layout, worldPick, local);
    FeatureTrimming trimming;
    // This test comes before the undo operation is opened, so a trim without effect leaves no
    // empty undo step.
    if (trimming.TrimFeature(document, view, layout, feature, local, displayState) == 0 ||
        (trimming.GetDeletedFeatureCount() == 0 && trimming.GetTrimmedFeatureCount() == 0)) {
        return 0;
    }
    document->BeginUndoOperation();
    for (int i = 0; i < trimming.GetDeletedFeatureCount(); ++i) {
        document->DeleteFeature(trimming.GetDeletedFeature(i), 0);
    }
    // Only one feature was handed in, so only result 0 is read and its pieces replace the picked
    // record.
    if (trimming.GetTrimmedFeatureCount() > 0) {
        AddPieces(*document, id, *trimming.GetTrimmedResult(0));
        document->DeleteFeature(id, 1);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return 1;
}

int Trim2dCommand::TrimByPolygon(Draw2dDocument* document, Draw2dView* view,
                                 const TqArrayOfGePnt2d& worldPolygon) {
    FeatureTrimming trimming;
    if (trimming.TrimFeature(document, view, worldPolygon) == 0 ||
        (trimming.GetDeletedFeatureCount() == 0 && trimming.GetTrimmedFeatureCount() == 0)) {
        return 0;
    }
    document->BeginUndoOperation();
    for (int i = 0; i < trimming.GetDeletedFeatureCount(); ++i) {
        document->DeleteFeature(trimming.GetDeletedFeature(i), 0);
    }
    // Index i ties a trimmed record to its own result. If three curves leave 2, 1 and 2 pieces,
    // five features are added and three deleted, and a single undo brings the three back.
    for (int i = 0; i < trimming.GetTrimmedFeatureCount(); ++i) {
        const RecordId id = trimming.GetTrimmedFeature(i);
        AddPieces(*document, id, *trimming.GetTrimmedResult(i));
        document->DeleteFeature(id, 0);
    }
    document->EndUndoOperation();
    document->UpdateAllFeatures(1);
    return 1;
}

void Trim2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    // The rectangle is drawn between parameters 0 and 1, the two corners. The single pick has no
    // preview.
    if (IsRectangle()) {
        DrawRubberbandCornerRectangle(0, 1);
    }
}

}  // namespace QK2Command
