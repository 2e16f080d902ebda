/*
 * Draws a bounded parallel to a line, polyline segment, circle or arc. The input rows are base,
 * offset, side point, start and end; the side row exists only while the offset is a distance, so
 * the rows after it shift by one. Choosing a base, by pick or preselection, goes through
 * FitBoundsTo, which swaps the bound rows between a straight and a circular form and tracks that
 * form in m_startForm and m_endForm. BuildFeature turns the rows into a feature for both Execute
 * and DrawPreview, the latter reading live values. Until a bound is given, the preview shows an
 * unbounded guide instead.
 */
#include "commands/shape/ParallelLine2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureOffsetting.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeature = 10715,
    kIdsDistance = 10762,
    kIdsThroughPoint = 10722,
    kIdsSidePoint = 10726,
    kIdsStartPoint = 10720,
    kIdsStartAngle = 10711,
    kIdsEndPoint = 10721,
    kIdsEndAngle = 10712,
    kIdsLength = 10714,
    kIdsStartPointHelp = 10448,
    kIdsEndPointHelp = 11049,
    kIdsBaseHelp = 49490,
    kIdsDistanceHelp = 49491,
    kIdsThroughPointHelp = 49492,
    kIdsSidePointHelp = 49493,
    kIdsStartAngleHelp = 49494,
    kIdsStartFeatureHelp = 49495,
    kIdsEndAngleHelp = 49496,
    kIdsLengthHelp = 49497,
    kIdsEndFeatureHelp = 49498,
};

// Lines, polylines, circles, arcs, endless and half lines, with the
// filter's group and component bits.
constexpr std::uint32_t kBaseMask = 0x1800C1E;
// Every curve kind, with the same two bits.
constexpr std::uint32_t kBoundMask = 0x1800DFE;
constexpr int kShapeModeSinglePick = 4;
// Below this, points count as coincident, a distance counts as zero and a guide circle has no
// usable radius.
constexpr double kPointTolerance = 1e-7;

// Decides the form of the bound rows: circular bases offer angles, the others a length for the
// end.
bool IsCircular(int kind) {
    return kind == kFeatureCircle || kind == kFeatureArc;
}

FeatureParameterItem PickItem(std::uint32_t mask) {
    FeatureParameterItem item;
    item.SetFeatureTypeMask(mask);
    item.SetPickOption(true);
    return item;
}

// Shared by CreateParameters and CanChangeItem, so that a side row put back later equals the first
// one.
std::unique_ptr<CommandParameter> SidePointParameter() {
    PointParameterItem side;
    return CommandBase::MakeSingleItemParameter(side, ParallelLine2dCommand::kSidePoint,
                                                kIdsSidePoint, kIdsSidePointHelp);
}

// Keeps the user's alternative when a row is rebuilt, and falls back to the point if the new row
// lacks it. Negative ids are tested before the cast, since -1 would otherwise become 65535.
void SelectOrPoint(CommandParameter& parameter, int selectId, int pointId) {
    if (selectId < 0 || !parameter.SelectItemById(static_cast<std::uint16_t>(selectId))) {
        parameter.SelectItemById(static_cast<std::uint16_t>(pointId));
    }
}

// The value of an item: as given, or (live) what a preview shows for it,
// the cursor standing in for an empty point or feature.
template <typename Item>
bool ReadValue(const CommandBase& command, bool live, int id, Item& out) {
    if (live) {
        return command.GetParameterValueById(id, out);
    }
    // Outside a preview an empty item counts as missing, and out is left as it was.
    const ParameterItemBase* item = command.FindItemById(id);
    if (item == nullptr || item->IsEmpty()) {
        return false;
    }
    out.Copy(*item);
    return true;
}

bool ReadPoint(const CommandBase& command, bool live, int id, TqGePnt2d& point) {
    PointParameterItem value;
    return ReadValue(command, live, id, value) && command.GetItemPoint(&value, point, 1);
}

// The caller supplies the item, so one function reads both lengths and angles through their common
// DoubleParameterItem base.
bool ReadNumber(const CommandBase& command, bool live, int id, DoubleParameterItem& value,
                double& number) {
    return ReadValue(command, live, id, value) && value.GetValue(number);
}

}  // namespace

