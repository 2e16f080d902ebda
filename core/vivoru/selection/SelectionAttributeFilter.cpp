#include "core/vivoru/selection/SelectionAttributeFilter.h"

#include "core/vivoru/features/FeatureAttribute.h"

#include <algorithm>
#include <stdexcept>

void SelectionAttributeFilter::Check(int index) const {
    if (index < 0 || index >= GetAttributeCount()) {
        throw std::out_of_range("SelectionAttributeFilter: index out of range");
    }
}

void SelectionAttributeFilter::GetAttribute(int index, QString& name, QString& value) const {
    Check(index);
    const Condition& condition = m_conditions[static_cast<std::size_t>(index)];
    name = condition.name;
    value = condition.value;
}

int SelectionAttributeFilter::IsExistAttribute(const QString& name, const QString& value) const {
    const Condition wanted{name, value};
    return std::find(m_conditions.begin(), m_conditions.end(), wanted) != m_conditions.end() ? 1
                                                                                             : 0;
}

int SelectionAttributeFilter::AddAttribute(const QString& name, const QString& value) {
    if (IsExistAttribute(name, value)) {
        return 0;
    }
    m_conditions.push_back(Condition{name, value});
    return 1;
}

void SelectionAttributeFilter::RemoveAttribute(int index) {
    Check(index);
    m_conditions.erase(m_conditions.begin() + index);
}

int SelectionAttributeFilter::IsFeatureSelectable(const FeatureAttribute* attributes) const {
    if (m_conditions.empty()) {
        return 1;
    }
    if (attributes == nullptr) {
        return 0;
    }
    for (int i = 0; i < attributes->GetAttributeCount(); ++i) {
        const FeatureAttributeItem* item = attributes->GetAttributeItem(i);
        if (IsExistAttribute(item->GetName(), item->GetValue())) {
            return 1;
        }
    }
    return 0;
}
