/*
 * Runs document templates, documents and the application object against plain widgets and a
 * document class whose answers each test sets. The fixture's template calls two factory lambdas,
 * one for the document and one for its frame. Guarded pointers to the widgets, and a count of
 * living documents, then show what was destroyed. Message boxes are caught by a recorder, which
 * has to exist before the call that may raise one. The application tests move the fixture's
 * template into an application object and also go through the user registry and files in a scratch
 * folder.
 */
#include "platform/Application.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RecentFileList.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace platform;

namespace {

// The strings are told apart by position, with newlines between them. The leading newline
// therefore counts: it leaves the first one empty and makes "Drawing" the second, which is read
// back below as kDocName.
const QString kDocStrings = QStringLiteral(
    "\nDrawing\nTalwick CAD Drawing\nTalwick CAD files (*.vmcd)\n.vmcd\nTalwickCAD.Document\n"
    "Talwick CAD Drawing");

// A document whose new and open steps answer as a test says, and that
// counts how many of its kind are alive.
class TestDocument : public Document {
public:
    // Shared by every test in the process, so a test compares it with a value taken beforehand
    // rather than with zero.
    static inline int alive = 0;
    bool newResult = true;
    std::optional<bool> openResult;  // unset: the framework's own check
    bool saveResult = true;
    QStringList saved;
    // Stands for the path a user would pick; left empty, it acts as a cancelled prompt.
    QString promptAnswer;

    TestDocument() { ++alive; }
    ~TestDocument() override { --alive; }

    // With newResult false the base step is not run at all.
    bool OnNewDocument() override { return newResult && Document::OnNewDocument(); }
    // A set openResult replaces the base step completely, so true accepts a path without the
    // framework's check and false refuses even a good file.
    bool OnOpenDocument(const QString& path) override {
        return openResult ? *openResult : Document::OnOpenDocument(path);
    }
    // The path is recorded before the result is decided, so the size of saved counts attempts. A
    // save told to fail still adds one entry.
    bool OnSaveDocument(const QString& path) override {
        saved.append(path);
        return saveResult && Document::OnSaveDocument(path);
    }

protected:
    QString PromptForSavePath() override { return promptAnswer; }
};

// A template with plain widgets as frames; the next document's behaviour and
// the factories' failures are set per test.
struct TemplateFixture {
    // The factories read both flags when they are called, so a test may set them after the
    // template has been made.
    bool failDocument = false;
    bool failFrame = false;
    // Runs on each new document before the template receives it, and stays in force for later
    // documents until it is set to nullptr.
    std::function<void(TestDocument&)> prepare;
    // Entries stay in the list after their widget is destroyed and turn null, so the size tells
    // how many frames were made, not how many live.
    QList<QPointer<QWidget>> frames;
    QList<QPointer<Document>> createdDocuments;
    // Declared last so that it is destroyed first: its documents and frames go while the flags and
    // lists used by the factories still exist.
    std::unique_ptr<MultiDocTemplate> docTemplate;

    TemplateFixture() { docTemplate = MakeTemplate(); }

    // Both lambdas capture this, so the fixture must stay at its address and outlive the template,
    // even when the template is moved elsewhere.
    std::unique_ptr<MultiDocTemplate> MakeTemplate() {
        auto made = std::make_unique<MultiDocTemplate>(
            111,
            [this]() -> std::unique_ptr<Document> {
                if (failDocument) {
                    return nullptr;
                }
                auto document = std::make_unique<TestDocument>();
                if (prepare) {
                    prepare(*document);
                }
                // The raw pointer is taken here because the return hands ownership to the
                // template.
                createdDocuments.append(document.get());
                return document;
            },
            [this](Document&) -> QWidget* {
                if (failFrame) {
                    return nullptr;
                }
                // The widget has no parent and the fixture merely watches it, so it lives until
                // the document, the template or a test deletes it.
                auto* frame = new QWidget;
                frames.append(frame);
                return frame;
            });
        made->SetDocStrings(kDocStrings);
        return made;
    }

    int LiveFrames() const {
        int count = 0;
        for (const QPointer<QWidget>& frame : frames) {
            count += frame.isNull() ? 0 : 1;
        }
        return count;
    }
};

using BoxRecorder = platform::MessageBoxRecorder;

using testsupport::g_argc;
using testsupport::g_argv;

// Returns the path exactly as joined, so tests can compare it as text with a document's path. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. The file is closed, and so flushed, when the function ends.
QString MakeFile(const QString& dir, const QString& name) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    return path;
}

}  // namespace