ParallelLine2dCommand::ParallelLine2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// These kinds should stay in step with kBaseMask: TakePreselection tests the feature again against
// the base item's own mask, so a kind added only here would be turned down there.
int ParallelLine2dCommand::IsValidSelection(const QString& /*identifier*/,
                                            Draw2dDocument* document) {
    static constexpr int kKinds[] = {kFeatureLine, kFeaturePolyline,     kFeatureCircle,
                                     kFeatureArc,  kFeatureInfiniteLine, kFeatureSemiInfiniteLine};
    return SelectionTests::IsSinglePointPickOf(document, 1, kKinds) ? 1 : 0;
}

// The order of the rows is fixed, because the other methods address them by index: base 0, offset
// 1, then the side point if there is one, start and end.
void ParallelLine2dCommand::CreateParameters() {
    FeatureParameterItem base = PickItem(kBaseMask);
    base.SetFromPreselection(true);
    AddSingleItemParameter(base, kBase, kIdsFeature, kIdsBaseHelp);

    auto offset = std::make_unique<CommandParameter>();
    LengthParameterItem distance;
    // The distance stays for the next parallel.
    distance.SetKeepMode(kKeepWhileRunning);
    AddAlternative(*offset, distance, kDistance, kIdsDistance, kIdsDistanceHelp);
    PointParameterItem through;
    AddAlternative(*offset, through, kThroughPoint, kIdsThroughPoint, kIdsThroughPointHelp);
    AddParameter(offset);

    // Belongs to the distance alternative. With this row present the start is row 3 and the end
    // row 4, as StartParameterIndex reckons.
    std::unique_ptr<CommandParameter> side = SidePointParameter();
    AddParameter(side);
    std::unique_ptr<CommandParameter> start = BuildStartParameter(false, -1);
    AddParameter(start);
    std::unique_ptr<CommandParameter> end = BuildEndParameter(false, -1);
    AddParameter(end);
}

// Makes the start row without inserting it; the angle is offered for circular bases only. It
// records the form in m_startForm at once, so a caller has to put the row in place or FitBoundsTo
// would compare against a row that is not there.
std::unique_ptr<CommandParameter> ParallelLine2dCommand::BuildStartParameter(bool circular,
                                                                             int selectId) {
    auto parameter = std::make_unique<CommandParameter>();
    PointParameterItem point;
    AddAlternative(*parameter, point, kStartPoint, kIdsStartPoint, kIdsStartPointHelp);
    if (circular) {
        AngleParameterItem angle;
        AddAlternative(*parameter, angle, kStartAngle, kIdsStartAngle, kIdsStartAngleHelp);
    }
    FeatureParameterItem feature = PickItem(kBoundMask);
    AddAlternative(*parameter, feature, kStartFeature, kIdsFeature, kIdsStartFeatureHelp);
    SelectOrPoint(*parameter, selectId, kStartPoint);
    m_startForm = circular ? 1 : 0;
    return parameter;
}

// Counterpart of BuildStartParameter, with one difference: a straight base gets a length here,
// where the start row offers just a point or a feature. The same duty to insert the row holds for
// m_endForm.
std::unique_ptr<CommandParameter> ParallelLine2dCommand::BuildEndParameter(bool circular,
                                                                           int selectId) {
    auto parameter = std::make_unique<CommandParameter>();
    PointParameterItem point;
    AddAlternative(*parameter, point, kEndPoint, kIdsEndPoint, kIdsEndPointHelp);
    if (circular) {
        AngleParameterItem angle;
        AddAlternative(*parameter, angle, kEndAngle, kIdsEndAngle, kIdsEndAngleHelp);
    } else {
        LengthParameterItem length;
        AddAlternative(*parameter, length, kLength, kIdsLength, kIdsLengthHelp);
    }
    FeatureParameterItem feature = PickItem(kBoundMask);
    AddAlternative(*parameter, feature, kEndFeature, kIdsFeature, kIdsEndFeatureHelp);
    SelectOrPoint(*parameter, selectId, kEndPoint);
    m_endForm = circular ? 1 : 0;
    return parameter;
}

// A distance needs the side point in row 2, which pushes the start to row 3; a through point
// settles the side by itself, so the start is row 2. The end row follows directly in both cases.
int ParallelLine2dCommand::StartParameterIndex() const {
    return GetCurrentItemId(1) == kDistance ? 3 : 2;
}

