// Services of the command base that derived commands and the manager call:
// the modifier chain, live parameter values for previews, rubber-band
// drawing and layout conversions.

#include "commands/framework/CommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QK2Command {

namespace {

// Whether a modifier code fits an item type: lengths take 1 to 9, angles 10
// to 19, points and point sequences 20 to 29.
bool ModifierFits(int type, int itemType) {
    switch (itemType) {
        case kItemLength:
            return type >= 1 && type <= 9;
        case kItemAngle:
            return type >= 10 && type <= 19;
        case kItemPoint:
        case kItemPointArray:
            return type >= 20 && type <= 29;
        // Item types outside these four take no modifier code, so CanStartModifier refuses
        // feature, group and multi items even if they say modifiers are allowed.
        default:
            return false;
    }
}

constexpr ColorRef kRubberLineColor = 0x00FF00;
// Serves two tests: the smallest denominator or scale that counts as usable, and in
// HasUniformPartScale the smallest x/y difference that counts as distortion.
constexpr double kScaleTolerance = 1e-10;

// The layout's scale as the user gave it (y as x unless it has its own); false
// when either is at most 1e-10, where no inverse exists or it mirrors.
bool StoredScale(const PartDrawingLayout& layout, double& x, double& y) {
    // A denominator too near zero gives 0.0 instead of a division, and the final test then turns
    // it down: 1/50 gives 0.02 and passes, 1/0 gives 0.0 and StoredScale returns false.
    const auto ratio = [](double numerator, double denominator) {
        return std::fabs(denominator) > kScaleTolerance ? numerator / denominator : 0.0;
    };
    x = ratio(layout.GetScaleNumeratorX(), layout.GetScaleDenominatorX());
    y = layout.IsScaleYEnabled() != 0
            ? ratio(layout.GetScaleNumeratorY(), layout.GetScaleDenominatorY())
            : x;
    // The comparison is on the signed value, so a negative ratio such as -1/2 fails here as well
    // as a zero one.
    return x > kScaleTolerance && y > kScaleTolerance;
}

// Kinds drawn at the scale of the layout they are seen through: point markers,
// leads, balloons and dimensions.
bool ScalesWithLayout(int kind) {
    // The dimension kinds are tested as one range, so this depends on the order of the enum: a
    // kind placed between the linear and the parallel dimension counts as a dimension here.
    return kind == kFeaturePointMarker || kind == kFeatureLead || kind == kFeatureBalloon ||
           (kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension);
}

// The features a picking item holds; none for other items.
std::vector<FeatureLayout> FeaturesOf(const ParameterItemBase& item) {
    // The casts below depend on GetType naming the real class of the item. An item that is still
    // empty gives an empty list, the same as an item that cannot hold features.
    std::vector<FeatureLayout> features;
    FeatureLayout feature;
    switch (item.GetType()) {
        case kItemFeature:
            if (static_cast<const FeatureParameterItem&>(item).GetFeature(feature)) {
                features.push_back(feature);
            }
            break;
        case kItemFeatureGroup:
            static_cast<const FeatureGroupParameterItem&>(item).GetFeatures(features);
            break;
        case kItemMulti: {
            const auto& multi = static_cast<const MultiParameterItem&>(item);
            // A multi item may hold something other than a feature at the moment; its feature part
            // counts only while the feature is the current kind.
            if (multi.GetCurrentKind() == kItemFeature &&
                multi.GetFeatureItem().GetFeature(feature)) {
                features.push_back(feature);
            }
            break;
        }
        default:
            break;
    }
    return features;
}

}  // namespace

// ---- the modifier chain

std::unique_ptr<ParameterModifierBase> CommandBase::CreateModifier(int type, int parameterIndex) {
    // The modifier is tied to this command and to the parameter it will fill. A null result is
    // allowed: StartModifier takes it as a refusal.
    return ParameterModifierBase::CreateByType(type, m_manager, this, parameterIndex);
}

