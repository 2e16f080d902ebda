/*
 * Opens and exports SXF drawings through the running program, in both the SFC and the P21 form,
 * and checks the resulting documents and message boxes. The input is written from byte constants
 * in this code, with small replacements that damage or extend it, so expected line numbers and
 * counts can be worked out from the constants. Each case runs inside RunProgram with a recorder
 * collecting the boxes, and looks at the document's layers and feature records afterwards. The
 * export cases close the circle by opening the written file again.
 */
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include <gtest/gtest.h>

namespace {

// These ids name text patterns, filled in with arg(): the read failure takes a code and then a
// detail, the error line takes a line number, and the unwritten text takes a count. Expected
// messages are built from them, so the tests hold in whatever language is loaded.
constexpr unsigned kIdsSxfReadFailed = 10087;
constexpr unsigned kIdsSxfErrorLine = 52654;
constexpr unsigned kIdsSxfUnwritten = 52653;

class SxfImport : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("sxf-io"));
    }
    // Returns the full path of the new file. The QFile closes when it goes out of scope, so the
    // bytes are on disk before the caller opens the path. EXPECT is used because ASSERT cannot
    // return from a function with a result.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString m_folder;
};

// A small SFC file laid out by hand: an A2 landscape sheet, two layers, a
// line and a Japanese text (Shift-JIS).
const QByteArray kPlanSfc =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
    "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n"
    "/*SXF\n#10 = line_feature('2','1','1','1','10','10','200','150')\nSXF*/\n"
    "/*SXF\n#20 = text_string_feature('1','1','1',\\\\'"
    "\x90\x7D\x96\xCA"
    "\\\\','20','20','5','5','0','0','0','7','1')\nSXF*/\n"
    "/*SXF\n#30 = drawing_sheet_feature(\\\\'plan\\\\','2','1','0','0')\nSXF*/\n"
    "/*SXF\n#40 = layer_feature(\\\\'notes\\\\','1')\nSXF*/\n"
    "/*SXF\n#50 = layer_feature(\\\\'outline\\\\','1')\nSXF*/\n"
    "ENDSEC;\nEND-ISO-10303-21;\n";

TEST_F(SxfImport, OpeningAnSfcFileBuildsItsPaperLayersAndFeaturesInANewDocument) {
    const QString path = Write(QStringLiteral("plan.sfc"), kPlanSfc);
    apptest::RunProgram([&](CQK2App& app) {
        // Must exist before the file is opened, so that a box raised during the import is recorded
        // and can be printed if no document comes back.
        platform::MessageBoxRecorder boxes;
        auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.boxes.isEmpty());
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        const DrawingFeatureBase* paper = core.GetActiveDrawingFeature();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("plan"));
        const LayerFeatureTable& layers = *core.GetLayerTable();
        // The line names its layer by number, '2', and the layer records come only later in the
        // file. The number counts those records in order: notes is 1 and outline is 2, so the line
        // has to end up on outline.
        const RecordId outline = layers.GetLayerIDFromName(kNoRecord, QStringLiteral("outline"));
        ASSERT_GT(outline, 0);
        int lines = 0;
        int texts = 0;
        // Walks the feature records: -1 asks for the first one, and -1 coming back means there are
        // no more.
        for (RecordId id = core.GetNextFeatureRecordID(-1, 0); id != -1;
             id = core.GetNextFeatureRecordID(id, 0)) {
            const Feature2dBase* feature = core.GetFeature(id);
            lines += feature->GetFeatureType() == kFeatureLine ? 1 : 0;
            texts += feature->GetFeatureType() == kFeatureText ? 1 : 0;
            if (feature->GetFeatureType() == kFeatureLine) {
                EXPECT_EQ(feature->GetLayerID(), outline);
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(texts, 1);
        // The paper has its tab, and the imported drawing is a new one to save.
        EXPECT_GE(doc->GetDrawViewInfo().GetViewInfoCount(), 2);
        EXPECT_TRUE(doc->IsModified());
        // The import itself must not be a step that can be undone, or one undo in the fresh
        // document would take the drawing away.
        EXPECT_FALSE(core.CanUndo());
    });
}

TEST_F(SxfImport, ADamagedFileSaysWhereAndLeavesNoDocument) {
    QByteArray damaged = kPlanSfc;
    // Puts a letter into one coordinate of the line record. The quoted '200' occurs once in the
    // plan, so no other record changes.
    damaged.replace("'200'", "'2x0'");
    const QString path = Write(QStringLiteral("damaged.sfc"), damaged);
    apptest::RunProgram([&](CQK2App& app) {
        // Counted before the attempt, so the check at the end shows that a failed import has not
        // left a half-built document behind.
        const int documents = apptest::DocumentCount(app);
        platform::MessageBoxRecorder boxes;
        EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1);
        // "line" in the user's language; the kind is the format's own name.
        EXPECT_EQ(boxes.Texts()[0], LoadResString(kIdsSxfReadFailed)
                                        .arg(-4)
                                        .arg(LoadResString(kIdsSxfErrorLine).arg(8) +
                                             QStringLiteral(": line_feature")));
        EXPECT_EQ(apptest::DocumentCount(app), documents);
    });
}

