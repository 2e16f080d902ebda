/*
 * Takes drawings through whole document life cycles of creating, changing, saving and opening,
 * then checks the stored bytes, the texts of the message boxes and the state the document is left
 * in. The fixture hands out paths in a scratch folder, CQK2Doc does the saving and opening, and
 * DocumentStream reads the drawing's stream past the document class, so that both sides can be
 * compared. A Boxes recorder is declared before the call whose messages it is to collect. Tests of
 * application settings also create a CQK2App, and those that need its documents or main frame do
 * their work in a zero timer inside app.Run and end it with Quit.
 */
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "platform/CommandUI.h"
#include "platform/CompoundFile.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/CraftedFiles.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/OutsideModelNumbers.h"
#include "tests/support/TestSupport.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

using testsupport::g_argc;
using testsupport::g_argv;

using Boxes = platform::MessageBoxRecorder;

// Reads the stored drawing bytes without CQK2Doc, so a fault in opening cannot hide one in saving.
// A file that does not open and a file without the stream both give an empty array, so a
// comparison of two results means something once one of them is known to hold data.
QByteArray DocumentStream(const QString& path) {
    auto file = platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
    if (!file) {
        return QByteArray();
    }
    return file->ReadStream(CQK2Doc::kDocumentStreamName).value_or(QByteArray());
}

using apptest::AddLine;

// With the English texts, so that the messages can be compared.
class CQK2DocTest : public EnglishLanguageSuite {
protected:
    // Runs before every test. Values that an earlier test or run left under this key would
    // otherwise decide how the next one saves.
    void SetUp() override {
        platform::Registry::Instance(platform::RegistryScope::User)
            .DeleteTree(QStringLiteral("Software\\Talwick"));
        m_folder = testsupport::MakeScratchDir(QStringLiteral("doc"));
    }

    // Only joins the strings and creates nothing, so it also serves for files that must be missing
    // and for names in a subfolder such as "none/x.vmcd".
    QString PathOf(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    QString m_folder;
};

}  // namespace

TEST_F(CQK2DocTest, NewDocumentHasPaperTwoPartDrawingsAndACurrentLayer) {
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const Draw2dDocument& core = *doc.GetDraw2dDocument();
    // The order matters to the lines below: the paper is at index 0 and the part drawings at 1 and
    // 2. A wrong count ends the test before those indexes are used.
    ASSERT_EQ(core.GetDrawingFeatureCount(), 3);
    const DrawingFeatureBase* paper = core.GetDrawingFeatureByIndex(0);
    ASSERT_TRUE(paper->IsPaperFeature());
    const auto* sheet = static_cast<const Paper2dFeature*>(paper);
    std::vector<RecordId> parts;
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(core.GetDrawingFeatureByIndex(i)->IsPartFeature());
        parts.push_back(core.GetDrawingFeatureByIndex(i)->GetDrawingID());
    }
    // Both part drawings lie on the paper, the first layout is the active one.
    const PartDrawingLayout* active = core.GetPartLayoutByID(core.GetActiveLayoutID());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetPaperID(), paper->GetDrawingID());
    EXPECT_EQ(active->GetDrawingID(), parts[0]);
    EXPECT_EQ(active->GetLayoutName(), core.GetDrawingFeatureByIndex(1)->GetDrawingName());
    EXPECT_EQ(core.GetActiveDrawingID(), parts[0]) << "shown through its layout on the paper";
    (void)sheet;
    EXPECT_NE(core.GetCurrentLayerID(), kNoRecord);

    const DrawViewInfo& views = doc.GetDrawViewInfo();
    ASSERT_EQ(views.GetViewInfoCount(), 4);
    // Expected views in their order: the paper, the two part drawings, then the layer table. The
    // layer table belongs to no drawing, hence kNoRecord in its place among the IDs.
    const int types[] = {kViewTypePaper, kViewTypePartDrawing, kViewTypePartDrawing,
                         kViewTypeLayerTable};
    const RecordId ids[] = {paper->GetDrawingID(), parts[0], parts[1], kNoRecord};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(views.GetViewType(i), types[i]) << i;
        EXPECT_EQ(views.GetViewID(i), ids[i]) << i;
    }
    // The paper's view is in front although the active drawing is a part. The two do not
    // contradict each other, because the part is reached through its layout on the sheet.
    EXPECT_EQ(views.GetCurrentIndex(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(core.CanUndo()) << "building the drawing is no undo step";
}

TEST_F(CQK2DocTest, ANewDocumentHasTheShippedHatchPatterns) {
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const HatchPatternTable& patterns = *doc.GetDraw2dDocument()->GetHatchPatternTable();
    // An empty table ends the test here and prints the hatch folder, the first place to look when
    // the patterns were not found.
    ASSERT_GT(patterns.GetHatchPatternCount(), 0) << CQK2App::GetHatchFolder().toStdString();
    EXPECT_TRUE(patterns.IsPatternNameExists(QStringLiteral("Lines 45")));
    // Filling the table must not be something the user can undo in a fresh drawing.
    EXPECT_FALSE(doc.GetDraw2dDocument()->CanUndo());
}

TEST_F(CQK2DocTest, SaveCloseAndOpenGiveBackAnEqualDocument) {
    Boxes boxes;
    const QString first = PathOf(QStringLiteral("plan.vmcd"));
    const QString second = PathOf(QStringLiteral("copy.vmcd"));
    {
        // This document is gone before the file is opened again, so the title and the lines
        // checked later can come from the file alone.
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddLine(doc, 0);
        AddLine(doc, 20);
        // A title outside ASCII also shows that the property text survives the trip through the
        // file.
        doc.GetDocumentProperties().SetTitle(QStringLiteral("配置図"));
        EXPECT_TRUE(doc.IsModified());
        ASSERT_TRUE(doc.DoSave(first, true));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), QFileInfo(first).absoluteFilePath());
    }
    CQK2Doc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(first));
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(reopened.GetDocumentProperties().GetTitle(), QStringLiteral("配置図"));
    EXPECT_EQ(reopened.GetDrawViewInfo().GetViewInfoCount(), 4);
    // Saving under a second name leaves the first file as it was for the comparison, and makes the
    // second the target of the DoFileSave further down.
    ASSERT_TRUE(reopened.DoSave(second, true));
    const QByteArray a = DocumentStream(first);
    // Two unreadable files would both give empty arrays and compare as equal, so one side is
    // checked for content first.
    ASSERT_FALSE(a.isEmpty());
    const QByteArray b = DocumentStream(second);
    // Finds the first differing byte for the failure text. With equal streams the loop stops at
    // their common length and the value is never printed.
    qsizetype differ = 0;
    while (differ < qMin(a.size(), b.size()) && a[differ] == b[differ]) {
        ++differ;
    }
    // On a failure the dump shows 60 bytes before the first difference and 40 from it onwards,
    // from both files. That is usually enough to recognise the record that went wrong.
    EXPECT_EQ(a, b) << "the reopened drawing writes the same archive; first difference at "
                    << differ << " of " << a.size() << "\n"
                    << a.mid(differ - 60, 100).toHex(' ').constData() << "\n"
                    << b.mid(differ - 60, 100).toHex(' ').constData();

    // Saving again into the open file keeps it a valid document.
    AddLine(reopened, 40);
    ASSERT_TRUE(reopened.DoFileSave());
    CQK2Doc third;
    ASSERT_TRUE(third.OnOpenDocument(second));
    // The array a still holds the stream with two lines, so the file saved with a third line must
    // be longer. This shows that DoFileSave really wrote to the second file.
    EXPECT_EQ(DocumentStream(second).size() > a.size(), true);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QStringLiteral(" | "));
}

