#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CTqExportMessageBox.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/core/converters/DxfEzdxf.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTimer>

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

using apptest::DocumentCount;

using apptest::ActiveDocument;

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
        CQK2Doc* doc = ActiveDocument(app);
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
        CQK2Doc* doc = ActiveDocument(app);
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

// The lines of a drawing as "layer: x0 y0 x1 y1", in drawing order.
QStringList Lines(const Draw2dDocument& core, RecordId drawingId) {
    QStringList lines;
    const DrawingFeatureBase* drawing = core.ChangeDrawingFeature(drawingId);
    for (const RecordId id : drawing->GetFeatureRecordIDList()) {
        const auto* line = dynamic_cast<const Line2dFeature*>(core.GetFeature(id));
        if (line != nullptr) {
            lines.append(QStringLiteral("%1: %2 %3 %4 %5")
                             .arg(core.GetLayerTable()->GetLayerName(line->GetLayerID()))
                             .arg(line->GetStartPoint().X())
                             .arg(line->GetStartPoint().Y())
                             .arg(line->GetEndPoint().X())
                             .arg(line->GetEndPoint().Y()));
        }
    }
    return lines;
}

TEST_F(DxfImportExport, AnExportedDrawingImportsWithItsLinesAndLayers) {
    const QString target = m_folder + QStringLiteral("/plan.dxf");
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        const RecordId walls = core.AddLayer(QStringLiteral("Walls"));
        core.SetCurrentLayerID(walls, 1);
        apptest::AddLine(*doc, 0);
        apptest::AddLine(*doc, 20);
        const QStringList written = Lines(core, core.GetActiveDrawingID());
        ASSERT_EQ(written.size(), 2);
        const bool modified = doc->IsModified();

        apptest::ExportBoxCloser closer;
        platform::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|');
        EXPECT_TRUE(closer.seen);
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
        EXPECT_TRUE(QFileInfo(target).size() > 0);
        EXPECT_EQ(doc->IsModified(), modified) << "an export keeps the document as it was";

        auto* imported = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(target));
        ASSERT_NE(imported, nullptr) << boxes.Texts().join(u'|');
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
        const Draw2dDocument& read = *imported->GetDraw2dDocument();
        // The model space comes in as a part drawing shown on the paper.
        const DrawingFeatureBase* model = read.ChangeDrawingFeature(QStringLiteral("Model"));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(Lines(read, model->GetDrawingID()), written);
        ASSERT_NE(read.GetActiveDrawingFeature(), nullptr);
        EXPECT_TRUE(read.GetActiveDrawingFeature()->IsPaperFeature());
        EXPECT_EQ(read.GetActiveDrawingFeature()->GetPartLayoutCount(), 2)
            << "its own and the model's";
        EXPECT_TRUE(imported->IsModified()) << "an import is a new drawing to save";
        EXPECT_FALSE(imported->GetDrawViewInfo().IsEmpty());
    });
}

TEST_F(DxfImportExport, AFileOpenedAndExportedAtOnceComesOutAsItWentInFromEveryTab) {
    const QString original = m_folder + QStringLiteral("/sheet.dxf");
    ASSERT_TRUE(dxftest::WriteWithEzdxf(R"PY(
doc.layers.add('Walls', color=1, linetype='DASHED')
msp.add_line((0, 0), (1000, 0), dxfattribs={'layer': 'Walls'})
msp.add_circle((500, 250), 100)
psp.add_line((10, 10), (400, 10))
psp.add_viewport(center=(150, 100), size=(200, 150), view_center_point=(500, 250),
                 view_height=600)
)PY",
                                        original, QStringLiteral("R2018")));
    const QJsonObject before = dxftest::Summarize(original);
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        platform::MessageBoxRecorder boxes;
        auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(original));
        ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|');
        CQK2TabView* tabs = doc->GetFrontTabView();
        ASSERT_NE(tabs, nullptr);
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        const DrawingFeatureBase* model = core.ChangeDrawingFeature(QStringLiteral("Model"));
        ASSERT_NE(model, nullptr);
        // The tab it opens on (the paper), then the model's.
        for (const int tab : {-1, tabs->FindDrawingTab(model)}) {
            if (tab >= 0) {
                ASSERT_TRUE(tabs->ActivateTab(tab));
            }
            const QString target = m_folder + QStringLiteral("/out%1.dxf").arg(tab);
            apptest::ExportBoxCloser closer;
            ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|');
            const QJsonObject after = dxftest::Summarize(target);
            EXPECT_EQ(dxftest::Compact(after[QStringLiteral("layouts")]),
                      dxftest::Compact(before[QStringLiteral("layouts")]))
                << tab;
            EXPECT_EQ(dxftest::Compact(after[QStringLiteral("layers")]),
                      dxftest::Compact(before[QStringLiteral("layers")]));
        }
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
    });
}

