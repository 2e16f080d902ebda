/*
 * Keeps a list of distinct name/value conditions and tests a feature's attribute items against it.
 * AddAttribute and IsFeatureSelectable both rely on IsExistAttribute, a linear search, so what
 * counts as a repeat when adding is also what counts as a match when picking. Write and Read carry
 * the list through the document stream, name before value, in the order held.
 */
#include "core/vivoru/selection/SelectionAttributeFilter.h"

#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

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
    // Later conditions move down one index, so a caller removing several by index must go from the
    // highest to the lowest.
    m_conditions.erase(m_conditions.begin() + index);
}

int SelectionAttributeFilter::IsFeatureSelectable(const FeatureAttribute* attributes) const {
    // Tested before the null check, so an empty filter also passes a feature without attributes.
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

void SelectionAttributeFilter::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_conditions.size());
    for (const Condition& condition : m_conditions) {
        writer.WriteString(condition.name);
        writer.WriteString(condition.value);
    }
}

void SelectionAttributeFilter::Read(DocumentReader& reader) {
    // Two string counts: 8 bytes a condition.
    const std::size_t count = reader.ReadCount(8);
    // Filled apart from m_conditions, which stays untouched until the repeat check has passed.
    std::vector<Condition> conditions;
    for (std::size_t i = 0; i < count; ++i) {
        QString name = reader.ReadString();
        QString value = reader.ReadString();
        conditions.push_back(Condition{std::move(name), std::move(value)});
    }
    // A sorted copy finds repeats without comparing every pair.
    std::vector<const Condition*> sorted;
    sorted.reserve(conditions.size());
    // Sorting pointers leaves the order read intact; they stay valid because conditions does not
    // grow from here on.
    for (const Condition& condition : conditions) {
        sorted.push_back(&condition);
    }
    const auto less = [](const Condition* a, const Condition* b) {
        return std::tie(a->name, a->value) < std::tie(b->name, b->value);
    };
    std::sort(sorted.begin(), sorted.end(), less);
    const auto same = [](const Condition* a, const Condition* b) { return *a == *b; };
    // Equal conditions are neighbours after the sort: (a,1), (b,2), (a,1) becomes (a,1), (a,1),
    // (b,2) and is refused.
    reader.Require(std::adjacent_find(sorted.begin(), sorted.end(), same) == sorted.end());
    m_conditions = std::move(conditions);
}
