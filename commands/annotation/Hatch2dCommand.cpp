/*
 * Creates a hatch from one of three kinds of outer boundary: a point inside a closed region, a
 * chain of picked features or a drawn polygon. The hollow form also asks for islands, given as
 * points or as chains, and cuts them out of the hatch. CreateParameters lays out the rows, and
 * OnBegin and OnResume lock or unlock the pattern rows according to the document's hatch setting.
 * Execute first lets CheckInput decide whether the input is complete, then reads it, builds the
 * hatch, adds the islands and hands the result to AnnotationBuilder. The row order has to agree
 * with the parameter indices that CheckInput and Execute use.
 */
#include "commands/annotation/Hatch2dCommand.h"

#include "commands/annotation/AnnotationBuilder.h"
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/CommandRegionSearch.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/PointSequenceInput.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "geomtool/TqRegionSearcher.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

// One class serves both commands; the one started under this identifier is the hollow form with
// its extra island row.
constexpr char kHollowHatch[] = "Talwick.Shape.HollowHatch";

enum StringId : unsigned {
    kIdsPatternScale = 10706,
    kIdsPatternAngle = 10707,
    kIdsPickPoint = 10747,
    kIdsBoundaryFeatures = 10796,
    kIdsIslandFeatures = 10797,
    kIdsIslandPoints = 10798,
    kIdsPolygon = 11021,
    kIdsPolygonHelp = 11022,
    kIdsPolygonCrosses = 11023,
    kIdsNoBoundary = 11025,
    kIdsPatternScaleHelp = 49470,
    kIdsPatternAngleHelp = 49471,
    kIdsPickPointHelp = 49472,
    kIdsBoundaryFeaturesHelp = 49473,
    kIdsIslandPointsHelp = 49474,
    kIdsIslandFeaturesHelp = 49475,
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, kind 8 and
// B-splines: what can bound an area.
constexpr std::uint32_t kBoundaryMask = 0x1FE;
// How far the meeting point of the first and the closing edge may lie from the start point and
// still count as that shared vertex.
constexpr double kPointTolerance = 1e-7;
constexpr double kDefaultPatternScale = 10.0;

}  // namespace

// Compares every pair of edges once, so the work grows with the square of the number of points.
// The corners (0,0), (10,10), (10,0), (0,10) fail: edge 0 and edge 2 are no neighbours and meet at
// (5,5). In the order (0,0), (10,0), (10,10), (0,10) edges meet only at shared corners, and the
// polygon passes. An empty list passes as well, so the caller has to check the number of points
// itself.
bool Hatch2dCommand::IsSimplePolygon(const TqArrayOfGePnt2d& points) {
    TqArrayOfGePnt2d ring = points;
    if (ring.IsEmpty()) {
        return true;
    }
    // With the start point repeated at the end, edge i runs from ring[i] to ring[i + 1] for every
    // i, and n points give n edges without any wrapping of indices.
    ring.Add(ring.First());
    const int edges = ring.Length() - 1;
    TqGePnt2d meeting;
    for (int i = 0; i < edges; ++i) {
        for (int j = i + 1; j < edges; ++j) {
            const int met = TqGeometryTool::GetIntersectionPointOnLineLine(
                ring[i], ring[i + 1], ring[j], ring[j + 1], meeting);
            if (met == 0) {
                continue;
            }
            // Edges that run along each other double back, even where they
            // share a vertex.
            if (met == 2) {
                return false;
            }
            // Neighbours meet at their shared vertex, the first and the
            // closing edge at the start point.
            const bool neighbours = j == i + 1;
            // In a polygon of four points this is the pair of edges 0 and 3. Unlike neighbours, it
            // must also meet at the start point to be let through.
            const bool closing = i == 0 && j == edges - 1;
            if (neighbours || (closing && meeting.IsEqual(ring[0], kPointTolerance))) {
                continue;
            }
            return false;
        }
    }
    return true;
}

bool Hatch2dCommand::IsHollow() const {
    return GetIdentifier() == QLatin1String(kHollowHatch);
}

// Without a manager, a document or a setting the answer is no, so the pattern rows are then
// neither waited for nor read.
bool Hatch2dCommand::IsPatternInputRequired() const {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    const HatchSetting* setting = document != nullptr ? document->GetHatchSetting() : nullptr;
    return setting != nullptr && setting->GetHatchType() == Hatch2dFeature::kHatchTypeUser;
}