bool CommandBase::CanStartModifier(int parameterIndex, int type) const {
    const ParameterItemBase* item = GetCurrentItem(parameterIndex);
    return item != nullptr && item->IsModifiersAllowed() && ModifierFits(type, item->GetType());
}

// The new modifier is built before the running one is ended, so a code that does not fit, or a
// null from CreateModifier, returns false and leaves the running modifier in place.
bool CommandBase::StartModifier(int parameterIndex, int type) {
    if (!CanStartModifier(parameterIndex, type)) {
        return false;
    }
    std::unique_ptr<ParameterModifierBase> modifier = CreateModifier(type, parameterIndex);
    if (modifier == nullptr) {
        return false;
    }
    EndModifier();
    m_modifier = std::move(modifier);
    m_modifierParameter = parameterIndex;
    m_modifier->Recreate();
    // Recreate comes first because it may already have chosen a current item, which is then kept.
    // Otherwise input goes to the first empty editable item; if there is none the index stays -1
    // and IsModifierInputPending reports false.
    if (m_modifier->GetCurrentIndex() == -1) {
        const int first = m_modifier->GetFirstEmptyEditableItem();
        if (first != -1) {
            m_modifier->SetCurrentIndex(first);
        }
    }
    return true;
}

// Ends one level of the chain. With A holding B and B holding C, C is ended and dropped by B while
// A and B go on; with A alone the whole chain ends through EndModifier. Returns false only when
// there was no modifier, or when EndModifier itself says so.
bool CommandBase::EndInnermostModifier() {
    if (m_modifier == nullptr) {
        return false;
    }
    if (m_modifier->GetNestedModifier() == nullptr) {
        return EndModifier();
    }
    // The raw pointer is used only up to the lookup of its parent; it must not be touched once the
    // parent has removed the nested modifier.
    ParameterModifierBase* innermost = m_modifier->GetInnermost();
    innermost->EndInnermost();
    // The outer modifier takes the input again.
    if (ParameterModifierBase* parent = innermost->GetParent()) {
        parent->RemoveNestedModifier();
    }
    return true;
}

// The deepest modifier in the chain takes the input, so the item queries below all go through here
// rather than reading m_modifier directly.
ParameterModifierBase* CommandBase::GetActiveModifier() const {
    return m_modifier != nullptr ? m_modifier->GetInnermost() : nullptr;
}

int CommandBase::GetModifierDepth() const {
    int depth = 0;
    // A nested modifier is followed only while its holder has a nested index other than -1. No
    // modifier gives 0, one alone gives 1, and one nested in it gives 2.
    for (const ParameterModifierBase* modifier = m_modifier.get(); modifier != nullptr;
         modifier = modifier->GetNestedIndex() != -1 ? modifier->GetNestedModifier() : nullptr) {
        ++depth;
    }
    return depth;
}

bool CommandBase::IsModifierInputPending() const {
    return GetModifierCurrentParameterIndex() >= 0;
}

int CommandBase::GetModifierCurrentParameterIndex() const {
    const ParameterModifierBase* modifier = GetActiveModifier();
    return modifier != nullptr ? modifier->GetCurrentIndex() : -1;
}

// The index belongs to the command's own parameter list, unlike GetModifierCurrentParameterIndex,
// which counts within the active modifier's items.
int CommandBase::GetCurrentParameterIfModifying() const {
    return m_modifier != nullptr ? m_currentParameter : -1;
}

// An index outside 0 to GetItemCount() - 1 gives null, as does having no modifier, so callers can
// probe with k without checking the count first.
ParameterItemBase* CommandBase::GetModifierItem(int k) const {
    const ParameterModifierBase* modifier = GetActiveModifier();
    if (modifier == nullptr || k < 0 || k >= modifier->GetItemCount()) {
        return nullptr;
    }
    return modifier->GetItemAt(k);
}

int CommandBase::GetModifierItemType(int k) const {
    const ParameterItemBase* item = GetModifierItem(k);
    return item != nullptr ? item->GetType() : 0;
}

