#include "core/converters/jw/JwConverter.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"

#include "JwTestDocument.h"
#include "JwcTestFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// Single precision in sheet units: a few thousandths of a millimetre.
constexpr double kJwcTol = 1e-3;
// One sheet unit of A3 in millimetres.
constexpr double kA3Unit = 420.0 / 518.0;

class JwcReadTest : public ::testing::Test {
protected:
    std::vector<jwtest::Placed> Features() const { return jwtest::FeaturesInOrder(document); }
    const LayerFeature* Layer(RecordId parent, const QString& name) const {
        return jwtest::ChildLayer(document, parent, name);
    }

    Draw2dDocument document;
    JwConverter converter;
};

// A3 with two groups: group 0 at 1:1 with names and a hidden layer,
// group 1 at 1:100; one of every kind.
jwctest::File SampleJwc(bool floatScales) {
    jwctest::File file;
    file.floatScales = floatScales;
    file.scales[1] = 100.0;
    file.groupNames[0] = QStringLiteral("平面図");
    file.layerNames[0][2] = QStringLiteral("壁");
    file.visible[16 + 3] = 0;         // layer 0-3 hidden
    file.writeLayer = 0x15;           // group 1, layer 5
    file.styles[3] = {8, 30, 40, 5};  // red, 3 x 4 mm, 0.5 mm apart
    const double cx = 259.0;
    const double cy = 259.0 * 297.0 / 420.0;
    file.Line(0, 0, 518, 0, 2, 2, jwctest::Layer(0, 2))
        .Arc(cx, cy, 10, 10000, 0, 0, 0, 1, 1, jwctest::Layer(0, 2))
        .Arc(cx, cy, 10, 10000, 0, 90, 0, 1, 1, jwctest::Layer(1, 0))
        .Arc(cx, cy, 10, 5000, 0, 90, 30, 1, 1, jwctest::Layer(0, 2))
        .Line(cx, cy, cx + 51.8, cy, 1, 1, jwctest::Layer(1, 0))
        .Text(10, 20, 10 + 17.32, 30, 3, jwctest::Layer(0, 2), QStringLiteral("日本語の文字"))
        .Point(0, 518.0 * 297.0 / 420.0, jwctest::Layer(0, 3), 8)
        .Temporary(cx, cy, jwctest::Layer(0, 2));
    return file;
}

