/*
 * Runs a modal message box under its own event loop and checks the code it returns and the
 * caption, text and icon it shows. RunBox queues the user's action before DoModal blocks, so the
 * action runs inside the box's loop and has to end it. One test sends every listed way of
 * answering down that path; the other reads the widgets while the box is up and then rejects it.
 * Each case builds a fresh box, so no answer or icon carries over.
 */
#include "app/CQK2MessageBox.h"
#include "platform/LoadResString.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Searches the box's children by object name, at any depth, and gives null when there is no such
// button.
QPushButton* Button(CQK2MessageBox& box, const char* name) {
    return box.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Shows the box and lets the user act once it is on screen.
int RunBox(CQK2MessageBox& box, const std::function<void(CQK2MessageBox&)>& act) {
    // Queued first because DoModal returns only with the answer. As context object, the box
    // cancels the timer if it is destroyed earlier.
    QTimer::singleShot(0, &box, [&box, act] {
        ASSERT_TRUE(box.isVisible());
        act(box);
    });
    return box.DoModal();
}

}  // namespace

TEST(CQK2MessageBox, EachWayOfAnsweringGivesItsCode) {
    struct Case {
        const char* name;
        std::function<void(CQK2MessageBox&)> act;
        int answer;
    };
    // Only the button's name is captured: the box does not exist yet when the table is built, so
    // the lookup waits until the action runs.
    const auto click = [](const char* button) {
        return [button](CQK2MessageBox& box) {
            QPushButton* target = Button(box, button);
            ASSERT_NE(target, nullptr) << button;
            QTest::mouseClick(target, Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"yes", click("yesButton"), 6},
        {"no", click("noButton"), 7},
        {"yes to all", click("yesToAllButton"), CQK2MessageBox::kIdYesToAll},
        {"cancel", click("cancelButton"), 2},
        {"escape",
         [](CQK2MessageBox& box) {
             // A real key press goes to the widget with the focus; the box itself stands in where
             // the platform reports none.
             QWidget* focus = QApplication::focusWidget();
             QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_Escape);
         },
         2},
        {"close box", [](CQK2MessageBox& box) { box.close(); }, 2},
        {"enter", [](CQK2MessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, 6},
    };
    for (const Case& c : cases) {
        CQK2MessageBox box;
        box.SetMessageText(QStringLiteral("Delete the layer \"A\"?"));
        EXPECT_EQ(RunBox(box, c.act), c.answer) << c.name;
        EXPECT_FALSE(box.isVisible()) << c.name;
    }
    CQK2MessageBox box;
    EXPECT_EQ(CQK2MessageBox::kIdcYesToAll, 2436);
    EXPECT_EQ(Button(box, "yesToAllButton")->text(), LoadResString(49010));
}

TEST(CQK2MessageBox, ShowsCaptionTextAndTheIconOfItsKind) {
    struct Case {
        int kind;
        bool icon;
    };
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {-1, false}};
    // Filled in case order, so indexes 0 to 2 match kinds 0 to 2 as long as kinds 3 and -1 add
    // nothing.
    QList<QImage> icons;
    for (const Case& c : cases) {
        CQK2MessageBox box;
        EXPECT_EQ(box.GetIconKind(), 2) << "a question by default";
        box.SetIconKind(c.kind);
        box.SetCaption(QStringLiteral("Layers"));
        box.SetMessageText(QStringLiteral("Delete the layer \"B\"?"));
        bool iconShown = false;
        QString caption;
        QString text;
        RunBox(box, [&](CQK2MessageBox& shown) {
            const auto* icon = shown.findChild<QLabel*>(QStringLiteral("icon"));
            const auto* label = shown.findChild<QLabel*>(QStringLiteral("messageText"));
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(label, nullptr);
            iconShown = icon->isVisible() && !icon->pixmap().isNull();
            if (iconShown) {
                icons.append(icon->pixmap().toImage());
            }
            caption = shown.windowTitle();
            text = label->text();
            shown.reject();
        });
        EXPECT_EQ(iconShown, c.icon) << "kind " << c.kind;
        EXPECT_EQ(caption, QStringLiteral("Layers"));
        EXPECT_EQ(text, QStringLiteral("Delete the layer \"B\"?"));
    }
    ASSERT_EQ(icons.size(), 3);
    EXPECT_NE(icons[0], icons[1]) << "error and information look different";
    EXPECT_NE(icons[1], icons[2]) << "information and question look different";
}