TEST(MultiDocTemplate, UntitledDocumentsCountUpAndFailedOnesDoNotCount) {
    TemplateFixture fixture;
    MultiDocTemplate& docTemplate = *fixture.docTemplate;
    EXPECT_EQ(docTemplate.GetDocString(MultiDocTemplate::kDocName), QStringLiteral("Drawing"));
    EXPECT_EQ(docTemplate.GetDocString(MultiDocTemplate::kFilterExt), QStringLiteral(".vmcd"));

    // An empty path asks for a new document instead of opening a file.
    Document* first = docTemplate.OpenDocumentFile({}, true, true);
    Document* second = docTemplate.OpenDocumentFile({}, true, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Drawing1"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("Drawing2"));
    EXPECT_TRUE(first->GetPathName().isEmpty());
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(first->IsEmbedded());
    EXPECT_EQ(first->GetDocTemplate(), &docTemplate);
    EXPECT_EQ(docTemplate.GetDocuments(), (QList<Document*>{first, second}));
    ASSERT_EQ(first->GetFrames().size(), 1);
    EXPECT_TRUE(first->GetFrames().front()->isVisible());

    // A document that refuses to become new leaves nothing and uses no number.
    BoxRecorder recorder;
    fixture.prepare = [](TestDocument& document) { document.newResult = false; };
    EXPECT_EQ(docTemplate.OpenDocumentFile({}, true, true), nullptr);
    EXPECT_TRUE(recorder.boxes.isEmpty()) << "the document reports its own failure";
    EXPECT_EQ(docTemplate.GetDocuments().size(), 2);
    // The two frames are those of the first two documents; whatever was made for the refused one
    // is gone.
    EXPECT_EQ(fixture.LiveFrames(), 2);

    // An invisible one is embedded and its frame stays hidden.
    fixture.prepare = nullptr;
    Document* hidden = docTemplate.OpenDocumentFile({}, true, false);
    ASSERT_NE(hidden, nullptr);
    // The third success gets number 3 although it was the fourth request, which shows that the
    // refusal took no number.
    EXPECT_EQ(hidden->GetTitle(), QStringLiteral("Drawing3"));
    EXPECT_TRUE(hidden->IsEmbedded());
    EXPECT_FALSE(hidden->GetFrames().front()->isVisible());
}

TEST(MultiDocTemplate, WithoutADocumentNameUntitledDocumentsAreCalledUntitled) {
    TemplateFixture fixture;
    // This replaces the strings set by the fixture. With no name to build on, the title falls back
    // to a fixed word, without the number that "Drawing1" carries.
    fixture.docTemplate->SetDocStrings(QString());
    Document* document = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(fixture.docTemplate->GetDocString(MultiDocTemplate::kRegFileTypeName).isEmpty());
}

TEST(MultiDocTemplate, OpeningAFileGivesTheDocumentItsPathAndTitle) {
    const QString dir = testsupport::MakeScratchDir(QStringLiteral("open"));
    const QString path = MakeFile(dir, QStringLiteral("plan.vmcd"));
    TemplateFixture fixture;
    // The "/./" makes the text differ from the path returned by MakeFile while naming the same
    // file.
    Document* document =
        fixture.docTemplate->OpenDocumentFile(dir + QStringLiteral("/./plan.vmcd"), true, true);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), path) << "stored as a clean full path";
    EXPECT_EQ(document->GetTitle(), QStringLiteral("plan.vmcd"));
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(document->IsPathName(path));
    // Paths are compared with regard to case, so the same name in capitals is another file.
    EXPECT_FALSE(document->IsPathName(dir + QStringLiteral("/PLAN.vmcd")));

    // Opening files does not use up untitled numbers.
    Document* untitled = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetTitle(), QStringLiteral("Drawing1"));
}

