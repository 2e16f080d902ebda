/*
 * Checks how a Draw2dDocument is saved to a byte stream and read back: equal documents, identical
 * bytes, refusals by cause and repairs told in a message. Most tests turn a document into bytes
 * with Save, exchange or damage a section found by FindSection, and read the result through Load,
 * LoadCause or LoadAndSave. Sections that are costly or impossible to build through the model are
 * written with DocumentWriter against the ids LayoutDocument fixes. Such sections must match the
 * field order the reader expects, so a change of the format has to be followed here.
 */
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/ArcDimension2dFeature.h"
#include "core/vivoru/features/Arrow2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/io/ArchiveTags.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "tests/support/OutsideModelNumbers.h"

#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// With format 0 the stream gets the file version that follows from the document's product version.
// Another value asks for an older one, with the major number in the upper 16 bits and the minor in
// the lower, as the version test does.
QByteArray Save(Draw2dDocument& document, const DrawViewInfo& views, std::uint32_t format = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    document.SaveToArchive(stream, views, format);
    return bytes;
}

// Lets CQK2ArchiveException pass through to the caller, so a test can check the cause or that
// nothing was changed. The views and the repair message come back through the references.
void Load(Draw2dDocument& document, const QByteArray& bytes, DrawViewInfo& views,
          QString& message) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    document.LoadFromArchive(stream, views, message);
}

// Returns -1 when the stream loads and the exception's cause otherwise; the sweeps rely on causes
// being 0 or more. Another type of exception is not caught here and fails the test that called.
int LoadCause(const QByteArray& bytes) {
    Draw2dDocument document;
    DrawViewInfo views;
    QString message;
    try {
        Load(document, bytes, views, message);
    } catch (const CQK2ArchiveException& e) {
        return e.GetCause();
    }
    return -1;
}

// Takes the feature by value, so the layer is set on a copy. The caller's object keeps its own
// layer and can be used again, as polyline, ellipse and line are further down in BuildDocument.
template <typename T>
void Add(Draw2dDocument& document, T feature, RecordId layer, RecordId drawing) {
    feature.SetLayerID(layer);
    document.AddFeature(&feature, drawing, 1);
}

// A document with every stored kind, layers, two drawings with a layout, a
// deleted record, changed settings, styles, view slots, filter and plot values.
void BuildDocument(Draw2dDocument& document, DrawViewInfo& views) {
    // Two documents built by this function have to be equal, because the failed-load test compares
    // one with the other. Nothing that differs from call to call, such as a time or a random
    // number, may go in here.
    const RecordId group = document.AddLayerGroup(QStringLiteral("Structure"));
    const RecordId walls = document.AddLayer(QStringLiteral("Walls"), group);
    const RecordId notes = document.AddLayer(QStringLiteral("Notes"));
    document.SetCurrentLayerID(walls);
    // A new document already has one drawing, the paper at index 0, so just the part drawing needs
    // adding.
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Detail A"));

    PointMarker2dFeature marker(TqGePnt2d(1.5, -2.0));
    marker.SetMarkerType(3);
    Add(document, marker, walls, paper);
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(100, 50));
    line.SetColorNo(-1);
    line.SetColor(0x00FF8040u);
    FeatureAttribute attribute;
    attribute.AddAttribute(QStringLiteral("Tag"), QStringLiteral("W-1"));
    line.SetAttribute(attribute);
    Add(document, line, walls, paper);
    Polyline2dFeature polyline;
    // Closed by repeating the first point, because this polyline also serves below as the outer
    // boundary of the hatches.
    polyline.SetPointArray({{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}});
    Add(document, polyline, notes, paper);
    Add(document, Circle2dFeature(TqGePnt2d(3, 4), 0.75), walls, part);
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(4, -1));
    arc.SetRadius(2.5);
    // The end angle is smaller than the start, so the stored arc runs across 0 degrees.
    arc.SetAngle(300, 45);
    Add(document, arc, walls, part);
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(TqGePnt2d(-7, 2));
    ellipse.SetRadius(2, 5);
    Add(document, ellipse, notes, part);
    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetCenterPoint(TqGePnt2d(1, 1));
    ellipseArc.SetRadius(4, 1.5);
    ellipseArc.SetStartEndAngle(10, 200);
    Add(document, ellipseArc, notes, part);
    BSplineCurve2dFeature spline;
    spline.SetPointArray({{0, 0}, {1, 2}, {3, 2.5}, {4, 0}});
    spline.SetDegree(3);
    Add(document, spline, walls, paper);
    Add(document, InfiniteLine2dFeature(TqGePnt2d(2, 3), TqGeDir2d(3, 4)), walls, paper);
    Add(document, SemiInfiniteLine2dFeature(TqGePnt2d(-2, 0.5), TqGeDir2d(-1, 1)), walls, paper);
    Image2dFeature image;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    image.SetImage(picture);
    image.SetPoint(TqGePnt2d(20, 10));
    image.SetAlignment(4);
    image.SetWidth(8);
    image.SetHeight(6);
    image.SetAngle(15);
    image.SetMirrored(true);
    image.SetContrast(0.6f);
    Add(document, image, notes, paper);
    Line2dFeature gone;
    gone.SetPoint(TqGePnt2d(9, 9), TqGePnt2d(8, 8));
    gone.SetLayerID(walls);
    // Added and deleted at once, so the document to be saved has a used-up record id and a
    // deletion in its undo history.
    document.DeleteFeature(document.AddFeature(&gone, paper, 1));

    PartDrawingLayout layout;
    layout.SetPaperID(paper);
    layout.SetDrawingID(part);
    layout.SetOrigin(TqGePnt2d(120, 80));
    layout.SetScale(1, 2, 0, 1, 2);
    layout.SetAngle(30);
    document.AddPartLayout(layout);

    LineHatchPattern brick;
    brick.SetPatternName(QStringLiteral("Brick"));
    LineHatchPatternLineItem course;
    course.SetAngle(0.0);
    course.SetSpace(4.0);
    brick.AddLineItem(course);
    course.SetAngle(90.0);
    // The second item differs from the first in angle, spacing, point and colour, so a value lost
    // or swapped between the items would show up in the comparison.
    course.SetSpace(0.0);
    course.SetPoint(TqGePnt2d(2.0, 0.0));
    course.SetColorNo(5);
    brick.AddLineItem(course);
    const RecordId brickId = document.AddHatchPattern(brick);
    ShapeHatchPattern stars;
    stars.SetPatternName(QStringLiteral("Stars"));
    stars.SetSpace1(5.0);
    stars.SetAngle(15.0, 75.0);
    stars.AddFeature(Circle2dFeature(TqGePnt2d(0.5, 0.5), 0.25));
    stars.AddFeature(line);
    const RecordId starsId = document.AddHatchPattern(stars);
    // Hatches of every type, one with an island, one bounded by an ellipse.
    Region2dFeature square;
    square.AddFeature(&polyline);
    Region2dFeature round;
    round.AddFeature(std::make_unique<Circle2dFeature>(TqGePnt2d(2, 1.5), 0.5));
    Region2dFeature oval;
    oval.AddFeature(&ellipse);
    // The four passes give hatch types 0, 1, 2 and 2. The first has the island and a transparency,
    // the second pattern type 39, the third the line pattern, and the last the shape pattern,
    // bounded by the ellipse and placed on the part drawing.
    for (int type = 0; type < 4; ++type) {
        Hatch2dFeature fill;
        fill.SetOuterRegion(type == 3 ? oval : square);
        fill.SetHatchType(std::min(type, 2));
        fill.SetPatternType(type == 1 ? 39 : 0);
        if (type == 0) {
            fill.AddInnerRegions(round);
            fill.SetTransparency(0.5f);
        }
        if (type >= 2) {
            fill.SetPatternID(static_cast<int>(type == 2 ? brickId : starsId));
            fill.GetUserDefinedHatchFormat()->SetPatternAngle(30.0);
            fill.SetRegionDisplayMode(1);
        }
        fill.SetLayerID(notes);
        EXPECT_NE(document.AddFeature(&fill, type == 3 ? part : paper, 1), kNoRecord) << type;
    }
    HatchSetting hatch;
    // The document's own hatch setting names the pattern by id, so the reader has to match
    // settings against patterns as well as hatches.
    hatch.SetHatchType(2);
    hatch.SetPatternID(brickId);
    document.SetFeatureSetting(hatch);

    // One of every annotation kind, as the creators make them.
    const auto addNote = [&](std::unique_ptr<Feature2dBase> feature, RecordId drawing) {
        // A failed ASSERT leaves just this lambda, so one creator returning null does not keep the
        // other annotations from being added.
        ASSERT_NE(feature, nullptr);
        feature->SetLayerID(notes);
        EXPECT_NE(document.AddFeature(feature.get(), drawing, 1), kNoRecord)
            << feature->GetFeatureType();
    };
    // The line break and the characters beyond ASCII are there to show that strings come back
    // exactly as they were stored.
    addNote(FeatureCreator::CreateTextFeature(QStringLiteral("Note\r\n注記"), TqGePnt2d(10, 40),
                                              15.0, nullptr),
            paper);
    Arrow2dFeature arrow;
    arrow.SetPoint(TqGePnt2d(30, 40));
    arrow.SetArrowType(6);
    addNote(arrow.Clone(), paper);
    addNote(
        FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("A"),
                                          {{40, 40}, {45, 45}, {50, 45}}, 0, TqGePnt2d(), nullptr),
        paper);
    addNote(FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("1"), {{60, 40}, {65, 45}},
                                                 nullptr),
            paper);
    addNote(FeatureCreator::CreateLinearDimensionFeature({0, 0}, {100, 0}, 10, 270, 0, 0, QString(),
                                                         0, {}, 0, nullptr, 1, 0),
            paper);
    // Measures the line from (0, 0) to (100, 50): its direction is atan2(50, 100) = 26.565
    // degrees, and 116.565 is the perpendicular.
    addNote(FeatureCreator::CreateLinearDimensionFeature({0, 0}, {100, 50}, 8, 116.56505117707799,
                                                         26.56505117707799, 1, QStringLiteral("L"),
                                                         0, {}, 1, nullptr, 1, 0),
            paper);
    // This and the diameter dimension after it measure the circle added above at (3, 4) with
    // radius 0.75, whose outermost points in x are 2.25 and 3.75.
    addNote(FeatureCreator::CreateRadiusDimensionFeature({3.75, 4}, {3, 4}, 0, QString(), 0, {},
                                                         nullptr, 0),
            part);
    addNote(FeatureCreator::CreateDiameterDimensionFeature({2.25, 4}, {3.75, 4}, 0, QString(), 0,
                                                           {}, nullptr, 0),
            part);
    addNote(FeatureCreator::CreateAngularDimensionFeature({0, 0}, {10, 0}, {5, 5}, 6, 0, QString(),
                                                          0, {}, nullptr, 0),
            paper);
    addNote(FeatureCreator::CreateArcDimensionFeature({4, -1}, 2.5, 300, 45, 1, 0, QString(), 0, {},
                                                      nullptr, 0),
            part);
    addNote(FeatureCreator::CreateToleranceFeature(nullptr, QStringLiteral("\\u\\|0.1\\|A"),
                                                   {70, 10}, nullptr),
            paper);

    // Two component definitions, the second using the first, placed on both drawings.
    DrawComponent2dFeatureDefine bolt;
    bolt.SetComponentName(QStringLiteral("Bolt"));
    FeatureAttribute sizes;
    sizes.AddAttribute(QStringLiteral("Size"), QString(), 1);
    bolt.SetAttribute(sizes);
    Line2dFeature shaft;
    shaft.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    shaft.SetLayerID(walls);
    bolt.AddComponentFeature(shaft);
    Circle2dFeature head(TqGePnt2d(0, 0), 2.0);
    head.SetLayerID(notes);
    head.SetColorNo(3);
    bolt.AddComponentFeature(head);
    // The definition goes into the document first, since the placement below can name it only by
    // the id returned here.
    const RecordId boltId = document.AddDrawComponentDefine(bolt);
    DrawComponent2dFeature placedBolt;
    placedBolt.SetDrawComponentDefineID(boltId);
    placedBolt.SetOrigin(TqGePnt2d(5, 0));
    placedBolt.SetAngle(30);
    DrawComponent2dFeatureDefine pair;
    pair.SetComponentName(QStringLiteral("Pair"));
    // The bolt goes into the pair twice, first plain and then with a negative x scale and its own
    // colour. One definition thus uses the other, which makes the reader deal with nesting.
    pair.AddComponentFeature(placedBolt);
    placedBolt.SetScale(-1, 2);
    placedBolt.SetColorNo(6);
    pair.AddComponentFeature(placedBolt);
    DrawComponent2dFeature placedPair;
    placedPair.SetDrawComponentDefineID(document.AddDrawComponentDefine(pair));
    placedPair.SetOrigin(TqGePnt2d(120, 30));
    placedPair.SetColorNo(4);
    FeatureAttribute size;
    size.AddAttribute(QStringLiteral("Size"), QStringLiteral("M8"));
    placedPair.SetDrawComponentAttribute(size);
    EXPECT_GT(document.AddFeature(&placedPair, paper, 1), 0);
    placedBolt.SetLayerID(walls);
    // placedBolt still has the negative scale and colour 6 from its second use in the pair. With
    // the pair on the paper, this makes two components placed on drawings, the number the
    // component test counts.
    EXPECT_GT(document.AddFeature(&placedBolt, part, 1), 0);

    TextSetting text;
    text.SetFontName(QStringLiteral("Sans"));
    document.SetFeatureSetting(text);
    TextSettingStyles styles;
    styles.SetSettingStyle(QStringLiteral("Titles"), &text);
    document.SetFeatureSettingStyles(styles);
    document.SetCurrentColorNo(7);
    document.SetViewControlSetting(2, ViewControlSetting(2, TqGePnt2d(5, 6), 1.5, paper, -1));
    document.SetViewControlSettingCurrentIndex(2);
    SelectionFilter filter;
    filter.SetSelectionFilterMode(1);
    document.SetSelectionFilter(filter);
    PlotSetting plot;
    plot.SetScale(0.5);
    document.SetPlotSetting(plot);
    document.SetLengthUnitFormatType(2);

    // The tabs are kept outside the document and handed to Save beside it. The current one is
    // index 1, the part drawing, so it differs from the first tab.
    views.AddViewInfo(kViewTypePaper, paper);
    views.AddViewInfo(kViewTypePartDrawing, part);
    views.SetCurrentIndex(1);
}

