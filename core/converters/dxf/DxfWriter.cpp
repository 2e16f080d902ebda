/*
 * Writes a document's drawings to a DXF file, as AutoCAD 2000 or R12, with its pictures beside it.
 * The work runs in three steps that must keep their order: Collect copies the features into
 * targets (model space, sheets, blocks), NameTables gives layers, line types and text styles
 * unique names, and WriteFile puts out the sections. While collecting, Prepare breaks annotations
 * up into kinds that WriteFeature can write. Side maps keyed by feature address tell the writing
 * step which copy is a dimension, a component insert or a group member, so the copies must stay
 * alive and unreplaced until the file is done. Cancelling through the progress callback ends the
 * run before the file is committed.
 */
#include "core/converters/dxf/DxfWriter.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/AciColor.h"
#include "core/converters/dxf/DxfFileWriter.h"
#include "core/converters/dxf/DxfImportedKind.h"
#include "core/tqge/TqGeBSplineCurve2d.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/ResolvedFeature2dList.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/TextLayout.h"
#include "core/vivoru/features/TwoPointDimension2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/UserDefinedHatchFormat.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeature.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

using Point = DxfEntityWriter::Point;

// Resolved annotations nest (a lead hands out arrows); deeper than this is a
// loop.
constexpr int kMaxResolveDepth = 6;
// Segments of the polylines that stand for curves in R12 files.
constexpr double kCurveStepDegrees = 5.0;
// A curve of 10 poles is drawn with 80 steps. WriteFeature takes at least 16, so a curve of one or
// two poles still gets a usable shape.
constexpr int kSplineSamplesPerPole = 8;

// The line weights DXF knows, in hundredths of a millimetre. DxfLineWeight picks the nearest one,
// and since the list rises, the thinner weight wins a tie.
constexpr std::array<int, 24> kLineWeights = {0,  5,   9,   13,  15,  18,  20,  25,
                                              30, 35,  40,  50,  53,  60,  70,  80,
                                              90, 100, 106, 120, 140, 158, 200, 211};

Point ToPoint(const TqGePnt2d& point) {
    return {point.X(), point.Y()};
}

// Packs the channels as 0xRRGGBB, the order of a DXF true colour, whatever order ColorRef holds
// them in. Red 255, green 128, blue 0 gives 0xFF8000.
std::uint32_t ToRgb(ColorRef color) {
    return (static_cast<std::uint32_t>(ColorFeature::GetRed(color)) << 16) |
           (static_cast<std::uint32_t>(ColorFeature::GetGreen(color)) << 8) |
           static_cast<std::uint32_t>(ColorFeature::GetBlue(color));
}

// The kinds Prepare copies without breaking them up. Each has its own case in WriteFeature; a kind
// added here without one there would be collected and then silently left out of the file.
bool IsSimpleKind(int kind) {
    switch (kind) {
        case kFeaturePointMarker:
        case kFeatureLine:
        case kFeaturePolyline:
        case kFeatureCircle:
        case kFeatureArc:
        case kFeatureEllipse:
        case kFeatureEllipseArc:
        case kFeatureBSplineCurve:
        case kFeatureText:
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine:
            return true;
        default:
            return false;
    }
}

// Collects copies of the parts a resolver hands out.
// A solid hatch read from a SOLID, TRACE or 3DFACE and still three or four
// straight sides without islands: its corners in the entity's order, a
// triangle's third repeated.
std::optional<std::pair<DxfEntityWriter::Filled, std::array<TqGePnt2d, 4>>> FilledCornersOf(
    const Hatch2dFeature& hatch) {
    // The mark of the imported kind stays with the hatch when it is edited, so the shape is
    // checked as well. A hatch that gained an island, a fifth side or another fill goes out as an
    // ordinary hatch.
    const int kind = DxfImportedKindOf(hatch);
    if ((kind != kDxfImportedSolid && kind != kDxfImportedTrace && kind != kDxfImported3dFace) ||
        hatch.GetHatchType() != Hatch2dFeature::kHatchTypeSolid ||
        hatch.GetInnerRegionCount() != 0 || hatch.GetOuterRegion() == nullptr) {
        return std::nullopt;
    }
    const Region2dFeature& region = *hatch.GetOuterRegion();
    const int sides = region.GetFeatureCount();
    if (sides < 3 || sides > 4) {
        return std::nullopt;
    }
    std::array<TqGePnt2d, 4> round;
    for (int i = 0; i < sides; ++i) {
        // The start points of the sides are the corners, so the corners come in the order the
        // boundary runs. An arc or another curved side cannot be told by four corners and rules
        // the short form out.
        const Feature2dBase* side = region.GetFeature(i);
        if (side == nullptr || side->GetFeatureType() != kFeatureLine) {
            return std::nullopt;
        }
        round[static_cast<std::size_t>(i)] =
            static_cast<const Line2dFeature*>(side)->GetStartPoint();
    }
    // These entities take four corners. A triangle A, B, C becomes A, B, C, C, which the swap of
    // the last two corners for SOLID and TRACE leaves as it is.
    if (sides == 3) {
        round[3] = round[2];
    }
    // A face lists its corners round the outline, so A, B, C, D stays as it is. SOLID and TRACE
    // want A, B, D, C; written in outline order they would show as a bow tie.
    if (kind == kDxfImported3dFace) {
        return std::make_pair(DxfEntityWriter::Filled::kFace, round);
    }
    // A solid's corners 1, 2, 4, 3 run round it.
    return std::make_pair(kind == kDxfImportedSolid ? DxfEntityWriter::Filled::kSolid
                                                    : DxfEntityWriter::Filled::kTrace,
                          std::array<TqGePnt2d, 4>{round[0], round[1], round[3], round[2]});
}

// The line pattern a user pattern hatch draws with; null for others.
const LineHatchPattern* LinePatternOf(const Draw2dDocument& document, const Hatch2dFeature& hatch) {
    // A pattern is returned only when the hatch also has a user defined format. WriteFeature
    // relies on this: it dereferences the format of any hatch that got a pattern here without
    // testing it again.
    const HatchPatternTable* table = document.GetHatchPatternTable();
    if (hatch.GetHatchType() != Hatch2dFeature::kHatchTypeUser || table == nullptr ||
        hatch.GetUserDefinedHatchFormat() == nullptr) {
        return nullptr;
    }
    const HatchPatternBase* pattern = table->GetHatchPattern(hatch.GetPatternID());
    // The kind is tested before the cast, since the table holds patterns under their common base
    // class. Another kind of pattern gives null, and the caller picks another way to write the
    // hatch.
    return pattern != nullptr && pattern->GetPatternKind() == HatchPatternBase::kPatternKindLine
               ? static_cast<const LineHatchPattern*>(pattern)
               : nullptr;
}

// The file pattern standing for a built-in one: lines and crosses as
// ANSI31 and ANSI37 turned to their direction, the other looks under the
// name of the pattern they are read from (drawn with ANSI31's lines).
DxfEntityWriter::Pattern FilePatternFor(const Hatch2dFeature& hatch) {
    struct Look {
        int type;
        const char* name;
        double degrees;
    };
    // The degrees turn the whole file pattern, and ANSI31's own lines already stand at 45. Type 0
    // therefore turns by -45 to get level lines, and type 2 turns by 90 to get lines at 135.
    static constexpr Look kLooks[] = {
        {0, "ANSI31", -45.0}, {1, "ANSI31", 45.0}, {2, "ANSI31", 90.0},  {3, "ANSI31", 0.0},
        {4, "ANSI37", 45.0},  {5, "ANSI37", 0.0},  {48, "SQUARE", 0.0},  {32, "DASH", 0.0},
        {6, "DOTS", 0.0},     {7, "AR-SAND", 0.0}, {34, "AR-CONC", 0.0}, {39, "BRICK", 0.0},
        {36, "ZIGZAG", 0.0},  {52, "TRIANG", 0.0}, {40, "ESCHER", 0.0},
    };
    // A pattern type missing from the table keeps this look: ANSI31 unturned, lines at 45 degrees.
    Look look{-1, "ANSI31", 0.0};
    for (const Look& entry : kLooks) {
        if (entry.type == hatch.GetPatternType()) {
            look = entry;
        }
    }
    DxfEntityWriter::Pattern pattern;
    pattern.name = look.name;
    // In DXF, type 1 is a predefined pattern, which readers know by its name. The line families
    // are written along with it.
    pattern.type = 1;
    pattern.degrees = look.degrees;
    constexpr double kSpacing = 3.175;
    const bool crossed = std::string(look.name) == "ANSI37";
    for (const double family :
         crossed ? std::vector<double>{45.0, 135.0} : std::vector<double>{45.0}) {
        // Adding 360 before the remainder keeps the angle from going negative: -45 + 45 + 360
        // gives 0. The step to the next line is at right angles to the lines, so level lines get
        // the offset (0, 3.175) and lines at 90 degrees get (-3.175, 0).
        const double degrees = std::fmod(family + look.degrees + 360.0, 360.0);
        const double across = (degrees + 90.0) * std::numbers::pi / 180.0;
        pattern.lines.push_back({degrees,
                                 {hatch.GetPoint().X(), hatch.GetPoint().Y()},
                                 {kSpacing * std::cos(across), kSpacing * std::sin(across)},
                                 {}});
    }
    return pattern;
}

// The callback handed to FeatureResolver. The userData must point to a vector of unique_ptr to
// Feature2dBase. Each part is cloned, so the vector owns its parts and they outlast the resolver's
// call; null parts are skipped.
int CollectPart(const DrawingFeatureBase* /*drawing*/, const Feature2dBase* part, void* userData) {
    if (part != nullptr) {
        static_cast<std::vector<std::unique_ptr<Feature2dBase>>*>(userData)->push_back(
            part->Clone());
    }
    return 1;
}

// How far above a text's cell (its bottom, middle or top row) the DXF
// anchor lies: the base line for the bottom row, the cap line for the top.
double AnchorRise(int row, const TextLayout::FontShares& shares, double cell) {
    // With a descent of 0.2, a capital share of 0.7 and a cell of 10, the bottom row rises by 2 to
    // the base line. The top row sinks by (1 - 0.2 - 0.7) * 10 = 1 to the cap line, and the middle
    // row stays.
    if (row == 0) {
        return shares.descent * cell;
    }
    return row == 2 ? -(1.0 - shares.descent - shares.capital) * cell : 0.0;
}

// The point moved up the text's frame turned by degrees.
DxfEntityWriter::Point Rise(const DxfEntityWriter::Point& point, double degrees, double rise) {
    // The text's up direction is (-sin, cos). At 0 degrees a rise of 2 moves the point 2 up; at 90
    // degrees it moves the point 2 to the left.
    const double radians = degrees * std::numbers::pi / 180.0;
    return {point.x - rise * std::sin(radians), point.y + rise * std::cos(radians)};
}

// The sweep of an arc in its direction, in degrees (0, 360].
double SweepDegrees(double start, double end, int direction) {
    // From 350 to 10 counter-clockwise the difference is -340, and std::fmod keeps the sign, so
    // 360 is added to get 20. Clockwise the same ends give 340. Equal angles give 0 and so count
    // as a full turn of 360.
    double sweep = direction == kArcClockwise ? start - end : end - start;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 1e-12) {
        sweep += 360.0;
    }
    return sweep;
}

// A quarter turn gets 18 steps and a full turn 72. At least two steps are made, so even a very
// short arc keeps a point between its ends.
int StepCount(double sweepDegrees) {
    return std::max(2, static_cast<int>(std::ceil(sweepDegrees / kCurveStepDegrees)));
}

// The empty string for other kinds is the failure sign GetImageFilePath tests for.
QString ImageSuffix(int kind) {
    switch (kind) {
        case AcadConvert::kImageBmp:
            return QStringLiteral("bmp");
        case AcadConvert::kImageJpeg:
            return QStringLiteral("jpg");
        case AcadConvert::kImagePng:
            return QStringLiteral("png");
        case AcadConvert::kImageTiff:
            return QStringLiteral("tif");
        default:
            return QString();
    }
}

// The kinds that go out as a picture file beside the drawing.
bool IsPictureKind(int kind) {
    // These are the two kinds Prepare hands to PrepareImage. Were a third kind to go out as a
    // picture, it would have to be added here too, or the counts below would fall short.
    return kind == kFeatureImage || kind == kFeatureOleObject;
}

