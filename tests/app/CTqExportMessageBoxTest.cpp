/*
 * Drives a modal export message box the way a user would and checks its title, layout, painting,
 * and answers to mouse and keyboard. A test configures a box, then hands it to RunBox with an act;
 * the act runs inside the modal loop, and RunBox returns the answer the box ended with, or
 * kStillOpen if the act left it open. Tests that look only at appearance copy out what they need
 * during the act and ignore the answer. The pointer position is state shared with the desktop, so
 * RunBox moves it off the buttons before each act, and acts that need it over a button move it
 * there themselves.
 */
#include "app/CTqExportMessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using BoxAct = std::function<void(CTqExportMessageBox&)>;

// What RunBox answers when the act left the box open.
constexpr int kStillOpen = -1;

class CTqExportMessageBoxTest : public EnglishLanguageSuite {};

// Replaces the box's own draw with a fixed number, so that a test can ask for one particular title
// form and compare the whole title.
class NumberedBox : public CTqExportMessageBox {
public:
    explicit NumberedBox(unsigned number) : m_number(number) {}

protected:
    unsigned DrawTitleNumber() const override { return m_number; }

private:
    unsigned m_number;
};

// Looks the button up by object name among all descendants. The result is null when the box has no
// button of that name.
QPushButton* Button(CTqExportMessageBox& box, const char* name) {
    return box.findChild<QPushButton*>(QString::fromLatin1(name));
}

QLabel* MessageText(CTqExportMessageBox& box) {
    return box.findChild<QLabel*>(QStringLiteral("messageText"));
}

// Moves the real cursor to the middle of the widget. The fatal assertion leaves only this helper,
// not the act that called it.
void PointAt(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
}

// A point two pixels in from the box's top left corner, inside the box but clear of the buttons.
void PointAway(CTqExportMessageBox& box) {
    QCursor::setPos(box.mapToGlobal(QPoint(2, 2)));
}

// Shows the box and lets the user act once it is on screen; a box the act
// did not end is ended with kStillOpen.
int RunBox(CTqExportMessageBox& box, const BoxAct& act) {
    // Queued before DoModal, because that call blocks; the timer fires once the modal event loop
    // runs. The act is captured by copy, while the box can be captured by reference because RunBox
    // does not return before the loop has ended.
    QTimer::singleShot(0, &box, [&box, act] {
        EXPECT_TRUE(box.isVisible());
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        // The box may open with a button right under the cursor. Without this step, a click meant
        // to happen with the pointer elsewhere could count.
        PointAway(box);
        act(box);
        // Lets events that the act posted take effect before the visibility check decides whether
        // the box was ended.
        QApplication::processEvents();
        if (box.isVisible()) {
            box.done(kStillOpen);
        }
    });
    return box.DoModal();
}

void PrepareExportBox(CTqExportMessageBox& box, bool secondButton) {
    box.SetCaption(QStringLiteral("Talwick CAD"));
    box.SetFileName(QStringLiteral("plan.pdf"));
    box.SetMessageText(QStringLiteral("/home/drafter/plan.pdf\nwas exported."));
    if (secondButton) {
        box.SetSecondLabel(QStringLiteral("Open the &file"));
    }
}