// The smallest document: what the sweeps load thousands of times.
QByteArray SmallDocument() {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    line.SetLayerID(layer);
    document.AddFeature(&line);
    return Save(document, DrawViewInfo());
}

// Where the section tag starts in a saved stream (its header), and its
// payload's length; -1 when the stream has none.
qsizetype FindSection(const QByteArray& bytes, std::uint32_t tag, qsizetype& length) {
    // The stream starts with 8 fixed bytes, followed by a 4-byte length and a block of that many
    // bytes. With a block of 20 bytes the first section begins at 8 + 4 + 20 = 32. All these
    // numbers are little-endian.
    qsizetype at = 8;
    at += 4 + qFromLittleEndian<quint32>(bytes.constData() + at);
    // A section header takes 12 bytes: the tag in 4 and the payload length in 8. The lengths are
    // followed as they stand, so this is meant for streams that Save or WithSection produced.
    while (at + 12 <= bytes.size()) {
        length = static_cast<qsizetype>(qFromLittleEndian<quint64>(bytes.constData() + at + 4));
        if (qFromLittleEndian<quint32>(bytes.constData() + at) == tag) {
            return at;
        }
        at += 12 + length;
    }
    // length then holds that of the last section passed, so callers have to test the result before
    // using it.
    return -1;
}

// Gives an empty array when the section is missing, which looks the same as a section with an
// empty payload.
QByteArray SectionPayload(const QByteArray& bytes, std::uint32_t tag) {
    qsizetype length = 0;
    const qsizetype at = FindSection(bytes, tag, length);
    return at < 0 ? QByteArray() : bytes.mid(at + 12, length);
}

// The stream with the payload of section tag replaced: how the tests craft
// damaged and oversized documents.
QByteArray WithSection(const QByteArray& bytes, std::uint32_t tag, const QByteArray& payload) {
    // Puts a new header with the new payload's size in front and leaves the bytes before and after
    // as they are. Going from 40 bytes of payload to 100 moves the later sections back by 60, and
    // the reader still finds them by stepping from length to length.
    qsizetype length = 0;
    const qsizetype at = FindSection(bytes, tag, length);
    if (at < 0) {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the stream goes back unchanged.
        ADD_FAILURE() << "no such section";
        return bytes;
    }
    QByteArray header(12, '\0');
    qToLittleEndian<quint32>(tag, header.data());
    qToLittleEndian<quint64>(static_cast<quint64>(payload.size()), header.data() + 4);
    return bytes.left(at) + header + payload + bytes.mid(at + 12 + length);
}

// The stored active drawing and layout ids: the last two words of the
// document values.
QByteArray WithActiveIds(const QByteArray& bytes, RecordId drawing, RecordId layout) {
    // The two ids are found by counting from the end, at size - 8 and size - 4. A field added
    // after them in the document values would make this overwrite the wrong words.
    QByteArray values = SectionPayload(bytes, ArchiveTags::kDocumentValues);
    qToLittleEndian<qint32>(drawing, values.data() + values.size() - 8);
    qToLittleEndian<qint32>(layout, values.data() + values.size() - 4);
    return WithSection(bytes, ArchiveTags::kDocumentValues, values);
}

