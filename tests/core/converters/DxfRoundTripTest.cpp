// A file another program wrote, read and written again at once, must come
// out as it went in: the same entities in every layout, where they were,
// and the same layers, as ezdxf reads both.

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"

#include "DxfEzdxf.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A case is data alone: the Python builds the original drawing, and the test never looks inside
// it. What is expected is taken from the original file itself, so a new case needs only a new
// entry here.
struct RoundTripCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands. AttributesAreTheComponentsValues also looks its case up
    // by this text.
    const char* name;
    // Python adding to doc, msp and psp (see WriteWithEzdxf).
    const char* body;
    // The versions the case is written in (R12 lacks most kinds).
    std::vector<const char*> versions;
    // Also written as binary DXF, in R12 and R2018.
    bool binary = false;
};

// Each test parameter points into this array, which is sound because it has static storage. A body
// runs once for every version listed, so whatever R12 cannot hold has to stand behind the check
// for AC1009, the DXF version code of R12, as the named layouts of Spaces and the MTEXT of Texts
// do; kinds with no R12 form at all leave R12 out of their list. The layout Empty is there to be
// skipped: Layouts() drops it from the comparison.
const RoundTripCase kCases[] = {
    {"Spaces",
     R"PY(
doc.layers.add('Walls', color=1, linetype='DASHED')
doc.layers.add('Fixed', color=3).lock()
doc.layers.add('Off', color=4).off()
msp.add_line((0, 0), (1000, 0), dxfattribs={'layer': 'Walls'})
msp.add_line((0, 0), (0, 500), dxfattribs={'layer': 'Fixed'})
msp.add_circle((500, 250), 100, dxfattribs={'layer': 'Off'})
msp.add_text('PLAN', dxfattribs={'height': 50, 'insert': (100, 600)})
psp.add_line((10, 10), (400, 10))
psp.add_text('SHEET', dxfattribs={'height': 5, 'insert': (20, 20)})
psp.add_viewport(center=(150, 100), size=(200, 150), view_center_point=(500, 250),
                 view_height=600)
psp.add_viewport(center=(330, 100), size=(100, 100), view_center_point=(0, 0),
                 view_height=200)
if doc.dxfversion != 'AC1009':
    detail = doc.layouts.new('Detail')
    detail.add_viewport(center=(100, 100), size=(100, 100), view_center_point=(500, 250),
                        view_height=500)
    detail.add_circle((20, 20), 5)
    doc.layouts.new('Empty')
)PY",
     {"R12", "R2000", "R2018"},
     true},
    // Heights are the capitals', texts stand on their base line.
    {"Texts",
     R"PY(
from ezdxf.enums import TextEntityAlignment
msp.add_text('LEFT', dxfattribs={'height': 5, 'insert': (0, 0)})
msp.add_text('TURNED', dxfattribs={'height': 2.5, 'insert': (10, 10), 'rotation': 30})
msp.add_text('CENTRE', dxfattribs={'height': 3}).set_placement(
    (50, 0), align=TextEntityAlignment.MIDDLE_CENTER)
msp.add_text('TOP', dxfattribs={'height': 3}).set_placement(
    (50, 20), align=TextEntityAlignment.TOP_RIGHT)
if doc.dxfversion != 'AC1009':
    msp.add_mtext('TWO\\PLINES', dxfattribs={'char_height': 4, 'insert': (0, 50),
                                               'attachment_point': 1, 'line_spacing_factor': 1.5})
)PY",
     {"R12", "R2000", "R2018"}},
    // Filled corners, a triangle among them, in either space.
    {"Solids",
     R"PY(
msp.add_solid([(0, 0), (10, 0), (0, 5), (10, 5)], dxfattribs={'color': 1})
msp.add_solid([(20, 0), (30, 0), (25, 8)])
msp.add_trace([(40, 0), (50, 0), (40, 2), (50, 2)])
msp.add_3dface([(60, 0), (70, 0), (70, 10), (60, 10)])
psp.add_solid([(5, 5), (15, 5), (10, 12)])
)PY",
     {"R12", "R2000", "R2018"},
     true},
    // Pattern and solid hatches, with islands.
    {"Hatches",
     R"PY(
h = msp.add_hatch(color=2)
h.set_pattern_fill('ANSI31', scale=2, angle=15)
h.paths.add_polyline_path([(0, 0), (100, 0), (100, 100), (0, 100)], is_closed=True, flags=1)
h.paths.add_polyline_path([(20, 20), (60, 20), (60, 60), (20, 60)], is_closed=True, flags=16)
u = msp.add_hatch()
u.set_pattern_fill('GRID', definition=[[0, (0, 0), (0, 5), []], [90, (0, 0), (-5, 0), []]])
u.paths.add_polyline_path([(200, 0), (260, 0), (230, 40)], is_closed=True, flags=1)
d = msp.add_hatch()
d.set_pattern_fill('DASHES', definition=[[0, (0, 0), (0, 4), [6, -2]], [90, (0, 0), (-4, 0), [3, -1, 1, -1]]],
                  scale=2)
d.paths.add_polyline_path([(400, 0), (440, 0), (440, 30), (400, 30)], is_closed=True, flags=1)
s = msp.add_hatch(color=5)
s.set_solid_fill(color=5)
s.paths.add_polyline_path([(300, 0), (340, 0), (340, 30), (300, 30)], is_closed=True, flags=1)
)PY",
     {"R2000", "R2018"}},
    // Blocks placed in blocks.
    {"Blocks",
     R"PY(
door = doc.blocks.new('DOOR')
door.add_line((0, 0), (10, 0))
door.add_arc((0, 0), 10, 0, 90)
frame = doc.blocks.new('FRAME')
frame.add_blockref('DOOR', (5, 0))
frame.add_circle((0, 0), 2)
msp.add_blockref('DOOR', (100, 100), dxfattribs={'rotation': 30})
msp.add_blockref('FRAME', (200, 0), dxfattribs={'xscale': 2, 'yscale': 2})
)PY",
     {"R12", "R2000", "R2018"}},
    // The dimensions a feature holds, as ezdxf draws them. (An angle
    // between two lines goes out by its centre and three points.)
    {"Dimensions",
     R"PY(
msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(50, 0)).render()
msp.add_linear_dim(base=(70, 20), p1=(60, 0), p2=(90, 10), angle=90).render()
msp.add_aligned_dim(p1=(100, 0), p2=(140, 30), distance=10).render()
msp.add_radius_dim(center=(200, 0), radius=15, angle=30).render()
msp.add_diameter_dim(center=(250, 0), radius=15, angle=60).render()
msp.add_angular_dim_3p(base=(320, 30), center=(300, 0), p1=(340, 0), p2=(300, 40)).render()
)PY",
     {"R2000", "R2018"}},
    // Attribute definitions, and the values of inserts: shown, hidden, turned.
    {"Attributes",
     R"PY(
tag = doc.blocks.new('TAG')
tag.add_circle((0, 0), 5)
tag.add_attdef('NUMBER', (6, 0), text='?', dxfattribs={'height': 2.5})
tag.add_attdef('MAKER', (6, -4), dxfattribs={'height': 2.5, 'flags': 1})
first = msp.add_blockref('TAG', (100, 100))
first.add_attrib('NUMBER', 'A-1', (106, 100), dxfattribs={'height': 2.5})
first.add_attrib('MAKER', 'ACME', (106, 96), dxfattribs={'height': 2.5, 'flags': 1})
second = msp.add_blockref('TAG', (200, 100), dxfattribs={'rotation': 90})
second.add_attrib('NUMBER', 'A-2', (200, 106), dxfattribs={'height': 2.5, 'rotation': 90})
msp.add_text('NOTE', dxfattribs={'height': 5, 'insert': (0, 0)})
)PY",
     {"R12", "R2000", "R2018"}},
    {"Leaders",
     R"PY(
msp.add_leader([(0, 0), (50, 50), (80, 50)])
msp.add_leader([(100, 0), (120, 30)], dxfattribs={'has_arrowhead': 0})
msp.add_line((0, 0), (10, 0))
msp.add_mtext('NOTE', dxfattribs={'char_height': 2.5, 'insert': (82, 50), 'attachment_point': 4})
msp.add_mtext('LOW', dxfattribs={'char_height': 2.5, 'insert': (122, 30), 'attachment_point': 7})
msp.add_mtext('TWO\\PLINES', dxfattribs={'char_height': 2.5, 'insert': (122, 60),
                                         'attachment_point': 4})
)PY",
     {"R2000", "R2018"}},
};