// Kinds the program has no feature for, and shapes without size, are
// named once the drawing is open, rather than dropped without a word; so
// are kinds read as the nearest the drawing has.
TEST_F(SxfImport, OpeningAFileWithKindsItCannotReadSaysWhichWereLeftOut) {
    QByteArray bytes = kPlanSfc;
    // The pattern includes END-ISO so that only the ENDSEC closing the data section matches, not
    // the one closing the header. The added records cover the three outcomes: two clothoids read
    // as something near, one landmark with no counterpart, and one circle whose radius is 0.
    bytes.replace("ENDSEC;\nEND-ISO",
                  "/*SXF\n#60 = clothoid_feature('1','1','1','1','0','0','5','0','0','0','9')\n"
                  "#70 = clothoid_feature('1','1','1','1','0','0','5','0','0','0','9')\n"
                  "#75 = landmark_feature('1')\n"
                  "#80 = circle_feature('1','1','1','1','0','0','0')\nSXF*/\n"
                  "ENDSEC;\nEND-ISO");
    const QString path = Write(QStringLiteral("curves.sfc"), bytes);
    apptest::RunProgram([&](CQK2App& app) {
        platform::MessageBoxRecorder boxes;
        ASSERT_NE(app.OpenDocumentFile(path), nullptr);
        // Both reports share one box. The first part names landmark_feature with a count of 1 and
        // then the one shape without size; after a blank line the second part counts the 2
        // clothoids that were replaced.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0],
                  LoadResString(52601).arg(QStringLiteral("curves.sfc")) + u'\n' +
                      LoadResString(52602).arg(QStringLiteral("landmark_feature")).arg(1) + u'\n' +
                      LoadResString(52603).arg(1) + QStringLiteral("\n\n") +
                      LoadResString(52650).arg(QStringLiteral("curves.sfc")) + u'\n' +
                      LoadResString(52651).arg(2));
    });
}

TEST_F(SxfImport, AnSfcExportWritesThePaperThatOpensAgainWithItsFeatures) {
    const QString target = m_folder + QStringLiteral("/out.sfc");
    apptest::RunProgram([&](CQK2App& app) {
        app.SetSxfShowSettingsFlag(0);
        CQK2Doc* doc = apptest::ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        // The new layer is made current before any line is added, because the check after reading
        // back expects each feature on walls.
        core.SetCurrentLayerID(core.AddLayer(QStringLiteral("walls")), 1);
        apptest::AddLine(*doc, 0);
        apptest::AddLine(*doc, 20);
        // A construction line has no SXF form: the box says one was left out.
        InfiniteLine2dFeature construction(TqGePnt2d(0, 0), TqGeDir2d(0, 1));
        construction.SetLayerID(core.GetCurrentLayerID());
        // The construction line gets its layer set by hand, as it does not come from the AddLine
        // helper. A negative result from AddFeature would mean that it was not stored, and the
        // count of 1 below would then be wrong.
        ASSERT_GE(core.AddFeature(&construction, core.GetActiveDrawingID(), 0), 0);
        // Remembered rather than assumed, since adding the features may already have marked the
        // document as changed.
        const bool modified = doc->IsModified();

        apptest::ExportBoxCloser closer;
        platform::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(closer.seen);
        // The report has to end with the unwritten text on a line of its own and a count of 1, for
        // the construction line; the two ordinary lines are not counted.
        EXPECT_TRUE(closer.text.endsWith(u'\n' + LoadResString(kIdsSxfUnwritten).arg(1)))
            << closer.text.toStdString();
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_GT(QFileInfo(target).size(), 0);
        EXPECT_EQ(doc->IsModified(), modified) << "an export keeps the document as it was";

        auto* imported = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(target));
        ASSERT_NE(imported, nullptr) << boxes.Texts().join(u'|').toStdString();
        const Draw2dDocument& read = *imported->GetDraw2dDocument();
        int lines = 0;
        // Three features went in and two lines come back. The layer check applies to each feature
        // read, so a stray record on another layer fails here too.
        for (RecordId id = read.GetNextFeatureRecordID(-1, 0); id != -1;
             id = read.GetNextFeatureRecordID(id, 0)) {
            const Feature2dBase* feature = read.GetFeature(id);
            lines += feature->GetFeatureType() == kFeatureLine ? 1 : 0;
            EXPECT_EQ(read.GetLayerTable()->GetLayerName(feature->GetLayerID()),
                      QStringLiteral("walls"));
        }
        EXPECT_EQ(lines, 2);
    });
}

}  // namespace

