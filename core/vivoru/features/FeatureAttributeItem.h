/*
 * Carries one user attribute as a plain value; the setters store what they are given without
 * checks, and id and flag start at 0.
 */
#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <cstdint>

// One user attribute: an id, a name and a value.
class VIVORU_API FeatureAttributeItem {
public:
    FeatureAttributeItem() = default;
    FeatureAttributeItem(std::int32_t id, const QString& name, const QString& value, int flag = 0)
        : m_id(id), m_name(name), m_value(value), m_flag(flag) {}

    std::int32_t GetId() const { return m_id; }
    const QString& GetName() const { return m_name; }
    const QString& GetValue() const { return m_value; }
    int GetFlag() const { return m_flag; }
    void SetId(std::int32_t id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }
    void SetValue(const QString& value) { m_value = value; }
    void SetFlag(int flag) { m_flag = flag; }

    // Equal names and values (case-sensitive); the id is not compared.
    bool operator==(const FeatureAttributeItem& other) const {
        // The flag is left out as well: (1, "A", "x", 0) equals (2, "A", "x", 5). Code that has to
        // notice a changed id or flag must compare those itself.
        return m_name == other.m_name && m_value == other.m_value;
    }
    bool operator!=(const FeatureAttributeItem& other) const { return !(*this == other); }

private:
    std::int32_t m_id = 0;
    QString m_name;
    QString m_value;
    int m_flag = 0;
};