// The state comes from the setting at the time of the call and is not remembered. It therefore has
// to run again whenever the setting may have changed, while CheckInput and Execute ask
// IsPatternInputRequired on their own.
void Hatch2dCommand::UpdatePatternInput() {
    // Not needed, the rows stay read-only and the manager does not wait for
    // them.
    const bool required = IsPatternInputRequired();
    for (const int id : {kPatternScale, kPatternAngle}) {
        if (ParameterItemBase* item = FindItemById(id)) {
            item->SetEditable(required);
        }
    }
}

// Adds the rows in the order scale, angle, boundary, islands. The island row comes last because
// only the hollow form has it, so the indices of the other rows are the same in both forms.
void Hatch2dCommand::CreateParameters() {
    DoubleParameterItem scale;
    scale.SetValue(kDefaultPatternScale);
    scale.SetDefaultValue(kDefaultPatternScale);
    scale.SetKeepMode(kKeepAlways);
    auto parameter =
        MakeSingleItemParameter(scale, kPatternScale, kIdsPatternScale, kIdsPatternScaleHelp);
    AddParameter(parameter);

    AngleParameterItem angle;
    angle.SetValue(0.0);
    angle.SetDefaultValue(0.0);
    angle.SetHistoryEnabled(true);
    angle.SetKeepMode(kKeepAlways);
    parameter =
        MakeSingleItemParameter(angle, kPatternAngle, kIdsPatternAngle, kIdsPatternAngleHelp);
    AddParameter(parameter);

    // A point inside a region must not jump onto its boundary.
    auto boundary = std::make_unique<CommandParameter>();
    PointParameterItem point;
    point.SetCursorSnap(false);
    // The alternatives of this row are told apart by item id later on. CheckInput and Execute cast
    // the current item by that id, so a new alternative needs its own case in both.
    AddAlternative(*boundary, point, kPickPoint, kIdsPickPoint, kIdsPickPointHelp);
    FeatureSequenceParameterItem chain;
    chain.SetFeatureTypeMask(kBoundaryMask);
    AddAlternative(*boundary, chain, kBoundaryFeatures, kIdsBoundaryFeatures,
                   kIdsBoundaryFeaturesHelp);
    PointArrayParameterItem polygon;
    // The polygon names itself as its base, so relative input of a corner refers to the polygon's
    // own points.
    polygon.SetBasePointItemId(kPolygon);
    AddAlternative(*boundary, polygon, kPolygon, kIdsPolygon, kIdsPolygonHelp);
    AddParameter(boundary);

    if (IsHollow()) {
        auto islands = std::make_unique<CommandParameter>();
        PointArrayParameterItem islandPoints;
        // Snapping is off for the same reason as for the boundary point: an island point has to
        // stay inside its region.
        islandPoints.SetCursorSnap(false);
        AddAlternative(*islands, islandPoints, kIslandPoints, kIdsIslandPoints,
                       kIdsIslandPointsHelp);
        FeatureSequenceListParameterItem islandChains;
        islandChains.SetFeatureTypeMask(kBoundaryMask);
        AddAlternative(*islands, islandChains, kIslandFeatures, kIdsIslandFeatures,
                       kIdsIslandFeaturesHelp);
        AddParameter(islands);
    }
}

bool Hatch2dCommand::OnBegin() {
    UpdatePatternInput();
    return true;
}

bool Hatch2dCommand::OnResume() {
    // A command run on top may have changed the hatch setting.
    UpdatePatternInput();
    if (CommandManager* manager = GetManager()) {
        // Both rows are refreshed, since changing an item's editable state does not redraw the row
        // that shows it.
        for (const int id : {kPatternScale, kPatternAngle}) {
            const int index = FindParameterIndexByItemId(id);
            if (index >= 0) {
                manager->RefreshParameterRow(this, index, true);
            }
        }
    }
    return true;
}

