#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "core/converters/jw/JWConvert.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/core/converters/JwwTestFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class JwwImport : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("jww-import"));
    }
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString m_folder;
};

using apptest::ActiveDocument;
using apptest::DocumentCount;

// Opening a JWW (as File > Import > Jw_cad and File > Open do) gives a new
// document with a tab for the paper and one for the part drawing of the
// group drawn at another scale.
TEST_F(JwwImport, AJwwOpensWithItsPaperAndScaledGroup) {
    jwwtest::Header header;
    header.groups[2].scale = 50.0;
    jwwtest::File file(header);
    file.Line({}, 0, 0, 100, 0)
        .Text({}, 0, 10, 5, 0, QStringLiteral("寸法"))
        .Line({2, 0, 2}, 0, 0, 0, 5000);
    const QString path = Write(QStringLiteral("plan.jww"), file.Data());
    apptest::RunProgram([&](CQK2App& app) {
        const int documents = DocumentCount(app);
        platform::MessageBoxRecorder boxes;
        ASSERT_NE(app.OpenDocumentFile(path), nullptr);
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(u'\n').toStdString();
        EXPECT_EQ(DocumentCount(app), documents + 1);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        ASSERT_EQ(core.GetDrawingFeatureCount(), 2);
        int features = 0;
        for (const RecordId id : core.GetDrawingOrderList()) {
            features += core.GetFeatureCount(id);
        }
        EXPECT_EQ(features, 3);
        const DrawViewInfo& views = doc->GetDrawViewInfo();
        ASSERT_GE(views.GetViewInfoCount(), 2);
        EXPECT_EQ(views.GetViewType(0), 0) << "the paper's tab first";
        EXPECT_EQ(views.GetViewType(1), 1) << "then the part drawing's";
        EXPECT_TRUE(doc->IsModified()) << "an import is saved anew";
        EXPECT_FALSE(core.CanUndo());
    });
}

TEST_F(JwwImport, DamagedAndForeignFilesGiveTheirMessageAndNoDocument) {
    const QByteArray good = jwwtest::File().Line({}, 0, 0, 1, 1).Data();
    // The message's string id, and the result code it shows (0: none).
    const struct {
        const char* name;
        QByteArray bytes;
        unsigned message;
        int code;
    } cases[] = {
        {"cut.jww", good.left(good.size() / 2), 10071, JWConvert::kDamaged},
        {"text.jww", QByteArray("not a drawing at all"), 10088, 0},
        {"empty.jww", QByteArray(), 10088, 0},
        {"old.jwc", QByteArray("JwcData"), 52501, 0},
    };
    apptest::RunProgram([&](CQK2App& app) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString path = Write(QString::fromLatin1(c.name), c.bytes);
            const int documents = DocumentCount(app);
            platform::MessageBoxRecorder boxes;
            EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
            ASSERT_EQ(boxes.boxes.size(), 1);
            const QString message = LoadResString(c.message);
            EXPECT_EQ(boxes.Texts()[0], c.code != 0 ? message.arg(c.code) : message);
            EXPECT_EQ(DocumentCount(app), documents);
        }
    });
}

// Export > JWW writes the drawing; opening the file again shows the same
// features. With two papers only a paper tab exports.
TEST_F(JwwImport, AnExportedJwwOpensAgainWithItsFeatures) {
    const QString target = m_folder + QStringLiteral("/out.jww");
    apptest::RunProgram([&](CQK2App& app) {
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        apptest::AddLine(*doc, 0);
        apptest::AddLine(*doc, 20);
        {
            apptest::ExportBoxCloser closer;
            platform::MessageBoxRecorder boxes;
            ASSERT_TRUE(doc->ExportToFile(target));
            EXPECT_TRUE(closer.seen);
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_FALSE(doc->GetPathName().endsWith(QStringLiteral(".jww")))
            << "an export keeps the document's own path";
        const int before = doc->GetDraw2dDocument()->GetFeatureCount();
        CQK2Doc* reopened = dynamic_cast<CQK2Doc*>(app.OpenDocumentFile(target));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetDraw2dDocument()->GetFeatureCount(), before);

        // A second paper: the layer table tab cannot say which one to write.
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        ASSERT_NE(core.AddPaperFeature(QStringLiteral("2")), kNoRecord);
        CQK2TabView* tabs = doc->GetFrontTabView();
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindLayerTableTab()));
        QFile::remove(target);
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ExportJww(target));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10079));
        EXPECT_FALSE(QFileInfo::exists(target));
    });
}

}  // namespace
