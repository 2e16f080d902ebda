// Copy, cut and paste as the user reaches them: features preselected, a base
// point given, the clipboard filled (offscreen, within this process), then a
// paste into another document that follows the cursor and lands at the
// point given, scaled and turned, with its layers and component definitions.

#include "app/CQK2OleDataSource.h"
#include "app/CQK2SrvrItem.h"
#include "commands/framework/ClipboardDocument.h"
#include "commands/modify/ClipboardCopy2dCommand.h"
#include "commands/modify/ClipboardPaste2dCommand.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "platform/ClipboardFormats.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"
#include "tests/support/OutsideModelNumbers.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace managertest {
namespace {

using platform::ClipboardFormats;

// These identifiers are what StartCommand takes. Copy and cut go through CopyWithBase below; paste
// and Paste Special both end in a ClipboardPaste2dCommand, so Paste() serves for either.
const QString kCopy = QStringLiteral("Talwick.Edit.ClipboardCopy");
const QString kCut = QStringLiteral("Talwick.Edit.ClipboardCut");
const QString kPaste = QStringLiteral("Talwick.Edit.ClipboardPaste");
const QString kPasteSpecial = QStringLiteral("Talwick.Edit.ClipboardPasteSpecial");

// The program's side of the clipboard as the main frame gives it: a server
// item that renders the copy, and a Paste Special that answers as told.
class ClipboardFrame : public Frame {
public:
    // The copied document is moved into the server item, which keeps it from then on, and the item
    // then fills the clipboard. The result 1 or 0 reports whether that worked. The source document
    // passed first is not used.
    int SetClipboardDocument(Draw2dDocument*, std::unique_ptr<ClipboardDocument> document,
                             const TqGePnt2d& basePoint) override {
        item.SetClipboardDocument(std::move(document), basePoint);
        return item.CopyToClipboard() ? 1 : 0;
    }
    // Stands in for the user: it notes the names offered and answers at once with the values set
    // beforehand. The list is cleared first, so offered holds the latest call only. The chosen
    // index is handed back even when the answer is Cancel, so the caller has to look at the answer
    // before it uses the index.
    int RunPasteSpecialDialog(const std::vector<PasteFormat>& formats, int& chosen) override {
        offered.clear();
        for (const PasteFormat& format : formats) {
            offered.append(format.name);
        }
        chosen = choose;
        return answer;
    }
    CQK2SrvrItem item{nullptr};
    QStringList offered;
    int choose = 0;
    int answer = platform::kIdOk;
};

QByteArray PngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Works with two documents: the inherited one, where features are made, copied and cut, and
// target, which has its own paper, view and current layer. The manager works on the inherited one
// until BindTarget is called, so a test that never calls it pastes back into the document it
// copied from.
class ClipboardCommand : public PaperCommandTest {
protected:
    // The clipboard belongs to the whole process and would otherwise carry data over from an
    // earlier test. The layers and the current layer are set up before both undo histories are
    // cleared at the end, so a test can count undo steps from zero.
    ClipboardCommand() {
        QApplication::clipboard()->clear();
        manager.SetNotifyTarget(&clipboardFrame);
        parts = document.AddLayerGroup(QStringLiteral("Parts"));
        axis = document.AddLayer(QStringLiteral("Axis"), parts);
        document.SetLayerColorNo(axis, 4);
        // The target: a paper of its own, a layer "Existing" current.
        existing = target.AddLayer(QStringLiteral("Existing"));
        target.SetCurrentLayerID(existing);
        targetPaper = target.GetDrawingFeatureByIndex(0)->GetDrawingID();
        targetView.SetHost(&host);
        targetView.SetDrawDocument(&target);
        DrawingFeatureBase* sheet = target.ChangeDrawingFeature(targetPaper);
        targetView.SetDrawingFeature(sheet);
        targetView.SetActiveLayout(sheet->ChangePartLayoutByID(sheet->GetSelfPartLayoutID()));
        targetView.SetAsyncRendering(false);
        targetView.InitializeView(0);
        // The world window spans 0 to 100 both ways, which keeps points such as (60, 70) inside
        // the view when a test turns them into cursor positions.
        targetView.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));
        // The lambda captures nothing because the manager travels as the context pointer. The cast
        // back from void* is right only for the very type that was passed in, so the two have to
        // change together. Without this hook the manager would not hear of changes in the second
        // document.
        target.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                static_cast<CommandManager*>(context)->OnDocumentNotify(info);
                return 1;
            },
            &manager);
        document.ClearUndoRedoHistory();
        target.ClearUndoRedoHistory();
    }
    // Running commands are cancelled while target and its view still exist. The notify target then
    // goes back to the inherited frame, because clipboardFrame is a member of this class and is
    // destroyed before the manager in the base class, which would be left pointing at it.
    ~ClipboardCommand() override {
        manager.CancelAllCommands();
        manager.SetNotifyTarget(&frame);
        QApplication::clipboard()->clear();
    }

    // Preselects features without the mouse by pairing each id with the paper's own layout. The
    // ASSERT leaves only this helper when it fails; the calling test runs on.
    void Select(const std::vector<RecordId>& ids) {
        std::vector<FeatureLayout> features;
        for (const RecordId id : ids) {
            features.emplace_back(id, self);
        }
        ASSERT_EQ(manager.ApplyPickToSelection(&document, features, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    // Copies (or cuts) the features with the base point typed.
    void CopyWithBase(const QString& identifier, const std::vector<RecordId>& ids,
                      const char* base) {
        // The selection has to stand before the command starts. The command then has only the base
        // point left to ask for, so the single typed point completes it, and unlike a paste it
        // does not wait for another.
        Select(ids);
        ASSERT_TRUE(manager.StartCommand(identifier));
        ASSERT_EQ(Type(base), 1);
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "done with the preselection, it ends";
    }
    // Document and view are switched together so that commands do not draw in one document and
    // change the other. Afterwards results have to be read with InTarget, since Lines() and All()
    // look at the inherited document.
    void BindTarget() {
        manager.SetDocument(&target);
        manager.SetView(&targetView);
    }
    template <typename Feature>
    std::vector<const Feature*> InTarget() const {
        return FeaturesIn<Feature>(target, targetPaper);
    }
    // Gives null both when no command is active and when the active one is of another type, so a
    // single null check in a test covers the two cases.
    ClipboardPaste2dCommand* Paste() const {
        return dynamic_cast<ClipboardPaste2dCommand*>(manager.GetActiveCommand());
    }
    // QClipboard takes ownership of the data and deletes it when it is replaced. Callers therefore
    // pass an object made with new and must neither delete it nor put it on the clipboard twice.
    void SetClipboard(QMimeData* data) { QApplication::clipboard()->setMimeData(data); }

    ClipboardFrame clipboardFrame;
    Draw2dDocument target;
    Draw2dView targetView;
    RecordId targetPaper = kNoRecord;
    RecordId existing = kNoRecord;
    RecordId parts = kNoRecord;
    RecordId axis = kNoRecord;
};

// The null check is an ASSERT so that the helper returns before it reads the line. Start and end
// are compared separately, so a line with its ends swapped fails too.
void ExpectLine(const Line2dFeature* line, TqGePnt2d start, TqGePnt2d end, const char* name) {
    ASSERT_NE(line, nullptr) << name;
    EXPECT_NEAR(line->GetStartPoint().Distance(start), 0.0, 1e-9) << name;
    EXPECT_NEAR(line->GetEndPoint().Distance(end), 0.0, 1e-9) << name;
}

// Lines on "Parts/Axis", a component "Bolt" and a text go from one document
// to another: the native data carries them with the base point, the paste
// follows the cursor and lands at the point typed, translated by P - B, with
// the layer path and the definition brought over, in one undo step; the
// command then waits for the next point.
TEST_F(ClipboardCommand, NativeDataCarriesFeaturesLayersAndDefinitionsToAnotherDocument) {
    // Both lines start at (10, 10), the base point used below. Whatever point the paste is given
    // is thus where both must start, and their other ends show whether the direction was kept.
    const RecordId first = AddLine(10, 10, 20, 10);
    const RecordId second = AddLine(10, 10, 10, 30);
    for (const RecordId id : {first, second}) {
        // The stored feature is changed by way of a clone that is written back under the same id.
        // Colour 6 differs from the layer's colour 4, so the checks after the paste can tell a
        // feature's own colour from that of its layer.
        std::unique_ptr<Feature2dBase> moved = document.GetFeature(id)->Clone();
        moved->SetLayerID(axis);
        moved->SetColorNo(6);
        document.UpdateFeature(id, moved.get());
    }
    DrawComponent2dFeatureDefine bolt;
    bolt.SetComponentName(QStringLiteral("Bolt"));
    Line2dFeature shaft;
    shaft.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(0, 5));
    // The line inside the definition lies on the axis layer as well, so the definition also refers
    // to a layer that has to exist in the other document.
    shaft.SetLayerID(axis);
    bolt.AddComponentFeature(shaft);
    const RecordId boltId = document.AddDrawComponentDefine(bolt);
    ASSERT_GT(boltId, 0);
    DrawComponent2dFeature placed;
    placed.SetDrawComponentDefineID(boltId);
    placed.SetOrigin(TqGePnt2d(30, 10));
    placed.SetLayerIDEmpty();
    const RecordId component = AddToPaper(placed);
    const auto note = FeatureCreator::CreateTextFeature(QStringLiteral("Note"), TqGePnt2d(10, 40),
                                                        0, document.GetTextSetting());
    note->SetLayerID(layer);
    const RecordId text = AddToPaper(*note);
    document.ClearUndoRedoHistory();

    CopyWithBase(kCopy, {first, second, component, text}, "10, 10");
    EXPECT_EQ(document.GetFeatureCount(), 4) << "a copy leaves the features";
    EXPECT_FALSE(document.CanUndo()) << "nor records a step";
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The cast succeeds only because the clipboard hands back the object that was put there, not a
    // plain copy of its formats.
    ASSERT_NE(qobject_cast<const CQK2OleDataSource*>(data), nullptr);
    for (const QString& format : {ClipboardFormats::Native(), ClipboardFormats::Png(),
                                  ClipboardFormats::Svg(), ClipboardFormats::Text()}) {
        EXPECT_TRUE(data->hasFormat(format)) << format.toStdString();
    }
    EXPECT_EQ(data->text(), QStringLiteral("Note"));
    EXPECT_FALSE(QImage::fromData(data->data(ClipboardFormats::Png())).isNull());
    TqGePnt2d base;
    // The native bytes are read back here without a paste, so an error in writing them shows up
    // apart from one in inserting them. The base point comes back through the second argument.
    const std::unique_ptr<ClipboardDocument> onClipboard =
        ClipboardDocument::LoadNativeData(data->data(ClipboardFormats::Native()), base);
    ASSERT_NE(onClipboard, nullptr);
    EXPECT_EQ(base, TqGePnt2d(10, 10));
    EXPECT_EQ(onClipboard->GetModel().GetFeatureCount(), 4);

    BindTarget();
    ASSERT_TRUE(manager.StartCommand(kPaste));
    ASSERT_NE(Paste(), nullptr);
    EXPECT_EQ(Paste()->GetPasteMode(), ClipboardPaste2dCommand::kPasteNative);
    const QPointF cursor = targetView.ConvertPointWorldToClient(TqGePnt2d(60, 70));
    manager.OnMouseMove(0, cursor.toPoint());
    const QRect dragged = targetView.GetOverlay(1).GetBounds();
    ASSERT_FALSE(dragged.isEmpty()) << "the content follows the cursor";
    // The base point is the corner where both lines start, so it can lie right on the edge of the
    // drawn bounds. Widening them by two pixels allows for the rounding to whole pixels on either
    // side.
    EXPECT_TRUE(dragged.adjusted(-2, -2, 2, 2).contains(cursor.toPoint()))
        << "the base point under it";
    EXPECT_EQ(target.GetFeatureCount(), 0);

    // With base point (10, 10) the content moves by (40, 40). The first line's end goes from (20,
    // 10) to (60, 50), the second's from (10, 30) to (50, 70), and the component's origin from
    // (30, 10) to (70, 50).
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "50, 50"), 1);
    ASSERT_NE(Paste(), nullptr) << "it repeats";
    const std::vector<const Line2dFeature*> lines = InTarget<Line2dFeature>();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], {50, 50}, {60, 50}, "first");
    ExpectLine(lines[1], {50, 50}, {50, 70}, "second");
    EXPECT_EQ(lines[0]->GetColorNo(), 6) << "its own colour, not the current one";
    const LayerFeatureTable& layers = *target.GetLayerTable();
    EXPECT_EQ(layers.GetLayerPath(lines[0]->GetLayerID(), u'/'), QStringLiteral("Parts/Axis"));
    EXPECT_EQ(layers.GetLayerColorNo(lines[0]->GetLayerID()), 4);
    const std::vector<const DrawComponent2dFeature*> components =
        InTarget<DrawComponent2dFeature>();
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0]->GetOrigin(), TqGePnt2d(70, 50));
    EXPECT_EQ(target.GetComponentDefineTable()->GetComponentDefineName(
                  components[0]->GetDrawComponentDefineID()),
              QStringLiteral("Bolt"));
    const std::vector<const Text2dFeature*> texts = InTarget<Text2dFeature>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), QStringLiteral("Note"));
    // The text keeps the layer it was copied from although "Existing" is the current layer of the
    // target, so a paste of native data does not move features to the current layer.
    EXPECT_EQ(layers.GetLayerPath(texts[0]->GetLayerID(), u'/'), QStringLiteral("L"));

    // The same content again at the next point, with the layer already there.
    const int entries = layers.GetLayerFeatureCount();
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "0, 0"), 1);
    EXPECT_EQ(target.GetFeatureCount(), 8);
    EXPECT_EQ(target.GetLayerTable()->GetLayerFeatureCount(), entries);
    EXPECT_EQ(target.GetComponentDefineTable()->GetComponentDefineCount(), 1);

    ASSERT_TRUE(target.Undo());
    ASSERT_TRUE(target.Undo());
    EXPECT_EQ(target.GetFeatureCount(), 0);
    EXPECT_FALSE(target.CanUndo()) << "each paste one step";
    // The one entry left is "Existing" from the constructor, made before the history was cleared.
    // "Parts", "Axis" and "L" came with the first paste and go when that is undone.
    EXPECT_EQ(target.GetLayerTable()->GetLayerFeatureCount(), 1) << "the layers went with it";
}