// A paper with these layouts (its own among them), written field by field as
// the drawing section holds it: adding thousands of layouts through the
// paper would search them at every step.
void WritePaper(DocumentWriter& writer, RecordId id, const std::vector<PartDrawingLayout>& layouts,
                std::size_t records = 0) {
    // The kind is written twice: the first stands ahead of the drawing, as in WritePart, and the
    // second opens the drawing's own fields.
    writer.WriteInt32(kDrawingPaper);
    writer.WriteInt32(kDrawingPaper);
    writer.WriteInt32(id);
    writer.WriteString(QStringLiteral("Paper 1"));
    writer.WriteUInt32(kDrawingDisplayed | kDrawingEditable | kDrawingPrintable);
    writer.WriteBool(true);
    GridSetting().Write(writer);
    writer.WriteBox(TqGeBndBox2d());
    writer.WritePoint(TqGePnt2d());
    // The layouts are followed by a separate list of their ids. Both are filled in the same loop,
    // so they agree in number and order.
    writer.WriteCount(layouts.size());
    std::vector<RecordId> order;
    for (const PartDrawingLayout& layout : layouts) {
        layout.Write(writer);
        order.push_back(layout.GetLayoutID());
    }
    writer.WriteIds(order);
    writer.WriteDouble(420.0);
    writer.WriteDouble(297.0);
    writer.WriteInt32(kPaperFree);
    writer.WriteInt32(kPaperLandscape);
    writer.WriteDouble(1.0);
    // Writes just the number of records. The caller must follow with exactly that many
    // WriteFeature calls before the next drawing, or the reader takes the wrong bytes for
    // features.
    writer.WriteCount(records);
}

void WritePart(DocumentWriter& writer, RecordId id, const QString& name) {
    PartDrawing2dFeature part;
    // A part drawing has no long layout list to avoid, so its fields are written by the model
    // class itself. The zero at the end is its record count.
    part.SetDrawingID(id);
    part.SetDrawingName(name);
    writer.WriteInt32(kDrawingPart);
    part.Write(writer);
    writer.WriteCount(0);
}

// Neither id is checked, so a test can make a layout that shows a drawing which does not exist.
// The name is made from the id, so layouts with different ids have different names.
PartDrawingLayout MakeLayout(RecordId id, RecordId paper, RecordId shown) {
    PartDrawingLayout layout;
    layout.SetLayoutID(id);
    layout.SetPaperID(paper);
    layout.SetDrawingID(shown);
    layout.SetLayoutName(QStringLiteral("L%1").arg(id));
    return layout;
}

// A paper (its own layout 2), a part drawing 3 shown through layout 4 and
// the layer 5, as the crafted sections below assume.
constexpr RecordId kPaperId = 1;
// The layout through which the paper shows itself; PaperLayouts gives it the paper both as its
// owner and as the drawing shown.
constexpr RecordId kSelfLayoutId = 2;
constexpr RecordId kPartId = 3;
constexpr RecordId kLayoutId = 4;
constexpr RecordId kLayerId = 5;

QByteArray LayoutDocument() {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId layout = document.AddPartLayout(paper, part, QStringLiteral("L"));
    const RecordId layer = document.AddLayer(QStringLiteral("Walls"));
    document.SetCurrentLayerID(layer);
    // The ids follow from the order of the calls above: 1 and 2 come with the new document, then
    // 3, 4 and 5 are handed out in turn. These checks fail first if that numbering changes, before
    // the crafted sections give puzzling results.
    EXPECT_EQ(paper, kPaperId);
    EXPECT_EQ(document.GetDrawingFeatureByIndex(0)->GetSelfPartLayoutID(), kSelfLayoutId);
    EXPECT_EQ(part, kPartId);
    EXPECT_EQ(layout, kLayoutId);
    EXPECT_EQ(layer, kLayerId);
    // Activating the paper through this layout makes the part drawing the active one, so the
    // stored active ids are 3 and 4. The tests that damage those ids start from this.
    document.ActivateDrawingFeature(paper, layout, 0);
    DrawViewInfo views;
    views.AddViewInfo(kViewTypePaper, paper);
    views.AddViewInfo(kViewTypePartDrawing, part);
    views.SetCurrentIndex(1);
    return Save(document, views);
}

std::vector<PartDrawingLayout> PaperLayouts() {
    return {MakeLayout(kSelfLayoutId, kPaperId, kPaperId),
            MakeLayout(kLayoutId, kPaperId, kPartId)};
}

// The view section: the slots, the current slot and the tabs.
QByteArray ViewSection(const std::vector<ViewControlSetting>& slots, const DrawViewInfo& views) {
    DocumentWriter writer;
    // The section holds a fixed number of slots in index order, so the ones not given are written
    // as defaults with their index. If two given slots had the same index, the later would win.
    for (int i = 0; i < Draw2dDocument::kViewSlotCount; ++i) {
        ViewControlSetting slot;
        slot.SetIndex(i);
        for (const ViewControlSetting& given : slots) {
            if (given.GetIndex() == i) {
                slot = given;
            }
        }
        slot.Write(writer);
    }
    // No slot is the current one.
    writer.WriteInt32(-1);
    views.Write(writer);
    return writer.TakeData();
}

// What a load left behind: the repair message, the document saved again, and the active drawing.
// Comparing the saved bytes of two loads is a strict way to compare the repaired documents.
struct Loaded {
    QString message;
    QByteArray saved;
    RecordId activeDrawing = kNoRecord;
};

// Catches nothing, so a refused stream throws out of it; callers that expect trouble wrap it in
// ASSERT_NO_THROW.
Loaded LoadAndSave(const QByteArray& bytes) {
    Draw2dDocument document;
    DrawViewInfo views;
    Loaded loaded;
    Load(document, bytes, views, loaded.message);
    loaded.saved = Save(document, views);
    loaded.activeDrawing = document.GetActiveDrawingID();
    return loaded;
}
}  // namespace

TEST(DocumentArchiveTest, SaveLoadGivesAnEqualDocumentAndTheSameBytes) {
    Draw2dDocument document;
    DrawViewInfo views;
    BuildDocument(document, views);
    const QByteArray bytes = Save(document, views);

    Draw2dDocument loaded;
    DrawViewInfo loadedViews;
    // Starts out non-empty to show that a load without repairs clears the message it is given.
    QString message = QStringLiteral("stale");
    Load(loaded, bytes, loadedViews, message);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_TRUE(loaded.IsEqual(document));
    EXPECT_EQ(loadedViews, views);
    EXPECT_EQ(loaded.GetFeatureCount(), document.GetFeatureCount());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_FALSE(loaded.CanUndo());
    // Saving what was loaded has to give the very same bytes, which is stricter than IsEqual: a
    // changed order of records or tables would show here.
    EXPECT_EQ(Save(loaded, loadedViews), bytes);

    // New ids stay ahead of every loaded one.
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    // The id is compared with the next one of the document that was saved, so the loaded counter
    // may not fall behind and hand out an id that is in use.
    EXPECT_GE(loaded.AddFeature(&line), document.GetNextRecordID());

    // A changed document is no longer equal.
    loaded.SetCurrentColorNo(9);
    EXPECT_FALSE(loaded.IsEqual(document));
}

TEST(DocumentArchiveTest, ForeignNewerAndDamagedStreamsGiveTheirCause) {
    const QByteArray bytes = SmallDocument();
    // The undamaged stream has to load first; otherwise the refusals below would prove nothing.
    EXPECT_EQ(LoadCause(bytes), -1);
    EXPECT_EQ(LoadCause(QByteArray()), CQK2ArchiveException::kNotDocument);
    EXPECT_EQ(LoadCause(QByteArrayLiteral("PK\x03\x04 not a drawing")),
              CQK2ArchiveException::kNotDocument);

    QByteArray newer = bytes;
    // Byte 4 is the lowest byte of the little-endian format number that follows the first four
    // bytes, so raising it by one makes the next format.
    newer[4] = static_cast<char>(ArchiveTags::kCurrentFormatVersion + 1);
    EXPECT_EQ(LoadCause(newer), CQK2ArchiveException::kNewerVersion);

    // A section this version does not know is skipped by its length.
    DocumentWriter extra;
    extra.BeginSection(ArchiveTags::MakeTag("ZZZZ"));
    extra.WriteString(QStringLiteral("from a later version"));
    extra.EndSection();
    // The tag's letters stand in the stream in reading order, so the section can be found by its
    // text. The unknown section is put right in front of it.
    const qsizetype drawings = bytes.indexOf(QByteArrayLiteral("DRAW"));
    ASSERT_GT(drawings, 0);
    QByteArray forward = bytes;
    forward.insert(drawings, extra.GetData());
    EXPECT_EQ(LoadCause(forward), -1);

    // A missing mandatory section is corrupt.
    QByteArray missing = bytes;
    // Turns the tag DRAW into XRAW. The reader skips that as an unknown section, as the step above
    // showed, and is then left without drawings.
    missing[drawings] = 'X';
    EXPECT_EQ(LoadCause(missing), CQK2ArchiveException::kCorrupt);
}

