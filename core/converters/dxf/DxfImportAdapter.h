#pragma once

#include "core/converters/dxf/DxfGroupFilter.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <dl_creationadapter.h>

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class ACadConvSetting;
class DxfTextDecoder;
class Dimension2dFeatureBase;
class DrawComponent2dFeature;
class DrawComponent2dFeatureDefine;
class Draw2dDocument;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;

// Receives what dxflib reads from the filtered group stream and builds the
// document from it: layers and line types into the tables, the model-space
// entities into the active drawing.
//
// Colours: an ACI colour or true colour becomes the colour table number
// that holds exactly its value, else a direct colour (layers, which need a
// number, take a free user colour, or the nearest one when none is left).
// An insert of a named block becomes a placed component of the block's
// component definition, made on the block's first such insert (its members
// the block's content from the block's base point), wherever the
// component's layer, colour, line type and width give the members what the
// insert would; the others (anonymous blocks, dimension pictures, blocks
// nested too deep or inserting themselves, a layer or colour the component
// cannot pass on) are resolved into the features of the block.
// Polylines: straight runs stay polylines, each bulged segment becomes an
// arc. Splines the model cannot hold (rational, degree above 3) become
// polylines through points of the curve.
// Dimensions become the matching dimension features with the document's
// dimension setting; an ordinate dimension, one whose geometry makes no
// feature, and every one when the setting breaks them up, come in as the
// pieces of their block. Leaders become leads (their text is the MTEXT
// beside them), or the lines and arrow a lead is drawn with.
// Hatches: each loop of a boundary becomes a region; the loops that lie in
// no other are outer regions, each a hatch of its own with the loops inside
// it as islands (as many levels deep as the island style lets fill). A
// pattern the document's pattern table names is used as it is, with the
// file's scale and angle; any other becomes the standard pattern most like
// it.
class DxfImportAdapter final : public DL_CreationAdapter {
public:
    DxfImportAdapter(Draw2dDocument& document, const ACadConvSetting& setting,
                     const DxfTextDecoder& decoder);
    ~DxfImportAdapter() override;

