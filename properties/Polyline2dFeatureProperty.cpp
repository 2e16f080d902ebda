#include "properties/Polyline2dFeatureProperty.h"

#include "commands/framework/ListParameterItem.h"
#include "core/vivoru/features/Polyline2dFeature.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsVertexCount = 10882;
constexpr unsigned kIdsCurrentVertex = 10883;
constexpr unsigned kIdsVertexPosition = 10864;

}  // namespace

bool Polyline2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* polyline = dynamic_cast<const Polyline2dFeature*>(FindFeature(editable));
    if (polyline == nullptr || item == nullptr) {
        return false;
    }
    const int count = polyline->GetPointSize();
    switch (id) {
        case kIdVertexCount:
            PrepareItem(item, id, kIdsVertexCount, full, false);
            return StoreInteger(item, count);
        case kIdCurrentVertex: {
            auto* list = dynamic_cast<ListParameterItem*>(item);
            if (list == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsCurrentVertex, full, editable);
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
        case kIdVertexPosition:
            if (m_currentIndex >= count) {
                return false;
            }
            PrepareItem(item, id, kIdsVertexPosition, full, editable);
            return StorePoint(item, polyline->GetPoint(m_currentIndex));
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Polyline2dFeatureProperty::Copy(const FeaturePropertyBase* other) {
    ShapeFeaturePropertyBase::Copy(other);
    if (const auto* polyline = dynamic_cast<const Polyline2dFeatureProperty*>(other)) {
        m_currentIndex = polyline->m_currentIndex;
    }
}

void Polyline2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdVertexCount, kItemInteger);
    AddPropertyId(kIdCurrentVertex, kItemList);
    AddPropertyId(kIdVertexPosition, kItemPoint);
}

bool Polyline2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* polyline = dynamic_cast<const Polyline2dFeature*>(GetFeature());
    if (polyline == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const int count = polyline->GetPointSize();
    switch (id) {
        case kIdCurrentVertex: {
            int index = -1;
            if (!ReadChoice(item, index) || index < 0 || index >= count) {
                return false;
            }
            // Only which vertex the position row shows changes.
            m_currentIndex = index;
            return true;
        }
        case kIdVertexPosition: {
            TqGePnt2d point;
            if (!ReadPoint(item, point) || m_currentIndex >= count) {
                return false;
            }
            if (point.IsEqual(polyline->GetPoint(m_currentIndex), 0.0)) {
                return true;
            }
            const std::unique_ptr<Polyline2dFeature> copy = CopyOf(*polyline);
            return copy->SetPoint(m_currentIndex, point) != 0 && UpdateFeature(*copy);
        }
        default:
            return false;
    }
}

std::unique_ptr<FeaturePropertyBase> Polyline2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Polyline2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
