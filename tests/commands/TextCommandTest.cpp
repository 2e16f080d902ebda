// Texts as the user places and edits them: typed in the command bar or in
// the text edit dialog (driven here as the user would, offscreen), with the
// current text setting on the current layer, sizes kept on the paper through
// a half-scale part layout, one undo step each; the dialog's recent texts;
// and the text edit command started from the selection or a double click.

#include "app/CTextEditDialog.h"
#include "commands/annotation/Text2dCommand.h"
#include "commands/framework/ParameterHistory.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"
#include "tests/commands/ScriptedDialog.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace managertest {
namespace {

using TextCmd = Text2dCommand;
using DialogAct = std::function<void(CTextEditDialog&)>;

const char* const kText = "Talwick.Shape.Text";
const char* const kParagraph = "Talwick.Shape.TextParagraph";
constexpr unsigned kIdChangeText = 33783;

// The main frame of ManagerTest, running the real text edit dialog and
// acting in it once it is on screen; a posted command is only recorded.
class DialogFrame : public Frame {
public:
    int RunTextEditDialog(QString& text, ParameterHistory* history, bool allowEmpty) override {
        ++runs;
        shownText = text;
        CTextEditDialog dialog;
        dialog.SetText(text);
        dialog.SetHistory(history);
        dialog.SetEmptyAllowed(allowEmpty);
        return RunScriptedDialog(dialog, act, text);
    }
    int PostCommand(unsigned commandId) override {
        posted.push_back(commandId);
        return 1;
    }

    DialogAct act;
    int runs = 0;
    QString shownText;
    std::vector<unsigned> posted;
};

// The user's ways through the dialog.
DialogAct TypeAndOk(const QString& typed) {
    return [typed](CTextEditDialog& dialog) {
        dialog.GetEdit()->selectAll();
        QTest::keyClicks(dialog.GetEdit(), typed);
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    };
}
DialogAct Cancel() {
    return [](CTextEditDialog& dialog) { QTest::keyClick(dialog.GetEdit(), Qt::Key_Escape); };
}
// Japanese text arrives as the input method commits it, not as key clicks.
DialogAct CommitAndOk(const QString& committed) {
    return [committed](CTextEditDialog& dialog) {
        dialog.GetEdit()->clear();
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QCoreApplication::sendEvent(dialog.GetEdit(), &commit);
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    };
}

class TextCommand : public PaperCommandTest {
protected:
    TextCommand() { manager.SetNotifyTarget(&dialogFrame); }
    ~TextCommand() override { manager.SetNotifyTarget(nullptr); }

    std::vector<const Text2dFeature*> Texts(RecordId drawing = kNoRecord) const {
        return All<Text2dFeature>(drawing);
    }
    static void ExpectPoint(const TqGePnt2d& point, double x, double y) {
        EXPECT_NEAR(point.X(), x, 1e-9);
        EXPECT_NEAR(point.Y(), y, 1e-9);
    }
    // A text setting unlike the defaults, made current.
    TextSetting UseTextSetting() {
        TextSetting setting = *document.GetTextSetting();
        setting.SetTextHeight(5.0);
        setting.SetCharSpacing(0.5);
        setting.SetLineSpacing(2.0);
        setting.SetAlignment(4);
        EXPECT_EQ(document.SetFeatureSetting(setting), 1);
        document.ClearUndoRedoHistory();
        return setting;
    }
    RecordId AddText(const char* text, double x, double y) {
        const auto feature = FeatureCreator::CreateTextFeature(QString::fromUtf8(text),
                                                               TqGePnt2d(x, y), 0.0, nullptr);
        feature->SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(feature.get(), paper, 1);
        document.EndUndoOperation();
        document.ClearUndoRedoHistory();
        return id;
    }
    void Select(RecordId id, double x, double y) {
        FeatureLayout picked;
        SelectionManager& selection = *document.GetSelectionManager();
        ASSERT_NE(selection.PickByPoint(view, TqGePnt2d(x, y), 1.0, 0, 0, kDefaultFeatureTypeMask,
                                        nullptr, picked, 0),
                  0);
        ASSERT_EQ(picked.GetRecordID(), id);
        TqArrayOfGePnt2d at;
        at.Add(TqGePnt2d(x, y));
        selection.SelectFeatures({picked}, SelectionManager::kShapePoint, at, 1, 1);
    }
    void Record(const char* text) {
        TextParameterItem item;
        item.SetText(QString::fromUtf8(text));
        manager.GetParameterHistory().AddValue(item);
    }