// The bounding box of the pixels in which two pictures of one size differ.
QRect DifferenceBox(const QImage& a, const QImage& b) {
    // Starts as a null rectangle, and uniting that with a pixel's square gives just the square.
    // Equal pictures therefore give an empty result. The loops take their bounds from the first
    // picture, so the second must be no smaller.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

TEST_F(CTqExportMessageBoxTest, TitleBracketsTheFileNameAsTheNumberPicks) {
    struct Case {
        QString fileName;
        unsigned number;
        QString title;
    };
    // The number counts modulo six: each pair of values picks a bracket style, and the odd one of
    // the pair adds inner spaces. So 6 wraps round to form 0, and 0xFFFFFFFF, which is 6 *
    // 715827882 + 3, gives form 3. The largest value also shows that the number is treated as
    // unsigned.
    const Case cases[] = {
        {"plan.dxf", 0, "Talwick CAD [plan.dxf]"},
        {"plan.dxf", 1, "Talwick CAD [ plan.dxf ]"},
        {"plan.dxf", 2, "Talwick CAD (plan.dxf)"},
        {"plan.dxf", 3, "Talwick CAD ( plan.dxf )"},
        {"plan.dxf", 4, "Talwick CAD <plan.dxf>"},
        {"plan.dxf", 5, "Talwick CAD < plan.dxf >"},
        {"plan.dxf", 6, "Talwick CAD [plan.dxf]"},
        {"plan.dxf", 0xFFFFFFFFu, "Talwick CAD ( plan.dxf )"},
        {"", 3, "Talwick CAD"},
    };
    for (const Case& c : cases) {
        NumberedBox box(c.number);
        box.SetCaption(QStringLiteral("Talwick CAD"));
        box.SetFileName(c.fileName);
        QString title;
        RunBox(box, [&title](CTqExportMessageBox& shown) { title = shown.windowTitle(); });
        EXPECT_EQ(title, c.title) << c.number;
    }

    // An ordinary box draws its own number, so only membership in the six forms can be checked
    // here.
    CTqExportMessageBox drawn;
    drawn.SetCaption(QStringLiteral("Talwick CAD"));
    drawn.SetFileName(QStringLiteral("plan.dxf"));
    QString title;
    RunBox(drawn, [&title](CTqExportMessageBox& shown) { title = shown.windowTitle(); });
    static const QRegularExpression kAnyForm(
        QStringLiteral(R"(^Talwick CAD (\[plan\.dxf\]|\[ plan\.dxf \]|\(plan\.dxf\)|)"
                       R"(\( plan\.dxf \)|<plan\.dxf>|< plan\.dxf >)$)"));
    EXPECT_TRUE(kAnyForm.match(title).hasMatch()) << title;
}

TEST_F(CTqExportMessageBoxTest, ButtonsAreCentredUnderTheText) {
    for (const bool second : {false, true}) {
        CTqExportMessageBox box;
        PrepareExportBox(box, second);
        RunBox(box, [&](CTqExportMessageBox& shown) {
            const QList<QPushButton*> buttons = shown.findChildren<QPushButton*>();
            // The search covers hidden children too, so a box without a second label must have no
            // second button at all, not merely an invisible one.
            ASSERT_EQ(buttons.size(), second ? 2 : 1);
            QPushButton* first = Button(shown, "firstButton");
            ASSERT_NE(first, nullptr);
            const QRect text = MessageText(shown)->geometry();
            EXPECT_EQ(MessageText(shown)->text(),
                      QStringLiteral("/home/drafter/plan.pdf\nwas exported."));
            EXPECT_TRUE(shown.findChild<QLabel*>(QStringLiteral("icon"))->isVisible())
                << "information by default";

            const QRect a = first->geometry();
            EXPECT_EQ(a.width(), 80);
            // QRect::bottom() is the last row inside the rectangle, so one more is the first row
            // below the text; the gap is 12 pixels from there. The horizontal gap of 8 below is
            // counted the same way from right().
            EXPECT_EQ(a.top(), text.bottom() + 1 + 12);
            QRect all = a;
            if (second) {
                const QPushButton* b = Button(shown, "secondButton");
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->text(), QStringLiteral("Open the &file"));
                EXPECT_EQ(b->geometry().left(), a.right() + 1 + 8);
                EXPECT_EQ(b->geometry().top(), a.top());
                all |= b->geometry();
            }
            // The buttons are centred as a group. Centres are whole pixels, so halving an odd
            // width may shift one of them by a pixel.
            EXPECT_LE(std::abs(all.center().x() - text.center().x()), 1);
            EXPECT_TRUE(shown.rect().contains(all));
        });
    }
}

