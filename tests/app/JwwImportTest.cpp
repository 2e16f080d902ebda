#include "app/CJwkImportSettingDialog.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2TabView.h"
#include "core/converters/jw/JWConvert.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/core/converters/JwcTestFile.h"
#include "tests/core/converters/JwwTestFile.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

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
    // Opens path as the user does; it must come up as one new document with
    // no message. Null when it did not.
    static CQK2Doc* OpenNew(CQK2App& app, const QString& path) {
        const int documents = apptest::DocumentCount(app);
        platform::MessageBoxRecorder boxes;
        const bool opened = app.OpenDocumentFile(path) != nullptr;
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(u'\n').toStdString();
        EXPECT_EQ(apptest::DocumentCount(app), documents + 1);
        return opened ? apptest::ActiveDocument(app) : nullptr;
    }
    QString m_folder;
};

// Acts in each modal window as it comes up, one step per window; a window
// a step leaves open is closed, so that a failing test cannot hang.
class ModalSteps : public QObject {
public:
    explicit ModalSteps(std::deque<std::function<void(QWidget&)>> steps)
        : m_steps(std::move(steps)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal == m_last) {
                return;
            }
            m_last = modal;
            titles.append(modal->windowTitle());
            if (!m_steps.empty()) {
                const auto step = std::move(m_steps.front());
                m_steps.pop_front();
                step(*modal);
            }
            if (m_last != nullptr && m_last->isVisible()) {
                static_cast<QDialog*>(m_last.data())->reject();
            }
        });
        m_timer.start(10);
    }
    QStringList titles;

private:
    std::deque<std::function<void(QWidget&)>> m_steps;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Picks the named files of folder in the open dialog, as the user does.
std::function<void(QWidget&)> PickFiles(const QString& folder, const QStringList& names) {
    return [folder, names](QWidget& widget) {
        auto& dialog = static_cast<CQK2FileDialog&>(widget);
        dialog.setDirectory(folder);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QStringList quoted;
        for (const QString& name : names) {
            quoted.append(u'"' + name + u'"');
        }
        edit->setText(names.size() == 1 ? names[0] : quoted.join(u' '));
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

void PressOk(QWidget& dialog) {
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))
        ->button(QDialogButtonBox::Ok)
        ->click();
}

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
        CQK2Doc* doc = OpenNew(app, path);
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