// A device that reads only forward, as a pipe does.
class ForwardOnlyDevice : public QIODevice {
public:
    explicit ForwardOnlyDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    // Being sequential makes QIODevice refuse to seek, so a reader has to take the bytes in the
    // order they come and cannot go back.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 length = std::min<qint64>(maxSize, m_bytes.size() - m_at);
        // At the end it returns -1, by which QIODevice knows that no more data will come; 0 would
        // mean that there is none at the moment.
        if (length <= 0) {
            return -1;
        }
        std::memcpy(data, m_bytes.constData() + m_at, static_cast<std::size_t>(length));
        m_at += length;
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

// Loads bytes through a buffer (0), a file (1) or a forward-only device
// (2): the cause of the refusal, -1 when it loads.
int LoadCauseThrough(int device, const QByteArray& bytes, Draw2dDocument& document,
                     DrawViewInfo& views, QString& message) {
    // All the devices are declared before the stream, whichever is used, so the one source points
    // to outlives the reading.
    QBuffer buffer;
    QTemporaryFile file;
    ForwardOnlyDevice forward(bytes);
    QIODevice* source = &forward;
    if (device == 0) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        source = &buffer;
    } else if (device == 1) {
        // The file is written and then wound back to its start, since the reading goes on from the
        // current position.
        if (!file.open() || file.write(bytes) != bytes.size() || !file.seek(0)) {
            ADD_FAILURE() << "no temporary file";
        }
        source = &file;
    }
    QDataStream stream(source);
    try {
        document.LoadFromArchive(stream, views, message);
    } catch (const CQK2ArchiveException& e) {
        return e.GetCause();
    }
    return -1;
}

// A stream with the section tagged tag moved to the front of the sections.
QByteArray WithSectionFirst(const QByteArray& bytes, std::uint32_t tag) {
    // The section must be present, because the position is used without a test. Taking it out
    // first does not shift the insertion point, as that lies at or before the section.
    qsizetype length = 0;
    const qsizetype at = FindSection(bytes, tag, length);
    // The same start as in FindSection: 8 fixed bytes, a 4-byte length and the block it measures.
    const qsizetype first = 12 + qFromLittleEndian<quint32>(bytes.constData() + 8);
    QByteArray moved = bytes;
    const QByteArray section = moved.mid(at, 12 + length);
    moved.remove(at, 12 + length);
    moved.insert(first, section);
    return moved;
}

// Read from a file or a pipe, the drawings are parsed as they arrive instead
// of being held whole: the documents, repairs and refusals are those of a
// stream in memory, whatever the document, its damage or its order.
TEST(DocumentArchiveTest, FilesAndPipesLoadAsBuffersDo) {
    Draw2dDocument full;
    DrawViewInfo fullViews;
    BuildDocument(full, fullViews);
    Draw2dDocument many;
    many.BeginUndoOperation();
    for (int i = 0; i < 40000; ++i) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(i % 200, i / 200), TqGePnt2d(i % 200 + 0.5, i / 200 + 0.5));
        many.AddFeature(&line);
    }
    many.EndUndoOperation();
    const QByteArray small = SmallDocument();
    QByteArray duplicated = small;
    {
        qsizetype length = 0;
        const qsizetype at = FindSection(small, ArchiveTags::kDrawings, length);
        // Copies the whole section, header included, in front of itself, so the stream has two
        // equal drawing sections one after the other.
        duplicated.insert(at, small.mid(at, 12 + length));
    }
    QByteArray noViews = small;
    {
        qsizetype length = 0;
        noViews[FindSection(small, ArchiveTags::kViews, length)] = 'X';
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"every kind", Save(full, fullViews)},
        {"more than the reading window", Save(many, DrawViewInfo())},
        {"small", small},
        {"drawings first", WithSectionFirst(small, ArchiveTags::kDrawings)},
        {"views first", WithSectionFirst(small, ArchiveTags::kViews)},
        {"drawings twice", duplicated},
        {"no views", noViews},
    };
    // 2 << 20 is 2 MiB. If the lines were ever stored in less than about 52 bytes each, the case
    // would no longer be larger than the window it is meant to exceed.
    ASSERT_GT(cases[1].bytes.size(), 2 << 20);
    // Cut and flipped within the small one's drawings and after them.
    qsizetype drawingsLength = 0;
    const qsizetype drawingsAt = FindSection(small, ArchiveTags::kDrawings, drawingsLength);
    // Starts 4 bytes ahead of the section header and takes every fifth offset up to the end,
    // giving one shortened and one altered stream for each. XOR with 0x5A always changes the byte.
    for (qsizetype at = drawingsAt - 4; at < small.size(); at += 5) {
        cases.push_back({"cut", small.left(at)});
        QByteArray flipped = small;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        cases.push_back({"flipped", flipped});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.bytes.size() << " bytes");
        Draw2dDocument expected;
        DrawViewInfo expectedViews;
        QString expectedMessage;
        // The load from memory sets what is expected, be it a document or a refusal.
        const int cause = LoadCauseThrough(0, c.bytes, expected, expectedViews, expectedMessage);
        for (const int device : {1, 2}) {
            SCOPED_TRACE(device == 1 ? "file" : "forward only");
            Draw2dDocument loaded;
            DrawViewInfo views;
            QString message;
            EXPECT_EQ(LoadCauseThrough(device, c.bytes, loaded, views, message), cause);
            // Compared after a refusal too: then both documents must be as untouched as each
            // other, along with their views and messages.
            EXPECT_TRUE(loaded.IsEqual(expected));
            EXPECT_EQ(views, expectedViews);
            EXPECT_EQ(message, expectedMessage);
        }
    }
}