// Counts the picture records of one drawing in its display list. With withLayouts set, the list
// also takes in what the drawing shows through its part layouts, as CollectDrawing's list does.
// Records with a key word other than -1 are not counted.
int CountImages(const Draw2dDocument& document, const DrawingFeatureBase& drawing,
                bool withLayouts) {
    FeatureRecordLayerList list;
    document.GetFeatureRecordListInDisplayOrder(drawing.GetDrawingID(), list, nullptr,
                                                withLayouts ? 1 : 0, 0);
    int count = 0;
    for (const FeatureRecordLayerList::Entry& entry : list.Entries()) {
        for (const FeatureLayout& record : entry.records) {
            if (record.GetKeyWord() == -1 &&
                IsPictureKind(document.GetFeatureType(record.GetRecordID()))) {
                ++count;
            }
        }
    }
    return count;
}

// The pictures of component definitions go out with their blocks. Every
// definition's are counted: more names checked than written does no harm,
// fewer would let an export replace a picture file unasked.
int CountDefinitionImages(const Draw2dDocument& document) {
    int count = 0;
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    for (int i = 0; table != nullptr && i < table->GetComponentDefineCount(); ++i) {
        for (const RecordId id : table->GetComponentDefineByIndex(i)->GetFeatureRecordIDList()) {
            if (IsPictureKind(document.GetFeatureType(id))) {
                ++count;
            }
        }
    }
    return count;
}

// Only paper and part drawings are exported. Null gives false, so the result of a failed look-up
// can be passed in directly.
bool IsWrittenDrawing(const DrawingFeatureBase* drawing) {
    return drawing != nullptr && (drawing->IsPaperFeature() || drawing->IsPartFeature());
}

}  // namespace

DxfWriter::DxfWriter(Draw2dDocument& document, ACadConvSetting& setting,
                     NotifyProgressFunction progress, void* progressData)
    : m_document(document),
      m_setting(setting),
      m_progress(progress),
      m_progressData(progressData) {}

DxfWriter::~DxfWriter() = default;

// Runs one export and returns an AcadConvert code. All state of an earlier run is cleared first,
// so the same writer can be used again. NameTables has to follow Collect, since the text styles
// are found by going through the collected texts, and WriteFile needs the names and the total both
// leave behind.
int DxfWriter::Write(const QString& path) {
    if (path.isEmpty()) {
        return AcadConvert::kWriteFailed;
    }
    // Both flags must be set before Collect, which already decides by them: R12 gets no groups, no
    // true dimensions and at most one sheet.
    m_r12 = m_setting.DwgSaveVer == 1;
    m_trueDimensions = !m_r12 && m_setting.ResolveDimensionWrite == 0;
    m_targets.clear();
    m_sheets.clear();
    m_model = nullptr;
    m_dimensionBlocks.clear();
    m_dimensionOf.clear();
    m_pictures.clear();
    m_pictureOf.clear();
    m_imageEntities.clear();
    m_path = path;
    m_componentBlocks.clear();
    m_componentBlockOf.clear();
    m_insertOf.clear();
    m_groupOf.clear();
    m_groupHandles.clear();
    m_blockNames.clear();
    // Failing here comes before the first progress call, so a callback that was told of a begin is
    // also told of an end, even when the export fails or is cancelled.
    const int collected = Collect();
    if (collected != AcadConvert::kDone) {
        return collected;
    }
    NameTables();

    Notify(NotifyProgressInfo::kStageBegin, 0);
    Notify(NotifyProgressInfo::kStageRange, 0);
    const int result = WriteFile(path);
    Notify(NotifyProgressInfo::kStageEnd, m_total);
    return result;
}

// Chooses the drawings and sorts them into places: one is the model space, papers become sheets,
// and the rest become blocks. It then gives the sheets their handles and works out the extents and
// the total. Returns kNoDocument when no paper or part drawing can be found to start from.
int DxfWriter::Collect() {
    const DrawingFeatureBase* main =
        m_setting.DrawingID > 0 ? m_document.GetDrawingFeatureByID(m_setting.DrawingID) : nullptr;
    if (!IsWrittenDrawing(main)) {
        // An export of one drawing must name a drawing that can be written. The active drawing
        // steps in only when the whole document is exported.
        if (m_setting.QKDrawingSaveType == 1) {
            return AcadConvert::kNoDocument;
        }
        main = m_document.GetActiveDrawingFeature();
    }
    if (!IsWrittenDrawing(main)) {
        return AcadConvert::kNoDocument;
    }
    const bool everyDrawing = m_setting.QKDrawingSaveType != 1;
    // A paper showing a part drawing is that drawing seen on a sheet: the
    // model space takes the part drawing, the paper space the sheet.
    const DrawingFeatureBase* model = main;
    // The papers that may become sheets, the active one first. Sheets are made from the front of
    // this list without gaps, which the test for already written papers below depends on.
    std::vector<const DrawingFeatureBase*> papers;
    if (main->IsPaperFeature()) {
        // A paper that shows no filled part drawing stays the model itself, and then it is not
        // listed as a sheet as well.
        if (const DrawingFeatureBase* shown = ShownModel(*main)) {
            model = shown;
            papers.push_back(main);
        }
    }
    if (everyDrawing) {
        std::vector<const DrawingFeatureBase*> others;
        for (int i = 0; i < m_document.GetDrawingFeatureCount(); ++i) {
            const DrawingFeatureBase* drawing = m_document.GetDrawingFeatureByIndex(i);
            if (drawing != model && drawing != main && drawing->IsPaperFeature()) {
                others.push_back(drawing);
            }
        }
        // The active layout is one that shows the model, where one does.
        std::stable_partition(others.begin(), others.end(), [&](const DrawingFeatureBase* paper) {
            return ShownModel(*paper) == model && model != main;
        });
        papers.insert(papers.end(), others.begin(), others.end());
    }
    // This must be set before CollectSheet runs, which compares each layout with it to find the
    // viewports. The first target is the model space for good: later code writes it to the
    // entities and treats the targets from index 1 on as blocks.
    m_model = model;
    m_targets.emplace_back();
    CollectDrawing(*model, m_targets.back());
    // "Model" is the model space's own tab name. Listing it as taken turns a paper called "Model"
    // into "Model_2".
    std::vector<QString> layoutNames{QStringLiteral("Model")};
    for (const DrawingFeatureBase* paper : papers) {
        // R12 has one paper space, for a sheet of the model: other papers
        // are blocks there.
        if (m_r12 && (!m_sheets.empty() || !model->IsPartFeature())) {
            break;
        }
        m_sheets.emplace_back();
        CollectSheet(*paper, m_sheets.back());
        m_sheets.back().name = UniqueName(paper->GetDrawingName(), layoutNames);
    }
    if (everyDrawing) {
        for (int i = 0; i < m_document.GetDrawingFeatureCount(); ++i) {
            const DrawingFeatureBase* drawing = m_document.GetDrawingFeatureByIndex(i);
            // A drawing that is not among the papers gets the position papers.size(), which is
            // never below the number of sheets, so it does not count as a sheet. In R12 the papers
            // after the one sheet fail this test too and become blocks.
            const bool sheet = std::find(papers.begin(), papers.end(), drawing) - papers.begin() <
                               static_cast<std::ptrdiff_t>(m_sheets.size());
            if (drawing == model || sheet || !IsWrittenDrawing(drawing)) {
                continue;
            }
            Target target;
            QString name = drawing->GetDrawingName();
            // Names starting with '*' are the file's own (model and paper space).
            while (name.startsWith(QLatin1Char('*'))) {
                name.remove(0, 1);
            }
            // Drawings and components share one list of block names, because both end up in the
            // file's one block table. A drawing named like a component gets a suffix instead of
            // redefining the component's block.
            target.blockName =
                UniqueName(name.isEmpty() ? QStringLiteral("Drawing") : name, m_blockNames);
            CollectDrawing(*drawing, target);
            m_targets.push_back(std::move(target));
        }
    }
    // The active layout lies in the entities; the second in "*Paper_Space0"
    // (the handles other programs give the first two), the others after it.
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        Sheet& sheet = m_sheets[i];
        if (i == 0) {
            sheet.blockRecordHandle = 0x1B;
            sheet.layoutHandle = 0x1E;
        } else if (i == 1) {
            sheet.blockRecordHandle = 0x23;
            sheet.layoutHandle = 0x26;
        } else {
            // From the third sheet on, each takes two handles in a row from a range of its own:
            // sheet 2 gets the base and base + 1, sheet 3 gets base + 2 and base + 3. WriteHeader
            // works out the handle seed from the same rule.
            sheet.blockRecordHandle = kLayoutHandleBase + 2 * (i - 2);
            sheet.layoutHandle = sheet.blockRecordHandle + 1;
        }
        // The first sheet's block is the plain "*Paper_Space" that WriteBlocks puts out for each
        // AutoCAD 2000 file, so it needs no name here. The second is "*Paper_Space0", the third
        // "*Paper_Space1".
        sheet.target.blockName = i == 0 ? std::string() : "*Paper_Space" + std::to_string(i - 1);
    }

    m_extents.SetVoid();
    m_total = 0;
    // The total drives the progress range and the handle seed, so it takes in each list of targets
    // that is written. A new kind of target has to be added here and in NameTables.
    for (const std::vector<Target>* list : {&m_targets, &m_dimensionBlocks, &m_componentBlocks}) {
        for (const Target& target : *list) {
            m_total += static_cast<int>(target.features.size());
        }
    }
    for (const Sheet& sheet : m_sheets) {
        m_total += static_cast<int>(sheet.target.features.size() + sheet.viewports.size());
    }
    for (const std::unique_ptr<Feature2dBase>& feature : m_targets.front().features) {
        const int kind = feature->GetFeatureType();
        // Endless lines have no box of their own to add. Their base point keeps them near the
        // visible part without stretching the extents.
        if (kind == kFeatureInfiniteLine || kind == kFeatureSemiInfiniteLine) {
            m_extents.Add(static_cast<const PointDirectionLine2dFeature&>(*feature).GetPoint());
            continue;
        }
        TqGeBndBox2d box;
        if (feature->GetBox(box) && !box.IsVoid()) {
            m_extents.Add(box);
        }
    }
    return AcadConvert::kDone;
}

// Finds the part drawing a paper shows: the first one in layout order that holds features. Layouts
// of the paper itself are passed over, and null means the paper shows nothing that could be a
// model space.
const DrawingFeatureBase* DxfWriter::ShownModel(const DrawingFeatureBase& paper) const {
    for (const RecordId id : paper.GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = paper.GetPartLayoutByID(id);
        if (layout == nullptr || layout->IsSelfPartLayout()) {
            continue;
        }
        const DrawingFeatureBase* drawing = m_document.ChangeDrawingFeature(layout->GetDrawingID());
        if (drawing != nullptr && drawing->IsPartFeature() &&
            m_document.GetFeatureCount(drawing->GetDrawingID()) > 0) {
            return drawing;
        }
    }
    return nullptr;
}

void DxfWriter::CollectSheet(const DrawingFeatureBase& paper, Sheet& sheet) {
    // The cast holds because Collect hands over only drawings whose IsPaperFeature is true.
    const auto& sized = static_cast<const Paper2dFeature&>(paper);
    sheet.width = sized.GetPaperWidth();
    sheet.height = sized.GetPaperHeight();
    // Only the model space can be seen through a viewport; the paper does not
    // draw it again, whether a viewport shows it or not.
    std::vector<RecordId> modelLayouts;
    // Gathers the layouts that show the model, and makes a viewport for those a viewport can
    // express. Layouts of other drawings are left alone: their contents are collected below and
    // drawn on the sheet itself.
    for (const RecordId id : paper.GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = paper.GetPartLayoutByID(id);
        if (layout == nullptr || m_model == nullptr || !m_model->IsPartFeature() ||
            layout->GetDrawingID() != m_model->GetDrawingID()) {
            continue;
        }
        modelLayouts.push_back(id);
        DxfEntityWriter::Viewport viewport;
        if (MakeViewport(*layout, viewport)) {
            // Viewport number 1 is the paper space's own view in DXF, so the sheet's viewports
            // count from 2.
            viewport.id = static_cast<int>(sheet.viewports.size()) + 2;
            sheet.viewports.push_back(viewport);
        }
    }
    CollectDrawing(paper, sheet.target, modelLayouts);
}

