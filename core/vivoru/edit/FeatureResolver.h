#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstddef>

class Arrow2dFeature;
class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;
class Hatch2dFeature;

// Breaks an annotation into the plain features it is drawn with (lines,
// arcs, polylines, arrows, texts), and a placed component into its members
// in place (nested components resolved in turn; nothing while its members
// are not bound), for the Resolve command, previews and exchange. Each part is a temporary the
// resolver owns while the receiver runs: the receiver copies what it keeps. A receiver answering 0
// stops the walk.
//
// The definitions are split by family: FeatureResolver.cpp (the dispatch),
// FeatureResolverTexts.cpp, FeatureResolverDimensions.cpp and
// FeatureResolverHatches.cpp.
class VIVORU_API FeatureResolver {
public:
    FeatureResolver() = delete;

    using ResolveReceiver = int (*)(const DrawingFeatureBase* drawing, const Feature2dBase* part,
                                    void* userData);

    // 1 when every part was delivered; 0 when the receiver stopped the walk,
    // for a null feature or receiver, and for a kind that resolves into
    // nothing. drawing may be null (previews). The last two arguments are
    // reserved: callers pass null.
    static int ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                              ResolveReceiver receiver, void* userData,
                              const void* reserved1 = nullptr, const void* reserved2 = nullptr);

    // The members a compound stands for, one level down, as the compound shows
    // them (placed, with its overrides), for the Resolve command: a nested
    // compound comes out as a compound, so resolving can be repeated level by
    // level; leads and dimensions are laid out again after the placement, and
    // virtual markers are left out. 1 when every member was delivered; 0 for
    // a kind that is no compound, a component whose definition document does
    // not hold, or when the receiver stopped the walk.
    static int ResolveCompoundFeature(const Draw2dDocument& document,
                                      const DrawingFeatureBase* drawing,
                                      const Feature2dBase* compound, ResolveReceiver receiver,
                                      void* userData);

    // ---- texts, arrows, leads and balloons (FeatureResolverTexts.cpp)
    //
    // Through ResolveFeature a lead or a balloon hands out its parts in the
    // order it draws them (arrow, line, underline or circle and divider,
    // texts, virtual markers), an arrow hands out itself, and a text
    // resolves into nothing.

    // An arrow head as plain features with the arrow's base values: lines,
    // closed polylines, circles and arcs of its outline (a filled head as
    // its outline). 0 for a null arrow or receiver, for type 0 (nothing to
    // hand out) and when the receiver stopped the walk.
    static int ResolveArrowFeature(const DrawingFeatureBase* drawing, const Arrow2dFeature* arrow,
                                   ResolveReceiver receiver, void* userData);

    // ---- dimensions and tolerances (FeatureResolverDimensions.cpp)

    // The parts a dimension (50-55) or tolerance frame (59) is drawn with,
    // in its own coordinates: lines, arcs, arrows and texts, each on the
    // feature's layer with the style it is drawn in (projection lines and
    // texts by the setting's own numbers where it asks for them). Appends to
    // parts; 0 for another kind or nothing to draw.
    static int GetDimensionParts(const Feature2dBase& feature, Feature2dList& parts);

    // ---- hatches (FeatureResolverHatches.cpp)

    // More parts than this and a hatch is left whole: the command would
    // freeze adding them.
    static constexpr std::size_t kMaxHatchParts = 1000000;
    // A hatch as plain features on its layer, without attributes: the
    // boundary curves of every region in the region's colour, line type and
    // width (also when the boundary is not shown), and for a user pattern its
    // lines cut exactly at the area, or its tile features trimmed to it
    // (markers kept when inside). Solid and standard fills have no feature
    // form: only the boundary comes out. 0, before the receiver is called,
    // for a hatch without an area, a user pattern the document does not
    // hold (or no document), and more than kMaxHatchParts parts; 0 also when
    // the receiver stops. The last argument is reserved: callers pass null.
    static int ResolveHatchFeature(const Draw2dDocument* document,
                                   const DrawingFeatureBase* drawing, const Hatch2dFeature* hatch,
                                   ResolveReceiver receiver, void* userData,
                                   const void* reserved = nullptr);

private:
    // Per family, as ResolveFeature answers; called only with a feature of
    // the family's kinds and a receiver.
    static int ResolveTextFamily(const DrawingFeatureBase* drawing, const Feature2dBase& feature,
                                 ResolveReceiver receiver, void* userData);
    static int ResolveDimensionFamily(const DrawingFeatureBase* drawing,
                                      const Feature2dBase& feature, ResolveReceiver receiver,
                                      void* userData);
    static int ResolveHatchFamily(const DrawingFeatureBase* drawing, const Feature2dBase& feature,
                                  ResolveReceiver receiver, void* userData);
};