// The drawing's stream goes into the file piece by piece and is read back the same way; its
// bytes are those that writing the whole stream at once gave, and files holding either open
// alike.
TEST_F(CQK2DocTest, StreamedSavesWriteTheStreamWholeSavesWroteAndBothOpen) {
    Boxes boxes;
    // One drawing size to test. The name becomes part of both file names and of the trace, so a
    // failure tells which size it belongs to.
    struct Case {
        const char* name;
        int lines;  // 20000 lines pass the 1 MiB piece size the copies use
        bool titled;
    };
    // No line at all, a handful that fits into one piece, and enough that the stream must be put
    // together from several pieces.
    const Case cases[] = {{"empty", 0, false}, {"few", 3, true}, {"many", 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString streamed = PathOf(QString::fromLatin1(c.name) + u"-streamed.vmcd");
        const QString whole = PathOf(QString::fromLatin1(c.name) + u"-whole.vmcd");
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        Draw2dDocument& core = *doc.GetDraw2dDocument();
        // One operation around the loop makes the lines a single undo step, where the largest case
        // would otherwise collect 20000 of them.
        core.BeginUndoOperation();
        for (int i = 0; i < c.lines; ++i) {
            Line2dFeature line;
            line.SetPoint(TqGePnt2d(i % 100, i / 100), TqGePnt2d(i % 100 + 0.5, i / 100 + 0.25));
            line.SetLayerID(core.GetCurrentLayerID());
            core.AddFeature(&line, core.GetActiveDrawingID(), 0);
        }
        core.EndUndoOperation();
        if (c.titled) {
            doc.GetDocumentProperties().SetTitle(QStringLiteral("平面図"));
        }
        ASSERT_TRUE(doc.DoSave(streamed, true));

        // The stream is the one written whole, as saves did before; a file holding that
        // opens alike.
        const QByteArray wholeStream =
            core.SaveToArchive(QByteArray(4, '\0'), doc.GetDrawViewInfo(), 0);
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so that a mismatch in the
        // largest case does not print megabytes of bytes.
        EXPECT_TRUE(DocumentStream(streamed) == wholeStream);
        // The second file starts as a copy and gets just its drawing stream replaced. Whatever
        // else the save stored is therefore the same in both, and a difference on opening can come
        // from that stream alone.
        ASSERT_TRUE(QFile::copy(streamed, whole));
        {
            QString error;
            // The inner scope lets go of the file opened for writing before OnOpenDocument reads
            // it.
            auto file = platform::CompoundFile::Open(whole, platform::CompoundFile::Mode::ReadWrite,
                                                     &error);
            ASSERT_NE(file, nullptr) << error.toStdString();
            ASSERT_TRUE(file->WriteStream(CQK2Doc::kDocumentStreamName, wholeStream, &error));
            ASSERT_TRUE(file->Commit(&error)) << error.toStdString();
        }
        for (const QString& path : {streamed, whole}) {
            CQK2Doc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(path));
            // The original document is still in memory and serves as the measure for both files:
            // the same drawing, the same number of features and the same list of views.
            EXPECT_TRUE(reopened.GetDraw2dDocument()->IsEqual(core));
            EXPECT_EQ(reopened.GetDraw2dDocument()->GetFeatureCount(), c.lines);
            EXPECT_EQ(reopened.GetDrawViewInfo(), doc.GetDrawViewInfo());
        }
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QStringLiteral(" | "));
}