ParameterItemBase* CommandBase::GetModifierCurrentParameter() const {
    const ParameterModifierBase* modifier = GetActiveModifier();
    return modifier != nullptr ? modifier->GetItemAt(modifier->GetCurrentIndex()) : nullptr;
}

// Asking IsModifierInputPending first keeps an index of -1 away from GetItemAt. The result 0
// stands for no current item.
int CommandBase::GetModifierCurrentItemType() const {
    const ParameterItemBase* item =
        IsModifierInputPending() ? GetModifierCurrentParameter() : nullptr;
    return item != nullptr ? item->GetType() : 0;
}

// False means either that there is no such item or that the item itself declined to be cleared.
bool CommandBase::ClearModifierItem(int k) {
    ParameterItemBase* item = GetModifierItem(k);
    return item != nullptr && item->Clear();
}

// ---- live values and previews

bool CommandBase::GetParameterValue(int index, ParameterItemBase& out) const {
    // Sources are tried in order: the finished value of the parameter, then the result of a
    // modifier running on it, then the cursor or the snapped feature. The parameter itself is
    // never changed; only out is written.
    const ParameterItemBase* item = GetCurrentItem(index);
    // The types must match because out is cast below to the class that the item's type stands for.
    if (item == nullptr || item->GetType() != out.GetType()) {
        return false;
    }
    // A point sequence that has points but is not finished is still being entered, so it does not
    // count as final and goes on to the live sources.
    const bool final =
        !item->IsEmpty() && (item->GetType() != kItemPointArray ||
                             static_cast<const PointArrayParameterItem*>(item)->IsFinished());
    if (final) {
        out.Copy(*item);
        return true;
    }
    if (IsModifierOnParameter(index)) {
        // The running modifier knows the value it would give (the outermost
        // one writes into the parameter and asks those nested in it).
        if (item->GetType() == kItemPointArray) {
            // The points entered so far go into out before the modifier is asked, so that it has
            // them to work with.
            out.Copy(*item);
        }
        // When the modifier cannot give a value yet, the cursor is used as if no modifier were
        // running.
        if (m_modifier->CalculateValue(out)) {
            return true;
        }
    }
    if (m_manager == nullptr) {
        return false;
    }
    const FeatureLayout& snapped = m_manager->GetSnappedFeature();
    const bool snappedFeature = snapped.GetRecordID() != kNoRecord;
    switch (item->GetType()) {
        case kItemPoint:
            // Point values take the cursor in local coordinates, while the feature items below
            // record the pick in world coordinates.
            out.Copy(*item);
            return static_cast<PointParameterItem&>(out).SetValue(m_manager->GetCursorLocalPoint());
        case kItemPointArray: {
            out.Copy(*item);
            // The cursor stands in for the next point: with three points entered, out holds four
            // and the parameter still three.
            static_cast<PointArrayParameterItem&>(out).AddPoint(m_manager->GetCursorLocalPoint());
            return true;
        }
        case kItemFeature:
            if (!snappedFeature) {
                return false;
            }
            out.Copy(*item);
            return static_cast<FeatureParameterItem&>(out).SetFeature(
                snapped, m_manager->GetCursorWorldPoint());
        case kItemMulti: {
            const auto& multi = static_cast<const MultiParameterItem&>(*item);
            auto& live = static_cast<MultiParameterItem&>(out);
            // A snapped feature wins over a point when the item accepts both. With nothing
            // snapped, an item that also accepts points follows the cursor, and one that accepts
            // only features has no live value.
            if ((multi.GetAcceptedKinds() & kMultiAcceptFeature) != 0 && snappedFeature) {
                // The part is filled in a separate item first, copied from the multi item's own
                // feature part, and then handed to the live copy, which decides whether it takes
                // it.
                FeatureParameterItem feature;
                feature.Copy(multi.GetFeatureItem());
                feature.SetFeature(snapped, m_manager->GetCursorWorldPoint());
                live.Copy(multi);
                return live.SetFeature(feature);
            }
            if ((multi.GetAcceptedKinds() & kMultiAcceptPoint) != 0) {
                PointParameterItem point;
                point.Copy(multi.GetPointItem());
                point.SetValue(m_manager->GetCursorLocalPoint());
                live.Copy(multi);
                return live.SetPoint(point);
            }
            return false;
        }
        default:
            return false;
    }
}

