#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

#include <vector>

class DocumentReader;
class DocumentWriter;
class FeatureAttribute;

// The attribute part of a selection filter: conditions {name, value}, in the
// order added. A feature passes when one of its items has the name and the
// value of any condition (exact, case-sensitive). No condition = no
// restriction.
class VIVORU_API SelectionAttributeFilter {
public:
    SelectionAttributeFilter() = default;

    int GetAttributeCount() const { return static_cast<int>(m_conditions.size()); }
    // Throws std::out_of_range outside [0, GetAttributeCount()).
    void GetAttribute(int index, QString& name, QString& value) const;
    int IsExistAttribute(const QString& name, const QString& value) const;
    // 0 when the same condition is already held.
    int AddAttribute(const QString& name, const QString& value);
    // Throws std::out_of_range outside [0, GetAttributeCount()).
    void RemoveAttribute(int index);
    void ClearAll() { m_conditions.clear(); }
    int IsFilterEmpty() const { return m_conditions.empty() ? 1 : 0; }

    // 1 when the filter is empty or an item of attributes meets a condition;
    // null attributes meet none.
    int IsFeatureSelectable(const FeatureAttribute* attributes) const;

    // The conditions in order in the document stream. Read refuses repeated
    // conditions and keeps this filter unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const SelectionAttributeFilter&) const = default;

private:
    struct Condition {
        QString name;
        QString value;
        bool operator==(const Condition&) const = default;
    };

    void Check(int index) const;

    std::vector<Condition> m_conditions;
};