TEST_F(CQK2DocTest, FilesThatAreNoDrawingFailWithAMessageAndLeaveNothing) {
    const QString good = PathOf(QStringLiteral("good.vmcd"));
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddLine(doc, 0);
        ASSERT_TRUE(doc.DoSave(good, true));
    }
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The raw bytes of the whole container, needed to cut the file itself. DocumentStream gives
    // just the stream inside it.
    const QByteArray bytes = goodFile.readAll();

    // A compound file of someone else: no drawing stream.
    const QString foreign = PathOf(QStringLiteral("foreign.vmcd"));
    {
        // The container is sound and readable but has no stream under the name CQK2Doc looks for,
        // so the message must say that it is no drawing, not that it is damaged.
        auto file = platform::CompoundFile::Create(foreign, nullptr);
        ASSERT_TRUE(file->WriteStream(QStringLiteral("WordDocument"), QByteArray("x")));
        ASSERT_TRUE(file->Commit(nullptr));
    }
    // A drawing stream that stops half-way.
    const QString cut = PathOf(QStringLiteral("cut.vmcd"));
    {
        // Here the container is whole and the drawing stream inside it is cut. The file called
        // half below is the reverse, with the container itself cut after a third. Both must be
        // reported as damaged.
        auto file = platform::CompoundFile::Create(cut, nullptr);
        const QByteArray stream = DocumentStream(good);
        ASSERT_TRUE(
            file->WriteStream(CQK2Doc::kDocumentStreamName, stream.left(stream.size() / 2)));
        ASSERT_TRUE(file->Commit(nullptr));
    }
    // A drawing stream of a newer format, and one of another program.
    const auto withStream = [&](const QString& name, const QByteArray& stream) {
        // Makes a sound container that holds nothing but the given bytes as its drawing stream.
        // The checks are EXPECT because an ASSERT returns without a value, which a lambda that
        // returns the path does not allow.
        auto file = platform::CompoundFile::Create(PathOf(name), nullptr);
        EXPECT_TRUE(file->WriteStream(CQK2Doc::kDocumentStreamName, stream));
        EXPECT_TRUE(file->Commit(nullptr));
        return PathOf(name);
    };
    // Four bytes of item list and four of magic word come first, which puts the version at offset
    // 8. The rest of the stream stays valid, so the version is the one reason to refuse it.
    QByteArray newer = DocumentStream(good);
    // After the empty item list and the magic word: the format version.
    newer[8] = char(99);
    // Writes plain bytes with no container around them. The QFile closes when the lambda ends, so
    // the content is on disk before a document opens the path.
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(PathOf(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return PathOf(name);
    };
    // The expected messages are built from this text. If it did not load, they would shrink to
    // little more than a path and the comparisons would prove nothing.
    ASSERT_FALSE(LoadResString(10062).isEmpty());
    const QString damaged = LoadResString(10062) + QStringLiteral("\n\n");
    const QString notDrawing = LoadResString(10064);
    const QString half = write(QStringLiteral("half.vmcd"), bytes.left(bytes.size() / 3));
    const QString text = write(QStringLiteral("text.vmcd"), "not a compound file");
    // Four zero bytes pass as an empty item list, so reading gets as far as the magic word and
    // fails there. That is what tells another program's stream from a damaged one.
    const QString other =
        withStream(QStringLiteral("other.vmcd"), QByteArray(4, '\0') + QByteArray(60, 'x'));
    const QString later = withStream(QStringLiteral("newer.vmcd"), newer);
    const QString empty = write(QStringLiteral("empty.vmcd"), QByteArray());
    const QString missing = PathOf(QStringLiteral("missing.vmcd"));
    // Pairs a file with the full text its message must have, down to the line breaks and the path.
    // The last field names the case in failure output.
    const struct {
        QString path;
        QString message;
        const char* what;
    } cases[] = {
        {foreign, notDrawing + foreign, "compound file without a drawing"},
        {cut, damaged + cut, "truncated drawing stream"},
        {half, damaged + half, "truncated compound file"},
        {later, LoadResString(10062) + LoadResString(10063) + QStringLiteral("\n\n") + later,
         "newer format"},
        {other, notDrawing + other, "drawing stream of another program"},
        {text, notDrawing + text, "text file"},
        {empty, notDrawing + empty, "empty file"},
        {missing, LoadResString(49004).arg(missing), "missing file"},
        {write(QStringLiteral("figure.jwk"), "x"), LoadResString(10059).arg("figure.jwk"),
         "unsupported kind"},
    };
    // The recorder and the document are new for each file, so the count of one message belongs to
    // this open and nothing carries over from the case before.
    for (const auto& c : cases) {
        Boxes boxes;
        CQK2Doc doc;
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.what;
        ASSERT_EQ(boxes.Texts().size(), 1) << c.what << ": one clear message";
        EXPECT_EQ(boxes.Texts().first(), c.message) << c.what;
        // A refused file must not leave views behind, even when part of its stream had been read
        // before the failure.
        EXPECT_TRUE(doc.GetDrawViewInfo().IsEmpty()) << c.what;
    }
}

