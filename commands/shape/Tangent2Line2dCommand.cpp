/*
 * Builds a line tangent to two picked curves. The step and the preview both run through
 * CreateLine; its live flag decides whether the values come from the filled items or from what the
 * parameters currently yield under the cursor. Each curve and its pick point are brought into the
 * view's layout first, so the feature creator works in one coordinate system. The step hands the
 * finished line to AddShapeFeature, while the preview only draws it and lets it go.
 */
#include "commands/shape/Tangent2Line2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/FeatureParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Line2dFeature.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCurve = 10783,
    kIdsFirstCurveHelp = 11134,
    kIdsSecondCurve = 10784,
    kIdsSecondCurveHelp = 11135,
};

// Circles, arcs, ellipses and elliptic arcs, with the filter's group and
// component bits.
constexpr std::uint32_t kCurveMask = 0x1800078;

}  // namespace

void Tangent2Line2dCommand::CreateParameters() {
    FeatureParameterItem curve;
    curve.SetFeatureTypeMask(kCurveMask);
    curve.SetPickOption(true);
    AddSingleItemParameter(curve, kFirstCurve, kIdsFirstCurve, kIdsFirstCurveHelp);
    AddSingleItemParameter(curve, kSecondCurve, kIdsSecondCurve, kIdsSecondCurveHelp);
}

// The line is written only at the end, so a caller may use it only when the answer is
// kExecuteDone.
int Tangent2Line2dCommand::CreateLine(bool live, std::unique_ptr<Line2dFeature>& line) const {
    FeatureParameterItem values[2];
    const int ids[2] = {kFirstCurve, kSecondCurve};
    for (int i = 0; i < 2; ++i) {
        if (live) {
            if (!GetParameterValueById(ids[i], values[i])) {
                // A missing value asks for more input and so keeps the command waiting; only
                // values that are present but unusable lead to kExecuteRejected further down.
                return kExecuteMoreInput;
            }
            continue;
        }
        const ParameterItemBase* item = FindItemById(ids[i]);
        if (item == nullptr || item->IsEmpty()) {
            return kExecuteMoreInput;
        }
        values[i].Copy(*item);
    }
    const CommandManager* manager = GetManager();
    FeatureLayout picked[2];
    TqGePnt2d picks[2];
    std::unique_ptr<Feature2dBase> curves[2];
    for (int i = 0; i < 2; ++i) {
        TqGePnt2d world;
        if (manager == nullptr || !values[i].GetFeatureAndPickPoint(picked[i], world)) {
            return kExecuteRejected;
        }
        // The copy in the view's layout: null when the feature is gone or
        // there is no view to convert it into.
        curves[i] = ConvertPickedFeature(picked[i]);
        // The pick point arrives in world coordinates and must follow its curve into local ones,
        // since the creator compares the two.
        if (curves[i] == nullptr || !manager->ConvertPointWorldToLocal(world, picks[i])) {
            return kExecuteRejected;
        }
    }
    // The same curve twice has no tangent of two curves; the preview still
    // shows what the creator makes of it.
    if (!live && picked[0].GetRecordID() == picked[1].GetRecordID() &&
        picked[0].GetLayoutID() == picked[1].GetLayoutID()) {
        return kExecuteRejected;
    }
    line = FeatureCreator::CreateTangentLineFeature(curves[0].get(), picks[0], curves[1].get(),
                                                    picks[1]);
    return line != nullptr ? kExecuteDone : kExecuteRejected;
}

int Tangent2Line2dCommand::Execute(int) {
    std::unique_ptr<Line2dFeature> line;
    const int created = CreateLine(false, line);
    return created == kExecuteDone ? AddShapeFeature(std::move(line)) : created;
}

void Tangent2Line2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                        unsigned) {
    std::unique_ptr<Line2dFeature> line;
    if (CreateLine(true, line) == kExecuteDone) {
        // CreateLine leaves the attributes alone, so the preview sets the current ones itself
        // before drawing.
        ApplyCurrentAttributes(*line);
        DrawRubberbandFeature(*line);
    }
}

}  // namespace QK2Command
