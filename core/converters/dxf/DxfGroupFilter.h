#pragma once

#include "core/converters/dxf/RuRuvaRariExport.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The first pass over a DXF file. It splits the file into its group pairs,
// checks their form (integer codes in range, numbers that parse and are
// finite, a closed section structure ending in EOF), reads the header values
// the reader needs, and writes the tables and model-space entities the reader
// imports again as a clean group stream for dxflib.
//
// dxflib trusts what it reads: vertex and knot counts size its arrays, a
// coordinate before its vertex indexes before the array, and an overlong
// line stops its reader for good. The stream written here has counts that
// match the data following them, every vertex opened by its x group, and
// short lines, so dxflib only ever sees input it handles. Exported for the
// tests.
class RURUVARARI_API DxfGroupFilter {
public:
    enum Result {
        kOk = 0,
        kNotDxf,     // DWG or binary DXF
        kMalformed,  // not a readable group structure, or truncated
        kCancelled,
    };

    // progress gets the bytes read so far (about every 1 % of the file);
    // false cancels.
    Result Run(const QByteArray& data, const std::function<bool(qsizetype)>& progress);

    const std::string& GetOutput() const { return m_output; }
    // Frees the output, and the records beside it, once dxflib has read it.
    void ReleaseOutput() {
        std::string().swap(m_output);
        std::string().swap(m_directOutput);
        std::vector<DirectRun>().swap(m_directRuns);
        std::vector<DirectEntity>().swap(m_directEntities);
    }

    // The kinds whose numbers are kept beside the stream (LINE, CIRCLE,
    // ARC, TEXT and the attributes written as one, MTEXT, INSERT, DIMENSION,
    // and a HATCH whose loops are kept beside) are
    // written, when this is on, to records of their own instead of the
    // output, in the same form; each stretch of them that follows one
    // another is one run, and the output holds in its place one LINE whose
    // handle (5) is kDirectRunMark + the run's index. Whoever reads the
    // output hands those records over itself, in the run's place, without
    // dxflib parsing them.
    void SetDirectEntities(bool on) { m_direct = on; }
    static constexpr std::size_t kDirectRunMark = 0x40000000;
    struct DirectRun {
        std::size_t begin = 0;  // offsets into GetDirectOutput()
        std::size_t end = 0;
    };
    const std::string& GetDirectOutput() const { return m_directOutput; }
    const std::vector<DirectRun>& GetDirectRuns() const { return m_directRuns; }
    // The dimensions, hatches, texts (attributes among them) and multi-line
    // texts among the direct records, in the order written: where each lies
    // in GetDirectOutput() and the handle (5) it carries, so that a reader
    // finds the ones it builds ahead without going through the records.
    enum class DirectKind : unsigned char { kDimension, kHatch, kText, kMText };
    struct DirectEntity {
        DirectRun where;
        std::uint32_t handle = 0;
        DirectKind kind = DirectKind::kDimension;
    };
    const std::vector<DirectEntity>& GetDirectEntities() const { return m_directEntities; }
    // Frees what the entities bring beside the output once dxflib has read
    // it: line ends, numbers and attributes; the hatches' loops and
    // patterns stay, the last hatch is only finished at the end.
    void ReleaseEntityValues();
    void ReleaseHatchValues();
    // Header values, empty when the file has none.
    const QByteArray& GetAcadVersion() const { return m_acadVersion; }
    const QByteArray& GetCodePage() const { return m_codePage; }
    // Groups written to the output.
    std::size_t GetOutputGroupCount() const { return m_outputGroups; }
    // Entities left out because a value of theirs was unreadable or absurd,
    // or because they lay in a stretch of the file whose group structure
    // is damaged; reading goes on at the next object after the damage.
    int GetRefusedEntityCount() const { return m_refused; }
    // Those by their type, in the order first met; an empty type for
    // damaged groups outside any object.
    const std::vector<std::pair<QByteArray, int>>& GetSkipped() const { return m_skipped; }
    static constexpr std::size_t kMaxSkippedKinds = 64;
    // The file ended without its EOF (the rest was read).
    bool IsEndMissing() const { return m_endMissing; }
    // Wide polylines (a constant or vertex width above 0) are written as
    // solid hatches of their outline instead of their centre line.
    void SetWidePolylinesAsHatches(bool on) { m_wideAsHatch = on; }

