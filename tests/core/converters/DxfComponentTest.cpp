/*
 * Tests that DXF inserts become components in a Draw2dDocument, and that components and groups are
 * written as blocks, INSERTs and GROUPs. The read tests build small files from strings in which a
 * named block stands beside an anonymous twin of the same content. Inserts of the twin are
 * resolved into plain features, and the named side must show the same once its components are
 * resolved. The write tests share the document made in SetUp: it is written in two file versions,
 * ezdxf reports on the file, and reading it back must give what was there before.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "DxfEzdxf.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using dxftest::DxfFile;

// Codes and values stand in pairs parted by bars. Ins has colour 5 and Fixed colour 2, so a
// feature that took the wrong layer also shows in the wrong colour.
constexpr const char* kTables =
    "0 TABLE|2 LTYPE|0 LTYPE|2 DASHED|70 0|72 65|73 2|40 7.5|49 5|49 -2.5|0 ENDTAB"
    "|0 TABLE|2 LAYER|0 LAYER|2 Ins|70 0|62 5|6 CONTINUOUS|0 LAYER|2 Fixed|70 0|62 2"
    "|6 CONTINUOUS|0 ENDTAB";

// Every member on layer "0" and by block.
QByteArray TagContent() {
    // Blocks gives Tag the base point (10, 20), so seen from the insertion point the line runs
    // from (0, 0) to (4, 0), the circle sits at (2, 2) and the text at (0, 3). 62 0, BYBLOCK and
    // 370 -2 make colour, line type and line weight by block.
    return "|0 LINE|8 0|62 0|6 BYBLOCK|370 -2|10 10|20 20|11 14|21 20"
           "|0 CIRCLE|8 0|62 0|6 BYBLOCK|370 -2|10 12|20 22|40 1"
           "|0 TEXT|8 0|62 0|6 BYBLOCK|370 -2|10 10|20 23|40 1|1 T";
}

// Layer "0" and by block beside a layer and a colour of their own, and a
// by-block hatch.
QByteArray MarkContent() {
    // The line follows the insert while the circle keeps layer Fixed and colour 3. The hatch
    // boundary is one path of two edges, a line from (-1, 0) to (1, 0) and an arc of radius 1 from
    // 0 to 180 degrees, which close to a half disc.
    return "|0 LINE|8 0|62 0|10 0|20 0|11 4|21 0"
           "|0 CIRCLE|8 Fixed|62 3|10 2|20 2|40 1"
           "|0 HATCH|8 0|62 0|2 SOLID|70 1|91 1|92 1|93 2|72 1|10 -1|20 0|11 1|21 0"
           "|72 2|10 0|20 0|40 1|50 0|51 180|73 0|75 0";
}

// A Tag (or its anonymous twin) turned and scaled, by block on layer "0",
// and a line by layer on layer "0".
QByteArray OuterContent(const QByteArray& tag) {
    // Scaled by 2 and turned by 90 degrees at (5, 0), Tag's line of (0, 0) to (4, 0) lands on (5,
    // 0) to (5, 8). The line after the insert has no group 62, so its colour is by layer.
    return "|0 INSERT|8 0|62 0|6 BYBLOCK|370 -2|2 " + tag +
           "|10 5|20 0|41 2|42 2|50 90|0 LINE|8 0|6 BYBLOCK|370 -2|10 0|20 0|11 0|21 5";
}

QByteArray Block(const QByteArray& name, const QByteArray& base, const QByteArray& content) {
    return "|0 BLOCK|8 0|2 " + name + "|70 0|" + base + content + "|0 ENDBLK";
}

// *U3 inserts *U1 and not Tag, so the anonymous side has no named block at any depth and is
// resolved right through.
QByteArray Blocks() {
    return Block("Tag", "10 10|20 20", TagContent()) + Block("*U1", "10 10|20 20", TagContent()) +
           Block("Mark", "10 0|20 0", MarkContent()) + Block("*U2", "10 0|20 0", MarkContent()) +
           Block("Outer", "10 0|20 0", OuterContent("Tag")) +
           Block("*U3", "10 0|20 0", OuterContent("*U1")) + Block("Empty", "10 0|20 0", "");
}

// The features the anonymous twin resolved into, which resolving does not
// change: what reading inserts gave before components.
std::unique_ptr<Feature2dBase> Normalized(const Feature2dBase& feature) {
    // Record ids and feature numbers can differ between two documents, so both are set to fixed
    // values before features are compared. A clone is changed because the features are handed out
    // as const.
    std::unique_ptr<Feature2dBase> copy = feature.Clone();
    copy->SetRecordID(kNoRecord);
    copy->SetFeatureNo(-1);
    return copy;
}

// The Read with one argument fills the fixture's document; the other takes the caller's, so that a
// test can hold two readings side by side. Both use the same setting, which a test may change
// before it reads.
class DxfComponentReadTest : public ::testing::Test {
protected:
    std::vector<const Feature2dBase*> Read(const QByteArray& entities) {
        return Read(entities, document);
    }
    std::vector<const Feature2dBase*> Read(const QByteArray& entities, Draw2dDocument& into) {
        // ASSERT cannot stand in a function that returns a value, so a failed reading is reported
        // but the test goes on. A caller that indexes the list has to check its size first.
        EXPECT_EQ(DxfReader(into, setting)
                      .ReadData(DxfFile(entities, kTables, dxftest::kHeader, Blocks())),
                  AcadConvert::kDone);
        return dxftest::Features(into);
    }
    static RecordId Layer(const Draw2dDocument& in, const char* name) {
        return in.GetLayerTable()->GetLayerIDFromName(-1, QString::fromLatin1(name));
    }
    RecordId Layer(const char* name) const { return Layer(document, name); }

    Draw2dDocument document;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
};

// Each named insert is read beside the same insert of its anonymous twin,
// which is resolved as every insert was: the components resolve into the
// very same features.
TEST_F(DxfComponentReadTest, ComponentsResolveIntoWhatResolvingTheInsertGave) {
    // The counts are of components at the top level. The array has 2 columns and 2 rows, so 4.
    // Outer on Ins gives 1, since the Tag in it belongs to its definition. Mark in colour 1 on Ins
    // gives 0 and is resolved: its line would follow the insert, its circle would not. Outer in a
    // true colour is resolved too, which leaves the inner Tag as 1 component beside Outer's line.
    const struct {
        const char* name;
        QByteArray insert;  // %1, %2, %3: Tag, Mark, Outer
        int components;
        const char* layer;  // the components'; null: the members keep their own
    } cases[] = {
        {"every member follows, turned and scaled unevenly",
         "0 INSERT|8 Ins|62 1|6 DASHED|370 50|2 %1|10 100|20 50|41 2|42 3|50 30", 1, "Ins"},
        {"an array, each cell a component",
         "0 INSERT|8 Ins|62 0|2 %1|10 0|20 0|70 2|71 2|44 30|45 40|50 10", 4, "Ins"},
        {"mixed members inserted on layer 0 by block, mirrored",
         "0 INSERT|8 0|62 0|6 BYBLOCK|370 -2|2 %2|10 5|20 5|41 -1|42 1|50 20", 1, nullptr},
        {"mixed members inserted on another layer in a colour",
         "0 INSERT|8 Ins|62 1|2 %2|10 5|20 5", 0, nullptr},
        {"nested, on a layer by block", "0 INSERT|8 Ins|62 0|6 BYBLOCK|2 %3|10 0|20 9|41 1.5|50 45",
         1, "Ins"},
        {"nested in a true colour: the outer one resolved, the inner one placed",
         "0 INSERT|8 0|420 1193046|2 %3|10 0|20 9|41 -2|42 2", 1, nullptr},
    };
    const char* named[] = {"Tag", "Mark", "Outer"};
    const char* twins[] = {"*U1", "*U2", "*U3"};
    for (const auto& c : cases) {
        QByteArray insert = c.insert;
        QByteArray twin = c.insert;
        // An insert holds one of the three marks, so the other two replacements change nothing. "2
        // %1" becomes "2 Tag" in one copy and "2 *U1" in the other; the rest stays identical.
        for (int i = 0; i < 3; ++i) {
            const QByteArray mark = "%" + QByteArray::number(i + 1);
            insert.replace(mark, named[i]);
            twin.replace(mark, twins[i]);
        }
        Draw2dDocument withComponents;
        int components = 0;
        for (const Feature2dBase* feature : Read(insert, withComponents)) {
            if (feature->GetFeatureType() == kFeatureComponent) {
                ++components;
                EXPECT_EQ(feature->GetLayerID(),
                          c.layer != nullptr ? Layer(withComponents, c.layer) : 0)
                    << c.name;
            }
        }
        EXPECT_EQ(components, c.components) << c.name;
        const dxftest::Resolved placed = dxftest::ResolvedFeatures(withComponents);

        Draw2dDocument withoutComponents;
        const std::vector<const Feature2dBase*> resolved = Read(twin, withoutComponents);
        // Two empty results would compare as equal, so the twin must yield something first. The
        // loop uses one index for both lists, so it needs equal sizes and also checks the order.
        ASSERT_FALSE(resolved.empty()) << c.name;
        ASSERT_EQ(placed.features.size(), resolved.size()) << c.name;
        for (std::size_t i = 0; i < resolved.size(); ++i) {
            EXPECT_TRUE(Normalized(*placed.features[i])->IsEqual(*Normalized(*resolved[i]), 1e-9))
                << c.name << ": feature " << i << " of kind " << resolved[i]->GetFeatureType();
        }
    }
}

TEST_F(DxfComponentReadTest, EachBlockIsDefinedOnceFromItsBasePoint) {
    // Four inserts go in. The second writes the name as tag and still shares the first one's
    // definition, because block names are matched without regard to case.
    const std::vector<const Feature2dBase*> features = Read(
        "0 INSERT|8 Ins|62 1|2 Tag|10 0|20 0|0 INSERT|8 Fixed|62 2|2 tag|10 50|20 0"
        "|0 INSERT|8 Ins|62 0|2 Outer|10 0|20 50|0 INSERT|2 Empty|10 0|20 0");
    ASSERT_EQ(features.size(), 3u) << "an empty block places nothing";
    const DrawComponent2dFeatureDefineTable& table = *document.GetComponentDefineTable();
    // Tag and Outer get one definition each, and the Tag inside Outer uses the first again. Mark
    // is not inserted and Empty has no members, so neither is defined.
    ASSERT_EQ(table.GetComponentDefineCount(), 2);
    const RecordId tag =
        static_cast<const DrawComponent2dFeature*>(features[0])->GetDrawComponentDefineID();
    EXPECT_EQ(static_cast<const DrawComponent2dFeature*>(features[1])->GetDrawComponentDefineID(),
              tag);
    EXPECT_EQ(table.GetComponentDefineName(tag), QStringLiteral("Tag"));
    const DrawComponentMembers& members = *document.GetDrawComponentMembers(tag);
    ASSERT_EQ(members.features.size(), 3u);
    const auto& line = static_cast<const Line2dFeature&>(*members.features[0]);
    // The file has this line starting at (10, 20); Tag's base point (10, 20) is taken off, which
    // gives (0, 0). The member stays on layer "0" although the first insert is on Ins.
    EXPECT_EQ(line.GetStartPoint(), TqGePnt2d(0, 0));
    EXPECT_EQ(line.GetLayerID(), Layer("0"));
    const DrawComponentMembers& outer = *document.GetDrawComponentMembers(
        static_cast<const DrawComponent2dFeature*>(features[2])->GetDrawComponentDefineID());
    ASSERT_EQ(outer.features.size(), 2u);
    EXPECT_EQ(outer.features[0]->GetFeatureType(), kFeatureComponent) << "Tag inside Outer";
    // leafCount looks through nested components: Tag's three members and Outer's own line make 4,
    // while Outer has 2 direct members.
    EXPECT_EQ(outer.leafCount, 4);
    EXPECT_EQ(document.GetFeatureCount(), 3);
}

TEST_F(DxfComponentReadTest, NamesTakeTheFileTitleWhenAskedAndStayUnique) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The title is the file name without its last suffix, so the dot inside it must survive:
    // plan.v2.dxf gives plan.v2. A real file is needed because ReadData is given no path.
    const QString path = dir.filePath(QStringLiteral("plan.v2.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DxfFile("0 INSERT|2 Tag|10 0|20 0|0 INSERT|62 0|2 Mark|10 0|20 0", kTables,
                       dxftest::kHeader, Blocks()));
    file.close();

    // A definition the document holds already keeps its name.
    DrawComponent2dFeatureDefine held;
    held.SetComponentName(QStringLiteral("plan.v2_MARK"));
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    held.AddComponentFeature(line);
    ASSERT_GT(document.AddDrawComponentDefine(held), 0);
    setting.BlockNameWithFileName = 1;
    ASSERT_EQ(DxfReader(document, setting).Read(path), AcadConvert::kDone);
    QStringList names;
    const DrawComponent2dFeatureDefineTable& table = *document.GetComponentDefineTable();
    for (int i = 0; i < table.GetComponentDefineCount(); ++i) {
        names << table.GetComponentDefineByIndex(i)->GetComponentName();
    }
    // The held definition comes first, then the blocks in the order of their inserts. Names that
    // differ in case alone count as the same, so plan.v2_Mark meets plan.v2_MARK and gets (2),
    // while Tag meets nothing.
    EXPECT_EQ(names, (QStringList{QStringLiteral("plan.v2_MARK"), QStringLiteral("plan.v2_Tag"),
                                  QStringLiteral("plan.v2_Mark (2)")}));
}

// Chains of blocks each inserting the next: as long as inserts are
// resolved they are components inside components; longer, they are resolved
// where resolving stops them (a component would show more). Either way what
// shows is what the anonymous chain shows.
TEST_F(DxfComponentReadTest, ChainsStopWhereResolvingStops) {
    // With 17 blocks the chain ends by itself, since C16 inserts C17, which no block defines. With
    // 20 it goes on past the depth at which resolving stops. Both lengths therefore show 17 lines.
    for (const int length : {17, 20}) {
        QByteArray blocks;
        for (int i = 0; i < length; ++i) {
            for (const char* prefix : {"C", "*U"}) {
                // The next block is inserted one unit higher, so the line of block i shows at
                // height i and a lost or repeated level would fail the comparison.
                blocks += "|0 BLOCK|2 " + QByteArray(prefix) + QByteArray::number(i) +
                          "|70 0|10 0|20 0|0 LINE|10 0|20 0|11 1|21 0|0 INSERT|2 " + prefix +
                          QByteArray::number(i + 1) + "|10 0|20 1|0 ENDBLK";
            }
        }
        Draw2dDocument named;
        ASSERT_EQ(DxfReader(named, setting)
                      .ReadData(dxftest::DxfFileWithBlocks("0 INSERT|2 C0|10 0|20 0", blocks)),
                  AcadConvert::kDone);
        // The chain of 20 leaves no definition at all, not even for its first levels.
        EXPECT_EQ(named.GetComponentDefineTable()->GetComponentDefineCount(), length == 17 ? 17 : 0)
            << length;
        const dxftest::Resolved shown = dxftest::ResolvedFeatures(named);
        Draw2dDocument anonymous;
        ASSERT_EQ(DxfReader(anonymous, setting)
                      .ReadData(dxftest::DxfFileWithBlocks("0 INSERT|2 *U0|10 0|20 0", blocks)),
                  AcadConvert::kDone);
        const std::vector<const Feature2dBase*> resolved = dxftest::Features(anonymous);
        ASSERT_EQ(resolved.size(), 17u) << length;
        ASSERT_EQ(shown.features.size(), resolved.size()) << length;
        for (std::size_t i = 0; i < resolved.size(); ++i) {
            EXPECT_TRUE(Normalized(*shown.features[i])->IsEqual(*Normalized(*resolved[i]), 1e-9))
                << length << ": " << i;
        }
    }
}

// ---- writing

constexpr char kBlocksScript[] = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
out = {"errors": [str(e.message) for e in doc.audit().errors], "inserts": [], "blocks": {}}
for e in doc.modelspace().query("INSERT"):
    out["inserts"].append([e.dxf.name, e.dxf.layer, e.dxf.get("xscale", 1)])
for block in doc.blocks:
    if not block.name.startswith("*"):
        out["blocks"][block.name] = [[e.dxftype(), e.dxf.layer, e.dxf.get("color", 256)]
                                     for e in block]
print(json.dumps(out))
)PY";

// A Bolt (a line by layer on A, a circle in colour 5 on B) placed mirrored,
// and a Pair of Bolts (one turned, in colour 3) placed on B.
class DxfComponentWriteTest : public ::testing::TestWithParam<int> {
protected:
    // Definitions are made from the inside out, because a placed component names its definition by
    // the id that AddDrawComponentDefine returns. The Pair is added to the document before the
    // mirrored Bolt, and the group test relies on this when it deletes the first feature.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const RecordId a = m_document.AddLayer(QStringLiteral("A"));
        m_b = m_document.AddLayer(QStringLiteral("B"));
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
        line.SetLayerID(a);
        Circle2dFeature circle(TqGePnt2d(5, 5), 2.0);
        circle.SetLayerID(m_b);
        circle.SetColorNo(5);
        DrawComponent2dFeatureDefine bolt;
        bolt.SetComponentName(QStringLiteral("Bolt"));
        bolt.AddComponentFeature(line);
        bolt.AddComponentFeature(circle);
        const RecordId boltId = m_document.AddDrawComponentDefine(bolt);
        DrawComponent2dFeature placed;
        placed.SetDrawComponentDefineID(boltId);
        DrawComponent2dFeatureDefine pair;
        pair.SetComponentName(QStringLiteral("Pair"));
        pair.AddComponentFeature(placed);
        // The same object is changed and added again, which counts on the definition having kept a
        // copy the first time.
        placed.SetOrigin(TqGePnt2d(20, 0));
        placed.SetAngle(90);
        placed.SetColorNo(3);
        pair.AddComponentFeature(placed);
        DrawComponent2dFeature placedPair;
        placedPair.SetDrawComponentDefineID(m_document.AddDrawComponentDefine(pair));
        // The turned Bolt's line runs from (20, 0) to (20, 10) inside Pair; scaled by 2 and moved
        // to (100, 100) it runs from (140, 100) to (140, 120).
        placedPair.SetOrigin(TqGePnt2d(100, 100));
        placedPair.SetScale(2, 2);
        placedPair.SetLayerID(m_b);
        ASSERT_GT(m_document.AddFeature(&placedPair), 0);
        DrawComponent2dFeature mirrored;
        mirrored.SetDrawComponentDefineID(boltId);
        mirrored.SetOrigin(TqGePnt2d(0, 50));
        mirrored.SetScale(-1, 1);
        ASSERT_GT(m_document.AddFeature(&mirrored), 0);
    }

    QString Write() {
        const QString path = m_dir.filePath(QStringLiteral("parts.dxf"));
        ACadConvSetting setting;
        setting.InitTqToDwgOptions(&m_document);
        // Set after InitTqToDwgOptions, so that nothing this call fills in can replace the version
        // under test: 0 for AutoCAD 2000, 1 for R12.
        setting.DwgSaveVer = GetParam();
        EXPECT_EQ(DxfWriter(m_document, setting).Write(path), AcadConvert::kDone);
        return path;
    }

    // A plain feature as it shows: kind, box, layer name and colour.
    static std::string Shown(const Draw2dDocument& document, const Feature2dBase& feature) {
        TqGeBndBox2d box;
        feature.GetBox(box);
        // A positive number is looked up in the document's table, a negative one means the feature
        // holds its colour itself, and 0 gives no colour, written as -1 with a final 0. Colour
        // values and layer names are compared because numbers and ids may differ between
        // documents.
        const ColorRef color =
            feature.GetColorNo() > 0
                ? document.GetColorFeatureTable()->GetColorRef(feature.GetColorNo())
            : feature.GetColorNo() < 0 ? feature.GetColor()
                                       : 0;
        return QStringLiteral("%1 (%2 %3) (%4 %5) %6 %7 %8")
            .arg(feature.GetFeatureType())
            .arg(box.GetMinPoint().X(), 0, 'f', 6)
            .arg(box.GetMinPoint().Y(), 0, 'f', 6)
            .arg(box.GetMaxPoint().X(), 0, 'f', 6)
            .arg(box.GetMaxPoint().Y(), 0, 'f', 6)
            .arg(document.GetLayerTable()->GetLayerName(feature.GetLayerID()))
            .arg(feature.GetColorNo() == 0 ? -1 : static_cast<qint64>(color))
            .arg(feature.GetColorNo() == 0 ? 0 : 1)
            .toStdString();
    }

    QTemporaryDir m_dir;
    Draw2dDocument m_document;
    RecordId m_b = kNoRecord;
};

// The document has two definitions but the file gets four blocks. Whether a member keeps its layer
// and colour or takes them from the insert is written in the block itself, so Bolt needs one block
// for each way in which it is placed.
TEST_P(DxfComponentWriteTest, ComponentsAreInsertsOfABlockPerDefinitionAndWayOfFollowing) {
    const QString path = Write();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kBlocksScript), path});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    const QJsonObject report = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();

    // The plain Bolt keeps its members' layers; inside the Pair on B they
    // take the insert's (layer "0"), the turned one its colour too (by block).
    const QJsonObject blocks = report[QStringLiteral("blocks")].toObject();
    EXPECT_EQ(blocks.keys(), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Bolt_2"),
                                          QStringLiteral("Bolt_3"), QStringLiteral("Pair")}));
    // Which way gets the name Bolt_2 and which Bolt_3 is left open, so the three contents are
    // compared as a set of JSON texts.
    std::set<QString> bolts;
    for (const QString& name :
         {QStringLiteral("Bolt"), QStringLiteral("Bolt_2"), QStringLiteral("Bolt_3")}) {
        bolts.insert(QString::fromUtf8(
            QJsonDocument(blocks[name].toArray()).toJson(QJsonDocument::Compact)));
    }
    // Colour 5 of the table, as the nearest ACI colour.
    const int aci = blocks[QStringLiteral("Bolt")].toArray()[1].toArray()[2].toInt();
    // Taken from the circle in the block Bolt, whose entries are type, layer and colour. 0 would
    // mean by block and 256 by layer, so either would show that Bolt lost the circle's own colour.
    EXPECT_TRUE(aci > 0 && aci < 256) << aci;
    EXPECT_EQ(bolts,
              (std::set<QString>{QStringLiteral(R"([["LINE","A",256],["CIRCLE","B",%1]])").arg(aci),
                                 QStringLiteral(R"([["LINE","0",256],["CIRCLE","0",%1]])").arg(aci),
                                 QStringLiteral(R"([["LINE","0",0],["CIRCLE","0",0]])")}));
    const QJsonArray pair = blocks[QStringLiteral("Pair")].toArray();
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(pair[0].toArray()[0].toString(), QStringLiteral("INSERT"));
    EXPECT_EQ(pair[1].toArray()[2].toInt(), 3) << "the turned Bolt's colour";
    const QJsonArray inserts = report[QStringLiteral("inserts")].toArray();
    ASSERT_EQ(inserts.size(), 2);

    // Read back, they are components again and show as before.
    Draw2dDocument read;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(read, setting).Read(path), AcadConvert::kDone);
    const std::vector<const Feature2dBase*> placed = dxftest::Features(read);
    ASSERT_EQ(placed.size(), 2u);
    for (const Feature2dBase* feature : placed) {
        EXPECT_EQ(feature->GetFeatureType(), kFeatureComponent);
    }
    // The four blocks come back as four definitions where the document had two, so the comparison
    // below goes by what shows and not by definitions.
    EXPECT_EQ(read.GetComponentDefineTable()->GetComponentDefineCount(), 4);
    const dxftest::Resolved before = dxftest::ResolvedFeatures(m_document);
    const dxftest::Resolved after = dxftest::ResolvedFeatures(read);
    // The Pair shows two Bolts of two members each and the mirrored Bolt two more, which makes 6.
    ASSERT_EQ(after.features.size(), 6u);
    ASSERT_EQ(after.features.size(), before.features.size());
    std::multiset<std::string> shownBefore;
    std::multiset<std::string> shownAfter;
    for (std::size_t i = 0; i < before.features.size(); ++i) {
        shownBefore.insert(Shown(m_document, *before.features[i]));
        shownAfter.insert(Shown(read, *after.features[i]));
    }
    EXPECT_EQ(shownAfter, shownBefore);
}

// Types are sorted inside a group and the groups among themselves, so the JSON text does not
// depend on the order in the file.
constexpr char kGroupsScript[] = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
out = {"errors": [str(e.message) for e in doc.audit().errors],
       "groups": sorted(sorted(e.dxftype() for e in group) for name, group in doc.groups),
       "model": sorted(e.dxftype() for e in doc.modelspace())}
print(json.dumps(out))
)PY";

// A group of a line, a circle and a placed Bolt beside a line of its own:
// AutoCAD 2000 files list the members' entities in a GROUP; R12 files,
// which have none, hold the members alone. Either way the members come
// back, the placed Bolt as a component.
TEST_P(DxfComponentWriteTest, GroupsAreGroupsOfTheirMembersEntities) {
    Draw2dDocument& document = m_document;
    ASSERT_TRUE(document.DeleteFeature(document.GetNextFeatureRecordID(-1, 0)));  // the Pair
    // With the Pair gone, the mirrored Bolt is the first feature. It goes into the group and also
    // stays in the document by itself.
    const auto& bolt =
        static_cast<const DrawComponent2dFeature&>(*dxftest::Features(document).front());
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, -20), TqGePnt2d(30, -20));
    Circle2dFeature circle(TqGePnt2d(40, -20), 5.0);
    DrawGroup2dFeature group;
    group.AddFeature(&line);
    group.AddFeature(&circle);
    group.AddFeature(&bolt);
    ASSERT_GT(document.AddFeature(&group), 0);
    const QString path = Write();

    const QJsonObject report =
        QJsonDocument::fromJson(dxftest::RunEzdxf(QString::fromUtf8(kGroupsScript), {path}))
            .object();
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
    const bool r12 = GetParam() == 1;
    EXPECT_EQ(
        QJsonDocument(report[QStringLiteral("groups")].toArray()).toJson(QJsonDocument::Compact),
        r12 ? QByteArray("[]") : QByteArray(R"([["CIRCLE","INSERT","LINE"]])"));
    // One INSERT is the Bolt standing by itself, the other the group's. The members are in model
    // space in both versions; a GROUP merely lists them.
    EXPECT_EQ(
        QJsonDocument(report[QStringLiteral("model")].toArray()).toJson(QJsonDocument::Compact),
        QByteArray(R"(["CIRCLE","INSERT","INSERT","LINE"])"));

    // Read back, the GROUP is a group of the same members again.
    Draw2dDocument read;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(read, setting).Read(path), AcadConvert::kDone);
    std::multiset<int> kinds;
    const DrawGroup2dFeature* readGroup = nullptr;
    for (const Feature2dBase* feature : dxftest::Features(read)) {
        kinds.insert(feature->GetFeatureType());
        if (feature->GetFeatureType() == kFeatureGroup) {
            readGroup = static_cast<const DrawGroup2dFeature*>(feature);
        }
    }
    if (r12) {
        EXPECT_EQ(kinds, (std::multiset<int>{kFeatureLine, kFeatureCircle, kFeatureComponent,
                                             kFeatureComponent}));
        return;
    }
    EXPECT_EQ(kinds, (std::multiset<int>{kFeatureGroup, kFeatureComponent}));
    ASSERT_NE(readGroup, nullptr);
    std::multiset<int> members;
    for (int i = 0; i < readGroup->GetFeatureCount(); ++i) {
        members.insert(readGroup->GetFeature(i)->GetFeatureType());
    }
    EXPECT_EQ(members, (std::multiset<int>{kFeatureLine, kFeatureCircle, kFeatureComponent}));
    // Both edges compared come from the mirrored Bolt: its line reaches x = -10, and its circle,
    // centred at (-5, 55) with radius 2, reaches y = 57. Losing the mirroring or the position
    // would move them.
    TqGeBndBox2d written;
    TqGeBndBox2d back;
    ASSERT_TRUE(group.GetBox(written));
    ASSERT_TRUE(readGroup->GetBox(back));
    EXPECT_NEAR(back.GetMinPoint().X(), written.GetMinPoint().X(), 1e-6);
    EXPECT_NEAR(back.GetMaxPoint().Y(), written.GetMaxPoint().Y(), 1e-6);
}

// A group another program made, of a line and a circle beside a line of
// its own, is a group when read.
TEST(DxfGroupReadTest, AGroupOfAnotherProgramIsAGroupOfItsMembers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grouped.dxf"));
    // The group is given the circle first and then the line, against the order of drawing. Reading
    // must keep the group's order and must not bring the two in again beside it.
    ASSERT_TRUE(
        dxftest::WriteWithEzdxf("a = msp.add_line((0, 0), (10, 0))\n"
                                "b = msp.add_circle((5, 5), 2)\n"
                                "msp.add_line((0, 20), (5, 20))\n"
                                "doc.groups.new().set_data([b, a])\n",
                                path, QStringLiteral("R2000")));
    Draw2dDocument read;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(read, setting).Read(path), AcadConvert::kDone);
    const std::vector<const Feature2dBase*> features = dxftest::Features(read);
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]->GetFeatureType(), kFeatureLine);
    ASSERT_EQ(features[1]->GetFeatureType(), kFeatureGroup);
    const auto& group = static_cast<const DrawGroup2dFeature&>(*features[1]);
    ASSERT_EQ(group.GetFeatureCount(), 2);
    EXPECT_EQ(group.GetFeature(0)->GetFeatureType(), kFeatureCircle);
    EXPECT_EQ(group.GetFeature(1)->GetFeatureType(), kFeatureLine);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfComponentWriteTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("AutoCad2000")
                                                    : std::string("R12");
                         });

}  // namespace
