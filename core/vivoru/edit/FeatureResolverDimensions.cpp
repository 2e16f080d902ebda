/*
 * Turns the computed layout of a dimension or tolerance frame into separate line, arc, arrow and
 * text features. GetDimensionParts fetches the layout and setting from the feature, and AddParts
 * converts them in that order, appending to the caller's list. ResolveDimensionFamily collects the
 * parts in a list of its own and then passes them to the receiver one by one.
 * GetDimPartsTextFeature builds a single text through the same MakeDimensionTextPart, so it
 * matches the one in the full list.
 */
#include "core/vivoru/edit/FeatureResolver.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"

#include <cmath>

namespace {

// The feature's style numbers and layer, without its identity.
void TakeStyle(Feature2dBase& part, const Feature2dBase& owner) {
    // The two resets have to follow CopyBase, so that no record or feature number of the owner is
    // left on the part.
    part.CopyBase(&owner);
    part.SetRecordID(kNoRecord);
    part.SetFeatureNo(-1);
}

// One text of the layout as the dimension draws it; null when it cannot be
// made.
std::unique_ptr<Text2dFeature> MakeDimensionTextPart(const Feature2dBase& owner,
                                                     const DimensionLayout::Text& text,
                                                     const DimensionSetting& setting) {
    auto part = std::make_unique<Text2dFeature>();
    // A copy, so the height, alignment and colour set below do not reach the dimension's own
    // setting.
    TextSetting font = setting.GetDimTextFont();
    font.SetTextHeight(text.height);
    font.SetAlignment(0);
    TakeStyle(*part, owner);
    // With owner colour 3 and font colour 7, a flag of 1 gives 7 and any other value gives 3.
    const std::int16_t colorNo =
        setting.GetDimTextColorDifferentDim() == 1 ? font.GetColorNo() : owner.GetColorNo();
    font.SetColorNo(colorNo);
    if (part->SetTextSetting(font) == 0 || part->SetText(text.text) == 0 ||
        part->SetPoint(text.point) == 0 || part->SetAngle(text.angle) == 0) {
        return nullptr;
    }
    // TakeStyle left the owner's colour on the part; this brings it in line with the number put
    // into the font.
    part->SetColorNo(colorNo);
    // Left to the end, when the text, its font, point and angle are all in place.
    part->SetAutoLayoutRect();
    return part;
}

// A part that refuses its geometry is left out and the rest still come, so the list can be shorter
// than the layout.
void AddParts(const Feature2dBase& owner, const DimensionLayout& layout,
              const DimensionSetting& setting, Feature2dList& parts) {
    for (const auto& line : layout.lines) {
        auto part = std::make_unique<Line2dFeature>();
        if (part->SetPoint(line.start, line.end) == 0) {
            continue;
        }
        TakeStyle(*part, owner);
        // Each of the three flags replaces one number on its own, and only on projection lines.
        // This has to follow TakeStyle, which would otherwise put the owner's numbers back.
        if (line.role == DimensionLayout::kProjectionLine) {
            if (setting.GetProjectionColorDifferentDim() == 1) {
                part->SetColorNo(setting.GetProjectionColorNo());
            }
            if (setting.GetProjectionLTypeDifferentDim() == 1) {
                part->SetLineTypeNo(setting.GetProjectionLTypeNo());
            }
            if (setting.GetProjectionWidthDifferentDim() == 1) {
                part->SetLineWidthNo(setting.GetProjectionWidthNo());
            }
        }
        parts.AddFeature(std::move(part));
    }
    for (const auto& arc : layout.arcs) {
        auto part = std::make_unique<Arc2dFeature>();
        if (part->SetCenterPoint(arc.centre) == 0 || part->SetRadius(arc.radius) == 0 ||
            part->SetAngle(arc.startAngle, arc.endAngle) == 0) {
            continue;
        }
        TakeStyle(*part, owner);
        parts.AddFeature(std::move(part));
    }
    for (const auto& arrow : layout.arrows) {
        auto part = std::make_unique<Arrow2dFeature>();
        // The layout angle is in degrees, and the direction given to the arrow is its opposite:
        // angle 0 gives (-1, 0) and angle 90 gives (0, -1).
        const double r = arrow.angle * TqGe::kDegToRad;
        if (part->SetPoint(arrow.tip) == 0 || part->SetDirection(-std::cos(r), -std::sin(r)) == 0 ||
            part->SetArrowType(arrow.type) == 0 || part->SetSize(arrow.size) == 0) {
            continue;
        }
        TakeStyle(*part, owner);
        // Arrows are drawn solid whatever the dimension's line type.
        part->SetLineTypeNo(1);
        parts.AddFeature(std::move(part));
    }
    for (const auto& text : layout.texts) {
        if (auto part = MakeDimensionTextPart(owner, text, setting)) {
            parts.AddFeature(std::move(part));
        }
    }
}

}  // namespace

// Beside the resolver, as it makes the texts the same way.
int DimensionText::GetDimPartsTextFeature(const Dimension2dFeatureBase* dimension, int partId,
                                          Text2dFeature& text) {
    if (dimension == nullptr) {
        return 0;
    }
    for (const auto& layoutText : dimension->GetLayout().texts) {
        // The first text with this part number decides: if it cannot be made the answer is 0, and
        // later texts are not tried. The caller's text is written only on success.
        if (layoutText.partId != partId) {
            continue;
        }
        auto part = MakeDimensionTextPart(*dimension, layoutText, dimension->GetDimensionSetting());
        if (part == nullptr) {
            return 0;
        }
        text = *part;
        return 1;
    }
    return 0;
}

int FeatureResolver::GetDimensionParts(const Feature2dBase& feature, Feature2dList& parts) {
    // The list may already hold parts from earlier calls, so success means that it grew: from 3 to
    // 5 gives 1, still 3 gives 0.
    const int before = parts.GetFeatureSize();
    const int kind = feature.GetFeatureType();
    if (Dimension2dFeatureBase::IsDimensionKind(kind)) {
        const auto& dim = static_cast<const Dimension2dFeatureBase&>(feature);
        AddParts(feature, dim.GetLayout(), dim.GetDimensionSetting(), parts);
    } else if (kind == kFeatureTolerance) {
        const auto& frame = static_cast<const Tolerance2dFeature&>(feature);
        AddParts(feature, frame.GetLayout(), frame.GetDimensionSetting(), parts);
    }
    return parts.GetFeatureSize() > before ? 1 : 0;
}

int FeatureResolver::ResolveDimensionFamily(const DrawingFeatureBase* drawing,
                                            const Feature2dBase& feature,
                                            ResolveReceiver receiver, void* userData) {
    Feature2dList parts;
    if (GetDimensionParts(feature, parts) == 0) {
        return 0;
    }
    // The local list owns the parts, so the pointers handed out end with this call. If the
    // receiver answers 0 at the third of six parts, the last three are never handed over.
    for (int i = 0; i < parts.GetFeatureSize(); ++i) {
        if (receiver(drawing, parts.GetFeature(i), userData) == 0) {
            return 0;
        }
    }
    return 1;
}