// One test run: a case, one of its versions and the encoding. It holds only pointers, to an
// element of kCases and to a string literal, so copies are cheap and nothing is owned.
struct RoundTripParam {
    const RoundTripCase* kind;
    const char* version;
    // The default lets a text run be built from the case and version alone; AllRoundTrips names
    // the flag just for binary runs.
    bool binary = false;
};

// Flattens the table into one parameter for each run. Spaces, with three versions and binary set,
// gives five: R12, R12 binary, R2000, R2018 and R2018 binary. Hatches, with two versions and no
// binary, gives two.
std::vector<RoundTripParam> AllRoundTrips() {
    std::vector<RoundTripParam> params;
    for (const RoundTripCase& kind : kCases) {
        for (const char* version : kind.versions) {
            params.push_back({&kind, version});
            // Held as a std::string so that the comparisons below are by content; comparing the
            // const char pointers with literals would compare addresses.
            const std::string name = version;
            if (kind.binary && (name == "R12" || name == "R2018")) {
                params.push_back({&kind, version, true});
            }
        }
    }
    return params;
}

// Each test gets its own instance and so its own folder. The fixture takes a parameter, yet the
// TEST_F tests below share it for Path and ReadModel; they run without a parameter and must not
// call GetParam().
class DxfRoundTripTest : public ::testing::TestWithParam<RoundTripParam> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to write into a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The file's model space read into the active drawing.
    static void ReadModel(const QString& path, Draw2dDocument& document) {
        // ReadModel returns void because the ASSERT macros need it. They leave only this function,
        // not the test, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop there too.
        document.InitDocument();
        ACadConvSetting setting;
        setting.InitDxfToTqOptions();
        // Set after InitDxfToTqOptions, so that filling in the options cannot undo it. The round
        // trip test leaves this option alone, since it needs the paper layouts as well.
        setting.ModelSpaceOnlyRead = 1;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(DxfReader(document, setting).ReadData(file.readAll()), AcadConvert::kDone);
    }

    // Removes the folder and its files when the fixture is destroyed. As no two tests share it,
    // they can all use the same fixed file names.
    QTemporaryDir m_dir;
};