// Cut puts the features on the clipboard and deletes them in one undo step;
// pasting them back with scale 2 and angle 90 turns and scales them about
// the point given.
TEST_F(ClipboardCommand, CutThenPasteScaledAndTurnedAboutThePoint) {
    const RecordId first = AddLine(10, 10, 20, 10);
    const RecordId second = AddLine(10, 10, 10, 15);
    document.ClearUndoRedoHistory();
    CopyWithBase(kCut, {first, second}, "10, 10");
    EXPECT_EQ(document.GetFeatureCount(), 0);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetFeatureCount(), 2) << "one step brings both back";
    EXPECT_FALSE(document.CanUndo());
    // The deletion is brought back so that the document is empty again. Otherwise the originals
    // would be counted among the pasted lines below.
    ASSERT_TRUE(document.Redo());

    ASSERT_TRUE(manager.StartCommand(kPaste));
    // Scale and angle have to be typed before the insertion point, because the point completes the
    // paste. The first line's offset (10, 0) is doubled to (20, 0) and turned to (0, 20), so it
    // ends at (50, 70). The second's (0, 5) becomes (0, 10), then (-10, 0), and ends at (40, 50).
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kScale, "2"), 1);
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kAngle, "90"), 1);
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "50, 50"), 1);
    const std::vector<const Line2dFeature*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ExpectLine(lines[0], {50, 50}, {50, 70}, "along x, turned");
    ExpectLine(lines[1], {50, 50}, {40, 50}, "along y, turned");
    EXPECT_EQ(lines[0]->GetLayerID(), layer);

    // Scale and angle stay for the next paste; the point is asked again.
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "0, 0"), 1);
    ExpectLine(Lines()[2], {0, 0}, {0, 20}, "again");
}