TEST_F(CQK2DocTest, AFileHoldingANumberOutsideTheModelIsReportedDamagedAndOpensNothing) {
    const QString good = PathOf(QStringLiteral("good.vmcd"));
    // A coordinate with an unusual bit pattern. Its eight bytes can be found in the saved stream
    // and exchanged without knowing where the archive keeps the line's start.
    constexpr double kMarker = 1234.5678125;
    QString drawingName;
    std::int32_t lineNo = 0;
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        const RecordId line = AddLine(doc, kMarker);
        drawingName = doc.GetDraw2dDocument()->GetActiveDrawingFeature()->GetDrawingName();
        // The number and the drawing's name are taken while the document is alive, since the
        // expected report is put together after it has gone.
        lineNo = doc.GetDraw2dDocument()->GetFeature(line)->GetFeatureNo();
        ASSERT_TRUE(doc.DoSave(good, true));
    }
    // The report names the drawing and the feature that hold the number.
    const QString where =
        QStringLiteral("The damaged part: the drawing \"%1\", feature no. %2 (Line).")
            .arg(drawingName)
            .arg(lineNo);
    const QByteArray stream = DocumentStream(good);
    const QByteArray marker(reinterpret_cast<const char*>(&kMarker), sizeof kMarker);
    // The search relies on the archive storing a double with the same bytes as memory does.
    // Without a match the replacement would change nothing, and the files meant to be bad would be
    // good ones.
    ASSERT_TRUE(stream.contains(marker));
    // The line's start written with another number in the marker's place.
    const auto withNumber = [&](const QString& name, double value) {
        // Eight bytes replace eight, so the stream keeps its length and everything after the
        // number stays in place. The value is then the sole thing wrong with the file.
        QByteArray changed = stream;
        changed.replace(marker, QByteArray(reinterpret_cast<const char*>(&value), sizeof value));
        auto file = platform::CompoundFile::Create(PathOf(name), nullptr);
        EXPECT_TRUE(file->WriteStream(CQK2Doc::kDocumentStreamName, changed));
        EXPECT_TRUE(file->Commit(nullptr));
        return PathOf(name);
    };
    for (const auto& bad : testsupport::kOutsideModelNumbers) {
        const QString path = withNumber(QStringLiteral("bad.vmcd"), bad.value);
        Boxes boxes;
        CQK2Doc doc;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << bad.name;
        ASSERT_EQ(boxes.Texts().size(), 1) << bad.name;
        // The general text for a damaged file, a line break, the place of the damage, an empty
        // line and then the path.
        EXPECT_EQ(boxes.Texts().first(),
                  LoadResString(10062) + u'\n' + where + QStringLiteral("\n\n") + path)
            << bad.name;
        EXPECT_TRUE(doc.GetDrawViewInfo().IsEmpty()) << bad.name;
    }
    // The limit itself still counts as inside the model, so this file must open without a message
    // and with its one line.
    const QString edge = withNumber(QStringLiteral("edge.vmcd"), -TqGe::kModelExtent);
    Boxes boxes;
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(edge));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(doc.GetDraw2dDocument()->GetFeatureCount(), 1);
}

TEST_F(CQK2DocTest, AFileThisProgramWroteSavesAgainWithoutAQuestion) {
    CQK2App app(g_argc, g_argv);
    const QString path = PathOf(QStringLiteral("plan.vmcd"));
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.DoSave(path, true));
    }
    Boxes boxes;
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // OnOpenDocument is called directly here, without the caller that would set the path
    // afterwards, so it is set by hand. DoFileSave needs it to know where to write.
    doc.SetPathName(path, false);
    const QK2FileVersion& version = doc.GetDraw2dDocument()->GetFileVersion();
    EXPECT_EQ(version.GetMajorVersion(), app.GetProductVersion().GetMajorVersion());
    EXPECT_EQ(version.GetMinorVersion(), app.GetProductVersion().GetMinorVersion());
    AddLine(doc, 0);
    EXPECT_TRUE(doc.DoFileSave());
    // No question is asked because the file carries the running program's own version.
    // OlderFilesAskBeforeTheyAreOverwritten covers the opposite case.
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QStringLiteral(" | "));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CQK2DocTest, SaveAsTemplateWritesACopyAndLeavesTheDrawingAsItWas) {
    Boxes boxes;
    const QString path = PathOf(QStringLiteral("plan.vmcd"));
    const QString stencil = PathOf(QStringLiteral("stencil.vmct"));
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.DoSave(path, true));
    const QString title = doc.GetTitle();
    // Added after the first save, so the two files can be told apart by their feature count: none
    // in the drawing's file, one in the template.
    AddLine(doc, 0);
    // The bit and the extension are the pair that GetSaveTarget gives for type 1. The path, the
    // title and the modified flag must come through this call unchanged.
    ASSERT_TRUE(doc.SaveAs(stencil, true, 0x4, QStringLiteral("vmct")));
    EXPECT_EQ(doc.GetPathName(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(doc.GetTitle(), title);
    EXPECT_TRUE(doc.IsModified()) << "the drawing's own change is still unsaved";
    // The template holds the drawing with its change; the drawing's own file does not.
    CQK2Doc fromTemplate;
    // Opened by the template route, which gives an untitled document, whereas the drawing's own
    // file is opened by its path below.
    ASSERT_TRUE(fromTemplate.OpenTemplateAsUntitled(stencil));
    EXPECT_EQ(fromTemplate.GetDraw2dDocument()->GetFeatureCount(), 1);
    CQK2Doc original;
    ASSERT_TRUE(original.OnOpenDocument(path));
    EXPECT_EQ(original.GetDraw2dDocument()->GetFeatureCount(), 0);
    // The next save goes to the drawing's file.
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_FALSE(doc.IsModified());
    CQK2Doc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path));
    EXPECT_EQ(saved.GetDraw2dDocument()->GetFeatureCount(), 1);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QStringLiteral(" | "));
}