    DialogFrame dialogFrame;
};

// The single-line text: typed text, angle and point make a text with the
// current setting on the current layer in one undo step; the command stays
// for the next text with the angle kept and the text asked again.
TEST_F(TextCommand, ATypedTextIsPlacedWithTheCurrentSettingAndTheCommandRepeats) {
    const TextSetting setting = UseTextSetting();
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kText)));
    EXPECT_EQ(dialogFrame.runs, 0) << "the command bar takes the text";
    ASSERT_EQ(TypeText(TextCmd::kText, "寸法 A-1"), 1);
    ASSERT_EQ(Type(TextCmd::kAngle, "30"), 1);
    EXPECT_TRUE(Texts().empty()) << "no point yet";
    ASSERT_EQ(Type(TextCmd::kPosition, "20, 30"), 1);

    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), QString::fromUtf8("寸法 A-1"));
    ExpectPoint(texts[0]->GetPoint(), 20, 30);
    EXPECT_DOUBLE_EQ(texts[0]->GetAngle(), 30.0);
    EXPECT_EQ(texts[0]->GetTextSetting(), setting);
    EXPECT_EQ(texts[0]->GetLayerID(), layer);
    EXPECT_EQ(texts[0]->GetAutoLayout(), 1);
    EXPECT_GT(texts[0]->GetLayoutWidth(), 0.0) << "laid out";

    ASSERT_EQ(manager.GetActiveCommandIdentifier(), QString::fromLatin1(kText));
    EXPECT_TRUE(TextOf(TextCmd::kText).isEmpty());
    EXPECT_TRUE(Active().IsParameterEmpty(IndexOf(TextCmd::kPosition)));
    ASSERT_EQ(TypeText(TextCmd::kText, "B"), 1);
    Click(40, 30);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_DOUBLE_EQ(Texts()[1]->GetAngle(), 30.0) << "the angle is kept";
    EXPECT_EQ(manager.GetParameterHistory().GetCount(kItemText), 2);

    ASSERT_TRUE(document.Undo());
    ASSERT_EQ(Texts().size(), 1u) << "one undo step a text";
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Texts().empty());
}

// The paragraph text: the dialog opens at the start, its (Japanese) text
// is placed at the point, and the command ends after one text.
TEST_F(TextCommand, AParagraphTextComesFromTheDialogAndEndsTheCommand) {
    const QString paragraph = QString::fromUtf8("平面図\n縮尺 1:2");
    dialogFrame.act = CommitAndOk(paragraph);
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kParagraph)));
    EXPECT_EQ(dialogFrame.runs, 1);
    EXPECT_TRUE(dialogFrame.shownText.isEmpty());
    EXPECT_LT(IndexOf(TextCmd::kText), 0) << "no text row";
    ASSERT_EQ(Type(TextCmd::kPosition, "10, 10"), 1);

    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), paragraph);
    ExpectPoint(texts[0]->GetPoint(), 10, 10);
    EXPECT_EQ(texts[0]->GetLayerID(), layer);
    EXPECT_EQ(manager.GetActiveCommand(), nullptr) << "ends after one text";
    EXPECT_EQ(manager.GetParameterHistory().GetCount(kItemText), 1) << "the dialog records it";
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(Texts().empty());
}

// Cancel, and OK with an empty text, end the paragraph command at once.
TEST_F(TextCommand, AParagraphCommandWithoutTextEndsAtOnce) {
    const std::pair<const char*, DialogAct> cases[] = {
        {"cancel", Cancel()},
        {"empty OK", TypeAndOk(QString())},
    };
    for (const auto& [name, act] : cases) {
        dialogFrame.act = act;
        EXPECT_FALSE(manager.StartCommand(QString::fromLatin1(kParagraph))) << name;
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << name;
    }
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(document.CanUndo());
}

