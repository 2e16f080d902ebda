/*
 * Places a part drawing on a paper as a layout, or changes an existing layout, with an optional
 * region, a scale, an angle and a placement point. OnBegin and Execute keep the region rows in
 * step with the chosen shape through FitRegionParameters. ValidateItem checks in which drawing
 * corners, centre, polygon and placement were given, and stores the target paper's id in
 * m_targetPaperId, which Place needs. GetRegionOutline turns the region items into geometry for
 * both DrawPreview and Place, and its reference point is what lands on the placement point. Place
 * writes the layout in one undo operation.
 */
#include "commands/modify/PartLayout2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/shape/Circle2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/MeasureTool.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <cmath>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsLayoutPartDrawing = 10304,
    kIdsLayoutLayout = 11087,
    kIdsLayoutRegion = 11088,
    kIdsLayoutRegionOptions = 10847,
    kIdsLayoutFirstCorner = 10730,
    kIdsLayoutFirstCornerHelp = 10469,
    kIdsLayoutSecondCorner = 10731,
    kIdsLayoutSecondCornerHelp = 10470,
    kIdsLayoutScale = 10706,
    kIdsLayoutScaleHelp = 11089,
    kIdsLayoutAngle = 10707,
    kIdsLayoutAngleHelp = 11090,
    kIdsLayoutPlacement = 10729,
    kIdsLayoutPlacementHelp = 11091,
    kIdsLayoutPolygon = 10708,
    kIdsLayoutPolygonHelp = 51102,
    kIdsLayoutCentre = 10719,
    kIdsLayoutCentreHelp = 51103,
    kIdsLayoutRadius = 10750,
    kIdsLayoutRadiusHelp = 10498,
    kIdsLayoutRegionInPart = 11092,
    kIdsLayoutPlaceOnPaper = 11093,
    kIdsLayoutPlaceOnItsPaper = 11094,
};

// Which drawings the chooser offers: part drawings to place; papers and
// their layouts to change.
constexpr std::uint32_t kPlaceableDrawings = 2;
constexpr std::uint32_t kLayoutDrawings = 5;
constexpr double kLayoutPointTolerance = 1e-7;
constexpr ColorRef kLayoutOutlineColor = 0x00FF00;

// The user switches between the part drawing's tab and the paper's while
// the command runs: what was given stays.
std::unique_ptr<CommandParameter> MakeLayoutRow(ParameterItemBase& item, int id, unsigned nameId,
                                                unsigned descriptionId) {
    item.SetResetOnDrawingChange(false);
    return CommandBase::MakeSingleItemParameter(item, id, nameId, descriptionId);
}

// Builds the row for one region item. CreateParameters and FitRegionParameters both use it, so a
// row that returns after a change of shape is set up as at the start. Only the five region ids
// belong here, as the default case turns any other id into a radius row.
std::unique_ptr<CommandParameter> MakeRegionRow(int id) {
    switch (id) {
        case PartLayout2dCommand::kFirstCorner: {
            PointParameterItem corner;
            return MakeLayoutRow(corner, id, kIdsLayoutFirstCorner, kIdsLayoutFirstCornerHelp);
        }
        case PartLayout2dCommand::kSecondCorner: {
            PointParameterItem corner;
            return MakeLayoutRow(corner, id, kIdsLayoutSecondCorner, kIdsLayoutSecondCornerHelp);
        }
        case PartLayout2dCommand::kPolygon: {
            PointArrayParameterItem points;
            return MakeLayoutRow(points, id, kIdsLayoutPolygon, kIdsLayoutPolygonHelp);
        }
        case PartLayout2dCommand::kCentre: {
            PointParameterItem centre;
            return MakeLayoutRow(centre, id, kIdsLayoutCentre, kIdsLayoutCentreHelp);
        }
        default: {
            // The radius may be given as a length or as a point, with the centre as its base
            // point; GetRegionOutline later has Circle2dCommand::RadiusOf turn either into a
            // number.
            MultiParameterItem radius;
            radius.SetAcceptedKinds(kMultiAcceptPoint | kMultiAcceptLength);
            radius.SetBasePointItemId(PartLayout2dCommand::kCentre);
            return MakeLayoutRow(radius, id, kIdsLayoutRadius, kIdsLayoutRadiusHelp);
        }
    }
}

