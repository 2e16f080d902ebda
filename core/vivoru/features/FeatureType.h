#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// Feature kind codes, as stored in files and used by selection masks,
// property adapters and commands.
enum FeatureType : int {
    kFeatureNone = 0,
    kFeaturePointMarker = 1,
    kFeatureLine = 2,
    kFeaturePolyline = 3,
    kFeatureCircle = 4,
    kFeatureArc = 5,
    kFeatureEllipse = 6,
    kFeatureEllipseArc = 7,
    kFeatureBSplineCurve = 9,
    kFeatureText = 10,
    kFeatureInfiniteLine = 11,
    kFeatureSemiInfiniteLine = 12,
    kFeatureArrow = 13,
    kFeatureLead = 30,
    kFeatureBalloon = 31,
    kFeatureHatch = 32,
    kFeatureLinearDimension = 50,
    kFeatureRadiusDimension = 51,
    kFeatureDiameterDimension = 52,
    kFeatureAngularDimension = 53,
    kFeatureArcDimension = 54,
    kFeatureParallelDimension = 55,
    kFeatureTolerance = 59,
    kFeatureGroup = 70,
    kFeatureComponent = 71,
    kFeatureImage = 80,
    kFeatureOleObject = 90,
    kFeatureDrawingLayout = 100,
    // Not stored on its own: inside hatches, layouts and search results.
    kFeatureRegion = 200,
};

// The selection-mask bit of a kind. The bits are not 1 << kind: kinds 1 to 13
// take 1 << (kind - 1), the later kinds the bits of the table in the source.
// A kind without a bit answers 0.
VIVORU_API std::uint32_t KindBit(int kind);
// True when the mask lets the kind pass; a kind without a bit passes only the
// all-ones mask.
VIVORU_API bool IsKindInMask(int kind, std::uint32_t mask);
