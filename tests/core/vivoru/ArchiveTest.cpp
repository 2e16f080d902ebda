/*
 * Builds filled-in fixtures, writes them to bytes through DocumentWriter and checks what
 * DocumentReader makes of those bytes when they are whole, cut short or altered. Each fixture is
 * wrapped in a type-erased ArchiveCase, so the three round-trip tests can loop over features,
 * tables, settings and drawings alike. Later tests write streams by hand, field by field, to reach
 * states that the setters refuse; their helpers have to follow the readers' field order and widths
 * exactly, or a stream is refused for another reason than the one being tested. The last test
 * measures peak heap use and is compiled only under AddressSanitizer, whose allocator hooks share
 * three atomic counters.
 */
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeDir2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/io/ArchiveTags.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/QK2ProductVersion.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "tests/support/OutsideModelNumbers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QString>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// One fixture of one class, type-erased: its bytes, and a decoder that reads
// bytes into a fresh object (the whole input must be consumed), tells whether
// it equals the fixture and writes it again.
struct ArchiveCase {
    // Goes into SCOPED_TRACE, so a failure inside a loop over the cases tells which class it came
    // from.
    std::string name;
    // The reference bytes, written once when the case is made. The prefix and corruption tests
    // derive their damaged inputs from copies and leave these as they are.
    QByteArray bytes;
    // Throws CQK2ArchiveException on bad input; equal receives the comparison.
    std::function<QByteArray(const QByteArray&, bool& equal)> decode;
};

// The fixture is held by shared_ptr because the decoder outlives the function that built it and
// std::function needs a copyable capture. makeEmpty runs once per decode, so a decode never starts
// from what an earlier, possibly failed, one left behind.
template <typename T>
ArchiveCase MakeCase(std::string name, std::shared_ptr<const T> fixture,
                     std::function<std::unique_ptr<T>()> makeEmpty,
                     std::function<bool(const T&, const T&)> isEqual) {
    DocumentWriter writer;
    fixture->Write(writer);
    ArchiveCase result{std::move(name), writer.TakeData(), {}};
    result.decode = [fixture, makeEmpty, isEqual](const QByteArray& bytes, bool& equal) {
        DocumentReader reader(bytes);
        std::unique_ptr<T> object = makeEmpty();
        object->Read(reader);
        reader.ExpectEnd();
        // Set only after Read and ExpectEnd have both passed. When either throws, equal keeps the
        // value the caller gave it, so callers set it to false first.
        equal = isEqual(*object, *fixture);
        DocumentWriter again;
        // The second writing is a check of its own beside isEqual: a stored field that the
        // comparison passes over still shows up as a difference in the bytes.
        object->Write(again);
        return again.TakeData();
    };
    return result;
}

// For classes with a default constructor, a copy constructor and operator==. The copy made here
// frees the caller to go on changing or dropping its own object.
template <typename T>
ArchiveCase MakeValueCase(std::string name, const T& fixture) {
    return MakeCase<T>(
        std::move(name), std::make_shared<const T>(fixture), [] { return std::make_unique<T>(); },
        [](const T& a, const T& b) { return a == b; });
}

// Features go through the stream's feature framing, kind and base included.
ArchiveCase MakeFeatureCase(std::string name, const Feature2dBase& fixture) {
    DocumentWriter writer;
    writer.WriteFeature(fixture);
    // The fixture arrives as a base reference, often to a temporary that dies at the end of the
    // caller's statement. Clone keeps the derived type, where a copy through the base would slice
    // it, and gives the decoder something that lives as long as it does.
    std::shared_ptr<const Feature2dBase> kept = fixture.Clone();
    ArchiveCase result{std::move(name), writer.TakeData(), {}};
    result.decode = [kept](const QByteArray& bytes, bool& equal) {
        DocumentReader reader(bytes);
        std::unique_ptr<Feature2dBase> object = reader.ReadFeature();
        reader.ExpectEnd();
        equal = object->IsEqual(*kept, 0.0);
        DocumentWriter again;
        again.WriteFeature(*object);
        return again.TakeData();
    };
    return result;
}

// Same as MakeValueCase, but for the drawing classes, which are compared through their IsEqual
// member instead of operator==.
template <typename T>
ArchiveCase MakeDrawingCase(std::string name, const T& fixture) {
    return MakeCase<T>(
        std::move(name), std::make_shared<const T>(fixture), [] { return std::make_unique<T>(); },
        [](const T& a, const T& b) { return a.IsEqual(b); });
}

// Gives a feature base values that all differ from one another, so two base fields swapped between
// writing and reading come back unequal. The feature is taken and returned by value as its own
// type T, which keeps the derived part and lets calls be nested in an expression.
template <typename T>
T WithBase(T feature) {
    feature.SetFeatureNo(41);
    feature.SetRecordID(17);
    feature.SetColorNo(-1);
    feature.SetColor(0x00FF8040u);
    feature.SetLineTypeNo(3);
    feature.SetLineWidthNo(5);
    feature.SetLineWidth(0.35);
    feature.SetLayerID(9);
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("Part"), QStringLiteral("B-12"));
    attribute.AddAttribute(QStringLiteral("Gone"), QString());
    attribute.AddAttribute(QStringLiteral("Mass"), QStringLiteral("1.5 kg"), 1);
    // Takes one of the three attributes out again, so the feature carries a list that has had a
    // removal and not just a dense one.
    attribute.RemoveAttribute(1);
    attribute.SetFlag(3);
    feature.SetAttribute(attribute);
    return feature;
}

Line2dFeature MakeLine(const TqGePnt2d& start, const TqGePnt2d& end) {
    Line2dFeature line;
    line.SetPoint(start, end);
    return line;
}

// The end angle is smaller than the start angle and the direction is clockwise. From 300 to 45
// degrees clockwise the arc sweeps 255 degrees, counter-clockwise it would sweep 105, so a reader
// that sorted the angles or lost the direction would give a different curve.
Arc2dFeature MakeArc() {
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(4.0, -1.0));
    arc.SetRadius(2.5);
    arc.SetAngle(300.0, 45.0);
    arc.SetDirection(kArcClockwise);
    return arc;
}

// The two members differ on purpose in what they carry: the line has the full set of base values
// from WithBase, the arc keeps the defaults. Members are handed over as unique_ptr, so the region
// owns them. The result also serves as the clipping region in MakePartLayout.
Region2dFeature MakeRegion() {
    Region2dFeature region;
    region.AddFeature(std::make_unique<Line2dFeature>(
        WithBase(MakeLine(TqGePnt2d(0.0, 0.0), TqGePnt2d(10.0, 0.0)))));
    region.AddFeature(std::make_unique<Arc2dFeature>(MakeArc()));
    region.SetDisplay(0);
    return region;
}

