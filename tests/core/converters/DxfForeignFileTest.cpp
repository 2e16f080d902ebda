#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/ColorFeature.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

// A drawing as another program writes it, in both the old (Shift-JIS) and
// the new (UTF-8) form.
constexpr char kWriteScript[] = R"PY(
import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
if sys.argv[2] == 'R12':
    doc.encoding = 'cp932'
doc.layers.add('Walls', color=1, linetype='DASHED')
doc.layers.add('Notes', color=5)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'Walls'})
msp.add_line((0, 0), (0, 50), dxfattribs={'layer': 'Walls', 'color': 3})
msp.add_circle((50, 25), 10, dxfattribs={'layer': 'Walls'})
msp.add_arc((0, 0), 20, 0, 90)
msp.add_point((5, 5))
msp.add_text('平面図', dxfattribs={'layer': 'Notes', 'height': 5, 'insert': (10, 60)})
if sys.argv[2] != 'R12':
    msp.add_lwpolyline([(0, 0, 0), (10, 0, 1), (10, 10, 0)], format='xyb')
    msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5)
    msp.add_open_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
    msp.add_mtext('一行目\\P二行目', dxfattribs={'char_height': 3, 'insert': (0, 80)})
    block = doc.blocks.new('Door')
    block.add_line((0, 0), (8, 0))
    block.add_arc((0, 0), 8, 0, 90)
    msp.add_blockref('Door', (60, 0))
    msp.add_blockref('Door', (80, 0), dxfattribs={'rotation': 90})
else:
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10)])
doc.saveas(sys.argv[1])
)PY";

class DxfForeignFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfForeignFileTest, EveryKindComesInWithItsLayersAndTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kWriteScript), path,
                  QString::fromLatin1(GetParam())});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    Draw2dDocument document;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(document, setting).ReadData(file.readAll()), AcadConvert::kDone);

    std::map<int, int> kinds;
    QStringList texts;
    const LayerFeatureTable* layers = document.GetLayerTable();
    const RecordId walls = layers->GetLayerIDFromName(-1, QStringLiteral("Walls"));
    ASSERT_NE(walls, kNoRecord);
    int onWalls = 0;
    // The doors come as placed components; they are looked at in place.
    const dxftest::Resolved resolved = dxftest::ResolvedFeatures(document);
    for (const Feature2dBase* feature : resolved.features) {
        ++kinds[feature->GetFeatureType()];
        onWalls += feature->GetLayerID() == walls ? 1 : 0;
        if (const auto* text = dynamic_cast<const Text2dFeature*>(feature)) {
            texts << text->GetText();
        }
        if (const auto* point = dynamic_cast<const PointMarker2dFeature*>(feature)) {
            EXPECT_EQ(point->GetMarkerType(), PointMarker2dFeature::kDotMarkerType);
        }
    }
    EXPECT_EQ(onWalls, 3);
    EXPECT_EQ(kinds[kFeatureCircle], 1);
    EXPECT_EQ(kinds[kFeaturePointMarker], 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("平面図"))) << texts.join(u'|').toStdString();
    // Red walls (ACI 1).
    EXPECT_EQ(document.GetColorFeatureTable()->GetColorRef(layers->GetLayerColorNo(walls)),
              ColorFeature::MakeColorRef(255, 0, 0));
    if (QLatin1String(GetParam()) == QLatin1String("R12")) {
        EXPECT_EQ(kinds[kFeatureLine], 2);
        EXPECT_EQ(kinds[kFeaturePolyline], 1);
        return;
    }
    // Two lines, and one from each door.
    EXPECT_EQ(kinds[kFeatureLine], 4);
    // The arc, the polyline's bulge and each door's swing.
    EXPECT_EQ(kinds[kFeatureArc], 4);
    EXPECT_EQ(kinds[kFeatureEllipse], 1);
    EXPECT_EQ(kinds[kFeatureBSplineCurve], 1);
    EXPECT_TRUE(
        texts.contains(QStringLiteral("一行目\n二行目")) ||
        (texts.contains(QStringLiteral("一行目")) && texts.contains(QStringLiteral("二行目"))))
        << texts.join(u'|').toStdString();
}

// Paper-space layouts: the active one with a viewport, another with a
// viewport at 1:5 and a text, and an empty one.
constexpr char kLayoutScript[] = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
doc.modelspace().add_line((0, 0), (1000, 0))
first = doc.layouts.get('Layout1')
first.add_line((10, 10), (100, 10))
first.add_viewport(center=(150, 100), size=(200, 150), view_center_point=(500, 0),
                   view_height=300)
detail = doc.layouts.new('Detail')
detail.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(0, 0),
                    view_height=500)
detail.add_text('詳細', dxfattribs={'height': 5, 'insert': (20, 20)})
doc.layouts.new('Empty')
doc.saveas(sys.argv[1])
)PY";

TEST(DxfLayoutTest, EachPaperSpaceLayoutThatHoldsSomethingBecomesANamedPaper) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layouts.dxf"));
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kLayoutScript), path});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Draw2dDocument document;
    ACadConvSetting setting;
    ASSERT_EQ(DxfReader(document, setting).ReadData(file.readAll()), AcadConvert::kDone);

    QStringList names;
    setting.GetDrawingFeatureNameArray(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Layout1"), QStringLiteral("Detail")}));
    EXPECT_EQ(setting.GetActiveDrawingFeatureName(), QStringLiteral("Layout1"));
    const DrawingFeatureBase* model = document.ChangeDrawingFeature(QStringLiteral("Model"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(document.GetFeatureCount(model->GetDrawingID()), 1);
    // The part layouts of the model each paper shows, and its own features.
    const auto shown = [&](const QString& name, int features) {
        const DrawingFeatureBase* paper = document.ChangeDrawingFeature(name);
        EXPECT_TRUE(paper != nullptr && paper->IsPaperFeature()) << name.toStdString();
        if (paper == nullptr) {
            return std::vector<const PartDrawingLayout*>();
        }
        EXPECT_EQ(document.GetFeatureCount(paper->GetDrawingID()), features) << name.toStdString();
        std::vector<const PartDrawingLayout*> layouts;
        for (const RecordId id : paper->GetPartLayoutOrderList()) {
            const PartDrawingLayout* layout = document.GetPartLayoutByID(id);
            if (layout != nullptr && layout->GetDrawingID() == model->GetDrawingID()) {
                layouts.push_back(layout);
            }
        }
        return layouts;
    };
    const std::vector<const PartDrawingLayout*> first = shown(QStringLiteral("Layout1"), 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_DOUBLE_EQ(first[0]->GetScaleDenominatorX(), 2);
    const std::vector<const PartDrawingLayout*> detail = shown(QStringLiteral("Detail"), 1);
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_DOUBLE_EQ(detail[0]->GetScaleDenominatorX(), 5);
    TqGePnt2d centre(0, 0);
    detail[0]->ConvertPointLocalToWorld(centre);
    EXPECT_NEAR(centre.X(), 100, 1e-9);
    EXPECT_NEAR(centre.Y(), 100, 1e-9);
    const RecordId detailId =
        document.ChangeDrawingFeature(QStringLiteral("Detail"))->GetDrawingID();
    const auto* text = dynamic_cast<const Text2dFeature*>(
        document.GetFeature(document.GetNextFeatureRecordID(detailId, -1, 0)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), QStringLiteral("詳細"));
    EXPECT_EQ(document.ChangeDrawingFeature(QStringLiteral("Empty")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfForeignFileTest, ::testing::Values("R12", "R2010"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