// Looks at the rows from top to bottom and returns at the first one that is not ready, so
// kExecuteDone means the command can go ahead. It changes no input; apart from the warning about a
// crossing polygon it has no visible effect.
int Hatch2dCommand::CheckInput() {
    const bool required = IsPatternInputRequired();
    if (required && (IsParameterEmpty(kScaleParameter) || IsParameterEmpty(kAngleParameter))) {
        return kExecuteMoreInput;
    }
    // The pattern would drop such a scale and tile at 1 instead: refused as
    // it is typed.
    double scale = 0.0;
    // Both limits are excluded, so 0, negative values and kMaxPatternScale itself are refused. A
    // scale that cannot be read passes this test and makes Execute ask for more input.
    if (required &&
        static_cast<const DoubleParameterItem*>(GetCurrentItem(kScaleParameter))->GetValue(scale) &&
        !(scale > 0.0 && scale < UserDefinedHatchFormat::kMaxPatternScale)) {
        return kExecuteRejected;
    }
    if (GetParameterCount() <= kBoundaryParameter || IsParameterEmpty(kBoundaryParameter)) {
        return kExecuteMoreInput;
    }
    const ParameterItemBase* boundary = GetCurrentItem(kBoundaryParameter);
    // The picked point has no case of its own, because a single point is complete as soon as the
    // row is not empty. The other two roads take several entries and must have been ended by the
    // user.
    switch (GetCurrentItemId(kBoundaryParameter)) {
        case kBoundaryFeatures:
            if (!static_cast<const FeatureSequenceParameterItem*>(boundary)->IsFinished()) {
                return kExecuteMoreInput;
            }
            break;
        case kPolygon: {
            const auto* polygon = static_cast<const PointArrayParameterItem*>(boundary);
            TqArrayOfGePnt2d points;
            if (const int read = PointSequenceInput::ReadFinishedPoints(*this, *polygon, points);
                read != kExecuteDone) {
                return read;
            }
            // Fewer than three corners enclose no area, so the command goes on waiting instead of
            // refusing the points.
            if (points.Length() < 3) {
                return kExecuteMoreInput;
            }
            if (!IsSimplePolygon(points)) {
                CommandManager::ShowMessageBox(LoadResString(kIdsPolygonCrosses),
                                               platform::mb::kIconWarning);
                // No further corner can undo a crossing, so the command starts over after the
                // message.
                return kExecuteDoneRestart;
            }
            break;
        }
        default:
            break;
    }
    if (IsHollow()) {
        if (GetParameterCount() <= kIslandParameter || IsParameterEmpty(kIslandParameter)) {
            return kExecuteMoreInput;
        }
        const ParameterItemBase* islands = GetCurrentItem(kIslandParameter);
        // Having entries is not enough: the user must also have ended the islands, or the hatch
        // would be built after the first one.
        const bool finished =
            GetCurrentItemId(kIslandParameter) == kIslandFeatures
                ? static_cast<const FeatureSequenceListParameterItem*>(islands)->IsFinished()
                : static_cast<const PointArrayParameterItem*>(islands)->IsFinished();
        if (!finished) {
            return kExecuteMoreInput;
        }
    }
    return kExecuteDone;
}