// M: the rotation by degrees after the scaling by (sx, sy).
TqGePnt2d MapLayoutVector(const TqGePnt2d& point, double sx, double sy, double degrees) {
    // Scaling comes first and the turn second, and with unequal factors the order matters. For (2,
    // 1) with both factors 2 and 90 degrees, the scaled point (4, 2) becomes (-2, 4).
    const double x = point.X() * sx;
    const double y = point.Y() * sy;
    if (degrees == 0.0) {
        return TqGePnt2d(x, y);
    }
    const double radians = degrees * M_PI / 180.0;
    return TqGePnt2d(x * std::cos(radians) - y * std::sin(radians),
                     x * std::sin(radians) + y * std::cos(radians));
}

void StyleOutline(Feature2dBase& outline) {
    outline.SetColorNo(-1);
    outline.SetColor(kLayoutOutlineColor);
    outline.SetLineTypeNo(1);
    outline.SetLineWidthNo(-1);
    outline.SetLineWidth(0.0);
}

}  // namespace

PartLayout2dCommand::PartLayout2dCommand() {
    SetEndMode(kEndModeEnd);
    SetHistoryVersion(3, 30);
}

bool PartLayout2dCommand::IsChange() const {
    return GetIdentifier() == QLatin1String("Talwick.Settings.ChangeLayout");
}

// Writes each factor as a ratio with 1 on the smaller side: 2.5 becomes 2.5 to 1, 0.25 becomes 1
// to 4, and 1 stays 1 to 1. It expects factors above zero, since those up to 1 are divided into 1.
// The third argument to SetScale is 1 when the two axes differ. Place takes a return of 0 as a
// refusal.
int PartLayout2dCommand::SetLayoutScale(PartDrawingLayout& layout, double sx, double sy) {
    const auto ratio = [](double s, double& numerator, double& denominator) {
        numerator = s > 1.0 ? s : 1.0;
        denominator = s > 1.0 ? 1.0 : 1.0 / s;
    };
    double nx = 1.0;
    double dx = 1.0;
    double ny = 1.0;
    double dy = 1.0;
    ratio(sx, nx, dx);
    ratio(sy, ny, dy);
    return layout.SetScale(nx, dx, sx != sy ? 1 : 0, ny, dy);
}

// The rows start in the order drawing, region shape, two corners, scale, angle, placement. Later
// code finds them by item id rather than by a fixed index, because the region rows between shape
// and scale change in number.
void PartLayout2dCommand::CreateParameters() {
    DrawingParameterItem drawing;
    drawing.SetDrawingKinds(IsChange() ? kLayoutDrawings : kPlaceableDrawings);
    if (IsChange()) {
        // The starter fills it: the layout is never asked for.
        drawing.SetEditable(false);
    }
    AddParameterRow(
        MakeLayoutRow(drawing, kDrawing, IsChange() ? kIdsLayoutLayout : kIdsLayoutPartDrawing, 0));
    ListParameterItem region;
    region.SetOptionsFromResource(kIdsLayoutRegionOptions);
    region.SetDefaultIndex(kRegionRectangle);
    region.SetSelectedIndex(kRegionRectangle);
    // The chosen shape is kept between runs, so it can differ from the rectangle whose corner rows
    // are added here; OnBegin then fits the rows to it.
    region.SetKeepMode(kKeepAlways);
    AddParameterRow(MakeLayoutRow(region, kRegionShape, kIdsLayoutRegion, 0));
    AddParameterRow(MakeRegionRow(kFirstCorner));
    AddParameterRow(MakeRegionRow(kSecondCorner));
    ScaleParameterItem scale;
    scale.SetDefaultValue(1.0, 1.0);
    scale.SetHistoryEnabled(true);
    AddParameterRow(MakeLayoutRow(scale, kScale, kIdsLayoutScale, kIdsLayoutScaleHelp));
    AngleParameterItem angle;
    angle.SetDefaultValue(0.0);
    angle.SetHistoryEnabled(true);
    AddParameterRow(MakeLayoutRow(angle, kAngle, kIdsLayoutAngle, kIdsLayoutAngleHelp));
    PointParameterItem placement;
    AddParameterRow(
        MakeLayoutRow(placement, kPlacement, kIdsLayoutPlacement, kIdsLayoutPlacementHelp));
}

