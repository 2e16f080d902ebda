/*
 * Checks a document template that opens a template file as an untitled document, or a recovery
 * copy under its own path, and what remains after success and after failure. The fixture registers
 * the template with an application and gives it one factory for documents and one for frames. Both
 * factories read the fixture's flags when called, so a test picks a failure by setting flags
 * before the open. Test documents record how they were asked, and guarded pointers show which
 * frames still live. Untitled numbers and the recent file list are shared state that the tests
 * watch across several opens.
 */
#include "app/CQK2Doc.h"
#include "app/CQK2MultiDocTemplate.h"
#include "platform/Application.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RecentFileList.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace platform;

namespace {

// The fields are separated by newlines and the first one is empty. The second, Drawing, is the
// stem of the untitled titles, so the first such document is Drawing1.
const QString kDocStrings = QStringLiteral(
    "\nDrawing\nTalwick CAD Drawing\nTalwick CAD files (*.vmcd)\n.vmcd\nTalwickCAD.Document\n"
    "Talwick CAD Drawing");

// Builds from a template file as the test says, and remembers how it was asked.
class TestDoc : public CQK2Doc {
public:
    bool templateResult = true;
    QStringList templatePaths;
    // Stays empty when no override cursor is set during the load, so the comparison with the wait
    // cursor fails instead of matching some default shape.
    std::optional<Qt::CursorShape> cursorDuringLoad;

    bool OpenTemplateAsUntitled(const QString& path) override {
        templatePaths.append(path);
        if (const QCursor* cursor = QGuiApplication::overrideCursor()) {
            cursorDuringLoad = cursor->shape();
        }
        return templateResult;
    }
    // Reading any existing file stands in for the native file.
    bool OnOpenDocument(const QString& path) override {
        // The qualified call goes straight to the platform class, so a scratch file holding only
        // the word "template" can be opened as a document.
        return platform::Document::OnOpenDocument(path);
    }
};

using BoxRecorder = platform::MessageBoxRecorder;

using testsupport::g_argc;
using testsupport::g_argv;

class CQK2MultiDocTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Wiped before the settings are loaded below; otherwise a recent file list stored by an
        // earlier test could add to this one's counts.
        Registry::Instance(RegistryScope::User).DeleteTree(QStringLiteral("Software"));
        app.SetRegistryKey(QStringLiteral("Talwick"));
        app.SetProfileName(QStringLiteral("Talwick CAD Meridel\\4.0"));
        app.LoadStdProfileSettings(8);
        auto made = std::make_unique<CQK2MultiDocTemplate>(
            111,
            [this]() -> std::unique_ptr<CQK2Doc> {
                // Read on each call through the captured fixture, so a test can change the outcome
                // between two opens. Null stands for a document that could not be made.
                if (failDocument) {
                    return nullptr;
                }
                // Without the TestDoc overrides the program's own reading runs, and it refuses the
                // scratch file's plain text.
                if (useBaseDocument) {
                    return std::make_unique<CQK2Doc>();
                }
                auto document = std::make_unique<TestDoc>();
                document->templateResult = templateResult;
                return document;
            },
            [this](Document& document) -> QWidget* {
                // Sampled here because the flag has its normal value again by the time the caller
                // gets the document. It is recorded before the failure check, so failed frames
                // leave an entry too.
                autoDeleteDuringFrameCreation.append(document.IsAutoDelete());
                if (failFrame) {
                    return nullptr;
                }
                auto* frame = new QWidget;
                // A QPointer turns null when its widget is destroyed. Entries are not removed, so
                // the list's size counts the frames made and LiveFrames counts those still alive.
                frames.append(frame);
                return frame;
            });
        made->SetDocStrings(kDocStrings);
        // Taken before the move, which hands ownership to the application; the raw pointer is only
        // borrowed.
        docTemplate = made.get();
        app.AddDocTemplate(std::move(made));
        dir = testsupport::MakeScratchDir(QStringLiteral("template"));
        templateFile = dir + QStringLiteral("/base.vmct");
        QFile file(templateFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The local QFile flushes and closes when SetUp returns, so the tests find the whole
        // content on disk.
        file.write("template");
    }

    int LiveFrames() const {
        int count = 0;
        for (const QPointer<QWidget>& frame : frames) {
            count += frame.isNull() ? 0 : 1;
        }
        return count;
    }

    Application app{g_argc, g_argv};
    CQK2MultiDocTemplate* docTemplate = nullptr;
    bool failDocument = false;
    bool failFrame = false;
    bool templateResult = true;
    bool useBaseDocument = false;
    QList<bool> autoDeleteDuringFrameCreation;
    QList<QPointer<QWidget>> frames;
    QString dir;
    QString templateFile;
};

}  // namespace