TEST_F(CQK2DocTest, DamagedPropertiesAreReportedAndKeptUntilTheUserChangesThem) {
    const QString path = PathOf(QStringLiteral("plan.vmcd"));
    const QString summary = platform::CompoundFile::SummaryInformationStreamName();
    // Declared outside the scopes because the same bytes are written into the file first and
    // compared with what later saves leave there.
    QByteArray damagedSet;
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddLine(doc, 0);
        doc.GetDocumentProperties().SetTitle(QStringLiteral("配置図"));
        ASSERT_TRUE(doc.DoSave(path, true));
        auto file =
            platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadWrite, nullptr);
        // Cut within its section, the set cannot be read.
        damagedSet = file->ReadStream(summary).value_or(QByteArray()).left(60);
        // A missing or shorter property set would give fewer than 60 bytes, and the file would
        // then not be damaged in the intended way.
        ASSERT_EQ(damagedSet.size(), 60);
        ASSERT_TRUE(file->WriteStream(summary, damagedSet));
        ASSERT_TRUE(file->Commit(nullptr));
    }
    // Opens the file anew on every call, because the saves in between replace its content. An
    // unreadable file gives an empty array, which differs from the damaged set.
    const auto storedSet = [&] {
        auto file =
            platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
        return file ? file->ReadStream(summary).value_or(QByteArray()) : QByteArray();
    };
    {
        Boxes boxes;
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path)) << "the drawing opens without its properties";
        doc.SetPathName(path, false);
        EXPECT_EQ(doc.GetDraw2dDocument()->GetFeatureCount(), 1);
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts().first(),
                  LoadResString(49135).arg(path) + u'\n' + LoadResString(49136));
        EXPECT_TRUE(doc.GetDocumentProperties().GetTitle().isEmpty());
        // A save for another change keeps the set as it was.
        AddLine(doc, 20);
        ASSERT_TRUE(doc.DoFileSave());
        // The damaged bytes must come through unchanged. Writing the document's empty properties
        // instead would destroy what is left of the user's own.
        EXPECT_EQ(storedSet(), damagedSet);
        CQK2Doc copy;
        ASSERT_TRUE(copy.OnOpenDocument(path));
        EXPECT_EQ(copy.GetDraw2dDocument()->GetFeatureCount(), 2);
        // Once the user gives the drawing properties, they are written.
        doc.GetDocumentProperties().SetTitle(QStringLiteral("新しい題名"));
        ASSERT_TRUE(doc.DoFileSave());
        // Giving a title is what makes the save replace the set. Until then the unreadable one is
        // carried along.
        EXPECT_NE(storedSet(), damagedSet);
    }
    Boxes boxes;
    CQK2Doc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetDocumentProperties().GetTitle(), QStringLiteral("新しい題名"));
    // The silence is part of the result: with a readable set back in the file, opening no longer
    // reports anything.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(CQK2DocTest, CraftedFilesOpenOrFailCleanlyAndQuickly) {
    const QString good = PathOf(QStringLiteral("good.vmcd"));
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddLine(doc, 0);
        ASSERT_TRUE(doc.DoSave(good, true));
    }
    // A drawing whose title nests a hundred thousand vectors deep.
    const QString nested = PathOf(QStringLiteral("nested.vmcd"));
    // Starts from a good drawing and replaces its property set alone. The drawing must therefore
    // still open, with the message about its properties.
    ASSERT_TRUE(QFile::copy(good, nested));
    {
        auto file =
            platform::CompoundFile::Open(nested, platform::CompoundFile::Mode::ReadWrite, nullptr);
        ASSERT_TRUE(file->WriteStream(platform::CompoundFile::SummaryInformationStreamName(),
                                      testsupport::NestedVariantPropertySet(100000)));
        ASSERT_TRUE(file->Commit(nullptr));
    }
    const QString chain = PathOf(QStringLiteral("chain.vmcd"));
    // The two container files strain different things. With the entries linked in a chain, a walk
    // that calls itself would go about 40000 levels deep, while the balanced form stays shallow
    // and tests the sheer number of entries.
    ASSERT_TRUE(
        testsupport::WriteCompoundFileWithEntries(chain, 40000, testsupport::SiblingShape::Chain));
    const QString wide = PathOf(QStringLiteral("wide.vmcd"));
    ASSERT_TRUE(testsupport::WriteCompoundFileWithEntries(wide, 30000,
                                                          testsupport::SiblingShape::Balanced));
    const struct {
        QString path;
        bool opens;
        QString message;
    } cases[] = {
        {nested, true, LoadResString(49135).arg(nested) + u'\n' + LoadResString(49136)},
        {chain, false, LoadResString(10062) + QStringLiteral("\n\n") + chain},
        {wide, false, LoadResString(10062) + QStringLiteral("\n\n") + wide},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        QElapsedTimer clock;
        // Started before the document is built, so the time limit covers its construction, the
        // reading and the message together.
        clock.start();
        CQK2Doc doc;
        EXPECT_EQ(doc.OnOpenDocument(c.path), c.opens) << c.path.toStdString();
        EXPECT_LT(clock.elapsed(), testsupport::kQuickWorkMs) << c.path.toStdString();
        ASSERT_EQ(boxes.Texts().size(), 1) << c.path.toStdString();
        EXPECT_EQ(boxes.Texts().first(), c.message);
        if (c.opens) {
            EXPECT_EQ(doc.GetDraw2dDocument()->GetFeatureCount(), 1);
        }
    }
}

TEST_F(CQK2DocTest, ASaveClearsWhatKilledSavesLeftInItsFolder) {
    const QString path = PathOf(QStringLiteral("plan.vmcd"));
    // Both names have a leading dot, a drawing's file name, a further part and ".tmp". The second
    // belongs to another drawing, which shows that a save clears up for the whole folder and not
    // just for its own file.
    const QStringList stale = {PathOf(QStringLiteral(".plan.vmcd.k3j2q9.tmp")),
                               PathOf(QStringLiteral(".other.vmcd.0a1b.tmp"))};
    // Near misses that must survive: the first has the pattern but is not named after a drawing,
    // the second ends in ".tmp" but lacks the leading dot and the extra part.
    const QStringList foreign = {PathOf(QStringLiteral(".notes.txt.abc.tmp")),
                                 PathOf(QStringLiteral("plan.vmcd.tmp"))};
    for (const QString& name : stale + foreign) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a drawing");
    }
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.DoSave(path, true));
    for (const QString& name : stale) {
        EXPECT_FALSE(QFileInfo::exists(name)) << name.toStdString();
    }
    for (const QString& name : foreign) {
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    }
}