// Some fixtures go through WithBase and others, such as the circle and both ellipses, keep their
// default base values, so both forms of the common part are written and read. A new feature class
// needs an entry here to be covered by the three round-trip tests.
std::vector<ArchiveCase> MakeFeatureCases() {
    std::vector<ArchiveCase> cases;

    PointMarker2dFeature marker(TqGePnt2d(1.5, -2.0));
    marker.SetMarkerType(9);
    marker.SetSize(3.25);
    marker.SetAngle(30.0);
    marker.SetVirtual(true);
    cases.push_back(MakeFeatureCase("PointMarker", WithBase(marker)));

    cases.push_back(
        MakeFeatureCase("Line", WithBase(MakeLine(TqGePnt2d(-1.0, 2.0), TqGePnt2d(1e6, 0.125)))));

    Polyline2dFeature polyline;
    // A closed outline: the fifth vertex repeats the first. It has to come back as five points, so
    // nothing on the way may drop the repeated one.
    polyline.SetPointArray({{0.0, 0.0}, {5.0, 0.0}, {5.0, 3.0}, {0.0, 3.0}, {0.0, 0.0}});
    cases.push_back(MakeFeatureCase("Polyline", WithBase(polyline)));

    cases.push_back(MakeFeatureCase("Circle", Circle2dFeature(TqGePnt2d(3.0, 4.0), 0.75)));
    cases.push_back(MakeFeatureCase("Arc", WithBase(MakeArc())));

    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(-7.0, 2.0));
    // The second radius is larger than the first. Reading must keep them in this order and not
    // sort them into major and minor.
    ellipse.SetRadius(2.0, 5.0);
    ellipse.SetAngle(-30.0);
    cases.push_back(MakeFeatureCase("Ellipse", ellipse));

    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetCenterPoint(TqGePnt2d(1.0, 1.0));
    ellipseArc.SetRadius(4.0, 1.5);
    ellipseArc.SetAngle(15.0);
    ellipseArc.SetStartEndAngle(10.0, 200.0);
    ellipseArc.SetDirection(kArcClockwise);
    cases.push_back(MakeFeatureCase("EllipseArc", ellipseArc));

    BSplineCurve2dFeature spline;
    spline.SetPointArray({{0.0, 0.0}, {1.0, 2.0}, {3.0, 2.5}, {4.0, 0.0}, {6.0, -1.0}});
    spline.SetDegree(3);
    // The knots fit only if their multiplicities add up to points + degree + 1, here 4 + 1 + 4 = 9
    // = 5 + 3 + 1. The points and the degree are therefore set first. The return value is checked
    // because a refused knot vector would leave a spline without these knots, and the case would
    // then cover less than it seems to.
    EXPECT_EQ(spline.SetKnots({0.0, 0.3, 1.0}, {4, 1, 4}), 1);
    cases.push_back(MakeFeatureCase("BSplineCurve", WithBase(spline)));

    // Texts, arrows, leads and balloons.
    TextSetting font;
    // This font is used three times: directly by the text, and nested in the lead and balloon
    // settings below.
    font.SetFontName(QStringLiteral("DejaVu Sans"));
    font.SetTextHeight(2.5);
    font.SetSlantAngle(15.0);
    font.SetAlignment(4);
    // The created feature is a temporary that lives to the end of the full expression, long enough
    // for WithBase to copy it and for MakeFeatureCase to clone the copy. The text holds a carriage
    // return and a line feed, both of which have to survive storage.
    cases.push_back(MakeFeatureCase(
        "Text", WithBase(*FeatureCreator::CreateTextFeature(QStringLiteral("X = 10\r\nY = 5"),
                                                            TqGePnt2d(3.0, -1.0), 30.0, &font))));
    Arrow2dFeature arrow;
    arrow.SetPoint(TqGePnt2d(1.0, 2.0));
    arrow.SetDirection(-1.0, 1.0);
    arrow.SetArrowType(8);
    arrow.SetSize(3.5);
    arrow.SetMirrored(true);
    cases.push_back(MakeFeatureCase("Arrow", WithBase(arrow)));
    LeadSetting leadSetting;
    leadSetting.SetTextFont(font);
    leadSetting.SetWithUnderLine(1);
    leadSetting.SetTextAngleType(1);
    leadSetting.SetTextPosAngle(20.0);
    cases.push_back(MakeFeatureCase(
        "Lead", WithBase(*FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("R10"),
                                                            {{0.0, 0.0}, {5.0, 5.0}, {9.0, 5.0}}, 1,
                                                            TqGePnt2d(12.0, 6.0), &leadSetting))));
    BalloonSetting balloonSetting;
    balloonSetting.SetTextFont(font);
    balloonSetting.SetLeadArrowType(6);
    cases.push_back(MakeFeatureCase("Balloon", WithBase(*FeatureCreator::CreateBalloonFeature(
                                                   nullptr, QStringLiteral("A\\|12"),
                                                   {{-4.0, -3.0}, {0.0, 0.0}}, &balloonSetting))));

    cases.push_back(MakeFeatureCase(
        "InfiniteLine", InfiniteLine2dFeature(TqGePnt2d(2.0, 3.0), TqGeDir2d(3.0, 4.0))));
    cases.push_back(MakeFeatureCase(
        "SemiInfiniteLine", SemiInfiniteLine2dFeature(TqGePnt2d(-2.0, 0.5), TqGeDir2d(-1.0, 1.0))));
    cases.push_back(MakeFeatureCase("DrawingLayout", WithBase(DrawingLayout2dFeature(12))));
    cases.push_back(MakeFeatureCase("Region", WithBase(MakeRegion())));
    return cases;
}

// Ids, creation order and tree order all differ in this tree, so none of them can stand in for
// another when the table is stored. AFailedReadKeepsTheObject uses the same tree as the state that
// must be left untouched.
LayerFeatureTable MakeLayerTree() {
    // Top: layer 2, group 3 { layer 5, group 6 { layer 4 } }, layer 7.
    LayerFeatureTable table;
    table.AddLayer(2, QStringLiteral("Outline"));
    table.AddLayer(3, QStringLiteral("Details"), kNoRecord, true);
    table.AddLayer(5, QStringLiteral("Holes"), 3);
    table.AddLayer(6, QStringLiteral("Threads"), 3, true);
    // Layer 4 lies under group 6. A writer that went by ascending id would put this child before
    // its parent, and the reader refuses such a stream.
    table.AddLayer(4, QStringLiteral("Axis"), 6);
    table.AddLayer(7, QStringLiteral("Notes"));
    table.SetLayerState(5, LayerFeature::kStateDisplayOnlyValue);
    table.SetLayerHide(7, 1);
    table.SetLayerColorNo(3, 12);
    table.SetLayerLineTypeNo(4, 20);
    table.SetLayerLineWidthNo(2, 7);
    // After the move the top level runs 2, 7, 3. The order of siblings thus follows neither id nor
    // creation and has to be stored as it is.
    table.MoveBeforeLayer(7, 3);
    return table;
}

// Used twice: as a case of its own and, with its region switched off, inside the paper from
// MakePaper.
PartDrawingLayout MakePartLayout() {
    PartDrawingLayout layout;
    layout.SetLayoutID(12);
    layout.SetPaperID(10);
    layout.SetDrawingID(20);
    layout.SetLayoutName(QStringLiteral("Section A"));
    layout.SetOrigin(TqGePnt2d(150.0, 80.0));
    layout.SetScale(1.0, 2.0, 1, 1.0, 4.0);
    layout.SetAngle(30.0);
    layout.SetRegion(MakeRegion());
    return layout;
}