// Rebuilds both bound rows when their form differs from the base's. The early return matters: new
// rows start without the values entered before, so changing from one line to another must not
// rebuild them. Only the chosen alternative is carried over. If the end was set to kLength and the
// base becomes a circle, the new row has no such id and SelectOrPoint takes kEndPoint.
void ParallelLine2dCommand::FitBoundsTo(bool circular) {
    const int form = circular ? 1 : 0;
    if (m_startForm == form && m_endForm == form) {
        return;
    }
    const int start = StartParameterIndex();
    // Read before the removal, after which this index would refer to the following row.
    const int startId = GetCurrentItemId(start);
    RemoveParameterRow(start);
    InsertParameterRow(start, BuildStartParameter(circular, startId));
    // The start row is back in place, so the end is at start + 1 again.
    const int endId = GetCurrentItemId(start + 1);
    RemoveParameterRow(start + 1);
    InsertParameterRow(start + 1, BuildEndParameter(circular, endId));
}

// Looks up the document's own feature, which stays owned by the document; ReadPicked is the one
// that yields a converted feature for building. Null without a manager or document, or when the
// item holds no feature.
const Feature2dBase* ParallelLine2dCommand::StoredFeature(const FeatureParameterItem& item) const {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    FeatureLayout layout;
    if (document == nullptr || !item.GetFeature(layout)) {
        return nullptr;
    }
    return document->GetFeature(layout.GetFeatureRecord());
}

// Fills the base row from the current selection, which has to be one group made by a single pick.
// The pick point goes in with the feature because it tells later which segment of a polyline is
// meant. On false the bound rows are untouched.
bool ParallelLine2dCommand::TakePreselection(Draw2dDocument* document) {
    auto* base = dynamic_cast<FeatureParameterItem*>(FindItemById(kBase));
    const SelectionManager* selection =
        document != nullptr ? document->GetSelectionManager() : nullptr;
    if (base == nullptr || selection == nullptr || selection->GetSelectionGroupCount() != 1 ||
        selection->GetSelectionGroupSelectShapeMode(0) != kShapeModeSinglePick) {
        return false;
    }
    std::vector<FeatureLayout> selected;
    selection->GetSelectedFeatureList(selected);
    if (selected.empty()) {
        return false;
    }
    const Feature2dBase* feature = document->GetFeature(selected.front().GetFeatureRecord());
    // A missing feature is passed as kind -1, and the code below relies on that being refused.
    if (!base->IsFeatureTypeAccepted(feature != nullptr ? feature->GetFeatureType() : -1)) {
        return false;
    }
    const TqArrayOfGePnt2d& points = selection->GetSelectionGroupPointList(0);
    if (!base->SetFeature(selected.front(), points.Length() > 0 ? points[0] : TqGePnt2d())) {
        return false;
    }
    // A preselected circle or arc is bounded by angles as a picked one is.
    FitBoundsTo(IsCircular(feature->GetFeatureType()));
    return true;
}

// Accepts every item; what counts is the side effect of fitting the bound rows to a new base. The
// feature is taken from the item passed in, not from the row. If it cannot be found, the rows keep
// their form.
bool ParallelLine2dCommand::ValidateItem(int parameterIndex, const ParameterItemBase& item) {
    if (parameterIndex != 0) {
        return true;
    }
    const auto* picked = dynamic_cast<const FeatureParameterItem*>(&item);
    const Feature2dBase* feature = picked != nullptr ? StoredFeature(*picked) : nullptr;
    if (feature != nullptr) {
        // Compared with the rows' form rather than the old base, so that the
        // rows always fit the base they bound.
        FitBoundsTo(IsCircular(feature->GetFeatureType()));
    }
    return true;
}

// Adds or removes the side row as the offset row changes its alternative. Choosing the current
// alternative again is refused before anything is touched, otherwise a second side row would be
// inserted or the start row removed.
bool ParallelLine2dCommand::CanChangeItem(int parameterIndex, int alternative) {
    if (parameterIndex != 1) {
        return true;
    }
    const CommandParameter* offset = GetParameter(1);
    if (offset->GetCurrentItemIndex() == alternative) {
        return false;
    }
    // The row still holds the old alternative here, so kDistance means the distance is being left:
    // base, distance, side, start, end becomes base, through point, start, end.
    if (GetCurrentItemId(1) == kDistance) {
        RemoveParameterRow(2);
    } else {
        InsertParameterRow(2, SidePointParameter());
    }
    return true;
}

