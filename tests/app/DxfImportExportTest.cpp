#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class DxfImportExport : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = testsupport::MakeScratchDir(QStringLiteral("dxf-io"));
    }
    QString m_folder;
};

int DocumentCount(const CQK2App& app) {
    QList<CQK2Doc*> documents;
    app.GetAllDocuments(documents);
    return static_cast<int>(documents.size());
}

CQK2Doc* ActiveDoc(CQK2App& app) {
    return qobject_cast<CQK2Doc*>(app.GetMainFrame()->GetActiveTabView()->GetDocument());
}

TEST_F(DxfImportExport, DwgIsRefusedWithItsOwnMessageBothWays) {
    const QString dwg = m_folder + QStringLiteral("/plan.dwg");
    QFile file(dwg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AC1032\0\0\0\0\0", 11);
    file.close();
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        const int documents = DocumentCount(app);
        {
            platform::MessageBoxRecorder boxes;
            EXPECT_EQ(app.OpenDocumentFile(dwg), nullptr);
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_EQ(boxes.Texts()[0], LoadResString(11567));
            EXPECT_EQ(DocumentCount(app), documents) << "no document is left behind";
        }
        CQK2Doc* doc = ActiveDoc(app);
        ASSERT_NE(doc, nullptr);
        const QString target = m_folder + QStringLiteral("/out.dwg");
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ExportToFile(target));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(11567));
        EXPECT_FALSE(QFileInfo::exists(target));
    });
}

TEST_F(DxfImportExport, ActiveDrawingOnlyFromTheLayerTableTabWritesNothing) {
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        app.GetAcadConvSetting()->QKDrawingSaveType = 1;
        CQK2Doc* doc = ActiveDoc(app);
        ASSERT_NE(doc, nullptr);
        CQK2TabView* tabs = doc->GetFrontTabView();
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(tabs->ActivateTab(tabs->FindLayerTableTab()));
        const QString target = m_folder + QStringLiteral("/out.dxf");
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ExportToFile(target));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10073));
        EXPECT_FALSE(QFileInfo::exists(target));
    });
}

}  // namespace