TEST_F(DxfImportExport, ADamagedOrBinaryFileOpensWithOneReportOfWhatWasLeftOut) {
    const QString binary = m_folder + QStringLiteral("/binary.dxf");
    ASSERT_TRUE(
        dxftest::WriteWithEzdxf("msp.add_line((0, 0), (10, 0))\n"
                                "msp.add_circle((5, 5), 2)\n",
                                binary, QStringLiteral("R2000"), true));
    // An ASCII copy with a code damaged in the circle, and no EOF.
    QFile ascii(m_folder + QStringLiteral("/ascii.dxf"));
    ASSERT_TRUE(
        dxftest::WriteWithEzdxf("msp.add_line((0, 0), (10, 0))\n"
                                "msp.add_circle((5, 5), 2)\n",
                                ascii.fileName(), QStringLiteral("R2000")));
    ASSERT_TRUE(ascii.open(QIODevice::ReadWrite));
    QByteArray text = ascii.readAll();
    const qsizetype circle = text.indexOf("\nCIRCLE");
    ASSERT_GT(circle, 0);
    const qsizetype radius = text.indexOf("\n 40\n", circle);
    ASSERT_GT(radius, 0);
    text[radius + 2] = 'x';
    text.truncate(text.lastIndexOf("EOF"));
    ascii.resize(0);
    ascii.write(text);
    ascii.close();

    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        const auto model = [](CQK2Doc* doc) {
            const Draw2dDocument& core = *doc->GetDraw2dDocument();
            return core.ChangeDrawingFeature(QStringLiteral("Model"))->GetDrawingID();
        };
        {
            platform::MessageBoxRecorder boxes;
            auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(binary));
            ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|');
            EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
            const Draw2dDocument& core = *doc->GetDraw2dDocument();
            const RecordId first = core.GetNextFeatureRecordID(model(doc), -1, 0);
            ASSERT_NE(first, -1);
            EXPECT_NE(core.GetNextFeatureRecordID(model(doc), first, 0), -1) << "both read";
            EXPECT_EQ(app.GetMainFrame()->GetLastInformation(), LoadResString(10086));
        }
        platform::MessageBoxRecorder boxes;
        auto* doc = qobject_cast<CQK2Doc*>(app.OpenDocumentFile(ascii.fileName()));
        ASSERT_NE(doc, nullptr) << boxes.Texts().join(u'|');
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(49135).arg(QStringLiteral("ascii.dxf")) + u'\n' +
                                        LoadResString(50300).arg(QStringLiteral("CIRCLE")).arg(1));
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        const RecordId first = core.GetNextFeatureRecordID(model(doc), -1, 0);
        ASSERT_NE(first, -1) << "the line stays";
        EXPECT_EQ(core.GetNextFeatureRecordID(model(doc), first, 0), -1);
        EXPECT_EQ(app.GetMainFrame()->GetLastInformation(), LoadResString(52905))
            << "no clean import";
    });
}

TEST_F(DxfImportExport, CancellingTheSettingsSheetFailsTheOpenWithoutAWord) {
    const QString path = m_folder + QStringLiteral("/plan.dxf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    file.close();
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(1);
        QString title;
        QTimer::singleShot(0, [&] {
            if (auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = sheet->windowTitle();
                sheet->reject();
            }
        });
        const int documents = DocumentCount(app);
        platform::MessageBoxRecorder boxes;
        EXPECT_EQ(app.OpenDocumentFile(path), nullptr);
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
        EXPECT_TRUE(title.endsWith(QStringLiteral("[plan.dxf]"))) << title;
        EXPECT_EQ(DocumentCount(app), documents);
    });
}

// A drawing with one picture: its export writes plan_1.png beside plan.dxf.
void AddPicture(CQK2Doc& doc) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Image2dFeature image;
    ASSERT_EQ(image.SetImage(picture), 1);
    image.SetWidth(40);
    image.SetHeight(20);
    image.SetLayerID(core.GetCurrentLayerID());
    ASSERT_NE(core.AddFeature(&image, core.GetActiveDrawingID(), 1), kNoRecord);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(DxfImportExport, AnExistingPictureFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString target = m_folder + QStringLiteral("/plan.dxf");
    const QString picture = m_folder + QStringLiteral("/plan_1.png");
    QFile old(picture);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        AddPicture(*doc);
        {
            platform::MessageBoxRecorder boxes(platform::kIdNo);
            EXPECT_FALSE(doc->ExportToFile(target));
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_EQ(boxes.Texts()[0], LoadResString(10075).arg(picture));
            EXPECT_FALSE(QFileInfo::exists(target)) << "No ends the export before the file";
            EXPECT_EQ(Bytes(picture), "old");
        }
        apptest::ExportBoxCloser closer;
        platform::MessageBoxRecorder boxes(platform::kIdYes);
        ASSERT_TRUE(doc->ExportToFile(target)) << boxes.Texts().join(u'|');
        EXPECT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(target));
        EXPECT_EQ(QImage(picture).size(), QSize(4, 2));
    });
}

TEST_F(DxfImportExport, AReadOnlyPictureFileStopsTheExportBeforeTheDrawing) {
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    const QString target = m_folder + QStringLiteral("/plan.dxf");
    const QString picture = m_folder + QStringLiteral("/plan_1.png");
    QFile old(picture);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(picture, QFile::ReadOwner));
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        AddPicture(*doc);
        platform::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ExportToFile(target));
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10074).arg(picture));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(Bytes(picture), "old");
    });
}

}  // namespace
