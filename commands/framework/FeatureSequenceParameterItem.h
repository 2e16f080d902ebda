#pragma once

#include "commands/framework/FeaturePicks.h"
#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// A chain of picked features in pick order, one pick point each; the same
// feature may appear more than once. The item holds a value exactly when it
// holds features.
class FeatureSequenceParameterItem : public ParameterItemBase {
public:
    FeatureSequenceParameterItem();

    // Appends (recordId, sub id -1, layoutId).
    bool AppendFeature(RecordId layoutId, RecordId recordId, const TqGePnt2d& pickPoint);
    // Refuses arrays of different lengths; clears finished.
    bool SetFeatures(const std::vector<FeatureLayout>& features,
                     const TqArrayOfGePnt2d& pickPoints);
    bool GetFeatures(std::vector<FeatureLayout>& features) const;
    bool GetPickPoints(TqArrayOfGePnt2d& pickPoints) const;
    bool RemoveLastFeature();
    bool ContainsFeature(RecordId recordId) const;
    int GetFeatureCount() const { return static_cast<int>(m_picks.features.size()); }

    bool IsFinished() const { return m_picks.finished; }
    void SetFinished(bool finished) { m_picks.finished = finished; }
    std::uint32_t GetFeatureTypeMask() const { return m_featureTypeMask; }
    void SetFeatureTypeMask(std::uint32_t mask) { m_featureTypeMask = mask; }
    bool IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(bool on) { m_editableOnly = on; }

    // Always drops the features and answers true; only a clearable item becomes
    // empty.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    // Same finished flag and, index by index, the same record id.
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    std::uint32_t m_featureTypeMask;
    FeaturePicks m_picks;
    bool m_editableOnly = false;
};

}  // namespace QK2Command
