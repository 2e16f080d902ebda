// Geometric tolerance frames as the user places them: composed in the
// tolerance dialog (driven here as the user would, offscreen), then placed
// at a point with the current dimension setting on the current layer, one
// undo step each; the dialog's rows, mark buttons, preview and refusals.

#include "commands/annotation/Tolerance2dCommand.h"
#include "controls/CSelectToleranceComboBox.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "properties/CToleranceEditDialog.h"
#include "tests/commands/PaperCommandFixture.h"
#include "tests/commands/ScriptedDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

using DialogScript = std::function<void(CToleranceEditDialog&)>;
using Dialog = CToleranceEditDialog;

const char* const kTolerance = "Talwick.Shape.Tolerance";

// Position 'j' in the symbol lists, and "none" (the symbol of the row above).
constexpr int kPositionSymbol = 10;
constexpr int kNoSymbol = 0;

// The main frame of ManagerTest, running the real tolerance dialog and
// acting in it once it is on screen.
class ToleranceFrame : public Frame {
public:
    int RunToleranceEditDialog(QString& text, Draw2dDocument* document,
                               const DimensionSetting* option) override {
        ++runs;
        shownDocument = document;
        shownOption = option;
        Dialog dialog(nullptr, document);
        dialog.SetText(text);
        const DialogScript act = [this](Dialog& shown) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
            if (script) {
                script(shown);
            }
        };
        return RunScriptedDialog(dialog, act, text);
    }

    DialogScript script;
    int runs = 0;
    Draw2dDocument* shownDocument = nullptr;
    const DimensionSetting* shownOption = nullptr;
};

// Focuses a row edit and types at its end, as a click into it would.
void TypeIntoRow(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, text);
}

void PressMark(Dialog& dialog, int buttonId) {
    QTest::mouseClick(dialog.GetEscapeButton(buttonId), Qt::LeftButton);
}

// Position to 0.05 in diameter at maximum material, datums A and B; a
// second row of the same symbol to 0.1.
void ComposePositionFrame(Dialog& dialog) {
    dialog.GetSymbolCombo(0)->setCurrentIndex(kPositionSymbol);
    QLineEdit* value = dialog.GetValueEdit(0);
    value->setFocus();
    PressMark(dialog, 2497);
    QTest::keyClicks(value, QStringLiteral("0.05"));
    PressMark(dialog, 2491);
    TypeIntoRow(dialog.GetDatumEdit(0), QStringLiteral("A"));
    PressMark(dialog, Dialog::kIdCellButton);
    QTest::keyClicks(dialog.GetDatumEdit(0), QStringLiteral("B"));
    dialog.GetSymbolCombo(1)->setCurrentIndex(kPositionSymbol);
    TypeIntoRow(dialog.GetValueEdit(1), QStringLiteral("0.1"));
}

const QString kPositionFrame = QStringLiteral("\\j\\|\\n0.05\\m\\|A\\|B\\*\\>\\|0.1");

class ToleranceCommand : public PaperCommandTest {
protected:
    ToleranceCommand() { manager.SetNotifyTarget(&frame); }
    ~ToleranceCommand() override { manager.SetNotifyTarget(nullptr); }

    ToleranceFrame frame;
};

TEST_F(ToleranceCommand, AComposedFrameFollowsTheCursorAndIsPlacedInOneUndoStep) {
    DimensionSetting setting = *document.GetDimensionSetting();
    TextSetting text = setting.GetDimTextFont();
    text.SetTextHeight(4.5);
    setting.SetDimTextFont(text);
    ASSERT_EQ(document.SetFeatureSetting(setting), 1);
    document.ClearUndoRedoHistory();
    frame.script = [](Dialog& dialog) {
        ComposePositionFrame(dialog);
        EXPECT_EQ(dialog.GetTextEdit()->text(), kPositionFrame);
        EXPECT_FALSE(dialog.GetPreviewImage().isNull());
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    };
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kTolerance)));
    EXPECT_EQ(frame.runs, 1);
    EXPECT_EQ(frame.shownDocument, &document);
    EXPECT_EQ(frame.shownOption, document.GetDimensionSetting());
    EXPECT_EQ(TextOf(Tolerance2dCommand::kText), kPositionFrame);

    Move(30, 30);
    const QRectF preview = PreviewBounds();
    EXPECT_FALSE(preview.isEmpty()) << "the frame follows the cursor";
    EXPECT_TRUE(All<Tolerance2dFeature>().empty());
    ASSERT_EQ(Type(Tolerance2dCommand::kPosition, "20, 30"), 1);

    const auto frames = All<Tolerance2dFeature>();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetText(), kPositionFrame);
    EXPECT_EQ(frames[0]->GetToleranceRowSize(), 2);
    EXPECT_NEAR(frames[0]->GetToleranceLocatePoint().X(), 20, 1e-9);
    EXPECT_NEAR(frames[0]->GetToleranceLocatePoint().Y(), 30, 1e-9);
    EXPECT_EQ(frames[0]->GetLayerID(), layer);
    EXPECT_DOUBLE_EQ(frames[0]->GetDimensionSetting().GetDimTextHight(), 4.5);
    EXPECT_EQ(frame.runs, 1) << "the dialog opens once, when the command starts";

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(All<Tolerance2dFeature>().empty()) << "one undo step";
}