bool DxfWriter::MakeViewport(const PartDrawingLayout& layout,
                             DxfEntityWriter::Viewport& viewport) const {
    double scaleX = 1.0;
    double scaleY = 1.0;
    layout.GetScale(scaleX, scaleY);
    // A viewport has one scale for both directions. Writing the test as a negated comparison also
    // turns away a scale that is not a number, and the tolerance is relative, so it works alike
    // for tiny and large scales.
    if (!(scaleX > 0.0) || std::fabs(scaleX - scaleY) > 1e-9 * scaleX) {
        return false;
    }
    // The frame: the clip region's. A layout without one shows the whole
    // drawing, as the model space does: no window adds to that.
    const Region2dFeature* region = layout.GetRegion();
    TqGeBndBox2d box;
    TqArrayOfGePnt2d outline;
    // The clip region may have curved sides, so it is turned into a polygon. The tolerance is a
    // millionth of its larger side: 0.0002 for a region 200 wide.
    if (region == nullptr || !region->GetBox(box) || box.IsVoid() ||
        !region->GetPolygon(outline, 1e-6 * std::max(box.GetWidth(), box.GetHeight()))) {
        return false;
    }
    TqGeBndBox2d frame;
    // The corners are moved to the sheet before they are boxed. The frame is upright on the sheet,
    // so a 10 by 10 region turned by 45 degrees gives a frame of about 14.1 by 14.1.
    for (int i = 0; i < outline.Length(); ++i) {
        TqGePnt2d corner = outline.GetAt(i);
        layout.ConvertPointLocalToWorld(corner);
        frame.Add(corner);
    }
    if (frame.IsVoid() || !(frame.GetWidth() > 1e-9) || !(frame.GetHeight() > 1e-9)) {
        return false;
    }
    const TqGePnt2d centre = frame.GetCenter();
    // The frame's centre taken back into the drawing's own coordinates is the point the viewport
    // looks at.
    TqGePnt2d shown = centre;
    layout.ConvertPointWorldToLocal(shown);
    viewport.centre = ToPoint(centre);
    viewport.width = frame.GetWidth();
    viewport.height = frame.GetHeight();
    viewport.viewCentre = ToPoint(shown);
    // The view height is measured in the model: a frame 100 high at a scale of 0.5 shows 200 units
    // of the drawing.
    viewport.viewHeight = frame.GetHeight() / scaleX;
    viewport.twistDegrees = layout.GetAngle();
    return true;
}

void DxfWriter::CollectDrawing(const DrawingFeatureBase& drawing, Target& target,
                               const std::vector<RecordId>& skippedLayouts) {
    // Adds a drawing's features to the target in display order, which is also the order they are
    // written in. Features seen through a part layout come in the same list and carry that
    // layout's ID.
    FeatureRecordLayerList list;
    m_document.GetFeatureRecordListInDisplayOrder(drawing.GetDrawingID(), list, nullptr, 1, 0);
    for (const FeatureRecordLayerList::Entry& entry : list.Entries()) {
        for (const FeatureLayout& record : entry.records) {
            if (std::find(skippedLayouts.begin(), skippedLayouts.end(), record.GetLayoutID()) !=
                skippedLayouts.end()) {
                continue;  // the model space holds it
            }
            const Feature2dBase* feature = m_document.GetFeature(record.GetFeatureRecord());
            if (feature == nullptr) {
                continue;
            }
            // A feature seen through a layout belongs to another drawing than the one being
            // collected. Resolvers get the owner, and the collected drawing stands in where no
            // owner is found.
            const DrawingFeatureBase* owner =
                m_document.GetParentDrawingFeature(record.GetRecordID());
            const PartDrawingLayout* layout =
                record.GetLayoutID() != kNoRecord
                    ? m_document.GetPartLayoutByID(record.GetLayoutID())
                    : nullptr;
            // Remembers where this feature's entities begin. One feature can add many, and all
            // from here on belong to its group.
            const std::size_t first = target.features.size();
            CollectFeature(owner != nullptr ? *owner : drawing, *feature, layout, target);
            // A group on its own is a GROUP of its members' entities.
            if (feature->GetFeatureType() == kFeatureGroup && !m_r12 &&
                target.features.size() > first) {
                // The group's number is the index of the slot added right after the loop;
                // WriteFeatures fills that slot with handles. The map is keyed by the feature's
                // address, which stays the same when the vector grows or the target is moved, as
                // each feature lives in its own allocation.
                for (std::size_t i = first; i < target.features.size(); ++i) {
                    m_groupOf.emplace(target.features[i].get(), m_groupHandles.size());
                }
                m_groupHandles.emplace_back();
            }
        }
    }
}

// Adds one feature to the target by one of four ways: a group by its members, a component as an
// insert, a dimension as an entity with a block, and anything else as the parts Prepare makes. The
// feature itself is not changed; placing is done on copies.
void DxfWriter::CollectFeature(const DrawingFeatureBase& drawing, const Feature2dBase& feature,
                               const PartDrawingLayout* layout, Target& target) {
    // An identity layout changes nothing, so such features count as not placed and skip the
    // conversion.
    const bool placed = layout != nullptr && layout->IsTransformIdentity() == 0;
    if (feature.GetFeatureType() == kFeatureGroup) {
        // Its members as they come out of it: components stay inserts.
        for (const std::unique_ptr<Feature2dBase>& member :
             static_cast<const DrawGroup2dFeature&>(feature).GetUngroupedFeatures()) {
            CollectFeature(drawing, *member, layout, target);
        }
        return;
    }
    if (feature.GetFeatureType() == kFeatureComponent) {
        // Through a layout that would shear it, it is written resolved.
        std::unique_ptr<Feature2dBase> component = feature.Clone();
        if (placed) {
            component = Place(*layout, std::move(component));
        }
        // Place gives null when the layout cannot carry the component, and AddComponent gives
        // false when it has no members or definition. Either way the untouched original goes on to
        // Prepare below.
        if (component != nullptr && AddComponent(std::move(component), {}, target)) {
            return;
        }
    }
    // The feature is broken up in its own drawing first and the parts are placed afterwards. Parts
    // the layout cannot carry come back as null and are dropped before anything else looks at the
    // list.
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    Prepare(drawing, feature, 0, parts);
    for (std::unique_ptr<Feature2dBase>& part : parts) {
        if (placed) {
            part = Place(*layout, std::move(part));
        }
    }
    std::erase(parts, nullptr);
    if (m_trueDimensions && IsWrittenAsDimension(feature.GetFeatureType())) {
        // A dimension other programs can edit: the entity, drawn by
        // a block of the pieces it breaks up into.
        std::unique_ptr<Feature2dBase> dimension = feature.Clone();
        if (placed) {
            dimension = Place(*layout, std::move(dimension));
        }
        // When the dimension itself cannot be placed, it is not lost: its parts are still in the
        // list and are written as loose lines and texts below.
        if (dimension != nullptr) {
            Target block;
            block.blockName = "*D" + std::to_string(m_dimensionBlocks.size() + 1);
            block.features = std::move(parts);
            DimensionRef ref;
            // An index is kept instead of a pointer, because the vector of blocks grows and may
            // move its elements.
            ref.block = m_dimensionBlocks.size();
            // Seen through a scaled layout, the value is the drawing's own.
            const auto& source = static_cast<const Dimension2dFeatureBase&>(feature);
            // An empty text tells the reading program to show the measured value itself. A text is
            // given where the user typed one, or where a layout's scale would make the reader
            // measure wrongly: a 200 long edge shown at 0.5 measures 100 on the sheet but must
            // still read as 200.
            ref.text =
                placed || source.GetValueTextManualMode() != 0 ? source.GetValueText() : QString();
            ref.measurement = source.GetMeasuredValue();
            // The address is taken before the pointer is moved into the target. Moving a
            // unique_ptr leaves the object where it is, so WriteDimension finds the entry by the
            // same address.
            m_dimensionOf.emplace(dimension.get(), std::move(ref));
            m_dimensionBlocks.push_back(std::move(block));
            target.features.push_back(std::move(dimension));
            return;
        }
    }
    for (std::unique_ptr<Feature2dBase>& part : parts) {
        target.features.push_back(std::move(part));
    }
}

// Breaks a feature up until only kinds that can be written are left, and appends them to out in
// drawing order. It calls itself for each part with depth one higher. Nothing is appended for a
// feature that resolves into nothing.
void DxfWriter::Prepare(const DrawingFeatureBase& drawing, const Feature2dBase& feature, int depth,
                        std::vector<std::unique_ptr<Feature2dBase>>& out) {
    const int kind = feature.GetFeatureType();
    if (kind == kFeatureImage) {
        PrepareImage(static_cast<const Image2dFeature&>(feature), out);
        return;
    }
    if (kind == kFeatureOleObject) {
        // An embedded object goes out as the picture it shows.
        const auto& object = static_cast<const OleObject2dFeature&>(feature);
        // The picture is copied so that it can take over the object's base data and attributes;
        // the object in the document is left unchanged.
        Image2dFeature picture(object.GetPictureFeature());
        picture.CopyBase(&object);
        picture.CopyAttribute(&object);
        PrepareImage(picture, out);
        return;
    }
    if (IsSimpleKind(kind)) {
        // The construction points annotations carry are not drawn.
        if (kind == kFeaturePointMarker && depth > 0 &&
            static_cast<const PointMarker2dFeature&>(feature).IsVirtual()) {
            return;
        }
        out.push_back(feature.Clone());
        return;
    }
    // Simple features have already been handled above, so the limit only stops those that would
    // break up further. What is nested this deep is dropped without a message.
    if (depth >= kMaxResolveDepth) {
        return;
    }
    // AutoCAD 2000 draws a leader's arrow and line itself; its underline
    // and text go out as they are drawn.
    if (kind == kFeatureLead && !m_r12 &&
        static_cast<const Lead2dFeature&>(feature).GetPointSize() >= 2) {
        const auto& lead = static_cast<const Lead2dFeature&>(feature);
        out.push_back(feature.Clone());
        // The lead itself stands for its line and, where it has one, its arrow. These are the
        // first one or two parts, so they are skipped; with an arrow the loop starts at the third
        // part, and writing them too would draw them twice.
        std::vector<std::unique_ptr<Feature2dBase>> parts = lead.GetParts();
        const std::size_t drawn = lead.GetLeadSetting().GetType() != 0 ? 2 : 1;
        for (std::size_t i = drawn; i < parts.size(); ++i) {
            Prepare(drawing, *parts[i], depth + 1, out);
        }
        return;
    }
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    if (kind == kFeatureArrow) {
        FeatureResolver::ResolveArrowFeature(&drawing, &static_cast<const Arrow2dFeature&>(feature),
                                             CollectPart, &parts);
    } else if (kind == kFeatureHatch) {
        const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
        // What came as a solid goes out as one, in R12 too.
        if (FilledCornersOf(hatch)) {
            out.push_back(hatch.Clone());
            return;
        }
        FeatureResolver::ResolveHatchFeature(&m_document, &drawing, &hatch, CollectPart, &parts);
        // AutoCAD 2000 fills solid and line pattern hatches itself; their
        // boundary, which the resolver hands out first, then only where it
        // is shown.
        // A built-in pattern goes out as the file pattern most like it.
        const bool patterned = LinePatternOf(m_document, hatch) != nullptr ||
                               hatch.GetHatchType() == Hatch2dFeature::kHatchTypeStandard;
        if (!m_r12 && (hatch.GetHatchType() == Hatch2dFeature::kHatchTypeSolid || patterned) &&
            hatch.IsValidRegion() != 0) {
            out.push_back(hatch.Clone());
            // Counts the sides of the outer region (index -1) and of each island, as the resolver
            // hands out one part for each side at the front of its list. An outline of 4 sides
            // with a hole of 4 makes 8 parts of boundary. The limit below guards against a shorter
            // list.
            std::size_t boundary = 0;
            for (int i = -1; i < hatch.GetInnerRegionCount(); ++i) {
                const Region2dFeature* region =
                    i < 0 ? hatch.GetOuterRegion() : hatch.GetInnerRegion(i);
                boundary += static_cast<std::size_t>(region->GetFeatureCount());
            }
            boundary = std::min(boundary, parts.size());
            if (patterned) {
                // The reading program draws the pattern lines, so the resolved lines after the
                // boundary would double them and are cut off. For a solid fill, only a hidden
                // boundary is taken out and the parts after it stay.
                parts.resize(hatch.GetRegionDisplayMode() != 0 ? boundary : 0);
            } else if (hatch.GetRegionDisplayMode() == 0) {
                parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(boundary));
            }
        }
    } else {
        FeatureResolver::ResolveFeature(&drawing, &feature, CollectPart, &parts);
        // Features the resolver has no parts for may still know their members from the document.
        // These are cloned, because the list they come in lives only in this block.
        if (parts.empty()) {
            ResolvedFeature2dList members;
            if (feature.ResolveMembers(m_document, members)) {
                for (int i = 0; i < members.GetFeatureSize(); ++i) {
                    if (const Feature2dBase* member = members.GetFeature(i)) {
                        parts.push_back(member->Clone());
                    }
                }
            }
        }
    }
    for (const std::unique_ptr<Feature2dBase>& part : parts) {
        // An arrow resolves into itself through the general resolver.
        if (part->GetFeatureType() == kind && kind != kFeatureArrow) {
            // A part of the feature's own kind would be resolved into itself again and again, so
            // it is skipped. Arrows are let through, and the depth limit ends their round.
            continue;
        }
        Prepare(drawing, *part, depth + 1, out);
    }
}

