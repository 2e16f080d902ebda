#include "commands/shape/Ellipse2dCommand.h"

#include "commands/shape/EllipseInput.h"
#include "core/vivoru/features/Ellipse2dFeature.h"

namespace QK2Command {

namespace {

// "The rotation point lies on the centre: it gives no direction."
constexpr unsigned kIdsRotationOnCentre = 50902;
// "No ellipse has these radii: each must be above 0."
constexpr unsigned kIdsNoEllipse = 50903;

constexpr double kSmallestPreviewRadius = 1e-7;

}  // namespace

void Ellipse2dCommand::CreateParameters() {
    EllipseInput::AddParameters(*this);
}

int Ellipse2dCommand::Execute(int) {
    for (int index = EllipseInput::kCentreParameter; index <= EllipseInput::kRotationParameter;
         ++index) {
        if (IsParameterEmpty(index)) {
            return kExecuteMoreInput;
        }
    }
    EllipseInput::Values ellipse;
    if (!EllipseInput::ReadValues(*this, ellipse)) {
        return kExecuteMoreInput;
    }
    if (ellipse.RotationOnCentre()) {
        return RefuseInput(kIdsRotationOnCentre);
    }
    std::unique_ptr<Ellipse2dFeature> shape = ellipse.Create();
    if (shape == nullptr) {
        return RefuseInput(kIdsNoEllipse);
    }
    return AddShapeFeature(std::move(shape));
}

void Ellipse2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    // Empty points give the cursor: a circle through it while the first
    // radius is given, then an outline through it while the second is.
    EllipseInput::Values ellipse;
    if (!EllipseInput::ReadValues(*this, ellipse) || ellipse.Number(0) < kSmallestPreviewRadius ||
        ellipse.Number(1) < kSmallestPreviewRadius ||
        !EllipseInput::SetPreviewRotation(*this, ellipse)) {
        return;
    }
    if (std::unique_ptr<Ellipse2dFeature> shape = ellipse.Create()) {
        ApplyCurrentAttributes(*shape);
        DrawRubberbandFeature(*shape);
    }
}

}  // namespace QK2Command
