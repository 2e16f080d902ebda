/*
 * Makes the copy that a transformation is later applied to; nothing here moves or scales any
 * geometry. Both CreateWorkingCopy overloads reduce their input to one answer, whether the map is
 * uneven, and CopyAs picks the class of the copy from it. GetFeaturePool keeps the result in
 * m_features and hands out a raw pointer, which stays good while the vector grows, since growing
 * moves the owning pointers and not the features.
 */
#include "core/vivoru/edit/FeaturePool.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/features/Conic2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<Feature2dBase> CopyAs(const Feature2dBase& feature, bool uneven) {
    std::unique_ptr<Feature2dBase> copy;
    if (uneven && feature.GetFeatureType() == kFeatureCircle) {
        copy = std::make_unique<Ellipse2dFeature>();
    } else if (uneven && feature.GetFeatureType() == kFeatureArc) {
        copy = std::make_unique<EllipseArc2dFeature>();
    } else {
        return feature.Clone();
    }
    // Copy with every flag takes the circle's or arc's geometry across
    // (both radii the radius, rotation 0, angles and direction kept).
    copy->Copy(&feature, kCopyAll);
    return copy;
}

}  // namespace

FeaturePool::FeaturePool() = default;

FeaturePool::~FeaturePool() = default;

Feature2dBase* FeaturePool::GetFeaturePool(const Feature2dBase* feature, double scaleX,
                                           double scaleY) {
    if (feature == nullptr) {
        return nullptr;
    }
    m_features.push_back(CreateWorkingCopy(*feature, scaleX, scaleY));
    return m_features.back().get();
}

std::unique_ptr<Feature2dBase> FeaturePool::CreateWorkingCopy(const Feature2dBase& feature,
                                                              double scaleX, double scaleY) {
    const double x = std::fabs(scaleX);
    const double y = std::fabs(scaleY);
    // Measured against the larger size, so the test does not depend on the magnitude: 2 and -2
    // count as even, 1 and 2 as uneven. Two zero scales give 0 > 0, which is false, so they are
    // even too.
    const bool uneven = std::fabs(x - y) > TqGe::kScaleTol * std::max(x, y);
    return CopyAs(feature, uneven);
}

std::unique_ptr<Feature2dBase> FeaturePool::CreateWorkingCopy(const Feature2dBase& feature,
                                                              const TqGeGTrsf2d& transform) {
    double scale = 0.0;
    double rotation = 0.0;
    bool mirrored = false;
    // Only the yes or no is used; the three values are there because the call has to write them
    // somewhere.
    const bool uneven = !Conic2dFeature::DecomposeSimilarity(transform, scale, rotation, mirrored);
    return CopyAs(feature, uneven);
}
