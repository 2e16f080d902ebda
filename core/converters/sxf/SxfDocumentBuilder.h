#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"

#include <QString>

#include <unordered_map>

#include <cstdint>
#include <memory>
#include <vector>

class Dimension2dFeatureBase;
class DimensionSetting;
class Draw2dDocument;
class Feature2dBase;
class Hatch2dFeature;

// Builds a document from the records of an SXF file in two passes over the
// file: the tables first (wherever the file puts them, since features name
// them by their code), then the features. The sheet becomes the active
// paper, the layers the document's layers, the colour, line type and line
// width codes the document's numbers, the features features on the paper.
class DADURERUZ_API SxfDocumentBuilder {
public:
    static constexpr int kMaxPolylinePoints = 1'000'000;
    // Kinds named one by one in what the read passed over; more share one entry.
    static constexpr int kMaxSkippedKinds = 24;
    // A run of curves longer than this bounds no hatch: it goes on the paper.
    static constexpr int kMaxCompositeMembers = 65536;
    static constexpr int kMaxCompositeCurves = 262'144;
    static constexpr int kMaxHatchIslands = 4096;
    // Line hatchings of their own pattern, and patterns known by a name the
    // document lacks; more take the nearest standard one.
    static constexpr int kMaxMadeHatchPatterns = 256;
    static constexpr int kMaxPartDefinitions = 65536;
    // The features that attribute groups hold, kept for the groups around them.
    static constexpr std::size_t kMaxAttributeGroupMembers = 4'000'000;

    SxfDocumentBuilder(Draw2dDocument& document, const SxfTextCodec& codec)
        : m_document(document), m_codec(codec) {}

    // False when the document has no active paper to read into.
    bool BeginTables();
    // Each returns false for a damaged record, which GetErrorName and
    // GetErrorOffset then name.
    bool ReadTable(const SxfRecord& record);
    void EndTables();
    void BeginFeatures();
    bool ReadFeature(const SxfRecord& record);
    void EndFeatures();

    const QByteArray& GetErrorName() const { return m_errorName; }
    qsizetype GetErrorOffset() const { return m_errorOffset; }
    // Features whose geometry the document refuses (no length, no radius).
    int GetSkippedCount() const { return m_skipped; }
    // Features of kinds not read, by record name in the order first met.
    const std::vector<SXFSetting::SkippedKind>& GetSkippedKinds() const { return m_skippedKinds; }
    // Features of kinds the document lacks, read as the nearest kind it has.
    const std::vector<SXFSetting::SkippedKind>& GetConvertedKinds() const {
        return m_convertedKinds;
    }

private:
    struct Style {
        RecordId layerId = kNoRecord;
        std::int16_t colorNo = 1;
        std::int16_t lineTypeNo = 1;
        std::int16_t lineWidthNo = 1;
    };

    bool ReadTableRecord(const SxfRecord& record);
    bool ReadFeatureRecord(const SxfRecord& record);
    bool ReadSheet(const SxfRecord& record);
    bool ReadLayer(const SxfRecord& record);
    bool ReadStyle(const SxfRecord& record, bool withLineType, Style& style) const;
    bool ReadLinearDimension(const SxfRecord& record);
    // arcLength: a curve dimension, measuring the length of its arc.
    bool ReadAngularDimension(const SxfRecord& record, bool arcLength);
    // One arrow from args[first]: the document's type, its size (kept
    // when the file gives no scale) and whether it points in.
    bool ReadArrow(const std::vector<QByteArray>& args, std::size_t first, int& type, double& size,
                   int& inward) const;
    bool ReadDimensionArrows(const std::vector<QByteArray>& args, std::size_t first,
                             std::size_t second, DimensionSetting& setting) const;
    bool ReadLabel(const SxfRecord& record, bool balloon);
    bool ReadRadialDimension(const SxfRecord& record, bool diameter);
    // The value fields from args[flag]: the stated text, and its height
    // into setting. False for a damaged flag.
    bool ReadDimensionValue(const std::vector<QByteArray>& args, std::size_t flag,
                            DimensionSetting& setting, QString& text) const;
    bool AddDimension(std::unique_ptr<Dimension2dFeatureBase> dimension, const QString& text,
                      const Style& style);
    bool AddStyled(Feature2dBase& feature, const Style& style);
    // The document's numbers for the file's codes; unknown codes take the first.
    std::int16_t ColorNoOfCode(int code) const;
    std::int16_t LineTypeNoOfCode(int code) const;
    std::int16_t WidthNoOfCode(int code) const;