// The layouts that hold something (an empty one is not read), each as its
// entities; with names unless the file is R12, whose paper space has none.
QJsonArray Layouts(const QJsonObject& summary, bool withNames) {
    // Keeps the order of the summary, so layouts that change places count as a difference just as
    // changed entities do.
    QJsonArray layouts;
    for (const QJsonValue& value : summary[QStringLiteral("layouts")].toArray()) {
        const QJsonArray layout = value.toArray();
        // Element 1 of a layout's array is its list of entities. The test is on that list and not
        // on the name, so a layout is dropped on both sides of the comparison by the same rule.
        if (!layout[1].toArray().isEmpty()) {
            // The explicit QJsonValue gives both branches of the conditional one type. With names
            // the whole array is kept, without them only the entities, so two R12 layouts still
            // stay apart as two elements.
            layouts.append(withNames ? QJsonValue(layout) : layout[1]);
        }
    }
    return layouts;
}

// Reads the original once, then writes the document out several times with a different tab or
// version, and holds every result against the same summary of the original. Since the document is
// not read again in between, a write that altered it could show up in a later pass.
TEST_P(DxfRoundTripTest, ReadAndWrittenAtOnceFromEitherTabTheFileComesOutAsItWentIn) {
    const RoundTripParam& param = GetParam();
    const QString original = Path(QStringLiteral("original.dxf"));
    ASSERT_TRUE(dxftest::WriteWithEzdxf(param.kind->body, original,
                                        QString::fromLatin1(param.version), param.binary));
    const QJsonObject before = dxftest::Summarize(original);
    // An empty summary has to stop the test here: two empty summaries would compare equal, and the
    // round trip would seem to pass with nothing compared.
    ASSERT_FALSE(before.isEmpty());
    // Decided by the version of the original, not of the file written, so that both sides of the
    // layout comparison are trimmed alike.
    const bool named = QLatin1String(param.version) != QLatin1String("R12");

    Draw2dDocument document;
    document.InitDocument();
    ACadConvSetting setting;
    setting.InitDxfToTqOptions();
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(DxfReader(document, setting).ReadData(file.readAll()), AcadConvert::kDone);

    // The paper the file opens on, and the model space's part drawing.
    const DrawingFeatureBase* model = document.ChangeDrawingFeature(QStringLiteral("Model"));
    // Must come before the list of writes, which takes the drawing's id through this pointer.
    ASSERT_NE(model, nullptr);
    // An R12 file comes back whole in R12 too.
    std::vector<std::pair<RecordId, int>> writes{{document.GetActiveDrawingID(), 0},
                                                 {model->GetDrawingID(), 0}};
    // The second number of each pair goes to DwgSaveVer. An R12 original is thus written three
    // times, from the active tab and from the model with 0 and from the active tab with 1; the
    // other originals are written twice.
    if (!named) {
        writes.emplace_back(document.GetActiveDrawingID(), 1);
    }
    for (const auto& [tab, version] : writes) {
        // Names the tab and version in the message of any failure below, as the checks are the
        // same lines in every pass.
        SCOPED_TRACE(document.ChangeDrawingFeature(tab)->GetDrawingName().toStdString() +
                     (version == 1 ? " R12" : ""));
        const QString written = Path(QStringLiteral("written.dxf"));
        // The same setting object served the reading, so the options for writing are initialised
        // anew in every pass. The tab and version follow after, where this call cannot overwrite
        // them.
        setting.InitTqToDwgOptions(&document);
        setting.DrawingID = tab;
        setting.DwgSaveVer = version;
        // Each pass writes to the same path, so the summary below must be taken before the next
        // pass replaces the file.
        ASSERT_EQ(DxfWriter(document, setting).Write(written), AcadConvert::kDone);
        const QJsonObject after = dxftest::Summarize(written);
        ASSERT_FALSE(after.isEmpty());
        // Asks for an empty error list outright instead of comparing with the original's, so the
        // written file has to satisfy ezdxf by itself.
        EXPECT_EQ(dxftest::Compact(after[QStringLiteral("errors")]), "[]");
        // Compared as compact text, so that a failure prints both sides. EXPECT lets the layer and
        // block checks still run, and one failing run shows all the differences.
        EXPECT_EQ(dxftest::Compact(Layouts(after, named)),
                  dxftest::Compact(Layouts(before, named)));
        // Layers and blocks are compared untrimmed, in R12 too; only layouts need their names or
        // empty entries taken out.
        EXPECT_EQ(dxftest::Compact(after[QStringLiteral("layers")]),
                  dxftest::Compact(before[QStringLiteral("layers")]));
        EXPECT_EQ(dxftest::Compact(after[QStringLiteral("blocks")]),
                  dxftest::Compact(before[QStringLiteral("blocks")]));
    }
}

