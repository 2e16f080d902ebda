#include "properties/BSplineCurve2dFeatureProperty.h"

#include "commands/framework/ListParameterItem.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsDegree = 10885;
constexpr unsigned kIdsPointCount = 10882;
constexpr unsigned kIdsCurrentPoint = 10883;
constexpr unsigned kIdsPointPosition = 10864;

}  // namespace

bool BSplineCurve2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item,
                                                bool full) {
    bool editable = false;
    const auto* curve = dynamic_cast<const BSplineCurve2dFeature*>(FindFeature(editable));
    if (curve == nullptr || item == nullptr) {
        return false;
    }
    const int count = curve->GetPointSize();
    switch (id) {
        case kIdDegree:
            PrepareItem(item, id, kIdsDegree, full, false);
            return StoreInteger(item, curve->GetRequestedDegree());
        case kIdPointCount:
            PrepareItem(item, id, kIdsPointCount, full, false);
            return StoreInteger(item, count);
        case kIdCurrentPoint: {
            auto* list = dynamic_cast<ListParameterItem*>(item);
            if (list == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsCurrentPoint, full, editable);
            if (full) {
                QStringList options;
                for (int i = 0; i < count; ++i) {
                    options.append(QString::number(i + 1));
                }
                list->SetOptions(options);
            }
            list->SetSelectedIndex(m_currentIndex);
            return true;
        }
        case kIdPointPosition:
            if (m_currentIndex >= count) {
                return false;
            }
            PrepareItem(item, id, kIdsPointPosition, full, editable);
            return StorePoint(item, curve->GetPoint(m_currentIndex));
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void BSplineCurve2dFeatureProperty::Copy(const FeaturePropertyBase* other) {
    ShapeFeaturePropertyBase::Copy(other);
    if (const auto* curve = dynamic_cast<const BSplineCurve2dFeatureProperty*>(other)) {
        m_currentIndex = curve->m_currentIndex;
    }
}

void BSplineCurve2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdDegree, kItemInteger);
    AddPropertyId(kIdPointCount, kItemInteger);
    AddPropertyId(kIdCurrentPoint, kItemList);
    AddPropertyId(kIdPointPosition, kItemPoint);
}

bool BSplineCurve2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* curve = dynamic_cast<const BSplineCurve2dFeature*>(GetFeature());
    if (curve == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const int count = curve->GetPointSize();
    switch (id) {
        case kIdCurrentPoint: {
            int index = -1;
            if (!ReadChoice(item, index) || index < 0 || index >= count) {
                return false;
            }
            // Only which control point the position row shows changes.
            m_currentIndex = index;
            return true;
        }
        case kIdPointPosition: {
            TqGePnt2d point;
            if (!ReadPoint(item, point) || m_currentIndex >= count) {
                return false;
            }
            if (point.IsEqual(curve->GetPoint(m_currentIndex), 0.0)) {
                return true;
            }
            const std::unique_ptr<BSplineCurve2dFeature> copy = CopyOf(*curve);
            return copy->SetPoint(m_currentIndex, point) != 0 && UpdateFeature(*copy);
        }
        default:
            return false;
    }
}

std::unique_ptr<FeaturePropertyBase> BSplineCurve2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<BSplineCurve2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