    // A HATCH is written with edge loops only (polyline loops become line
    // and arc edges; dxflib would add an empty loop for each), without its
    // source handles, seed points and pattern lines, and with its pattern
    // name (2) led by the island style (75) and kHatchStyleSeparator: "1|ANSI31".
    static constexpr char kHatchStyleSeparator = '|';
    // Its pattern lines are kept here, as the file gives them (scaled and
    // turned with the hatch, in drawing units): the HATCH carries handle
    // (5) n + 1 for pattern n. Type (76): 0 user-defined, 1 predefined,
    // 2 custom.
    struct PatternLine {
        double degrees = 0.0;
        std::pair<double, double> base;
        std::pair<double, double> offset;
        std::vector<double> dashes;  // drawn > 0, gaps < 0, dots 0
    };
    struct HatchPattern {
        int type = 1;
        std::vector<PatternLine> lines;
    };
    static constexpr std::size_t kMaxPatternLines = 256;
    static constexpr std::size_t kMaxPatternDashes = 64;
    const std::vector<HatchPattern>& GetHatchPatterns() const { return m_hatchPatterns; }
    // A hatch whose loops are all of line and arc edges (polyline loops
    // become those) is written with no loops: they are kept here, by the
    // same handle, numbers parsed. An empty boundary: the loops are written.
    struct HatchEdge {
        bool arc = false;
        // A line's ends; an arc's centre (x1, y1) and radius (x2).
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        // An arc's angles as the file gives them: negated when clockwise.
        double startDegrees = 0.0;
        double endDegrees = 0.0;
        bool ccw = true;
    };
    using HatchLoop = std::vector<HatchEdge>;
    const std::vector<std::vector<HatchLoop>>& GetHatchBoundaries() const {
        return m_hatchBoundaries;
    }

    // ATTRIB and ATTDEF are written as TEXT (its value; an ATTDEF's is its
    // default) whose values (GetTextValues()) name attribute n, which gives
    // the rest.
    struct Attribute {
        bool definition = false;  // ATTDEF
        bool invisible = false;
        bool constant = false;
        std::string tag;
    };
    static constexpr std::size_t kMaxAttributes = 1000000;
    const std::vector<Attribute>& GetAttributes() const { return m_attributes; }

    // An ARC_DIMENSION is written as a DIMENSION of three points (type 5)
    // with this bit in its type.
    static constexpr long kArcLengthMark = 1024;

    // Longest value written on one line; dxflib reads lines of up to 1023.
    static constexpr std::size_t kMaxValueLength = 250;
    // Coordinates and sizes beyond this are refused.
    static constexpr double kMaxCoordinate = 1e12;
    // Leaders with more vertices than this are refused.
    static constexpr std::size_t kMaxLeaderVertices = 10000;

    using Group = std::pair<int, QByteArray>;

