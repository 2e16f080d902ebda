// FeatureCreator: images.
#include "core/vivoru/create/FeatureCreator.h"

#include "core/vivoru/features/Image2dFeature.h"

#include <QImage>

std::unique_ptr<Image2dFeature> FeatureCreator::CreateImageFeature(const QImage& image,
                                                                   const TqGePnt2d& point,
                                                                   int alignment, double width,
                                                                   double height, double degrees) {
    auto feature = std::make_unique<Image2dFeature>();
    if (image.isNull() || feature->SetImage(image) == 0 || feature->SetPoint(point) == 0 ||
        feature->SetAlignment(alignment) == 0 || feature->SetWidth(width) == 0 ||
        feature->SetHeight(height) == 0 || feature->SetAngle(degrees) == 0) {
        return nullptr;
    }
    return feature;
}
