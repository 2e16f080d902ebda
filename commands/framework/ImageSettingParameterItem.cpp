/*
 * Extends the setting copy with the image option and the picture, which only a source of this type
 * supplies.
 */
#include "commands/framework/ImageSettingParameterItem.h"

namespace QK2Command {

void ImageSettingParameterItem::Copy(const ParameterItemBase& source) {
    SettingParameterItem::Copy(source);
    if (const auto* item = dynamic_cast<const ImageSettingParameterItem*>(&source)) {
        m_imageOption = item->m_imageOption;
        m_picture = item->m_picture;
    }
}

}  // namespace QK2Command