    // Ends the last entity and stores the tables; call once after reading.
    void Finish();
    // Stops the threads that build dimensions ahead; call as soon as dxflib
    // has read the stream, before the filter's values go.
    void StopBuildingAhead();
    // Entities that could not be built (absurd or degenerate geometry).
    int GetRefusedCount() const { return m_refused; }
    // The file's inserts (an array counts once) drawn only in part because
    // their nested and repeated blocks would add more than the limit.
    int GetCutInsertCount() const { return m_cutInserts; }
    long long GetExpansionLimit() const { return m_expansionLimit; }
    // The records the drawings' own entities became, by the entity's handle
    // in the file, for the kinds whose handle the filter passes on (lines,
    // circles, arcs, ellipses, points and inserts).
    const std::map<long long, std::vector<RecordId>>& GetRecordsByHandle() const {
        return m_recordsByHandle;
    }
    // The dimension styles the filter read; a DIMENSION's values name its.
    void SetDimensionStyles(const std::vector<DxfGroupFilter::DimensionStyle>* styles) {
        m_dimensionStyles = styles;
    }
    // The ends of the LINEs the filter wrote without coordinates.
    void SetLineEnds(const std::vector<DxfGroupFilter::LineEnds>* ends) { m_lineEnds = ends; }
    void SetLineRuns(const std::vector<DxfGroupFilter::LineRun>* runs) { m_lineRuns = runs; }
    // The records the filter wrote beside the stream (SetDirectEntities):
    // each run is read where its LINE stands, as dxflib would read them.
    void SetDirectRecords(const std::string* records,
                          const std::vector<DxfGroupFilter::DirectRun>* runs) {
        m_directRecords = records;
        m_directRuns = runs;
    }
    // The direct records the builders build ahead, where they lie.
    void SetDirectEntities(const std::vector<DxfGroupFilter::DirectEntity>* entities) {
        m_directEntities = entities;
    }
    void SetCircleValues(const std::vector<DxfGroupFilter::CircleValues>* values) {
        m_circleValues = values;
    }
    // The numbers of the TEXTs, MTEXTs, INSERTs and DIMENSIONs the filter wrote
    // without them, by the handle it gave each.
    void SetTextValues(const std::vector<DxfGroupFilter::TextValues>* values) {
        m_textValues = values;
    }
    void SetMTextValues(const std::vector<DxfGroupFilter::MTextValues>* values) {
        m_mtextValues = values;
    }
    void SetInsertValues(const std::vector<DxfGroupFilter::InsertValues>* values) {
        m_insertValues = values;
    }
    void SetDimensionValues(const std::vector<DxfGroupFilter::DimensionValues>* values) {
        m_dimensionValues = values;
    }
    // The blocks (upper-case names) of the other paper-space layouts and the
    // papers their features go onto, as they lie in the block, at Finish.
    void SetLayoutBlocks(std::vector<std::pair<QString, RecordId>> blocks) {
        m_layoutBlocks = std::move(blocks);
    }
    // The picture files IMAGEs name (the filter's IMAGEDEF objects), and the
    // folder of the file read, where pictures named by a path of another
    // machine are looked for by their name.
    void SetImageFiles(const std::map<QByteArray, QByteArray>* files, const QString& folder) {
        m_imageFiles = files;
        m_imageFolder = folder;
    }
    // Dash lengths of the line types are multiplied by this ($LTSCALE).
    void SetLineTypeScale(double scale) { m_lineTypeScale = scale; }
    // The hatches' pattern lines, by the handle the filter gave each HATCH.
    void SetHatchBoundaries(const std::vector<std::vector<DxfGroupFilter::HatchLoop>>* loops) {
        m_hatchBoundaries = loops;
    }
    void SetHatchPatterns(const std::vector<DxfGroupFilter::HatchPattern>* patterns) {
        m_hatchPatterns = patterns;
    }
    // The attributes the filter wrote as texts; such a text's values name its.
    void SetAttributes(const std::vector<DxfGroupFilter::Attribute>* attributes) {
        m_attributes = attributes;
    }
    // IMAGEs whose picture file was not found or not readable: they keep
    // their frame.
    int GetMissingImageCount() const { return m_missingImages; }
    // Where paper-space entities go; without one they join the rest.
    void SetPaperDrawing(RecordId id) { m_paperDrawingId = id; }
    // Bounds what resolving inserts may add by the size of the file: a few
    // bytes of nested arrays must not make millions of features.
    // A definition counts its members once; what the placed components
    // draw is bounded too, a multiple of that.
    void LimitExpansion(long long fileBytes) {
        m_expansionBudget = std::clamp(kExpandedFeaturesPerByte * fileBytes, kMinExpandedFeatures,
                                       kMaxExpandedFeatures);
        m_expansionLimit = m_expansionBudget;
        m_definitionReserve = m_expansionBudget;
        m_leafLimit = kLeavesPerExpandedFeature * m_expansionBudget;
        m_leafBudget = m_leafLimit;
    }
    // The file's name without its folder and extension, which the
    // definitions' names take first when the setting asks for it.
    void SetFileTitle(const QString& title) { m_fileTitle = title; }