// Part drawings of the copy come along with the layouts they were picked
// through; one drawing picked through two layouts cannot be copied.
TEST_F(ClipboardCommand, APartDrawingPickedThroughTwoLayoutsIsRefused) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId left = PlacePart(part, 1, 1);
    // The same part drawing is placed a second time, at half size and shifted by 50, so two
    // features of one drawing can be picked through different layouts.
    const RecordId right = PlacePart(part, 1, 2, TqGePnt2d(50, 0));
    Line2dFeature local;
    local.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(10, 0));
    local.SetLayerID(layer);
    const RecordId a = document.AddFeature(&local, part, 1);
    local.SetPoint(TqGePnt2d(0, 5), TqGePnt2d(10, 5));
    const RecordId b = document.AddFeature(&local, part, 1);
    // An empty data object replaces whatever was there. The check after the refused copy can then
    // read the clipboard's data without meeting null, and finding no native format shows that
    // nothing was written.
    SetClipboard(new QMimeData);

    platform::MessageBoxRecorder boxes;
    ASSERT_EQ(
        manager.ApplyPickToSelection(&document, {FeatureLayout(a, left), FeatureLayout(b, right)},
                                     0, TqArrayOfGePnt2d(), 0),
        1);
    ASSERT_TRUE(manager.StartCommand(kCopy));
    Type("0, 0");
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], LoadResString(10506));
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(ClipboardFormats::Native()));

    // Through one layout, at 1:2, the part drawing and its layout come along.
    ASSERT_EQ(manager.ApplyPickToSelection(&document, {FeatureLayout(a, right)}, 0,
                                           TqArrayOfGePnt2d(), 0),
              1);
    ASSERT_TRUE(manager.StartCommand(kCopy));
    // The typed base point coincides with the origin of the layout. The copied layout still has
    // its origin at (50, 0) below, so the base point is stored beside the content and not
    // subtracted from it. The layout on the left, through which nothing is picked this time, is
    // not copied.
    ASSERT_EQ(Type("50, 0"), 1);
    TqGePnt2d base;
    const std::unique_ptr<ClipboardDocument> copied = ClipboardDocument::LoadNativeData(
        QApplication::clipboard()->mimeData()->data(ClipboardFormats::Native()), base);
    ASSERT_NE(copied, nullptr);
    const Draw2dDocument& model = copied->GetModel();
    const DrawingFeatureBase* copiedPart = model.ChangeDrawingFeature(QStringLiteral("Part"));
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(model.GetFeatureCount(copiedPart->GetDrawingID()), 1);
    const DrawingFeatureBase* sheet = copied->GetCurrentDrawing();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsPaperFeature());
    ASSERT_EQ(sheet->GetPartLayoutCount(), 2) << "its own layout and the one picked through";
    const PartDrawingLayout* layout = sheet->FindPartLayoutByDrawingID(copiedPart->GetDrawingID());
    ASSERT_NE(layout, nullptr);
    EXPECT_DOUBLE_EQ(layout->GetScaleX(), 0.5);
    EXPECT_EQ(layout->GetOrigin(), TqGePnt2d(50, 0));
}

