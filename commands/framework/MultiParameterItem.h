#pragma once

#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"

namespace QK2Command {

// The kinds of value a multi item may accept (bits of acceptedKinds).
enum MultiItemAcceptBits : std::uint32_t {
    kMultiAcceptPoint = 0x01,
    kMultiAcceptNumber = 0x02,
    kMultiAcceptLength = 0x04,
    kMultiAcceptAngle = 0x08,
    kMultiAcceptFeature = 0x10,
};

// One value that is a point, a number, a length, an angle or a feature,
// whichever the user gives. The current kind is the item type code of the
// held value (1, 2, 3, 8 or 10), 0 when none.
class MultiParameterItem : public ParameterItemBase {
public:
    MultiParameterItem() : ParameterItemBase(kItemMulti) {}

    std::uint32_t GetAcceptedKinds() const { return m_acceptedKinds; }
    void SetAcceptedKinds(std::uint32_t kinds) { m_acceptedKinds = kinds & 0xFFFF; }
    int GetCurrentKind() const { return m_currentKind; }

    // The sub-item of the current kind; null when none is held.
    const ParameterItemBase* GetValueItem() const;
    const PointParameterItem& GetPointItem() const { return m_pointItem; }
    const DoubleParameterItem& GetNumberItem() const { return m_numberItem; }
    // Its feature type mask is the mask used for picks into the multi item.
    FeatureParameterItem& GetFeatureItem() { return m_featureItem; }
    const FeatureParameterItem& GetFeatureItem() const { return m_featureItem; }

    // Each refuses a value of a kind the item does not accept; an empty
    // source clears the item.
    bool SetPoint(const PointParameterItem& point);
    bool SetNumber(const DoubleParameterItem& number);
    bool SetLength(const DoubleParameterItem& length);
    bool SetAngle(const DoubleParameterItem& angle);
    bool SetFeature(const FeatureParameterItem& feature);

    // Always drops the held value and its kind; only a clearable item becomes
    // empty (false otherwise).
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    bool SetDoubleKind(const DoubleParameterItem& number, std::uint32_t bit, int kind);

    std::uint32_t m_acceptedKinds = 0;
    int m_currentKind = kItemNone;
    PointParameterItem m_pointItem;
    DoubleParameterItem m_numberItem;
    FeatureParameterItem m_featureItem;
};

}  // namespace QK2Command