// Both kinds of scale table; every kind in place, the 1:100 group on a part
// drawing at true size, layers and groups named or numbered, the hidden
// layer hidden, pens as colours, the text in Japanese with its style's size,
// and the written layer current.
TEST_F(JwcReadTest, EveryKindLandsInPlaceOnItsLayer) {
    for (const bool floatScales : {true, false}) {
        SCOPED_TRACE(floatScales);
        document.InitDocument();
        ASSERT_EQ(converter.ReadJwcData(SampleJwc(floatScales).Data(), document), JWConvert::kDone);

        const RecordId paper = document.GetActiveDrawingID();
        const auto* sheet =
            dynamic_cast<const Paper2dFeature*>(document.ChangeDrawingFeature(paper));
        ASSERT_NE(sheet, nullptr);
        EXPECT_DOUBLE_EQ(sheet->GetPaperWidth(), 420.0);
        EXPECT_DOUBLE_EQ(sheet->GetPaperHeight(), 297.0);

        const std::vector<jwtest::Placed> f = Features();
        // The temporary point comes first, as Jw_cad lists it.
        ASSERT_EQ(f.size(), 8u);
        EXPECT_NE(dynamic_cast<const PointMarker2dFeature*>(f[0].feature), nullptr);
        // The sheet's lower edge runs along the paper's.
        const auto* edge = dynamic_cast<const Line2dFeature*>(f[1].feature);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(f[1].drawing, paper);
        EXPECT_NEAR(edge->GetStartPoint().X(), 0, kJwcTol);
        EXPECT_NEAR(edge->GetStartPoint().Y(), 0, kJwcTol);
        EXPECT_NEAR(edge->GetEndPoint().X(), 420, kJwcTol);
        // Records come kind by kind: lines, arcs, texts, points.
        const auto* scaled = dynamic_cast<const Line2dFeature*>(f[2].feature);
        ASSERT_NE(scaled, nullptr);
        EXPECT_NE(f[2].drawing, paper);
        EXPECT_NEAR(scaled->GetEndPoint().X() - scaled->GetStartPoint().X(), 4200, 0.1);
        const auto* circle = dynamic_cast<const Circle2dFeature*>(f[3].feature);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetCenterPoint().X(), 210, kJwcTol);
        EXPECT_NEAR(circle->GetCenterPoint().Y(), 148.5, kJwcTol);
        EXPECT_NEAR(circle->GetRadius(), 10 * kA3Unit, kJwcTol);
        const auto* arc = dynamic_cast<const Arc2dFeature*>(f[4].feature);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(f[4].drawing, f[2].drawing);
        EXPECT_NEAR(arc->GetRadius(), 1000 * kA3Unit, 0.1);
        EXPECT_NEAR(arc->GetStartAngle(), 0, 1e-6);
        EXPECT_NEAR(arc->GetEndAngle(), 90, 1e-6);
        const auto* ellipse = dynamic_cast<const EllipseArc2dFeature*>(f[5].feature);
        ASSERT_NE(ellipse, nullptr);
        EXPECT_NEAR(ellipse->GetMinorRadius(), 5 * kA3Unit, kJwcTol);
        EXPECT_NEAR(ellipse->GetAngle(), 30, 1e-6);
        const PartDrawingLayout* layout = sheet->GetPartLayout(sheet->GetPartLayoutCount() - 1);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetDrawingID(), f[2].drawing);
        EXPECT_NEAR(layout->GetScaleX(), 0.01, 1e-9);

        const auto* text = dynamic_cast<const Text2dFeature*>(f[6].feature);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), QStringLiteral("日本語の文字"));
        EXPECT_NEAR(text->GetAngle(), 30, 1e-3);
        EXPECT_NEAR(text->GetTextSetting().GetTextHeight(), 4.0, 1e-9);
        EXPECT_NEAR(text->GetTextSetting().GetWidthFactor(), 0.75, 1e-9);
        EXPECT_NEAR(text->GetTextSetting().GetCharSpacing(), 0.5, 1e-9);
        EXPECT_EQ(text->GetColor(), 0x0000FFu);  // the style's pen 8
        const auto* corner = dynamic_cast<const PointMarker2dFeature*>(f[7].feature);
        ASSERT_NE(corner, nullptr);
        EXPECT_NEAR(corner->GetPoint().Y(), 297, kJwcTol);
        EXPECT_EQ(corner->GetColor(), 0x0000FFu);

        const LayerFeature* plan = Layer(-1, QStringLiteral("平面図"));
        ASSERT_NE(plan, nullptr);
        const LayerFeature* walls = Layer(plan->GetLayerID(), QStringLiteral("壁"));
        ASSERT_NE(walls, nullptr);
        EXPECT_EQ(edge->GetLayerID(), walls->GetLayerID());
        EXPECT_EQ(text->GetLayerID(), walls->GetLayerID());
        const LayerFeature* hidden = Layer(plan->GetLayerID(), QStringLiteral("0-3"));
        ASSERT_NE(hidden, nullptr);
        EXPECT_TRUE(hidden->IsHide());
        EXPECT_FALSE(walls->IsHide());
        const LayerFeature* site = Layer(-1, QStringLiteral("1"));
        ASSERT_NE(site, nullptr);
        const LayerFeature* written = Layer(site->GetLayerID(), QStringLiteral("1-5"));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(document.GetCurrentLayerID(), written->GetLayerID());
    }
}