// A paper with two kinds of layout entries, the one added by AddSelfPartLayout under id 11 and the
// part layout with id 12, next to its own values. Reading therefore has to restore the layouts,
// their order and the paper's fields together.
Paper2dFeature MakePaper() {
    Paper2dFeature paper;
    paper.SetDrawingID(10);
    paper.SetDrawingName(QStringLiteral("Sheet 1"));
    paper.SetDrawingState(kDrawingStateDisplayOnly);
    paper.SetPrintable(0);
    paper.SetPaperSize(500.0, 300.0);
    paper.SetPrintScale(0.5);
    paper.SetUserOrigin(TqGePnt2d(10.0, 20.0));
    TqGeBndBox2d range;
    range.Update(0.0, 0.0, 400.0, 250.0);
    paper.SetPrintRange(range);
    GridSetting grid;
    grid.ShowGrid(1);
    grid.SetStep(5.0, 2.5);
    paper.SetGridSetting(grid);
    paper.AddSelfPartLayout(11);
    PartDrawingLayout layout = MakePartLayout();
    // The region set in MakePartLayout stays in the layout while its switch goes off. Region and
    // switch are separate state, and both must come back: a layout stored without its disabled
    // region would no longer equal the fixture.
    layout.SetRegionEnabled(0);
    paper.AddPartLayout(layout, 0);
    return paper;
}

// Covers everything that is stored outside the feature framing. A table that has an initialising
// call gets it first and is then changed in an entry or two, so standard and user entries travel
// in the same stream.
std::vector<ArchiveCase> MakeModelCases() {
    std::vector<ArchiveCase> cases;

    ColorFeatureTable colors;
    colors.InitializeColors();
    colors.SetColor(40, 0x123456);
    colors.SetColorName(40, QStringLiteral("Brass"));
    cases.push_back(MakeValueCase("ColorFeatureTable", colors));

    LineTypeFeatureTable lineTypes;
    lineTypes.InitializeLineTypes();
    LineTypeFeature user;
    user.SetLineType(40, QStringLiteral("Rail"), {6.0, 1.0, 1.0, 1.0});
    lineTypes.SetLineType(user);
    // The second entry has a name but an empty pattern list, so the stored count of lengths is
    // zero. The same local object is refilled for it after the first entry has gone into the
    // table.
    user.SetLineType(16, QStringLiteral("Fence"), {});
    lineTypes.SetLineType(user);
    cases.push_back(MakeValueCase("LineTypeFeatureTable", lineTypes));

    LineWidthFeatureTable widths;
    widths.InitializeLineWidths();
    widths.SetLineWidth(12, 0.45);
    cases.push_back(MakeValueCase("LineWidthFeatureTable", widths));

    cases.push_back(MakeValueCase("LayerFeatureTable", MakeLayerTree()));

    // Values that come in pairs, such as the two colours, the two steps, the two angles and the
    // grid corners, differ within each pair. Reading one half twice, or the halves in the wrong
    // order, makes the grids unequal.
    GridSetting grid;
    grid.ShowGrid(1);
    grid.SetColorRef1(0x0000FF);
    grid.SetColorRef2(0x00FF00);
    grid.SetNGridCount(10);
    grid.SetType(kGridDrawLine);
    grid.SetOrigin(3.0, -4.0);
    grid.SetStep(2.5, 7.5);
    grid.SetAngle(15.0, -20.0);
    grid.SetGridAllWindow(0);
    grid.SetMinGridPnt(-50.0, -40.0);
    grid.SetMaxGridPnt(60.0, 45.0);
    cases.push_back(MakeValueCase("GridSetting", grid));

    cases.push_back(MakeValueCase("PartDrawingLayout", MakePartLayout()));
    cases.push_back(MakeValueCase("ViewControlSetting",
                                  ViewControlSetting(7, TqGePnt2d(12.0, -3.0), 2.5, 10, 12)));

    // No drawing table tab is added here, since the writer leaves those out and the views read
    // back would not equal the fixture. DrawingTableTabsAreLeftOut covers that tab instead.
    DrawViewInfo views;
    views.AddViewInfo(kViewTypePaper, 10);
    views.AddViewInfo(kViewTypeLayerTable, kNoRecord);
    views.AddViewInfo(kViewTypeComponentEditor, 30);
    // Indices count from 0, so 2 is the last of the three tabs and the highest value a current
    // index can have here.
    views.SetCurrentIndex(2);
    cases.push_back(MakeValueCase("DrawViewInfo", views));

    SelectionFilter filter;
    filter.SetSelectionFilterMode(1);
    filter.SetFeatureFilter(SelectionFeatureFilter(0xDFE));
    SelectionLayerFilter layers;
    // The ids are added in descending order. However the filter keeps them, the object read back
    // must hold the same set and write it in the same order again, because the bytes are compared
    // as well.
    layers.AddLayerFilter(9);
    layers.AddLayerFilter(2);
    filter.SetLayerFilter(layers);
    SelectionDrawingFilter drawings;
    drawings.AddDrawingFilter(10);
    filter.SetDrawingFilter(drawings);
    SelectionColorFilter colorFilter;
    // -1 is a key like the others here, beside 0 and 200. A reader that took the lowest key to be
    // 0 would lose it or shift the rest; the line width filter below repeats this with -1 and 15.
    colorFilter.SetColorFilter(-1, 1);
    colorFilter.SetColorFilter(0, 1);
    colorFilter.SetColorFilter(200, 1);
    filter.SetColorFilter(colorFilter);
    SelectionLineTypeFilter lineTypeFilter;
    lineTypeFilter.AddLineTypeFilter(3);
    lineTypeFilter.AddLineTypeFilter(16);
    filter.SetLineTypeFilter(lineTypeFilter);
    SelectionLineWidthFilter widthFilter;
    widthFilter.SetLineWidthFilter(-1, 1);
    widthFilter.SetLineWidthFilter(15, 1);
    filter.SetLineWidthFilter(widthFilter);
    SelectionAttributeFilter attributeFilter;
    attributeFilter.AddAttribute(QStringLiteral("Part"), QStringLiteral("B-12"));
    attributeFilter.AddAttribute(QStringLiteral("Finish"), QString());
    filter.SetAttributeFilter(attributeFilter);
    cases.push_back(MakeValueCase("SelectionFilter", filter));

    cases.push_back(MakeValueCase(
        "QK2ProductVersion",
        QK2ProductVersion(4, 2, 1187, kProductTypeMeridel, QStringLiteral("4.2.1187"))));

    // Two named styles, one with set values and one made undefined, are filled from a single local
    // object whose address is passed each time.
    GeneralFeatureSettingStyles styles;
    GeneralFeatureSetting setting;
    setting.SetColorNo(3);
    setting.SetLineTypeNo(2);
    setting.SetLineWidthNo(4);
    styles.SetSettingStyle(QStringLiteral("Hidden edges"), &setting);
    setting.SetUndefined();
    setting.SetForEqualXYScaleSettingFlg(false);
    styles.SetSettingStyle(QStringLiteral("Keep"), &setting);
    // The style was added as "Keep" and is chosen as "keep": style names are matched without
    // regard to case, which is also why the reader refuses "A" next to "a". The choice comes after
    // both styles, as the current name must belong to one of them.
    styles.SetCurrentSettingStyleName(QStringLiteral("keep"));
    cases.push_back(MakeCase<GeneralFeatureSettingStyles>(
        "GeneralFeatureSettingStyles", std::make_shared<const GeneralFeatureSettingStyles>(styles),
        [] { return std::make_unique<GeneralFeatureSettingStyles>(); },
        [](const GeneralFeatureSettingStyles& a, const GeneralFeatureSettingStyles& b) {
            return a.IsEqual(b);
        }));

    HatchPatternTable hatchPatterns;
    // One table holds two pattern classes, lines under id 12 and shapes under id 14, so the stream
    // has to tell which class to create for an entry before its fields are read.
    auto linePattern = std::make_shared<LineHatchPattern>();
    linePattern->SetPatternID(12);
    linePattern->SetPatternName(QStringLiteral("Brick"));
    LineHatchPatternLineItem item;
    item.SetPoint(TqGePnt2d(0.5, -1.25));
    item.SetAngle(0.0);
    item.SetSpace(0.0);
    item.SetColorNo(-1);
    item.SetLineTypeNo(3);
    item.SetLineWidthNo(15);
    linePattern->AddLineItem(item);
    // A second item left at its defaults follows the filled one, so an item's values must be read
    // for that item and not carried over from the one before.
    linePattern->AddLineItem(LineHatchPatternLineItem());
    hatchPatterns.SetHatchPattern(linePattern);
    auto shapePattern = std::make_shared<ShapeHatchPattern>();
    shapePattern->SetPatternID(14);
    shapePattern->SetPatternName(QStringLiteral("Stars"));
    shapePattern->SetSpace1(4.0);
    shapePattern->SetSpace2(6.5);
    shapePattern->SetAngle(-30.0, 60.0);
    shapePattern->AddFeature(MakeLine(TqGePnt2d(0.0, 0.0), TqGePnt2d(1.0, 0.5)));
    shapePattern->AddFeature(MakeArc());
    hatchPatterns.SetHatchPattern(shapePattern);
    cases.push_back(MakeValueCase("HatchPatternTable", hatchPatterns));

    cases.push_back(MakeDrawingCase("Paper2dFeature", MakePaper()));

    PartDrawing2dFeature part;
    part.SetDrawingID(20);
    part.SetDrawingName(QStringLiteral("Bracket"));
    part.SetUserOrigin(TqGePnt2d(-5.0, 5.0));
    cases.push_back(MakeDrawingCase("PartDrawing2dFeature", part));

    DrawComponent2dFeatureDefine definition;
    definition.SetComponentId(30);
    definition.SetComponentName(QStringLiteral("Bolt M8"));
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("Length"), QStringLiteral("40"), 1);
    attribute.AddAttribute(QStringLiteral("Old"), QString());
    attribute.AddAttribute(QStringLiteral("Grade"), QStringLiteral("8.8"), 1);
    // Placed components refer to item 3 by id: the gap must survive.
    attribute.RemoveAttribute(1);
    definition.SetAttribute(attribute);
    definition.SetAttributePrompt(1);
    // The ids go in as 33 and then 31. The list keeps the order of adding, and a reader or writer
    // that sorted it would change the definition.
    definition.AddFeatureRecordID(33);
    definition.AddFeatureRecordID(31);
    definition.AddComponentFeature(MakeArc());
    cases.push_back(MakeDrawingCase("DrawComponent2dFeatureDefine", definition));
    return cases;
}