// Which mode each set of formats gives, plainly and with a format chosen.
TEST_F(ClipboardCommand, TheModeFollowsTheFormatsOnTheClipboard) {
    const QByteArray png = PngOf(QImage(4, 2, QImage::Format_RGB32));
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> formats;
        QString chosen;
        int mode;
    };
    const QString native = ClipboardFormats::Native();
    const QString older = ClipboardFormats::OlderNative();
    const QString text = ClipboardFormats::Text();
    // The cases fix an order of preference for a plain paste: native data before text, and text
    // before a picture. A chosen format overrides that order, even where the clipboard does not
    // hold it. The bytes "x" are no drawing and still give the native mode, so the mode comes from
    // the format names and the content is read later.
    const Case cases[] = {
        {"nothing", {}, QString(), ClipboardPaste2dCommand::kPasteNone},
        {"native", {{native, "x"}}, QString(), ClipboardPaste2dCommand::kPasteNative},
        {"older native", {{older, "x"}}, QString(), ClipboardPaste2dCommand::kPasteNative},
        {"native and text",
         {{native, "x"}, {text, "t"}},
         QString(),
         ClipboardPaste2dCommand::kPasteNative},
        {"native and text, text chosen",
         {{native, "x"}, {text, "t"}},
         text,
         ClipboardPaste2dCommand::kPasteText},
        {"text", {{text, "t"}}, QString(), ClipboardPaste2dCommand::kPasteText},
        {"png",
         {{QStringLiteral("image/png"), png}},
         QString(),
         ClipboardPaste2dCommand::kPasteBitmap},
        {"text and png",
         {{text, "t"}, {QStringLiteral("image/png"), png}},
         QString(),
         ClipboardPaste2dCommand::kPasteText},
        {"text and png, png chosen",
         {{text, "t"}, {QStringLiteral("image/png"), png}},
         QStringLiteral("image/png"),
         ClipboardPaste2dCommand::kPasteBitmap},
        {"native chosen, only text there",
         {{text, "t"}},
         native,
         ClipboardPaste2dCommand::kPasteNative},
        {"a picture format Qt cannot read",
         {{QStringLiteral("image/x-unknown"), "?"}},
         QString(),
         ClipboardPaste2dCommand::kPasteNone},
        {"a foreign format",
         {{QStringLiteral("application/x-other"), "?"}},
         QString(),
         ClipboardPaste2dCommand::kPasteNone},
    };
    EXPECT_EQ(ClipboardPaste2dCommand::GetPasteModeFor(nullptr, QString()),
              ClipboardPaste2dCommand::kPasteNone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps the formats of one from being seen in the next.
        QMimeData data;
        for (const auto& [format, bytes] : c.formats) {
            data.setData(format, bytes);
        }
        EXPECT_EQ(ClipboardPaste2dCommand::GetPasteModeFor(&data, c.chosen), c.mode);
    }
}