TEST(MultiDocTemplate, FailuresLeaveNoDocumentAndNoFrame) {
    const QString dir = testsupport::MakeScratchDir(QStringLiteral("fail"));
    const QString existing = MakeFile(dir, QStringLiteral("a.vmcd"));
    // One way of failing and what it should leave behind. An empty path takes the route for new
    // documents, and textId is read only when a box is expected.
    struct Case {
        const char* name;
        bool failDocument;
        bool failFrame;
        std::optional<bool> openResult;
        bool autoDelete;
        QString path;
        int boxes;
        unsigned textId;
    };
    // In the first four cases the framework finds the failure and shows one box. In the last two
    // the document itself refuses, and the framework adds no box of its own.
    const Case cases[] = {
        {"no document", true, false, std::nullopt, true, {}, 1, kIdpFailedToCreateDoc},
        {"no frame", false, true, std::nullopt, true, existing, 1, kIdpFailedToCreateDoc},
        {"missing file", false, false, std::nullopt, true, dir + QStringLiteral("/none.vmcd"), 1,
         kIdpFailedToOpenDoc},
        {"a folder", false, false, std::nullopt, true, dir, 1, kIdpFailedToOpenDoc},
        {"document refuses", false, false, false, true, existing, 0, 0},
        {"refuses, not auto-delete", false, false, false, false, existing, 0, 0},
    };
    for (const Case& c : cases) {
        TemplateFixture fixture;
        fixture.failDocument = c.failDocument;
        fixture.failFrame = c.failFrame;
        // Capturing c by reference works because the fixture, and with it this function, ends
        // within the same turn of the loop. In the "no document" case it is not called, as the
        // factory returns first.
        fixture.prepare = [&c](TestDocument& document) {
            // An unset value leaves the base check in place, and that check is what turns down the
            // missing file and the folder.
            document.openResult = c.openResult;
            // The last case turns auto-delete off to show that a failed open deletes the document
            // regardless of that setting.
            document.SetAutoDelete(c.autoDelete);
        };
        BoxRecorder recorder;
        const int aliveBefore = TestDocument::alive;
        EXPECT_EQ(fixture.docTemplate->OpenDocumentFile(c.path, true, true), nullptr) << c.name;
        EXPECT_TRUE(fixture.docTemplate->GetDocuments().isEmpty()) << c.name;
        EXPECT_EQ(TestDocument::alive, aliveBefore) << c.name << ": the document is deleted";
        EXPECT_EQ(fixture.LiveFrames(), 0) << c.name;
        // An ASSERT, since front() below must not be called on an empty list.
        ASSERT_EQ(recorder.boxes.size(), c.boxes) << c.name;
        if (c.boxes > 0) {
            EXPECT_EQ(recorder.boxes.front().text, LoadResString(c.textId)) << c.name;
            EXPECT_EQ(recorder.boxes.front().Buttons(), mb::kOk) << c.name;
        }
    }
}

TEST(Document, TheLastFrameGoingClosesAnAutoDeleteDocument) {
    TemplateFixture fixture;
    Document* document = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(document, nullptr);
    QPointer<Document> watch(document);
    auto* second = new QWidget;
    document->AddFrame(second);
    // Adding the same frame again is deliberate: the count stays at two, the fixture's frame and
    // this one.
    document->AddFrame(second);
    ASSERT_EQ(document->GetFrames().size(), 2);

    // The frame is destroyed without being closed first, so the document has to notice the
    // destruction itself.
    delete fixture.frames.front().data();
    ASSERT_FALSE(watch.isNull()) << "another frame still shows it";
    EXPECT_EQ(document->GetFrames(), QList<QWidget*>{second});

    // The way a frame closes itself: close, then a deferred delete.
    second->setAttribute(Qt::WA_DeleteOnClose);
    second->close();
    // WA_DeleteOnClose only posts the deletion, and no event loop is running here, so the deferred
    // delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(fixture.docTemplate->GetDocuments().isEmpty());
}

TEST(Document, WithoutAutoDeleteTheDocumentOutlivesItsFrames) {
    TemplateFixture fixture;
    Document* document = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(document, nullptr);
    document->SetAutoDelete(false);
    delete fixture.frames.front().data();
    EXPECT_TRUE(document->GetFrames().isEmpty());
    // The document stays registered with its template even with no frame left.
    EXPECT_EQ(fixture.docTemplate->GetDocuments(), QList<Document*>{document});

    // RemoveFrame lets a frame go without destroying it.
    auto* kept = new QWidget;
    // Turning auto-delete on while there are no frames does not delete the document; it takes a
    // frame leaving to do that, as RemoveFrame shows below.
    document->SetAutoDelete(true);
    document->AddFrame(kept);
    QPointer<Document> watch(document);
    // This deletes the document, so from here on only the guarded pointer may be used to ask about
    // it.
    document->RemoveFrame(kept);
    EXPECT_TRUE(watch.isNull());
    // The document let go of this widget without deleting it, so the test has to.
    delete kept;
}

