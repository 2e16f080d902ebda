/*
 * Checks how a message box request turns into an answer, with and without a window. A scoped hook
 * answers in place of the box and sees the request, while the last two tests let a real
 * QMessageBox open and drive it from a timer.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBox, HookAnswersInsteadOfAWindowAndSeesTheRequest) {
    MessageBoxRequest seen;
    // The request is copied out so that its fields can be checked after the call has returned.
    ScopedMessageBoxHook hook([&](const MessageBoxRequest& request) {
        seen = request;
        return kIdNo;
    });
    EXPECT_EQ(MessageBox::Question(nullptr, QStringLiteral("Save changes?"), mb::kYesNoCancel,
                                   mb::kDefButton2),
              kIdNo);
    EXPECT_EQ(seen.text, QStringLiteral("Save changes?"));
    EXPECT_EQ(seen.Icon(), mb::kIconQuestion);
    EXPECT_EQ(seen.Answers(), (QList<int>{kIdYes, kIdNo, kIdCancel}));
    EXPECT_EQ(seen.DefaultAnswer(), kIdNo);
    EXPECT_FALSE(seen.caption.isEmpty()) << "an empty caption becomes the program's name";
}

TEST(MessageBox, DefaultAnswerPerStyle) {
    struct Case {
        unsigned style;
        int answer;
    };
    const Case cases[] = {
        {mb::kOk, kIdOk},
        {mb::kOkCancel | mb::kDefButton2, kIdCancel},
        {mb::kYesNo, kIdYes},
        {mb::kYesNo | mb::kDefButton2, kIdNo},
        {mb::kYesNo | mb::kDefButton3, kIdYes},  // no third button: the first
        {mb::kAbortRetryIgnore | mb::kDefButton3, kIdIgnore},
        {mb::kRetryCancel, kIdRetry},
    };
    // The default flag picks a button by its place in the style: the second of OK and Cancel is
    // Cancel, the third of Abort, Retry and Ignore is Ignore.
    for (const Case& c : cases) {
        EXPECT_EQ((MessageBoxRequest{{}, {}, c.style}.DefaultAnswer()), c.answer)
            << "style " << c.style;
    }
}

TEST(MessageBox, RealBoxReturnsTheClickedButtonsCode) {
    // A hook left installed would answer first, and no window would appear for the timer to find.
    ASSERT_FALSE(MessageBox::HasHook());
    QString shownText;
    bool defaultWasNo = false;
    // Queued before the call because Warning blocks until the box is answered; the timer fires
    // inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        defaultWasNo = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(
        MessageBox::Warning(nullptr, QStringLiteral("Overwrite?"), mb::kYesNo, mb::kDefButton2),
        kIdYes);
    EXPECT_EQ(shownText, QStringLiteral("Overwrite?"));
    EXPECT_TRUE(defaultWasNo);
}

TEST(MessageBox, EscapeOnARealBoxAnswersCancel) {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Rejecting the dialog is what Qt does on Escape.
        box->reject();
    });
    EXPECT_EQ(MessageBox::Error(nullptr, QStringLiteral("Failed."), mb::kOkCancel), kIdCancel);
}
