#include "core/vivoru/edit/FeatureResolver.h"

int FeatureResolver::ResolveDimensionFamily(const DrawingFeatureBase* /*drawing*/,
                                            const Feature2dBase& /*feature*/,
                                            ResolveReceiver /*receiver*/, void* /*userData*/) {
    return 0;
}