int PartLayout2dCommand::GetRegionShape() const {
    const auto* list = dynamic_cast<const ListParameterItem*>(FindItemById(kRegionShape));
    return list != nullptr ? list->GetSelectedIndex() : -1;
}

// Removes the rows of the other shapes first and then inserts the missing ones right below the
// shape row. The region rows lie below that row, so removing them leaves its index valid. With the
// shape at index 1, a change from rectangle to circle takes out the corners at 2 and 3 and puts
// centre and radius there. The default branch leaves no region rows.
void PartLayout2dCommand::FitRegionParameters(int shape, int row) {
    const auto remove = [this](int id) {
        const int index = FindParameterIndexByItemId(id);
        if (index >= 0) {
            RemoveParameterRow(index);
        }
    };
    const auto insert = [this, row](std::initializer_list<int> ids) {
        // Testing the first id is enough, because the rows of one shape are added and removed
        // together. The early return keeps values already given when the same shape is chosen
        // again.
        if (FindParameterIndexByItemId(*ids.begin()) >= 0) {
            return;
        }
        int at = row + 1;
        for (const int id : ids) {
            InsertParameterRow(at++, MakeRegionRow(id));
        }
    };
    switch (shape) {
        case kRegionRectangle:
            for (const int id : {kCentre, kRadius, kPolygon}) {
                remove(id);
            }
            insert({kFirstCorner, kSecondCorner});
            break;
        case kRegionPolygon:
            for (const int id : {kFirstCorner, kSecondCorner, kCentre, kRadius}) {
                remove(id);
            }
            insert({kPolygon});
            break;
        case kRegionCircle:
            for (const int id : {kFirstCorner, kSecondCorner, kPolygon}) {
                remove(id);
            }
            insert({kCentre, kRadius});
            break;
        default:
            for (const int id : {kFirstCorner, kSecondCorner, kPolygon, kCentre, kRadius}) {
                remove(id);
            }
            break;
    }
}

bool PartLayout2dCommand::OnBegin() {
    // The paper belongs to a placement given in this run, so an id from an earlier run must not
    // reach Place.
    m_targetPaperId = kNoRecord;
    if (auto* drawing = dynamic_cast<DrawingParameterItem*>(FindItemById(kDrawing))) {
        drawing->SetDocument(GetManager() != nullptr ? GetManager()->GetDocument() : nullptr);
    }
    // The remembered shape brings its rows with it.
    FitRegionParameters(GetRegionShape(), FindParameterIndexByItemId(kRegionShape));
    return true;
}

// True means that a drawing was found; layout may still be null, so callers that change a layout
// test it separately. Both outputs are cleared first and stay null if the item is missing.
bool PartLayout2dCommand::GetDrawingValue(DrawingFeatureBase*& drawing,
                                          PartDrawingLayout*& layout) const {
    const auto* item = dynamic_cast<const DrawingParameterItem*>(FindItemById(kDrawing));
    drawing = nullptr;
    layout = nullptr;
    return item != nullptr && item->GetValue(drawing, layout) && drawing != nullptr;
}