    void addLayer(const DL_LayerData& data) override;
    void addLinetype(const DL_LinetypeData& data) override;
    void addLinetypeDash(double length) override;
    void addPoint(const DL_PointData& data) override;
    void addLine(const DL_LineData& data) override;
    void addXLine(const DL_XLineData& data) override;
    void addRay(const DL_RayData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addFitPoint(const DL_FitPointData& data) override;
    void addKnot(const DL_KnotData& data) override;
    void addTextStyle(const DL_StyleData& data) override;
    void addText(const DL_TextData& read) override;
    void addMText(const DL_MTextData& read) override;
    void addMTextChunk(const std::string& text) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addInsert(const DL_InsertData& read) override;
    void addSolid(const DL_SolidData& data) override;
    void addTrace(const DL_TraceData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;
    void addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata) override;
    void addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata) override;
    void addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata) override;
    void addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& edata) override;
    void addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata) override;
    void addDimAngular3P(const DL_DimensionData& data, const DL_DimAngular3PData& edata) override;
    void addDimOrdinate(const DL_DimensionData& data, const DL_DimOrdinateData& edata) override;
    void addLeader(const DL_LeaderData& data) override;
    void addLeaderVertex(const DL_LeaderVertexData& data) override;
    void addHatch(const DL_HatchData& data) override;
    void addHatchLoop(const DL_HatchLoopData& data) override;
    void addHatchEdge(const DL_HatchEdgeData& data) override;
    void addImage(const DL_ImageData& data) override;

    // Adding a layer copies the layer table (and compares it), so a file
    // naming more layers than this puts the rest on layer "0".
    static constexpr std::size_t kMaxLayerCount = 2000;

    // The RGB value (COLORREF) of an ACI colour 1..255.
    static ColorRef AciToColorRef(int aci);
    // The standard pattern (0..52) standing in for a DXF pattern of that
    // name turned by angle degrees.
    static int StandardPatternFor(const QString& name, double angle);
    // The open hatch's pattern lines as a line pattern of the document under
    // the hatch's pattern name, at scale 1 and angle 0; its id, or -1 when
    // the lines make none.
    RecordId PatternFromFile();
    // The line type a pattern line of those dashes (in pattern units) is
    // drawn with: one of the same dashes, else a new one.
    std::int16_t PatternLineTypeNo(const std::vector<double>& dashes);
    // Loops a hatch may have: finding which loop holds which takes the
    // square of their number. Past the point tests that would take, the
    // loops' boxes alone decide.
    static constexpr std::size_t kMaxHatchLoops = 5000;
    static constexpr double kMaxHatchPointTests = 5e7;

