/*
 * Lets a value be worked out from other input, such as a length from two points, through a small
 * set of input items held by a modifier. Modifiers can nest: a modifier may hold another one that
 * supplies a value for it, and raw parent links lead back up to the command. Item values come from
 * what was entered, else from the nested modifier, else from the cursor or snapped feature, which
 * is how previews follow the mouse. The Calculate methods use those live values, while the Execute
 * side works from entered ones and reports a result code. Results are written into the target
 * through WriteNumber or WritePoint, which check its type.
 */
#include "commands/framework/ParameterModifierBase.h"

#include "commands/framework/AngleOf2PointParameterModifier.h"
#include "commands/framework/AngleOf3PointParameterModifier.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureAngleParameterModifier.h"
#include "commands/framework/FeatureLengthParameterModifier.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/FeatureRelativeAngleParameterModifier.h"
#include "commands/framework/LengthOf2PointParameterModifier.h"
#include "commands/framework/MiddlePointOf2PointParameterModifier.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/RelativePointParameterModifier.h"
#include "core/tqconvoc/TqGeometryTool.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/MeasureTool.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"

#include <cmath>
#include <stdexcept>

namespace QK2Command {

namespace {

// Green sits in the middle byte, so the value means the same in RGB and BGR order.
constexpr ColorRef kRubberLineColor = 0x00FF00;

}  // namespace

// No items are built here; Recreate fills them through CreateParameters. Manager and command are
// plain pointers that must outlive the modifier, while the rubber band is its own.
ParameterModifierBase::ParameterModifierBase(CommandManager* manager, CommandBase* command,
                                             int ownerIndex, int type, unsigned nameStringId)
    : m_manager(manager),
      m_command(command),
      m_ownerIndex(ownerIndex),
      m_type(type),
      m_name(LoadResString(nameStringId)),
      m_rubberband(std::make_unique<Rubberband>()) {}

// Defined here because unique_ptr needs the complete Rubberband type to delete it.
ParameterModifierBase::~ParameterModifierBase() = default;

// The caller owns the result, which has neither a nested modifier nor a parent yet;
// SetNestedModifier makes the parent link. An unknown type gives null, which Copy checks for.
std::unique_ptr<ParameterModifierBase> ParameterModifierBase::CreateByType(int type,
                                                                           CommandManager* manager,
                                                                           CommandBase* command,
                                                                           int ownerIndex) {
    switch (type) {
        case kModifierLengthOf2Point:
            return std::make_unique<LengthOf2PointParameterModifier>(manager, command, ownerIndex);
        case kModifierFeatureLength:
            return std::make_unique<FeatureLengthParameterModifier>(manager, command, ownerIndex);
        case kModifierAngleOf2Point:
            return std::make_unique<AngleOf2PointParameterModifier>(manager, command, ownerIndex);
        case kModifierAngleOf3Point:
            return std::make_unique<AngleOf3PointParameterModifier>(manager, command, ownerIndex);
        case kModifierFeatureAngle:
            return std::make_unique<FeatureAngleParameterModifier>(manager, command, ownerIndex);
        case kModifierFeatureRelativeAngle:
            return std::make_unique<FeatureRelativeAngleParameterModifier>(manager, command,
                                                                           ownerIndex);
        case kModifierRelativePoint:
            return std::make_unique<RelativePointParameterModifier>(manager, command, ownerIndex);
        case kModifierMiddlePointOf2Point:
            return std::make_unique<MiddlePointOf2PointParameterModifier>(manager, command,
                                                                          ownerIndex);
        default:
            return nullptr;
    }
}

// An index out of range throws, -1 included, whereas a lookup by id through GetItem returns null.
// Callers that hold an index which may be -1 must test it first.
ParameterItemBase* ParameterModifierBase::GetItemAt(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw std::out_of_range("modifier item index");
    }
    return m_items[static_cast<std::size_t>(index)].get();
}

// The modifier keeps its own clone, so later changes to item have no effect here. An item that
// cannot be cloned is left out, and the items added after it get lower indexes.
void ParameterModifierBase::AddItem(const ParameterItemBase& item) {
    if (std::unique_ptr<ParameterItemBase> copy = item.Clone()) {
        m_items.push_back(std::move(copy));
    }
}