// A drawing of Jw_cad for MS-DOS opens the same way, its Japanese text and
// layer names read from Shift-JIS.
TEST_F(JwwImport, AJwcOpensWithItsPaperAndScaledGroup) {
    jwctest::File file;
    file.sheet = 2;  // A2
    file.scales[1] = 20.0;
    file.layerNames[1][4] = QStringLiteral("道路");
    file.Line(0, 0, 518, 0, 1, 2, 0)
        .Text(10, 10, 50, 10, 5, 0, QStringLiteral("配置図"))
        .Line(100, 100, 200, 100, 1, 3, jwctest::Layer(1, 4));
    const QString path = Write(QStringLiteral("古い図面.jwc"), file.Data());
    apptest::RunProgram([&](CQK2App& app) {
        CQK2Doc* doc = OpenNew(app, path);
        ASSERT_NE(doc, nullptr);
        const Draw2dDocument& core = *doc->GetDraw2dDocument();
        ASSERT_EQ(core.GetDrawingFeatureCount(), 2);
        const std::vector<RecordId>& order = core.GetDrawingOrderList();
        EXPECT_EQ(core.GetFeatureCount(order[0]), 2);
        EXPECT_EQ(core.GetFeatureCount(order[1]), 1);
        const DrawViewInfo& views = doc->GetDrawViewInfo();
        ASSERT_GE(views.GetViewInfoCount(), 2);
        EXPECT_EQ(views.GetViewType(1), 1) << "the 1:20 group's part drawing";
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
        {"old.jwc", QByteArray("JwcData"), 10088, 0},
        {"cut.jwc", jwctest::File().Line(0, 0, 1, 1, 1, 1, 0).Data().chopped(100), 10071,
         JWConvert::kDamaged},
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

// Insert > JWS figures: two picked files come in on the current layer, the
// command bar shows, and one undo takes both away again.
TEST_F(JwwImport, JwsFiguresInsertInOneUndoStep) {
    Write(QStringLiteral("扉.jws"), jwwtest::File().Line({}, 0, 0, 900, 0).FigureData());
    Write(QStringLiteral("窓.jws"),
          jwwtest::File().Line({}, 0, 0, 0, 600).Line({}, 0, 600, 600, 600).FigureData());
    Write(QStringLiteral("drawing.jws"), jwwtest::File().Line({}, 0, 0, 1, 1).Data());
    apptest::RunProgram([&](CQK2App& app) {
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        apptest::AddLine(*doc, 0);
        const int before = core.GetFeatureCount();
        {
            ModalSteps steps(
                {PickFiles(m_folder, {QStringLiteral("扉.jws"), QStringLiteral("窓.jws")})});
            platform::MessageBoxRecorder boxes;
            app.GetMainFrame()->ShowCommandBar(false);
            doc->InsertJwFigures(true);
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.Texts().join(u'|').toStdString();
            EXPECT_EQ(steps.titles, QStringList{LoadResString(10069)});
        }
        EXPECT_EQ(core.GetFeatureCount(), before + 3);
        ASSERT_TRUE(core.Undo());
        EXPECT_EQ(core.GetFeatureCount(), before);

        // A drawing named .jws is not a figure file: the message, nothing added.
        ModalSteps steps({PickFiles(m_folder, {QStringLiteral("drawing.jws")})});
        platform::MessageBoxRecorder boxes;
        doc->InsertJwFigures(true);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10071).arg(JWConvert::kNotJwFile));
        EXPECT_EQ(core.GetFeatureCount(), before);
    });
}

// JWK figures ask their settings once, before anything is read; Cancel
// ends the insertion without a word.
TEST_F(JwwImport, JwkFiguresAskTheirSettingsFirst) {
    Write(QStringLiteral("a.jwk"), QByteArray("figure"));
    Write(QStringLiteral("b.jwk"), QByteArray("figure"));
    apptest::RunProgram([&](CQK2App& app) {
        CQK2Doc* doc = ActiveDocument(app);
        ASSERT_NE(doc, nullptr);
        const QStringList both = {QStringLiteral("a.jwk"), QStringLiteral("b.jwk")};
        {
            ModalSteps steps({PickFiles(m_folder, both), [](QWidget&) {}});
            platform::MessageBoxRecorder boxes;
            doc->InsertJwFigures(false);
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(steps.titles, (QStringList{LoadResString(10070), LoadResString(52502)}));
        }
        ModalSteps steps({PickFiles(m_folder, both), PressOk});
        platform::MessageBoxRecorder boxes;
        doc->InsertJwFigures(false);
        EXPECT_EQ(steps.titles.size(), 2) << "asked once for both files";
        // Reading JWK figures is not built yet: the library says so.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(52501));
    });
}

// The settings dialog: the layer combo works in the first layer mode, the
// path whenever a reference drawing is used, and OK wants an existing
// reference file only then.
TEST_F(JwwImport, JwkSettingsDialogChecksTheReferenceFile) {
    const QString reference = Write(QStringLiteral("ref.jwc"), QByteArray("jwc"));
    Draw2dDocument core;
    const RecordId layer = core.AddLayer(QStringLiteral("壁"), kNoRecord, 0);
    core.SetCurrentLayerID(layer, 0);
    CJwkImportSettingDialog dialog;
    dialog.SetDocument(&core);
    const auto control = [&](int id) { return dialog.findChild<QWidget*>(QString::number(id)); };
    int result = 0;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(control(CJwkImportSettingDialog::kIdLayer)->isEnabled());
        EXPECT_FALSE(control(CJwkImportSettingDialog::kIdPath)->isEnabled());
        static_cast<QLineEdit*>(control(CJwkImportSettingDialog::kIdPath))
            ->setText(QStringLiteral("/no/such.jwc"));
        static_cast<QRadioButton*>(control(CJwkImportSettingDialog::kIdReferenceLayers))->click();
        EXPECT_FALSE(control(CJwkImportSettingDialog::kIdLayer)->isEnabled());
        EXPECT_TRUE(control(CJwkImportSettingDialog::kIdPath)->isEnabled());
        EXPECT_TRUE(control(CJwkImportSettingDialog::kIdBrowse)->isEnabled());
        {
            platform::MessageBoxRecorder boxes;
            PressOk(dialog);
            ASSERT_EQ(boxes.boxes.size(), 1);
            EXPECT_EQ(boxes.Texts()[0], LoadResString(10228));
            EXPECT_TRUE(dialog.isVisible());
        }
        // Back in the first mode with the box cleared, the bad path is not looked at.
        static_cast<QRadioButton*>(control(CJwkImportSettingDialog::kIdOneLayer))->click();
        EXPECT_FALSE(control(CJwkImportSettingDialog::kIdPath)->isEnabled());
        platform::MessageBoxRecorder boxes;
        PressOk(dialog);
        EXPECT_TRUE(boxes.boxes.empty());
    });
    result = dialog.DoModal();
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_EQ(dialog.GetLayerMode(), 0);
    EXPECT_EQ(dialog.GetLayerId(), layer);

    QTimer::singleShot(0, [&] {
        static_cast<QCheckBox*>(control(CJwkImportSettingDialog::kIdUseReference))->click();
        EXPECT_TRUE(control(CJwkImportSettingDialog::kIdPath)->isEnabled());
        static_cast<QLineEdit*>(control(CJwkImportSettingDialog::kIdPath))->setText(reference);
        PressOk(dialog);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_TRUE(dialog.GetUseReference());
    EXPECT_EQ(dialog.GetReferencePath(), reference);
}

}  // namespace