private:
    // The base values an entity brings: layer, colour, line type, width.
    struct EntityStyle {
        RecordId layerId = kNoRecord;
        std::int16_t colorNo = 0;
        ColorRef color = 0;
        std::int16_t lineTypeNo = 0;
        std::int16_t lineWidthNo = 0;
        double lineWidth = 0.0;
        bool mirrored = false;    // extrusion along -z: x of the object system is -x
        bool paperSpace = false;  // on the paper of the active layout
        // Inside a block: values the insert gives.
        bool onLayerZero = false;
        bool colorByBlock = false;
        bool lineTypeByBlock = false;
        bool lineWidthByBlock = false;
    };
    // A block's content: features in the block's coordinates, and the
    // inserts of other blocks.
    struct BlockItem {
        std::unique_ptr<Feature2dBase> feature;
        EntityStyle style;
        QString insertName;  // upper case; for an insert
        TqGeGTrsf2d insertTransform;
    };
    // Per base value (layer, colour, line type, width): whether some of a
    // block's plain features, nested blocks resolved, take the insert's
    // value (on layer "0", by block) and whether some keep their own.
    enum BaseValue { kLayerValue, kColorValue, kLineTypeValue, kLineWidthValue, kBaseValueCount };
    struct BlockProfile {
        std::array<bool, kBaseValueCount> follows{};
        std::array<bool, kBaseValueCount> keeps{};
        // What the features of a block inserted with style show of it.
        void AddInserted(const BlockProfile& block, const EntityStyle& style);
    };
    struct Block {
        QString name;  // as the file writes it
        TqGePnt2d base;
        std::vector<BlockItem> items;
        // A dimension's picture: its points mark the definition points.
        bool dimension = false;
        // Levels of blocks, this one included, once known (kTooTall for
        // more than inserts may nest, and blocks inserting themselves).
        int height = 0;
        bool visiting = false;
        BlockProfile profile;
        // The component definition: made on the first insert that can
        // place it (none for a block without content).
        enum class Definition { kUnmade, kMade, kRefused } definition = Definition::kUnmade;
        RecordId defineId = kNoRecord;
        std::int64_t leafCount = 0;
        // Its attribute definitions: tag and default value, in file order.
        std::vector<std::pair<QString, QString>> attributes;
    };
    // A layer's values, stored into the layer table in one change at the
    // end: every document change keeps a copy of the table for undo.
    struct LayerValues {
        RecordId id = kNoRecord;
        std::int16_t colorNo = 1;
        std::int16_t lineTypeNo = 1;
        std::int16_t lineWidthNo = 1;
        int state = 0;
    };
    struct PendingVertex {
        TqGePnt2d point;
        double bulge = 0.0;
    };

    // Ends a polyline or spline still collecting points, and the line type
    // still collecting dashes.
    void FlushPending();
    // The filter's direct records of run index, each handed to its callback.
    void ReadDirectRun(std::size_t index);
    void HandDirectRecord(std::string_view type,
                          const std::vector<std::pair<int, std::string_view>>& groups);
    void FlushLineType();
    void FlushPolyline();
    void FlushSpline();
    void FlushHatch();
    // The feature of a B-spline the model can hold, or a polyline through
    // points of the curve; null when neither can be made.
    static std::unique_ptr<Feature2dBase> MakeSplineFeature(int degree,
                                                            const std::vector<double>& knots,
                                                            const std::vector<TqGePnt2d>& controls,
                                                            const std::vector<double>& weights,
                                                            const std::vector<TqGePnt2d>& fits);
    // The colour numbers a hatch takes from its entity (it has no direct
    // colour): fill and pattern alike.
    void ApplyHatchColors(Hatch2dFeature& hatch, const EntityStyle& style);
    EntityStyle CurrentStyle();
    // Adds a feature made from the current entity in its style; null counts
    // as refused.
    void AddMadeFeature(std::unique_ptr<Feature2dBase> feature);
    // The current circle's or arc's values as the filter read them, or
    // those given (dxflib's) when it left them in the stream.
    DxfGroupFilter::CircleValues FilteredCircle(double cx, double cy, double radius, double start,
                                                double end) const;
    // Entities mostly bring values met before: the styles they make are
    // kept by their values, forgotten when a layer, line type or colour is
    // added.
    struct StyleKey {
        std::string layer;
        std::string lineType;
        int aci = 0;
        int rgb = 0;
        int weight = 0;
        bool mirrored = false;
        bool paperSpace = false;
        bool operator==(const StyleKey&) const = default;
    };
    // The styles of the last few distinct keys (a drawing's entities take
    // turns among a few layers).
    std::vector<std::pair<StyleKey, EntityStyle>> m_styles;
    static constexpr std::size_t kMaxKnownStyles = 32;
    // Object coordinates to world coordinates (the 2D cases: extrusion +z or -z).
    static TqGePnt2d ToWorld(const EntityStyle& style, double x, double y);
    // The style's values on the feature.
    void ApplyStyle(Feature2dBase& feature, const EntityStyle& style);
    // False when the document refused it (counted as refused).
    bool AddFeature(Feature2dBase& feature, const EntityStyle& style);
    // The same for a feature made for the document, which stores it itself.
    bool AddFeature(std::unique_ptr<Feature2dBase> feature, const EntityStyle& style);
    // owned, when given, holds feature.
    bool AddFeatureOf(Feature2dBase& feature, std::unique_ptr<Feature2dBase>* owned,
                      const EntityStyle& style);
    // Adds the block's content mapped by transform, the block values taken
    // from style.
    void ExpandBlock(const QString& name, const TqGeGTrsf2d& transform, const EntityStyle& style,
                     int depth);
    static EntityStyle Inherit(const EntityStyle& item, const EntityStyle& insert);
    // An insert of a block at that depth of nesting: a placed component
    // where one can show it as resolving would, else resolved.
    void PlaceInsert(const QString& name, const TqGeGTrsf2d& transform, const EntityStyle& style,
                     int depth);
    // Fills the block's height and profile (and those of the blocks it
    // inserts); level is how deep the walk is.
    int AnalyzeBlock(Block& block, int level);
    // The placement of the block's definition by an insert, its base values
    // those the members need; false when none gives them what the insert
    // would.
    bool MakePlacement(const Block& block, const TqGeGTrsf2d& transform, const EntityStyle& style,
                       DrawComponent2dFeature& component) const;
    // Makes the block's definition on first use; false when it cannot be made.
    bool MakeDefinition(const QString& name, Block& block);
    QString DefinitionName(const Block& block) const;
    // The values of an entity in a block on layer "0", all by block.
    EntityStyle FollowerStyle();
    void SetLineWeight(int weight, EntityStyle& style) const;
    // A dimension as its feature (null when its geometry makes none), the
    // value text and text point taken from data; unless broken up by the
    // setting, then in its block's pieces.
    void AddDimension(std::unique_ptr<Dimension2dFeatureBase> feature, const DL_DimensionData& data,
                      const EntityStyle& style);
    // The dimension's block resolved as inserted at the origin; false when
    // there is no such block.
    bool AddDimensionBlock(const DL_DimensionData& data, const EntityStyle& style);
    // The feature as the plain features it is drawn with, arrows too.
    void AddResolved(const Feature2dBase& feature, const EntityStyle& style);
    void FlushLeader();
    // A placed component waits for the attribute values that follow its
    // insert; the values shown follow it into the drawing.
    void FlushComponent();
    void AddAttributeValue(const QString& tag, const QString& value);
    struct PendingValueText {
        std::unique_ptr<Feature2dBase> feature;
        EntityStyle style;
    };
    std::unique_ptr<DrawComponent2dFeature> m_pendingComponent;
    RecordId m_pendingComponentDrawing = kNoRecord;
    long long m_pendingComponentHandle = 0;
    // The handle of the line being added (lines carry the filter's index).
    long long m_lineHandle = 0;
    // The file's own handle of the circle or arc being added.
    long long m_circleHandle = 0;
    // The file's own handle of the insert being placed.
    long long m_insertHandle = 0;
    std::map<long long, std::vector<RecordId>> m_recordsByHandle;
    void NoteRecordHandle(RecordId id, long long handle);
    std::vector<PendingValueText> m_pendingValueTexts;
    const std::vector<DxfGroupFilter::Attribute>* m_attributes = nullptr;
    // A solid, trace or face: a solid hatch of the area its corners (in
    // that order) run round, marked as read from its kind.
    void AddFilledCorners(const DL_TraceData& data, const std::array<int, 4>& order, int kind);
    // The index in m_layerValues of the layer of that name, made when new;
    // past kMaxLayerCount layers, layer "0".
    std::size_t LayerIndex(const QString& name);
    std::int16_t LineTypeNo(const QString& name);
    std::int16_t LayerColorNo(ColorRef color);
    ColorRef ApplyWhite(ColorRef color) const;
    // The user's factor on the texts' heights, 1 unless set by hand.
    double TextHeightFactor() const;
    // The text height of a text of that capital height (a DXF height) in
    // the setting's font.
    double CellHeight(double capitalHeight, const TextSetting& setting) const;

    // ---- images (DxfImportAdapterImages.cpp)
    // The picture of an IMAGEDEF handle as an image feature to copy (copies
    // share the picture); null when it cannot be had.
    const Image2dFeature* PictureOf(const std::string& handle);
    const std::map<QByteArray, QByteArray>* m_imageFiles = nullptr;
    QString m_imageFolder;
    QHash<QString, std::shared_ptr<Image2dFeature>> m_pictures;  // by path
    int m_missingImages = 0;
    double m_lineTypeScale = 1.0;

    Draw2dDocument& m_document;
    const ACadConvSetting& m_setting;
    const DxfTextDecoder& m_decoder;
    int m_refused = 0;
    RecordId m_drawingId = kNoRecord;
    RecordId m_paperDrawingId = kNoRecord;
    // Features go in as runs inside one document operation: closing an
    // operation per feature flushes the spatial index and the notices each
    // time. A table change closes the run, so that its undo record holds one
    // copy of the table, not one per feature.
    void OpenFeatureRun();
    void CloseFeatureRun();
    bool m_featureRunOpen = false;

    // Layers by upper-case name, as indexes into m_layerValues; "0" is
    // made on first use.
    QHash<QString, std::size_t> m_layers;
    std::vector<LayerValues> m_layerValues;
    ColorFeatureTable m_colors;
    bool m_colorsChanged = false;
    std::int16_t m_nextUserColor = ColorFeatureTable::kLastFixedColorNo + 1;
    LineTypeFeatureTable m_lineTypes;
    bool m_lineTypesChanged = false;
    // The next user line type number to try; the table's own search is
    // linear, which a file with thousands of line types cannot afford.
    int m_nextLineTypeNo = LineTypeFeatureTable::kFirstUserLineTypeNo;
    // Line types by upper-case DXF name.
    QHash<QString, std::int16_t> m_lineTypeNumbers;

    // Text styles by upper-case name: the font, width and slant texts of the
    // style take, and vertical writing.
    struct TextStyle {
        QString font;  // empty: the document's text font
        double widthFactor = 1.0;
        double slant = 0.0;
        bool vertical = false;
    };
    QHash<QString, TextStyle> m_textStyles;
    // The style's values on a text's setting; widthFactor is the text's own
    // (1 when the file gives none).
    void ApplyTextStyle(const std::string& name, double widthFactor, TextSetting& setting) const;

    // The line type being read (its dashes follow or precede it).
    QString m_pendingLineType;
    std::vector<double> m_pendingDashes;
    bool m_lineTypeOpen = false;

    // The polyline being read.
    bool m_polylineOpen = false;
    bool m_polylineClosed = false;
    bool m_polylineSkipped = false;
    EntityStyle m_polylineStyle;
    std::vector<PendingVertex> m_vertices;

    // The spline being read.
    bool m_splineOpen = false;
    int m_splineDegree = 3;
    int m_splineFlags = 0;
    EntityStyle m_splineStyle;
    std::vector<double> m_knots;
    std::vector<TqGePnt2d> m_controls;
    std::vector<double> m_weights;
    std::vector<TqGePnt2d> m_fits;

    std::string m_mtextChunks;
    const std::vector<DxfGroupFilter::LineEnds>* m_lineEnds = nullptr;
    const std::vector<DxfGroupFilter::LineRun>* m_lineRuns = nullptr;
    const std::string* m_directRecords = nullptr;
    const std::vector<DxfGroupFilter::DirectRun>* m_directRuns = nullptr;
    const std::vector<DxfGroupFilter::DirectEntity>* m_directEntities = nullptr;
    std::vector<std::pair<int, std::string_view>> m_directGroups;
    const std::vector<DxfGroupFilter::CircleValues>* m_circleValues = nullptr;
    const std::vector<DxfGroupFilter::TextValues>* m_textValues = nullptr;
    const std::vector<DxfGroupFilter::MTextValues>* m_mtextValues = nullptr;
    const std::vector<DxfGroupFilter::InsertValues>* m_insertValues = nullptr;
    const std::vector<DxfGroupFilter::DimensionValues>* m_dimensionValues = nullptr;
    // What each kind of dimension brings beside the common values.
    using DimensionExtra = std::variant<std::monostate, DL_DimLinearData, DL_DimAlignedData,
                                        DL_DimRadialData, DL_DimDiametricData, DL_DimAngular2LData,
                                        DL_DimAngular3PData, DL_DimOrdinateData>;
    // A DIMENSION's data with the filter's numbers (by the handle it gave
    // the dimension) in place of dxflib's.
    void FilterDimension(int handle, DL_DimensionData& data, DimensionExtra& extra) const;
    const DxfGroupFilter::DimensionStyle* DimensionStyleOf(int handle) const;
    const std::vector<DxfGroupFilter::DimensionStyle>* m_dimensionStyles = nullptr;
    // documentSetting (the document's) with the dimension's style sizes and
    // decimals applied; none without a document setting.
    std::optional<DimensionSetting> DimensionSettingOf(
        int handle, const DimensionSetting* documentSetting) const;
    // Every dimension kind's callback.
    void HandDimension(const DL_DimensionData& read, DimensionExtra extra);
    // The dimension's feature with its typed or moved text (null when its
    // geometry makes none, or for an ordinate). Reads only what stays fixed
    // while entities are read, so worker threads may build them ahead.
    std::unique_ptr<Dimension2dFeatureBase> BuildDimension(
        const DL_DimensionData& data, const DimensionExtra& extra, int handle,
        const DimensionSetting* documentSetting) const;
    std::unique_ptr<Dimension2dFeatureBase> BuildTwoLineAngle(
        const DL_DimensionData& data, const DL_DimAngular2LData& edata,
        const DimensionSetting* setting) const;
    void PlaceDimensionText(Dimension2dFeatureBase& feature, const DL_DimensionData& data) const;
    // The dimensions among the direct records, by their handle, built by
    // worker threads at most a window ahead of the callback that adds
    // them, which takes each in the file's order.
    struct DimensionJob {
        DL_DimensionData data;
        DimensionExtra extra;
    };
    static std::optional<DimensionJob> DimensionOfRecord(
        const std::vector<std::pair<int, std::string_view>>& groups);
    void CollectAheadJobs();
    // The feature built ahead for the dimension of that handle; false when
    // none was, and the callback builds it.
    bool TakePrebuiltDimension(int handle, std::unique_ptr<Dimension2dFeatureBase>& feature);
    // The dimension of that handle built from its record where; built false
    // when the record makes no dimension callback.
    std::unique_ptr<Dimension2dFeatureBase> BuildDimensionOfRecord(
        const DxfGroupFilter::DirectRun& where, int handle, const DimensionSetting* setting,
        std::vector<std::pair<int, std::string_view>>& groups, bool& built) const;
    // A hatch's areas as its loops make them, each an outer loop with its
    // islands, before its pattern and colours; usable false when the loops
    // make none. Reads nothing but its arguments, so worker threads may
    // prepare hatches ahead.
    struct PreparedHatch {
        bool usable = false;
        std::vector<Hatch2dFeature> pieces;
    };
    static PreparedHatch PrepareHatch(std::vector<Region2dFeature> loops, bool broken,
                                      bool mirrored, int islandStyle);
    // The edge added to the last of loops as the edge callback adds it;
    // false when that breaks the hatch.
    static bool AddHatchEdgeTo(std::vector<Region2dFeature>& loops, const DL_HatchEdgeData& edge);
    // The filter's loops of the hatch of that handle, as its callbacks
    // would take them; false when they break the hatch.
    bool HatchLoopsOf(int handle, std::vector<Region2dFeature>& loops) const;
    PreparedHatch PrepareHatchOfRecord(const DxfGroupFilter::DirectRun& where,
                                       std::vector<std::pair<int, std::string_view>>& groups,
                                       bool& built) const;
    // The hatch of that handle prepared ahead; false when it was not.
    bool TakePreparedHatch(int handle, PreparedHatch& hatch);
    // A text's feature before its colour, which the callback sets; shown
    // false when there is nothing to show, a null feature with shown true
    // when the text is refused. Reads only what stays fixed while entities
    // are read (a new text style stops the builders), so worker threads may
    // build texts ahead.
    struct PreparedText {
        bool shown = false;
        std::unique_ptr<Text2dFeature> feature;
    };
    PreparedText PrepareText(const DL_TextData& data, bool mirrored,
                             const DxfGroupFilter::Attribute* attribute,
                             const TextSetting& documentSetting) const;
    // The filter's numbers of the text of that handle in place of dxflib's,
    // and the attribute the text stands for (null for a plain text).
    const DxfGroupFilter::Attribute* FilterText(int handle, DL_TextData& data) const;
    static DL_TextData TextDataOfRecord(
        const std::vector<std::pair<int, std::string_view>>& groups);
    PreparedText PrepareTextOfRecord(const DxfGroupFilter::DirectRun& where,
                                     std::vector<std::pair<int, std::string_view>>& groups,
                                     bool& built) const;
    // The text of that handle built ahead; false when it was not.
    bool TakePreparedText(int handle, PreparedText& text);
    // A multi-line text's setting, place, direction and line pitch, and what
    // it shows; bytes are its chunks and its text.
    struct MTextPlacement {
        TextSetting setting;
        TqGePnt2d point;
        double degrees = 0.0;
        double pitch = 0.0;
        int attachment = 0;  // 0..8, top left to bottom right
        QString text;
    };
    MTextPlacement PlaceMText(const DL_MTextData& data, const std::string& bytes,
                              const TextSetting& documentSetting) const;
    // A multi-line text as one text, before its colour, as PrepareText.
    PreparedText PrepareMText(const DL_MTextData& data, const std::string& bytes,
                              const TextSetting& documentSetting) const;
    // The filter's numbers of the multi-line text of that handle in place
    // of dxflib's.
    void FilterMText(int handle, DL_MTextData& data) const;
    static DL_MTextData MTextDataOfRecord(
        const std::vector<std::pair<int, std::string_view>>& groups);
    PreparedText PrepareMTextOfRecord(const DxfGroupFilter::DirectRun& where,
                                      std::vector<std::pair<int, std::string_view>>& groups,
                                      bool& built) const;
    bool TakePreparedMText(int handle, PreparedText& text);
    // The colour of style into the text's setting as well, as a text made
    // with it; false when the text is refused.
    bool ColorPreparedText(Text2dFeature& feature, const EntityStyle& style) const;
    // Adds the hatch's areas in the current style, pattern and colours.
    void AddPreparedHatch(PreparedHatch& hatch);
    // The dimensions, hatches and texts among the direct records in the file's
    // order, which is the order the callbacks take them in, and the job of
    // each by its handle.
    // Each job is the filter's entry of its record.
    using AheadKind = DxfGroupFilter::DirectKind;
    using AheadJob = const DxfGroupFilter::DirectEntity*;
    static constexpr std::size_t kNoJob = static_cast<std::size_t>(-1);
    std::vector<AheadJob> m_aheadJobs;
    std::vector<std::size_t> m_dimensionJobs;
    std::vector<std::size_t> m_hatchJobs;
    std::vector<std::size_t> m_textJobs;
    std::vector<std::size_t> m_mtextJobs;
    // Starts the builders at the first job asked for; the job of index or
    // kNoJob when none are built ahead.
    std::size_t AheadJobOf(const std::vector<std::size_t>& jobs, int handle);
    // Takes what was done ahead for the job of that handle among jobs into
    // feature or hatch; false when nothing was.
    bool TakeAheadJob(const std::vector<std::size_t>& jobs, int handle,
                      std::unique_ptr<Dimension2dFeatureBase>* feature, PreparedHatch* hatch,
                      PreparedText* text);
    // The document's dimension and text settings as the builders read them.
    std::optional<DimensionSetting> m_builderSetting;
    std::optional<TextSetting> m_builderTextSetting;
    bool m_aheadJobsCollected = false;
    struct DimensionBuilders;
    // Defined beside the builders, so that this header needs none of them.
    struct DimensionBuildersDeleter {
        void operator()(DimensionBuilders* builders) const;
    };
    std::unique_ptr<DimensionBuilders, DimensionBuildersDeleter> m_builders;
    std::vector<std::pair<QString, RecordId>> m_layoutBlocks;
    void PlaceBlockOn(const QString& name, RecordId drawingId);

    // The leader being read: its vertices follow it, as many as it says.
    bool m_leaderOpen = false;
    bool m_leaderArrow = true;
    int m_leaderVertexCount = 0;
    EntityStyle m_leaderStyle;
    std::vector<TqGePnt2d> m_leaderPoints;
    // The hatch being read: its loops in object coordinates.
    bool m_hatchOpen = false;
    bool m_hatchBroken = false;
    // The current hatch's loops came from the filter's values.
    bool m_hatchLoopsKept = false;
    bool m_hatchSolid = false;
    int m_hatchIslandStyle = 0;  // 0 normal, 1 outer areas only, 2 islands ignored
    QString m_hatchPattern;
    int m_hatchHandle = 0;
    const std::vector<DxfGroupFilter::HatchPattern>* m_hatchPatterns = nullptr;
    const std::vector<std::vector<DxfGroupFilter::HatchLoop>>* m_hatchBoundaries = nullptr;
    double m_hatchScale = 1.0;
    double m_hatchAngle = 0.0;
    EntityStyle m_hatchStyle;
    std::vector<Region2dFeature> m_hatchLoops;

    // Blocks by upper-case name, the one being read, and what resolving
    // inserts may still add: nested and arrayed inserts multiply.
    std::map<QString, Block> m_blocks;
    Block* m_openBlock = nullptr;
    Block m_ignoredBlock;
    long long m_expansionBudget = kMaxExpandedFeatures;
    long long m_expansionLimit = kMaxExpandedFeatures;
    long long m_definitionReserve = kMaxExpandedFeatures;
    // Set where the budget stops an expansion; counted once per insert of
    // the file's own.
    bool m_expansionCut = false;
    int m_cutInserts = 0;
    static constexpr long long kMaxExpandedFeatures = 1000000;
    static constexpr long long kMinExpandedFeatures = 20000;
    static constexpr long long kExpandedFeaturesPerByte = 16;
    static constexpr int kMaxInsertDepth = 16;
    static constexpr int kTooTall = kMaxInsertDepth + 2;
    // A definition being made takes what is added, and counts the features
    // its nested components draw.
    DrawComponent2dFeatureDefine* m_members = nullptr;
    std::int64_t m_memberLeaves = 0;
    // What placed components may draw, in all and still.
    static constexpr long long kLeavesPerExpandedFeature = 16;
    long long m_leafLimit = kLeavesPerExpandedFeature * kMaxExpandedFeatures;
    long long m_leafBudget = m_leafLimit;
    QString m_fileTitle;
};
