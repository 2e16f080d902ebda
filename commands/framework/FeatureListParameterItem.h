#pragma once

#include "commands/framework/FeaturePicks.h"
#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

namespace QK2Command {

// Picked features in pick order, one pick point each; a pick toggles a
// feature in or out. Features added by a pick carry sub id -1. The item holds
// a value exactly when it holds features.
class FeatureListParameterItem : public ParameterItemBase {
public:
    FeatureListParameterItem();

    // Removes the feature with recordId when listed, else appends it.
    bool TogglePick(RecordId layoutId, RecordId recordId, const TqGePnt2d& pickPoint);
    // Throws std::out_of_range for an index outside the list.
    bool RemoveAt(int index);
    // Removes the first feature with recordId; false when there is none.
    bool RemoveFeature(RecordId recordId);
    bool ContainsFeature(RecordId recordId) const;

    int GetFeatureCount() const { return static_cast<int>(m_picks.features.size()); }
    const std::vector<FeatureLayout>& GetFeatures() const { return m_picks.features; }
    const TqArrayOfGePnt2d& GetPickPoints() const { return m_picks.pickPoints; }
    // The record ids in pick order; false (and ids empty) when the item is empty.
    bool GetFeatureIds(std::vector<RecordId>& ids) const;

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
    // Same finished flag and, index by index, the same three words.
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    int IndexOf(RecordId recordId) const;

    std::uint32_t m_featureTypeMask;
    FeaturePicks m_picks;
    bool m_editableOnly = false;
};

}  // namespace QK2Command