bool PartLayout2dCommand::ValidateItem(int /*parameterIndex*/, const ParameterItemBase& item) {
    CommandManager* manager = GetManager();
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* layout = nullptr;
    const bool hasDrawing = GetDrawingValue(drawing, layout);
    switch (item.GetId()) {
        case kFirstCorner:
        case kSecondCorner:
        case kCentre:
        case kPolygon:
            // Region points are coordinates of the part drawing and mean nothing in another one,
            // so they pass only while that drawing is active. With no drawing chosen or no view
            // there is nothing to compare, and the item passes.
            if (item.IsEmpty() || !hasDrawing ||
                (view != nullptr && view->GetActiveDrawingFeature() == drawing)) {
                return true;
            }
            CommandManager::ShowMessageBox(LoadResString(kIdsLayoutRegionInPart),
                                           platform::mb::kOk);
            return false;
        case kPlacement: {
            // Emptying the point also forgets its paper, so the two stay in step.
            if (item.IsEmpty()) {
                m_targetPaperId = kNoRecord;
                return true;
            }
            const DrawingFeatureBase* shown = view != nullptr ? view->GetDrawingFeature() : nullptr;
            const bool onPaper = shown != nullptr && shown->IsPaperFeature();
            // A new layout may go on whichever paper is shown, while a changed one has to stay on
            // the paper it already belongs to. Place reads the id kept here instead of asking the
            // view again.
            if (!IsChange()) {
                if (onPaper) {
                    m_targetPaperId = shown->GetDrawingID();
                    return true;
                }
                CommandManager::ShowMessageBox(LoadResString(kIdsLayoutPlaceOnPaper),
                                               platform::mb::kOk);
                return false;
            }
            if (!hasDrawing || layout == nullptr) {
                return false;
            }
            if (onPaper && shown->GetDrawingID() == layout->GetPaperID()) {
                m_targetPaperId = shown->GetDrawingID();
                return true;
            }
            CommandManager::ShowMessageBox(LoadResString(kIdsLayoutPlaceOnItsPaper),
                                           platform::mb::kOk);
            return false;
        }
        default:
            return true;
    }
}