    // LINE entities, the most common by far, are written without their
    // coordinates: dxflib parses each number through a string stream, which
    // costs more than all the rest of reading a line. Their ends are kept
    // here instead. Lines that follow each other with the same layer, line
    // type, colour, weight and extrusion are one run, written as one LINE
    // carrying handle (5) r + 1 for run r, which stands for every line of
    // the run in order.
    struct LineEnds {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        long long handle = 0;  // the line's own handle in the file; 0 none
    };
    const std::vector<LineEnds>& GetLineEnds() const { return m_lineEnds; }
    struct LineRun {
        std::size_t first = 0;  // index into GetLineEnds()
        std::size_t count = 0;
    };
    const std::vector<LineRun>& GetLineRuns() const { return m_lineRuns; }
    // The GROUP objects: each the handles of its entities (group 340),
    // upper case, as the file lists them.
    static constexpr std::size_t kMaxGroups = 100000;
    const std::vector<std::vector<QByteArray>>& GetGroups() const { return m_groups; }
    // CIRCLE and ARC likewise: written without their centre, radius and
    // angles, carrying handle (5) n + 1 for values n. A circle's angles are 0.
    struct CircleValues {
        double cx = 0.0;
        double cy = 0.0;
        double radius = 0.0;
        double startDegrees = 0.0;
        double endDegrees = 0.0;
        long long handle = 0;  // the entity's own handle in the file; 0 none
    };
    const std::vector<CircleValues>& GetCircleValues() const { return m_circleValues; }
    // TEXT (and the ATTRIB and ATTDEF written as one), MTEXT, INSERT and
    // DIMENSION likewise come without their numbers, carrying handle (5) n + 1 for
    // values n; what the handle gave before rides in the values. A number
    // the file gives twice is its last, a missing one the default dxflib
    // takes for it.
    struct TextValues {
        double x = 0.0;
        double y = 0.0;
        // The alignment point; not a number when the file gives none.
        double alignX = std::numeric_limits<double>::quiet_NaN();
        double alignY = std::numeric_limits<double>::quiet_NaN();
        double height = 2.5;
        double widthFactor = 1.0;
        double degrees = 0.0;
        std::size_t attribute = 0;  // n + 1 for GetAttributes()[n]; 0 none
    };
    const std::vector<TextValues>& GetTextValues() const { return m_textValues; }
    struct MTextValues {
        double x = 0.0;
        double y = 0.0;
        // The direction of its lines; (0, 0) when the file gives none.
        double directionX = 0.0;
        double directionY = 0.0;
        double height = 2.5;
        double lineSpacing = 1.0;
    };
    const std::vector<MTextValues>& GetMTextValues() const { return m_mtextValues; }
    struct InsertValues {
        double x = 0.0;
        double y = 0.0;
        double scaleX = 1.0;
        double scaleY = 1.0;
        double degrees = 0.0;
        double columnSpacing = 0.0;
        double rowSpacing = 0.0;
        long long handle = 0;  // the insert's own handle in the file; 0 none
    };
    const std::vector<InsertValues>& GetInsertValues() const { return m_insertValues; }
    struct DimensionValues {
        // The numbers of every kind of dimension, by their codes.
        static constexpr std::array<int, 16> kCodes = {10, 20, 11, 21, 13, 23, 14, 24,
                                                       15, 25, 16, 26, 40, 50, 52, 53};
        std::array<double, kCodes.size()> numbers = {};
        std::size_t style = 0;  // n + 1 for GetDimensionStyles()[n]; 0 none
        // The number of that code (one of kCodes).
        double At(int code) const {
            for (std::size_t i = 0; i < kCodes.size(); ++i) {
                if (kCodes[i] == code) {
                    return numbers[i];
                }
            }
            return 0.0;
        }
    };
    const std::vector<DimensionValues>& GetDimensionValues() const { return m_dimensionValues; }

    // Paper space: its entities are passed on (with their group 67) and its
    // viewports kept here; otherwise both are left out.
    void SetReadPaperSpace(bool read) { m_readPaperSpace = read; }
    // A viewport of the active layout: where it lies on the paper and what
    // of the model space it shows.
    struct Viewport {
        int id = 0;
        std::pair<double, double> centre;
        double width = 0.0;
        double height = 0.0;
        std::pair<double, double> viewCentre;
        double viewHeight = 0.0;
        double twist = 0.0;  // degrees
        // The block of the layout it lies on; empty for the active layout.
        QByteArray block;
    };
    static constexpr std::size_t kMaxViewports = 64;
    const std::vector<Viewport>& GetViewports() const { return m_viewports; }
    // A paper-space layout (OBJECTS, LAYOUT): its name, its tab order, its
    // limits and the block that holds its entities ("*Paper_Space" for the
    // active layout, whose entities lie in ENTITIES). The other layouts'
    // blocks are written as blocks of that name.
    using Limits = std::optional<std::pair<double, double>>;
    struct Layout {
        QByteArray name;
        int tabOrder = 0;
        Limits limitsMin;
        Limits limitsMax;
        QByteArray block;  // upper case
        int items = 0;     // entities and viewports its block holds
    };
    static constexpr std::size_t kMaxLayouts = 64;

