#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <map>
#include <vector>

class Draw2dDocument;
class DrawComponent2dFeature;
class Feature2dBase;
class Hatch2dFeature;
class LinearDimension2dFeature;
class Paper2dFeature;
class TqGePnt2d;

// Turns one paper of a document into what a JWW file holds: the paper's own
// features become layer group 0 at 1:1, each part drawing laid out on it
// (unturned, one scale for both axes) a further group at the layout's
// scale, its lengths (text sizes too) in millimetres on the paper, as Jw_cad
// keeps every group's. The layers a group's features lie on take its 16
// layers in the order they are met, the rest share the last one. Lines,
// circles, arcs, ellipses, points, texts and linear dimensions are written
// as their own kinds, placed components as block inserts of definitions
// made from their component definitions, solid fills as solids; other kinds
// go out as the pieces they are drawn with, or are counted as skipped.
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
    void AddLinearDimension(const LinearDimension2dFeature& dimension, const Placement& placement,
                            Jww::File& file);
    // False when the placement changes its members' looks (a layer or pen
    // of its own) or its definition cannot be written: then its pieces go.
    bool AddBlockInsert(const DrawComponent2dFeature& component, const Placement& placement,
                        Jww::File& file, int depth);
    // The file's definition number for a component definition in a group;
    // 0 when it cannot be made.
    std::int32_t DefinitionFor(RecordId defineId, int group, Jww::File& file, int depth);
    // False for a fill Jw_cad's solids cannot cover (no area).
    bool AddSolidFill(const Hatch2dFeature& hatch, const Placement& placement, Jww::File& file);
    // The colour a solid fill is drawn in.
    ColorRef SolidColorOf(const Hatch2dFeature& hatch, const Jww::EntityBase& base) const;
    // Solids of one colour covering an area given by its outline and holes
    // in file units; false when it cannot be cut into them.
    bool AddSolids(const std::vector<std::vector<TqGePnt2d>>& rings, Jww::EntityBase base,
                   ColorRef color);

    const Draw2dDocument& m_document;
    RecordId m_paperId;
    // Per group: document layer -> file layer.
    std::map<std::pair<int, RecordId>, int> m_layerSlots;
    std::map<int, int> m_usedSlots;
    // Where entities go: the file's list, or a definition's while it is made.
    Jww::Entities* m_target = nullptr;
    // The attribute flags the texts of a dimension's pieces carry.
    std::uint16_t m_pieceTextFlags = 0;
    // (component definition, group) -> the file's definition number.
    std::map<std::pair<RecordId, int>, std::int32_t> m_definitions;
    int m_skipped = 0;
};