TEST(Document, CloseDocumentDestroysTheFramesAndDeletingADocumentUnregistersIt) {
    TemplateFixture fixture;
    Document* closing = fixture.docTemplate->OpenDocumentFile({}, true, true);
    Document* deleted = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(deleted, nullptr);
    QPointer<Document> watch(closing);
    closing->OnCloseDocument();
    EXPECT_TRUE(watch.isNull());
    // The frame still alive belongs to the second document; closing the first took only its own.
    EXPECT_EQ(fixture.LiveFrames(), 1);

    // Someone deleting a document directly must not leave a dangling entry.
    delete deleted;
    EXPECT_TRUE(fixture.docTemplate->GetDocuments().isEmpty());
    EXPECT_EQ(fixture.LiveFrames(), 1) << "its frame is not the document's to delete here";
    // The list also holds null entries for frames already gone, and deleting a null pointer does
    // nothing.
    qDeleteAll(fixture.frames);

    // The template deletes what is left, auto-delete or not, frames included.
    Document* stays = fixture.docTemplate->OpenDocumentFile({}, true, true);
    ASSERT_NE(stays, nullptr);
    stays->SetAutoDelete(false);
    const int aliveBefore = TestDocument::alive;
    fixture.docTemplate.reset();
    // One less, because stays was the only document the template still had.
    EXPECT_EQ(TestDocument::alive, aliveBefore - 1);
    EXPECT_EQ(fixture.LiveFrames(), 0);
}

TEST(Document, SaveQuestionWhenTheLastFrameCloses) {
    // One state of the document, one answer to the question, and the expected outcome. The field
    // saves counts attempts, so a failed save counts as one.
    struct Case {
        const char* name;
        bool modified;
        QString path;
        int answer;
        QString prompt;  // for a document without a file
        bool saveResult;
        bool canClose;
        int saves;
    };
    const QString dir = testsupport::MakeScratchDir(QStringLiteral("save"));
    const QString file = MakeFile(dir, QStringLiteral("s.vmcd"));
    const QString other = dir + QStringLiteral("/other.vmcd");
    // The unmodified case answers Cancel on purpose: if the question were asked after all, the
    // close would be refused and the case would fail.
    const Case cases[] = {
        {"not modified", false, file, kIdCancel, {}, true, true, 0},
        {"cancel", true, file, kIdCancel, {}, true, false, 0},
        {"no", true, file, kIdNo, {}, true, true, 0},
        {"yes", true, file, kIdYes, {}, true, true, 1},
        {"yes, save fails", true, file, kIdYes, {}, false, false, 1},
        {"yes, untitled, path given", true, {}, kIdYes, other, true, true, 1},
        {"yes, untitled, prompt cancelled", true, {}, kIdYes, {}, true, false, 0},
    };
    for (const Case& c : cases) {
        TemplateFixture fixture;
        fixture.prepare = [&c](TestDocument& document) {
            document.openResult = true;
            document.saveResult = c.saveResult;
            document.promptAnswer = c.prompt;
        };
        // The cast holds because the fixture's factory makes nothing but TestDocument.
        auto* document =
            static_cast<TestDocument*>(fixture.docTemplate->OpenDocumentFile(c.path, true, true));
        ASSERT_NE(document, nullptr) << c.name;
        // Set after opening, since a document that has just been opened or created counts as
        // unmodified.
        document->SetModifiedFlag(c.modified);
        BoxRecorder recorder;
        recorder.answer = c.answer;

        // With a second frame open, closing one asks nothing.
        auto* second = new QWidget;
        document->AddFrame(second);
        EXPECT_TRUE(document->CanCloseFrame(second)) << c.name;
        EXPECT_TRUE(recorder.boxes.isEmpty()) << c.name;
        // Removing the second widget makes the fixture's frame the last one, which is when the
        // question is due.
        delete second;

        // The question names the full path of a document with a file, but the title, such as
        // "Drawing1", of one without.
        const QString name = c.path.isEmpty() ? document->GetTitle() : file;
        EXPECT_EQ(document->CanCloseFrame(document->GetFrames().front()), c.canClose) << c.name;
        EXPECT_EQ(recorder.boxes.size(), c.modified ? 1 : 0) << c.name;
        if (!recorder.boxes.isEmpty()) {
            EXPECT_EQ(recorder.boxes.front().text, LoadResString(kIdpAskToSave).arg(name))
                << c.name;
            EXPECT_EQ(recorder.boxes.front().Answers(), (QList<int>{kIdYes, kIdNo, kIdCancel}));
        }
        EXPECT_EQ(document->saved.size(), c.saves) << c.name;
        // Only a save that succeeds clears the modified flag. For the untitled document with a
        // path given, it also turns the prompt's answer, other.vmcd, into the document's path.
        if (c.saves > 0 && c.saveResult) {
            EXPECT_FALSE(document->IsModified()) << c.name;
            EXPECT_EQ(document->GetPathName(), c.path.isEmpty() ? other : file) << c.name;
        }
    }
}