// Reads the region of the chosen shape. With live set, items not yet given are filled from the
// cursor; otherwise they must all be stored. Rectangle and polygon fill outline as a closed ring,
// while the circle leaves it empty and fills centre and radius. Reference is the point that will
// be put on the placement point: the rectangle's middle, the polygon's centroid or the circle's
// centre. On false the outputs must not be used.
bool PartLayout2dCommand::GetRegionOutline(bool live, TqArrayOfGePnt2d& outline, TqGePnt2d& centre,
                                           double& radius, TqGePnt2d& reference) const {
    outline.Clear();
    radius = 0.0;
    switch (GetRegionShape()) {
        case kRegionRectangle: {
            PointParameterItem first;
            PointParameterItem second;
            TqGePnt2d a;
            TqGePnt2d b;
            if (live) {
                if (!GetParameterValueById(kFirstCorner, first) ||
                    !GetParameterValueById(kSecondCorner, second)) {
                    return false;
                }
            } else {
                const auto* f = dynamic_cast<const PointParameterItem*>(FindItemById(kFirstCorner));
                const auto* s =
                    dynamic_cast<const PointParameterItem*>(FindItemById(kSecondCorner));
                if (f == nullptr || s == nullptr) {
                    return false;
                }
                first.Copy(*f);
                second.Copy(*s);
            }
            if (!first.GetValue(a) || !second.GetValue(b)) {
                return false;
            }
            // Corners (0, 0) and (4, 2) give the ring (0, 0), (4, 0), (4, 2), (0, 2), (0, 0) with
            // the reference (2, 1). The given corners sit at indices 0 and 2, where DrawPreview
            // and Place look for them.
            outline.Add(a);
            outline.Add(TqGePnt2d(b.X(), a.Y()));
            outline.Add(b);
            outline.Add(TqGePnt2d(a.X(), b.Y()));
            outline.Add(a);
            reference = TqGePnt2d((a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0);
            return true;
        }
        case kRegionPolygon: {
            PointArrayParameterItem points;
            if (live) {
                if (!GetParameterValueById(kPolygon, points)) {
                    return false;
                }
            } else if (const auto* p =
                           dynamic_cast<const PointArrayParameterItem*>(FindItemById(kPolygon))) {
                points.Copy(*p);
            } else {
                return false;
            }
            if (!points.GetPoints(outline) || outline.Length() < 2) {
                return false;
            }
            // Closes the ring unless the last point already meets the first. Three distinct points
            // thus become four entries, which is the least Place accepts.
            if (!outline[outline.Length() - 1].IsEqual(outline[0], kLayoutPointTolerance)) {
                outline.Add(outline[0]);
            }
            return MeasureTool::GetPolygonCentroid(outline, reference) != 0;
        }
        case kRegionCircle: {
            PointParameterItem centreItem;
            MultiParameterItem size;
            if (live) {
                if (!GetParameterValueById(kCentre, centreItem) ||
                    !GetParameterValueById(kRadius, size)) {
                    return false;
                }
            } else {
                const auto* c = dynamic_cast<const PointParameterItem*>(FindItemById(kCentre));
                const auto* r = dynamic_cast<const MultiParameterItem*>(FindItemById(kRadius));
                if (c == nullptr || r == nullptr) {
                    return false;
                }
                centreItem.Copy(*c);
                size.Copy(*r);
            }
            if (!centreItem.GetValue(centre) || !Circle2dCommand::RadiusOf(size, centre, radius)) {
                return false;
            }
            reference = centre;
            return true;
        }
        default:
            return false;
    }
}

void PartLayout2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                      const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {
    CommandManager* manager = GetManager();
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* itemLayout = nullptr;
    if (view == nullptr || !GetDrawingValue(drawing, itemLayout)) {
        return;
    }
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    if (shown == nullptr) {
        return;
    }
    const bool onPaper = shown->IsPaperFeature();
    // In a tab that is no paper, only the chosen part drawing can show the region; its points
    // would not fit the coordinates of another drawing.
    if (!onPaper && shown != drawing) {
        return;
    }
    const PartDrawingLayout* layout =
        onPaper ? shown->FindPartLayoutByDrawingID(drawing->GetDrawingID()) : nullptr;
    TqArrayOfGePnt2d points;
    TqGePnt2d centre;
    double radius = 0.0;
    TqGePnt2d reference;
    if (!GetRegionOutline(true, points, centre, radius, reference)) {
        return;
    }
    std::unique_ptr<Feature2dBase> outline;
    if (GetRegionShape() == kRegionCircle) {
        // The negated test also stops a radius that is not a number.
        if (!(radius > kLayoutPointTolerance)) {
            return;
        }
        outline = FeatureCreator::CreateCircleFeature(centre, radius);
    } else {
        if (GetRegionShape() == kRegionRectangle &&
            points[0].IsEqual(points[2], kLayoutPointTolerance)) {
            return;
        }
        auto polyline = std::make_unique<Polyline2dFeature>();
        if (polyline->SetPointArray(points) == 0) {
            return;
        }
        outline = std::move(polyline);
    }
    if (outline == nullptr) {
        return;
    }
    StyleOutline(*outline);
    PartDrawingLayout* active = view->GetActiveLayout();
    if (onPaper) {
        // The region as the layout will show it: in world coordinates, then
        // in the active layout's.
        const bool complete = GetRegionOutline(false, points, centre, radius, reference);
        // Asking again without the cursor tells whether the region is fully given. Until then the
        // outline shows the region still being drawn; afterwards it follows the placement point.
        if (complete) {
            ScaleParameterItem scale;
            AngleParameterItem angle;
            PointParameterItem placement;
            double sx = 1.0;
            double sy = 1.0;
            double degrees = 0.0;
            TqGePnt2d at;
            if (GetParameterValueById(kScale, scale)) {
                scale.GetValue(sx, sy);
            }
            if (GetParameterValueById(kAngle, angle)) {
                angle.GetValue(degrees);
            }
            if (!GetParameterValueById(kPlacement, placement) || !placement.GetValue(at)) {
                return;
            }
            if (active != nullptr) {
                active->ConvertPointLocalToWorld(at);
            }
            // Carries the region's reference point onto the placement point, with the scale and
            // turn applied, which is the position Place reaches by shifting the layout's origin.
            const TransformFeature map(reference, sx, sy, sx, degrees, at);
            if (!map.Transform(*outline)) {
                return;
            }
        } else if (layout != nullptr && layout != active) {
            if (!layout->ConvertFeatureLocalToWorld(*outline)) {
                return;
            }
        } else {
            // Here the outline is already in the active layout's coordinates, or the paper has no
            // layout of the drawing to convert through, so it must not go through the conversion
            // from world coordinates below.
            DrawRubberbandFeature(*outline);
            return;
        }
        if (active != nullptr && !active->ConvertFeatureWorldToLocal(*outline)) {
            return;
        }
    }
    DrawRubberbandFeature(*outline);
}

// Goes on to Place once shape, scale, angle and placement are filled and a drawing is chosen.
// Missing region items are not looked for here: Place asks GetRegionOutline for them and returns
// kExecuteMoreInput if one is absent.
int PartLayout2dCommand::Execute(int parameterIndex) {
    const int itemId = GetCurrentItemId(parameterIndex);
    if (itemId == kRegionShape) {
        FitRegionParameters(GetRegionShape(), parameterIndex);
        return kExecuteMoreInput;
    }
    if (itemId == kFirstCorner || itemId == kSecondCorner) {
        // Corners in one line span no region.
        const auto* first = dynamic_cast<const PointParameterItem*>(FindItemById(kFirstCorner));
        const auto* second = dynamic_cast<const PointParameterItem*>(FindItemById(kSecondCorner));
        TqGePnt2d a;
        TqGePnt2d b;
        // One equal coordinate is enough to refuse: (0, 0) and (5, 0) enclose no area although the
        // points lie apart.
        if (first != nullptr && second != nullptr && first->GetValue(a) && second->GetValue(b) &&
            (std::fabs(a.X() - b.X()) <= kLayoutPointTolerance ||
             std::fabs(a.Y() - b.Y()) <= kLayoutPointTolerance)) {
            return kExecuteRejected;
        }
    }
    CommandManager* manager = GetManager();
    DrawingFeatureBase* drawing = nullptr;
    PartDrawingLayout* layout = nullptr;
    const bool hasDrawing = GetDrawingValue(drawing, layout);
    // Without a region there is nothing to pick in the part drawing, so the tab stays as it is.
    if (itemId == kDrawing && GetRegionShape() != kRegionNone) {
        if (!hasDrawing) {
            return kExecuteMoreInput;
        }
        // The region is drawn in the part drawing's own tab.
        if (CommandNotifyTarget* target = manager->GetNotifyTarget()) {
            target->ActivateDrawingTab(drawing);
        }
        manager->SetCurrentParameter(this, parameterIndex);
    }
    for (const int id : {kRegionShape, kScale, kAngle, kPlacement}) {
        const int index = FindParameterIndexByItemId(id);
        if (index < 0 || IsParameterEmpty(index)) {
            return kExecuteMoreInput;
        }
    }
    if (!hasDrawing || (IsChange() && layout == nullptr)) {
        return kExecuteMoreInput;
    }
    return Place(*drawing, IsChange() ? layout : nullptr);
}

// Builds the layout in a local object and opens the undo operation only after scale and region
// have been accepted, so a rejected value leaves no undo step behind. A null changed means a new
// layout.
int PartLayout2dCommand::Place(DrawingFeatureBase& drawing, const PartDrawingLayout* changed) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager->GetDocument();
    const Draw2dView* view = manager->GetView();
    DrawingFeatureBase* paper =
        document != nullptr ? document->ChangeDrawingFeature(m_targetPaperId) : nullptr;
    if (paper == nullptr) {
        return kExecuteDoneRestart;
    }
    TqGePnt2d placement;
    double sx = 1.0;
    double sy = 1.0;
    double degrees = 0.0;
    const auto* placementItem = dynamic_cast<const PointParameterItem*>(FindItemById(kPlacement));
    const auto* scaleItem = dynamic_cast<const ScaleParameterItem*>(FindItemById(kScale));
    const auto* angleItem = dynamic_cast<const AngleParameterItem*>(FindItemById(kAngle));
    if (placementItem == nullptr || scaleItem == nullptr || angleItem == nullptr ||
        !placementItem->GetValue(placement) || !scaleItem->GetValue(sx, sy) ||
        !angleItem->GetValue(degrees)) {
        return kExecuteMoreInput;
    }
    // The point is in the active layout's coordinates unless the paper itself is active, and the
    // origin computed from it below needs world coordinates.
    if (view != nullptr && document->GetActiveDrawingFeature() != paper) {
        if (const PartDrawingLayout* active = view->GetActiveLayout()) {
            active->ConvertPointLocalToWorld(placement);
        }
    }
    PartDrawingLayout placed;
    if (changed == nullptr) {
        placed.SetDrawingID(drawing.GetDrawingID());
        placed.SetPaperID(paper->GetDrawingID());
        if (const auto* sheet = dynamic_cast<const Paper2dFeature*>(paper)) {
            placed.SetLayoutName(sheet->GetNewPartLayoutName(drawing.GetDrawingName()));
        }
    } else {
        placed = *changed;
    }
    // The stored scale is compared so that an unchanged one keeps its own numerator and
    // denominator: a ratio of 2 to 4 would otherwise be rewritten as 1 to 2. The zeros lead to a
    // write when no stored layout is found.
    double oldX = 0.0;
    double oldY = 0.0;
    if (changed != nullptr) {
        if (const PartDrawingLayout* stored = document->GetPartLayoutByID(changed->GetLayoutID())) {
            stored->GetScale(oldX, oldY);
        }
    }
    if (changed == nullptr || oldX != sx || oldY != sy) {
        if (SetLayoutScale(placed, sx, sy) == 0) {
            return kExecuteRejected;
        }
    }
    placed.SetAngle(degrees);

    // Without a region shape a change keeps the layout's region, and the
    // drawing's origin lands on the placement point.
    const int shape = GetRegionShape();
    if (shape != kRegionNone) {
        TqArrayOfGePnt2d points;
        TqGePnt2d centre;
        double radius = 0.0;
        TqGePnt2d reference;
        if (!GetRegionOutline(false, points, centre, radius, reference)) {
            return kExecuteMoreInput;
        }
        int done = 0;
        switch (shape) {
            case kRegionRectangle:
                done = !points[0].IsEqual(points[2], kLayoutPointTolerance) &&
                       placed.SetRectangleRegion(points[0], points[2]);
                break;
            case kRegionPolygon:
                if (points.Length() <= 3) {
                    return kExecuteMoreInput;
                }
                done = placed.SetPolygonRegion(points);
                break;
            default:
                done = placed.SetCircleRegion(centre, radius);
                break;
        }
        if (done == 0) {
            return kExecuteRejected;
        }
        // The origin is chosen so that the mapped reference point falls on the placement point.
        // With reference (2, 1), both factors 2, 90 degrees and placement (10, 10), the mapped
        // vector is (-2, 4) and the origin becomes (12, 6).
        const TqGePnt2d moved = MapLayoutVector(reference, sx, sy, degrees);
        placement = TqGePnt2d(placement.X() - moved.X(), placement.Y() - moved.Y());
    }
    placed.SetOrigin(placement);

    RecordId layoutId = kNoRecord;
    document->BeginUndoOperation();
    // A new layout is added with the order of the paper's own layout and then activated; a changed
    // one is written back under the id it already has. If the document refuses, layoutId stays
    // kNoRecord, and the command restarts once the undo operation is closed.
    if (changed == nullptr) {
        layoutId = document->AddPartLayout(
            placed, paper->GetPartLayoutOrder(paper->GetSelfPartLayoutID()), 1);
        if (layoutId != kNoRecord) {
            document->ActivateDrawingFeature(paper->GetDrawingID(), layoutId, 1);
        }
    } else if (document->SetPartLayout(placed, 1) != 0) {
        layoutId = placed.GetLayoutID();
    }
    document->EndUndoOperation();
    if (layoutId == kNoRecord) {
        return kExecuteDoneRestart;
    }
    // The target is given the document's own layout, looked up by id, because placed is a local
    // that ends with this method.
    if (CommandNotifyTarget* target = manager->GetNotifyTarget()) {
        target->ShowNewPartLayout(document, &drawing, document->GetPartLayoutByID(layoutId));
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