// A number outside the model makes the stream damaged, and the refusal
// names where it lies: the part of the stream and, inside a drawing or a
// component definition, its name and the record being read.
TEST(DocumentArchiveTest, ADamagedNumberIsReportedWhereItLies) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Detail A"));
    // Numbers found once each in the stream, where the damage is put.
    constexpr double kInPaper = 1234.5678125;
    constexpr double kInPart = 2345.6789125;
    constexpr double kInComponent = 3456.7891125;
    constexpr double kInSetting = 4.5678125;
    Line2dFeature line;
    line.SetLayerID(layer);
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    document.AddFeature(&line, paper, 1);
    // The second line on the paper carries the number to damage; the first is undamaged, so the
    // report has to point at the right one of the two.
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, kInPaper));
    document.AddFeature(&line, paper, 1);
    Circle2dFeature circle(TqGePnt2d(kInPart, 0), 2.0);
    circle.SetLayerID(layer);
    document.AddFeature(&circle, part, 1);
    // Index 1 is that second line. Its number is taken from the document here to be compared with
    // the one the refusal reports.
    const std::int32_t paperLineNo =
        document.GetFeature(document.GetDrawingFeatureByID(paper)->GetFeatureRecordID(1))
            ->GetFeatureNo();
    DrawComponent2dFeatureDefine bolt;
    bolt.SetComponentName(QStringLiteral("Bolt"));
    line.SetPoint(TqGePnt2d(kInComponent, 0), TqGePnt2d(0, 0));
    bolt.AddComponentFeature(line);
    ASSERT_GT(document.AddDrawComponentDefine(bolt), 0);
    TextSetting text;
    // A text height is a setting and belongs to no drawing, which is why its row below expects an
    // empty owner and a kind of 0.
    ASSERT_EQ(text.SetTextHeight(kInSetting), 1);
    document.SetFeatureSetting(text);
    const QByteArray bytes = Save(document, DrawViewInfo());
    const QString paperName = document.GetDrawingFeatureByID(paper)->GetDrawingName();

    const struct {
        double marker;
        int part;
        QString owner;
        int kind;
        // Set for the paper's line alone; in the other rows the reported number is not compared.
        bool numbered;
    } cases[] = {
        {kInPaper, CQK2ArchiveException::kPartDrawings, paperName, kFeatureLine, true},
        {kInPart, CQK2ArchiveException::kPartDrawings, QStringLiteral("Detail A"), kFeatureCircle,
         false},
        {kInComponent, CQK2ArchiveException::kPartComponents, QStringLiteral("Bolt"), kFeatureLine,
         false},
        {kInSetting, CQK2ArchiveException::kPartSettings, QString(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        // Searches for the number as it lies in memory, so this needs a machine with the byte
        // order of the stream.
        const QByteArray marker(reinterpret_cast<const char*>(&c.marker), sizeof c.marker);
        // More than one match would damage several places at once and leave unclear which of them
        // was reported.
        ASSERT_EQ(bytes.count(marker), 1);
        for (const auto& bad : testsupport::kOutsideModelNumbers) {
            SCOPED_TRACE(bad.name);
            QByteArray damaged = bytes;
            // Eight bytes take the place of eight, so the section lengths stay right and the
            // number itself is the one thing wrong.
            damaged.replace(
                marker, QByteArray(reinterpret_cast<const char*>(&bad.value), sizeof bad.value));
            Draw2dDocument read;
            DrawViewInfo views;
            QString message;
            try {
                Load(read, damaged, views, message);
                ADD_FAILURE() << "opened";
            } catch (const CQK2ArchiveException& e) {
                EXPECT_EQ(e.GetCause(), CQK2ArchiveException::kCorrupt);
                EXPECT_EQ(e.GetPart(), c.part);
                EXPECT_EQ(e.GetOwnerName(), c.owner);
                EXPECT_EQ(e.GetFeatureKind(), c.kind);
                if (c.numbered) {
                    EXPECT_EQ(e.GetFeatureNo(), paperLineNo);
                }
            }
        }
    }
}

TEST(DocumentArchiveTest, AFailedLoadLeavesTheDocumentAsItWas) {
    Draw2dDocument document;
    DrawViewInfo views;
    BuildDocument(document, views);
    QByteArray damaged = SmallDocument();
    // Cutting off the last 3 bytes leaves the final section shorter than its header says.
    damaged.chop(3);
    DrawViewInfo readViews;
    QString message;
    Draw2dDocument reference;
    DrawViewInfo referenceViews;
    // The reference is built by the same calls and not touched by a load, so it shows what the
    // document has to look like after the refusal.
    BuildDocument(reference, referenceViews);
    EXPECT_THROW(Load(document, damaged, readViews, message), CQK2ArchiveException);
    EXPECT_TRUE(document.IsEqual(reference));
    // The undo history has to survive as well, not just the contents.
    EXPECT_TRUE(document.CanUndo());
}

// Every prefix and every single-byte flip of a small document, in slices so
// that the runner spreads the sweep over its workers.
class DocumentArchiveSweep : public testing::TestWithParam<int> {
public:
    // Slice 0 takes the bytes 0, 8, 16 and so on, slice 1 takes 1, 9, 17; together the eight
    // slices cover every offset once.
    static constexpr int kSlices = 8;
};

TEST_P(DocumentArchiveSweep, TruncatedAndCorruptedStreamsNeverCrash) {
    static const QByteArray bytes = SmallDocument();
    for (qsizetype at = GetParam(); at < bytes.size(); at += kSlices) {
        // A prefix always lacks at least one byte here, so it has to be refused. A result of -1
        // would mean that a cut stream was accepted.
        EXPECT_GE(LoadCause(bytes.left(at)), 0) << "prefix " << at;

        QByteArray damaged = bytes;
        // XOR with 0xFF turns over all eight bits of the byte, so 0x01 becomes 0xFE.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        Draw2dDocument document;
        DrawViewInfo views;
        QString message;
        try {
            Load(document, damaged, views, message);
        } catch (const CQK2ArchiveException&) {
            // A refusal is a good outcome. What must not happen is a crash, or a document that
            // loads but cannot be saved and loaded again.
            continue;
        }
        // What loads is a sound document: it saves and loads again.
        const QByteArray again = Save(document, views);
        Draw2dDocument reloaded;
        EXPECT_NO_THROW(Load(reloaded, again, views, message)) << "byte " << at;
    }
}

// Range leaves out its upper end, so the parameters are 0 to 7, one for each slice.
INSTANTIATE_TEST_SUITE_P(Slices, DocumentArchiveSweep,
                         testing::Range(0, DocumentArchiveSweep::kSlices));

// Loaded components find their definitions' members again, and a damaged
// definitions section is refused or repaired, never half taken.
TEST(DocumentArchiveTest, ComponentsLoadWithTheirDefinitions) {
    Draw2dDocument document;
    DrawViewInfo views;
    BuildDocument(document, views);
    const QByteArray bytes = Save(document, views);
    Draw2dDocument loaded;
    QString message;
    Load(loaded, bytes, views, message);
    ASSERT_EQ(loaded.GetComponentDefineTable()->GetComponentDefineCount(), 2);
    int components = 0;
    for (int i = 0; i < loaded.GetDrawingFeatureCount(); ++i) {
        const RecordId drawing = loaded.GetDrawingFeatureByIndex(i)->GetDrawingID();
        // Walks the records of one drawing, from kNoRecord for the first until kNoRecord comes
        // back. Members of a definition are not among them.
        for (RecordId id = loaded.GetNextFeatureRecordID(drawing, kNoRecord, 0); id != kNoRecord;
             id = loaded.GetNextFeatureRecordID(drawing, id, 0)) {
            if (loaded.GetFeatureType(id) == kFeatureComponent) {
                ++components;
                TqGeBndBox2d box;
                ASSERT_TRUE(loaded.GetFeature(id)->GetBox(box));
                const TqGeBndBox2d saved = document.GetFeatureBox(id);
                // The tolerance is 0, so the box the loaded component gets from its definition has
                // to match the saved document's exactly.
                EXPECT_TRUE(box.GetMinPoint().IsEqual(saved.GetMinPoint(), 0.0) &&
                            box.GetMaxPoint().IsEqual(saved.GetMaxPoint(), 0.0));
            }
        }
    }
    // The pair on the paper and the bolt on the part drawing; the two bolts inside the pair are
    // not counted.
    EXPECT_EQ(components, 2);

    // The sweep over a document of little else.
    Draw2dDocument small;
    const RecordId layer = small.AddLayer(QStringLiteral("L"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    line.SetLayerID(layer);
    DrawComponent2dFeatureDefine inner;
    inner.SetComponentName(QStringLiteral("In"));
    inner.AddComponentFeature(line);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(small.AddDrawComponentDefine(inner));
    DrawComponent2dFeatureDefine outer;
    outer.SetComponentName(QStringLiteral("Out"));
    outer.AddComponentFeature(placed);
    // The same object is now pointed at the outer definition, so the placed component leads to
    // Out, from there to In, and at last to the line.
    placed.SetDrawComponentDefineID(small.AddDrawComponentDefine(outer));
    ASSERT_GT(small.AddFeature(&placed), 0);
    const QByteArray smallBytes = Save(small, DrawViewInfo());
    qsizetype length = 0;
    const qsizetype at = FindSection(smallBytes, ArchiveTags::kComponents, length);
    ASSERT_GT(at, 0);
    // Starts after the 12 bytes of the section header, so the damage falls on the definitions
    // themselves and not on the tag or length.
    for (qsizetype i = at + 12; i < at + 12 + length; ++i) {
        EXPECT_GE(LoadCause(smallBytes.left(i)), 0) << "prefix " << i;
        QByteArray damaged = smallBytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        Draw2dDocument read;
        try {
            Load(read, damaged, views, message);
        } catch (const CQK2ArchiveException&) {
            continue;
        }
        Draw2dDocument again;
        EXPECT_NO_THROW(Load(again, Save(read, views), views, message)) << "byte " << i;
    }
    // WithSection writes a length that fits the 40 bytes kept, so the stream is whole and just the
    // definitions inside the section break off.
    EXPECT_NE(LoadCause(WithSection(bytes, ArchiveTags::kComponents,
                                    SectionPayload(bytes, ArchiveTags::kComponents).left(40))),
              -1);
}

TEST(DocumentArchiveTest, RepairsAreReported) {
    Draw2dDocument document;
    const RecordId layer = document.AddLayer(QStringLiteral("L"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
    line.SetLayerID(layer + 100);  // a layer the document does not have
    document.AddFeature(&line);
    DrawViewInfo views;
    Draw2dDocument loaded;
    QString message;
    Load(loaded, Save(document, views), views, message);
    EXPECT_FALSE(message.isEmpty());
    const RecordId id = loaded.GetNextFeatureRecordID(-1, 0);
    ASSERT_NE(id, kNoRecord);
    // The feature is kept rather than dropped: it moves to the document's current layer, and the
    // message tells of it.
    EXPECT_EQ(loaded.GetFeatureLayerID(id), loaded.GetCurrentLayerID());
}

TEST(DocumentArchiveTest, HatchSettingsNamingAMissingUserPatternFallBackToAStandardOne) {
    Draw2dDocument document;
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Gone"));
    // Two patterns are added so that one can be deleted while the other shows that valid
    // references are left alone. The document's setting and the style Old name the first, the
    // style Fine the second.
    const RecordId gone = document.AddHatchPattern(pattern);
    pattern.SetPatternName(QStringLiteral("Kept"));
    const RecordId kept = document.AddHatchPattern(pattern);
    HatchSetting setting;
    setting.SetHatchType(2);
    setting.SetPatternID(gone);
    document.SetFeatureSetting(setting);
    HatchSettingStyles styles;
    styles.SetSettingStyle(QStringLiteral("Old"), &setting);
    setting.SetPatternID(kept);
    styles.SetSettingStyle(QStringLiteral("Fine"), &setting);
    document.SetFeatureSettingStyles(styles);
    // Only hatches keep a pattern from being deleted; settings may be left naming it.
    ASSERT_EQ(document.DeleteHatchPattern(gone), 1);

    Draw2dDocument loaded;
    DrawViewInfo views;
    QString message;
    Load(loaded, Save(document, views), views, message);
    // A message with a single report has no line break, as the exact comparisons in the timing
    // test show, so one break here means two reports.
    EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << message.toStdString();
    EXPECT_EQ(loaded.GetHatchPatternTable()->GetHatchPatternCount(), 1);
    EXPECT_EQ(loaded.GetHatchSetting()->GetPatternID(), -1);
    // Falling back changes the type along with the pattern: type 2 with a user pattern becomes
    // type 1 with pattern id -1. The style Fine keeps type 2 and its id.
    EXPECT_EQ(loaded.GetHatchSetting()->GetHatchType(), 1);
    const HatchSettingStyles& loadedStyles = *loaded.GetHatchSettingStyles();
    EXPECT_EQ(loadedStyles.GetHatchSettingStyle(QStringLiteral("Old"))->GetPatternID(), -1);
    EXPECT_EQ(loadedStyles.GetHatchSettingStyle(QStringLiteral("Fine"))->GetPatternID(), kept);
    EXPECT_EQ(loadedStyles.GetHatchSettingStyle(QStringLiteral("Fine"))->GetHatchType(), 2);
}

// The fuzzer's seeds are saved documents of this format; they must keep
// loading. KESTRAD_WRITE_FUZZ_CORPUS=1 writes them afresh after a format change.
TEST(DocumentArchiveTest, FuzzCorpusSeedsLoad) {
    const QString folder = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/");
    Draw2dDocument full;
    DrawViewInfo views;
    BuildDocument(full, views);
    const std::vector<std::pair<QString, QByteArray>> seeds = {
        {QStringLiteral("small.vvrd"), SmallDocument()},
        {QStringLiteral("full.vvrd"), Save(full, views)},
    };
    for (const auto& [name, bytes] : seeds) {
        QFile file(folder + name);
        // What counts is that the variable is set, so even a value of 0 rewrites the files. After
        // writing, each file is read back and checked in the same run.
        if (qEnvironmentVariableIsSet("KESTRAD_WRITE_FUZZ_CORPUS")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The stored file just has to load; it is not compared with what Save gives now, so an
        // older seed may differ in its bytes.
        EXPECT_EQ(LoadCause(file.readAll()), -1) << name.toStdString();
    }
}

TEST(DocumentArchiveTest, ADrawingShownThroughALayoutStaysActive) {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QString());
    const RecordId layout = document.AddPartLayout(paper, part, QStringLiteral("A"));
    // The paper is activated through the layout, and what becomes active is the part drawing it
    // shows. Both ids are stored, and the reader has to bring the pair back together.
    ASSERT_EQ(document.ActivateDrawingFeature(paper, layout, 0), 1);
    ASSERT_EQ(document.GetActiveDrawingID(), part);
    const QByteArray bytes = Save(document, DrawViewInfo());

    Draw2dDocument loaded;
    DrawViewInfo views;
    QString message;
    Load(loaded, bytes, views, message);
    EXPECT_EQ(loaded.GetActiveDrawingID(), part);
    EXPECT_EQ(loaded.GetActiveLayoutID(), layout);
    EXPECT_EQ(Save(loaded, views), bytes);
}

TEST(DocumentArchiveTest, TheFileVersionReadIsTheWritersOrTheOlderOneAskedFor) {
    const struct {
        QK2ProductVersion writer;
        // 0 asks for nothing special, so the file version follows the writer. 0x3000A is 3 * 65536
        // + 10, the version 3.10.
        std::uint32_t format;
        std::uint32_t major;
        std::uint32_t minor;
    } cases[] = {
        {QK2ProductVersion(4, 32, 7, kProductTypeMeridel), 0, 4, 32},
        {QK2ProductVersion(), 0, 4, 0},  // no product named: the format's first version
        {QK2ProductVersion(4, 32, 7, kProductTypeMeridel), 0x3000A, 3, 10},
    };
    for (const auto& c : cases) {
        Draw2dDocument document;
        document.SetProductVersion(c.writer);
        Draw2dDocument loaded;
        DrawViewInfo views;
        QString message;
        Load(loaded, Save(document, DrawViewInfo(), c.format), views, message);
        EXPECT_EQ(loaded.GetFileVersion().GetMajorVersion(), c.major) << c.format;
        EXPECT_EQ(loaded.GetFileVersion().GetMinorVersion(), c.minor) << c.format;
        // The writer's product version is stored apart from the file version, so asking for 3.10
        // must not alter it.
        EXPECT_EQ(loaded.GetProductVersion(), c.writer);
    }
}

// Every lookup the reader makes per record goes through an index, so loading
// grows with the stream; each case took seconds to minutes when one of them
// searched a list.
TEST(DocumentArchiveTest, LoadingTimeGrowsLinearlyWithTheRecords) {
    constexpr int kCount = 20000;
    const QByteArray base = LayoutDocument();
    // Each row makes its stream through a function called in the loop below, so just one large
    // stream exists at a time and the crafting stays outside the timing.
    struct Case {
        const char* what;
        std::function<QByteArray()> craft;
        std::function<void(const Draw2dDocument&, const DrawViewInfo&, const QString&)> check;
    };
    const std::vector<Case> cases = {
        {"part drawings, each name checked against the others",
         [&] {
             DocumentWriter writer;
             // The count has to equal the drawings written after it: the paper, the part and
             // kCount more. The new ids begin at 1000, clear of the ids 1 to 5 of the fixture.
             writer.WriteCount(2 + kCount);
             WritePaper(writer, kPaperId, PaperLayouts());
             WritePart(writer, kPartId, QStringLiteral("Part"));
             for (int i = 0; i < kCount; ++i) {
                 WritePart(writer, 1000 + i, QStringLiteral("Detail %1").arg(i));
             }
             return WithSection(base, ArchiveTags::kDrawings, writer.TakeData());
         },
         [&](const Draw2dDocument& document, const DrawViewInfo&, const QString& message) {
             EXPECT_EQ(document.GetDrawingFeatureCount(), 2 + kCount);
             EXPECT_TRUE(message.isEmpty()) << message.toStdString();
         }},
        {"layouts on one paper, half of them showing no drawing",
         [&] {
             std::vector<PartDrawingLayout> layouts = PaperLayouts();
             // Even layouts show the part drawing and odd ones the id 999, which names nothing. Of
             // 20000, half are removed, so with the two regular layouts 10002 remain.
             for (int i = 0; i < kCount; ++i) {
                 layouts.push_back(MakeLayout(1000 + i, kPaperId, i % 2 == 0 ? kPartId : 999));
             }
             DocumentWriter writer;
             writer.WriteCount(2);
             WritePaper(writer, kPaperId, layouts);
             WritePart(writer, kPartId, QStringLiteral("Part"));
             return WithSection(base, ArchiveTags::kDrawings, writer.TakeData());
         },
         [&](const Draw2dDocument& document, const DrawViewInfo&, const QString& message) {
             EXPECT_EQ(document.GetDrawingFeatureByIndex(0)->GetPartLayoutCount(), 2 + kCount / 2);
             EXPECT_EQ(message, QStringLiteral("%1 part layouts showed no part drawing; they "
                                               "were removed.")
                                    .arg(kCount / 2));
         }},
        {"features on a layer the document does not have",
         [&] {
             DocumentWriter writer;
             writer.WriteCount(2);
             WritePaper(writer, kPaperId, PaperLayouts(), kCount);
             for (int i = 0; i < kCount; ++i) {
                 Line2dFeature line;
                 line.SetPoint(TqGePnt2d(i, 0), TqGePnt2d(i, 1));
                 line.SetRecordID(1000 + i);
                 line.SetFeatureNo(1 + i);
                 line.SetLayerID(999);
                 writer.WriteFeature(line);
             }
             WritePart(writer, kPartId, QStringLiteral("Part"));
             return WithSection(base, ArchiveTags::kDrawings, writer.TakeData());
         },
         [&](const Draw2dDocument& document, const DrawViewInfo&, const QString& message) {
             EXPECT_EQ(document.GetFeatureCount(), kCount);
             // The last record, 20999, is looked up to show that the repair reached the end of the
             // list; layer 5 is the one LayoutDocument made current.
             EXPECT_EQ(document.GetFeatureLayerID(1000 + kCount - 1), kLayerId);
             EXPECT_EQ(message, QStringLiteral("%1 features were on missing layers; they were "
                                               "moved to the current layer.")
                                    .arg(kCount));
         }},
        {"tabs of drawings the document does not have",
         [&] {
             DrawViewInfo views;
             for (int i = 0; i < kCount; ++i) {
                 views.AddViewInfo(kViewTypePartDrawing, 1000 + i);
             }
             views.AddViewInfo(kViewTypePaper, kPaperId);
             // The current tab is the paper, added last at index 20000. Once the 20000 tabs ahead
             // of it are gone its index has to drop to 0.
             views.SetCurrentIndex(kCount);
             return WithSection(base, ArchiveTags::kViews, ViewSection({}, views));
         },
         [&](const Draw2dDocument&, const DrawViewInfo& views, const QString& message) {
             ASSERT_EQ(views.GetViewInfoCount(), 1);
             EXPECT_EQ(views.GetCurrentIndex(), 0) << "the current tab stays current";
             EXPECT_EQ(message, QStringLiteral("%1 tabs showed drawings that do not exist; they "
                                               "were removed.")
                                    .arg(kCount));
         }},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.craft();
        Draw2dDocument document;
        DrawViewInfo views;
        QString message;
        QElapsedTimer timer;
        // Started after the stream is made, so that the limit applies to the loading alone.
        timer.start();
        ASSERT_NO_THROW(Load(document, bytes, views, message)) << c.what;
        EXPECT_LT(timer.elapsed(), testsupport::kQuickWorkMs) << c.what;
        c.check(document, views, message);
    }
}

// A reference the reader repairs is repaired alike for 0, a negative id and
// an id that names nothing: the same document, the same line in the
// message, and the repaired file opens without one.
TEST(DocumentArchiveTest, DamagedReferencesAreRepairedAlikeWhateverTheirValue) {
    const QByteArray base = LayoutDocument();
    // Writes the drawing section with the given layouts. When a function for records is passed,
    // the paper announces one record, so that function has to write exactly one feature; without
    // it the count is 0.
    const auto drawings = [&](const std::vector<PartDrawingLayout>& layouts,
                              const std::function<void(DocumentWriter&)>& records = {}) {
        DocumentWriter writer;
        writer.WriteCount(2);
        WritePaper(writer, kPaperId, layouts, records ? 1 : 0);
        if (records) {
            records(writer);
        }
        WritePart(writer, kPartId, QStringLiteral("Part"));
        return WithSection(base, ArchiveTags::kDrawings, writer.TakeData());
    };
    // Each row puts the id it is given into one kind of reference and leaves the rest of the
    // document as the fixture has it.
    struct Case {
        const char* what;
        std::function<QByteArray(RecordId)> craft;
    };
    const std::vector<Case> cases = {
        {"active layout", [&](RecordId id) { return WithActiveIds(base, kPartId, id); }},
        {"active drawing", [&](RecordId id) { return WithActiveIds(base, id, kLayoutId); }},
        {"drawing a layout shows",
         [&](RecordId id) {
             return drawings({MakeLayout(kSelfLayoutId, kPaperId, kPaperId),
                              MakeLayout(kLayoutId, kPaperId, id)});
         }},
        {"layer of a feature",
         [&](RecordId id) {
             return drawings(PaperLayouts(), [id](DocumentWriter& writer) {
                 Line2dFeature line;
                 line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
                 line.SetRecordID(10);
                 line.SetFeatureNo(1);
                 line.SetLayerID(id);
                 writer.WriteFeature(line);
             });
         }},
        {"drawing of a view slot",
         [&](RecordId id) {
             return WithSection(
                 base, ArchiveTags::kViews,
                 ViewSection({ViewControlSetting(3, TqGePnt2d(), 2.0, id, -1)}, DrawViewInfo()));
         }},
        {"layout of a view slot",
         [&](RecordId id) {
             return WithSection(base, ArchiveTags::kViews,
                                ViewSection({ViewControlSetting(3, TqGePnt2d(), 2.0, kPaperId, id)},
                                            DrawViewInfo()));
         }},
        {"drawing of a tab",
         [&](RecordId id) {
             DrawViewInfo views;
             views.AddViewInfo(kViewTypePaper, kPaperId);
             views.AddViewInfo(kViewTypePartDrawing, id);
             views.SetCurrentIndex(0);
             return WithSection(base, ArchiveTags::kViews, ViewSection({}, views));
         }},
    };
    for (const Case& c : cases) {
        std::optional<Loaded> first;
        // The first id, 0, sets the pattern, and -5 and 999 have to give the same message and the
        // same saved bytes.
        for (const RecordId id : {0, -5, 999}) {
            Loaded loaded;
            ASSERT_NO_THROW(loaded = LoadAndSave(c.craft(id))) << c.what << " " << id;
            EXPECT_FALSE(loaded.message.isEmpty()) << c.what << " " << id;
            if (!first) {
                first = loaded;
                // The repair has to be complete: the document saved after it opens without a
                // further message.
                EXPECT_TRUE(LoadAndSave(loaded.saved).message.isEmpty()) << c.what;
                continue;
            }
            EXPECT_EQ(loaded.message, first->message) << c.what << " " << id;
            EXPECT_EQ(loaded.saved, first->saved) << c.what << " " << id;
        }
    }
    // The active drawing falls back to the first paper.
    const Loaded loaded = LoadAndSave(WithActiveIds(base, kPartId, 0));
    EXPECT_EQ(loaded.activeDrawing, kPaperId);
    EXPECT_EQ(loaded.message, QStringLiteral("The drawing that was active could not be shown "
                                             "again; the first paper is active."));
    EXPECT_EQ(LoadAndSave(base).activeDrawing, kPartId) << "the fixture's own ids resolve";
}

// Counters at the end of their range would overflow with the next record.
TEST(DocumentArchiveTest, IdsThatLeaveNoRoomForTheNextRecordAreCorrupt) {
    const QByteArray base = LayoutDocument();
    // Makes a document with a single line that has the given record id and feature number, so each
    // can be driven to its limit while the other stays ordinary.
    const auto withLine = [&](RecordId id, std::int32_t number) {
        DocumentWriter writer;
        writer.WriteCount(2);
        WritePaper(writer, kPaperId, PaperLayouts(), 1);
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 1));
        line.SetRecordID(id);
        line.SetFeatureNo(number);
        line.SetLayerID(kLayerId);
        writer.WriteFeature(line);
        WritePart(writer, kPartId, QStringLiteral("Part"));
        return WithSection(base, ArchiveTags::kDrawings, writer.TakeData());
    };
    QByteArray counter = SectionPayload(base, ArchiveTags::kDocumentValues);
    // The document values begin with a counter, and at INT32_MAX it could not be raised for
    // another record.
    qToLittleEndian<qint32>(INT32_MAX, counter.data());
    // The accepted side of the limit: with INT32_MAX - 2 in use, the next number still fits into
    // 32 bits.
    EXPECT_EQ(LoadCause(withLine(10, INT32_MAX - 2)), -1);
    EXPECT_EQ(LoadCause(withLine(INT32_MAX, 1)), CQK2ArchiveException::kCorrupt);
    EXPECT_EQ(LoadCause(withLine(10, INT32_MAX)), CQK2ArchiveException::kCorrupt);
    EXPECT_EQ(LoadCause(WithSection(base, ArchiveTags::kDocumentValues, counter)),
              CQK2ArchiveException::kCorrupt);
}

TEST(DocumentArchiveTest, DeletingADrawingClearsTheViewSlotsThatShowIt) {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QString());
    const RecordId other = document.AddPartDrawingFeature(QString());
    const RecordId layout = document.AddPartLayout(paper, other, QStringLiteral("A"));
    // Slot 1 shows the part directly, slot 2 shows the paper through the layout of the other
    // drawing, and slot 3 shows the paper alone. Each deletion below thus clears one slot by a
    // different way.
    document.SetViewControlSetting(1, ViewControlSetting(1, TqGePnt2d(1, 2), 2.0, part, -1));
    document.SetViewControlSetting(2, ViewControlSetting(2, TqGePnt2d(3, 4), 1.0, paper, layout));
    document.SetViewControlSetting(3, ViewControlSetting(3, TqGePnt2d(5, 6), 1.0, paper, -1));
    document.ClearUndoRedoHistory();

    // Both deletions form one step, so the single Undo further down has to restore the drawings
    // together with their two slots.
    document.BeginUndoOperation();
    ASSERT_EQ(document.DeleteDrawingFeature(part), 1);
    ASSERT_EQ(document.DeleteDrawingFeature(other), 1);
    document.EndUndoOperation();
    EXPECT_EQ(document.GetViewControlSettingActiveCount(), 1) << "only the paper's own slot stays";
    EXPECT_EQ(document.GetViewControlSetting(3).GetDrawingID(), paper);
    // Saved and read again, the drawing needs no repair.
    Draw2dDocument loaded;
    DrawViewInfo views;
    QString message;
    Load(loaded, Save(document, DrawViewInfo()), views, message);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();

    document.Undo();
    EXPECT_EQ(document.GetViewControlSettingActiveCount(), 3) << "undone with the deletion";
}

// A damaged file may hold any ids: a few far ones, and a crowd of them in
// one far range. They load, answer as records and save back as they were.
TEST(DocumentArchiveTest, FarAndScatteredIdsOfADamagedFileLoadAndStayUsable) {
    const QByteArray base = LayoutDocument();
    std::vector<RecordId> ids = {10, 11, 1000000007, INT32_MAX - 5};
    // Enough in one far range of ids that they move into dense storage.
    const RecordId crowd = RecordId{22900} << 16;
    // crowd is 22900 * 65536 = 1500774400, and the last id is 14997 above it, so the 5000 ids
    // share their upper 16 bits. Steps of 3 leave gaps between them for the lookups of unknown
    // ids.
    for (int i = 0; i < 5000; ++i) {
        ids.push_back(crowd + 3 * i);
    }
    DocumentWriter writer;
    writer.WriteCount(2);
    WritePaper(writer, kPaperId, PaperLayouts(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Line2dFeature line;
        // The index serves as x, as the feature number less one and as the position, so each
        // lookup by id below can tell whether it got the right record.
        line.SetPoint(TqGePnt2d(static_cast<double>(i), 0), TqGePnt2d(static_cast<double>(i), 1));
        line.SetRecordID(ids[i]);
        line.SetFeatureNo(static_cast<std::int32_t>(i + 1));
        line.SetLayerID(kLayerId);
        writer.WriteFeature(line);
    }
    WritePart(writer, kPartId, QStringLiteral("Part"));
    const QByteArray bytes = WithSection(base, ArchiveTags::kDrawings, writer.TakeData());

    Draw2dDocument document;
    DrawViewInfo views;
    QString message;
    ASSERT_NO_THROW(Load(document, bytes, views, message));
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    ASSERT_EQ(document.GetFeatureCount(), static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto* line = dynamic_cast<const Line2dFeature*>(document.GetFeature(ids[i]));
        ASSERT_NE(line, nullptr) << ids[i];
        EXPECT_EQ(line->GetStartPoint().X(), static_cast<double>(i)) << ids[i];
        EXPECT_EQ(document.GetFeatureNo(ids[i]), static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(document.GetFeaturePosition(ids[i]), static_cast<std::int32_t>(i));
    }
    // These ids sit next to used ones: 12 after 11, crowd + 1 in a gap of the crowd, INT32_MAX - 4
    // just past the largest, and a negative one. A lookup that mixed up neighbours would return a
    // feature here.
    for (const RecordId unknown : {RecordId{12}, crowd + 1, INT32_MAX - 4, RecordId{-7}}) {
        EXPECT_EQ(document.GetFeature(unknown), nullptr) << unknown;
        EXPECT_EQ(document.IsDeletedFeature(unknown), 1) << unknown;
    }
    std::vector<RecordId> walked;
    for (RecordId id = document.GetNextFeatureRecordID(kPaperId, -1, 0); id != kNoRecord;
         id = document.GetNextFeatureRecordID(kPaperId, id, 0)) {
        walked.push_back(id);
    }
    // The walk follows the order of the file and not that of the ids: INT32_MAX - 5 comes fourth
    // although it is the largest.
    EXPECT_EQ(walked, ids);
    std::vector<RecordId> found;
    // The fourth line runs from (3, 0) to (3, 1), and its neighbours are one unit away. A reach of
    // 0.1 around (3, 0.5) therefore finds that one alone.
    document.GetSpatialIndex(kPaperId)->Query(TqGePnt2d(3, 0.5), 0.1, found);
    EXPECT_EQ(found, (std::vector<RecordId>{INT32_MAX - 5}));
    EXPECT_EQ(Save(document, views), LoadAndSave(bytes).saved);

    // The far records are edited, deleted and brought back like any other.
    ASSERT_TRUE(document.DeleteFeature(INT32_MAX - 5));
    ASSERT_TRUE(document.DeleteFeature(crowd + 3));
    EXPECT_EQ(document.GetFeature(crowd + 3), nullptr);
    // The two deletions were separate steps, so it takes two undos, and the later deletion comes
    // back first.
    ASSERT_TRUE(document.Undo());
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(document.GetFeature(INT32_MAX - 5), nullptr);
    EXPECT_NE(document.GetFeature(crowd + 3), nullptr);
    EXPECT_EQ(document.GetFeatureCount(), static_cast<int>(ids.size()));
}

// A bulk add is one undo step however large; undoing it and redoing it
// gives the same document again, saved byte for byte.
TEST(DocumentArchiveTest, UndoAndRedoOfAMillionFeatureAddGiveEqualDocuments) {
    constexpr int kLines = 1000000;
    Draw2dDocument document;
    DrawViewInfo views;
    const RecordId layer = document.AddLayer(QStringLiteral("Lines"));
    Line2dFeature kept;
    kept.SetPoint(TqGePnt2d(-5, -5), TqGePnt2d(-4, -4));
    // Added before the large step begins, so it must still be there when that step is undone. Its
    // place at (-5, -5) is outside the grid and makes it easy to recognise.
    const RecordId keptId = document.AddFeature(&kept);

    document.BeginUndoOperation();
    RecordId first = kNoRecord;
    Line2dFeature line;
    line.SetLayerID(layer);
    Circle2dFeature circle;
    circle.SetLayerID(layer);
    for (int i = 0; i < kLines; ++i) {
        const double x = i % 1000;
        const double y = i / 1000;
        RecordId id = kNoRecord;
        // The last of every thousand is a circle, which makes 1000 circles among the lines, so the
        // step does not consist of one kind only.
        if (i % 1000 == 999) {
            circle.SetCenterPoint(TqGePnt2d(x, y));
            circle.SetRadius(0.25);
            id = document.AddFeature(&circle, nullptr, 0);
        } else {
            line.SetPoint(TqGePnt2d(x, y), TqGePnt2d(x + 0.75, y + 0.5));
            id = document.AddFeature(&line, nullptr, 0);
        }
        first = first == kNoRecord ? id : first;
    }
    // Changes of the new records in the same step come back in order too.
    line.SetPoint(TqGePnt2d(7, 7), TqGePnt2d(8, 8));
    // Counts on the ids being handed out in sequence, so that these are the second and third lines
    // of the step, one changed and one deleted within it.
    ASSERT_TRUE(document.UpdateFeature(first + 1, &line, 0));
    ASSERT_TRUE(document.DeleteFeature(first + 2, 0));
    ASSERT_TRUE(document.DeleteFeature(keptId, 0));
    document.EndUndoOperation();
    const QByteArray after = Save(document, views);
    // One line from before and a million new ones, less the two deleted, leave 999999.
    ASSERT_EQ(document.GetFeatureCount(), kLines - 1);

    // The counters stay ahead after an undo (ids are never reused), so the
    // document undone is compared with itself undone again.
    QByteArray undone;
    // The second round repeats the undo and redo to show that the first left the history and the
    // records fit for use.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.GetFeatureCount(), 1);
        // The spatial index is checked beside the feature count, because both have to follow an
        // undo or redo.
        EXPECT_EQ(document.GetSpatialIndex(document.GetActiveDrawingID())->GetCount(), 1);
        const auto* back = dynamic_cast<const Line2dFeature*>(document.GetFeature(keptId));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetStartPoint().X(), -5.0);
        if (round == 0) {
            undone = Save(document, views);
        } else {
            EXPECT_EQ(Save(document, views), undone);
        }
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(document.GetFeatureCount(), kLines - 1);
        EXPECT_EQ(document.GetSpatialIndex(document.GetActiveDrawingID())->GetCount(), kLines - 1);
        EXPECT_EQ(Save(document, views), after) << "round " << round;
    }
    const auto* updated = dynamic_cast<const Line2dFeature*>(document.GetFeature(first + 1));
    ASSERT_NE(updated, nullptr);
    // The change made inside the step has to come back with the redo; a line re-added without it
    // would start at x = 1.
    EXPECT_EQ(updated->GetStartPoint().X(), 7.0);
    EXPECT_EQ(document.GetFeature(first + 2), nullptr);
}

TEST(DocumentArchiveTest, StreamsOfTheFirstFormatStillLoad) {
    // The first format differs only in what kinds it can hold.
    QByteArray bytes = SmallDocument();
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4),
              ArchiveTags::kCurrentFormatVersion);
    // Only the format number is rewritten. That is enough here, because the small document holds
    // nothing but a line.
    qToLittleEndian<quint32>(1, bytes.data() + 4);
    EXPECT_EQ(LoadCause(bytes), -1);
    qToLittleEndian<quint32>(ArchiveTags::kCurrentFormatVersion + 1, bytes.data() + 4);
    EXPECT_EQ(LoadCause(bytes), CQK2ArchiveException::kNewerVersion);
}
