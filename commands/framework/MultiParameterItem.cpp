/*
 * Stores one value of varying kind in three sub-items, for points, numbers and features, with
 * m_currentKind telling which of them counts. Numbers, lengths and angles share the number item
 * and differ only by that kind. Each setter first checks the accepted kinds, then treats an empty
 * source as a clear, and otherwise fills the sub-item, sets the kind and marks the item filled.
 * SetValueFrom picks the setter from a filled source's type code, so the acceptance check applies
 * there too.
 */
#include "commands/framework/MultiParameterItem.h"

namespace QK2Command {

const ParameterItemBase* MultiParameterItem::GetValueItem() const {
    switch (m_currentKind) {
        case kItemDouble:
        case kItemLength:
        case kItemAngle:
            return &m_numberItem;
        case kItemPoint:
            return &m_pointItem;
        case kItemFeature:
            return &m_featureItem;
        default:
            return nullptr;
    }
}

bool MultiParameterItem::SetPoint(const PointParameterItem& point) {
    if ((m_acceptedKinds & kMultiAcceptPoint) == 0) {
        return false;
    }
    if (point.IsEmpty()) {
        Clear();
        return true;
    }
    m_pointItem.Copy(point);
    m_currentKind = kItemPoint;
    SetEmpty(false);
    return true;
}

// Shared by the three numeric setters: bit is the accept bit to test and kind the type code to
// record. With accepted kinds of 0x06, numbers and lengths pass but an angle (0x08) is refused.
bool MultiParameterItem::SetDoubleKind(const DoubleParameterItem& number, std::uint32_t bit,
                                       int kind) {
    if ((m_acceptedKinds & bit) == 0) {
        return false;
    }
    if (number.IsEmpty()) {
        Clear();
        return true;
    }
    // Only the value is taken over, unlike SetPoint, which copies from the whole item.
    m_numberItem.SetValue(number.GetValue());
    m_currentKind = kind;
    SetEmpty(false);
    return true;
}

bool MultiParameterItem::SetNumber(const DoubleParameterItem& number) {
    return SetDoubleKind(number, kMultiAcceptNumber, kItemDouble);
}

bool MultiParameterItem::SetLength(const DoubleParameterItem& length) {
    return SetDoubleKind(length, kMultiAcceptLength, kItemLength);
}

bool MultiParameterItem::SetAngle(const DoubleParameterItem& angle) {
    return SetDoubleKind(angle, kMultiAcceptAngle, kItemAngle);
}

bool MultiParameterItem::SetFeature(const FeatureParameterItem& feature) {
    if ((m_acceptedKinds & kMultiAcceptFeature) == 0) {
        return false;
    }
    if (feature.IsEmpty()) {
        Clear();
        return true;
    }
    m_featureItem.Copy(feature);
    m_currentKind = kItemFeature;
    SetEmpty(false);
    return true;
}

// Drops the kind and clears the sub-items first, then returns the base class's answer on whether
// the item itself was cleared.
bool MultiParameterItem::Clear() {
    m_currentKind = kItemNone;
    m_pointItem.Clear();
    m_numberItem.Clear();
    m_featureItem.Clear();
    return ParameterItemBase::Clear();
}

bool MultiParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    // The static casts rely on the type code matching the class; lengths and angles are read as
    // DoubleParameterItem.
    switch (source.GetType()) {
        case kItemDouble:
            return SetNumber(static_cast<const DoubleParameterItem&>(source));
        case kItemLength:
            return SetLength(static_cast<const DoubleParameterItem&>(source));
        case kItemAngle:
            return SetAngle(static_cast<const DoubleParameterItem&>(source));
        case kItemPoint:
            return SetPoint(static_cast<const PointParameterItem&>(source));
        case kItemFeature:
            return SetFeature(static_cast<const FeatureParameterItem&>(source));
        // A multi source is unpacked by its current kind, so a held angle still needs
        // kMultiAcceptAngle here.
        case kItemMulti: {
            const auto& multi = static_cast<const MultiParameterItem&>(source);
            switch (multi.m_currentKind) {
                case kItemDouble:
                    return SetNumber(multi.m_numberItem);
                case kItemLength:
                    return SetLength(multi.m_numberItem);
                case kItemAngle:
                    return SetAngle(multi.m_numberItem);
                case kItemPoint:
                    return SetPoint(multi.m_pointItem);
                case kItemFeature:
                    return SetFeature(multi.m_featureItem);
                default:
                    return false;
            }
        }
        default:
            return false;
    }
}

void MultiParameterItem::Copy(const ParameterItemBase& source) {
    if (&source == this) {
        return;
    }
    ParameterItemBase::Copy(source);
    if (const auto* multi = dynamic_cast<const MultiParameterItem*>(&source)) {
        // The accepted kinds come from the source as well, so the copied value is not checked
        // against this item's former ones.
        m_acceptedKinds = multi->m_acceptedKinds;
        m_currentKind = multi->m_currentKind;
        m_pointItem.Copy(multi->m_pointItem);
        m_numberItem.Copy(multi->m_numberItem);
        m_featureItem.Copy(multi->m_featureItem);
    }
}

bool MultiParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* multi = dynamic_cast<const MultiParameterItem*>(&other);
    // Kinds must match first because the number item serves three of them: length 5 and angle 5
    // are not equal.
    if (multi == nullptr || m_currentKind != multi->m_currentKind) {
        return false;
    }
    const ParameterItemBase* own = GetValueItem();
    const ParameterItemBase* theirs = multi->GetValueItem();
    return own != nullptr && theirs != nullptr && own->IsEqual(*theirs);
}

}  // namespace QK2Command