// Takes no notice of which row was just set: every call checks and reads all rows again. Nothing
// is added to the document before the last statement, so each earlier return leaves the drawing as
// it was.
int Hatch2dCommand::Execute(int /*parameterIndex*/) {
    const int checked = CheckInput();
    if (checked != kExecuteDone) {
        return checked;
    }
    double scale = 1.0;
    double angle = 0.0;
    // Asked once and used twice, for reading the values here and for applying them at the end, so
    // both places agree.
    const bool patterned = IsPatternInputRequired();
    if (patterned) {
        const auto* scaleItem =
            static_cast<const DoubleParameterItem*>(GetCurrentItem(kScaleParameter));
        const auto* angleItem =
            static_cast<const DoubleParameterItem*>(GetCurrentItem(kAngleParameter));
        if (!scaleItem->GetValue(scale) || !angleItem->GetValue(angle)) {
            return kExecuteMoreInput;
        }
    }

    // The outer input.
    const int road = GetCurrentItemId(kBoundaryParameter);
    const ParameterItemBase* boundary = GetCurrentItem(kBoundaryParameter);
    Chain outerChain;
    TqArrayOfGePnt2d polygon;
    TqGePnt2d pickPoint;
    switch (road) {
        case kBoundaryFeatures: {
            const auto* chain = static_cast<const FeatureSequenceParameterItem*>(boundary);
            // Features and pick points belong together by index, and both are still as picked;
            // ConvertChain brings them into local coordinates later.
            if (!chain->GetFeatures(outerChain.features) ||
                !chain->GetPickPoints(outerChain.pickPoints)) {
                return kExecuteRejected;
            }
            break;
        }
        case kPolygon:
            if (!static_cast<const PointArrayParameterItem*>(boundary)->GetPoints(polygon)) {
                return kExecuteMoreInput;
            }
            break;
        default:
            if (!static_cast<const PointParameterItem*>(boundary)->GetValue(pickPoint)) {
                return kExecuteRejected;
            }
            break;
    }

    // The islands.
    std::vector<Chain> islandChains;
    TqArrayOfGePnt2d islandPoints;
    const bool hollow = IsHollow();
    const bool islandsByChains = hollow && GetCurrentItemId(kIslandParameter) == kIslandFeatures;
    if (islandsByChains) {
        const auto* list =
            static_cast<const FeatureSequenceListParameterItem*>(GetCurrentItem(kIslandParameter));
        for (int i = 0; i < list->GetSequenceCount(); ++i) {
            Chain chain;
            // A sequence without readable features ends the list, and the islands collected before
            // it are kept. Features without readable pick points reject the whole input instead.
            if (!list->GetSequenceFeatures(i, chain.features)) {
                break;
            }
            if (!list->GetSequencePickPoints(i, chain.pickPoints)) {
                return kExecuteRejected;
            }
            islandChains.push_back(std::move(chain));
        }
    } else if (hollow &&
               !static_cast<const PointArrayParameterItem*>(GetCurrentItem(kIslandParameter))
                    ->GetPoints(islandPoints)) {
        return kExecuteRejected;
    }

    // Keeps a search stopped by the user apart from one that found nothing. The first ends quietly
    // with kExecuteRejected, the second shows the message and restarts.
    bool cancelled = false;
    std::unique_ptr<Hatch2dFeature> hatch;
    switch (road) {
        case kBoundaryFeatures:
            hatch = CreateHatchFromFeatures(outerChain);
            break;
        case kPolygon:
            hatch = CreateHatchFromPolygon(polygon);
            break;
        default:
            hatch = CreateHatchFromRegion(pickPoint, cancelled);
            break;
    }
    if (cancelled) {
        return kExecuteRejected;
    }
    if (hatch != nullptr && hollow) {
        const int added = islandsByChains
                              ? AddInnerRegionsFromFeatures(*hatch, islandChains)
                              : AddInnerRegionsFromPoints(*hatch, islandPoints, cancelled);
        if (cancelled) {
            return kExecuteRejected;
        }
        // A hollow hatch without a single island is dropped, so it ends in the same message as a
        // missing outer boundary.
        if (added == 0) {
            hatch.reset();
        }
    }
    if (hatch == nullptr) {
        CommandManager::ShowMessageBox(LoadResString(kIdsNoBoundary), platform::mb::kOk);
        return kExecuteDoneRestart;
    }

    HatchSetting setting;
    const AnnotationBuilder builder(*this);
    if (!builder.GetHatchSetting(setting) ||
        !FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), setting)) {
        return kExecuteDoneRestart;
    }
    // Comes after the general setting has been applied, so that the scale and angle from the rows
    // are the last values written. Without a user defined format on the hatch there is nothing to
    // set.
    if (patterned) {
        if (UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat()) {
            format->SetPatternScale(scale);
            format->SetPatternAngle(angle);
        }
    }
    return builder.Finish(*hatch, AnnotationBuilder::kAdd) ? kExecuteDone : kExecuteDoneRestart;
}

// Returns null both for a cancelled search and for a point in no closed region; only the cancelled
// flag tells the caller which it was.
std::unique_ptr<Hatch2dFeature> Hatch2dCommand::CreateHatchFromRegion(const TqGePnt2d& localPoint,
                                                                      bool& cancelled) const {
    const std::unique_ptr<Region2dFeature> region =
        SearchRegionAroundPoint(*this, localPoint, cancelled);
    if (region == nullptr) {
        return nullptr;
    }
    auto hatch = std::make_unique<Hatch2dFeature>();
    if (!hatch->SetOuterRegion(*region)) {
        return nullptr;
    }
    // On this road the hatch is put together by hand, so its point and layer are set here; the
    // other two roads get theirs from FeatureCreator.
    hatch->SetPoint(localPoint);
    // A region was found, so there is a document.
    hatch->SetLayerID(GetManager()->GetDocument()->GetCurrentLayerID());
    return hatch;
}