// AllRoundTrips supplies the parameters, and the function below names each run by its contents
// instead of its index, so adding a case does not rename the others.
INSTANTIATE_TEST_SUITE_P(Kinds, DxfRoundTripTest, ::testing::ValuesIn(AllRoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTripParam>& info) {
                             // The first std::string makes the whole chain a string concatenation.
                             // An R12 binary run of Spaces ends in Spaces_R12_Binary; without the
                             // suffix it would share its name with the text run, and GoogleTest
                             // refuses duplicates.
                             return std::string(info.param.kind->name) + "_" + info.param.version +
                                    (info.param.binary ? "_Binary" : "");
                         });

// A block's attribute definitions become its component definition's list,
// an insert's values the component's own under the list's ids; a shown
// value is a text where it lies, a hidden one is not drawn.
TEST_F(DxfRoundTripTest, AttributesAreTheComponentsValues) {
    const QString original = Path(QStringLiteral("original.dxf"));
    // Reuses the body from the table, so the values expected below are tied to it. The case must
    // keep the name Attributes, as the result is dereferenced straight away.
    const auto attributes = std::find_if(std::begin(kCases), std::end(kCases), [](const auto& c) {
        return std::string(c.name) == "Attributes";
    });
    ASSERT_TRUE(dxftest::WriteWithEzdxf(attributes->body, original, QStringLiteral("R2000")));
    Draw2dDocument document;
    ASSERT_NO_FATAL_FAILURE(ReadModel(original, document));

    const DrawComponent2dFeatureDefineTable& table = *document.GetComponentDefineTable();
    // TAG is the only block in that body, and its two inserts share the one definition.
    ASSERT_EQ(table.GetComponentDefineCount(), 1);
    const FeatureAttribute& list = table.GetComponentDefineByIndex(0)->GetAttribute();
    // The list follows the order of the add_attdef calls, which the checks by index rely on. The
    // question mark is the default text given to NUMBER.
    ASSERT_EQ(list.GetAttributeCount(), 2);
    EXPECT_EQ(list.GetAttributeName(0), QStringLiteral("NUMBER"));
    EXPECT_EQ(list.GetAttributeValue(0), QStringLiteral("?"));
    EXPECT_EQ(list.GetAttributeName(1), QStringLiteral("MAKER"));

    // One inner list for each component, in the order the features come, so that values of the two
    // inserts cannot be mixed up.
    std::vector<std::vector<std::pair<QString, QString>>> values;
    QStringList texts;
    for (const Feature2dBase* feature : dxftest::Features(document)) {
        // Gathers every text of the drawing, not just those from attributes, which is why NOTE is
        // among the expected ones.
        if (feature->GetFeatureType() == kFeatureText) {
            texts << static_cast<const Text2dFeature*>(feature)->GetText();
        }
        if (feature->GetFeatureType() != kFeatureComponent) {
            continue;
        }
        // Checked before the reference is taken, because a component without attributes would
        // otherwise be read through a null pointer.
        ASSERT_NE(feature->GetAttribute(), nullptr);
        const FeatureAttribute& own = *feature->GetAttribute();
        values.emplace_back();
        for (int i = 0; i < own.GetAttributeCount(); ++i) {
            values.back().emplace_back(own.GetAttributeName(i), own.GetAttributeValue(i));
            // Looked up by name, because an insert may carry fewer values than the list, and then
            // its indexes need not match the list's. The ids must.
            const FeatureAttributeItem* named = list.GetAttributeItem(own.GetAttributeName(i));
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(own.GetAttributeId(i), named->GetId())
                << own.GetAttributeName(i).toStdString();
        }
    }
    using Values = std::vector<std::pair<QString, QString>>;
    // The second insert was given no MAKER, and its list is expected to hold NUMBER alone: the
    // definition's other entry is not filled in for it.
    EXPECT_EQ(values, (std::vector<Values>{{{QStringLiteral("NUMBER"), QStringLiteral("A-1")},
                                            {QStringLiteral("MAKER"), QStringLiteral("ACME")}},
                                           {{QStringLiteral("NUMBER"), QStringLiteral("A-2")}}}));
    // Sorted because only the set of texts matters here. ACME is missing from the expected list
    // since its flag of 1 makes it invisible.
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("NOTE")}));
}