// A text loses its trailing line ends and lands at the point, turned; a
// picture of 100 x 50 pixels pasted at scale (2, 3) becomes an image of
// 200 x 150 at the angle.
TEST_F(ClipboardCommand, TextAndPicturesFromOtherProgramsBecomeTextsAndImages) {
    auto* text = new QMimeData;
    text->setText(QStringLiteral("abc\r\n\r\n"));
    SetClipboard(text);
    ASSERT_TRUE(manager.StartCommand(kPaste));
    ASSERT_EQ(Paste()->GetPasteMode(), ClipboardPaste2dCommand::kPasteText);
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kAngle, "30"), 1);
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "20, 30"), 1);
    const std::vector<const Text2dFeature*> texts = All<Text2dFeature>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), QStringLiteral("abc"));
    EXPECT_EQ(texts[0]->GetPoint(), TqGePnt2d(20, 30));
    EXPECT_DOUBLE_EQ(texts[0]->GetAngle(), 30);
    EXPECT_EQ(texts[0]->GetLayerID(), layer);
    // A paste goes on asking for further points, so it has to be cancelled before other data is
    // put on the clipboard and a new paste is started.
    manager.CancelAllCommands();

    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* format : {"image/png", "image/jpeg"}) {
        SCOPED_TRACE(format);
        auto* data = new QMimeData;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Skipping the six characters of "image/" leaves "png" or "jpeg", the name Qt expects for
        // the file format.
        ASSERT_TRUE(picture.save(&buffer, format + 6));
        data->setData(QString::fromLatin1(format), bytes);
        SetClipboard(data);
        ASSERT_TRUE(manager.StartCommand(kPaste));
        ASSERT_EQ(Paste()->GetPasteMode(), ClipboardPaste2dCommand::kPasteBitmap);
        // Two numbers scale width and height apart. One pixel counts as one unit, so 100 x 50
        // becomes 100 * 2 = 200 by 50 * 3 = 150, while the picture stored in the feature keeps its
        // 100 x 50 pixels.
        ASSERT_EQ(Type(ClipboardPaste2dCommand::kScale, "2, 3"), 1);
        ASSERT_EQ(Type(ClipboardPaste2dCommand::kAngle, "45"), 1);
        ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "10, 10"), 1);
        const std::vector<const Image2dFeature*> images = All<Image2dFeature>();
        ASSERT_FALSE(images.empty());
        // The image from the first format stays in the document, so the second pass has to look at
        // the last one.
        const Image2dFeature* image = images.back();
        EXPECT_NEAR(image->GetWidth(), 200, 1e-9);
        EXPECT_NEAR(image->GetHeight(), 150, 1e-9);
        EXPECT_NEAR(image->GetAngle(), 45, 1e-9);
        EXPECT_EQ(image->GetImage().size(), QSize(100, 50));
        EXPECT_NEAR(image->GetPoint().Distance(TqGePnt2d(10, 10)), 0.0, 1e-9);
        manager.CancelAllCommands();
    }
}