    struct RunCurve {
        std::unique_ptr<Feature2dBase> feature;
        Style style;
    };
    // A composite curve: its members as a closed region (none when they
    // close no area), the style of its boundary, the layers of its members.
    struct CompositeCurve {
        Region2dFeature region;
        Style style;
        std::vector<RecordId> layers;
        bool visible = false;
        bool used = false;   // bounds a hatch
        bool drawn = false;  // drawn as its members
    };
    struct MadePattern {
        std::vector<LineHatchPatternLineItem> items;
        RecordId id = kNoRecord;
    };
    bool AddCurve(const Feature2dBase& feature, const Style& style);
    void FlushCurveRun();
    bool ReadCompositeCurve(const SxfRecord& record);
    // Draws the shown composite curves from index first on that bound no hatch.
    void DrawUnusedComposites(std::size_t first);
    void EndCompositeCurves();
    CompositeCurve* CompositeOf(double reference);
    // The boundary fields from args[first] to the end. False for a damaged
    // list or a reference to no composite curve; shapeless when the outer
    // curve closes no area.
    bool ReadHatchBoundary(const std::vector<QByteArray>& args, std::size_t first,
                           Hatch2dFeature& hatch, Style& style, bool& shapeless);
    bool ReadHatch(const SxfRecord& record);
    RecordId LinePatternOf(const std::vector<LineHatchPatternLineItem>& items);
    // The repeats of a tiled pattern: lengths and angles (degrees).
    struct TileLattice {
        double space1 = 10.0;
        double angle1 = 45.0;
        double space2 = 3.0;
        double angle2 = 135.0;
    };
    // A pattern of the given name added to the document; none past the bound.
    RecordId NamedPatternStandIn(const QString& name, TileLattice lattice);
    static int StandardPatternOfAngle(double degrees);
    bool ReadKnottedSpline(const SxfRecord& record);
    bool ReadClothoid(const SxfRecord& record);
    bool ReadSymbol(const SxfRecord& record);
    bool ReadPartDefinition(const SxfRecord& record);
    bool ReadPartPlacement(const SxfRecord& record);
    bool ReadAttributeGroup(const QString& name, std::vector<RecordId> members);
    void NoteConvertedKind(const QByteArray& name);

    // A part drawing by its name in the file: its kind and the document's
    // definition (none when it held nothing).
    struct Part {
        int kind = 4;
        RecordId defineId = kNoRecord;
    };
    std::int16_t DocumentColorNo(std::uint32_t rgb);
    std::int16_t NearestLineWidthNo(double width) const;
    // The document's number for a user line type of the file.
    std::int16_t UserLineTypeNo(const QString& name, const std::vector<double>& pitches);
    void NoteSkippedKind(const QByteArray& name);

    Draw2dDocument& m_document;
    const SxfTextCodec& m_codec;
    RecordId m_paperId = kNoRecord;
    std::vector<RecordId> m_layers;
    // Codes 1.. of the file to the document's numbers.
    std::vector<std::int16_t> m_colors;
    std::vector<std::int16_t> m_lineTypes;
    std::vector<std::int16_t> m_widths;
    std::int16_t m_nextUserColorNo = 17;
    ColorFeatureTable m_colorTable;
    bool m_colorsChanged = false;
    LineTypeFeatureTable m_lineTypeTable;
    bool m_lineTypesChanged = false;
    QByteArray m_errorName;
    qsizetype m_errorOffset = 0;
    bool m_undoOpen = false;
    int m_skipped = 0;
    std::vector<SXFSetting::SkippedKind> m_skippedKinds;
    bool m_sheetRead = false;
    std::vector<RunCurve> m_curveRun;
    std::vector<CompositeCurve> m_composites;
    std::unordered_map<long long, std::size_t> m_compositeByInstance;
    // The first composite curve read since the last part drawing or sheet record.
    std::size_t m_compositesSinceAssembly = 0;
    std::vector<MadePattern> m_madePatterns;
    int m_madeNamedPatterns = 0;
    std::vector<SXFSetting::SkippedKind> m_convertedKinds;
    // The records read since the last part drawing or sheet record.
    std::vector<RecordId> m_sinceAssembly;
    std::unordered_map<QString, Part> m_parts;
    std::unordered_map<QString, std::vector<RecordId>> m_attributeGroups;
    std::size_t m_attributeMemberCount = 0;
    int m_patternSerial = 0;
};