// Builds a new set of cases on every call. No test sees objects another test has touched, and each
// can run by itself or in any order.
std::vector<ArchiveCase> MakeAllCases() {
    std::vector<ArchiveCase> cases = MakeFeatureCases();
    // The loop keeps the returned vector alive until it ends, and the non-const reference allows
    // each case to be moved out of it, so its bytes and decoder are not copied.
    for (ArchiveCase& model : MakeModelCases()) {
        cases.push_back(std::move(model));
    }
    return cases;
}

}  // namespace

// Equality and identical bytes are checked separately, since each can fail alone: a field missing
// from the comparison shows in the bytes, and a field missing from the stream shows in the
// comparison.
TEST(ArchiveRoundTrip, EveryClassReadsBackEqualAndWritesTheSameBytes) {
    for (const ArchiveCase& archiveCase : MakeAllCases()) {
        SCOPED_TRACE(archiveCase.name);
        bool equal = false;
        QByteArray again;
        // An exception ends the whole test here, as the checks below would have no object behind
        // them. A mere difference is reported and the loop goes on to the next class.
        ASSERT_NO_THROW(again = archiveCase.decode(archiveCase.bytes, equal));
        EXPECT_TRUE(equal);
        EXPECT_EQ(again, archiveCase.bytes);
    }
}

// Holds only as long as the reader notices any missing byte, the last one included. A trailing
// field that was optional on reading would make some prefix a valid stream. The cost is one decode
// per byte of each fixture, a reason to keep fixtures small.
TEST(ArchiveRoundTrip, EveryShorterPrefixIsCorrupt) {
    for (const ArchiveCase& archiveCase : MakeAllCases()) {
        SCOPED_TRACE(archiveCase.name);
        // Starts at 0, so empty input must be refused too, and stops one short of the full size,
        // which is the valid stream.
        for (qsizetype length = 0; length < archiveCase.bytes.size(); ++length) {
            bool equal = false;
            EXPECT_THROW(archiveCase.decode(archiveCase.bytes.left(length), equal),
                         CQK2ArchiveException)
                << "prefix " << length;
        }
    }
}

// A flipped byte either is refused as corrupt or gives an object that is
// itself sound: it writes and reads back unchanged. Any other exception, or a
// crash under the sanitizers, fails.
TEST(ArchiveRoundTrip, SingleByteCorruptionIsRefusedOrGivesASoundObject) {
    for (const ArchiveCase& archiveCase : MakeAllCases()) {
        SCOPED_TRACE(archiveCase.name);
        for (qsizetype at = 0; at < archiveCase.bytes.size(); ++at) {
            QByteArray damaged = archiveCase.bytes;
            // Flipping all eight bits always changes the byte: 0x00 becomes 0xFF and 0x01 becomes
            // 0xFE. QByteArray shares its data until it is written to, and the non-const index
            // detaches this copy, so the fixture's bytes stay whole for the next round.
            damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
            bool equal = false;
            QByteArray written;
            try {
                // The comparison result is ignored, because a damaged stream that still reads may
                // well give an object that differs from the fixture.
                written = archiveCase.decode(damaged, equal);
            } catch (const CQK2ArchiveException&) {
                continue;
            }
            QByteArray rewritten;
            // The bytes written from the accepted object are the new reference, not the damaged
            // ones: what is demanded is that the object can be saved and opened again with the
            // same result.
            EXPECT_NO_THROW(rewritten = archiveCase.decode(written, equal)) << "byte " << at;
            EXPECT_EQ(rewritten, written) << "byte " << at;
        }
    }
}