// A text pasted at scale 2 lands twice the size of one pasted at scale 1,
// as its preview showed it.
TEST_F(ClipboardCommand, APastedTextTakesTheScaleItsPreviewShowed) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("Scale"));
    SetClipboard(data);
    struct Pasted {
        double width = 0.0;
        double height = 0.0;
        double previewWidth = 0.0;
    };
    // Pastes the text once and returns its measurements. It uses EXPECT throughout because ASSERT
    // returns without a value, which a lambda with a result does not allow; the check for an empty
    // list therefore guards the access itself. The preview is measured after the scale is typed
    // and before the point is given, while the paste is still pending.
    const auto paste = [&](const char* scale) {
        Pasted pasted;
        EXPECT_TRUE(manager.StartCommand(kPaste));
        EXPECT_EQ(Type(ClipboardPaste2dCommand::kScale, scale), 1);
        Move(20, 30);
        pasted.previewWidth = PreviewBounds().width();
        EXPECT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "20, 30"), 1);
        const std::vector<const Text2dFeature*> texts = All<Text2dFeature>();
        EXPECT_FALSE(texts.empty());
        if (!texts.empty()) {
            pasted.width = texts.back()->GetLayoutWidth();
            pasted.height = texts.back()->GetTextSetting().GetTextHeight();
            EXPECT_EQ(texts.back()->GetPoint(), TqGePnt2d(20, 30));
        }
        manager.CancelAllCommands();
        return pasted;
    };
    const Pasted normal = paste("1");
    const Pasted doubled = paste("2");
    // A width of zero would satisfy the doubling checks below, since 2 * 0 is 0, so it is ruled
    // out first.
    ASSERT_GT(normal.width, 0.0);
    EXPECT_NEAR(doubled.height, 2 * normal.height, 1e-9);
    EXPECT_NEAR(doubled.width, 2 * normal.width, 1e-9);
    EXPECT_NEAR(doubled.previewWidth, 2 * normal.previewWidth, 1.0) << "as previewed";
    EXPECT_NEAR(doubled.previewWidth, doubled.width, 1.0);
    EXPECT_EQ(All<Text2dFeature>().size(), 2u);
}

