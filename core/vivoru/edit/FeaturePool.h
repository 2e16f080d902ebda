#pragma once

#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/ViVoruExport.h"

#include <memory>
#include <vector>

class Feature2dBase;

// Hands out working copies of features for a transformation, each of the
// class the transformation needs: a circle scaled unevenly becomes an
// ellipse and an arc an elliptic arc (with the same base values, geometry
// and attributes), since only the elliptic kinds can take such a map; any
// other feature is copied as it is. The pool owns every copy it hands out
// until it is destroyed, so a command can transform and store many features
// without freeing each one.
class VIVORU_API FeaturePool {
public:
    FeaturePool();
    FeaturePool(const FeaturePool&) = delete;
    FeaturePool& operator=(const FeaturePool&) = delete;
    ~FeaturePool();

    // A working copy of feature for a scale by (scaleX, scaleY), owned by the
    // pool; null for a null feature.
    Feature2dBase* GetFeaturePool(const Feature2dBase* feature, double scaleX, double scaleY);
    // How many copies the pool holds.
    int GetFeatureCount() const { return static_cast<int>(m_features.size()); }

    // The working copy on its own, owned by the caller. Scales count as
    // uneven when their sizes differ by more than 1e-10 relative (a sign
    // alone is a mirror, which circles take).
    static std::unique_ptr<Feature2dBase> CreateWorkingCopy(const Feature2dBase& feature,
                                                            double scaleX, double scaleY);
    // The same for a whole map: uneven when it is no similarity.
    static std::unique_ptr<Feature2dBase> CreateWorkingCopy(const Feature2dBase& feature,
                                                            const TqGeGTrsf2d& transform);

private:
    std::vector<std::unique_ptr<Feature2dBase>> m_features;
};