namespace {

// A feature of kind with default base values; the caller writes the
// attribute items when attributed, then the payload.
void WriteFeatureHead(DocumentWriter& writer, FeatureType kind, bool attributed = false) {
    // Order and widths have to match what ReadFeature expects. The head takes 2 + 4 + 4 + 2 + 4 +
    // 2 + 2 + 8 + 4 + 1 = 33 bytes, which is also the smallest size of a region member in the
    // allocation test. A change to the stored base fields must be carried over to both places.
    writer.WriteUInt16(static_cast<std::uint16_t>(kind));
    writer.WriteInt32(1);
    writer.WriteInt32(5);
    writer.WriteInt16(0);
    writer.WriteUInt32(0);
    writer.WriteInt16(0);
    writer.WriteInt16(0);
    writer.WriteDouble(0.0);
    writer.WriteInt32(2);
    writer.WriteBool(attributed);
}

// The feature itself is dropped; what counts is whether reading throws. Missing and surplus bytes
// give the same exception as a bad value, so a hand-written payload must have the exact layout of
// its kind before a refusal proves anything about the value.
void ReadFeatureFrom(const QByteArray& bytes) {
    DocumentReader reader(bytes);
    reader.ReadFeature();
    reader.ExpectEnd();
}

}  // namespace

// The payloads are complete, with the right fields in the right order, and are wrong only in what
// the values mean. Where a setter turns a value down, the reader must pass that on as corruption
// instead of keeping a half-filled feature.
TEST(ArchiveReader, PayloadsTheSettersRefuseAreCorrupt) {
    const auto point = [](DocumentWriter& w, double x, double y) { w.WritePoint(TqGePnt2d(x, y)); };
    struct Case {
        const char* name;
        FeatureType kind;
        std::function<void(DocumentWriter&)> payload;
    };
    // The payload functions capture point by reference, so they may only run while this test's
    // scope is alive, as they do in the loop below.
    const std::vector<Case> cases = {
        {"line ends closer than 1e-7", kFeatureLine,
         [&](DocumentWriter& w) {
             // The ends lie 1e-8 apart, a tenth of the smallest length a line may have. They are
             // different numbers, so a plain test for equal points would let them through.
             point(w, 1.0, 1.0);
             point(w, 1.0, 1.0 + 1e-8);
         }},
        {"polyline of one vertex", kFeaturePolyline,
         [&](DocumentWriter& w) {
             // The count agrees with the single vertex that follows, so the refusal comes from the
             // polyline being too short and not from a lack of bytes.
             w.WriteCount(1);
             point(w, 1.0, 1.0);
         }},
        {"marker type 10", kFeaturePointMarker,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             // The marker fixture above reads back with type 9, so 10 is the first value past the
             // accepted range.
             w.WriteInt32(10);
             w.WriteDouble(1.0);
             w.WriteDouble(0.0);
             w.WriteBool(false);
         }},
        {"circle radius 0", kFeatureCircle,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             w.WriteDouble(0.0);
         }},
        {"circle radius 1e15", kFeatureCircle,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             // The value is finite and positive, so neither the check for finite numbers nor the
             // one for a zero radius catches it; only an upper limit does.
             w.WriteDouble(1e15);
         }},
        {"arc without a sweep", kFeatureArc,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             w.WriteDouble(1.0);
             // 90 and 450 differ as numbers but are a full turn apart, so the arc starts and ends
             // in the same direction. The test for an empty sweep has to reduce the angles first.
             w.WriteDouble(90.0);
             w.WriteDouble(450.0);
             w.WriteInt32(kArcCounterClockwise);
         }},
        {"arc direction 2", kFeatureArc,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             w.WriteDouble(1.0);
             w.WriteDouble(0.0);
             w.WriteDouble(90.0);
             w.WriteInt32(2);
         }},
        {"ellipse minor radius negative", kFeatureEllipse,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             w.WriteDouble(2.0);
             w.WriteDouble(-1.0);
             w.WriteDouble(0.0);
         }},
        {"B-spline knots not fitting the points", kFeatureBSplineCurve,
         [&](DocumentWriter& w) {
             // Four points of degree 3 need multiplicities that add up to 4 + 3 + 1 = 8, but the
             // three knots below give 4 + 1 + 4 = 9. With five points the same knots would fit.
             w.WriteCount(4);
             point(w, 0.0, 0.0);
             point(w, 1.0, 1.0);
             point(w, 2.0, 1.0);
             point(w, 3.0, 0.0);
             w.WriteInt32(3);
             w.WriteBool(false);
             w.WriteCount(3);
             for (const auto& [knot, multiplicity] : {std::pair{0.0, 4}, {0.5, 1}, {1.0, 4}}) {
                 w.WriteDouble(knot);
                 w.WriteInt32(multiplicity);
             }
         }},
        {"B-spline degree 4", kFeatureBSplineCurve,
         [&](DocumentWriter& w) {
             w.WriteCount(2);
             point(w, 0.0, 0.0);
             point(w, 1.0, 1.0);
             // No knots are stored after this, so it cannot be the knot check that refuses the
             // curve.
             w.WriteInt32(4);
             w.WriteBool(false);
             w.WriteCount(0);
         }},
        {"infinite line without a direction", kFeatureInfiniteLine,
         [&](DocumentWriter& w) {
             point(w, 0.0, 0.0);
             w.WriteDouble(0.0);
             w.WriteDouble(0.0);
         }},
        {"layout frame without a layout", kFeatureDrawingLayout,
         [&](DocumentWriter& w) { w.WriteInt32(kNoRecord); }},
    };
    for (const Case& c : cases) {
        DocumentWriter writer;
        WriteFeatureHead(writer, c.kind);
        c.payload(writer);
        EXPECT_THROW(ReadFeatureFrom(writer.GetData()), CQK2ArchiveException) << c.name;
    }
}

TEST(ArchiveReader, CountsBeyondTheBytesLeftAndNonFiniteValuesAreCorrupt) {
    // A polyline claiming 2^31 vertices in a few bytes: refused before any
    // allocation (ASan reports an oversized one).
    DocumentWriter huge;
    WriteFeatureHead(huge, kFeaturePolyline);
    // At 16 bytes a vertex the count asks for 2^35 bytes, or 32 GiB, while the one point below
    // leaves only 16 bytes to read. The count has to be held against the bytes left before it is
    // used for anything.
    huge.WriteUInt32(0x80000000u);
    huge.WritePoint(TqGePnt2d(0.0, 0.0));
    EXPECT_THROW(ReadFeatureFrom(huge.GetData()), CQK2ArchiveException);

    DocumentWriter text;
    // One more than the longest string allowed, with no characters after it. The length must be
    // refused by itself, before room for the text is made.
    text.WriteUInt32(DocumentReader::kMaxStringUnits + 1);
    DocumentReader textReader(text.GetData());
    EXPECT_THROW(textReader.ReadString(), CQK2ArchiveException);

    DocumentWriter circle;
    WriteFeatureHead(circle, kFeatureCircle);
    circle.WritePoint(TqGePnt2d(0.0, 0.0));
    // NaN makes every ordered comparison false, so a check such as "radius below the minimum" does
    // not catch it. Numbers have to be tested for being finite as well.
    circle.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(ReadFeatureFrom(circle.GetData()), CQK2ArchiveException);
}

