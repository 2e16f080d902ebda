/*
 * Sets contrast and brightness on a group of picked images with one run of the dialog. Execute
 * merges the images' values into one common setting, shows it beside a reduced picture of the
 * first image, and writes the values that are set afterwards to a copy of each image. The pick
 * itself is made and read by two static helpers that take the command as an argument, so another
 * command can use them with its own mask and help text.
 */
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/SelectionTests.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace QK2Command {

namespace {

enum ImageSettingStringId : unsigned {
    kIdsFeatures = 10715,
    kIdsPickImagesHelp = 51305,
};

// The feature type bit of images in a feature group's mask.
constexpr std::uint32_t kImageFeatureMask = 0x2000000;
// Enough pixels for the dialog's preview.
constexpr int kPreviewPixels = 512;

// The type is tested before the cast, and a missing feature or one of another type gives null,
// which the callers skip.
const Image2dFeature* AsImage(const Feature2dBase* feature) {
    return feature != nullptr && feature->GetFeatureType() == kFeatureImage
               ? static_cast<const Image2dFeature*>(feature)
               : nullptr;
}

}  // namespace

ChangeImageFeatureSetting2dCommand::ChangeImageFeatureSetting2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// ReadPickedFeatures reads the parameter at index 0, so a command using both helpers must add this
// pick before any other parameter.
void ChangeImageFeatureSetting2dCommand::AddFeaturePickParameter(CommandBase& command,
                                                                 std::uint32_t mask,
                                                                 unsigned helpId) {
    FeatureGroupParameterItem features;
    features.SetFeatureTypeMask(mask);
    features.SetFromPreselection(true);
    features.SetEditableOnly(true);
    command.AddSingleItemParameter(features, kFeatures, kIdsFeatures, helpId);
}

// Here kExecuteDone means that the pick is ready and the caller can go on, not that the command is
// finished. The document is assigned even when the result is another one, so callers have to test
// the result and not the pointer.
int ChangeImageFeatureSetting2dCommand::ReadPickedFeatures(const CommandBase& command,
                                                           std::vector<FeatureLayout>& picked,
                                                           Draw2dDocument*& document) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(command.GetCurrentItem(0));
    CommandManager* manager = command.GetManager();
    document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (group == nullptr || group->IsEmpty() || document == nullptr ||
        !group->GetFeatures(picked)) {
        return kExecuteMoreInput;
    }
    return picked.empty() ? kExecuteRejected : kExecuteDone;
}

void ChangeImageFeatureSetting2dCommand::CreateParameters() {
    AddFeaturePickParameter(*this, kImageFeatureMask, kIdsPickImagesHelp);
}

int ChangeImageFeatureSetting2dCommand::Execute(int) {
    std::vector<FeatureLayout> picked;
    Draw2dDocument* document = nullptr;
    if (const int read = ReadPickedFeatures(*this, picked, document); read != kExecuteDone) {
        return read;
    }
    // This needs no null test: ReadPickedFeatures answers kExecuteDone only with a document, and
    // it gets the document from the manager.
    CommandManager* manager = GetManager();
    // The first image's values; a value another image does not share is
    // mixed and shown empty.
    ImageSetting common;
    QImage picture;
    // Stays true until an image is found, so after the loop it also tells that the pick held none.
    bool first = true;
    for (const FeatureLayout& one : picked) {
        const Image2dFeature* image = AsImage(document->GetFeature(one.GetRecordID()));
        if (image == nullptr) {
            continue;
        }
        ImageSetting setting;
        setting.SetContrast(image->GetContrast());
        setting.SetBrightness(image->GetBrightness());
        // The first image is assigned rather than merged, so that images are compared with each
        // other and not with the values of a default setting.
        if (first) {
            common = setting;
            // A halved copy near the preview's size, not the whole picture.
            int level = 0;
            const QSize size = image->GetImage().size();
            // Raises the level while one more halving would keep the longer side at 512 pixels or
            // above. For 4000 by 3000 the halvings give 2000, 1000 and 500, so the level stops at
            // 2 with a longer side of 1000. An image whose longer side is below 1024, or an empty
            // one, stays at level 0.
            while (std::max(size.width(), size.height()) >> (level + 1) >= kPreviewPixels) {
                ++level;
            }
            picture = image->GetReducedImage(level);
            first = false;
        } else {
            common &= setting;
        }
    }
    if (first) {
        return kExecuteRejected;
    }
    if (manager->RunImageColorSettingDialog(common, picture) != platform::kIdOk) {
        return kExecuteDone;
    }
    bool changed = false;
    document->BeginUndoOperation();
    for (const FeatureLayout& one : picked) {
        const Image2dFeature* image = AsImage(document->GetFeature(one.GetRecordID()));
        if (image == nullptr) {
            continue;
        }
        auto copy = image->CopyObject(3);
        auto& adjusted = static_cast<Image2dFeature&>(*copy);
        // Mixed values stay each image's own.
        if (common.GetContrast() != kUnsetSettingFloat) {
            adjusted.SetContrast(common.GetContrast());
        }
        // Each value is tested by itself. If two images share their contrast but have brightness
        // 10 and 30, and the dialog leaves brightness unset, both get the common contrast and keep
        // 10 and 30.
        if (common.GetBrightness() != kUnsetSettingFloat) {
            adjusted.SetBrightness(common.GetBrightness());
        }
        // An image that already has the chosen values is not updated, and if that holds for the
        // whole pick the final refresh is skipped too.
        if (!adjusted.IsEqual(*image) &&
            document->UpdateFeature(one.GetRecordID(), &adjusted, 0, 3)) {
            changed = true;
        }
    }
    document->EndUndoOperation();
    if (changed) {
        document->UpdateAllFeatures(1);
    }
    return kExecuteDone;
}

int ChangeImageFeatureSetting2dCommand::IsValidSelection(const QString& /*identifier*/,
                                                         Draw2dDocument* document) {
    // One image among the selected features is enough; features of other kinds do not make the
    // selection invalid.
    const std::vector<int> kinds = SelectionTests::GetSelectedFeatureKinds(document);
    return std::find(kinds.begin(), kinds.end(), kFeatureImage) != kinds.end() ? 1 : 0;
}

}  // namespace QK2Command