// Every prefix, every byte flipped, and counts, lengths and addresses pushed
// past what the file holds: refused (or, for a flip that still makes sense,
// read) without a crash, a hang or a large allocation, and a refused file
// leaves nothing behind.
TEST_F(JwcReadTest, DamagedFilesAreRefusedWhole) {
    EXPECT_EQ(converter.ReadJwcData(QByteArray(), document), JWConvert::kNotJwFile);
    EXPECT_EQ(converter.ReadJwcData(QByteArray("JwwData."), document), JWConvert::kNotJwFile);
    EXPECT_EQ(converter.ReadJwcData(QByteArray("jw_cad(c)data"), document), JWConvert::kNotJwFile);

    const QByteArray good = SampleJwc(true).Data();
    // A refused file leaves the document as it was, so one serves them all.
    auto fresh = std::make_unique<Draw2dDocument>();
    for (qsizetype size = 20; size < good.size(); ++size) {
        ASSERT_EQ(converter.ReadJwcData(good.left(size), *fresh), JWConvert::kDamaged) << size;
        ASSERT_EQ(fresh->GetFeatureCount(), 0) << size;
    }
    // Flips: every byte of the text lines and the records, every fifth of
    // the fixed tables and the names (runs of like values).
    const qsizetype records = 2421;
    const qsizetype names = good.size() - 2304;
    const auto everyByte = [&](qsizetype at) { return at < 800 || (at >= records && at < names); };
    for (qsizetype at = 20; at < good.size(); at += everyByte(at) ? 1 : 5) {
        QByteArray bad = good;
        bad[at] = char(bad[at] ^ 0xA5);
        const int result = converter.ReadJwcData(bad, *fresh);
        ASSERT_TRUE(result == JWConvert::kDone || result == JWConvert::kDamaged) << at;
        if (result == JWConvert::kDone) {
            fresh = std::make_unique<Draw2dDocument>();
        } else {
            ASSERT_EQ(fresh->GetFeatureCount(), 0) << at;
        }
    }

    // The header lines are text: a field is changed by writing the line
    // again, padded as before, so every later byte stays where it was.
    const auto withField = [&good](qsizetype line, const QByteArray& from, const QByteArray& to) {
        QByteArray text = good.mid(line, 199);
        text.truncate(text.indexOf('\0'));
        EXPECT_TRUE(text.contains(from)) << from.constData();
        text.replace(from, to);
        QByteArray block = text + '\0';
        block.append(QByteArray(199 - block.size(), ' '));
        QByteArray bad = good;
        bad.replace(line, 199, block);
        return bad;
    };
    struct Poke {
        const char* what;
        qsizetype line;
        QByteArray from;
        QByteArray to;
    };
    const Poke pokes[] = {
        {"huge line count", 200, "2,3,1,1,1", "2147483647,3,1,1,1"},
        {"line count past the file", 200, "2,3,1,1,1", "300,3,1,1,1"},
        {"negative arc count", 200, "2,3,1,1,1", "2,-3,1,1,1"},
        {"count not a number", 200, "2,3,1,1,1", "2,x,1,1,1"},
        {"too many temporary points", 200, "2,3,1,1,1", "2,3,1,1,101"},
        {"no such sheet", 200, ",21,3,", ",21,7,"},
        {"pool past the end", 600, "4000:0000,4000:000d", "4000:0000,ffff:ffff"},
        {"pool ends before it starts", 600, "4000:0000,4000:000d", "4000:0010,4000:000d"},
        {"address not hexadecimal", 600, "4000:0000,4000:000d", "4000:0000,40g0:000d"},
    };
    const auto expectRefused = [this](const QByteArray& bad) {
        Draw2dDocument empty;
        EXPECT_EQ(converter.ReadJwcData(bad, empty), JWConvert::kDamaged);
        EXPECT_EQ(empty.GetFeatureCount(), 0);
    };
    for (const Poke& poke : pokes) {
        SCOPED_TRACE(poke.what);
        const QByteArray bad = withField(poke.line, poke.from, poke.to);
        ASSERT_EQ(bad.size(), good.size());
        expectRefused(bad);
    }

    // A text whose address lies outside the pool, and a coordinate that is
    // not a number.
    const qsizetype text = records + 2 * 22 + 3 * 32;
    for (const auto& [what, offset, bytes] :
         {std::tuple{"text address", text + 16, QByteArray("\x00\x01\x00\x40", 4)},
          std::tuple{"not a number", records + 4, QByteArray("\x00\x00\xc0\x7f", 4)}}) {
        SCOPED_TRACE(what);
        expectRefused(QByteArray(good).replace(offset, bytes.size(), bytes));
    }
}

TEST_F(JwcReadTest, ReadsFromAFileWithProgress) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("図面.jwc"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(SampleJwc(false).Data());
    out.close();
    int steps = 0;
    converter.SetNotifyProgressFunction(
        [](NotifyProgressInfo* info, void* data) -> std::int32_t {
            *static_cast<int*>(data) += info->m_stage == NotifyProgressInfo::kStageStep;
            return 1;
        },
        &steps);
    document.InitDocument();
    EXPECT_EQ(converter.ReadJWCFile(path, &document, 0), JWConvert::kDone);
    EXPECT_GE(steps, 1);
    EXPECT_EQ(document.GetFeatureCount(), 8);
    Draw2dDocument other;
    EXPECT_EQ(converter.ReadJWCFile(folder.filePath(QStringLiteral("none.jwc")), &other, 0),
              JWConvert::kOpenFailed);
    EXPECT_EQ(converter.ReadJWCFile(path, nullptr, 0), JWConvert::kNoDocument);
}

}  // namespace