TEST(ArchiveReader, NumbersOutsideTheModelAreCorruptWhereverTheyStand) {
    // The same number as a coordinate and as a radius, which the circle's
    // setter would otherwise take.
    // The bad number's bits as they stand: the writer itself writes no
    // subnormal.
    const auto line = [](double value) {
        DocumentWriter writer;
        WriteFeatureHead(writer, kFeatureLine);
        writer.WritePoint(TqGePnt2d(0.0, 0.0));
        // The end point is written as its two coordinates, x = 5 and then the number under test as
        // y. This relies on a point being stored as two doubles, and on a double being stored just
        // like the 64-bit integer with the same bits.
        writer.WriteDouble(5.0);
        writer.WriteUInt64(std::bit_cast<std::uint64_t>(value));
        return writer.TakeData();
    };
    const auto circle = [](double value) {
        DocumentWriter writer;
        WriteFeatureHead(writer, kFeatureCircle);
        writer.WritePoint(TqGePnt2d(0.0, 0.0));
        writer.WriteUInt64(std::bit_cast<std::uint64_t>(value));
        return writer.TakeData();
    };
    for (const auto& bad : testsupport::kOutsideModelNumbers) {
        EXPECT_THROW(ReadFeatureFrom(line(bad.value)), CQK2ArchiveException) << bad.name;
        // The sign is removed because a negative radius would be refused for being negative, which
        // would say nothing about the size of the number.
        EXPECT_THROW(ReadFeatureFrom(circle(std::fabs(bad.value))), CQK2ArchiveException)
            << bad.name;
    }
    // The extent itself is still inside.
    EXPECT_NO_THROW(ReadFeatureFrom(line(TqGe::kModelExtent)));
    EXPECT_NO_THROW(ReadFeatureFrom(line(-TqGe::kModelExtent)));
}

// A subnormal, which arithmetic can leave in a feature, is written as a 0
// of its sign, so that what was saved opens again; other numbers keep
// every bit.
TEST(ArchiveWriter, SubnormalsAreWrittenAsZeroOfTheirSign) {
    // Beside the subnormals stand the nearest values that must not change: the smallest normal
    // number, a negative zero and an ordinary number. -1e-310 is subnormal because normal doubles
    // end near 2.2e-308; for floats the limit is near 1.2e-38.
    const struct {
        double written;
        double read;
    } doubles[] = {
        {std::numeric_limits<double>::denorm_min(), 0.0},
        {-1e-310, -0.0},
        {std::numeric_limits<double>::min(), std::numeric_limits<double>::min()},
        {-0.0, -0.0},
        {1234.5, 1234.5},
    };
    const struct {
        float written;
        float read;
    } floats[] = {
        {std::numeric_limits<float>::denorm_min(), 0.0f},
        {-1e-40f, -0.0f},
        {std::numeric_limits<float>::min(), std::numeric_limits<float>::min()},
    };
    // The values go into one stream without names or types between them, so the reading below must
    // ask for the same kinds in the same order: first the doubles, then the floats.
    DocumentWriter writer;
    for (const auto& c : doubles) {
        writer.WriteDouble(c.written);
    }
    for (const auto& c : floats) {
        writer.WriteFloat(c.written);
    }
    const QByteArray bytes = writer.TakeData();
    DocumentReader reader(bytes);
    for (const auto& c : doubles) {
        const double read = reader.ReadDouble();
        // Bits are compared because 0.0 == -0.0 is true, and a lost sign would otherwise go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.read))
            << c.written;
    }
    for (const auto& c : floats) {
        const float read = reader.ReadFloat();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(c.read))
            << c.written;
    }
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ArchiveReader, UnknownKindsAreCorrupt) {
    // Only the head is written. With an unknown kind there is no telling how long the payload is,
    // so a reader cannot skip such a feature and go on; it has to refuse the stream.
    for (const int kind : {0, 8, 13, 999}) {
        DocumentWriter writer;
        WriteFeatureHead(writer, static_cast<FeatureType>(kind));
        EXPECT_THROW(ReadFeatureFrom(writer.GetData()), CQK2ArchiveException) << kind;
    }
}

TEST(ArchiveReader, RegionsHoldOnlyCurvesSoTheyCannotNest) {
    // A region around one line, with the line's bytes swapped for a region's:
    // nothing the program writes, and refused however shallow.
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    Region2dFeature region;
    // The line is a local object that the test goes on using, so unlike the unique_ptr form in
    // MakeRegion this call does not hand it over.
    region.AddFeature(&line);
    Region2dFeature inner;
    // The refusal leaves inner empty. It is still a complete region when written, which is what
    // the splice below needs.
    EXPECT_EQ(inner.AddFeature(&region), -1) << "a region is no boundary curve";
    const auto bytesOf = [](const Feature2dBase& feature) {
        DocumentWriter writer;
        writer.WriteFeature(feature);
        return writer.TakeData();
    };
    const QByteArray outer = bytesOf(region);
    // Makes sure the outer bytes are valid before they are altered, so the refusal below can only
    // come from the swapped member.
    EXPECT_NO_THROW(ReadFeatureFrom(outer));
    // A member is stored with the same framing as a feature on its own, and the line is the last
    // thing in the region. Cutting its length off the end leaves the region's head, its display
    // value and the member count of 1, and the appended inner region then takes the place of that
    // one member.
    const QByteArray nested = outer.left(outer.size() - bytesOf(line).size()) + bytesOf(inner);
    EXPECT_THROW(ReadFeatureFrom(nested), CQK2ArchiveException);
}

namespace {

// One layer as it stands in the stream. A parentId of -1 puts it at the top level.
struct LayerEntry {
    RecordId id;
    RecordId parentId;
    bool isGroup;
};

// Writes the table's stored form directly from the entries, in the order given and with no checks,
// so that it can hold trees that AddLayer could not build. colorNo is used for each set of values
// in the stream.
QByteArray WriteLayers(const std::vector<LayerEntry>& entries, std::int16_t colorNo = 1) {
    DocumentWriter writer;
    const auto values = [&](const QString& name) {
        writer.WriteString(name);
        writer.WriteInt32(LayerFeature::kDefaultStateFlags);
        writer.WriteInt16(colorNo);
        writer.WriteInt16(1);
        writer.WriteInt16(1);
    };
    // The stream opens with one set of values that belongs to no listed layer and so has no id,
    // parent or group flag.
    values(QString());
    writer.WriteCount(entries.size());
    // With an empty name an entry takes 4 + 4 + 1 bytes for its ids and flag and 4 + 4 + 2 + 2 + 2
    // for its values, 23 in all. The allocation test uses that number as the smallest size of a
    // layer.
    for (const LayerEntry& entry : entries) {
        writer.WriteInt32(entry.id);
        writer.WriteInt32(entry.parentId);
        writer.WriteBool(entry.isGroup);
        values(QStringLiteral("L%1").arg(entry.id));
    }
    return writer.TakeData();
}

void ReadLayers(const QByteArray& bytes) {
    LayerFeatureTable table;
    DocumentReader reader(bytes);
    table.Read(reader);
    reader.ExpectEnd();
}

}  // namespace

