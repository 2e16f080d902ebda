#pragma once

#include "commands/framework/SettingParameterItem.h"

namespace QK2Command {

// The setting of an image feature, with the image property that the image
// property adapter stores and the image colour dialog receives.
class ImageSettingParameterItem : public SettingParameterItem {
public:
    ImageSettingParameterItem() : SettingParameterItem(kItemImageSetting) {}

    int GetImageOption() const { return m_imageOption; }
    void SetImageOption(int option) { m_imageOption = option; }

    bool IsImageSettingItem() const override { return true; }
    void Copy(const ParameterItemBase& source) override;

private:
    int m_imageOption = 0;
};

}  // namespace QK2Command
