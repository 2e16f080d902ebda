#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/io/ArchiveTags.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/settings/TextSettingStyles.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Save(Draw2dDocument& document, const DrawViewInfo& views, std::uint32_t format = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    document.SaveToArchive(stream, views, format);
    return bytes;
}

void Load(Draw2dDocument& document, const QByteArray& bytes, DrawViewInfo& views,
          QString& message) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    document.LoadFromArchive(stream, views, message);
}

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

template <typename T>
void Add(Draw2dDocument& document, T feature, RecordId layer, RecordId drawing) {
    feature.SetLayerID(layer);
    document.AddFeature(&feature, drawing, 1);
}

// A document with every stored kind, layers, two drawings with a layout, a
// deleted record, changed settings, styles, view slots, filter and plot values.
void BuildDocument(Draw2dDocument& document, DrawViewInfo& views) {
    const RecordId group = document.AddLayerGroup(QStringLiteral("Structure"));
    const RecordId walls = document.AddLayer(QStringLiteral("Walls"), group);
    const RecordId notes = document.AddLayer(QStringLiteral("Notes"));
    document.SetCurrentLayerID(walls);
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
    polyline.SetPointArray({{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}});
    Add(document, polyline, notes, paper);
    Add(document, Circle2dFeature(TqGePnt2d(3, 4), 0.75), walls, part);
    Arc2dFeature arc;
    arc.SetCenterPoint(TqGePnt2d(4, -1));
    arc.SetRadius(2.5);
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
    Line2dFeature gone;
    gone.SetPoint(TqGePnt2d(9, 9), TqGePnt2d(8, 8));
    gone.SetLayerID(walls);
    document.DeleteFeature(document.AddFeature(&gone, paper, 1));

    PartDrawingLayout layout;
    layout.SetPaperID(paper);
    layout.SetDrawingID(part);
    layout.SetOrigin(TqGePnt2d(120, 80));
    layout.SetScale(1, 2, 0, 1, 2);
    layout.SetAngle(30);
    document.AddPartLayout(layout);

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

}  // namespace

TEST(DocumentArchiveTest, SaveLoadGivesAnEqualDocumentAndTheSameBytes) {
    Draw2dDocument document;
    DrawViewInfo views;
    BuildDocument(document, views);
    const QByteArray bytes = Save(document, views);

    Draw2dDocument loaded;
    DrawViewInfo loadedViews;
    QString message = QStringLiteral("stale");
    Load(loaded, bytes, loadedViews, message);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_TRUE(loaded.IsEqual(document));
    EXPECT_EQ(loadedViews, views);
    EXPECT_EQ(loaded.GetFeatureCount(), document.GetFeatureCount());
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_FALSE(loaded.CanUndo());
    EXPECT_EQ(Save(loaded, loadedViews), bytes);

    // New ids stay ahead of every loaded one.
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    EXPECT_GE(loaded.AddFeature(&line), document.GetNextRecordID());

    // A changed document is no longer equal.
    loaded.SetCurrentColorNo(9);
    EXPECT_FALSE(loaded.IsEqual(document));
}

TEST(DocumentArchiveTest, ForeignNewerAndDamagedStreamsGiveTheirCause) {
    const QByteArray bytes = SmallDocument();
    EXPECT_EQ(LoadCause(bytes), -1);
    EXPECT_EQ(LoadCause(QByteArray()), CQK2ArchiveException::kNotDocument);
    EXPECT_EQ(LoadCause(QByteArrayLiteral("PK\x03\x04 not a drawing")),
              CQK2ArchiveException::kNotDocument);

    QByteArray newer = bytes;
    newer[4] = static_cast<char>(ArchiveTags::kCurrentFormatVersion + 1);
    EXPECT_EQ(LoadCause(newer), CQK2ArchiveException::kNewerVersion);

    // A section this version does not know is skipped by its length.
    DocumentWriter extra;
    extra.BeginSection(ArchiveTags::MakeTag("ZZZZ"));
    extra.WriteString(QStringLiteral("from a later version"));
    extra.EndSection();
    const qsizetype drawings = bytes.indexOf(QByteArrayLiteral("DRAW"));
    ASSERT_GT(drawings, 0);
    QByteArray forward = bytes;
    forward.insert(drawings, extra.GetData());
    EXPECT_EQ(LoadCause(forward), -1);

    // A missing mandatory section is corrupt.
    QByteArray missing = bytes;
    missing[drawings] = 'X';
    EXPECT_EQ(LoadCause(missing), CQK2ArchiveException::kCorrupt);
}

TEST(DocumentArchiveTest, AFailedLoadLeavesTheDocumentAsItWas) {
    Draw2dDocument document;
    DrawViewInfo views;
    BuildDocument(document, views);
    QByteArray damaged = SmallDocument();
    damaged.chop(3);
    DrawViewInfo readViews;
    QString message;
    Draw2dDocument reference;
    DrawViewInfo referenceViews;
    BuildDocument(reference, referenceViews);
    EXPECT_THROW(Load(document, damaged, readViews, message), CQK2ArchiveException);
    EXPECT_TRUE(document.IsEqual(reference));
    EXPECT_TRUE(document.CanUndo());
}

// Every prefix and every single-byte flip of a small document, in slices so
// that the runner spreads the sweep over its workers.
class DocumentArchiveSweep : public testing::TestWithParam<int> {
public:
    static constexpr int kSlices = 8;
};

TEST_P(DocumentArchiveSweep, TruncatedAndCorruptedStreamsNeverCrash) {
    static const QByteArray bytes = SmallDocument();
    for (qsizetype at = GetParam(); at < bytes.size(); at += kSlices) {
        EXPECT_GE(LoadCause(bytes.left(at)), 0) << "prefix " << at;

        QByteArray damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        Draw2dDocument document;
        DrawViewInfo views;
        QString message;
        try {
            Load(document, damaged, views, message);
        } catch (const CQK2ArchiveException&) {
            continue;
        }
        // What loads is a sound document: it saves and loads again.
        const QByteArray again = Save(document, views);
        Draw2dDocument reloaded;
        EXPECT_NO_THROW(Load(reloaded, again, views, message)) << "byte " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, DocumentArchiveSweep,
                         testing::Range(0, DocumentArchiveSweep::kSlices));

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
    EXPECT_EQ(loaded.GetFeatureLayerID(id), loaded.GetCurrentLayerID());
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
        if (qEnvironmentVariableIsSet("KESTRAD_WRITE_FUZZ_CORPUS")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(LoadCause(file.readAll()), -1) << name.toStdString();
    }
}

TEST(DocumentArchiveTest, ADrawingShownThroughALayoutStaysActive) {
    Draw2dDocument document;
    const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    const RecordId part = document.AddPartDrawingFeature(QString());
    const RecordId layout = document.AddPartLayout(paper, part, QStringLiteral("A"));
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
        EXPECT_EQ(loaded.GetProductVersion(), c.writer);
    }
}