TEST(ArchiveReader, LayerTreesMustBeSound) {
    // A group and its child in the right order must pass, which shows that the layout written by
    // WriteLayers is the one the table reads.
    EXPECT_NO_THROW(ReadLayers(WriteLayers({{3, -1, true}, {4, 3, false}})));
    // The entry with the parent after its child holds the same two layers as the accepted tree,
    // only swapped. As a parent has to stand earlier in the stream, a layer that names itself is
    // refused too, and no longer cycle can be stored either.
    const std::vector<std::pair<const char*, std::vector<LayerEntry>>> broken = {
        {"id 0", {{0, -1, false}}},
        {"repeated id", {{3, -1, false}, {3, -1, false}}},
        {"unknown parent", {{4, 9, false}}},
        {"parent read after its child", {{4, 3, false}, {3, -1, true}}},
        {"parent that is no group", {{3, -1, false}, {4, 3, false}}},
        {"own parent", {{3, 3, true}}},
    };
    for (const auto& [name, entries] : broken) {
        EXPECT_THROW(ReadLayers(WriteLayers(entries)), CQK2ArchiveException) << name;
    }
    // Colour number 0 tells a feature to take the colour of its layer. A layer has no layer to
    // ask, so the value is refused here although features may hold it.
    EXPECT_THROW(ReadLayers(WriteLayers({{3, -1, false}}, 0)), CQK2ArchiveException)
        << "a layer by layer";
}

TEST(ArchiveReader, AFailedReadKeepsTheObject) {
    const LayerFeatureTable tree = MakeLayerTree();
    LayerFeatureTable table = tree;
    // The first layer is sound and only the second is wrong, so the failure comes when part of the
    // data has already been read. A reader that filled the table in place would by then have lost
    // the old tree.
    const QByteArray broken = WriteLayers({{3, -1, false}, {4, 3, false}});
    DocumentReader reader(broken);
    EXPECT_THROW(table.Read(reader), CQK2ArchiveException);
    EXPECT_EQ(table, tree);
}

TEST(ArchiveReader, StyleNamesMustBeUniqueAndTheCurrentOneMustResolve) {
    // Each name is followed by the same default setting, so names and the current name are the
    // only things that vary between the streams.
    const auto write = [](const QStringList& names, const QString& current) {
        DocumentWriter writer;
        writer.WriteCount(static_cast<std::size_t>(names.size()));
        const GeneralFeatureSetting setting;
        for (const QString& name : names) {
            writer.WriteString(name);
            setting.Write(writer);
        }
        writer.WriteString(current);
        return writer.TakeData();
    };
    const auto read = [](const QByteArray& bytes) {
        GeneralFeatureSettingStyles styles;
        DocumentReader reader(bytes);
        styles.Read(reader);
        reader.ExpectEnd();
        return styles;
    };
    // The valid stream comes first, to show that the layout is right and that the current name is
    // restored along with the styles.
    EXPECT_EQ(read(write({"A", "B"}, "B")).GetCurrentSettingStyleName(), QStringLiteral("B"));
    EXPECT_THROW(read(write({"A", "a"}, "")), CQK2ArchiveException);
    EXPECT_THROW(read(write({"A", ""}, "")), CQK2ArchiveException);
    EXPECT_THROW(read(write({"A"}, "C")), CQK2ArchiveException);
}

TEST(ArchiveWriter, DrawingTableTabsAreLeftOut) {
    DrawViewInfo views;
    views.AddViewInfo(kViewTypePaper, 10);
    views.AddViewInfo(kViewTypeDrawingTable, kNoRecord);
    views.AddViewInfo(kViewTypePartDrawing, 20);
    // Before writing, tab 2 is the part drawing. Once the drawing table at index 1 is left out,
    // the same tab stands at index 1, so the current index has to be shifted from 2 to 1 or it
    // would point past the end of the two tabs left.
    views.SetCurrentIndex(2);
    DocumentWriter writer;
    views.Write(writer);
    DrawViewInfo read;
    DocumentReader reader(writer.GetData());
    read.Read(reader);
    // An assertion that ends the test, since the checks below look at index 1, which exists only
    // if two tabs were read.
    ASSERT_EQ(read.GetViewInfoCount(), 2);
    EXPECT_EQ(read.GetViewType(1), kViewTypePartDrawing);
    EXPECT_EQ(read.GetCurrentIndex(), 1);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer through this macro, Clang through __has_feature. The latter is
// called in a nested #if because a preprocessor that does not know it could not parse the call,
// even behind a defined() test on the same line.
#define KESTRAD_ALLOCATOR_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAD_ALLOCATOR_HOOKS 1
#endif
#endif

// The test build runs under AddressSanitizer, whose allocator reports every
// allocation (malloc and operator new alike) to these hooks.
#ifdef KESTRAD_ALLOCATOR_HOOKS

extern "C" {
// Declared by hand, so the signatures have to agree with the sanitizer runtime that is linked in.
// A result of 0 means that the hooks were not installed.
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

// The hooks stay installed for the rest of the process, so this switch decides which allocations
// count. Outside PeakAllocation they return without touching the totals.
std::atomic<bool> g_counting{false};
// Bytes allocated less bytes freed since counting began. It is signed because a block from before
// that time may be freed during the run, which can take the total below zero.
std::atomic<std::int64_t> g_live{0};
// The highest g_live seen in the run. It starts at 0 and is only ever raised during it.
std::atomic<std::int64_t> g_peak{0};

// Runs inside the allocator, so it must not allocate memory itself, which would call it again. It
// works with the atomics alone for that reason.
void CountMalloc(const volatile void*, size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) {
        return;
    }
    // fetch_add returns the total from before the addition, so the size is added once more: with
    // 100 bytes held and 28 requested, live is 128.
    const std::int64_t live =
        g_live.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    // Another thread may raise the peak between the load and the exchange. A failed exchange puts
    // the current peak into the local variable, so the loop either stores its own value or stops
    // once the peak is at least as high.
    std::int64_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

// The hook gets a pointer and no size, so it asks the allocator for the size. Freeing a null
// pointer releases nothing and is left out of the count.
void CountFree(const volatile void* p) {
    if (p != nullptr && g_counting.load(std::memory_order_relaxed)) {
        g_live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)));
    }
}