// Data that claims to be a drawing but does not read back says so and pastes
// nothing: bytes of no archive, an archive cut short, a wrong item count.
TEST_F(ClipboardCommand, CorruptNativeDataSaysSoAndPastesNothing) {
    // The line starts at a marker, which the cases below overwrite with
    // numbers no drawing may keep.
    constexpr double kMarker = 1234.5678125;
    const RecordId line = AddLine(kMarker, 0, 10, 0);
    CopyWithBase(kCopy, {line}, "0, 0");
    const QByteArray whole =
        QApplication::clipboard()->mimeData()->data(ClipboardFormats::Native());
    // The cases below cut or replace up to 16 bytes at the end, so the data has to be clearly
    // longer than that for them to mean anything.
    ASSERT_GT(whole.size(), 40);
    QByteArray items = whole;
    // Only the first byte is changed, in a copy of its own; the original bytes stay intact for the
    // other cases.
    items[0] = 1;
    std::vector<QByteArray> cases = {QByteArray("not a drawing"), whole.left(whole.size() / 2),
                                     whole.left(whole.size() - 8), items};
    const QByteArray marker(reinterpret_cast<const char*>(&kMarker), sizeof kMarker);
    // The last 16 bytes are the two doubles of the base point. The marker has to occur before
    // them, in the line itself; if it did not, the replacement below would change nothing and the
    // case would paste a good drawing.
    ASSERT_TRUE(whole.left(whole.size() - 16).contains(marker));
    for (const auto& bad : testsupport::kOutsideModelNumbers) {
        const QByteArray number(reinterpret_cast<const char*>(&bad.value), sizeof bad.value);
        // QByteArray::replace changes the array it is called on, so it works on a copy and the
        // next number starts from unchanged bytes.
        cases.push_back(QByteArray(whole).replace(marker, number));  // in the line
        cases.push_back(whole.left(whole.size() - 8) + number);      // as the base point
    }
    const int features = document.GetFeatureCount();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray& bytes = cases[i];
        auto* data = new QMimeData;
        data->setData(ClipboardFormats::Native(), bytes);
        // Readable text lies beside the damaged drawing to show that the paste does not fall back
        // to it: the feature count stays the same.
        data->setText(QStringLiteral("also text"));
        SetClipboard(data);
        platform::MessageBoxRecorder boxes;
        // The native data is read when the command starts, so the refusal comes here and not only
        // once a point is given. The recorder is made anew in each round, so exactly one message
        // belongs to each case.
        EXPECT_FALSE(manager.StartCommand(kPaste));
        EXPECT_EQ(manager.GetActiveCommand(), nullptr);
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(14204));
        EXPECT_EQ(document.GetFeatureCount(), features);
    }
}