// Yields the picked feature and its pick point, both in local coordinates, so that they can be
// combined with the points read from other rows. The caller owns the feature; local and pick are
// meaningful only with kExecuteDone.
int ParallelLine2dCommand::ReadPicked(const FeatureParameterItem& item,
                                      std::unique_ptr<Feature2dBase>& local,
                                      TqGePnt2d& pick) const {
    FeatureLayout layout;
    TqGePnt2d world;
    if (GetManager() == nullptr || !item.GetFeatureAndPickPoint(layout, world)) {
        return kExecuteRejected;
    }
    // Null without an active view or when the feature is gone: nothing to
    // build from.
    local = ConvertPickedFeature(layout);
    if (local == nullptr || !GetManager()->ConvertPointWorldToLocal(world, pick)) {
        return kExecuteRejected;
    }
    return kExecuteDone;
}

// Builds the parallel from all rows, in the order base, offset, start, end, and stops at the first
// one that gives nothing. When null is returned, result says why: kExecuteMoreInput for a value
// still missing, kExecuteRejected for a pick that cannot be used or a creator that made nothing.
// With live set, cursor values fill the gaps.
std::unique_ptr<Feature2dBase> ParallelLine2dCommand::BuildFeature(bool live, int& result) const {
    using Offset = FeatureCreator::ParallelOffset;
    using Bound = FeatureCreator::ParallelBound;
    result = kExecuteMoreInput;
    FeatureParameterItem baseItem;
    if (!ReadValue(*this, live, kBase, baseItem)) {
        return nullptr;
    }
    std::unique_ptr<Feature2dBase> base;
    TqGePnt2d basePick;
    if ((result = ReadPicked(baseItem, base, basePick)) != kExecuteDone) {
        return nullptr;
    }
    // ReadPicked has left kExecuteDone in result; without this reset an empty row further down
    // would return null and yet report success.
    result = kExecuteMoreInput;
    Offset offset;
    if (GetCurrentItemId(1) == kDistance) {
        LengthParameterItem distanceItem;
        double distance = 0.0;
        TqGePnt2d side;
        if (!ReadNumber(*this, live, kDistance, distanceItem, distance) ||
            !ReadPoint(*this, live, kSidePoint, side)) {
            return nullptr;
        }
        offset = Offset::ByDistance(distance, side);
    } else {
        TqGePnt2d through;
        if (!ReadPoint(*this, live, kThroughPoint, through)) {
            return nullptr;
        }
        offset = Offset::Through(through);
    }

    const int startIndex = StartParameterIndex();
    Bound start;
    // Declared outside the switch because the bound is given only a raw pointer to it, which the
    // creator calls below still use.
    std::unique_ptr<Feature2dBase> startFeature;
    switch (GetCurrentItemId(startIndex)) {
        case kStartPoint: {
            TqGePnt2d point;
            if (!ReadPoint(*this, live, kStartPoint, point)) {
                return nullptr;
            }
            start = Bound::AtPoint(point);
            break;
        }
        case kStartAngle: {
            AngleParameterItem angleItem;
            double angle = 0.0;
            if (!ReadNumber(*this, live, kStartAngle, angleItem, angle)) {
                return nullptr;
            }
            start = Bound::AtAngle(angle);
            break;
        }
        case kStartFeature: {
            FeatureParameterItem featureItem;
            TqGePnt2d pick;
            if (!ReadValue(*this, live, kStartFeature, featureItem)) {
                return nullptr;
            }
            if ((result = ReadPicked(featureItem, startFeature, pick)) != kExecuteDone) {
                return nullptr;
            }
            // Reset for the same reason as after the base: the end row may still be empty.
            result = kExecuteMoreInput;
            start = Bound::AtFeature(startFeature.get(), pick);
            break;
        }
        default:
            return nullptr;
    }

    std::unique_ptr<Feature2dBase> feature;
    switch (GetCurrentItemId(startIndex + 1)) {
        case kEndPoint: {
            TqGePnt2d end;
            if (!ReadPoint(*this, live, kEndPoint, end)) {
                return nullptr;
            }
            // The cursor still on the start point shows nothing yet.
            if (live && start.kind == Bound::kPoint && start.point.IsEqual(end, kPointTolerance)) {
                return nullptr;
            }
            feature = FeatureCreator::CreateParallelFeatureByEndPoint(base.get(), basePick, offset,
                                                                      start, end);
            break;
        }
        case kEndAngle: {
            AngleParameterItem angleItem;
            double angle = 0.0;
            if (!ReadNumber(*this, live, kEndAngle, angleItem, angle)) {
                return nullptr;
            }
            feature = FeatureCreator::CreateParallelFeatureByEndAngle(base.get(), basePick, offset,
                                                                      start, angle);
            break;
        }
        case kLength: {
            LengthParameterItem lengthItem;
            double length = 0.0;
            if (!ReadNumber(*this, live, kLength, lengthItem, length)) {
                return nullptr;
            }
            feature = FeatureCreator::CreateParallelFeatureByLength(base.get(), basePick, offset,
                                                                    start, length);
            break;
        }
        case kEndFeature: {
            FeatureParameterItem featureItem;
            std::unique_ptr<Feature2dBase> endFeature;
            TqGePnt2d pick;
            if (!ReadValue(*this, live, kEndFeature, featureItem)) {
                return nullptr;
            }
            if ((result = ReadPicked(featureItem, endFeature, pick)) != kExecuteDone) {
                return nullptr;
            }
            // The end feature is used up within this call, so unlike the start feature it can live
            // inside its case.
            feature = FeatureCreator::CreateParallelFeatureByEndFeature(
                base.get(), basePick, offset, start, endFeature.get(), pick);
            break;
        }
        default:
            return nullptr;
    }
    // Every value was there, so a null feature now means that the inputs do not give a parallel,
    // not that more are needed.
    result = feature != nullptr ? kExecuteDone : kExecuteRejected;
    return feature;
}

