/*
 * Offers a placed image's rows to the property bar: position, alignment, width, height, angle and
 * the image setting, which can bring a reduced picture along. Reading fills the item from the
 * feature just looked up. Editing starts from a copy of the image; alignment, angle and setting
 * are changed here and passed to UpdateFeature, while position and sizes go to inherited helpers.
 * Ids up to kLastSharedId are edited by the base.
 */
#include "properties/Image2dFeatureProperty.h"

#include "commands/framework/ImageSettingParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/settings/ImageSetting.h"

#include <algorithm>

namespace QK2Command {

namespace {

constexpr unsigned kIdsPosition = 10865;
constexpr unsigned kIdsAlignment = 10888;
constexpr unsigned kIdsWidth = 10874;
constexpr unsigned kIdsHeight = 10875;
constexpr unsigned kIdsAngle = 10876;
constexpr unsigned kIdsImageSetting = 10896;
// The nine base point positions, lower left to upper right.
constexpr unsigned kIdsAlignmentOptions = 10948;
// Alignment runs from 0 to 8, one index for each of the nine positions.
constexpr int kLastAlignment = 8;

}  // namespace

bool Image2dFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const auto* image = dynamic_cast<const Image2dFeature*>(FindFeature(editable));
    if (image == nullptr || item == nullptr) {
        return false;
    }
    switch (id) {
        case kIdPosition:
            PrepareItem(item, id, kIdsPosition, full, editable);
            return StorePoint(item, image->GetPoint());
        case kIdAlignment:
            PrepareItem(item, id, kIdsAlignment, full, editable);
            return StoreChoice(item, kIdsAlignmentOptions, full, image->GetAlignment());
        case kIdWidth:
            PrepareItem(item, id, kIdsWidth, full, editable);
            return StoreNumber(item, image->GetWidth());
        case kIdHeight:
            PrepareItem(item, id, kIdsHeight, full, editable);
            return StoreNumber(item, image->GetHeight());
        case kIdAngle:
            PrepareItem(item, id, kIdsAngle, full, editable);
            return StoreNumber(item, image->GetAngle());
        case kIdImageSetting: {
            auto* settingItem = dynamic_cast<SettingParameterItem*>(item);
            ImageSetting setting;
            // Both ways to fail come before PrepareItem, so an item that is refused here keeps its
            // id, label and value.
            if (settingItem == nullptr ||
                FeatureSettingConverter::GetImageSettingFromFeature(image, setting) == 0) {
                return false;
            }
            PrepareItem(item, id, kIdsImageSetting, full, editable);
            settingItem->SetSetting(&setting);
            // A plain setting item still gets the setting; only the image kind takes a picture as
            // well.
            if (auto* imageItem = dynamic_cast<ImageSettingParameterItem*>(item)) {
                // A halved copy near the preview's size, not the whole picture.
                constexpr int kPreviewPixels = 512;
                int level = 0;
                const QSize size = image->GetImage().size();
                // Stops at the last level whose longer side still has 512 pixels or more: 4000
                // gives 2000, then 1000, and as the next would be 500, level ends at 2. A picture
                // whose longer side is below 1024 stays at level 0.
                while (std::max(size.width(), size.height()) >> (level + 1) >= kPreviewPixels) {
                    ++level;
                }
                imageItem->SetPicture(image->GetReducedImage(level));
            }
            if (full) {
                settingItem->SetDocument(GetDocument());
            }
            return true;
        }
        default:
            return ShapeFeaturePropertyBase::GetProperty(id, item, full);
    }
}

void Image2dFeatureProperty::BuildPropertyIdList() {
    ShapeFeaturePropertyBase::BuildPropertyIdList();
    AddPropertyId(kIdPosition, kItemPoint);
    AddPropertyId(kIdAlignment, kItemList);
    AddPropertyId(kIdWidth, kItemLength);
    AddPropertyId(kIdHeight, kItemLength);
    AddPropertyId(kIdAngle, kItemAngle);
    AddPropertyId(kIdImageSetting, kItemImageSetting);
}

bool Image2dFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (id <= kLastSharedId) {
        return ShapeFeaturePropertyBase::SetProperty(id, item);
    }
    const auto* image = dynamic_cast<const Image2dFeature*>(GetFeature());
    if (image == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const std::unique_ptr<Image2dFeature> copy = CopyOf(*image);
    if (id == kIdImageSetting) {
        const ImageSetting* setting = HeldSetting<ImageSetting>(item);
        return setting != nullptr &&
               FeatureSettingConverter::SetImageSettingToFeature(copy.get(), *setting) != 0 &&
               UpdateFeature(*copy);
    }
    if (id == kIdPosition) {
        return ApplyRectanglePoint(*copy, item, image->GetPoint(), &Image2dFeature::SetPoint);
    }
    // Width and height share one helper, which is told them apart by the present value and the
    // setter passed as a member pointer.
    if (id == kIdWidth) {
        return ApplyRectangleSize(*copy, item, image->GetWidth(), &Image2dFeature::SetWidth);
    }
    if (id == kIdHeight) {
        return ApplyRectangleSize(*copy, item, image->GetHeight(), &Image2dFeature::SetHeight);
    }
    if (id == kIdAlignment) {
        int index = -1;
        if (!ReadChoice(item, index)) {
            return false;
        }
        if (index == image->GetAlignment()) {
            return true;
        }
        // The index comes from the item unchecked, so its range is tested before SetAlignment; -1
        // and 9 are both refused.
        return index >= 0 && index <= kLastAlignment && copy->SetAlignment(index) != 0 &&
               UpdateFeature(*copy);
    }
    double value = 0.0;
    if (!ReadNumber(item, value)) {
        return false;
    }
    // Only the angle is left at this point, so any other id is refused even when the item held a
    // number.
    if (id != kIdAngle) {
        return false;
    }
    // The typed value is compared before CorrectAngle is applied, so one that equals the present
    // angle only after correction still goes through an update.
    if (value == image->GetAngle()) {
        return true;
    }
    return copy->SetAngle(TqGe::CorrectAngle(value)) != 0 && UpdateFeature(*copy);
}

std::unique_ptr<FeaturePropertyBase> Image2dFeatureProperty::Clone() const {
    auto clone = std::make_unique<Image2dFeatureProperty>();
    clone->Copy(this);
    return clone;
}

}  // namespace QK2Command
