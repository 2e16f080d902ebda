/*
 * Keeps its own copy of a feature setting, made with CopyObject, so the item never shares a
 * setting object with its source. SetSetting, Clear and Copy keep the empty mark in step with the
 * held pointer. The document pointer is only carried along and isn't owned.
 */
#include "commands/framework/SettingParameterItem.h"

#include "core/vivoru/settings/FeatureSettingBase.h"

namespace QK2Command {

SettingParameterItem::SettingParameterItem() : SettingParameterItem(kItemSetting) {}

SettingParameterItem::SettingParameterItem(int type) : ParameterItemBase(type) {}

// Defined here because the unique_ptr member needs the complete FeatureSettingBase to delete it,
// and the header only declares that class.
SettingParameterItem::~SettingParameterItem() = default;

bool SettingParameterItem::SetSetting(const FeatureSettingBase* setting) {
    m_setting.reset();
    SetEmpty(true);
    if (setting != nullptr) {
        m_setting = setting->CopyObject();
        // If CopyObject gives nothing, the item stays empty.
        SetEmpty(m_setting == nullptr);
    }
    return true;
}

// The pointer handed out stays valid only until SetSetting, Clear or Copy replaces the held
// setting. On false, setting is left unchanged.
bool SettingParameterItem::GetSetting(FeatureSettingBase*& setting) const {
    if (IsEmpty() || m_setting == nullptr) {
        return false;
    }
    setting = m_setting.get();
    return true;
}

bool SettingParameterItem::Clear() {
    m_setting.reset();
    SetEmpty(true);
    return true;
}

bool SettingParameterItem::SetValueFrom(const ParameterItemBase& /*source*/) {
    return false;
}

void SettingParameterItem::Copy(const ParameterItemBase& source) {
    if (&source == this) {
        return;
    }
    ParameterItemBase::Copy(source);
    if (const auto* item = dynamic_cast<const SettingParameterItem*>(&source)) {
        m_setting = item->m_setting ? item->m_setting->CopyObject() : nullptr;
        m_document = item->m_document;
    }
    // The base copy can run for a source that brings no setting, so the empty mark is set again
    // here; an item must not claim a value it doesn't hold.
    if (m_setting == nullptr) {
        SetEmpty(true);
    }
}

bool SettingParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* item = dynamic_cast<const SettingParameterItem*>(&other);
    return item != nullptr && m_setting != nullptr && item->m_setting != nullptr &&
           m_setting->IsEqual(*item->m_setting);
}

// Merges only when both items hold a setting. The result is true even when nothing was merged.
bool SettingParameterItem::IntersectWith(const ParameterItemBase& other) {
    const auto* item = dynamic_cast<const SettingParameterItem*>(&other);
    if (item != nullptr && m_setting != nullptr && item->m_setting != nullptr && !IsEmpty() &&
        !item->IsEmpty()) {
        m_setting->SettingAndSetting(item->m_setting.get());
    }
    return true;
}

}  // namespace QK2Command
