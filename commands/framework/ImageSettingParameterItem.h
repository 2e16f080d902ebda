#pragma once

#include "commands/framework/SettingParameterItem.h"

#include <QImage>

namespace QK2Command {

// The setting of an image feature, with the image property that the image
// property adapter stores and the image colour dialog receives.
class ImageSettingParameterItem : public SettingParameterItem {
public:
    ImageSettingParameterItem() : SettingParameterItem(kItemImageSetting) {}

    int GetImageOption() const { return m_imageOption; }
    void SetImageOption(int option) { m_imageOption = option; }

    // The image's picture (a reduced copy will do) for the colour dialog's
    // preview; shared, not copied.
    const QImage& GetPicture() const { return m_picture; }
    void SetPicture(const QImage& picture) { m_picture = picture; }

    bool IsImageSettingItem() const override { return true; }
    void Copy(const ParameterItemBase& source) override;

private:
    int m_imageOption = 0;
    QImage m_picture;
};

}  // namespace QK2Command