TEST_F(CQK2DocTest, ThumbnailStreamKeepsItsHeaderAndHoldsAPng) {
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    AddLine(doc, 0);
    const QByteArray stream = CQK2Doc::BuildThumbnailStream(*doc.GetDraw2dDocument());
    // The header takes 20 bytes, three fields of four and four fields of two, and the picture
    // starts right behind it. A shorter stream would have nothing to decode.
    ASSERT_GT(stream.size(), 20);
    QDataStream in(stream);
    // QDataStream reads big-endian unless told otherwise, and the header fields are stored the
    // other way round.
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 rest = 0;
    qint32 tag = 0;
    quint32 format = 0;
    // The last field starts at 9, so the zero expected below must have come from the stream and
    // not from the initial value.
    quint16 mapping = 0, width = 0, height = 0, handle = 9;
    in >> rest >> tag >> format >> mapping >> width >> height >> handle;
    // The first field counts the bytes that follow it, so its own four are left out.
    EXPECT_EQ(rest, quint32(stream.size() - 4));
    EXPECT_EQ(tag, -1);
    EXPECT_EQ(format, CQK2Doc::kThumbnailFormatPng);
    EXPECT_EQ(mapping, 1);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(handle, 0);
    const QImage picture = QImage::fromData(stream.mid(20), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(256, 256));
    bool drawn = false;
    // Looks for a single pixel that is not white and stops both loops there. A blank sheet would
    // decode as a valid picture of the right size, so the size alone proves nothing.
    for (int y = 0; y < 256 && !drawn; ++y) {
        for (int x = 0; x < 256 && !drawn; ++x) {
            drawn = picture.pixelColor(x, y) != Qt::white;
        }
    }
    EXPECT_TRUE(drawn) << "the sheet's outline and the line are in the picture";

    // Written with the option on, removed by a save with it off.
    const QString path = PathOf(QStringLiteral("thumb.vmcd"));
    ASSERT_TRUE(doc.DoSave(path, true));
    {
        auto file =
            platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
        EXPECT_TRUE(file->IsStream(CQK2Doc::kThumbnailStreamName));
    }
    // Created after the first save, which therefore ran before the option was switched off. The
    // save below has to take the existing stream out of the file, not merely leave off writing
    // one.
    CQK2App app(g_argc, g_argv);
    app.GetSystemEnvironment()->SetPreviewSaveEnabled(false);
    AddLine(doc, 30);
    ASSERT_TRUE(doc.DoFileSave());
    auto file = platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, nullptr);
    EXPECT_FALSE(file->IsStream(CQK2Doc::kThumbnailStreamName));
}

TEST_F(CQK2DocTest, SaveTargetsAndNameProposals) {
    // Expected bit and extension for each file type. Type 7 shares its bit with the plain drawing
    // but has its own extension, and the types 12 and -1 come out as a plain drawing.
    const struct {
        int type;
        unsigned bit;
        const char* extension;
    } targets[] = {{0, 0x2, "vmcd"},     {1, 0x4, "vmct"},     {2, 0x8, "vmcb"},
                   {7, 0x2, "vmcr"},     {10, 0x200, "dxf"},   {11, 0x400, "dwg"},
                   {14, 0x2000, "jww"},  {15, 0x10000, "sfc"}, {16, 0x20000, "p21"},
                   {18, 0x80000, "pdf"}, {12, 0x2, "vmcd"},    {-1, 0x2, "vmcd"}};
    for (const auto& t : targets) {
        // Reset for every row, so a call that left its outputs alone would show up as 0 and an
        // empty extension instead of passing with the previous row's values.
        unsigned bit = 0;
        QString extension;
        CQK2Doc::GetSaveTarget(t.type, bit, extension);
        EXPECT_EQ(bit, t.bit) << t.type;
        EXPECT_EQ(extension, QLatin1String(t.extension)) << t.type;
    }
    // The name keeps its stem and gets the wanted extension. A title is cut at '#' or '/', so
    // "A#1;b" becomes "A.vmcd". An extension given with its dot does not double it, and a
    // "(Recovered)" mark in the title does not reach the proposal.
    const struct {
        const char* path;
        const char* title;
        bool replace;
        const char* extension;
        const char* proposal;
    } names[] = {
        {"", "Drawing1", true, "vmcd", "Drawing1.vmcd"},
        {"/d/plan.vmcd", "plan.vmcd", true, "vmct", "plan.vmct"},
        {"/d/plan.dxf", "plan.dxf", true, "vmcd", "plan.vmcd"},
        {"", "A#1;b", true, ".vmcd", "A.vmcd"},
        {"", "x/y", true, "vmcd", "x.vmcd"},
        {"/d/old.vmcd", "old.vmcd (Recovered)", false, "vmcd", "old.vmcd"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(CQK2Doc::ProposeSaveName(QString::fromUtf8(n.path), QString::fromUtf8(n.title),
                                           n.replace, QLatin1String(n.extension)),
                  QLatin1String(n.proposal))
            << n.title;
    }
}

TEST_F(CQK2DocTest, OlderFilesAskBeforeTheyAreOverwritten) {
    const QString path = PathOf(QStringLiteral("old.vmcd"));
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // Marks the drawing as written by version 3.50 before it is saved, which makes the file an
        // older one when it is opened again.
        doc.GetDraw2dDocument()->SetProductVersion(
            QK2ProductVersion(3, 50, 0, kProductTypeMeridel));
        ASSERT_TRUE(doc.DoSave(path, true));
    }
    // Taken before any attempt to overwrite, to prove that cancelling changed no byte of the
    // drawing.
    const QByteArray before = DocumentStream(path);
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.SetPathName(path, false);  // as the template does after an open
    AddLine(doc, 0);
    {
        Boxes boxes;
        boxes.answer = platform::kIdCancel;
        EXPECT_FALSE(doc.DoFileSave());
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(DocumentStream(path), before) << "Cancel keeps the file";
    }
    {
        Boxes boxes;
        // The question comes again because the cancelled save settled nothing. This recorder keeps
        // its default answer, which lets the save go ahead.
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(boxes.Texts().size(), 1);
    }
    Boxes boxes;
    AddLine(doc, 10);
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "once saved in the current format, no more question";
}