TEST_F(CTqExportMessageBoxTest, FirstButtonWindowTextIsRandomAndMakesNoShortcut) {
    // Enough boxes that every byte value turns up in the random texts.
    QSet<QString> texts;
    for (int i = 0; i < 300; ++i) {
        CTqExportMessageBox box;
        RunBox(box, [&texts](CTqExportMessageBox& shown) {
            const QPushButton* first = Button(shown, "firstButton");
            ASSERT_NE(first, nullptr);
            const QString text = first->text();
            texts.insert(text);
            EXPECT_FALSE(text.isEmpty());
            EXPECT_LE(text.size(), 8);
            // An ampersand before a character in the random text would make Qt register an Alt
            // shortcut that the visible label does not show.
            EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text;
            EXPECT_TRUE(first->shortcut().isEmpty()) << text;
            for (const QChar c : text) {
                EXPECT_TRUE(c.isPrint() && c.unicode() < 0x100) << text;
            }
        });
    }
    // Short random texts may repeat now and then: up to nine repeats among the 300 boxes are
    // accepted.
    EXPECT_GT(texts.size(), 290);
}

TEST_F(CTqExportMessageBoxTest, ClickCountsOnlyWithThePointerOverTheButton) {
    struct Case {
        const char* name;
        BoxAct act;
        int answer;
    };
    const Case cases[] = {
        {"first under the pointer",
         [](CTqExportMessageBox& box) {
             PointAt(Button(box, "firstButton"));
             QTest::mouseClick(Button(box, "firstButton"), Qt::LeftButton);
         },
         CTqExportMessageBox::kIdFirstButton},
        {"second under the pointer",
         [](CTqExportMessageBox& box) {
             PointAt(Button(box, "secondButton"));
             QTest::mouseClick(Button(box, "secondButton"), Qt::LeftButton);
         },
         CTqExportMessageBox::kIdSecondButton},
        {"first with the pointer elsewhere",
         [](CTqExportMessageBox& box) {
             // The event goes straight to the button while the cursor stays where PointAway left
             // it, so the press alone must not end the box.
             QTest::mouseClick(Button(box, "firstButton"), Qt::LeftButton);
         },
         kStillOpen},
        {"second clicked by a program while the pointer is over the first",
         [](CTqExportMessageBox& box) {
             // The pointer must be over the very button that is clicked; being over its neighbour
             // is not enough.
             PointAt(Button(box, "firstButton"));
             Button(box, "secondButton")->click();
         },
         kStillOpen},
        {"space on the focused first button",
         [](CTqExportMessageBox& box) {
             // Qt turns Space on a push button into a click, which falls under the same pointer
             // rule.
             QTest::keyClick(Button(box, "firstButton"), Qt::Key_Space);
         },
         kStillOpen},
    };
    for (const Case& c : cases) {
        CTqExportMessageBox box;
        PrepareExportBox(box, true);
        EXPECT_EQ(RunBox(box, c.act), c.answer) << c.name;
    }
}