bool CommandBase::GetParameterValueById(int id, ParameterItemBase& out) const {
    const int index = FindParameterIndexByItemId(id);
    return index != -1 && GetParameterValue(index, out);
}

int CommandBase::DrawRubberbandFeature(const Feature2dBase& feature) {
    if (m_manager == nullptr || m_rubberband == nullptr) {
        return 0;
    }
    Draw2dView* view = m_manager->GetView();
    // EndDraw is called only after a BeginDraw that succeeded; each later path has to reach it.
    // This holds for the list and polyline versions too.
    if (!m_rubberband->BeginDraw(view, m_manager->GetDocument())) {
        return 0;
    }
    const int drawn = m_rubberband->DrawFeature(m_manager->GetActiveDrawingFeature(),
                                                view->GetActiveLayout(), feature, 0.0);
    m_rubberband->EndDraw();
    return drawn;
}

int CommandBase::DrawRubberbandFeatureList(const Feature2dList& features) {
    if (m_manager == nullptr || m_rubberband == nullptr) {
        return 0;
    }
    Draw2dView* view = m_manager->GetView();
    if (!m_rubberband->BeginDraw(view, m_manager->GetDocument())) {
        return 0;
    }
    int drawn = 0;
    for (int i = 0; i < features.GetFeatureSize(); ++i) {
        // Holds the result of the last feature tried, and the loop stops at the first that gives
        // 0. A nonzero return therefore means the whole list was drawn; an empty list gives 0.
        drawn = m_rubberband->DrawFeature(m_manager->GetActiveDrawingFeature(),
                                          view->GetActiveLayout(), *features.GetFeature(i), 0.0);
        if (drawn == 0) {
            break;
        }
    }
    m_rubberband->EndDraw();
    return drawn;
}

int CommandBase::DrawRubberbandPolyline(const TqArrayOfGePnt2d& points) {
    if (m_manager == nullptr || m_rubberband == nullptr ||
        !m_rubberband->BeginDraw(m_manager->GetView(), m_manager->GetDocument())) {
        return 0;
    }
    // The rubber band gets no layout with a polyline, unlike with DrawFeature, so the local points
    // are converted to world coordinates here. Callers must pass local points.
    TqArrayOfGePnt2d world;
    for (int i = 0; i < points.Length(); ++i) {
        TqGePnt2d converted;
        m_manager->ConvertPointLocalToWorld(points[i], converted);
        world.Add(converted);
    }
    m_rubberband->DrawPolyline(world, kRubberLineColor);
    m_rubberband->EndDraw();
    return 1;
}

int CommandBase::DrawRubberbandRectangle(const TqGePnt2d& p1, const TqGePnt2d& p2) {
    // Axis-parallel in the drawing's own coordinates, so it turns with a
    // turned part layout.
    TqArrayOfGePnt2d corners;
    // For (0,0) and (4,3) the corners are (0,0), (4,0), (4,3), (0,3) and again (0,0); without the
    // repeated first corner the polyline would stay open.
    corners.Add(p1);
    corners.Add(TqGePnt2d(p2.X(), p1.Y()));
    corners.Add(p2);
    corners.Add(TqGePnt2d(p1.X(), p2.Y()));
    corners.Add(p1);
    return DrawRubberbandPolyline(corners);
}

int CommandBase::DrawRubberbandCornerRectangle(int firstIndex, int secondIndex) {
    if (GetParameterCount() <= std::max(firstIndex, secondIndex)) {
        return 0;
    }
    PointParameterItem first;
    PointParameterItem second;
    TqGePnt2d p1;
    TqGePnt2d p2;
    // Either corner may be a live value, so the rectangle follows the cursor while the second
    // point is still empty. Both parameters must be point items, since other types fail the type
    // check, and corners within 1e-7 of each other draw nothing.
    if (!GetParameterValue(firstIndex, first) || !GetParameterValue(secondIndex, second) ||
        !first.GetValue(p1) || !second.GetValue(p2) || p1.IsEqual(p2, 1e-7)) {
        return 0;
    }
    return DrawRubberbandRectangle(p1, p2);
}

