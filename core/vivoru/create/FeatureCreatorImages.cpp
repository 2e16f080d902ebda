// FeatureCreator: images.
#include "core/vivoru/create/FeatureCreator.h"

#include "core/vivoru/features/Image2dFeature.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>

// The setters do the range checks: the first one that answers 0 ends the chain, and the
// half-filled feature is dropped.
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

// Sizes the picture at one unit per pixel, so 640 by 480 pixels become 640 by 480 units. Null when
// the file cannot be opened or its bytes are refused.
std::unique_ptr<Image2dFeature> FeatureCreator::LoadImageFeature(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    auto feature = std::make_unique<Image2dFeature>();
    if (feature->SetImageData(file.readAll()) == 0) {
        return nullptr;
    }
    const QImage& image = feature->GetImage();
    feature->SetWidth(image.width());
    feature->SetHeight(image.height());
    return feature;
}

// Fits the picture into the rectangle without distorting it, anchored at the corner with the
// smallest coordinates. The corners may come in any order.
int FeatureCreator::FitImageFeature(Image2dFeature& image, const TqGePnt2d& corner1,
                                    const TqGePnt2d& corner2) {
    constexpr double kFlatRectangle = 1e-7;
    const QImage& picture = image.GetImage();
    const double width = std::fabs(corner1.X() - corner2.X());
    const double height = std::fabs(corner1.Y() - corner2.Y());
    // Written as negated comparisons so that a width or height that is not a number is rejected as
    // well.
    if (picture.isNull() || !(width >= kFlatRectangle) || !(height >= kFlatRectangle) ||
        !std::isfinite(width) || !std::isfinite(height)) {
        return 0;
    }
    // Pixels need not be square: a picture stored with unequal resolutions
    // keeps the proportions it prints with.
    double pixelAspect = 1.0;
    // With 2000 dots per metre across and 1000 down, a pixel is half as wide as it is tall, and
    // the factor is 0.5.
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        pixelAspect = double(picture.dotsPerMeterY()) / picture.dotsPerMeterX();
    }
    const double naturalWidth = picture.width() * pixelAspect;
    const double naturalHeight = picture.height();
    // The smaller ratio lets both sides fit. A 400 by 100 picture in a 200 by 100 rectangle gives
    // min(0.5, 1), so it becomes 200 by 50.
    const double scale = std::min(width / naturalWidth, height / naturalHeight);
    const TqGePnt2d corner(std::min(corner1.X(), corner2.X()), std::min(corner1.Y(), corner2.Y()));
    if (image.SetWidth(naturalWidth * scale) == 0 || image.SetHeight(naturalHeight * scale) == 0 ||
        image.SetPoint(corner) == 0) {
        return 0;
    }
    // An earlier angle or mirroring would turn the picture away from the rectangle just computed.
    image.SetAlignment(0);
    image.SetAngle(0.0);
    image.SetMirrored(false);
    return 1;
}