// In a part drawing shown at 1/2 on the paper the text's sizes are doubled
// in the part, so that it shows at its set size on the paper; the preview
// is the same text.
TEST_F(TextCommand, APartAtHalfScaleGetsDoubledSizes) {
    const TextSetting setting = UseTextSetting();
    const RecordId part = ShowPartAtHalfScale();
    ASSERT_TRUE(manager.StartCommand(QString::fromLatin1(kText)));
    ASSERT_EQ(TypeText(TextCmd::kText, "Part"), 1);
    Move(30, 30);
    EXPECT_FALSE(PreviewBounds().isEmpty()) << "the text follows the cursor";
    EXPECT_TRUE(Texts(part).empty());
    ASSERT_EQ(Type(TextCmd::kPosition, "10, 10"), 1);

    const auto texts = Texts(part);
    ASSERT_EQ(texts.size(), 1u);
    const TextSetting used = texts[0]->GetTextSetting();
    EXPECT_DOUBLE_EQ(used.GetTextHeight(), 2 * setting.GetTextHeight());
    EXPECT_DOUBLE_EQ(used.GetCharSpacing(), 2 * setting.GetCharSpacing());
    EXPECT_DOUBLE_EQ(used.GetLineSpacing(), 2 * setting.GetLineSpacing());
    EXPECT_DOUBLE_EQ(used.GetWidthFactor(), setting.GetWidthFactor());
    EXPECT_DOUBLE_EQ(document.GetTextSetting()->GetTextHeight(), setting.GetTextHeight())
        << "the document's setting stays";
}

// The dialog: OK follows the text when an empty text is refused, Ctrl+Enter
// is OK, and Enter makes a new line.
TEST_F(TextCommand, TheDialogRefusesAnEmptyTextWhenAskedAndCtrlEnterIsOk) {
    CTextEditDialog dialog;
    dialog.SetEmptyAllowed(false);
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
        // Ctrl+Enter with nothing typed keeps the dialog open.
        QTest::keyClick(dialog.GetEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClicks(dialog.GetEdit(), QStringLiteral("a"));
        QTest::keyClick(dialog.GetEdit(), Qt::Key_Return);
        QTest::keyClicks(dialog.GetEdit(), QStringLiteral("b"));
        EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
        EXPECT_TRUE(dialog.isVisible()) << "Enter is a new line";
        QTest::keyClick(dialog.GetEdit(), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("a\nb"));
}

// The recent-texts button lists the history's texts newest first under ten
// consecutive ids, a choice replaces the edit's selection; without a history
// the button is disabled, with an empty one the menu is empty.
TEST_F(TextCommand, TheRecentTextsComeFromTheHistoryNewestFirst) {
    ParameterHistory history;
    CTextEditDialog none;
    CTextEditDialog empty;
    empty.SetHistory(&history);
    QTimer::singleShot(0, &none, [&none] { none.reject(); });
    none.DoModal();
    EXPECT_FALSE(none.GetRecentTextButton()->isEnabled());
    QTimer::singleShot(0, &empty, [&empty] { empty.reject(); });
    empty.DoModal();
    EXPECT_TRUE(empty.GetRecentTextButton()->isEnabled());
    ASSERT_NE(empty.GetRecentTextMenu(), nullptr);
    EXPECT_TRUE(empty.GetRecentTextMenu()->actions().isEmpty());

    for (int i = 0; i < 12; ++i) {
        TextParameterItem item;
        item.SetText(QStringLiteral("T%1").arg(i));
        history.AddValue(item);
    }
    CTextEditDialog dialog;
    dialog.SetHistory(&history);
    dialog.SetText(QStringLiteral("old text"));
    QTimer::singleShot(0, &dialog, [&dialog] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const QList<QAction*> entries = dialog.GetRecentTextMenu()->actions();
        ASSERT_EQ(entries.size(), 10);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(entries[k]->text(), QStringLiteral("T%1").arg(11 - k));
            EXPECT_EQ(entries[k]->data().toUInt(), 39572u + static_cast<unsigned>(k));
        }
        QTextCursor cursor = dialog.GetEdit()->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        dialog.GetEdit()->setTextCursor(cursor);
        entries[2]->trigger();
        EXPECT_TRUE(dialog.GetEdit()->hasFocus());
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("old T9"));
    ASSERT_EQ(history.GetCount(kItemText), 10);
    QString newest;
    ASSERT_TRUE(
        static_cast<const TextParameterItem*>(history.GetAt(kItemText, 0))->GetText(newest));
    EXPECT_EQ(newest, QStringLiteral("old T9")) << "the accepted text comes first";
}

