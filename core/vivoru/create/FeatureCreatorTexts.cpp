#include "core/vivoru/create/FeatureCreator.h"

#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/TextSetting.h"

#include <cmath>

namespace {

// A setting every value of which is defined: the defaults it fills in
// change nothing.
template <typename Setting>
bool IsFullyDefined(const Setting& setting) {
    Setting filled;
    filled.SetOnlyDefValue(&setting);
    return filled.IsEqual(setting);
}

}  // namespace

std::unique_ptr<Text2dFeature> FeatureCreator::CreateTextFeature(const QString& text,
                                                                 const TqGePnt2d& point,
                                                                 double degrees,
                                                                 const TextSetting* setting) {
    if (!point.IsFinite() || !std::isfinite(degrees) ||
        (setting != nullptr && !IsFullyDefined(*setting))) {
        return nullptr;
    }
    auto feature = std::make_unique<Text2dFeature>();
    if (feature->SetText(text) == 0 || feature->SetPoint(point) == 0 ||
        feature->SetAngle(degrees) == 0 ||
        (setting != nullptr && feature->SetTextSetting(*setting) == 0)) {
        return nullptr;
    }
    feature->SetAutoLayout(1);
    feature->SetAutoLayoutRect();
    return feature;
}
