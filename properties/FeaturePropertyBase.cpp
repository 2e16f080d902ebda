#include "properties/FeaturePropertyBase.h"

namespace QK2Command {

FeaturePropertyBase::~FeaturePropertyBase() = default;

bool FeaturePropertyBase::GetProperty(std::uint16_t /*id*/, ParameterItemBase* /*item*/,
                                      bool /*full*/) {
    return false;
}

bool FeaturePropertyBase::IsShapeProperty() const {
    return false;
}

bool FeaturePropertyBase::IsSameTarget(const FeaturePropertyBase* /*other*/) const {
    return false;
}

void FeaturePropertyBase::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    m_kind = other->m_kind;
    m_propertyIds = other->m_propertyIds;
}

void FeaturePropertyBase::BuildPropertyIdList() {}

bool FeaturePropertyBase::CanSetProperty(std::uint16_t /*id*/, const ParameterItemBase* /*item*/) {
    return true;
}

bool FeaturePropertyBase::SetProperty(std::uint16_t /*id*/, const ParameterItemBase* /*item*/) {
    return true;
}

void FeaturePropertyBase::OnClearPropertyIdList() {}

int FeaturePropertyBase::GetUpdateAction(const NotifyInfoBase* /*info*/) {
    return 0;
}

std::unique_ptr<FeaturePropertyBase> FeaturePropertyBase::Clone() const {
    auto clone = std::make_unique<FeaturePropertyBase>();
    clone->Copy(this);
    return clone;
}

void FeaturePropertyBase::RebuildPropertyIdList() {
    m_propertyIds.clear();
    BuildPropertyIdList();
}

void FeaturePropertyBase::ClearPropertyIdList() {
    OnClearPropertyIdList();
    m_propertyIds.clear();
}

}  // namespace QK2Command