// The text edit command from a selected text: the dialog starts with its
// text, the change is one undo step and the command ends; cancel or an
// empty text change nothing.
TEST_F(TextCommand, TheTextEditCommandChangesASelectedTextInOneStep) {
    const RecordId id = AddText("Old", 20, 20);
    struct Case {
        const char* name;
        DialogAct act;
        const char* after;
    };
    const Case cases[] = {
        {"cancel", Cancel(), "Old"},
        {"empty", TypeAndOk(QString()), "Old"},
        {"changed", CommitAndOk(QString::fromUtf8("新しい文字")), "新しい文字"},
    };
    for (const Case& c : cases) {
        Select(id, 20.5, 20.5);
        dialogFrame.act = c.act;
        manager.StartCommandById(kIdChangeText);
        EXPECT_EQ(dialogFrame.shownText, QStringLiteral("Old")) << c.name;
        EXPECT_EQ(manager.GetActiveCommand(), nullptr) << c.name;
        const auto* text = dynamic_cast<const Text2dFeature*>(document.GetFeature(id));
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->GetText(), QString::fromUtf8(c.after)) << c.name;
    }
    const double width = Texts()[0]->GetLayoutWidth();
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Texts()[0]->GetText(), QStringLiteral("Old")) << "one undo step";
    EXPECT_NE(Texts()[0]->GetLayoutWidth(), width) << "the layout followed the string";
    EXPECT_FALSE(document.CanUndo());
}

// Leads and balloons: the string is replaced, a lead laid out again.
TEST_F(TextCommand, TheTextEditCommandChangesLeadsAndBalloons) {
    TqArrayOfGePnt2d points;
    points.Add(TqGePnt2d(10, 10));
    points.Add(TqGePnt2d(30, 20));
    auto lead =
        FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("L"), points, 0, {}, nullptr);
    TqArrayOfGePnt2d centre;
    centre.Add(TqGePnt2d(60, 60));
    auto balloon =
        FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("1"), centre, nullptr);
    ASSERT_NE(lead, nullptr);
    ASSERT_NE(balloon, nullptr);
    lead->SetLayerID(layer);
    balloon->SetLayerID(layer);
    const RecordId leadId = document.AddFeature(lead.get(), paper, 1);
    const RecordId balloonId = document.AddFeature(balloon.get(), paper, 1);
    document.ClearUndoRedoHistory();

    dialogFrame.act = TypeAndOk(QStringLiteral("Longer lead text"));
    ASSERT_TRUE(manager.StartCommandById(kIdChangeText));
    ASSERT_EQ(manager.PickFeatureAtPoint(TqGePnt2d(20, 15), 0), 1);
    const auto* changed = dynamic_cast<const Lead2dFeature*>(document.GetFeature(leadId));
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetText(), QStringLiteral("Longer lead text"));
    ASSERT_NE(changed->GetTextFeature(), nullptr);
    EXPECT_EQ(changed->GetTextFeature()->GetText(), QStringLiteral("Longer lead text"))
        << "laid out again";
    EXPECT_NE(manager.GetActiveCommand(), nullptr) << "a pick waits for the next one";

    dialogFrame.act = TypeAndOk(QStringLiteral("2"));
    ASSERT_EQ(manager.PickFeatureAtPoint(TqGePnt2d(60, 60), 0), 1);
    EXPECT_EQ(dynamic_cast<const Balloon2dFeature*>(document.GetFeature(balloonId))->GetText(),
              QStringLiteral("2"));
}

// A double click on a text with no command running selects it and asks for
// the text edit command, which then takes the text.
TEST_F(TextCommand, ADoubleClickOnATextStartsTheTextEdit) {
    const RecordId id = AddText("Old", 20, 20);
    Move(20.5, 20.5);
    manager.OnLButtonDblClk(CommandManager::kLeftButton, manager.GetCursorClientPoint());
    ASSERT_EQ(dialogFrame.posted, std::vector<unsigned>{kIdChangeText});
    EXPECT_EQ(document.GetSelectionManager()->GetSelectedFeatureCount(), 1);
    dialogFrame.act = TypeAndOk(QStringLiteral("New"));
    manager.StartCommandById(kIdChangeText);
    EXPECT_EQ(static_cast<const Text2dFeature*>(document.GetFeature(id))->GetText(),
              QStringLiteral("New"));
}

}  // namespace
}  // namespace managertest