// A document whose changes also live in a model of its own, as a drawing's
// undo history does.
class ModelDocument : public Document {
public:
    // Setting this tells the base class nothing; the change is noticed at the next SetModifiedFlag
    // or CheckModified.
    bool modelChanged = false;
    // ModifiedChanged has to follow this combined answer, not the base flag alone.
    bool IsModified() const override { return Document::IsModified() || modelChanged; }
};

TEST(Document, ModifiedChangedFollowsWhatIsModifiedAnswers) {
    ModelDocument document;
    QList<bool> told;
    QObject::connect(&document, &Document::ModifiedChanged,
                     [&told](bool modified) { told.append(modified); });

    document.SetModifiedFlag(true);
    document.SetModifiedFlag(true);
    EXPECT_EQ(told, QList<bool>{true}) << "once per change";
    // The flag goes, the model's change stays: still modified.
    document.modelChanged = true;
    // The combined answer is false or true, hence still true, so no signal is due.
    document.SetModifiedFlag(false);
    EXPECT_EQ(told, QList<bool>{true});
    document.modelChanged = false;
    // Now both parts are false. The answer differs from the last one told, and the signal comes
    // within the call.
    document.CheckModified();
    EXPECT_EQ(told, (QList<bool>{true, false})) << "at once";

    // A model that finishes its change after telling of it is seen when the
    // loop turns, and only once however often it told.
    document.CheckModified();
    // At both calls the answer is still false, so nothing is told yet, but a later look is left
    // pending.
    document.CheckModified();
    document.modelChanged = true;
    EXPECT_EQ(told, (QList<bool>{true, false}));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, (QList<bool>{true, false, true}));
    QCoreApplication::processEvents();
    // Three signals in all: the two calls led to one look, and a further turn of the loop adds
    // nothing.
    EXPECT_EQ(told.size(), 3);

    // No look comes for a document that went in the meantime.
    {
        ModelDocument gone;
        // Leaves a look pending when the document is destroyed at the end of the block; the loop
        // turned below must not reach it.
        gone.CheckModified();
    }
    QCoreApplication::processEvents();
}

TEST(MultiDocTemplate, ActivatingAMinimisedWindowRestoresIt) {
    for (const QMdiArea::ViewMode mode : {QMdiArea::TabbedView, QMdiArea::SubWindowView}) {
        QMdiArea area;
        area.setViewMode(mode);
        // By default, activating a window while the active one is maximised maximises it too; this
        // option turns that off.
        area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        area.resize(400, 300);
        area.show();
        QMdiSubWindow* window = area.addSubWindow(new QWidget);
        window->resize(200, 150);
        window->showMinimized();
        // Makes sure the window really was minimised, as the checks after ActivateFrame would
        // otherwise prove nothing.
        ASSERT_TRUE(window->isMinimized());
        MultiDocTemplate::ActivateFrame(*window);
        EXPECT_FALSE(window->isMinimized()) << mode;
        // A tab fills the area; a window among windows gets its size back.
        EXPECT_EQ(window->isMaximized(), mode == QMdiArea::TabbedView) << mode;
        EXPECT_EQ(area.activeSubWindow(), window) << mode;
    }
}

class ApplicationDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test stored, so that each test starts with an empty recent file
        // list.
        Registry::Instance(RegistryScope::User).DeleteTree(QStringLiteral("Software"));
        app.SetRegistryKey(QStringLiteral("Talwick"));
        // The backslash splits the name into two key levels, so the settings lie under "Talwick
        // CAD Meridel" and then "4.0".
        app.SetProfileName(QStringLiteral("Talwick CAD Meridel\\4.0"));
        // Comes after the key and profile name, which form the path the list is read from. The
        // argument is the list's size, and zero means no list.
        app.LoadStdProfileSettings(8);
        dir = testsupport::MakeScratchDir(QStringLiteral("app"));
    }

    // Declared before app so that it is destroyed after it: the template moved into app still
    // calls lambdas that point into this fixture.
    TemplateFixture fixture;
    Application app{g_argc, g_argv};
    QString dir;
};