TEST_F(CQK2MultiDocTemplateTest, OneTemplateOpenedTwiceGivesTwoUntitledDocuments) {
    CQK2Doc* first = docTemplate->OpenTemplateAsUntitled(templateFile, true);
    CQK2Doc* second = docTemplate->OpenTemplateAsUntitled(templateFile, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Drawing1"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("Drawing2"));
    for (CQK2Doc* document : {first, second}) {
        // Valid because useBaseDocument is false in this test, so the factory made a TestDoc both
        // times.
        auto* test = static_cast<TestDoc*>(document);
        EXPECT_TRUE(document->GetPathName().isEmpty());
        EXPECT_FALSE(document->IsEmbedded());
        EXPECT_TRUE(document->IsAutoDelete()) << "restored after the frame was made";
        EXPECT_EQ(test->templatePaths, QStringList{templateFile});
        EXPECT_EQ(test->cursorDuringLoad, Qt::WaitCursor);
        ASSERT_EQ(document->GetFrames().size(), 1);
        EXPECT_TRUE(document->GetFrames().front()->isVisible());
    }
    // One entry for each open: auto-delete is off while the frame is being made, which keeps a
    // failing frame from taking the document with it.
    EXPECT_EQ(autoDeleteDuringFrameCreation, (QList<bool>{false, false}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 0);

    // A File New afterwards continues the numbering.
    Document* fresh = app.OnFileNew();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTitle(), QStringLiteral("Drawing3"));

    // With false the document comes back marked as embedded and its frame exists but stays hidden.
    CQK2Doc* hidden = docTemplate->OpenTemplateAsUntitled(templateFile, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->IsEmbedded());
    EXPECT_FALSE(hidden->GetFrames().front()->isVisible());
}

TEST_F(CQK2MultiDocTemplateTest, TemplateFailuresLeaveNothingBehind) {
    struct Case {
        const char* name;
        bool emptyPath;
        bool failDocument;
        bool failFrame;
        bool templateResult;
        bool baseDocument;
        int boxes;
    };
    // The last column is the number of message boxes expected. A document that refuses gets none
    // from the template, since explaining the refusal is left to the document; the base document
    // does so itself, hence its one box.
    const Case cases[] = {
        {"empty path", true, false, false, true, false, 1},
        {"no document", false, true, false, true, false, 1},
        {"no frame", false, false, true, true, false, 1},
        {"document refuses", false, false, false, false, false, 0},
        {"not a template file", false, false, false, true, true, 1},
    };
    for (const Case& c : cases) {
        failDocument = c.failDocument;
        failFrame = c.failFrame;
        templateResult = c.templateResult;
        useBaseDocument = c.baseDocument;
        // Made anew for each row, so the count starts at zero and covers just this open.
        BoxRecorder recorder;
        EXPECT_EQ(docTemplate->OpenTemplateAsUntitled(c.emptyPath ? QString() : templateFile, true),
                  nullptr)
            << c.name;
        EXPECT_TRUE(docTemplate->GetDocuments().isEmpty()) << c.name;
        EXPECT_EQ(LiveFrames(), 0) << c.name;
        ASSERT_EQ(recorder.boxes.size(), c.boxes) << c.name;
        // The base document's box is left out here because its text comes from the document and
        // not from the template.
        if (c.boxes == 1 && !c.baseDocument) {
            EXPECT_EQ(recorder.boxes.front().text, LoadResString(kIdpFailedToCreateDoc)) << c.name;
        }
        if (c.baseDocument) {
            // The program's document reads the file and says why it cannot.
            EXPECT_EQ(recorder.boxes.front().Icon(), mb::kIconWarning);
        }
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // None of the failures used up an untitled number.
    failDocument = failFrame = useBaseDocument = false;
    // The loop ends with its last row's flags in force, so they have to be put back before an open
    // can succeed. After five failures the title is still Drawing1.
    templateResult = true;
    CQK2Doc* document = docTemplate->OpenTemplateAsUntitled(templateFile, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Drawing1"));
}

TEST_F(CQK2MultiDocTemplateTest, ARecoveryCopyGetsItsPathButStaysOutOfTheRecentFiles) {
    const QString copy = dir + QStringLiteral("/recovery.vmcd");
    QFile::copy(templateFile, copy);
    CQK2Doc* recovered = docTemplate->OpenRecoveryCopy(copy, true);
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetPathName(), copy);
    EXPECT_EQ(recovered->GetTitle(), QStringLiteral("recovery.vmcd"));
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 0);
    // The list in memory is empty already; saving it and reading the same section into a second
    // list shows that nothing reached the stored settings either.
    app.SaveStdProfileSettings();
    RecentFileList stored(app.GetRecentFileList()->GetSectionPath(), 8);
    stored.ReadList();
    EXPECT_EQ(stored.GetSize(), 0);

    // An ordinary open of the same kind of file does go into the list.
    const QString other = dir + QStringLiteral("/other.vmcd");
    QFile::copy(templateFile, other);
    // The counterpart that gives the zeros above their meaning: the same list does record a file
    // opened the ordinary way.
    ASSERT_NE(app.OpenDocumentFile(other), nullptr);
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], other);

    // An empty path means the recovered drawing was never saved, so it is untitled. It gets number
    // 1, as the two documents opened by path used none.
    CQK2Doc* untitled = docTemplate->OpenRecoveryCopy(QString(), true);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetTitle(), QStringLiteral("Drawing1"));
    EXPECT_TRUE(untitled->GetPathName().isEmpty());

    BoxRecorder recorder;
    EXPECT_EQ(docTemplate->OpenRecoveryCopy(dir + QStringLiteral("/gone.vmcd"), true), nullptr);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_EQ(recorder.boxes.front().text, LoadResString(kIdpFailedToOpenDoc));
    // The recovery copy, the ordinary file and the untitled document remain; the open of the
    // absent file adds neither a document nor a frame.
    EXPECT_EQ(docTemplate->GetDocuments().size(), 3);
    EXPECT_EQ(LiveFrames(), 3);
}
