/*
 * Creates texts, leads and balloons and lays out existing leads again. Creators check the points
 * and the setting first, then fill a new feature through setters that answer 0 on refusal, so a
 * caller gets either a complete feature or null. UpdateLeadFeature works on a copy for the same
 * reason.
 */
#include "core/vivoru/create/FeatureCreator.h"

#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LeadLine.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"

#include <cmath>

namespace {

// A setting every value of which is defined: the defaults it fills in
// change nothing.
template <typename Setting>
bool IsFullyDefined(const Setting& setting) {
    Setting filled;
    // A value that is unset in the setting leaves the default in filled, so the two differ and the
    // setting is refused.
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
    // The layout is worked out last, once the text, angle and font settings it depends on are in
    // place.
    feature->SetAutoLayout(1);
    feature->SetAutoLayoutRect();
    return feature;
}

std::unique_ptr<Lead2dFeature> FeatureCreator::CreateLeadFeature(
    const Lead2dFeature* baseLead, const QString& text, const TqArrayOfGePnt2d& points,
    int placement, const TqGePnt2d& textPoint, const LeadSetting* setting) {
    TqArrayOfGePnt2d merged;
    // The count is taken after merging, so points that fall together cannot make up the two a lead
    // needs. The text point is checked for placement 1 alone, as placement 0 uses the last merged
    // point instead.
    if (!LeadLine::MergePoints(points, merged) || merged.Length() < 2 ||
        (placement != 0 && placement != 1) || (placement == 1 && !textPoint.IsFinite()) ||
        (setting != nullptr && !IsFullyDefined(*setting))) {
        return nullptr;
    }
    auto lead = std::make_unique<Lead2dFeature>();
    if (baseLead != nullptr) {
        // The base is copied before the setters run, so the new text, points and setting replace
        // what came with it. The record number is reset because the new lead is not the base's
        // record.
        lead->CopyBase(baseLead);
        lead->CopyAttribute(baseLead);
        lead->SetRecordID(kNoRecord);
    }
    // The numbers come from the setting: the defaults' when none is given.
    const LeadSetting defaults;
    if (lead->SetLeadSetting(setting != nullptr ? *setting : defaults) == 0 ||
        lead->SetText(text) == 0 || lead->SetTextPlacement(placement) == 0 ||
        lead->SetTextPoint(placement == 1 ? textPoint : merged.Last()) == 0 ||
        lead->SetPointArray(merged) == 0) {
        return nullptr;
    }
    return lead;
}

int FeatureCreator::UpdateLeadFeature(Lead2dFeature* lead, const LeadSetting* setting) {
    if (lead == nullptr) {
        return 0;
    }
    // Changes are tried on a copy, so the lead stays as it was when the setting or the layout
    // fails. A null setting just lays the lead out again, and a partly defined one is not refused
    // here.
    Lead2dFeature updated = *lead;
    if ((setting != nullptr && updated.SetLeadSetting(*setting) == 0) || updated.Relayout() == 0) {
        return 0;
    }
    *lead = updated;
    return 1;
}

std::unique_ptr<Balloon2dFeature> FeatureCreator::CreateBalloonFeature(
    const Balloon2dFeature* baseBalloon, const QString& text, const TqArrayOfGePnt2d& points,
    const BalloonSetting* setting) {
    TqArrayOfGePnt2d merged;
    // A single point is enough for a balloon, unlike a lead.
    if (!LeadLine::MergePoints(points, merged) || merged.IsEmpty() ||
        (setting != nullptr && !IsFullyDefined(*setting))) {
        return nullptr;
    }
    auto balloon = std::make_unique<Balloon2dFeature>();
    if (baseBalloon != nullptr) {
        balloon->CopyBase(baseBalloon);
        balloon->CopyAttribute(baseBalloon);
        // As with leads, the copy must not keep the record number of its base.
        balloon->SetRecordID(kNoRecord);
    }
    const BalloonSetting defaults;
    if (balloon->SetBalloonSetting(setting != nullptr ? *setting : defaults) == 0 ||
        balloon->SetText(text) == 0 || balloon->SetLeadPointArray(merged) == 0) {
        return nullptr;
    }
    return balloon;
}