TEST_F(ApplicationDocuments, AnOpenPathReturnsTheOpenDocumentAndOpensGoIntoRecentFiles) {
    // The move leaves fixture.docTemplate null, so from here the template is reached through
    // GetDocTemplates().
    app.AddDocTemplate(std::move(fixture.docTemplate));
    const QString path = MakeFile(dir, QStringLiteral("one.vmcd"));
    Document* document = app.OpenDocumentFile(path);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], path);

    // Hidden first, so that being visible later can only come from the second open.
    document->GetFrames().front()->hide();
    // The doubled slash spells the same file differently, and the open document is still found.
    EXPECT_EQ(app.OpenDocumentFile(dir + QStringLiteral("//one.vmcd")), document);
    EXPECT_EQ(app.GetDocTemplates().front()->GetDocuments().size(), 1);
    EXPECT_TRUE(document->GetFrames().front()->isVisible()) << "its frame is brought forward";

    Document* untitled = app.OnFileNew();
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->GetTitle(), QStringLiteral("Drawing1"));
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 1);
}

TEST_F(ApplicationDocuments, WithoutTemplatesNewAndOpenReportFailure) {
    BoxRecorder recorder;
    EXPECT_EQ(app.OnFileNew(), nullptr);
    // The file exists, so the failure comes from having no template to open it with.
    EXPECT_EQ(app.OpenDocumentFile(MakeFile(dir, QStringLiteral("x.vmcd"))), nullptr);
    ASSERT_EQ(recorder.boxes.size(), 2);
    EXPECT_EQ(recorder.boxes[0].text, LoadResString(kIdpFailedToCreateDoc));
    EXPECT_EQ(recorder.boxes[1].text, LoadResString(kIdpFailedToOpenDoc));
}

TEST_F(ApplicationDocuments, RecentFilesAreSavedInTheProfileAndAFailedEntryIsDropped) {
    app.AddDocTemplate(std::move(fixture.docTemplate));
    const QString kept = MakeFile(dir, QStringLiteral("kept.vmcd"));
    const QString gone = MakeFile(dir, QStringLiteral("gone.vmcd"));
    ASSERT_NE(app.OpenDocumentFile(kept), nullptr);
    ASSERT_NE(app.OpenDocumentFile(gone), nullptr);
    app.SaveStdProfileSettings();

    const RegistryKey section =
        Registry::Instance(RegistryScope::User)
            .OpenKey(QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0\\Recent "
                                    "File List"));
    ASSERT_TRUE(section.IsValid());
    // The newest file comes first: gone was opened last and is File1, which pushes kept to File2.
    EXPECT_EQ(section.String(QStringLiteral("File1")), gone);
    EXPECT_EQ(section.String(QStringLiteral("File2")), kept);

    // The documents must be closed first, because opening a path that is still open returns its
    // document without touching the file.
    app.CloseAllDocuments();
    EXPECT_TRUE(app.GetDocTemplates().front()->GetDocuments().isEmpty());
    ASSERT_TRUE(QFile::remove(gone));
    BoxRecorder recorder;
    // Entry 0 is the removed file. The open fails with one box and the entry is dropped, so kept
    // moves from 1 to 0 and the next call with 0 opens it.
    EXPECT_EQ(app.OpenRecentFile(0), nullptr);
    EXPECT_EQ(recorder.boxes.size(), 1);
    ASSERT_EQ(app.GetRecentFileList()->GetSize(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], kept);
    ASSERT_NE(app.OpenRecentFile(0), nullptr);

    app.LoadStdProfileSettings(0);
    EXPECT_EQ(app.GetRecentFileList(), nullptr);
}

TEST_F(ApplicationDocuments, TheRecentFilesOfASessionAreStoredAtExit) {
    app.AddDocTemplate(std::move(fixture.docTemplate));
    const QString path = MakeFile(dir, QStringLiteral("session.vmcd"));
    // The timer cannot fire before Run starts the event loop, so the file is opened during the
    // session. The captured locals outlive the call because Run returns first.
    QTimer::singleShot(0, [&] {
        // An EXPECT, because a failed ASSERT would leave the lambda before Quit, and Run would not
        // return.
        EXPECT_NE(app.OpenDocumentFile(path), nullptr);
        app.Quit(0);
    });
    EXPECT_EQ(app.Run(), 0);

    // A separate list on the same registry section reads what was stored at exit, not what the
    // application still holds in memory.
    RecentFileList stored(app.GetRecentFileList()->GetSectionPath(), 8);
    stored.ReadList();
    ASSERT_EQ(stored.GetSize(), 1);
    EXPECT_EQ(stored[0], path);
}