// A multileader comes in as a lead for each of its lines, running from the
// arrow to the point it joins the text at, and its text.
TEST_F(DxfRoundTripTest, MultiLeadersAreLeadsWithTheirText) {
    const QString original = Path(QStringLiteral("original.dxf"));
    ASSERT_TRUE(dxftest::WriteWithEzdxf(R"PY(
from ezdxf.render import mleader
ml = msp.add_multileader_mtext('Standard')
ml.set_content('NOTE', char_height=2.5)
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0), Vec2(10, 5)])
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 20)])
ml.build(insert=Vec2(20, 10))
)PY",
                                        original, QStringLiteral("R2018")));
    // Used only in the message of the last check, to show what ezdxf made of the leader when the
    // points differ.
    const QJsonObject before = dxftest::Summarize(original);
    Draw2dDocument document;
    ASSERT_NO_FATAL_FAILURE(ReadModel(original, document));
    QStringList leads;
    QStringList texts;
    for (const Feature2dBase* feature : dxftest::Features(document)) {
        if (feature->GetFeatureType() == kFeatureText) {
            texts << static_cast<const Text2dFeature*>(feature)->GetText();
        } else if (feature->GetFeatureType() == kFeatureLead) {
            const auto* lead = static_cast<const Lead2dFeature*>(feature);
            QStringList points;
            for (int i = 0; i < lead->GetPointSize(); ++i) {
                // Two fixed decimals turn the points into text that compares exactly, free of
                // rounding noise in the last digits.
                points << QStringLiteral("%1 %2")
                              .arg(lead->GetPoint(i).X(), 0, 'f', 2)
                              .arg(lead->GetPoint(i).Y(), 0, 'f', 2);
            }
            leads << points.join(QStringLiteral(", "));
        }
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("NOTE")});
    // Sorted as text, which puts the lead starting at 0.00 0.00 before the one starting at 0.00
    // 20.00, whatever order they were read in.
    leads.sort();
    // Each lead has one point more than the vertices given: two become three and one becomes two.
    // Both end at the shared point 10, 8.75, whose y lies 1.25, half the character height, below
    // the insert's y of 10.
    EXPECT_EQ(leads, (QStringList{QStringLiteral("0.00 0.00, 10.00 5.00, 10.00 8.75"),
                                  QStringLiteral("0.00 20.00, 10.00 8.75")}))
        << dxftest::Compact(before[QStringLiteral("layouts")]);
}

}  // namespace