    // A dimension style (TABLES, DIMSTYLE): the sizes it gives, in drawing
    // units with its overall scale applied, and its decimal places; unset
    // when the entry lacks them. A DIMENSION's values name its style.
    //
    // A DIMENSION that changes some of its style's values for itself (the
    // DSTYLE list of its ACAD extended data) names an entry of its own
    // instead: the style with those values in place, marked as its own so
    // that no other dimension finds it by name. Dimensions one after
    // another with the same changes share one.
    struct DimensionStyle {
        QByteArray name;  // upper case
        std::optional<double> textHeight;
        std::optional<double> arrowSize;
        std::optional<double> extension;
        std::optional<double> offset;
        std::optional<double> gap;  // between the text and the dimension line
        std::optional<int> decimals;
        double scale = 1.0;  // the overall scale the sizes have
        bool ownChanges = false;
        bool operator==(const DimensionStyle&) const = default;
    };
    static constexpr std::size_t kMaxDimensionStyles = 1000;
    // Entries of dimensions' own changes kept at most; past it a dimension
    // takes its style as it stands.
    static constexpr std::size_t kMaxDimensionStyleChanges = 100000;
    const std::vector<DimensionStyle>& GetDimensionStyles() const { return m_dimensionStyles; }
    // The picture files the IMAGEDEF objects name, by their upper-case
    // handle, which an IMAGE's group 340 gives; the names as in the file.
    static constexpr std::size_t kMaxImageFiles = 10000;
    const std::map<QByteArray, QByteArray>& GetImageFiles() const { return m_imageFiles; }
    // The header's global line type scale ($LTSCALE); 1 when it gives none.
    double GetLineTypeScale() const { return m_lineTypeScale; }
    // The paper-space layouts with a block, in tab order.
    const std::vector<Layout>& GetLayouts() const { return m_layouts; }
    // The header's paper limits, when it gives them.
    const std::optional<std::pair<double, double>>& GetPaperLimitsMin() const {
        return m_paperLimitsMin;
    }
    const std::optional<std::pair<double, double>>& GetPaperLimitsMax() const {
        return m_paperLimitsMax;
    }

private:
    void FilterTables(const std::vector<Group>& groups);
    void FilterEntity(const std::vector<Group>& groups);
    void ReadViewport(const std::vector<Group>& groups);
    void ReadLayout(const std::vector<Group>& groups);
    void ReadDimensionStyle(const std::vector<Group>& groups);
    // The index + 1 of the style entry a DIMENSION of those groups takes:
    // named (0 for none), or one with the changes its extended data makes.
    std::size_t DimensionStyleFor(const std::vector<Group>& groups, std::size_t named);
    void ResolveLayouts();
    void WriteLwPolyline(const std::vector<Group>& groups);
    void WriteSpline(const std::vector<Group>& groups);
    // ends: its end points, read with its values.
    void WriteLine(const std::vector<Group>& groups, const LineEnds& ends);
    void WriteCircle(const std::vector<Group>& groups, const CircleValues& values);
    // Group 5 with number in hexadecimal.
    void WriteHandle(std::size_t number);
    void WriteDimension(const std::vector<Group>& groups);
    void WriteLeader(const std::vector<Group>& groups);
    void WriteMultiLeader(const std::vector<Group>& groups);
    void WriteHatch(const std::vector<Group>& groups);
    void WriteAttribute(const std::vector<Group>& groups);
    // A TEXT's groups without its numbers, which go beside; attribute is
    // the index + 1 of its attribute, 0 for none.
    void WriteText(const std::vector<Group>& groups, std::size_t attribute);
    void WriteInsert(const std::vector<Group>& groups);
    // A centre-line vertex of a wide polyline, with the widths of the
    // segment it starts.
    struct WideVertex {
        double x = 0.0;
        double y = 0.0;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    // The outline as a solid hatch with the entity values of groups; false,
    // writing nothing, when it has no width or no length.
    bool WriteWideOutline(const std::vector<Group>& groups, const std::vector<WideVertex>& vertices,
                          bool closed);
    // Ends the POLYLINE being written; a wide one is replaced by its outline.
    void EndPolyline();
    void RecordWideVertex(const std::vector<Group>& groups);
    void WriteGroup(int code, const QByteArray& value);
    void WriteGroup(int code, const char* value);
    // Around the writing of an entity of the kinds handed over directly:
    // the groups go to the direct records, in the current run or a new one.
    void BeginDirect();
    void EndDirect();
    // Counts the entity of that type as left out.
    void Refuse(const QByteArray& type);

