// Services of the command base that derived commands and the manager call:
// the modifier chain, live parameter values for previews, rubber-band
// drawing and layout conversions.

#include "commands/framework/CommandBase.h"

#include "commands/framework/AngleOf2PointParameterModifier.h"
#include "commands/framework/AngleOf3PointParameterModifier.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureAngleParameterModifier.h"
#include "commands/framework/FeatureLengthParameterModifier.h"
#include "commands/framework/FeatureRelativeAngleParameterModifier.h"
#include "commands/framework/LengthOf2PointParameterModifier.h"
#include "commands/framework/MiddlePointOf2PointParameterModifier.h"
#include "commands/framework/ParameterModifierBase.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/RelativePointParameterModifier.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/Draw2dView.h"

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
        default:
            return false;
    }
}

}  // namespace

// ---- the modifier chain

std::unique_ptr<ParameterModifierBase> CommandBase::CreateModifier(int type, int parameterIndex) {
    switch (type) {
        case kModifierLengthOf2Point:
            return std::make_unique<LengthOf2PointParameterModifier>(m_manager, this,
                                                                     parameterIndex);
        case kModifierFeatureLength:
            return std::make_unique<FeatureLengthParameterModifier>(m_manager, this,
                                                                    parameterIndex);
        case kModifierAngleOf2Point:
            return std::make_unique<AngleOf2PointParameterModifier>(m_manager, this,
                                                                    parameterIndex);
        case kModifierAngleOf3Point:
            return std::make_unique<AngleOf3PointParameterModifier>(m_manager, this,
                                                                    parameterIndex);
        case kModifierFeatureAngle:
            return std::make_unique<FeatureAngleParameterModifier>(m_manager, this, parameterIndex);
        case kModifierFeatureRelativeAngle:
            return std::make_unique<FeatureRelativeAngleParameterModifier>(m_manager, this,
                                                                           parameterIndex);
        case kModifierRelativePoint:
            return std::make_unique<RelativePointParameterModifier>(m_manager, this,
                                                                    parameterIndex);
        case kModifierMiddlePointOf2Point:
            return std::make_unique<MiddlePointOf2PointParameterModifier>(m_manager, this,
                                                                          parameterIndex);
        default:
            return nullptr;
    }
}

bool CommandBase::CanStartModifier(int parameterIndex, int type) const {
    const ParameterItemBase* item = GetCurrentItem(parameterIndex);
    return item != nullptr && item->IsModifiersAllowed() && ModifierFits(type, item->GetType());
}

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
    if (m_modifier->GetCurrentIndex() == -1) {
        const int first = m_modifier->GetFirstEmptyEditableItem();
        if (first != -1) {
            m_modifier->SetCurrentIndex(first);
        }
    }
    return true;
}

bool CommandBase::EndInnermostModifier() {
    if (m_modifier == nullptr) {
        return false;
    }
    if (m_modifier->GetNestedModifier() == nullptr) {
        return EndModifier();
    }
    ParameterModifierBase* innermost = m_modifier->GetInnermost();
    innermost->EndInnermost();
    // The outer modifier takes the input again.
    if (ParameterModifierBase* parent = innermost->GetParent()) {
        parent->RemoveNestedModifier();
    }
    return true;
}

ParameterModifierBase* CommandBase::GetActiveModifier() const {
    return m_modifier != nullptr ? m_modifier->GetInnermost() : nullptr;
}

int CommandBase::GetModifierDepth() const {
    int depth = 0;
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

int CommandBase::GetModifierCurrentItemType() const {
    const ParameterItemBase* item =
        IsModifierInputPending() ? GetModifierCurrentParameter() : nullptr;
    return item != nullptr ? item->GetType() : 0;
}

bool CommandBase::ClearModifierItem(int k) {
    ParameterItemBase* item = GetModifierItem(k);
    return item != nullptr && item->Clear();
}

// ---- live values and previews

bool CommandBase::GetParameterValue(int index, ParameterItemBase& out) const {
    const ParameterItemBase* item = GetCurrentItem(index);
    if (item == nullptr || item->GetType() != out.GetType()) {
        return false;
    }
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
            out.Copy(*item);
        }
        if (m_modifier->CalculateValue(out)) {
            return true;
        }
    }
    if (m_manager == nullptr) {
        return false;
    }
    switch (item->GetType()) {
        case kItemPoint:
            out.Copy(*item);
            return static_cast<PointParameterItem&>(out).SetValue(m_manager->GetCursorLocalPoint());
        case kItemPointArray: {
            out.Copy(*item);
            static_cast<PointArrayParameterItem&>(out).AddPoint(m_manager->GetCursorLocalPoint());
            return true;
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
    if (!m_rubberband->BeginDraw(view, m_manager->GetDocument())) {
        return 0;
    }
    const int drawn = m_rubberband->DrawFeature(m_manager->GetActiveDrawingFeature(),
                                                view->GetActiveLayout(), feature, 0.0);
    m_rubberband->EndDraw();
    return drawn;
}

std::unique_ptr<Feature2dBase> CommandBase::ConvertFeatureToViewLayout(
    const PartDrawingLayout* from, const Feature2dBase& feature) const {
    const Draw2dView* view = m_manager != nullptr ? m_manager->GetView() : nullptr;
    const PartDrawingLayout* target = view != nullptr ? view->GetActiveLayout() : nullptr;
    if (target == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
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

}  // namespace QK2Command