TEST_F(CQK2DocTest, BackupCopyAppearsBesideTheFileWhenAsked) {
    CQK2App app(g_argc, g_argv);
    app.GetSystemEnvironment()->SetBackupSaveEnabled(true);
    const QString path = PathOf(QStringLiteral("plan.vmcd"));
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.DoSave(path, true));
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("plan.vmcb")))) << "nothing to copy yet";
    // The state the backup must hold. The second save copies the file as it was before the new
    // line, not the drawing as it is now.
    const QByteArray first = DocumentStream(path);
    AddLine(doc, 0);
    ASSERT_TRUE(doc.DoFileSave());
    ASSERT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("plan.vmcb"))));
    EXPECT_EQ(DocumentStream(PathOf(QStringLiteral("plan.vmcb"))), first);
}

TEST_F(CQK2DocTest, AFailedSaveKeepsTheOldFile) {
    // Root may write to a folder in spite of its permissions, and the save that has to fail would
    // then succeed. When the helper answers true, this process has nothing more to do here.
    if (testsupport::RerunUnprivileged()) {
        return;
    }
    const QString folder = PathOf(QStringLiteral("locked"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/plan.vmcd");
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.DoSave(path, true));
    const QByteArray before = DocumentStream(path);
    {
        // A save to a folder that does not exist leaves nothing behind.
        Boxes boxes;
        EXPECT_FALSE(doc.DoSave(PathOf(QStringLiteral("none/x.vmcd")), true));
        ASSERT_EQ(boxes.Texts().size(), 1);
        // The message says why, after its own text.
        const QString failed = LoadResString(10061);
        EXPECT_TRUE(boxes.Texts()[0].startsWith(failed + QStringLiteral("\n\n")))
            << boxes.Texts()[0];
        // The two extra characters are the line breaks, so a longer text means that a reason
        // follows them.
        EXPECT_GT(boxes.Texts()[0].size(), failed.size() + 2);
    }
    // Write permission is taken from the folder and not from the file. The drawing itself could
    // still be written, but no new file can be created beside it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    AddLine(doc, 0);
    Boxes boxes;
    EXPECT_FALSE(doc.DoFileSave());
    // Given back before the results are checked, so that the scratch folder does not stay locked
    // whatever they turn out to be.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(DocumentStream(path), before);
    // The change has not reached the disk, so the document must go on asking to be saved.
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CQK2DocTest, ChangeRecordsFanOutToViewsFrameAndManager) {
    CQK2App app(g_argc, g_argv);
    QTimer turn;
    // With a zero delay the body runs once, as soon as app.Run is turning the event loop. By then
    // the application has its main frame and its first document.
    turn.setSingleShot(true);
    // Set by the timer's body and checked after Run, since an application that ended before the
    // timer fired would otherwise pass without having tested anything.
    bool ran = false;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        ran = true;
        CMainFrame* frame = app.GetMainFrame();
        QList<CQK2Doc*> documents;
        app.GetAllDocuments(documents);
        ASSERT_EQ(documents.size(), 1);
        CQK2Doc* first = documents[0];
        // The new document takes over the active tab and leaves the first in the background, which
        // the activation check needs. The assertions that follow make sure of it.
        auto* second = qobject_cast<CQK2Doc*>(app.OnFileNew());
        ASSERT_NE(second, nullptr);
        ASSERT_EQ(frame->GetActiveTabView()->GetDocument(), second);
        CQK2TabView* firstView = first->GetTabViews().value(0);
        CQK2TabView* secondView = second->GetTabViews().value(0);
        ASSERT_NE(firstView, nullptr);
        // The spies are attached after the second document exists, so the records of its creation
        // are not counted.
        QSignalSpy firstSpy(firstView, &CQK2TabView::DocumentNotified);
        QSignalSpy secondSpy(secondView, &CQK2TabView::DocumentNotified);
        QSignalSpy frameSpy(frame, &CMainFrame::DocumentChanged);

        // An activation in the document whose tab is not the active one.
        Draw2dDocument& core = *first->GetDraw2dDocument();
        const RecordId part = core.GetDrawingFeatureByIndex(1)->GetDrawingID();
        core.ActivateDrawingFeature(part, kNoRecord, 1);
        EXPECT_EQ(firstSpy.count(), 0) << "only the active tab view follows an activation";
        EXPECT_EQ(secondSpy.count(), 0);
        // At least one, because how many records a single change sends is not part of the rule
        // tested here.
        EXPECT_GE(frameSpy.count(), 1) << "the frame hears every record";

        // Other records reach every tab view of the document.
        firstSpy.clear();
        core.BeginUndoOperation();
        core.SetCurrentColorNo(3);
        core.EndUndoOperation();
        EXPECT_GE(firstSpy.count(), 1);
        EXPECT_EQ(secondSpy.count(), 0);

        // Unit formats follow only the document the command manager works on.
        NumericTextConversion::ResetUnitSettings();
        app.GetCommandManager()->SetDocument(second->GetDraw2dDocument());
        core.BeginUndoOperation();
        core.SetLengthUnitFormatType(2);
        core.EndUndoOperation();
        // The first document was changed while the command manager worked on the second, so the
        // shared settings must still have the value they were reset to.
        EXPECT_EQ(NumericTextConversion::GetUnitSettings().lengthUnitFormat, kLengthUnitDecimal);
        app.GetCommandManager()->SetDocument(&core);
        core.BeginUndoOperation();
        core.SetLengthUnitFormatType(1);
        core.EndUndoOperation();
        // The same kind of change now counts, because the manager was moved to this document just
        // before.
        EXPECT_EQ(NumericTextConversion::GetUnitSettings().lengthUnitFormat,
                  kLengthUnitFeetInchFraction);
        // These settings belong to the process and not to a document, so they are put back for the
        // tests that run later.
        NumericTextConversion::ResetUnitSettings();
        app.Quit(0);
    });
    // Starting the timer runs nothing yet. It fires inside Run, while the locals its body refers
    // to are still alive.
    turn.start(0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(ran);
}