// RunBox has moved the pointer away here too, so Enter and Alt with a mnemonic must end the box
// without the pointer's help, unlike a click or Space. The first button answers 2700 and the
// second 2701.
TEST_F(CTqExportMessageBoxTest, KeysEndTheBoxOnlyThroughAButton) {
    struct Case {
        const char* name;
        bool second;
        const char* focus;  // object name; null leaves the focus where it is
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int answer;
    };
    const Case cases[] = {
        {"Esc", true, nullptr, Qt::Key_Escape, Qt::NoModifier, kStillOpen},
        {"Enter on the first", true, "firstButton", Qt::Key_Return, Qt::NoModifier, 2700},
        {"keypad Enter on the second", true, "secondButton", Qt::Key_Enter, Qt::KeypadModifier,
         2701},
        {"Enter in the message text", true, "messageText", Qt::Key_Return, Qt::NoModifier, 2700},
        {"Alt and the first mnemonic", true, "secondButton", Qt::Key_O, Qt::AltModifier, 2700},
        {"Alt and the second mnemonic", true, "firstButton", Qt::Key_F, Qt::AltModifier, 2701},
        {"Alt and the mnemonic of no button", false, nullptr, Qt::Key_F, Qt::AltModifier,
         kStillOpen},
        {"the mnemonic without Alt", true, nullptr, Qt::Key_O, Qt::NoModifier, kStillOpen},
    };
    for (const Case& c : cases) {
        CTqExportMessageBox box;
        PrepareExportBox(box, c.second);
        const int answer = RunBox(box, [&c](CTqExportMessageBox& shown) {
            if (c.focus != nullptr) {
                QWidget* target = shown.findChild<QWidget*>(QString::fromLatin1(c.focus));
                ASSERT_NE(target, nullptr);
                target->setFocus(Qt::OtherFocusReason);
            }
            // The key goes to whichever widget holds the focus, as real typing would. Cases
            // without a focus name thus test the focus the box chose on opening.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.key, c.modifiers);
        });
        EXPECT_EQ(answer, c.answer) << c.name;
    }

    CTqExportMessageBox closed;
    PrepareExportBox(closed, true);
    // The box must refuse close(): it is still visible after the act, and RunBox then ends it with
    // kStillOpen.
    EXPECT_EQ(RunBox(closed, [](CTqExportMessageBox& shown) { shown.close(); }), kStillOpen);

    // The mnemonic may stand in brackets after the label's text, and Alt+O must still find it.
    CTqExportMessageBox japanese;
    japanese.SetFirstLabel(QStringLiteral("OK(&O)"));
    EXPECT_EQ(RunBox(japanese,
                     [](CTqExportMessageBox&) {
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
                     }),
              2700);
}

TEST_F(CTqExportMessageBoxTest, FirstButtonPaintsItsLabelNotItsWindowText) {
    // Grabs of the first button: unfocused, then focused.
    const auto grab = [](const QString& label) {
        CTqExportMessageBox box;
        PrepareExportBox(box, true);
        // A null label leaves the box's default in place, so the default can be compared with one
        // set explicitly.
        if (!label.isNull()) {
            box.SetFirstLabel(label);
        }
        QImage pictures[2];
        RunBox(box, [&pictures](CTqExportMessageBox& shown) {
            QPushButton* first = Button(shown, "firstButton");
            // Focus has to rest on the other button for the first grab, or both pictures would
            // show the focused state.
            Button(shown, "secondButton")->setFocus(Qt::OtherFocusReason);
            pictures[0] = first->grab().toImage();
            first->setFocus(Qt::OtherFocusReason);
            pictures[1] = first->grab().toImage();
        });
        return std::pair(pictures[0], pictures[1]);
    };
    const auto [ok, okFocused] = grab(QString());
    const auto [okAgain, okAgainFocused] = grab(QStringLiteral("&OK"));
    const auto [blank, blankFocused] = grab(QStringLiteral(""));
    const auto [longer, longerFocused] =
        grab(QStringLiteral("A label far too long for the button"));
    ASSERT_FALSE(ok.isNull());

    // Each grab builds a new box with its own random window text, so equal pictures show that this
    // text is not what gets painted.
    EXPECT_EQ(ok, okAgain) << "the default label, whatever the random window text";
    // Subtracting the blank button cancels the frame and background and leaves only the label's
    // pixels.
    const QRect okInk = DifferenceBox(ok, blank);
    ASSERT_FALSE(okInk.isEmpty()) << "the label is painted";
    EXPECT_LE(std::abs(okInk.center().x() - ok.rect().center().x()), 1);
    EXPECT_LE(std::abs(okInk.center().y() - ok.rect().center().y()), 2);

    const QRect longInk = DifferenceBox(longer, blank);
    EXPECT_GT(longInk.width(), ok.width() / 2) << "elided, not clipped to a few letters";
    // The label keeps three pixels from every edge: on a button 80 pixels wide, it may use columns
    // 3 to 76.
    EXPECT_TRUE(blank.rect().adjusted(3, 3, -3, -3).contains(longInk));

    // With no label in either picture, focus is the only difference, and its outline must reach
    // exactly the limits of the label area.
    const QRect focusRect = DifferenceBox(blankFocused, blank);
    EXPECT_EQ(focusRect, blank.rect().adjusted(3, 3, -3, -3));
}