// The most memory held at once while run runs, beyond what was held before.
std::int64_t PeakAllocation(const std::function<void()>& run) {
    // Installed once per process through the static initialiser. Adding the same hooks again on a
    // later call would count each allocation twice.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree) != 0;
    EXPECT_TRUE(installed);
    // The totals are reset before counting starts, so they hold nothing from an earlier run. run
    // must catch what it expects to be thrown: an exception leaving it would skip the line that
    // stops the counting.
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_peak;
}

}  // namespace

// A count as large as the bytes left allow, followed by bytes that fail the
// first element: the reader gives up having allocated next to nothing, not
// having made room for every promised element first (objects in memory are
// several times their smallest stored form, so that room would be many times
// the stream). A stream length beyond the bytes there are is refused before
// any buffer is made.
TEST(ArchiveReader, StoredCountsAndLengthsAllocateNothingAhead) {
    // 1 MiB of filler behind each stored count. The limit checked at the end is a sixteenth of it,
    // 64 KiB.
    constexpr std::size_t kFiller = 1 << 20;
    // The count the bytes left allow, then bytes no element reads from.
    const auto counted = [](const QByteArray& head, std::size_t minElementBytes) -> QByteArray {
        // The count is the largest that a check against the bytes left can accept: at 16 bytes an
        // element it is 1048576 / 16 = 65536. The reader must thus go on to the first element,
        // where the 0xFF bytes fail: they read as NaN in a double, as -1 in an id and as
        // 4294967295 in a length.
        DocumentWriter count;
        count.WriteCount(kFiller / minElementBytes);
        return head + count.GetData() + QByteArray(kFiller, '\xFF');
    };
    // What an object writes for an empty list, up to the list's count.
    const auto upToCount = [](const std::function<void(DocumentWriter&)>& write, qsizetype tail) {
        // tail is the number of bytes an empty object writes from the list's count to its end, the
        // count's own 4 bytes included. It must be kept in step with the stored form: if it is
        // wrong, the count added by counted() lands on some other field.
        DocumentWriter writer;
        write(writer);
        QByteArray bytes = writer.TakeData();
        bytes.chop(tail);
        return bytes;
    };
    const auto feature = [](FeatureType kind, bool attributed,
                            const std::function<void(DocumentWriter&)>& payload) {
        DocumentWriter writer;
        WriteFeatureHead(writer, kind, attributed);
        payload(writer);
        return writer.TakeData();
    };
    const auto readFeature = [](const QByteArray& bytes) { ReadFeatureFrom(bytes); };
    // Takes a function that makes the object, so each read starts with a new one. ExpectEnd is not
    // called, because the read is expected to throw at the first element and never to reach the
    // end.
    const auto readObject = [](auto make) {
        return [make](const QByteArray& bytes) {
            DocumentReader reader(bytes);
            auto object = make();
            object.Read(reader);
        };
    };
    struct Case {
        const char* what;
        // Built together with the table of cases, before counting starts, so the filler itself is
        // not part of the measured peak.
        QByteArray bytes;
        std::function<void(const QByteArray&)> read;
    };
    const std::vector<Case> cases = {
        {"part layouts of a paper",
         // The layout count, the empty order and the paper's own values end
         // a paper without layouts.
         counted(upToCount(
                     [](DocumentWriter& w) {
                         Paper2dFeature paper;
                         paper.SetDrawingID(1);
                         paper.Write(w);
                     },
                     4 + 4 + 32),
                 83),
         readObject([] { return Paper2dFeature(); })},
        {"layers",
         counted(upToCount([](DocumentWriter& w) { LayerFeatureTable().Write(w); }, 4), 23),
         readObject([] { return LayerFeatureTable(); })},
        {"setting styles", counted(QByteArray(), 5),
         readObject([] { return GeneralFeatureSettingStyles(); })},
        {"attribute conditions of the selection filter",
         counted(upToCount([](DocumentWriter& w) { SelectionFilter().Write(w); }, 4), 8),
         readObject([] { return SelectionFilter(); })},
        {"tabs", counted(QByteArray(), 8), readObject([] { return DrawViewInfo(); })},
        {"polyline vertices", counted(feature(kFeaturePolyline, false, [](DocumentWriter&) {}), 16),
         readFeature},
        {"B-spline knots",
         counted(feature(kFeatureBSplineCurve, false,
                         [](DocumentWriter& w) {
                             // A complete start of a spline, four points and degree 3, so reading
                             // gets as far as the knots. A stored knot is a double and a 32-bit
                             // multiplicity, which makes the 12 bytes given as the smallest
                             // element.
                             w.WritePoints(TqArrayOfGePnt2d({{0, 0}, {1, 2}, {3, 2}, {4, 0}}));
                             w.WriteInt32(3);
                             w.WriteBool(false);
                         }),
                 12),
         readFeature},
        {"attribute items of a feature",
         counted(feature(kFeatureLine, true, [](DocumentWriter&) {}), 16), readFeature},
        {"members of a region",
         counted(feature(kFeatureRegion, false, [](DocumentWriter& w) { w.WriteInt32(0); }), 33),
         readFeature},
        {"a document section longer than the stream",
         []() -> QByteArray {
             // Writes the start of a whole document by hand: the magic number, the format version,
             // an empty byte block and then the head of the first section. These parts have to be
             // valid for the reader to get as far as the section length.
             DocumentWriter w;
             w.WriteUInt32(ArchiveTags::kMagic);
             w.WriteUInt32(ArchiveTags::kCurrentFormatVersion);
             w.WriteBytes(QByteArray());
             w.WriteUInt32(ArchiveTags::kDocumentValues);
             // The section claims 2^40 bytes, 1 TiB, while 1 MiB follows.
             w.WriteUInt64(std::uint64_t{1} << 40);
             return w.TakeData() + QByteArray(kFiller, '\xFF');
         }(),
         [](const QByteArray& bytes) {
             // QBuffer shares the byte array's data instead of copying it. This matters because
             // reading happens while allocations are counted, and a copy of the filler alone would
             // be sixteen times the limit.
             QBuffer buffer;
             buffer.setData(bytes);
             buffer.open(QIODevice::ReadOnly);
             QDataStream stream(&buffer);
             Draw2dDocument document;
             DrawViewInfo views;
             QString message;
             document.LoadFromArchive(stream, views, message);
         }},
    };
    for (const Case& c : cases) {
        bool refused = false;
        const std::int64_t peak = PeakAllocation([&] {
            // The exception is caught inside the measured function, so PeakAllocation can switch
            // counting off again, and memory held while the exception is on its way still counts.
            try {
                c.read(c.bytes);
            } catch (const CQK2ArchiveException&) {
                refused = true;
            }
        });
        // Both checks are needed: a reader that took the filler as valid could also stay under the
        // limit, and one that refused it could have reserved the room first.
        EXPECT_TRUE(refused) << c.what;
        // The limit is 1048576 / 16 = 65536 bytes. Reserving the promised 65536 vertices at 16
        // bytes each would take 1 MiB, so making room ahead is far over the limit, while the
        // reader's small working buffers and the exception fit under it.
        EXPECT_LT(peak, static_cast<std::int64_t>(kFiller / 16)) << c.what;
    }
}

#endif  // KESTRAD_ALLOCATOR_HOOKS