TEST_F(ToleranceCommand, CancelOrAnEmptyFrameStartsNoCommand) {
    const std::pair<const char*, DialogScript> cases[] = {
        {"cancel", [](Dialog& dialog) { QTest::keyClick(dialog.GetValueEdit(0), Qt::Key_Escape); }},
        {"empty OK",
         [](Dialog& dialog) { QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton); }},
    };
    for (const auto& [name, script] : cases) {
        frame.script = script;
        EXPECT_FALSE(manager.StartCommand(QString::fromLatin1(kTolerance))) << name;
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << name;
    }
    EXPECT_EQ(frame.runs, 2);
    EXPECT_FALSE(document.CanUndo());
}

// A frame text given to the dialog is split into its rows; editing a row
// writes the text again by the same rules.
TEST_F(ToleranceCommand, TheDialogSplitsAGivenFrameAndRebuildsItFromTheRows) {
    Dialog dialog(nullptr, &document);
    dialog.SetText(kPositionFrame);
    QTimer::singleShot(0, &dialog, [&dialog] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.GetSymbolCombo(0)->currentIndex(), kPositionSymbol);
        EXPECT_EQ(dialog.GetValueEdit(0)->text(), QStringLiteral("\\n0.05\\m"));
        EXPECT_EQ(dialog.GetDatumEdit(0)->text(), QStringLiteral("A\\|B"));
        EXPECT_EQ(dialog.GetSymbolCombo(1)->currentIndex(), kNoSymbol);
        EXPECT_EQ(dialog.GetValueEdit(1)->text(), QStringLiteral("0.1"));
        EXPECT_EQ(dialog.GetSymbolCombo(2)->currentIndex(), -1);
        // Drawn at the size of its box, once the box is laid out.
        const QWidget* box = dialog.findChild<QWidget*>(QString::number(Dialog::kIdPreview));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(dialog.GetPreviewImage().width(), box->width());
        EXPECT_GE(box->width(), 360);

        // A row of "none" alone adds nothing; a dangling backslash is left
        // out; another symbol in row 2 is written out.
        dialog.GetValueEdit(1)->clear();
        EXPECT_EQ(dialog.GetTextEdit()->text(), QStringLiteral("\\j\\|\\n0.05\\m\\|A\\|B"));
        dialog.GetSymbolCombo(2)->setCurrentIndex(3);
        dialog.GetValueEdit(2)->setText(QStringLiteral("0.02\\"));
        EXPECT_EQ(dialog.GetTextEdit()->text(),
                  QStringLiteral("\\j\\|\\n0.05\\m\\|A\\|B\\*\\e\\|0.02"));
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("\\j\\|\\n0.05\\m\\|A\\|B\\*\\e\\|0.02"));
}

// The mark buttons follow the focused row control; a value or datum that
// holds a symbol code is refused with the focus back in it.
TEST_F(ToleranceCommand, TheMarkButtonsFollowTheFocusAndSymbolCodesAreRefused) {
    platform::MessageBoxRecorder boxes;
    Dialog dialog(nullptr, &document);
    QTimer::singleShot(0, &dialog, [&dialog, &boxes] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const auto enabled = [&dialog](int id) { return dialog.GetEscapeButton(id)->isEnabled(); };
        dialog.GetValueEdit(0)->setFocus();
        EXPECT_FALSE(enabled(Dialog::kIdCellButton)) << "no cells in a value";
        for (const int id : {2491, 2492, 2493, 2494, 2495, 2497, 2498}) {
            EXPECT_TRUE(enabled(id)) << id;
        }
        EXPECT_FALSE(dialog.GetEscapeButton(2496)->isVisible());
        dialog.GetDatumEdit(1)->setFocus();
        EXPECT_TRUE(enabled(Dialog::kIdCellButton));
        dialog.GetSymbolCombo(2)->setFocus();
        for (int id = 2490; id <= 2498; ++id) {
            EXPECT_FALSE(enabled(id)) << id;
        }

        // A mark goes in at the caret of the edit last used.
        QLineEdit* value = dialog.GetValueEdit(0);
        TypeIntoRow(value, QStringLiteral("0.1"));
        value->setCursorPosition(0);
        PressMark(dialog, 2497);
        EXPECT_EQ(value->text(), QStringLiteral("\\n0.1"));
        EXPECT_EQ(value->cursorPosition(), 2);

        // "\u" is straightness, not a value; "\\u" is a written backslash.
        TypeIntoRow(value, QStringLiteral("\\\\u"));
        dialog.GetDatumEdit(0)->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.boxes.isEmpty());
        value->setText(QStringLiteral("0.1\\u"));
        value->setFocus();
        dialog.GetDatumEdit(0)->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList({LoadResString(10392)}));
        EXPECT_EQ(boxes.boxes[0].Icon(), platform::mb::kIconWarning);
        EXPECT_EQ(QApplication::focusWidget(), value);
        EXPECT_EQ(value->selectedText(), QStringLiteral("0.1\\"));
        // OK is refused the same way.
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(boxes.boxes.size(), 2);
        dialog.reject();
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
}

}  // namespace
}  // namespace managertest