namespace {

// The same plan in the P21 form, as another writer lays it out: upper-case
// names, typed values, the Japanese text in \X2\ escapes (図面).
const QByteArray kPlanP21 =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
    "FILE_NAME('plan.p21','2026-12-19T10:00:00',(''),(''),'','','');\n"
    "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n"
    "#10 = LINE_FEATURE(2, 1, 1, 1, 10., 10., 200., 150.);\n"
    "#20 = TEXT_STRING_FEATURE(1, 1, 1, '\\X2\\56F397625\\X0\\', 20., 20., 5., 10., 0., 0., 0., 7, "
    "1);\n"
    "#30 = DRAWING_SHEET_FEATURE('plan', 2, 1, 0., 0.);\n"
    "#40 = LAYER_FEATURE('notes', 1);\n#50 = LAYER_FEATURE('outline', 1);\n"
    "ENDSEC;\nEND-ISO-10303-21;\n";

// Collects the features of one type in record order. The pointers come from the document and are
// not owned by the vector, so use them only while that document is open and unchanged.
std::vector<const Feature2dBase*> FeaturesOfKind(const Draw2dDocument& core, int type) {
    std::vector<const Feature2dBase*> features;
    for (RecordId id = core.GetNextFeatureRecordID(-1, 0); id != -1;
         id = core.GetNextFeatureRecordID(id, 0)) {
        if (core.GetFeature(id)->GetFeatureType() == type) {
            features.push_back(core.GetFeature(id));
        }
    }
    return features;
}

}  // namespace

// A P21 file opens as the SFC one does; the drawing exported as P21 opens
// again with its features, and a damaged P21 file says where.
TEST_F(SxfImport, AP21FileOpensAndAP21ExportOpensAgain) {
    QByteArray plan = kPlanP21;
    plan.replace("56F397625", "56F39762");
    const QString path = Write(QStringLiteral("plan.p21"), plan);
    const QString damaged = Write(QStringLiteral("damaged.p21"), kPlanP21);
    // A valid exchange file with another schema and an ordinary entity in place of feature
    // records, so it is refused for its kind and not for a syntax error.
    const QString foreign =
        Write(QStringLiteral("solid.p21"),
              "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('AP202'));\nENDSEC;\nDATA;\n"
              "#1=CARTESIAN_POINT('',(0.,0.));\nENDSEC;\nEND-ISO-10303-21;\n");
    const QString target = m_folder + QStringLiteral("/out.p21");
    apptest::RunProgram([&](CQK2App& app) {
        app.SetSxfShowSettingsFlag(0);
        // One recorder serves the whole run and its list keeps growing, so the later checks look
        // at the last box and not at the first.
        platform::MessageBoxRecorder boxes;
        auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|').toStdString();
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        EXPECT_EQ(core.GetActiveDrawingFeature()->GetDrawingName(), QStringLiteral("plan"));
        ASSERT_EQ(FeaturesOfKind(core, kFeatureLine).size(), 1u);
        const std::vector<const Feature2dBase*> texts = FeaturesOfKind(core, kFeatureText);
        ASSERT_EQ(texts.size(), 1u);
        // The static cast holds because FeaturesOfKind let through only features whose type is
        // kFeatureText.
        EXPECT_EQ(static_cast<const Text2dFeature*>(texts[0])->GetText(), QStringLiteral("図面"));

        apptest::ExportBoxCloser closer;
        ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(closer.seen);
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_FALSE(written.readAll().contains("/*SXF")) << "the P21 form, not SFC";
        auto* again = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(target));
        ASSERT_NE(again, nullptr) << boxes.Texts().join(u'|').toStdString();
        const std::vector<const Feature2dBase*> read =
            FeaturesOfKind(*again->GetDraw2dDocument(), kFeatureText);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(static_cast<const Text2dFeature*>(read[0])->GetText(), QStringLiteral("図面"));
        EXPECT_EQ(FeaturesOfKind(*again->GetDraw2dDocument(), kFeatureLine).size(), 1u);

        // An odd number of hex digits in the escape is damage.
        EXPECT_EQ(app.OpenDocumentFile(damaged), nullptr);
        ASSERT_FALSE(boxes.boxes.isEmpty());
        EXPECT_TRUE(boxes.Texts().back().contains(LoadResString(kIdsSxfErrorLine).arg(9)))
            << boxes.Texts().back().toStdString();
        // A STEP file of entities, not feature records, says what to do instead.
        EXPECT_EQ(app.OpenDocumentFile(foreign), nullptr);
        EXPECT_EQ(boxes.Texts().back(),
                  LoadResString(kIdsSxfReadFailed)
                      .arg(SxfFileConverter::kNotSxf)
                      .arg(LoadResString(52610).arg(QStringLiteral("solid.p21"))));
    });
}