// Ignores which row triggered it and reads all of them afresh, so a missing value anywhere simply
// asks for more input.
int ParallelLine2dCommand::Execute(int) {
    int result = kExecuteMoreInput;
    std::unique_ptr<Feature2dBase> feature = BuildFeature(false, result);
    if (feature == nullptr) {
        return result;
    }
    // A feature the document refuses leaves it unchanged, as a creator
    // that gives none does.
    return AddShapeFeature(std::move(feature), kExecuteRejected);
}

// The cursor arguments go unused, as the live reads already stand in for it. Once the start or the
// end has a value the bounded parallel is drawn; before that, with the base and offset still being
// settled, only the guide is.
void ParallelLine2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                        unsigned) {
    const int startIndex = StartParameterIndex();
    if (!IsParameterEmpty(startIndex) || !IsParameterEmpty(startIndex + 1)) {
        int result = kExecuteMoreInput;
        if (std::unique_ptr<Feature2dBase> feature = BuildFeature(true, result)) {
            DrawFeature(*feature);
        }
        return;
    }
    FeatureParameterItem baseItem;
    std::unique_ptr<Feature2dBase> base;
    TqGePnt2d basePick;
    if (GetParameterValueById(kBase, baseItem) &&
        ReadPicked(baseItem, base, basePick) == kExecuteDone) {
        DrawGuide(*base, basePick);
    }
}