TEST_F(CQK2DocTest, SettingStyleEntriesPickAStyleAndMarkTheCurrentOne) {
    CQK2Doc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    // Replaces the list of styles with the given number of new ones. For a count of 2 the loop
    // first stores colour 1 as "S01" and then colour 2 as "S00", so order by name and order of
    // adding give different answers.
    const auto stylesWith = [&](int count) {
        // Works on a copy and hands it back at the end, so the change goes through the document's
        // own setter rather than around it.
        std::unique_ptr<FeatureSettingStylesBase> styles =
            core.GetFeatureSettingStyles(kSettingKindGeneral)->CopyObject();
        styles->RemoveAllSettingStyles();
        for (int i = 0; i < count; ++i) {
            GeneralFeatureSetting setting;
            setting.SetColorNo(static_cast<std::int16_t>(i + 1));
            // Names sort in reverse of their colours: "S09" has colour 1.
            styles->SetSettingStyle(
                QStringLiteral("S%1").arg(count - 1 - i, 2, 10, QLatin1Char('0')), &setting);
        }
        core.SetFeatureSettingStyles(*styles, 0);
    };
    // Asks the document about one menu entry, as a menu would before it is shown. The result is
    // true when the entry is both drawn as a radio item and checked.
    const auto radio = [&](unsigned id) {
        platform::CommandUI ui(static_cast<platform::CommandId>(id));
        EXPECT_TRUE(doc.OnUpdateCommand(ui));
        return ui.IsRadio() && ui.GetCheck() == 1;
    };

    stylesWith(2);  // S00 (colour 2), S01 (colour 1)
    // The first style entry. Sorted by name it stands for "S00" with colour 2; counted in order of
    // adding it would have been "S01" with colour 1.
    ASSERT_TRUE(doc.OnCommand(34783));
    const auto currentName = [&] {
        return core.GetFeatureSettingStyles(kSettingKindGeneral)->GetCurrentSettingStyleName();
    };
    EXPECT_EQ(currentName(), QStringLiteral("S00"));
    EXPECT_EQ(core.GetGeneralFeatureSetting()->GetColorNo(), 2)
        << "the style's values become current";
    EXPECT_TRUE(core.CanUndo()) << "one undo step";
    EXPECT_TRUE(radio(34783));
    EXPECT_FALSE(radio(34784));
    EXPECT_FALSE(radio(34793)) << "the current style is shown, so not 'more'";
    // A stale entry past the list changes nothing.
    EXPECT_TRUE(doc.OnCommand(34790));
    // The command before this line was the eighth entry of a list with two styles. It counts as
    // handled, but the choice must stay where it was.
    EXPECT_EQ(currentName(), QStringLiteral("S00"));

    // With ten styles the tenth by name is only reachable through "more".
    stylesWith(10);
    std::unique_ptr<FeatureSettingStylesBase> tenth =
        core.GetFeatureSettingStyles(kSettingKindGeneral)->CopyObject();
    // Picks the last of the ten by name, which no entry of its own can show.
    ASSERT_TRUE(tenth->SetCurrentSettingStyleName(QStringLiteral("S09")));
    core.SetFeatureSettingStyles(*tenth, 0);
    EXPECT_TRUE(radio(34793));
    // Nine entries, 34783 to 34791, stand for "S00" to "S08". With "S09" current none of them may
    // be marked, since the mark is on "more".
    for (unsigned id = 34783; id < 34792; ++id) {
        EXPECT_FALSE(radio(id)) << id;
    }

    // The "no styles yet" entry asks before it opens the setting.
    Boxes boxes;
    // Answering no ends the command at the question, so no setting opens that would wait for
    // input.
    boxes.answer = platform::kIdNo;
    EXPECT_TRUE(doc.OnCommand(34884));
    EXPECT_EQ(boxes.Texts().size(), 1);
}

TEST_F(CQK2DocTest, ATemplateOpensAsAnUntitledCopyOfItsDrawing) {
    const QString path = PathOf(QStringLiteral("base.vmct"));
    {
        CQK2Doc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        AddLine(doc, 0);
        ASSERT_TRUE(doc.DoSave(path, true));
    }
    CQK2App app(g_argc, g_argv);
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        // Opened twice from the same file, to show that the first use neither ties up the template
        // nor changes what the second one gets.
        for (int i = 0; i < 2; ++i) {
            auto* doc = qobject_cast<CQK2Doc*>(app.OpenTemplateAsUntitled(path));
            ASSERT_NE(doc, nullptr);
            // With no path the document has no file to save into, so a plain save cannot overwrite
            // the template.
            EXPECT_TRUE(doc->GetPathName().isEmpty());
            EXPECT_FALSE(doc->IsModified());
            // The document the application starts with holds number 1, so the two copies become
            // "Drawing2" and "Drawing3".
            EXPECT_EQ(doc->GetTitle(), QStringLiteral("Drawing%1").arg(i + 2));
            EXPECT_EQ(doc->GetDraw2dDocument()->GetFeatureCount(), 1);
            EXPECT_EQ(doc->GetDrawViewInfo().GetViewInfoCount(), 4);
        }
        app.Quit(0);
    });
    turn.start(0);
    EXPECT_EQ(app.Run(), 0);
}