int CommandBase::DrawRubberbandLine(const TqGePnt2d& p1, const TqGePnt2d& p2) {
    TqArrayOfGePnt2d points;
    points.Add(p1);
    points.Add(p2);
    return DrawRubberbandPolyline(points);
}

// Gives the factors that undo the scale of a part layout: a layout at 1:50 has scale 0.02 and
// gives 50. On failure both outputs stay at 1.0, so they are usable whatever the result.
bool CommandBase::GetPartLayoutInverseScale(double& sx, double& sy) const {
    sx = 1.0;
    sy = 1.0;
    const Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    if (view == nullptr) {
        return false;
    }
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    const DrawingFeatureBase* active = m_manager->GetActiveDrawingFeature();
    const PartDrawingLayout* layout = view->GetActiveLayout();
    // The scale matters only when a part is being edited through a layout on the paper; in other
    // cases a factor of 1 is the right answer and counts as success.
    if (shown == nullptr || active == nullptr || layout == nullptr ||
        shown->GetDrawingType() != kDrawingPaper || active->GetDrawingType() != kDrawingPart) {
        return true;
    }
    double x = 0.0;
    double y = 0.0;
    if (!StoredScale(*layout, x, y)) {
        return false;
    }
    // StoredScale has made sure that both values are above 1e-10, so neither division can be by
    // zero.
    sx = 1.0 / x;
    sy = 1.0 / y;
    return true;
}

void CommandBase::ConvertPointToViewLayout(const PartDrawingLayout* from, const TqGePnt2d& point,
                                           TqGePnt2d& out) const {
    // The point passes through unchanged when there is nothing to convert between: no view, a
    // missing layout, or the same layout on both sides.
    out = point;
    const Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    const PartDrawingLayout* target = view != nullptr ? view->GetActiveLayout() : nullptr;
    if (target == nullptr || from == nullptr || from == target) {
        return;
    }
    // World coordinates are the common ground of the two layouts. The separate variable also lets
    // a caller pass the same object as point and out.
    TqGePnt2d world;
    from->ConvertPointLocalToWorld(point, world);
    target->ConvertPointWorldToLocal(world, out);
}