// Draws where the parallel would run, without bounds: a full circle for circles and arcs, an
// endless line for the rest. Draws nothing if the offset has no value yet or the geometry gives no
// result.
void ParallelLine2dCommand::DrawGuide(const Feature2dBase& base, const TqGePnt2d& basePick) {
    const bool byDistance = GetCurrentItemId(1) == kDistance;
    LengthParameterItem distanceItem;
    double distance = 0.0;
    TqGePnt2d point;
    // By distance, point is the side point; otherwise it is the point the parallel passes through.
    // The code below uses it in both senses.
    if (byDistance ? !ReadNumber(*this, true, kDistance, distanceItem, distance) ||
                         !ReadPoint(*this, true, kSidePoint, point)
                   : !ReadPoint(*this, true, kThroughPoint, point)) {
        return;
    }
    const int kind = base.GetFeatureType();
    std::unique_ptr<Feature2dBase> guide;
    if (IsCircular(kind)) {
        const auto& conic = static_cast<const Conic2dFeature&>(base);
        const TqGePnt2d& centre = conic.GetCenterPoint();
        double radius = kind == kFeatureCircle
                            ? static_cast<const Circle2dFeature&>(base).GetRadius()
                            : static_cast<const Arc2dFeature&>(base).GetRadius();
        // Three cases: a real distance is offset towards the side point, a through point sets the
        // radius to its distance from the centre, and a distance near zero keeps the base's
        // radius. For a centre at (0,0) and a through point (9,12) the radius is 15, whatever the
        // base's own radius.
        if (byDistance && std::fabs(distance) >= kPointTolerance) {
            const std::unique_ptr<Circle2dFeature> moved =
                FeatureOffsetting::OffsetCircle(Circle2dFeature(centre, radius), distance, point);
            if (moved == nullptr) {
                return;
            }
            radius = moved->GetRadius();
        } else if (!byDistance) {
            radius = centre.Distance(point);
        }
        // Catches a through point on the centre; the negated comparison refuses NaN as well.
        if (!(radius > kPointTolerance) || !Conic2dFeature::IsValidRadius(radius)) {
            return;
        }
        guide = std::make_unique<Circle2dFeature>(centre, radius);
    } else {
        TqGePnt2d anchor;
        TqGeVec2d direction;
        if (kind == kFeatureLine) {
            const auto& line = static_cast<const Line2dFeature&>(base);
            anchor = line.GetStartPoint();
            direction = line.GetEndPoint() - line.GetStartPoint();
        } else if (kind == kFeaturePolyline) {
            // Only the segment belonging to the pick point gives the direction, since a polyline
            // has no single one.
            const std::unique_ptr<Line2dFeature> segment =
                FeatureCreator::CreateLineFeatureFromPolylineSegment(&base, basePick);
            if (segment == nullptr) {
                return;
            }
            anchor = segment->GetStartPoint();
            direction = segment->GetEndPoint() - segment->GetStartPoint();
        } else if (kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine) {
            // Both kinds are read through their common base class, as point and direction are all
            // that is needed.
            const auto& line = static_cast<const PointDirectionLine2dFeature&>(base);
            anchor = line.GetPoint();
            direction = line.GetDirection().Vec();
        } else {
            return;
        }
        auto line = std::make_unique<InfiniteLine2dFeature>();
        // A through point needs no offsetting: the line is set on it directly with the base's
        // direction. By distance it starts on the base and is moved below. A setter answering 0
        // ends the guide.
        if (line->SetPoint(byDistance ? anchor : point) == 0 ||
            line->SetDirection(direction) == 0) {
            return;
        }
        // A distance near zero skips the offset and shows the line on the base itself.
        if (byDistance && std::fabs(distance) >= kPointTolerance) {
            guide = FeatureOffsetting::OffsetFeature(line.get(), distance, point);
        } else {
            guide = std::move(line);
        }
    }
    if (guide != nullptr) {
        DrawFeature(*guide);
    }
}

// Gives the feature the current attributes and draws it as a rubber band. It changes its argument,
// so callers pass features built for the preview, not the document's own.
void ParallelLine2dCommand::DrawFeature(Feature2dBase& feature) {
    ApplyCurrentAttributes(feature);
    if (feature.GetFeatureType() != kFeatureInfiniteLine) {
        DrawRubberbandFeature(feature);
        return;
    }
    // The rubber band draws half lines; an endless line is two of them.
    const auto& line = static_cast<const InfiniteLine2dFeature&>(feature);
    // Both halves start at the line's point and run opposite ways: a direction of (1,0) gives
    // (1,0) and, turned by pi, (-1,0).
    for (const TqGeDir2d& direction :
         {line.GetDirection(), line.GetDirection().Rotated(std::numbers::pi)}) {
        SemiInfiniteLine2dFeature half(line.GetPoint(), direction);
        // Comes after ApplyCurrentAttributes above, so each half copies from a feature that
        // already has the attributes.
        half.CopyBase(&feature);
        DrawRubberbandFeature(half);
    }
}

}  // namespace QK2Command