void ParameterModifierBase::RemoveAllItems() {
    m_items.clear();
}

// With duplicate ids the first item wins, so ids should be unique within a modifier.
int ParameterModifierBase::FindItemIndex(std::uint16_t id) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)]->GetId() == id) {
            return i;
        }
    }
    return -1;
}

ParameterItemBase* ParameterModifierBase::GetItem(std::uint16_t id) const {
    const int index = FindItemIndex(id);
    return index != -1 ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

bool ParameterModifierBase::GetItemValue(int index, ParameterItemBase& out) const {
    const ParameterItemBase* item = GetItemAt(index);
    // The types must match exactly, as the casts further down treat out as the class named by the
    // item's type.
    if (item->GetType() != out.GetType()) {
        return false;
    }
    if (!item->IsEmpty()) {
        out.Copy(*item);
        return true;
    }
    // While a nested modifier is open its answer is final: if it has no value yet, the cursor is
    // not used instead.
    if (m_nestedIndex != -1 && m_nested != nullptr) {
        return m_nested->CalculateValue(out);
    }
    if (m_manager == nullptr) {
        return false;
    }
    switch (item->GetType()) {
        case kItemPoint:
            // Copied before the value is set; the other way round, the item's empty state would
            // overwrite the cursor point.
            out.Copy(*item);
            return static_cast<PointParameterItem&>(out).SetValue(m_manager->GetCursorLocalPoint());
        case kItemFeature: {
            const FeatureLayout& snapped = m_manager->GetSnappedFeature();
            // Nothing is snapped under the cursor, so there is no live value and out stays
            // unchanged.
            if (snapped.GetRecordID() == kNoRecord) {
                return false;
            }
            out.Copy(*item);
            return static_cast<FeatureParameterItem&>(out).SetFeature(
                snapped, m_manager->GetCursorWorldPoint());
        }
        default:
            return false;
    }
}

bool ParameterModifierBase::GetItemValueById(std::uint16_t id, ParameterItemBase& out) const {
    const int index = FindItemIndex(id);
    return index != -1 && GetItemValue(index, out);
}

// -1 means no current item. An index out of range leaves the current one in place, but the
// argument is returned either way, so the result does not tell whether it was taken.
int ParameterModifierBase::SetCurrentIndex(int index) {
    if (index == -1 || (index >= 0 && index < GetItemCount())) {
        m_currentIndex = index;
    }
    return index;
}

int ParameterModifierBase::GetFirstEmptyEditableItem() const {
    for (int i = 0; i < GetItemCount(); ++i) {
        const ParameterItemBase& item = *m_items[static_cast<std::size_t>(i)];
        if (item.IsEmpty() && item.IsEditable()) {
            return i;
        }
    }
    return -1;
}

// A current item that is a point or a feature wins even when it already holds a value, so it can
// be entered again. Otherwise the first empty item that the view can fill is chosen; here a point
// must also allow view input. -1 means that a click in the view has no item to go to.
int ParameterModifierBase::GetViewInputItemIndex() const {
    if (m_currentIndex >= 0 && m_currentIndex < GetItemCount()) {
        const int type = m_items[static_cast<std::size_t>(m_currentIndex)]->GetType();
        if (type == kItemPoint || type == kItemFeature) {
            return m_currentIndex;
        }
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        const ParameterItemBase& item = *m_items[static_cast<std::size_t>(i)];
        if (!item.IsEmpty()) {
            continue;
        }
        if (item.GetType() == kItemFeature ||
            (item.GetType() == kItemPoint &&
             static_cast<const PointParameterItem&>(item).IsViewInput())) {
            return i;
        }
    }
    return -1;
}

// A modifier with a command writes into that command's item; one without writes into its parent's
// current item. GetTargetIndex follows the same order, and the two must stay in step.
ParameterItemBase* ParameterModifierBase::GetTargetItem() const {
    if (m_command != nullptr) {
        return m_command->GetCurrentItem(m_ownerIndex);
    }
    if (m_parent != nullptr) {
        // GetItemAt throws on -1, so the parent needs a current item before its nested modifier
        // asks for the target.
        return m_parent->GetItemAt(m_parent->m_currentIndex);
    }
    return nullptr;
}

int ParameterModifierBase::GetTargetIndex() const {
    if (m_command != nullptr) {
        return m_ownerIndex;
    }
    return m_parent != nullptr ? m_parent->m_currentIndex : -1;
}

// A nested modifier may have no command of its own, so the search climbs the parent links to the
// nearest one that has.
CommandBase* ParameterModifierBase::GetOwnerCommand() const {
    for (const ParameterModifierBase* modifier = this; modifier != nullptr;
         modifier = modifier->m_parent) {
        if (modifier->m_command != nullptr) {
            return modifier->m_command;
        }
    }
    return nullptr;
}

void ParameterModifierBase::SetNestedModifier(int index,
                                              std::unique_ptr<ParameterModifierBase> nested) {
    // The assignment destroys any earlier nested modifier, so pointers to it end here. Index and
    // pointer are set together: a null nested gives -1, whatever index was passed.
    m_nested = std::move(nested);
    m_nestedIndex = m_nested != nullptr ? index : -1;
    if (m_nested != nullptr) {
        m_nested->m_parent = this;
    }
}

// OnEnd is not called here; when the nested modifier has to finish properly, EndChain or
// EndInnermost must run before this.
void ParameterModifierBase::RemoveNestedModifier() {
    m_nested.reset();
    m_nestedIndex = -1;
}

ParameterModifierBase* ParameterModifierBase::GetInnermost() {
    ParameterModifierBase* modifier = this;
    while (modifier->m_nestedIndex != -1 && modifier->m_nested != nullptr) {
        modifier = modifier->m_nested.get();
    }
    return modifier;
}

const ParameterModifierBase* ParameterModifierBase::GetInnermost() const {
    // The cast is harmless because the other overload changes nothing and the result is const
    // again.
    return const_cast<ParameterModifierBase*>(this)->GetInnermost();
}

void ParameterModifierBase::Recreate() {
    // Without clearing first, a second call would append the same items again, and lookups by id
    // would keep finding the old ones.
    RemoveAllItems();
    CreateParameters();
}

// Ends from the inside out, so each OnEnd runs while its own items and all outer modifiers are
// still intact. The nested modifiers stay attached, without items.
void ParameterModifierBase::EndChain() {
    if (m_nested != nullptr) {
        m_nested->EndChain();
    }
    OnEnd();
    RemoveAllItems();
}

// The ended modifier stays attached, so GetInnermost returns it again until its parent calls
// RemoveNestedModifier.
bool ParameterModifierBase::EndInnermost() {
    ParameterModifierBase* innermost = GetInnermost();
    innermost->OnEnd();
    innermost->RemoveAllItems();
    return true;
}

bool ParameterModifierBase::DrawTemporaryChain(const QPoint& client, const TqGePnt2d& world,
                                               const TqGePnt2d& local, unsigned keyFlags) {
    // Inner modifiers draw first, so the outer drawing comes on top and can use the values below
    // it.
    if (m_nested != nullptr) {
        m_nested->DrawTemporaryChain(client, world, local, keyFlags);
    }
    DrawTemporary(client, world, local, keyFlags);
    return true;
}

bool ParameterModifierBase::DrawRubberLine(const TqGePnt2d& from, const TqGePnt2d& to) {
    if (m_manager != nullptr &&
        m_rubberband->BeginDraw(m_manager->GetView(), m_manager->GetDocument())) {
        m_rubberband->DrawLine(from, to, kRubberLineColor);
        m_rubberband->EndDraw();
    }
    return true;
}

bool ParameterModifierBase::GetBasePoint(int index, TqGePnt2d& point) const {
    // The base point is named by id, not by index, and looked up among this modifier's own items.
    const std::uint16_t baseId = GetItemAt(index)->GetBasePointItemId();
    if (baseId == kNoBasePointItem) {
        return false;
    }
    const ParameterItemBase* base = GetItem(baseId);
    return GetBasePointValue(base, point);
}

// Items and nested modifiers are cloned in depth, while manager, command and parent are shared
// pointers to objects owned elsewhere. The rubber band is not copied; each modifier keeps its own.
void ParameterModifierBase::Copy(const ParameterModifierBase& other) {
    if (&other == this) {
        return;
    }
    m_manager = other.m_manager;
    m_type = other.m_type;
    m_name = other.m_name;
    m_currentIndex = other.m_currentIndex;
    m_items.clear();
    for (const auto& item : other.m_items) {
        AddItem(*item);
    }
    RemoveNestedModifier();
    if (other.m_nested != nullptr) {
        std::unique_ptr<ParameterModifierBase> nested =
            CreateByType(other.m_nested->m_type, other.m_nested->m_manager,
                         other.m_nested->m_command, other.m_nested->m_ownerIndex);
        if (nested != nullptr) {
            // This has to come before SetNestedModifier: Copy also takes over the parent link of
            // its source, and SetNestedModifier then replaces it.
            nested->Copy(*other.m_nested);
            // The copy hangs under this one, not under other.
            SetNestedModifier(other.m_nestedIndex, std::move(nested));
        }
    }
    m_command = other.m_command;
    m_parent = other.m_parent;
    m_ownerIndex = other.m_ownerIndex;
}

// By default there is no value to offer. A modifier whose value is wanted while it is nested must
// override this, since GetItemValue asks it.
bool ParameterModifierBase::CalculateValue(ParameterItemBase&) {
    return false;
}

bool ParameterModifierBase::ValidateItem(int, const ParameterItemBase&) {
    return true;
}

// The default keeps asking for input; derived modifiers report when they are done.
int ParameterModifierBase::Execute(int, ParameterItemBase&) {
    return kModifierMoreInput;
}

void ParameterModifierBase::DrawTemporary(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                          unsigned) {}

// The item is built on the stack and stored as a clone by AddItem. basePointId must be the id of
// another item of this modifier, or kNoBasePointItem.
void ParameterModifierBase::AddPointItem(std::uint16_t id, unsigned nameId,
                                         std::uint16_t basePointId) {
    PointParameterItem point;
    point.SetId(id);
    point.SetName(nameId);
    point.SetBasePointItemId(basePointId);
    AddItem(point);
}

void ParameterModifierBase::AddFeatureItem(std::uint16_t id, unsigned nameId, std::uint32_t mask) {
    FeatureParameterItem feature;
    feature.SetId(id);
    feature.SetName(nameId);
    feature.SetFeatureTypeMask(mask);
    feature.SetPickOption(true);
    AddItem(feature);
}

// Meant for previews: with the first point entered as (0,0) and the second still empty, a cursor
// at local (3,4) gives p2 = (3,4). If both are empty and no modifier is nested, both become the
// cursor point. On false, p1 may already have been written.
bool ParameterModifierBase::GetLivePoints(int first, int second, TqGePnt2d& p1,
                                          TqGePnt2d& p2) const {
    PointParameterItem a;
    PointParameterItem b;
    return GetItemValue(first, a) && GetItemValue(second, b) && a.GetValue(p1) && b.GetValue(p2);
}

// Unlike GetLivePoints, this reads the stored item alone, with no fallback to the cursor.
bool ParameterModifierBase::GetGivenPoint(int index, TqGePnt2d& point) const {
    const auto* item = dynamic_cast<const PointParameterItem*>(GetItemAt(index));
    return item != nullptr && item->GetValue(point);
}

void ParameterModifierBase::DrawLocalRubberLine(const TqGePnt2d& from, const TqGePnt2d& to) {
    if (m_manager == nullptr) {
        return;
    }
    TqGePnt2d worldFrom;
    TqGePnt2d worldTo;
    m_manager->ConvertPointLocalToWorld(from, worldFrom);
    m_manager->ConvertPointLocalToWorld(to, worldTo);
    DrawRubberLine(worldFrom, worldTo);
}

// The code tells why there is no value: more input needed, the feature gone from the document, or
// no way to bring it into the active layout. value is written just before kModifierDone is
// returned.
int ParameterModifierBase::MeasureFeature(const ParameterItemBase& featureItem, bool angle,
                                          double& value) const {
    const auto* item = dynamic_cast<const FeatureParameterItem*>(&featureItem);
    FeatureLayout feature;
    TqGePnt2d pick;
    if (item == nullptr || !item->GetFeatureAndPickPoint(feature, pick)) {
        return kModifierMoreInput;
    }
    Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    // The item holds a record, not the feature itself, so it is looked up on each call; the
    // feature may have been deleted since it was picked.
    const Feature2dBase* picked =
        document != nullptr ? document->GetFeature(feature.GetFeatureRecord()) : nullptr;
    if (picked == nullptr) {
        return kModifierFeatureMissing;
    }
    // m_manager cannot be null here, as picked would then have been null too.
    const Draw2dView* view = m_manager->GetView();
    CommandBase* owner = GetOwnerCommand();
    if (view == nullptr || owner == nullptr) {
        return kModifierNotConvertible;
    }
    // Measured where the user sees it: in the active layout's coordinates.
    const std::unique_ptr<Feature2dBase> local =
        owner->ConvertFeatureToViewLayout(view->GetPartLayoutByID(feature.GetLayoutID()), *picked);
    if (local == nullptr) {
        return kModifierNotConvertible;
    }
    if (local->GetFeatureType() == kFeaturePolyline) {
        // The segment picked, not the whole chain.
        TqGePnt2d localPick;
        // The pick was taken in world coordinates, while the converted points are local; comparing
        // them unconverted would choose the wrong segment.
        m_manager->ConvertPointWorldToLocal(pick, localPick);
        const TqArrayOfGePnt2d& points =
            static_cast<const Polyline2dFeature&>(*local).GetPointArray();
        const int segment = TqGeometryTool::GetNearestSegment(points, localPick);
        value = 0.0;
        // Segment n runs from point n to point n + 1, so four points have segments 0 to 2. When no
        // segment fits, the value stays 0 and the measurement still counts as done.
        if (segment >= 0 && segment + 1 < points.Length()) {
            value = angle ? MeasureTool::GetAngle(points[segment], points[segment + 1])
                          : points[segment].Distance(points[segment + 1]);
        }
    } else {
        value = angle ? MeasureTool::GetFeatureAngle(local.get(), 0)
                      : MeasureTool::GetFeatureLength(local.get());
    }
    return kModifierDone;
}

// The preview side: an empty item is filled from the snapped feature, and every reason for failure
// is reduced to false.
bool ParameterModifierBase::CalculateFeatureMeasure(int index, bool angle,
                                                    ParameterItemBase& target) const {
    FeatureParameterItem feature;
    double value = 0.0;
    return GetItemValue(index, feature) && MeasureFeature(feature, angle, value) == kModifierDone &&
           WriteNumber(target, value);
}

int ParameterModifierBase::ExecuteFeatureMeasure(int index, bool angle,
                                                 ParameterItemBase& target) const {
    double value = 0.0;
    // The entered item is used directly, so an empty one asks for more input instead of taking the
    // feature under the cursor.
    const int result = MeasureFeature(*GetItemAt(index), angle, value);
    if (result != kModifierDone) {
        return result;
    }
    return WriteNumber(target, value) ? kModifierDone : kModifierNotConvertible;
}

// Removes rounding noise and turns -0.0 into 0.0. A value whose size equals the tolerance is kept.
double ParameterModifierBase::ZeroIfTiny(double value) {
    return std::fabs(value) < kPointItemTolerance ? 0.0 : value;
}

bool ParameterModifierBase::WriteNumber(ParameterItemBase& target, double value) {
    // The cast below is valid for these three types, since length and angle items are
    // DoubleParameterItem objects. Others, integers included, are refused.
    if (target.GetType() != kItemLength && target.GetType() != kItemAngle &&
        target.GetType() != kItemDouble) {
        return false;
    }
    return static_cast<DoubleParameterItem&>(target).SetValue(value);
}

// A single point is replaced, while a point array grows by one with each call until it is
// finished.
int ParameterModifierBase::WritePoint(ParameterItemBase& target, const TqGePnt2d& point) {
    switch (target.GetType()) {
        case kItemPoint:
            return static_cast<PointParameterItem&>(target).SetValue(point)
                       ? kModifierDone
                       : kModifierNotConvertible;
        case kItemPointArray: {
            auto& points = static_cast<PointArrayParameterItem&>(target);
            if (points.IsFinished()) {
                // Saying "done" here would report a point that went nowhere.
                return kModifierEnd;
            }
            // A point on the last one is not taken twice.
            points.AddPoint(point);
            return kModifierDone;
        }
        default:
            return kModifierNotConvertible;
    }
}

}  // namespace QK2Command
