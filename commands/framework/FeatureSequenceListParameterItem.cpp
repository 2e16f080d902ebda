/*
 * Collects picks into a row of separately owned sequences, of which only the last one grows.
 * AddFeature opens a sequence when needed and FinishLastSequence closes it, so the next pick
 * begins another. Each sequence has its own finished flag, apart from the one for the whole list.
 * Reading by index goes through SequenceAt, and copying duplicates every sequence so that two
 * lists never share one.
 */
#include "commands/framework/FeatureSequenceListParameterItem.h"

#include "commands/framework/FeatureParameterItem.h"

#include <stdexcept>

namespace QK2Command {

FeatureSequenceListParameterItem::FeatureSequenceListParameterItem()
    : ParameterItemBase(kItemFeatureSequenceList), m_featureTypeMask(kDefaultFeatureTypeMask) {}

FeatureSequenceListParameterItem::~FeatureSequenceListParameterItem() = default;

bool FeatureSequenceListParameterItem::AddFeature(RecordId layoutId, RecordId recordId,
                                                  const TqGePnt2d& pickPoint) {
    // Picks A and B, then FinishLastSequence, then pick C give two sequences: A, B and C alone.
    if (m_sequences.empty() || m_sequences.back()->IsFinished()) {
        m_sequences.push_back(std::make_unique<FeatureSequenceParameterItem>());
    }
    if (!m_sequences.back()->AppendFeature(layoutId, recordId, pickPoint)) {
        return false;
    }
    SetEmpty(false);
    // A further pick reopens the whole list, even if it had been marked finished.
    m_finished = false;
    return true;
}

bool FeatureSequenceListParameterItem::FinishLastSequence() {
    // A sequence without picks cannot be closed, so calling this before the first pick changes
    // nothing.
    if (m_sequences.empty() || m_sequences.back()->IsEmpty()) {
        return false;
    }
    m_sequences.back()->SetFinished(true);
    return true;
}

bool FeatureSequenceListParameterItem::IsLastSequenceFinished() const {
    return !m_sequences.empty() && m_sequences.back()->IsFinished();
}

// A finished last sequence still counts: after two picks and FinishLastSequence the answer stays 2
// until the next pick starts a new sequence, when it becomes 1.
int FeatureSequenceListParameterItem::GetLastSequenceFeatureCount() const {
    if (m_sequences.empty() || m_sequences.back()->IsEmpty()) {
        return 0;
    }
    return m_sequences.back()->GetFeatureCount();
}

const FeatureSequenceParameterItem& FeatureSequenceListParameterItem::SequenceAt(int index) const {
    // The negative test matters because the index would otherwise turn into a huge unsigned
    // position.
    if (index < 0 || index >= GetSequenceCount()) {
        throw std::out_of_range("FeatureSequenceListParameterItem: sequence index");
    }
    return *m_sequences[index];
}

bool FeatureSequenceListParameterItem::GetSequenceFeatures(
    int index, std::vector<FeatureLayout>& features) const {
    // The output is emptied before the index is checked, so the caller holds no stale features
    // when SequenceAt throws or the answer is false.
    features.clear();
    const FeatureSequenceParameterItem& sequence = SequenceAt(index);
    return !IsEmpty() && sequence.GetFeatures(features);
}

bool FeatureSequenceListParameterItem::GetSequencePickPoints(int index,
                                                             TqArrayOfGePnt2d& pickPoints) const {
    pickPoints.Clear();
    const FeatureSequenceParameterItem& sequence = SequenceAt(index);
    return !IsEmpty() && sequence.GetPickPoints(pickPoints);
}

const FeatureSequenceParameterItem* FeatureSequenceListParameterItem::GetSequence(int index) const {
    return index >= 0 && index < GetSequenceCount() ? m_sequences[index].get() : nullptr;
}

bool FeatureSequenceListParameterItem::Clear() {
    m_sequences.clear();
    m_finished = false;
    if (IsClearable()) {
        SetEmpty(true);
    }
    return true;
}

void FeatureSequenceListParameterItem::CopySequencesFrom(
    const FeatureSequenceListParameterItem& source) {
    // The sequences are held by unique_ptr and cannot be shared, so each is duplicated. The copies
    // are built aside and moved in at the end, which keeps the old sequences intact if an
    // allocation throws.
    std::vector<std::unique_ptr<FeatureSequenceParameterItem>> sequences;
    sequences.reserve(source.m_sequences.size());
    for (const auto& sequence : source.m_sequences) {
        auto copy = std::make_unique<FeatureSequenceParameterItem>();
        copy->Copy(*sequence);
        sequences.push_back(std::move(copy));
    }
    m_sequences = std::move(sequences);
}

bool FeatureSequenceListParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* list = dynamic_cast<const FeatureSequenceListParameterItem*>(&source);
    if (list == nullptr) {
        return false;
    }
    // A list given to itself already has the right sequences, so the duplication is skipped.
    if (list != this) {
        CopySequencesFrom(*list);
    }
    // The finished flag is part of the value: IsEqual compares it.
    m_finished = list->m_finished;
    SetEmpty(list->IsEmpty());
    return true;
}

void FeatureSequenceListParameterItem::Copy(const ParameterItemBase& source) {
    if (&source == this) {
        return;
    }
    ParameterItemBase::Copy(source);
    if (const auto* list = dynamic_cast<const FeatureSequenceListParameterItem*>(&source)) {
        CopySequencesFrom(*list);
        m_featureTypeMask = list->m_featureTypeMask;
        m_finished = list->m_finished;
        m_editableOnly = list->m_editableOnly;
    }
}

bool FeatureSequenceListParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* list = dynamic_cast<const FeatureSequenceListParameterItem*>(&other);
    // Equal sizes are required before the loop, which uses one index for both lists.
    if (list == nullptr || m_finished != list->m_finished ||
        m_sequences.size() != list->m_sequences.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_sequences.size(); ++i) {
        // The order of the sequences counts, and so does each one's finished flag: the same picks
        // compare unequal when only one side is closed.
        if (!m_sequences[i]->IsEqual(*list->m_sequences[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace QK2Command
