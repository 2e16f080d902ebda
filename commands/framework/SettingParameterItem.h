#pragma once

#include "commands/framework/ParameterItemBase.h"

class Draw2dDocument;
class FeatureSettingBase;

namespace QK2Command {

// A private copy of a feature setting (general shape, point marker, text,
// dimension, ...). Values reach it only through SetSetting and Copy.
class SettingParameterItem : public ParameterItemBase {
public:
    SettingParameterItem();
    ~SettingParameterItem() override;

    // Drops the held copy and holds a copy of setting (none for null).
    bool SetSetting(const FeatureSettingBase* setting);
    // The held copy, still owned by the item; false when empty.
    bool GetSetting(FeatureSettingBase*& setting) const;
    // The document whose styles and tables the setting dialogs need; not owned.
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }

    bool IsSettingItem() const override { return true; }
    // Always drops the setting, clearable or not.
    bool Clear() override;
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;
    // Keeps the values both settings share; never empties the item.
    bool IntersectWith(const ParameterItemBase& other) override;

protected:
    explicit SettingParameterItem(int type);

private:
    std::unique_ptr<FeatureSettingBase> m_setting;
    Draw2dDocument* m_document = nullptr;
};

}  // namespace QK2Command
