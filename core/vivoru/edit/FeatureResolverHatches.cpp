#include "core/vivoru/edit/FeatureResolver.h"

int FeatureResolver::ResolveHatchFamily(const DrawingFeatureBase* /*drawing*/,
                                        const Feature2dBase& /*feature*/,
                                        ResolveReceiver /*receiver*/, void* /*userData*/) {
    return 0;
}
