#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"

#include <array>
#include <memory>

namespace QK2Command {

// What the feature-setting dialog edits for its opener: the settings and
// the style sets of the seven kinds, in the order general, point marker,
// text, lead, balloon, dimension, hatch. The opener fills them in; after
// OK each setting holds the edited one, or null for a kind the dialog
// could not edit, and each style set holds the edited copy.
struct FeatureSettingEdit {
    static constexpr int kKindCount = 7;
    static constexpr std::array<FeatureSettingKind, kKindCount> kKinds = {
        kSettingKindGeneral, kSettingKindPointMarker, kSettingKindText, kSettingKindLead,
        kSettingKindBalloon, kSettingKindDimension,   kSettingKindHatch};

    // The dialog's answer for OK followed by the user hatch pattern table,
    // which the opener then starts.
    static constexpr int kAnswerOkThenHatchPatterns = 100;
    static constexpr unsigned kCustomHatchCommandId = 34665;

    // The page kind to start on (0: the first page).
    int startPageKind = 0;
    // For picked features: the settings are theirs, no style is current,
    // and the "by layer" entries mean layerId (-1: the layers differ).
    // Otherwise the document's current settings on its current layer.
    bool selectedFeatureMode = false;
    RecordId layerId = -1;
    std::array<std::unique_ptr<FeatureSettingBase>, kKindCount> settings;
    std::array<std::unique_ptr<FeatureSettingStylesBase>, kKindCount> styles;
};

}  // namespace QK2Command