// Tells whether the picked features can be used without distortion from a layout scaled
// differently in x and y. Outside a paper view no layout scale comes in, so the answer is true
// before the item is even looked up.
bool CommandBase::HasUniformPartScale(int itemId) const {
    const Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    if (view == nullptr) {
        return false;
    }
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    if (shown == nullptr || shown->GetDrawingType() != kDrawingPaper) {
        return true;
    }
    const ParameterItemBase* item = FindItemById(itemId);
    if (item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::vector<FeatureLayout> features = FeaturesOf(*item);
    // A group without features is refused, but an item of another type that holds no feature, such
    // as a multi item holding a point, passes because there is nothing to check.
    if (features.empty() && item->GetType() == kItemFeatureGroup) {
        return false;
    }
    const Draw2dDocument* document = m_manager->GetDocument();
    if (document == nullptr) {
        return true;
    }
    for (const FeatureLayout& feature : features) {
        // Features that lie on the paper itself are not seen through a part layout, and kinds that
        // ScalesWithLayout does not list are left out of the check.
        const DrawingFeatureBase* parent = document->GetParentDrawingFeature(feature.GetRecordID());
        if ((parent != nullptr && parent->GetDrawingType() == kDrawingPaper) ||
            !ScalesWithLayout(document->GetFeatureType(feature.GetRecordID()))) {
            continue;
        }
        const PartDrawingLayout* layout = view->GetPartLayoutByID(feature.GetLayoutID());
        if (layout == nullptr) {
            continue;
        }
        double x = 1.0;
        double y = 1.0;
        layout->GetScale(x, y);
        // A layout at 0.5 by 0.25 differs by 0.25 and fails; one such feature is enough to refuse
        // the whole item.
        if (std::fabs(x - y) >= kScaleTolerance) {
            return false;
        }
    }
    return true;
}

// The caller owns the result, and the feature passed in is never altered because the work is done
// on a clone. Null means there is no active layout or a conversion failed.
std::unique_ptr<Feature2dBase> CommandBase::ConvertFeatureToViewLayout(
    const PartDrawingLayout* from, const Feature2dBase& feature) const {
    const Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    const PartDrawingLayout* target = view != nullptr ? view->GetActiveLayout() : nullptr;
    if (target == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    // Within one layout the clone is already in the right coordinates.
    if (from == target || copy == nullptr) {
        return copy;
    }
    // Through the paper: out of the feature's layout, into the view's.
    if (from == nullptr || !from->ConvertFeatureLocalToWorld(*copy) ||
        !target->ConvertFeatureWorldToLocal(*copy)) {
        return nullptr;
    }
    return copy;
}

std::unique_ptr<Feature2dBase> CommandBase::ConvertPickedFeature(
    const FeatureLayout& picked) const {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    const Feature2dBase* feature =
        document != nullptr ? document->GetFeature(picked.GetFeatureRecord()) : nullptr;
    if (feature == nullptr) {
        return nullptr;
    }
    const Draw2dView* view = m_manager->GetView();
    if (view != nullptr && view->GetActiveLayout() == nullptr) {
        // A view of the drawing itself, not through a layout: picks are in
        // its own coordinates already.
        return feature->Clone();
    }
    // A layout ID that the view does not know arrives as null and makes the conversion return
    // null, as does having no view at all.
    return ConvertFeatureToViewLayout(
        view != nullptr ? view->GetPartLayoutByID(picked.GetLayoutID()) : nullptr, *feature);
}

void CommandBase::ApplyCurrentAttributes(Feature2dBase& feature) const {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    feature.SetColorNo(document->GetCurrentColorNo());
    feature.SetLineTypeNo(document->GetCurrentLineTypeNo());
    feature.SetLineWidthNo(document->GetCurrentLineWidthNo());
    feature.SetLayerID(document->GetCurrentLayerID());
}

// Takes ownership of the feature and returns kExecuteDone once the document has given it a record.
// The failed code is the caller's choice of what to report otherwise; only a missing feature with
// kExecuteRejected also shows a message.
int CommandBase::AddShapeFeature(std::unique_ptr<Feature2dBase> feature, int failed) {
    // The text for a refusal whose command has no more particular reason.
    constexpr unsigned kIdsNoShapeFromInputs = 50031;
    Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    if (feature == nullptr && failed == kExecuteRejected) {
        return RefuseInput(kIdsNoShapeFromInputs);
    }
    if (feature == nullptr || document == nullptr) {
        return failed;
    }
    // The current attributes must be set before AddFeature, which is handed the feature as it then
    // stands.
    ApplyCurrentAttributes(*feature);
    document->BeginUndoOperation();
    // The document gets a plain pointer and the object is freed on the next line, so this depends
    // on AddFeature not keeping that pointer. The undo operation is closed even when no record
    // came back.
    const RecordId id = document->AddFeature(feature.get(), m_manager->GetActiveDrawingFeature(), 1);
    feature.reset();
    document->EndUndoOperation();
    return id != kNoRecord ? kExecuteDone : failed;
}

// Returns the rejection code itself, so that a command can show the reason and leave Execute in
// one statement. Without a manager there is no message, but the input is still refused.
int CommandBase::RefuseInput(unsigned stringId) const {
    // Long enough to read while the row waits for a better value.
    constexpr int kRefusalMessageMs = 5000;
    if (m_manager != nullptr) {
        m_manager->ShowStatusInformation(LoadResString(stringId), kRefusalMessageMs);
    }
    return kExecuteRejected;
}

}  // namespace QK2Command
