#pragma once

#include "core/converters/jw/JwwData.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <array>
#include <memory>

class Draw2dDocument;
class Feature2dBase;
class Region2dFeature;

// Builds a new document from a read JWW file.
//
// The file's paper becomes the document's paper; each layer group becomes
// a layer group, each of its layers that holds entities or has a name a
// layer in it, hidden where the file hides it. Jw_cad keeps every length
// in millimetres on the paper, the origin at the paper's centre, each group
// with its own scale: the entities of a group drawn 1:1 go onto the paper,
// those of any other scale, brought to true size (text sizes too), onto a
// part drawing of their own laid out on the paper's centre at that scale,
// so the sheet looks as it did. Layers shown
// only or protected come in shown only; texts flagged vertical are written
// top to bottom, temporary points are virtual.
// Pen colours become direct colours; dimensions come in as linear
// dimensions (a value text that is not the measure kept as typed, the value
// where the file shows it), solids as solid hatches; a block
// insert comes in as the features of its definition, moved, turned and scaled as the insert says
// (nested ones too, a bounded number of levels and features deep).
class JwwDocumentBuilder {
public:
    JwwDocumentBuilder(Draw2dDocument& document, const Jww::File& file);

    // False when the document refused the paper or its layers.
    bool Build();
    // Adds the file's figures to the open document: onto drawing as they
    // stand (no paper is set up, nothing is moved), each onto layer, or onto
    // layers made from the file's groups when layer is kNoRecord. False when
    // the drawing is not there.
    bool Insert(RecordId drawing, RecordId layer);
    // Entities that were not built: unsupported kinds, degenerate geometry.
    int GetSkippedCount() const { return m_skipped; }

private:
    bool PreparePaper();
    RecordId LayerFor(const Jww::EntityBase& base);
    RecordId DrawingFor(const Jww::EntityBase& base);
    // Stores the feature with the entity's layer and colour; counts refusals.
    void Add(Feature2dBase& feature, const Jww::EntityBase& base);
    // The line type and width of a line or curve, from the document's tables.
    void Stroke(Feature2dBase& feature, const Jww::EntityBase& base) const;
    void AddLine(const Jww::Line& line);
    // A circle, an arc, an ellipse or an elliptical arc; null when the
    // values make none.
    std::unique_ptr<Feature2dBase> MakeCurve(const Jww::Arc& arc) const;
    void AddArc(const Jww::Arc& arc);
    void AddPoint(const Jww::Point& point);
    void AddText(const Jww::Text& text);
    // A dimension becomes a linear dimension measuring its line.
    void AddDimension(const Jww::Dimension& dimension);
    // A solid becomes a solid hatch of its three or four corners; a round
    // one (a disc, a sector or a segment of a circle or an ellipse) one of
    // its curve.
    void AddSolid(const Jww::Solid& solid);
    bool MakeRoundSolidOutline(const Jww::Solid& solid, Region2dFeature& outline) const;
    void AddSolidFill(const Region2dFeature& outline, const Jww::Solid& solid);
    // A point of a group on the paper drawn 1:1 sits off the paper's centre;
    // one of a scaled group, and any length, takes the group's scale.
    double GroupScale(const Jww::EntityBase& base) const;
    double Length(const Jww::EntityBase& base, double length) const;
    double X(const Jww::EntityBase& base, double x) const;
    double Y(const Jww::EntityBase& base, double y) const;
    bool OnPaper(const Jww::EntityBase& base) const;
    void AddEntities(const Jww::Entities& entities, int depth);
    void AddBlock(const Jww::BlockInsert& block, int depth);

    // x' = a x + b y + c, y' = d x + e y + f.
    struct Affine {
        double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    };
    // While a block's members are added: where they go, and the insert
    // whose group decides the drawing.
    const Affine* m_blockTransform = nullptr;
    Jww::EntityBase m_blockBase;
    long m_budget = 0;
    // Set while figures are inserted into an open document.
    RecordId m_insertDrawing = kNoRecord;
    RecordId m_insertLayer = kNoRecord;

    Draw2dDocument& m_document;
    const Jww::File& m_file;
    RecordId m_paperId = kNoRecord;
    double m_centreX = 0.0;
    double m_centreY = 0.0;
    std::array<RecordId, Jww::kGroupCount> m_groupLayers{};
    std::array<std::array<RecordId, Jww::kLayerCount>, Jww::kGroupCount> m_layers{};
    std::array<RecordId, Jww::kGroupCount> m_groupDrawings{};
    int m_skipped = 0;
};