// Paste Special offers what the clipboard holds and pastes the format the
// user chose; cancelled, nothing starts.
TEST_F(ClipboardCommand, PasteSpecialPastesTheChosenFormat) {
    const RecordId line = AddLine(0, 0, 10, 0);
    CopyWithBase(kCopy, {line}, "0, 0");
    const auto* source =
        qobject_cast<const CQK2OleDataSource*>(QApplication::clipboard()->mimeData());
    ASSERT_NE(source, nullptr);
    // The data on the clipboard belongs to the clipboard and is const here, so the text is added
    // to a rendered copy. SetClipboard then replaces the original, and source must not be used
    // after that.
    QMimeData* data = source->CreateRenderedCopy();
    data->setText(QStringLiteral("words"));
    SetClipboard(data);

    // The frame still reports index 0 as chosen, which would be a valid format. That no command
    // starts shows that the answer decides. The list of names is recorded even so.
    clipboardFrame.answer = platform::kIdCancel;
    EXPECT_FALSE(manager.StartCommand(kPasteSpecial));
    EXPECT_EQ(clipboardFrame.offered,
              QStringList({LoadResString(14200), LoadResString(10508), LoadResString(10509)}));

    clipboardFrame.answer = platform::kIdOk;
    // The index counts from zero in the list offered, so 2 is its third entry, the text added
    // above, and 0 further down is the native drawing.
    clipboardFrame.choose = 2;
    ASSERT_TRUE(manager.StartCommand(kPasteSpecial));
    EXPECT_EQ(Paste()->GetPasteMode(), ClipboardPaste2dCommand::kPasteText);
    ASSERT_EQ(Type(ClipboardPaste2dCommand::kInsertionPoint, "5, 5"), 1);
    ASSERT_EQ(All<Text2dFeature>().size(), 1u);
    EXPECT_EQ(All<Text2dFeature>()[0]->GetText(), QStringLiteral("words"));
    manager.CancelAllCommands();

    clipboardFrame.choose = 0;
    ASSERT_TRUE(manager.StartCommand(kPasteSpecial));
    EXPECT_EQ(Paste()->GetPasteMode(), ClipboardPaste2dCommand::kPasteNative);
}

}  // namespace
}  // namespace managertest