// Adds a component as an insert of a block, and builds that block the first time it is needed. The
// follows flags tell what an outer insert already gives: layer, colour, line type, line width.
// Returns false, with nothing added, when the component has no members or its definition is gone.
bool DxfWriter::AddComponent(std::unique_ptr<Feature2dBase> feature,
                             const std::array<bool, 4>& follows, Target& target) {
    const auto& component = static_cast<const DrawComponent2dFeature&>(*feature);
    const DrawComponentMembers* members = component.GetMembers().get();
    const DrawComponent2dFeatureDefine* definition =
        m_document.GetComponentDefineTable()->GetComponentDefine(
            component.GetDrawComponentDefineID());
    if (members == nullptr || definition == nullptr) {
        return false;
    }
    // The members take what the component gives them, and what an outer
    // insert gives through it.
    std::array<bool, 4> taken = follows;
    // A layer counts as given when its ID is above 0, while for the other three -1 means the
    // members keep their own.
    taken[0] = taken[0] || component.GetLayerID() > 0;
    taken[1] = taken[1] || component.GetColorNo() != -1;
    taken[2] = taken[2] || component.GetLineTypeNo() != -1;
    taken[3] = taken[3] || component.GetLineWidthNo() != -1;
    int bits = 0;
    for (std::size_t v = 0; v < taken.size(); ++v) {
        bits |= taken[v] ? 1 << v : 0;
    }
    // Members that follow the insert are written as by block, which is fixed in the block's
    // content. One definition therefore needs a block for each set of given values. Colour and
    // line type given make the bits 2 + 4 = 6.
    const std::pair<RecordId, int> key(component.GetDrawComponentDefineID(), bits);
    auto found = m_componentBlockOf.find(key);
    if (found == m_componentBlockOf.end()) {
        Target block;
        block.follows = taken;
        // The block is built in a local variable and added after its members. Nested components so
        // put their blocks in the list first, and growth of the list during the nested calls
        // cannot leave this block dangling.
        for (const std::shared_ptr<const Feature2dBase>& member : members->features) {
            if (member->GetFeatureType() == kFeatureComponent &&
                AddComponent(member->Clone(), taken, block)) {
                // A nested component that became an insert is done. One that could not falls
                // through and is broken up into the block's own features.
                continue;
            }
            Prepare(*definition, *member, 0, block.features);
        }
        // A second block of the same definition gets a suffix: "Bolt" for the first set of given
        // values, "Bolt_2" for the next.
        block.blockName = UniqueName(definition->GetComponentName(), m_blockNames);
        block.attributeList = definition->GetAttribute();
        m_componentBlocks.push_back(std::move(block));
        found = m_componentBlockOf.emplace(key, m_componentBlocks.size() - 1).first;
    }
    m_insertOf.emplace(feature.get(), found->second);
    target.features.push_back(std::move(feature));
    return true;
}

std::unique_ptr<Feature2dBase> DxfWriter::Place(const PartDrawingLayout& layout,
                                                std::unique_ptr<Feature2dBase> feature) const {
    if (layout.ConvertFeatureLocalToWorld(*feature)) {
        return feature;
    }
    if (feature->GetFeatureType() == kFeatureImage) {
        // A picture the layout shears: its frame.
        TqArrayOfGePnt2d points;
        for (const TqGePnt2d& corner : static_cast<const Image2dFeature&>(*feature).GetCorners()) {
            points.Add(corner);
        }
        // Repeating the first corner closes the frame; without it the fourth side would be
        // missing.
        points.Add(points.GetAt(0));
        auto frame = std::make_unique<Polyline2dFeature>();
        frame->CopyBase(feature.get());
        if (frame->SetPointArray(points) == 0 || !layout.ConvertFeatureLocalToWorld(*frame)) {
            return nullptr;
        }
        return frame;
    }
    std::unique_ptr<Feature2dBase> stretched;
    // Unequal scales turn a circle into an ellipse. The feature is copied into the ellipse kind
    // first and converted then, as only that kind can hold the result.
    if (feature->GetFeatureType() == kFeatureCircle) {
        stretched = std::make_unique<Ellipse2dFeature>();
    } else if (feature->GetFeatureType() == kFeatureArc) {
        stretched = std::make_unique<EllipseArc2dFeature>();
    }
    if (stretched != nullptr && stretched->Copy(feature.get(), kCopyAll) != 0 &&
        layout.ConvertFeatureLocalToWorld(*stretched)) {
        return stretched;
    }
    return nullptr;
}