    std::string m_output;
    // The last number of each code from 10 to 59 of the entity being
    // filtered, as its check read them (given: the entity has the code):
    // its writers take theirs from here.
    std::array<double, 50> m_lastRealValues = {};
    std::array<bool, 50> m_lastRealGiven = {};
    // The number of each group of the HATCH being filtered, as its check
    // read it.
    std::vector<double> m_groupReals;
    bool m_direct = false;
    // Being written to in m_output's place between BeginDirect and EndDirect.
    bool m_writingDirect = false;
    std::string m_directOutput;
    std::vector<DirectRun> m_directRuns;
    std::vector<DirectEntity> m_directEntities;
    // Where the entity being written directly starts, and the counts of
    // the values that tell its kind and handle before it.
    std::size_t m_directEntityStart = 0;
    std::array<std::size_t, 4> m_directEntityCounts = {};
    // The output's size after the last run's LINE, and before it.
    std::size_t m_directRunOutputEnd = 0;
    std::size_t m_directRunOutputStart = 0;
    QByteArray m_acadVersion;
    QByteArray m_codePage;
    std::size_t m_outputGroups = 0;
    int m_refused = 0;
    std::vector<std::pair<QByteArray, int>> m_skipped;
    bool m_endMissing = false;
    // A POLYLINE being written: its VERTEX and SEQEND follow it.
    bool m_inPolyline = false;
    bool m_readPaperSpace = false;
    std::vector<Viewport> m_viewports;
    std::vector<LineEnds> m_lineEnds;
    std::vector<LineRun> m_lineRuns;
    std::vector<CircleValues> m_circleValues;
    std::vector<TextValues> m_textValues;
    std::vector<MTextValues> m_mtextValues;
    std::vector<InsertValues> m_insertValues;
    std::vector<DimensionValues> m_dimensionValues;
    // The groups the last run's LINE was written with, and where the output
    // ended after it: a LINE with the same groups right there joins the run.
    std::vector<Group> m_lineRunGroups;
    std::size_t m_lineRunOutputEnd = 0;
    std::vector<Group> m_lineScratch;
    std::vector<Layout> m_layouts;
    std::vector<DimensionStyle> m_dimensionStyles;
    std::size_t m_dimensionStyleChanges = 0;
    std::map<QByteArray, QByteArray> m_imageFiles;
    std::vector<std::vector<QByteArray>> m_groups;
    std::vector<HatchPattern> m_hatchPatterns;
    std::vector<std::vector<HatchLoop>> m_hatchBoundaries;
    std::vector<Attribute> m_attributes;
    double m_lineTypeScale = 1.0;
    // Layouts as read, with their block record's handle in place of block.
    std::vector<Layout> m_layoutObjects;
    std::vector<std::pair<QByteArray, QByteArray>> m_blockRecords;  // handle, upper-case name
    // The block of another layout being written; empty otherwise.
    QByteArray m_layoutBlock;
    std::vector<std::pair<QByteArray, int>> m_layoutBlockItems;
    std::optional<std::pair<double, double>> m_paperLimitsMin;
    std::optional<std::pair<double, double>> m_paperLimitsMax;
    bool m_wideAsHatch = false;
    // Where the POLYLINE being written starts in the output, its groups and
    // its vertices, for replacing it by its outline.
    std::size_t m_polylineOutputSize = 0;
    std::size_t m_polylineOutputGroups = 0;
    std::vector<Group> m_polylineGroups;
    std::vector<WideVertex> m_polylineVertices;
};
