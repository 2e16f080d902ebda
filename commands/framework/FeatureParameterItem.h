#pragma once

#include "commands/framework/ParameterItemBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

namespace QK2Command {

// The feature kinds every feature item accepts unless its command narrows them.
constexpr std::uint32_t kDefaultFeatureTypeMask = 0xEFFFFFFF;

// One picked feature and the world point of the click that picked it.
class FeatureParameterItem : public ParameterItemBase {
public:
    FeatureParameterItem() : ParameterItemBase(kItemFeature) {}

    bool SetFeature(const FeatureLayout& feature, const TqGePnt2d& pickPoint);
    bool GetFeature(FeatureLayout& feature) const;
    bool GetFeatureAndPickPoint(FeatureLayout& feature, TqGePnt2d& pickPoint) const;
    bool GetFeatureRecord(FeatureRecord& record) const;
    bool GetPickPoint(TqGePnt2d& pickPoint) const;
    // Whether a feature with this record id and sub id is held.
    bool HoldsFeature(const FeatureRecord& record) const;

    bool IsFeatureTypeAccepted(int kind) const;
    std::uint32_t GetFeatureTypeMask() const { return m_featureTypeMask; }
    void SetFeatureTypeMask(std::uint32_t mask) { m_featureTypeMask = mask; }
    // The item may take a feature selected before the command started.
    bool IsFromPreselection() const { return m_fromPreselection; }
    void SetFromPreselection(bool on) { m_fromPreselection = on; }
    // Only features the document reports as editable are accepted.
    bool IsEditableOnly() const { return m_editableOnly; }
    void SetEditableOnly(bool on) { m_editableOnly = on; }
    // Handed to the feature selector with each pick into the item.
    bool IsPickOption() const { return m_pickOption; }
    void SetPickOption(bool on) { m_pickOption = on; }

    // Always drops the feature and answers true; only a clearable item becomes
    // empty.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    // The same record id and sub id; layout and pick point do not count.
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    FeatureLayout m_feature;
    TqGePnt2d m_pickPoint;
    std::uint32_t m_featureTypeMask = kDefaultFeatureTypeMask;
    bool m_fromPreselection = false;
    bool m_editableOnly = false;
    bool m_pickOption = false;
};

}  // namespace QK2Command
