#pragma once

#include "commands/framework/FeatureSequenceParameterItem.h"

#include <memory>

namespace QK2Command {

// Feature sequences picked one after the other: picks go into the last
// sequence until it is finished, then start a new one.
class FeatureSequenceListParameterItem : public ParameterItemBase {
public:
    FeatureSequenceListParameterItem();
    ~FeatureSequenceListParameterItem() override;

    // Appends to the last sequence, first starting a new one when there is
    // none or the last is finished.
    bool AddFeature(RecordId layoutId, RecordId recordId, const TqGePnt2d& pickPoint);
    // False when there is no sequence or the last one is empty.
    bool FinishLastSequence();
    bool IsLastSequenceFinished() const;
    int GetLastSequenceFeatureCount() const;
    // Both throw std::out_of_range for an index outside the sequences.
    bool GetSequenceFeatures(int index, std::vector<FeatureLayout>& features) const;
    bool GetSequencePickPoints(int index, TqArrayOfGePnt2d& pickPoints) const;

    int GetSequenceCount() const { return static_cast<int>(m_sequences.size()); }
    // Null for an index outside the sequences.
    const FeatureSequenceParameterItem* GetSequence(int index) const;

    // The whole list is finished.
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }
    std::uint32_t GetFeatureTypeMask() const { return m_featureTypeMask; }
    void SetFeatureTypeMask(std::uint32_t mask) { m_featureTypeMask = mask; }
    bool IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(bool on) { m_editableOnly = on; }

    // Always drops the sequences and answers true; only a clearable item becomes
    // empty.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    const FeatureSequenceParameterItem& SequenceAt(int index) const;
    void CopySequencesFrom(const FeatureSequenceListParameterItem& source);

    std::uint32_t m_featureTypeMask;
    std::vector<std::unique_ptr<FeatureSequenceParameterItem>> m_sequences;
    bool m_finished = false;
    bool m_editableOnly = false;
};

}  // namespace QK2Command