// Makes a name DXF accepts and that differs from all in taken, adds it there and returns it in the
// file's encoding. "A/B" becomes "A_B", and an empty name becomes "_". Names are compared before
// encoding and without regard to case, as DXF does, so "BOLT" after "Bolt" becomes "BOLT_2".
std::string DxfWriter::UniqueName(const QString& name, std::vector<QString>& taken) const {
    QString clean;
    for (const QChar c : name) {
        // Besides the characters DXF forbids in names, control characters are replaced, and in R12
        // spaces too.
        const bool forbidden = QStringLiteral("<>/\\\":;?*|=`,").contains(c) ||
                               c.unicode() < 0x20 || (m_r12 && c == QLatin1Char(' '));
        clean += forbidden ? QLatin1Char('_') : c;
    }
    clean = clean.trimmed();
    if (clean.isEmpty()) {
        clean = QStringLiteral("_");
    }
    const auto isTaken = [&taken](const QString& candidate) {
        return std::any_of(taken.begin(), taken.end(), [&candidate](const QString& other) {
            return other.compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString unique = clean;
    for (int suffix = 2; isTaken(unique); ++suffix) {
        unique = clean + QLatin1Char('_') + QString::number(suffix);
    }
    taken.push_back(unique);
    return Encode(unique);
}

// Gives layers, line types and text styles their DXF names. Tables and entities both look the
// names up here, so they agree. It goes through all targets and sheets and must run after they are
// complete, or a text's style would be missing from the style table.
void DxfWriter::NameTables() {
    m_layerNames.clear();
    m_lineTypeNames.clear();
    m_styleNames.clear();

    std::vector<QString> layerNames{QStringLiteral("0")};
    const LayerFeatureTable* layers = m_document.GetLayerTable();
    for (RecordId id : layers->GetDisplayOrderList()) {
        const QString name = layers->GetLayerName(id);
        // DXF's layer "0" exists in each file, so the document's layer of that name is matched to
        // it. Since "0" is listed as taken, another layer whose cleaned name comes out as "0"
        // becomes "0_2".
        if (name == QLatin1String("0")) {
            m_layerNames.insert_or_assign(id, std::string(1, '0'));
            continue;
        }
        m_layerNames[id] = UniqueName(name, layerNames);
    }

    std::vector<QString> lineTypeNames{QStringLiteral("BYBLOCK"), QStringLiteral("BYLAYER"),
                                       QStringLiteral("CONTINUOUS")};
    // DXF names ignore case: the user's line types (those a file brought
    // among them) keep their names before the standard ones are named.
    const LineTypeFeatureTable* lineTypes = m_document.GetLineTypeFeatureTable();
    for (const bool user : {true, false}) {
        for (int i = 0; i < lineTypes->GetLineTypeSize(); ++i) {
            const LineTypeFeature& lineType = lineTypes->GetAt(i);
            const int number = lineType.GetLineTypeNo();
            // The layer's own line type has no table entry: features with it are written without a
            // line type. The second test picks the user's types in the first pass and the standard
            // ones in the second.
            if (number == LineTypeFeatureTable::kLayerLineTypeNo ||
                (number >= LineTypeFeatureTable::kFirstUserLineTypeNo) != user) {
                continue;
            }
            m_lineTypeNames[number] = number == 1
                                          ? std::string("CONTINUOUS")
                                          : UniqueName(lineType.GetLineTypeName(), lineTypeNames);
        }
    }

    std::vector<QString> styleNames{QStringLiteral("Standard")};
    std::vector<const Target*> all;
    for (const std::vector<Target>* list : {&m_targets, &m_dimensionBlocks, &m_componentBlocks}) {
        for (const Target& target : *list) {
            all.push_back(&target);
        }
    }
    for (const Sheet& sheet : m_sheets) {
        all.push_back(&sheet.target);
    }
    for (const Target* target : all) {
        for (const std::unique_ptr<Feature2dBase>& feature : target->features) {
            if (feature->GetFeatureType() != kFeatureText) {
                continue;
            }
            const auto& text = static_cast<const Text2dFeature&>(*feature);
            const bool vertical = text.GetTextSetting().GetLayout() == 1;
            const QString font = TextFont(text);
            // Upright writing is a property of the text style in DXF, not of the text, so a font
            // used both ways needs two styles. The "|V" ending marks the upright one; StyleName
            // builds the same key and WriteTables cuts the ending off again.
            const QString key = font + (vertical ? QStringLiteral("|V") : QString());
            if (m_styleNames.count(key) == 0) {
                m_styleNames[key] =
                    UniqueName(vertical ? font + QStringLiteral(" V") : font, styleNames);
            }
        }
    }
}

// The font a text is written with, after the setting that puts horizontal texts in MS Gothic.
// NameTables and StyleName both ask here, which keeps their keys alike; upright texts keep their
// own font.
QString DxfWriter::TextFont(const Text2dFeature& text) const {
    const TextSetting setting = text.GetTextSetting();
    if (m_setting.UseMsGothicForHorizonText != 0 && setting.GetLayout() == 0) {
        return QStringLiteral("MS Gothic");
    }
    return setting.GetFontName().isEmpty() ? QStringLiteral("Standard") : setting.GetFontName();
}

std::string DxfWriter::StyleName(const Text2dFeature& text) const {
    const bool vertical = text.GetTextSetting().GetLayout() == 1;
    const auto found =
        m_styleNames.find(TextFont(text) + (vertical ? QStringLiteral("|V") : QString()));
    return found != m_styleNames.end() ? found->second : std::string("Standard");
}

// Writes the sections in the order DXF readers expect: header, tables, blocks, entities, objects.
// The objects have to come last for another reason too: the group handles they list are gathered
// while blocks and entities are written. Each return before Commit leaves the export unfinished on
// purpose.
int DxfWriter::WriteFile(const QString& path) {
    DL_Dxf dxf;
    const DL_Codes::version version = m_r12 ? DL_Codes::AC1009 : DL_Codes::AC1015;
    // out() is dxflib's one way to set the version its entity writers follow.
    delete dxf.out("/dev/null", version);
    auto writer = std::make_unique<DxfFileWriter>(path, version);
    if (writer->OpenFailed()) {
        return AcadConvert::kWriteFailed;
    }
    DxfEntityWriter entities(dxf, *writer, m_r12);
    // A next step of 0 makes the first written feature report progress at once, and so gives the
    // user an early chance to cancel.
    m_written = 0;
    m_nextStep = 0;
    WriteHeader(*writer);
    WriteTables(dxf, *writer);
    if (!WriteBlocks(dxf, *writer, entities)) {
        return AcadConvert::kCancelled;  // the writer drops what it wrote
    }
    writer->sectionEntities();
    if (!WriteFeatures(m_targets.front(), entities)) {
        return AcadConvert::kCancelled;
    }
    if (!m_sheets.empty()) {
        // The flag marks all entities that follow as lying in paper space. It is taken back before
        // the result is looked at, so it does not stay set on the way out.
        writer->SetPaperSpace(true);
        const bool written = WriteFeatures(m_sheets.front().target, entities);
        WriteViewports(m_sheets.front(), entities);
        writer->SetPaperSpace(false);
        if (!written) {
            return AcadConvert::kCancelled;
        }
    }
    writer->sectionEnd();
    if (!m_r12) {
        WriteObjects(*writer);
    }
    writer->dxfEOF();
    // The pictures follow only after the drawing is committed, so a cancelled or failed drawing
    // writes none. A picture that cannot be written still makes the whole export report a failure.
    if (!writer->Commit()) {
        return AcadConvert::kWriteFailed;
    }
    return WritePictures(path) ? AcadConvert::kDone : AcadConvert::kWriteFailed;
}

void DxfWriter::WriteHeader(DL_WriterA& writer) const {
    // dxflib's header gives AutoCAD 2000 files a handle seed of FFFF, which
    // a large drawing's handles pass.
    writer.comment("Kestrad");
    writer.sectionHeader();
    writer.dxfString(9, "$ACADVER");
    writer.dxfString(1, m_r12 ? "AC1009" : "AC1015");
    if (!m_r12) {
        writer.dxfString(9, "$HANDSEED");
        // Picture objects and the layouts past the second take handles from
        // ranges of their own.
        unsigned long seed = std::max(0xFFFF, m_total + 0x10000);
        if (m_sheets.size() > 2) {
            seed = kLayoutHandleBase + 2 * m_sheets.size();
        }
        if (!m_pictures.empty()) {
            seed = kImageHandleBase + 2 * static_cast<unsigned long>(m_total) + 2;
        }
        if (!m_groupHandles.empty()) {
            seed = kGroupHandleBase + m_groupHandles.size() + 1;
        }
        writer.dxfHex(5, static_cast<int>(seed));
        writer.dxfString(9, "$INSUNITS");
        writer.dxfInt(70, 4);  // millimetres
        writer.dxfString(9, "$MEASUREMENT");
        writer.dxfInt(70, 1);  // metric
    }
    // Must name the code page Encode uses, or readers would turn the Japanese names and texts into
    // wrong characters.
    writer.dxfString(9, "$DWGCODEPAGE");
    writer.dxfString(3, "ANSI_932");
    TqGePnt2d low(0.0, 0.0);
    TqGePnt2d high(0.0, 0.0);
    // A drawing without measurable features gets zero extents at the origin instead of the values
    // of a void box.
    if (!m_extents.IsVoid()) {
        low = m_extents.GetMinPoint();
        high = m_extents.GetMaxPoint();
    }
    writer.dxfString(9, "$EXTMIN");
    writer.coord(10, low.X(), low.Y());
    writer.dxfString(9, "$EXTMAX");
    writer.coord(10, high.X(), high.Y());
    if (!m_sheets.empty()) {
        // The active layout's sheet.
        writer.dxfString(9, "$PLIMMIN");
        writer.dxfReal(10, 0.0);
        writer.dxfReal(20, 0.0);
        writer.dxfString(9, "$PLIMMAX");
        writer.dxfReal(10, m_sheets.front().width);
        writer.dxfReal(20, m_sheets.front().height);
    }
    writer.sectionEnd();
}

// Writes the tables that entities refer to by name. Each table opens with the number of its
// entries, so the number and the entries written after it must change together.
void DxfWriter::WriteTables(DL_Dxf& dxf, DL_WriterA& writer) const {
    writer.sectionTables();
    dxf.writeVPort(writer);

    const LineTypeFeatureTable* lineTypes = m_document.GetLineTypeFeatureTable();
    std::vector<const LineTypeFeature*> userTypes;
    for (int i = 0; i < lineTypes->GetLineTypeSize(); ++i) {
        const LineTypeFeature& lineType = lineTypes->GetAt(i);
        if (lineType.GetLineTypeNo() > 1) {
            userTypes.push_back(&lineType);
        }
    }
    // Three fixed line types come before the user's in AutoCAD 2000 files. R12 files get
    // CONTINUOUS alone, which is also what line type number 1 is named, so numbers up to 1 are not
    // listed again.
    writer.tableLinetypes(static_cast<int>(userTypes.size()) + (m_r12 ? 1 : 3));
    if (!m_r12) {
        dxf.writeLinetype(writer, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        dxf.writeLinetype(writer, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    }
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    for (const LineTypeFeature* lineType : userTypes) {
        // Dashes are positive, gaps negative.
        std::vector<double> pattern;
        double length = 0.0;
        // Segments alternate, starting with a dash, and are stored without a sign. The segments 5,
        // 2, 1, 2 become 5, -2, 1, -2 with a pattern length of 10.
        for (int i = 0; i < lineType->GetSegmentCount(); ++i) {
            const double segment = lineType->GetSegments()[static_cast<std::size_t>(i)];
            pattern.push_back(i % 2 == 0 ? segment : -segment);
            length += segment;
        }
        dxf.writeLinetype(writer, DL_LinetypeData(m_lineTypeNames.at(lineType->GetLineTypeNo()),
                                                  Encode(lineType->GetLineTypeName()), 0,
                                                  static_cast<int>(pattern.size()), length,
                                                  pattern.empty() ? nullptr : pattern.data()));
    }
    writer.tableEnd();

    const LayerFeatureTable* layers = m_document.GetLayerTable();
    const std::vector<RecordId> order = layers->GetDisplayOrderList();
    // Each DXF file needs layer "0". When no layer of the document was matched to it, one is added
    // and counted.
    const bool hasZero = std::any_of(m_layerNames.begin(), m_layerNames.end(),
                                     [](const auto& entry) { return entry.second == "0"; });
    writer.tableLayers(static_cast<int>(order.size()) + (hasZero ? 0 : 1));
    if (!hasZero) {
        dxf.writeLayer(writer, DL_LayerData("0", 0),
                       DL_Attributes("", AciColor::kForeground, -1, -3, "CONTINUOUS", 1.0));
    }
    const LineWidthFeatureTable* widths = m_document.GetLineWidthFeatureTable();
    for (RecordId id : order) {
        const LayerFeature* layer = layers->GetLayerFeature(id);
        if (layer == nullptr) {
            continue;
        }
        int aci = AciColor::kForeground;
        int trueColor = -1;
        DxfColor(layer->GetColorNo(), 0, aci, trueColor);
        const auto lineType = m_lineTypeNames.find(layer->GetLineTypeNo());
        // A layer without a width of its own gets -3, DXF's code for the default line weight.
        const double width = widths->GetLineWidth(layer->GetLineWidthNo());
        // Display-only layers are locked; hidden ones are off.
        const int flags = layer->IsDisplay() && !layer->IsEditable() ? 4 : 0;
        dxf.writeLayer(writer, DL_LayerData(m_layerNames.at(id), flags, !layer->IsDisplay()),
                       DL_Attributes("", aci, trueColor, width > 0.0 ? DxfLineWeight(width) : -3,
                                     lineType != m_lineTypeNames.end() ? lineType->second
                                                                       : std::string("CONTINUOUS"),
                                     1.0));
    }
    writer.tableEnd();

    writer.tableStyle(static_cast<int>(m_styleNames.size()) + 1);
    dxf.writeStyle(writer, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    for (const auto& [key, name] : m_styleNames) {
        // Takes the key NameTables built apart again: "Arial|V" gives the font "Arial" and flag 4,
        // which marks upright writing in a DXF style.
        const bool vertical = key.endsWith(QLatin1String("|V"));
        const QString font = vertical ? key.left(key.size() - 2) : key;
        const std::string file =
            font == QLatin1String("MS Gothic") ? std::string("msgothic.ttc") : Encode(font);
        dxf.writeStyle(writer,
                       DL_StyleData(name, vertical ? 4 : 0, 0.0, 1.0, 0.0, 0, 2.5, file, ""));
    }
    writer.tableEnd();

    dxf.writeView(writer);
    dxf.writeUcs(writer);
    writer.tableAppid(1);
    dxf.writeAppid(writer, "ACAD");
    writer.tableEnd();
    dxf.writeDimStyle(writer, 2.5, 0.625, 0.625, 0.625, 2.5);
    if (!m_r12) {
        WriteBlockRecords(dxf, writer);
    }
    writer.sectionEnd();
}

// Lists a record for each block WriteBlocks writes, in AutoCAD 2000 files only. The paper space is
// there even without a sheet, hence at least one layout is counted. Two sheets, three targets,
// four dimensions and one component make 1 + 2 + 2 + 4 + 1 = 10 records.
void DxfWriter::WriteBlockRecords(DL_Dxf& dxf, DL_WriterA& writer) const {
    const std::size_t layouts = std::max<std::size_t>(m_sheets.size(), 1);
    writer.dxfString(0, "TABLE");
    writer.dxfString(2, "BLOCK_RECORD");
    writer.dxfHex(5, 1);
    writer.dxfString(100, "AcDbSymbolTable");
    writer.dxfInt(70, static_cast<int>(1 + layouts + m_targets.size() - 1 +
                                       m_dimensionBlocks.size() + m_componentBlocks.size()));
    // The model and paper spaces, each naming its layout.
    const auto spaceRecord = [&writer](unsigned long handle, const std::string& name,
                                       unsigned long layout) {
        writer.dxfString(0, "BLOCK_RECORD");
        writer.dxfHex(5, static_cast<int>(handle));
        writer.dxfString(100, "AcDbSymbolTableRecord");
        writer.dxfString(100, "AcDbBlockTableRecord");
        writer.dxfString(2, name);
        writer.dxfHex(340, static_cast<int>(layout));
    };
    // The paper space's two handles are those Collect gives the first sheet. They have to stay the
    // same in both places, or the layout and its block record would no longer point at each other.
    spaceRecord(0x1F, "*Model_Space", 0x22);
    spaceRecord(0x1B, "*Paper_Space", 0x1E);
    // Starts at 1 because the first sheet is the "*Paper_Space" just written. The targets below
    // start at 1 as well, the first being the model space.
    for (std::size_t i = 1; i < m_sheets.size(); ++i) {
        spaceRecord(m_sheets[i].blockRecordHandle, m_sheets[i].target.blockName,
                    m_sheets[i].layoutHandle);
    }
    for (std::size_t i = 1; i < m_targets.size(); ++i) {
        dxf.writeBlockRecord(writer, m_targets[i].blockName);
    }
    for (const Target& block : m_dimensionBlocks) {
        dxf.writeBlockRecord(writer, block.blockName);
    }
    for (const Target& block : m_componentBlocks) {
        dxf.writeBlockRecord(writer, block.blockName);
    }
    writer.tableEnd();
}

void DxfWriter::WriteViewports(const Sheet& sheet, DxfEntityWriter& entities) const {
    for (const DxfEntityWriter::Viewport& viewport : sheet.viewports) {
        entities.ViewportEntity(viewport);
    }
}

// Writes the block definitions and returns false when the user cancels. The model and paper space
// blocks are empty, since their contents go into the entities section; further sheets have no such
// place and keep theirs inside their blocks.
bool DxfWriter::WriteBlocks(DL_Dxf& dxf, DL_WriterA& writer, DxfEntityWriter& entities) {
    writer.sectionBlocks();
    if (!m_r12) {
        for (const char* name : {"*Model_Space", "*Paper_Space"}) {
            dxf.writeBlock(writer, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
            dxf.writeEndBlock(writer, name);
        }
        for (std::size_t i = 1; i < m_sheets.size(); ++i) {
            const std::string& name = m_sheets[i].target.blockName;
            dxf.writeBlock(writer, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
            if (!WriteFeatures(m_sheets[i].target, entities)) {
                return false;
            }
            WriteViewports(m_sheets[i], entities);
            dxf.writeEndBlock(writer, name);
        }
    }
    // Component blocks go ahead of the drawings, whose inserts then name blocks already written.
    // Among the components, inner ones come before those that use them, as AddComponent lists them
    // that way.
    std::vector<const Target*> blocks;
    for (const Target& block : m_componentBlocks) {
        blocks.push_back(&block);
    }
    for (std::size_t i = 1; i < m_targets.size(); ++i) {
        blocks.push_back(&m_targets[i]);
    }
    for (const Target* block : blocks) {
        const std::string& name = block->blockName;
        if (m_r12) {
            // dxflib leaves out the layer R12 blocks need.
            writer.dxfString(0, "BLOCK");
            writer.dxfString(8, "0");
            writer.dxfString(2, name);
            writer.dxfInt(70, 0);
            writer.coord(10, 0.0, 0.0);
            writer.dxfString(3, name);
        } else {
            dxf.writeBlock(writer, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        }
        if (!WriteFeatures(*block, entities)) {
            return false;
        }
        // Where a definition's attributes showed is not kept: they go in
        // hidden, each placed insert's values showing where they lie.
        const FeatureAttribute& list = block->attributeList;
        // Each attribute of the definition becomes a hidden one at the block's origin. Only
        // component blocks have a filled list here, so for drawings the loop does nothing.
        for (int i = 0; i < list.GetAttributeCount(); ++i) {
            DxfEntityWriter::AttributeOf definition{true, Encode(list.GetAttributeName(i)), true};
            entities.Text(DxfEntityWriter::Attributes(), {0.0, 0.0}, 2.5, 0.0, 1.0, 0, 0,
                          Encode(list.GetAttributeValue(i)), "Standard", &definition);
        }
        if (m_r12) {
            writer.dxfString(0, "ENDBLK");
            writer.dxfString(8, "0");
        } else {
            dxf.writeEndBlock(writer, name);
        }
    }
    // Flag 1 marks an anonymous block, one a program made and names itself. The list is filled
    // only when true dimensions are written, so R12 files get none of these.
    for (const Target& block : m_dimensionBlocks) {
        dxf.writeBlock(writer, DL_BlockData(block.blockName, 1, 0.0, 0.0, 0.0));
        if (!WriteFeatures(block, entities)) {
            return false;
        }
        dxf.writeEndBlock(writer, block.blockName);
    }
    writer.sectionEnd();
    return true;
}

// Matches texts that came from a file as attribute values with the components they belong to. A
// matched text is written as the insert's value, and WriteFeatures leaves it out as a text of its
// own, so it does not show twice. The matches hold for one target and are made anew for each.
void DxfWriter::PairValueTexts(const Target& target) {
    m_valueTexts.clear();
    m_pairedTexts.clear();
    std::map<RecordId, const Text2dFeature*> tagged;
    for (const std::unique_ptr<Feature2dBase>& feature : target.features) {
        if (feature->GetFeatureType() == kFeatureText &&
            DxfImportedKindOf(*feature) == kDxfImportedAttribute &&
            feature->GetAttribute()->GetAttributeCount() == 1 && feature->GetRecordID() > 0) {
            tagged.emplace(feature->GetRecordID(),
                           static_cast<const Text2dFeature*>(feature.get()));
        }
    }
    if (tagged.empty()) {
        return;
    }
    for (const std::unique_ptr<Feature2dBase>& feature : target.features) {
        const FeatureAttribute* values = feature->GetAttribute();
        // A component without an entry in m_insertOf is not written as an insert, so nothing would
        // write values for it; its texts must stay unpaired to be kept.
        if (feature->GetFeatureType() != kFeatureComponent || values == nullptr ||
            values->GetAttributeCount() == 0 || m_insertOf.count(feature.get()) == 0) {
            continue;
        }
        std::vector<const Text2dFeature*>& texts = m_valueTexts[feature.get()];
        const RecordId id = feature->GetRecordID();
        // A component's value texts are looked for among the record IDs right after its own, as
        // many as it has attributes. Component 40 with 3 attributes looks at 41 to 43. The name
        // must match too, and a text already claimed by one component is not given to a second.
        for (auto it = tagged.upper_bound(id);
             it != tagged.end() && it->first <= id + values->GetAttributeCount(); ++it) {
            if (values->HasAttribute(it->second->GetAttribute()->GetAttributeName(0)) &&
                m_pairedTexts.insert(it->second).second) {
                texts.push_back(it->second);
            }
        }
    }
}

// Writes the values that follow an insert, one for each attribute, and the end mark. The component
// must have attributes, which the caller has tested, and the insert before must have been written
// with its flag for values set.
void DxfWriter::WriteComponentValues(const Feature2dBase& component,
                                     DxfEntityWriter& entities) const {
    const FeatureAttribute& values = *component.GetAttribute();
    const auto found = m_valueTexts.find(&component);
    for (int i = 0; i < values.GetAttributeCount(); ++i) {
        DxfEntityWriter::AttributeOf value{false, Encode(values.GetAttributeName(i)), false};
        const Text2dFeature* shown = nullptr;
        if (found != m_valueTexts.end()) {
            for (const Text2dFeature* text : found->second) {
                if (text->GetAttribute()->GetAttributeName(0) == values.GetAttributeName(i)) {
                    shown = text;
                }
            }
        }
        if (shown != nullptr) {
            // The value as it was last edited in the drawing.
            WriteText(*shown, entities, &value);
            continue;
        }
        // A value with no text in the drawing is kept but hidden, at the insert's origin. Its size
        // does not matter to what is seen.
        value.invisible = true;
        const auto& placed = static_cast<const DrawComponent2dFeature&>(component);
        entities.Text(AttributesOf(component), ToPoint(placed.GetOrigin()), 2.5, 0.0, 1.0, 0, 0,
                      Encode(values.GetAttributeValue(i)), "Standard", &value);
    }
    // An insert that announces values runs on until this mark; without it the reader would take
    // the next entity for one more value.
    entities.SeqEnd(AttributesOf(component));
}

// Writes a target's features and returns false when the user cancels. It sets the follow flags for
// AttributesOf first, so each block's entities are written with the flags of that block.
bool DxfWriter::WriteFeatures(const Target& target, DxfEntityWriter& entities) {
    m_follows = target.follows;
    PairValueTexts(target);
    // Reports about a hundred times in all: with 5000 features each 50th one calls back, with
    // fewer than 200 each one does.
    const int step = std::max(1, m_total / 100);
    for (const std::unique_ptr<Feature2dBase>& feature : target.features) {
        if (m_pairedTexts.count(feature.get()) != 0) {
            ++m_written;
            continue;  // written as its component's value
        }
        // The handle is noted before writing, because it is the one the feature's first entity
        // will take. If it has not moved afterwards, nothing was written, and the group must not
        // list a handle that belongs to no member.
        const unsigned long handle = entities.GetNextHandle();
        WriteFeature(*feature, entities);
        // A group lists the entity each member starts with.
        if (const auto group = m_groupOf.find(feature.get());
            group != m_groupOf.end() && entities.GetNextHandle() > handle) {
            m_groupHandles[group->second].push_back(handle);
        }
        ++m_written;
        if (m_written >= m_nextStep) {
            m_nextStep = m_written + step;
            if (!Notify(NotifyProgressInfo::kStageStep, m_written)) {
                return false;
            }
        }
    }
    return true;
}

// Writes one collected feature as the entity for its kind. Most kinds map directly; endless lines,
// ellipses and splines have no R12 entity and are drawn there as lines or polylines.
void DxfWriter::WriteFeature(const Feature2dBase& feature, DxfEntityWriter& entities) const {
    const DxfEntityWriter::Attributes attributes = AttributesOf(feature);
    switch (feature.GetFeatureType()) {
        case kFeatureImage:
            WriteImage(static_cast<const Image2dFeature&>(feature), attributes, entities);
            break;
        case kFeaturePointMarker:
            entities.PointMarker(
                attributes, ToPoint(static_cast<const PointMarker2dFeature&>(feature).GetPoint()));
            break;
        case kFeatureLine: {
            const auto& line = static_cast<const Line2dFeature&>(feature);
            entities.Line(attributes, ToPoint(line.GetStartPoint()), ToPoint(line.GetEndPoint()));
            break;
        }
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine: {
            const auto& line = static_cast<const PointDirectionLine2dFeature&>(feature);
            const Point base = ToPoint(line.GetPoint());
            const Point direction{line.GetDirection().X(), line.GetDirection().Y()};
            const bool infinite = feature.GetFeatureType() == kFeatureInfiniteLine;
            if (!entities.IsR12()) {
                infinite ? entities.XLine(attributes, base, direction)
                         : entities.Ray(attributes, base, direction);
                break;
            }
            // R12 has no endless lines: a line well past the drawing's extents.
            double reach = 1000.0;
            // Reaches from the base point past the far side of the drawing. For extents of 300 by
            // 400 the diagonal is 500, so a base point 200 from the centre gives 200 + 5000 =
            // 5200. The floor of 100 keeps the line long when the drawing is only a point.
            if (!m_extents.IsVoid()) {
                const double size = std::hypot(m_extents.GetWidth(), m_extents.GetHeight());
                reach =
                    line.GetPoint().Distance(m_extents.GetCenter()) + 10.0 * std::max(size, 100.0);
            }
            const Point end{base.x + direction.x * reach, base.y + direction.y * reach};
            const Point start =
                infinite ? Point{base.x - direction.x * reach, base.y - direction.y * reach} : base;
            entities.Line(attributes, start, end);
            break;
        }
        case kFeaturePolyline: {
            const auto& polyline = static_cast<const Polyline2dFeature&>(feature);
            const bool closed = polyline.IsClosed();
            std::vector<Point> points;
            // A closed polyline ends with its first point again. That point is left out and the
            // closed flag stands for it, so a square stored as five points is written with four.
            const int count = polyline.GetPointSize() - (closed ? 1 : 0);
            for (int i = 0; i < count; ++i) {
                points.push_back(ToPoint(polyline.GetPoint(i)));
            }
            entities.Polyline(attributes, points, closed);
            break;
        }
        case kFeatureCircle: {
            const auto& circle = static_cast<const Circle2dFeature&>(feature);
            entities.Circle(attributes, ToPoint(circle.GetCenterPoint()), circle.GetRadius());
            break;
        }
        case kFeatureArc: {
            const auto& arc = static_cast<const Arc2dFeature&>(feature);
            // DXF arcs run counter-clockwise: a clockwise arc swaps its ends.
            const bool clockwise = arc.GetDirection() == kArcClockwise;
            entities.Arc(attributes, ToPoint(arc.GetCenterPoint()), arc.GetRadius(),
                         clockwise ? arc.GetEndAngle() : arc.GetStartAngle(),
                         clockwise ? arc.GetStartAngle() : arc.GetEndAngle());
            break;
        }
        case kFeatureEllipse:
        case kFeatureEllipseArc: {
            const auto& ellipse = static_cast<const EllipseBase2dFeature&>(feature);
            double start = 0.0;
            double sweep = 360.0;
            bool whole = true;
            if (feature.GetFeatureType() == kFeatureEllipseArc) {
                const auto& arc = static_cast<const EllipseArc2dFeature&>(feature);
                whole = false;
                // Once the ends are swapped for a clockwise arc, start and sweep always describe
                // the arc counter-clockwise, the way DXF wants it.
                sweep = SweepDegrees(arc.GetStartAngle(), arc.GetEndAngle(), arc.GetDirection());
                start =
                    arc.GetDirection() == kArcClockwise ? arc.GetEndAngle() : arc.GetStartAngle();
            }
            if (entities.IsR12()) {
                const int steps = StepCount(sweep);
                std::vector<Point> points;
                // An arc needs one point more than it has steps: 90 degrees make 18 steps and 19
                // points. A whole ellipse leaves the last point out, as it would repeat the first,
                // and closes the polyline instead.
                for (int i = 0; i < (whole ? steps : steps + 1); ++i) {
                    points.push_back(ToPoint(ellipse.GetPoint(start + sweep * i / steps)));
                }
                entities.Polyline(attributes, points, whole);
                break;
            }
            double major = ellipse.GetMajorRadius();
            double minor = ellipse.GetMinorRadius();
            double axisDegrees = ellipse.GetAngle();
            if (minor > major) {
                // DXF wants the ratio at most 1: the other axis becomes the major one.
                std::swap(major, minor);
                // The angle along the ellipse is measured from the major axis. Turning the axis by
                // 90 degrees moves its zero, so the start goes back by as much. Radii 5 and 10 at
                // angle 0 with a start of 30 become 10 and 5 at angle 90 with a start of -60.
                axisDegrees += 90.0;
                start -= 90.0;
            }
            const double axis = axisDegrees * std::numbers::pi / 180.0;
            // The end is reckoned from the start plus the sweep, so it is always the larger of the
            // two even when the arc passes 0 degrees.
            const double first = start * std::numbers::pi / 180.0;
            entities.Ellipse(
                attributes, ToPoint(ellipse.GetCenterPoint()),
                Point{major * std::cos(axis), major * std::sin(axis)}, minor / major,
                whole ? 0.0 : first,
                whole ? 2.0 * std::numbers::pi : first + sweep * std::numbers::pi / 180.0);
            break;
        }
        case kFeatureBSplineCurve: {
            const auto& spline = static_cast<const BSplineCurve2dFeature&>(feature);
            std::vector<double> knots;
            std::vector<int> multiplicities;
            std::vector<double> flat;
            // DXF lists each knot as often as it counts. Knots 0 and 1, each with multiplicity 4,
            // become 0, 0, 0, 0, 1, 1, 1, 1.
            if (spline.GetKnots(knots, multiplicities)) {
                for (std::size_t i = 0; i < knots.size() && i < multiplicities.size(); ++i) {
                    flat.insert(flat.end(),
                                static_cast<std::size_t>(std::max(0, multiplicities[i])), knots[i]);
                }
            }
            const int poles = spline.GetPointSize();
            const int degree = spline.GetDegree();
            // An open spline must have poles + degree + 1 knots: 4 poles of degree 3 need 8. If
            // the numbers do not fit, readers would reject the entity, so the curve is sampled
            // instead.
            if (!entities.IsR12() && !spline.IsClosed() &&
                static_cast<int>(flat.size()) == poles + degree + 1) {
                std::vector<Point> points;
                for (int i = 0; i < poles; ++i) {
                    points.push_back(ToPoint(spline.GetPoint(i)));
                }
                entities.Spline(attributes, degree, flat, points);
                break;
            }
            // R12 has no splines, and a periodic one is written as what it draws.
            TqGeBSplineCurve2d curve;
            if (!spline.GetCurve(curve)) {
                break;
            }
            const int samples = std::max(16, poles * kSplineSamplesPerPole);
            const double first = curve.FirstParameter();
            const double last = curve.LastParameter();
            std::vector<Point> points;
            const bool closed = spline.IsClosed();
            // A closed curve leaves out the last sample, which falls on the first one, and relies
            // on the closed flag.
            for (int i = 0; i < (closed ? samples : samples + 1); ++i) {
                points.push_back(ToPoint(curve.Value(first + (last - first) * i / samples)));
            }
            entities.Polyline(attributes, points, closed);
            break;
        }
        case kFeatureText:
            WriteText(static_cast<const Text2dFeature&>(feature), entities);
            break;
        case kFeatureLead: {
            const auto& lead = static_cast<const Lead2dFeature&>(feature);
            std::vector<Point> points;
            for (int i = 0; i < lead.GetPointSize(); ++i) {
                points.push_back(ToPoint(lead.GetPoint(i)));
            }
            entities.Leader(attributes, lead.GetLeadSetting().GetType() != 0, points);
            break;
        }
        case kFeatureHatch: {
            const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
            if (const auto filled = FilledCornersOf(hatch)) {
                std::array<Point, 4> corners;
                for (std::size_t i = 0; i < corners.size(); ++i) {
                    corners[i] = ToPoint(filled->second[i]);
                }
                entities.FilledCorners(attributes, filled->first, corners);
                break;
            }
            DxfEntityWriter::Attributes fill = attributes;
            // The fill has its own colour, apart from that of the hatch's boundary lines. A solid
            // colour number of 0 leaves it by layer.
            fill.color = AciColor::kByLayer;
            fill.trueColor = -1;
            if (hatch.GetSolidColorNo() != 0) {
                DxfColor(hatch.GetSolidColorNo(), 0, fill.color, fill.trueColor);
            }
            TqGeBndBox2d box;
            hatch.GetBox(box);
            // Curved boundaries are written as polygons that stay within a thousandth of the
            // hatch's larger side: 0.2 for one 200 wide. The lower limit keeps the tolerance above
            // zero for a hatch without size.
            const double chord = std::max(1e-6, 1e-3 * std::max(box.GetWidth(), box.GetHeight()));
            std::vector<std::vector<Point>> loops;
            for (int i = -1; i < hatch.GetInnerRegionCount(); ++i) {
                const Region2dFeature* region =
                    i < 0 ? hatch.GetOuterRegion() : hatch.GetInnerRegion(i);
                TqArrayOfGePnt2d polygon;
                // A region that cannot be turned into at least a triangle is passed over; the
                // hatch is given up only when no loop is left.
                if (region != nullptr && region->GetPolygon(polygon, chord) &&
                    polygon.Length() >= 3) {
                    std::vector<Point> loop;
                    for (int k = 0; k < polygon.Length(); ++k) {
                        loop.push_back(ToPoint(polygon.GetAt(k)));
                    }
                    loops.push_back(std::move(loop));
                }
            }
            if (loops.empty()) {
                break;
            }
            const LineHatchPattern* pattern = LinePatternOf(m_document, hatch);
            // The hatch goes out as the first of these that fits: the document's own line pattern,
            // the file pattern nearest to a built-in one, or a solid fill. For both patterns the
            // pattern colour replaces the solid one where it is set.
            if (pattern == nullptr && hatch.GetHatchType() == Hatch2dFeature::kHatchTypeStandard) {
                if (hatch.GetPatternColorNo() != 0) {
                    DxfColor(hatch.GetPatternColorNo(), 0, fill.color, fill.trueColor);
                }
                entities.PatternHatch(fill, loops, FilePatternFor(hatch));
                break;
            }
            if (pattern == nullptr) {
                entities.SolidHatch(fill, loops);
                break;
            }
            if (hatch.GetPatternColorNo() != 0) {
                DxfColor(hatch.GetPatternColorNo(), 0, fill.color, fill.trueColor);
            }
            const UserDefinedHatchFormat& format = *hatch.GetUserDefinedHatchFormat();
            const double scale = format.GetPatternScale();
            const double turn = format.GetPatternAngle() * std::numbers::pi / 180.0;
            DxfEntityWriter::Pattern lines;
            lines.name = Encode(pattern->GetPatternName());
            // Its lines go with it: a custom pattern, unless drawn as one family.
            lines.type =
                pattern->GetPatternName().compare(u"_USER", Qt::CaseInsensitive) == 0 ? 0 : 2;
            lines.scale = scale;
            lines.degrees = format.GetPatternAngle();
            for (int i = 0; i < pattern->GetLineItemCount(); ++i) {
                const LineHatchPatternLineItem& item = pattern->GetLineItem(i);
                const double degrees = item.GetAngle() + format.GetPatternAngle();
                const double across = (degrees + 90.0) * std::numbers::pi / 180.0;
                // The line's base point is turned with the pattern, scaled and then moved to the
                // hatch's origin. With scale 2, a turn of 90 degrees and origin (10, 10), the item
                // point (3, 0) lands on (10, 16).
                const TqGePnt2d base(
                    hatch.GetPoint().X() + scale * (item.GetPoint().X() * std::cos(turn) -
                                                    item.GetPoint().Y() * std::sin(turn)),
                    hatch.GetPoint().Y() + scale * (item.GetPoint().X() * std::sin(turn) +
                                                    item.GetPoint().Y() * std::cos(turn)));
                const double space = scale * item.GetSpace();
                // Its line type's dashes, drawn positive and gaps negative.
                std::vector<double> dashes;
                const LineTypeFeature* lineType =
                    m_document.GetLineTypeFeatureTable()->GetLineTypeByNo(item.GetLineTypeNo());
                // A line type that is not found or has no segments leaves the list empty, which
                // draws the line unbroken. The dashes are scaled along with the spacing, so the
                // pattern keeps its proportions.
                for (int k = 0; lineType != nullptr && k < lineType->GetSegmentCount(); ++k) {
                    const double segment =
                        scale * lineType->GetSegments()[static_cast<std::size_t>(k)];
                    dashes.push_back(k % 2 == 0 ? segment : -segment);
                }
                // The offset leads from one line to the next at right angles to them: a spacing of
                // 5 gives (0, 5) for level lines.
                lines.lines.push_back({std::fmod(degrees, 360.0),
                                       ToPoint(base),
                                       {space * std::cos(across), space * std::sin(across)},
                                       dashes});
            }
            entities.PatternHatch(fill, loops, lines);
            break;
        }
        case kFeatureComponent: {
            // A component has an entry only if AddComponent made it a block. Its index leads to
            // the block made for this definition and this set of given values.
            const auto found = m_insertOf.find(&feature);
            if (found == m_insertOf.end()) {
                break;
            }
            // The numbers it gives its members, on a feature: -1 keeps
            // (by layer here), a direct value is -2.
            const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
            // Changes a component's numbers to those features use: -1 (members keep theirs)
            // becomes 0, by layer; -2 (a direct value) becomes -1; a table number such as 5 stays.
            // The line feature below only carries them, so AttributesOf can do the rest.
            const auto plain = [](std::int16_t number) {
                return number == -1 ? std::int16_t{0} : number < -1 ? std::int16_t{-1} : number;
            };
            Line2dFeature numbers;
            numbers.SetLayerID(component.GetLayerID());
            numbers.SetColorNo(plain(component.GetColorNo()));
            numbers.SetColor(component.GetColor());
            numbers.SetLineTypeNo(plain(component.GetLineTypeNo()));
            numbers.SetLineWidthNo(plain(component.GetLineWidthNo()));
            numbers.SetLineWidth(component.GetLineWidth());
            const FeatureAttribute* values = component.GetAttribute();
            const bool withValues = values != nullptr && values->GetAttributeCount() > 0;
            entities.Insert(AttributesOf(numbers), m_componentBlocks[found->second].blockName,
                            ToPoint(component.GetOrigin()), component.GetScaleX(),
                            component.GetScaleY(), component.GetAngle(), withValues);
            if (withValues) {
                WriteComponentValues(feature, entities);
            }
            break;
        }
        default:
            if (Dimension2dFeatureBase::IsDimensionKind(feature.GetFeatureType())) {
                WriteDimension(static_cast<const Dimension2dFeatureBase&>(feature), attributes,
                               entities);
            }
            break;
    }
}

// The kinds that become DIMENSION entities. Each must also have a case in WriteDimension, or the
// dimension would be collected with its block and then not written.
bool DxfWriter::IsWrittenAsDimension(int kind) {
    // Arc lengths have no DIMENSION type before AutoCAD 2007: broken up.
    return kind == kFeatureLinearDimension || kind == kFeatureParallelDimension ||
           kind == kFeatureRadiusDimension || kind == kFeatureDiameterDimension ||
           kind == kFeatureAngularDimension;
}

// Writes a dimension entity that names the block holding its drawn pieces. It writes only
// dimensions CollectFeature registered, since the others have no block to name.
void DxfWriter::WriteDimension(const Dimension2dFeatureBase& feature,
                               const DxfEntityWriter::Attributes& attributes,
                               DxfEntityWriter& entities) const {
    const auto found = m_dimensionOf.find(&feature);
    if (found == m_dimensionOf.end()) {
        return;
    }
    const DimensionLayout& layout = feature.GetLayout();
    DxfEntityWriter::Dimension dimension;
    dimension.block = m_dimensionBlocks[found->second.block].blockName;
    dimension.text = Encode(found->second.text);
    dimension.measurement = found->second.measurement;
    dimension.textMoved = feature.GetValueTextPosFreeMode() != 0;
    // The value's middle: half a text height above its anchor.
    const double height = layout.texts.empty() ? 0.0 : layout.texts.front().height;
    const double radians = layout.textAngle * std::numbers::pi / 180.0;
    dimension.textMiddle =
        ToPoint(TqGePnt2d(layout.textAnchor.X() - std::sin(radians) * height / 2.0,
                          layout.textAnchor.Y() + std::cos(radians) * height / 2.0));
    switch (feature.GetFeatureType()) {
        case kFeatureLinearDimension:
        case kFeatureParallelDimension: {
            const auto& linear = static_cast<const LinearDimension2dFeature&>(feature);
            // DXF's type 0 is a linear dimension with its own direction, and type 1 one parallel
            // to the measured points.
            dimension.type = feature.GetFeatureType() == kFeatureLinearDimension ? 0 : 1;
            dimension.definition = ToPoint(linear.GetSecondFoot());
            dimension.first = ToPoint(linear.GetStartPoint());
            dimension.second = ToPoint(linear.GetEndPoint());
            dimension.degrees = linear.GetDimensionAngle();
            break;
        }
        case kFeatureRadiusDimension:
        case kFeatureDiameterDimension: {
            const auto& twoPoint = static_cast<const TwoPointDimension2dFeature&>(feature);
            const bool radius = feature.GetFeatureType() == kFeatureRadiusDimension;
            dimension.type = radius ? 4 : 3;
            // Radius: the centre and the point on the curve; diameter: the
            // two ends of the chord.
            dimension.definition = ToPoint(twoPoint.GetEndPoint());
            dimension.third = ToPoint(twoPoint.GetStartPoint());
            break;
        }
        case kFeatureAngularDimension: {
            const auto& angular = static_cast<const AngularDimension2dFeature&>(feature);
            dimension.type = 5;
            // DXF stores an angular measurement in radians, while the feature holds it in degrees.
            dimension.measurement = found->second.measurement * std::numbers::pi / 180.0;
            const TqGePnt2d& centre = angular.GetCenterPoint();
            // Where the dimension arc runs: halfway round it.
            double sweep = angular.GetEndAngle() - angular.GetStartAngle();
            // Makes the sweep positive when the arc passes 0 degrees: from 350 to 30 the
            // difference is -320, which becomes 40. The middle is then 350 + 20 = 370, the same
            // direction as 10 degrees.
            while (sweep <= 0.0) {
                sweep += 360.0;
            }
            const double middle =
                (angular.GetStartAngle() + sweep / 2.0) * std::numbers::pi / 180.0;
            dimension.definition =
                ToPoint(TqGePnt2d(centre.X() + angular.GetRadius() * std::cos(middle),
                                  centre.Y() + angular.GetRadius() * std::sin(middle)));
            dimension.first = ToPoint(angular.GetStartPoint());
            dimension.second = ToPoint(angular.GetEndPoint());
            dimension.third = ToPoint(centre);
            break;
        }
        default:
            return;
    }
    entities.DimensionEntity(attributes, dimension);
}

// Writes a text as one TEXT, as one MTEXT or, in R12, as one TEXT for each line. With attribute
// given, the same text goes out as a component's value. An empty text writes nothing.
void DxfWriter::WriteText(const Text2dFeature& text, DxfEntityWriter& entities,
                          const DxfEntityWriter::AttributeOf* attribute) const {
    // An attribute's value is one line.
    const QStringList lines =
        attribute != nullptr
            ? QStringList{TextLayout::SplitLines(text.GetText()).join(QLatin1Char(' '))}
            : TextLayout::SplitLines(text.GetText());
    if (text.GetText().isEmpty()) {
        return;
    }
    const TextSetting setting = text.GetTextSetting();
    // The user's factor, unless automatic: the font's own share below.
    double scale = 1.0;
    if (m_setting.AdjustmentTextHightWrite != 0 &&
        m_setting.AdjustmentTextHightFacterAutoWrite == 0 &&
        std::isfinite(m_setting.TextHiFacterWrite) && m_setting.TextHiFacterWrite > 0.0) {
        scale = m_setting.TextHiFacterWrite;
    }
    // A DXF height is the capital letters' height, here a share of the cell.
    const TextLayout::FontShares shares = TextLayout::GetFontShares(setting);
    // The scale goes into the cell, the line spacing and so the pitch alike, which keeps a block
    // of lines in proportion. A text height of 10 with a capital share of 0.7 gives a DXF height
    // of 7.
    const double cell = setting.GetTextHeight() * scale;
    const double height = cell * shares.capital;
    const double lineSpacing = setting.GetLineSpacing() * scale;
    // The nine alignments run row by row from the bottom left. 7 gives column 1 and row 2, so top
    // centre; values out of range are pulled to the nearest end.
    const int alignment = std::clamp(setting.GetAlignment(), 0, 8);
    const int horizontal = alignment % 3;
    const int row = alignment / 3;  // 0 bottom, 1 middle, 2 top
    const DxfEntityWriter::Attributes attributes = AttributesOf(text);
    const std::string style = StyleName(text);
    const double degrees = text.GetAngle();
    const Point base = ToPoint(text.GetPoint());

    // What came as a multi-line text goes out as one, one line or more.
    const bool multiLine = lines.size() > 1 || (attribute == nullptr && !entities.IsR12() &&
                                                DxfImportedKindOf(text) == kDxfImportedMText);
    if (!multiLine) {
        QString line = lines.front();
        // "%%" starts a control code; "%%%" is a plain percent sign.
        if (line.contains(QLatin1String("%%"))) {
            // Once the line holds a double sign, each percent sign in it is tripled, so "5%%" is
            // written with six signs and read back as two. A line with single signs only is safe
            // from being read as a code and stays as it is.
            line.replace(QLatin1String("%"), QLatin1String("%%%"));
        }
        // A text standing on its cell's bottom stands on the base line the
        // font's descent above it; one hanging from its cell's top hangs from
        // the cap line below it.
        entities.Text(attributes, Rise(base, degrees, AnchorRise(row, shares, cell)), height,
                      degrees, setting.GetWidthFactor(), horizontal, row == 0 ? 0 : row + 1,
                      Encode(line), style, attribute);
        return;
    }
    const double pitch = cell + lineSpacing;
    if (!entities.IsR12()) {
        QString joined;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            // Backslashes must be doubled first. Done after the braces, this would also double the
            // backslashes added there, and the braces would be read as formatting again. Encode
            // comes last for the same reason: its own escapes start with a backslash that has to
            // stay single.
            line.replace(QLatin1String("\\"), QLatin1String("\\\\"));
            line.replace(QLatin1String("{"), QLatin1String("\\{"));
            line.replace(QLatin1String("}"), QLatin1String("\\}"));
            joined += (i > 0 ? QStringLiteral("\\P") : QString()) + line;
        }
        // MTEXT spaces lines at 5/3 of the height times the factor, and hangs
        // a top row from its first cap line.
        const double factor = std::clamp(pitch / (height * 5.0 / 3.0), 0.25, 4.0);
        // MTEXT counts its nine attachment points from the top left, the alignment counts from the
        // bottom left. Top left gives 0 + 0 + 1 = 1 and bottom right gives 6 + 2 + 1 = 9.
        entities.MText(attributes,
                       Rise(base, degrees, row == 2 ? AnchorRise(2, shares, cell) : 0.0), height,
                       degrees, (2 - row) * 3 + horizontal + 1, factor, Encode(joined), style);
        return;
    }
    // R12: one TEXT per line, hung from the block's top edge.
    const double blockHeight = lines.size() * cell + (lines.size() - 1) * lineSpacing;
    const double top = row == 2 ? 0.0 : (row == 1 ? blockHeight / 2.0 : blockHeight);
    const double radians = degrees * std::numbers::pi / 180.0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line writes no entity but keeps its room, as the offset is reckoned from the
        // line's index.
        if (lines[i].isEmpty()) {
            continue;
        }
        const double offset = top - static_cast<double>(i) * pitch;
        const Point point{base.x - std::sin(radians) * offset, base.y + std::cos(radians) * offset};
        QString line = lines[i];
        if (line.contains(QLatin1String("%%"))) {
            line.replace(QLatin1String("%"), QLatin1String("%%%"));
        }
        entities.Text(attributes, point, height, degrees, setting.GetWidthFactor(), horizontal, 3,
                      Encode(line), style);
    }
}

// Turns a feature's numbers into DXF attributes. 0 leaves the by layer default, a positive number
// is looked up in the document's tables, and a negative one means a value held by the feature
// itself. The follow flags come last so that they override whatever the feature says.
DxfEntityWriter::Attributes DxfWriter::AttributesOf(const Feature2dBase& feature) const {
    DxfEntityWriter::Attributes attributes;
    const auto layer = m_layerNames.find(feature.GetLayerID());
    if (layer != m_layerNames.end()) {
        attributes.layer = layer->second;
    }
    if (feature.GetColorNo() != 0) {
        DxfColor(feature.GetColorNo(), feature.GetColor(), attributes.color, attributes.trueColor);
    }
    if (feature.GetLineTypeNo() != 0) {
        const auto lineType = m_lineTypeNames.find(feature.GetLineTypeNo());
        attributes.lineType =
            lineType != m_lineTypeNames.end() ? lineType->second : std::string("CONTINUOUS");
    }
    if (feature.GetLineWidthNo() < 0) {
        attributes.lineWeight = DxfLineWeight(feature.GetLineWidth());
    } else if (feature.GetLineWidthNo() > 0) {
        const double width =
            m_document.GetLineWidthFeatureTable()->GetLineWidth(feature.GetLineWidthNo());
        attributes.lineWeight = width > 0.0 ? DxfLineWeight(width) : -3;
    }
    // Inside a component's block: what the insert gives.
    if (m_follows[0]) {
        // Entities on layer "0" in a block take the layer of the insert, which makes it the by
        // block choice for layers.
        attributes.layer = "0";
    }
    if (m_follows[1]) {
        attributes.color = AciColor::kByBlock;
        attributes.trueColor = -1;
    }
    if (m_follows[2]) {
        attributes.lineType = "BYBLOCK";
    }
    if (m_follows[3]) {
        // -2 is DXF's line weight by block.
        attributes.lineWeight = -2;
    }
    return attributes;
}

// Gives a colour both as the nearest index colour and as an exact true colour, so programs that
// know only the index still come close. Numbers of 0 or less use the direct colour. A number
// missing from the table gives the foreground colour with no true colour.
void DxfWriter::DxfColor(std::int16_t number, ColorRef direct, int& aci, int& trueColor) const {
    ColorRef color = direct;
    if (number > 0) {
        color = m_document.GetColorFeatureTable()->GetColorRef(number);
        if (color == ColorFeatureTable::kInvalidColorRef) {
            aci = AciColor::kForeground;
            trueColor = -1;
            return;
        }
    }
    const std::uint32_t rgb = ToRgb(color);
    // The foreground colour shows black on white and white on black, so black lines stay visible
    // on a dark screen. It must go without a true colour, which would fix it as black again.
    if (rgb == 0 && m_setting.QKBlackIsChagedWhite != 0) {
        aci = AciColor::kForeground;
        trueColor = -1;
        return;
    }
    aci = AciColor::Nearest(rgb);
    trueColor = static_cast<int>(rgb);
}

// Picks the allowed weight nearest to a width: 0.1 mm is 10 hundredths and becomes 9, as 13 lies
// further off. Widths beyond the list end at its last weight.
int DxfWriter::DxfLineWeight(double millimetres) const {
    const double hundredths = millimetres * 100.0;
    int best = kLineWeights.front();
    for (int weight : kLineWeights) {
        if (std::fabs(weight - hundredths) < std::fabs(best - hundredths)) {
            best = weight;
        }
    }
    return best;
}

// Turns text into the bytes of the file's Japanese code page. Characters the code page lacks
// become \U+XXXX escapes, so they are not lost. It goes character by character, which lets one
// that fails be escaped without touching its neighbours.
std::string DxfWriter::Encode(const QString& text) const {
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        encoder = QStringEncoder("Shift_JIS", QStringConverter::Flag::Stateless);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const auto escape = [&bytes](char16_t unit) {
        bytes += QStringLiteral("\\U+%1")
                     .arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'))
                     .toUpper()
                     .toStdString();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            // Line breaks and tabs cannot stand in a DXF value.
            bytes += c.unicode() < 0x20 ? ' ' : static_cast<char>(c.unicode());
            continue;
        }
        // A character outside the basic plane is two UTF-16 units, and each is escaped by itself:
        // U+1F600 becomes \U+D83D\U+DE00.
        if (c.isSurrogate()) {
            escape(c.unicode());
            continue;
        }
        // Clears the error of the character before; otherwise one that failed would make all later
        // ones count as failed too.
        encoder.resetState();
        const QByteArray encoded = encoder.encode(QStringView(&text.constData()[i], 1));
        // A real question mark is ASCII and was handled above, so a "?" here can only be the
        // encoder's replacement for a character it does not know.
        if (encoder.hasError() || encoded.isEmpty() || encoded == "?") {
            escape(c.unicode());
        } else {
            bytes.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        }
    }
    return bytes;
}

// Reports progress and tells whether to go on. Only the answer to a step can cancel; begin, range
// and end ignore it. Without a callback the export simply runs through. The upper end is at least
// 1, so an empty drawing gives no empty range.
bool DxfWriter::Notify(int stage, int position) {
    if (m_progress == nullptr) {
        return true;
    }
    NotifyProgressInfo info;
    info.m_stage = stage;
    info.m_lower = 0;
    info.m_upper = std::max(1, m_total);
    info.m_position = position;
    const std::int32_t answer = m_progress(&info, m_progressData);
    return stage != NotifyProgressInfo::kStageStep || answer != 0;
}

// Tells how many picture file names an export may use, so they can be checked beforehand. A
// drawing name limits the count to that drawing, with what it shows through its layouts; an
// unknown one gives 0. An empty name counts all paper and part drawings, each by its own records.
int DxfWriter::CountImageFiles(const Draw2dDocument& document, const QString& drawingName) {
    if (!drawingName.isEmpty()) {
        const DrawingFeatureBase* drawing = document.ChangeDrawingFeature(drawingName);
        return IsWrittenDrawing(drawing)
                   ? CountImages(document, *drawing, true) + CountDefinitionImages(document)
                   : 0;
    }
    int count = 0;
    for (int i = 0; i < document.GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = document.GetDrawingFeatureByIndex(i);
        if (IsWrittenDrawing(drawing)) {
            count += CountImages(document, *drawing, false);
        }
    }
    return count + CountDefinitionImages(document);
}

// Builds the name of a picture file beside the drawing. Picture 3, a PNG, of "plan.v2.dxf" is
// "plan.v2_3.png", as only the last ending is cut off. Indices start at 1. For a lower index, an
// empty target or a kind without a suffix it returns false and leaves path as it was.
bool DxfWriter::GetImageFilePath(const QString& target, int index, int imageKind, QString& path) {
    const QString suffix = ImageSuffix(imageKind);
    if (index < 1 || suffix.isEmpty() || target.isEmpty()) {
        return false;
    }
    const QFileInfo info(target);
    path = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_') +
           QString::number(index) + QLatin1Char('.') + suffix;
    return true;
}
