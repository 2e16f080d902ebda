#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CTqExportMessageBox.h"
#include "app/FileOpener.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the desktop would have been asked.
bool g_hasProgram = false;
// Paths passed to the opener, in order. SetUp empties the list but leaves g_hasProgram alone, so a
// test that depends on the flag sets it itself.
QStringList g_opened;

class PdfExport : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("pdf-export"));
        g_opened.clear();
        FileOpener::SetFunctions([](const QString&) { return g_hasProgram; },
                                 [](const QString& path) {
                                     g_opened.append(path);
                                     return true;
                                 });
    }
    void TearDown() override {
        FileOpener::SetFunctions(nullptr, nullptr);
        apptest::ProgramTest::TearDown();
    }
    QString m_folder;
};

using apptest::ActiveDocument;

}  // namespace

TEST_F(PdfExport, OnePaperIsWrittenFromAnyTabAndTheSecondButtonOpensIt) {
    const QString target = m_folder + QStringLiteral("/sheet.pdf");
    apptest::RunProgram([&](CQK2App& app) {
        app.SetPdfShowSettingsFlag(0);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        apptest::AddLine(*doc, 0);
        CQK2TabView* tabs = doc->GetFrontTabView();
        // The layer table is not a drawing tab, so the export has to find the single paper by
        // itself.
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindLayerTableTab()));
        // Adding the line may already have marked the document, so the state is compared with this
        // value and not with false.
        const bool modified = doc->IsModified();

        g_hasProgram = true;
        {
            // Must exist before the export, which shows its box before it returns.
            apptest::ExportBoxCloser closer(QStringLiteral("secondButton"));
            platform::MessageBoxRecorder boxes;
            ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|');
            EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
            EXPECT_TRUE(closer.seen);
            EXPECT_TRUE(closer.hadSecond);
            EXPECT_EQ(closer.secondText, LoadResString(11552));
        }
        EXPECT_EQ(g_opened, QStringList{target});
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-");
        EXPECT_EQ(doc->IsModified(), modified) << "an export keeps the document as it was";

        // Without a program for PDFs the box has its first button alone.
        g_hasProgram = false;
        // The first export left its path in the list.
        g_opened.clear();
        apptest::ExportBoxCloser closer(QStringLiteral("firstButton"));
        ASSERT_TRUE(doc->ExportToFile(target));
        EXPECT_TRUE(closer.seen);
        EXPECT_FALSE(closer.hadSecond);
        EXPECT_TRUE(g_opened.isEmpty());
    });
}

TEST_F(PdfExport, OfSeveralPapersOnlyTheOneOnTheCurrentTabIsWritten) {
    const QString target = m_folder + QStringLiteral("/second.pdf");
    apptest::RunProgram([&](CQK2App& app) {
        app.SetPdfShowSettingsFlag(0);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        doc->GetDraw2dDocument()->AddPaperFeature(QStringLiteral("Second"));
        CQK2TabView* tabs = doc->GetFrontTabView();
        // With two papers, a tab that shows neither leaves the choice open: the export fails with
        // one message and writes no file.
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindLayerTableTab()));
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ExportToFile(target));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10079));
        EXPECT_FALSE(QFileInfo::exists(target));

        // On a drawing tab the same call succeeds.
        ASSERT_TRUE(tabs->ActivateTab(0));
        apptest::ExportBoxCloser closer(QStringLiteral("firstButton"));
        EXPECT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|');
        EXPECT_TRUE(closer.seen);
        EXPECT_TRUE(QFileInfo(target).size() > 0);
    });
}
