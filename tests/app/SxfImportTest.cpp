#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "core/vivoru/features/FeatureType.h"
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

#include <gtest/gtest.h>

namespace {

constexpr unsigned kIdsSxfReadFailed = 10087;

class SxfImport : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("sxf-io"));
    }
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
        platform::MessageBoxRecorder boxes;
        auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(path));
        ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.boxes.isEmpty());
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        const DrawingFeatureBase* paper = core.GetActiveDrawingFeature();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->GetDrawingName(), QStringLiteral("plan"));
        const LayerFeatureTable& layers = *core.GetLayerTable();
        const RecordId outline = layers.GetLayerIDFromName(kNoRecord, QStringLiteral("outline"));
        ASSERT_GT(outline, 0);
        int lines = 0;
        int texts = 0;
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
        EXPECT_FALSE(core.CanUndo());
    });
}

TEST_F(SxfImport, ADamagedFileSaysWhereAndLeavesNoDocument) {
    QByteArray damaged = kPlanSfc;
    damaged.replace("'200'", "'2x0'");
    const QString path = Write(QStringLiteral("damaged.sfc"), damaged);
    apptest::RunProgram([&](CQK2App& app) {
        const int documents = apptest::DocumentCount(app);
        platform::MessageBoxRecorder boxes;
        EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(
            boxes.Texts()[0],
            LoadResString(kIdsSxfReadFailed).arg(-4).arg(QStringLiteral("line 8: line_feature")));
        EXPECT_EQ(apptest::DocumentCount(app), documents);
    });
}

// Kinds the program has no feature for, and shapes without size, are
// named once the drawing is open, rather than dropped without a word; so
// are kinds read as the nearest the drawing has.
TEST_F(SxfImport, OpeningAFileWithKindsItCannotReadSaysWhichWereLeftOut) {
    QByteArray bytes = kPlanSfc;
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
        core.SetCurrentLayerID(core.AddLayer(QStringLiteral("walls")), 1);
        apptest::AddLine(*doc, 0);
        apptest::AddLine(*doc, 20);
        const bool modified = doc->IsModified();

        apptest::ExportBoxCloser closer;
        platform::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(closer.seen);
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_GT(QFileInfo(target).size(), 0);
        EXPECT_EQ(doc->IsModified(), modified) << "an export keeps the document as it was";

        auto* imported = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(target));
        ASSERT_NE(imported, nullptr) << boxes.Texts().join(u'|').toStdString();
        const Draw2dDocument& read = *imported->GetDraw2dDocument();
        int lines = 0;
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
