#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <map>

class Draw2dDocument;
class Feature2dBase;
class Paper2dFeature;

// Turns one paper of a document into what a JWW file holds: the paper's own
// features become layer group 0 at 1:1, each part drawing laid out on it
// (unturned, one scale for both axes) a further group at the layout's
// scale, at true size. The layers a group's features lie on take its 16
// layers in the order they are met, the rest share the last one. Lines,
// circles, arcs, ellipses, points and texts are written; other kinds are
// counted as skipped.
class JwwDocumentExtractor {
public:
    JwwDocumentExtractor(const Draw2dDocument& document, RecordId paperId);

    // False when the paper does not exist.
    bool Extract(Jww::File& file);
    int GetSkippedCount() const { return m_skipped; }

private:
    struct Placement {
        int group = 0;
        double offsetX = 0.0;  // added to a local point, in file units
        double offsetY = 0.0;
    };
    void AddDrawing(RecordId drawingId, const Placement& placement, Jww::File& file);
    // depth: how many levels of drawn parts down the feature is.
    void AddFeature(const Feature2dBase& feature, const Placement& placement, Jww::File& file,
                    int depth = 0);
    // A kind Jw_cad has no entity for (dimensions, leads, arrows,
    // polylines...) goes out as the pieces it is drawn with; false when it
    // resolves into nothing.
    bool AddDrawnParts(const Feature2dBase& feature, const Placement& placement, Jww::File& file,
                       int depth);
    Jww::EntityBase BaseFor(const Feature2dBase& feature, int group, Jww::File& file);

    const Draw2dDocument& m_document;
    RecordId m_paperId;
    // Per group: document layer -> file layer.
    std::map<std::pair<int, RecordId>, int> m_layerSlots;
    std::map<int, int> m_usedSlots;
    int m_skipped = 0;
};