// Converts all of the chain or fails. After a false the output lists may be partly filled and must
// be thrown away. The caller has to make sure there is a manager, because it is used here without
// a test.
bool Hatch2dCommand::ConvertChain(const Chain& chain, Feature2dList& features,
                                  TqArrayOfGePnt2d& localPickPoints) const {
    // Every feature needs its own pick point: three features with two points are refused before
    // anything is converted.
    if (chain.features.size() != static_cast<std::size_t>(chain.pickPoints.Length())) {
        return false;
    }
    for (const FeatureLayout& picked : chain.features) {
        std::unique_ptr<Feature2dBase> converted = ConvertPickedFeature(picked);
        if (converted == nullptr) {
            return false;
        }
        features.AddFeature(std::move(converted));
    }
    for (const TqGePnt2d& world : chain.pickPoints) {
        TqGePnt2d local;
        GetManager()->ConvertPointWorldToLocal(world, local);
        localPickPoints.Add(local);
    }
    return true;
}

std::unique_ptr<Hatch2dFeature> Hatch2dCommand::CreateHatchFromFeatures(const Chain& chain) const {
    Feature2dList features;
    TqArrayOfGePnt2d pickPoints;
    if (GetManager() == nullptr || !ConvertChain(chain, features, pickPoints)) {
        return nullptr;
    }
    return FeatureCreator::CreateHatchFeature(features, pickPoints, nullptr, nullptr, 0, nullptr);
}

// Unlike the picked chains, the corners are handed on as the item holds them, without conversion.
std::unique_ptr<Hatch2dFeature> Hatch2dCommand::CreateHatchFromPolygon(
    const TqArrayOfGePnt2d& points) const {
    return FeatureCreator::CreateHatchFeature(points, nullptr, nullptr, 0, nullptr);
}

// The result is a flag and not a count: three islands give 1 just as one does, and 0 means that
// none was added.
int Hatch2dCommand::AddInnerRegionsFromPoints(Hatch2dFeature& hatch,
                                              const TqArrayOfGePnt2d& localPoints,
                                              bool& cancelled) const {
    const Draw2dDocument* document =
        GetManager() != nullptr ? GetManager()->GetDocument() : nullptr;
    if (document == nullptr) {
        return 0;
    }
    // One searcher serves all the points, so it is set up only once for the document.
    TqRegionSearcher searcher(document);
    int added = 0;
    for (const TqGePnt2d& point : localPoints) {
        std::unique_ptr<Feature2dBase> region;
        const int status = SearchRegionAroundPoint(*this, searcher, point, region);
        if (status == TqRegionSearcher::kCancelled) {
            cancelled = true;
            // The hatch may already hold some islands at this point. That does no harm, because
            // Execute tests cancelled first and returns without using the hatch.
            return 0;
        }
        // A point in no closed region is skipped.
        if (status == TqRegionSearcher::kFound &&
            hatch.AddInnerRegions(static_cast<const Region2dFeature&>(*region)) != 0) {
            added = 1;
        }
    }
    return added;
}

// All chains are converted before the hatch is touched. One chain that fails therefore returns 0
// with the hatch unchanged, and Execute then drops it.
int Hatch2dCommand::AddInnerRegionsFromFeatures(Hatch2dFeature& hatch,
                                                const std::vector<Chain>& chains) const {
    if (GetManager() == nullptr || chains.empty()) {
        return 0;
    }
    // Both vectors get their full size at once and stay parallel: entry i of each belongs to chain
    // i. FeatureCreator receives them as plain arrays with a shared count.
    std::vector<Feature2dList> lists(chains.size());
    std::vector<TqArrayOfGePnt2d> pickPoints(chains.size());
    for (std::size_t i = 0; i < chains.size(); ++i) {
        if (!ConvertChain(chains[i], lists[i], pickPoints[i])) {
            return 0;
        }
    }
    return FeatureCreator::CreateHatchFeature(hatch, lists.data(), pickPoints.data(),
                                              static_cast<int>(chains.size()));
}

void Hatch2dCommand::DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                                 const TqGePnt2d& local, unsigned /*keyFlags*/) {
    // Draws only while the boundary row is the current one, set to the polygon and holding at
    // least one corner, as there is nothing to connect the cursor to before that.
    if (GetCurrentParameter() != kBoundaryParameter ||
        GetCurrentItemId(kBoundaryParameter) != kPolygon || IsParameterEmpty(kBoundaryParameter)) {
        return;
    }
    PointSequenceInput::DrawPreview(*this, kPolygon, local, true);
}

}  // namespace QK2Command
