// Save As and the exports as the user meets them: the dialog starts in the
// drawing's folder with its name, a save under another program's type writes
// that program's file through the converter, and the formats without a
// converter say so before any dialog.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2TabView.h"
#include "platform/CommandRouter.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExportBoxCloser.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the next file dialog showed when it came up.
struct DialogSeen {
    bool shown = false;
    QString folder;
    QString name;
    QString type;
};

// Acts in the next file dialog once it is on screen; a dialog the act
// leaves open is cancelled, so that a failing test cannot hang.
class FileDialogDriver : public QObject {
public:
    explicit FileDialogDriver(std::function<void(CQK2FileDialog&)> act) : m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<CQK2FileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            m_timer.stop();
            seen.shown = true;
            seen.folder = QDir(dialog->directory()).absolutePath();
            seen.name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            seen.type = dialog->selectedNameFilter();
            if (m_act) {
                m_act(*dialog);
            }
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    DialogSeen seen;

private:
    std::function<void(CQK2FileDialog&)> m_act;
    QTimer m_timer;
};

// Chooses the type whose entry ends with patterns, types the name and
// presses Enter, as the user does.
std::function<void(CQK2FileDialog&)> SaveAs(const QString& patterns, const QString& name) {
    return [patterns, name](CQK2FileDialog& dialog) {
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Home);
        while (!types->currentText().endsWith(patterns) &&
               types->currentIndex() < types->count() - 1) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// The LINE entities ezdxf, a reader independent of ours, finds in a DXF file;
// -1 when it cannot read the file.
int EzdxfLineCount(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import ezdxf, sys\n"
                                 "print(len(ezdxf.readfile(sys.argv[1]).modelspace()"
                                 ".query('LINE')))"),
                  path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        return -1;
    }
    return python.readAllStandardOutput().trimmed().toInt();
}

class SaveDialogs : public apptest::ProgramTest {
protected:
    void SetUp() override {
        apptest::ProgramTest::SetUp();
        m_folder = QDir(testsupport::MakeScratchDir(QStringLiteral("save-dialogs"))).absolutePath();
    }
    QString PathOf(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    QString m_folder;
};

void Route(CQK2App& app, platform::CommandId id) {
    app.GetMainFrame()->GetCommandRouter()->RouteCommand(id);
}

constexpr platform::CommandId kIdFileSaveAs = 57604;
constexpr platform::CommandId kIdExportDxf = 33208;
constexpr platform::CommandId kIdExportPdf = 33216;
constexpr platform::CommandId kIdImportDwgDxf = 33205;
constexpr platform::CommandId kIdImportSxf = 33206;
constexpr platform::CommandId kIdImportJwcad = 33207;

}  // namespace

TEST_F(SaveDialogs, SaveAsUnderAnotherProgramsTypeWritesItsFileAndKeepsTheDrawing) {
    const QString drawing = PathOf(QStringLiteral("plan.vmcd"));
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        app.SetPdfShowSettingsFlag(0);
        app.SetSxfShowSettingsFlag(0);
        CQK2Doc* doc = apptest::ActiveDocument(app);
        apptest::AddLine(*doc, 0);
        ASSERT_TRUE(doc->DoSave(drawing, true));
        apptest::AddLine(*doc, 20);
        ASSERT_TRUE(doc->IsModified());

        const struct {
            const char* patterns;
            const char* name;
            const char* start;
        } cases[] = {{"(*.dxf)", "plan", "999\n"},
                     {"(*.pdf)", "plan", "%PDF-"},
                     {"(*.p21)", "plan", "ISO-10303-21;"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.patterns);
            platform::MessageBoxRecorder boxes;
            apptest::ExportBoxCloser closer;
            FileDialogDriver driver(
                SaveAs(QString::fromLatin1(c.patterns), QString::fromLatin1(c.name)));
            Route(app, kIdFileSaveAs);
            EXPECT_TRUE(driver.seen.shown);
            EXPECT_EQ(driver.seen.folder, m_folder) << "the drawing's folder";
            EXPECT_EQ(driver.seen.name, QStringLiteral("plan.vmcd"));
            EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
            EXPECT_TRUE(closer.seen) << "the export result box";
            const QString written =
                PathOf(QStringLiteral("plan.") + QString::fromLatin1(c.patterns).mid(3, 3));
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written;
            const QByteArray start(c.start);
            EXPECT_EQ(file.read(start.size()), start);
            // An export leaves the drawing as it was: its file, its changes.
            EXPECT_EQ(doc->GetPathName(), drawing);
            EXPECT_TRUE(doc->IsModified());
        }
        EXPECT_EQ(EzdxfLineCount(PathOf(QStringLiteral("plan.dxf"))), 2);
    });
}

TEST_F(SaveDialogs, DialogsStartInTheDrawingsFolderWithItsNameANewOneInTheLastFolder) {
    apptest::RunProgram([&](CQK2App& app) {
        app.SetDxfShowSettingsFlag(0);
        app.SetPdfShowSettingsFlag(0);
        CQK2Doc* doc = apptest::ActiveDocument(app);
        const QString title = QFileInfo(doc->GetTitle()).completeBaseName();
        {
            // Saved once somewhere, the folder is the one the next new drawing's
            // dialogs start in.
            apptest::ExportBoxCloser closer;
            FileDialogDriver driver(
                SaveAs(QStringLiteral("(*.dxf)"), PathOf(QStringLiteral("first"))));
            Route(app, kIdExportDxf);
            EXPECT_EQ(driver.seen.name, title + QStringLiteral(".dxf")) << "the drawing's title";
            ASSERT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("first.dxf"))));
        }
        ASSERT_EQ(CQK2FileDialog::GetLastFolder(), m_folder);
        FileDialogDriver pdf(nullptr);
        Route(app, kIdExportPdf);
        EXPECT_EQ(pdf.seen.folder, m_folder);
        EXPECT_EQ(pdf.seen.name, title + QStringLiteral(".pdf"));

        // A saved drawing's dialogs start in its own folder.
        const QString elsewhere =
            QDir(testsupport::MakeScratchDir(QStringLiteral("save-dialogs-other"))).absolutePath();
        ASSERT_TRUE(doc->DoSave(elsewhere + QStringLiteral("/site.vmcd"), true));
        for (const platform::CommandId id : {kIdExportDxf, kIdFileSaveAs}) {
            FileDialogDriver driver(nullptr);
            Route(app, id);
            EXPECT_EQ(driver.seen.folder, elsewhere) << id;
            EXPECT_EQ(driver.seen.name, id == kIdExportDxf ? QStringLiteral("site.dxf")
                                                           : QStringLiteral("site.vmcd"));
        }
    });
}

TEST_F(SaveDialogs, EveryImportAsksForItsFile) {
    apptest::RunProgram([&](CQK2App& app) {
        // The DXF, SXF and Jw_cad imports have their readers: each asks for the file.
        for (const platform::CommandId id : {kIdImportDwgDxf, kIdImportSxf, kIdImportJwcad}) {
            FileDialogDriver driver(nullptr);
            Route(app, id);
            EXPECT_TRUE(driver.seen.shown) << id;
        }
    });
}
