#include "core/vivoru/features/FeatureAttribute.h"

#include <stdexcept>

void FeatureAttribute::Check(int index) const {
    if (index < 0 || index >= GetAttributeCount()) {
        throw std::out_of_range("FeatureAttribute: attribute index out of range");
    }
}

const FeatureAttributeItem* FeatureAttribute::GetAttributeItem(int index) const {
    Check(index);
    return &m_items[index];
}

FeatureAttributeItem* FeatureAttribute::GetAttributeItem(int index) {
    Check(index);
    return &m_items[index];
}

const FeatureAttributeItem* FeatureAttribute::GetAttributeItem(const QString& name) const {
    for (const FeatureAttributeItem& item : m_items) {
        if (item.GetName() == name) {
            return &item;
        }
    }
    return nullptr;
}

FeatureAttributeItem* FeatureAttribute::GetAttributeItem(const QString& name) {
    // Non-const access detaches the implicitly shared list, so a copy of this
    // set never sees a change made through the returned pointer.
    for (FeatureAttributeItem& item : m_items) {
        if (item.GetName() == name) {
            return &item;
        }
    }
    return nullptr;
}

QString FeatureAttribute::GetAttributeName(int index) const {
    return GetAttributeItem(index)->GetName();
}

QString FeatureAttribute::GetAttributeValue(int index) const {
    return GetAttributeItem(index)->GetValue();
}

std::int32_t FeatureAttribute::GetAttributeId(int index) const {
    return GetAttributeItem(index)->GetId();
}

bool FeatureAttribute::HasAttribute(const QString& name) const {
    return GetAttributeItem(name) != nullptr;
}

int FeatureAttribute::AddAttribute(const QString& name, const QString& value, int flag) {
    // Ids are never handed out twice within a set, even after removals, so
    // an id keeps naming one item.
    m_items.append(FeatureAttributeItem(m_nextId++, name, value, flag));
    return GetAttributeCount() - 1;
}

int FeatureAttribute::SetNextAttributeId(std::int32_t id) {
    for (const FeatureAttributeItem& item : m_items) {
        if (item.GetId() >= id) {
            return 0;
        }
    }
    m_nextId = id;
    return 1;
}

bool FeatureAttribute::SetAttributeValue(const QString& name, const QString& value) {
    FeatureAttributeItem* item = GetAttributeItem(name);
    if (item == nullptr) {
        return false;
    }
    item->SetValue(value);
    return true;
}

void FeatureAttribute::RemoveAttribute(int index) {
    Check(index);
    m_items.removeAt(index);
}

bool FeatureAttribute::RemoveAttribute(const QString& name) {
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].GetName() == name) {
            m_items.removeAt(i);
            return true;
        }
    }
    return false;
}

bool FeatureAttribute::operator==(const FeatureAttribute& other) const {
    return m_flag == other.m_flag && m_items == other.m_items;
}
