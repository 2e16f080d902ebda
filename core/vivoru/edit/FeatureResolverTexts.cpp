#include "core/vivoru/edit/FeatureResolver.h"

int FeatureResolver::ResolveTextFamily(const DrawingFeatureBase* /*drawing*/,
                                       const Feature2dBase& /*feature*/,
                                       ResolveReceiver /*receiver*/, void* /*userData*/) {
    return 0;
}
