/*
 * Maps kind codes to single bits of a 32-bit selection mask and tests masks against them;
 * IsKindInMask gets its bit from KindBit.
 */
#include "core/vivoru/features/FeatureType.h"

std::uint32_t KindBit(int kind) {
    if (kind >= 1 && kind <= 13) {
        // Kind 1 gives 0x1 and kind 13 gives 0x1000, so the table below starts at 0x2000. It
        // passes over 0x10000.
        return std::uint32_t{1} << (kind - 1);
    }
    switch (kind) {
        case kFeatureLead:
            return 0x2000;
        case kFeatureBalloon:
            return 0x4000;
        case kFeatureHatch:
            return 0x8000;
        case kFeatureLinearDimension:
            return 0x20000;
        case kFeatureRadiusDimension:
            return 0x40000;
        case kFeatureDiameterDimension:
            return 0x80000;
        case kFeatureAngularDimension:
            return 0x100000;
        case kFeatureArcDimension:
            return 0x200000;
        case kFeatureParallelDimension:
            return 0x400000;
        case kFeatureGroup:
            return 0x800000;
        case kFeatureComponent:
            return 0x1000000;
        case kFeatureImage:
            return 0x2000000;
        case kFeatureOleObject:
            return 0x4000000;
        case kFeatureTolerance:
            return 0x8000000;
        case kFeatureDrawingLayout:
            return 0x10000000;
        default:
            return 0;
    }
}

bool IsKindInMask(int kind, std::uint32_t mask) {
    const std::uint32_t bit = KindBit(kind);
    if (bit == 0) {
        // kFeatureRegion has no bit, for example: 0xFFFFFFFF lets it pass, 0x1FFFFFFF does not,
        // though that holds every bit handed out above.
        return mask == 0xFFFFFFFFu;
    }
    return (mask & bit) != 0;
}
