// The text edit dialog inside the running program: shown over the main frame
// for the commands, and the input method's open state kept in the options
// from one use, and one start, to the next.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CTextEditDialog.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TextEditDialog = apptest::ProgramTest;

// Acts in the modal text dialog once it is on screen.
void WhenShown(const std::function<void(CTextEditDialog&)>& act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<CTextEditDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

bool PrefersLatin(const CTextEditDialog& dialog) {
    return dialog.GetEdit()->inputMethodHints().testFlag(Qt::ImhPreferLatin);
}

TEST_F(TextEditDialog, TheInputMethodStateIsKeptAcrossUsesAndStarts) {
    apptest::RunProgram([](CQK2App& app) {
        SystemEnvironment options = *app.GetSystemEnvironment();
        options.SetImeStateSaveEnabled(true);
        options.SetImeState(false);
        app.ApplySystemEnvironment(options);

        // The commands' road: the frame shows the dialog; the user composes
        // Japanese text, so the input method was on.
        WhenShown([](CTextEditDialog& dialog) {
            EXPECT_EQ(dialog.parentWidget(), CQK2App::GetCurrent()->GetMainFrame());
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_TRUE(dialog.GetEdit()->hasFocus());
            EXPECT_TRUE(PrefersLatin(dialog)) << "kept closed";
            QInputMethodEvent compose(QString::fromUtf8("にほん"), {});
            QCoreApplication::sendEvent(dialog.GetEdit(), &compose);
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf8("日本"));
            QCoreApplication::sendEvent(dialog.GetEdit(), &commit);
            QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
        });
        QString text;
        EXPECT_EQ(app.GetCommandManager()->RunTextEditDialog(text), platform::kIdOk);
        EXPECT_EQ(text, QString::fromUtf8("日本"));
        EXPECT_TRUE(app.GetSystemEnvironment()->GetImeState());
    });
    apptest::RunProgram([](CQK2App& app) {
        EXPECT_TRUE(app.GetSystemEnvironment()->GetImeState()) << "stored with the options";
        // Open at the start; a plain key shows it off; Cancel keeps that too.
        WhenShown([](CTextEditDialog& dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_TRUE(dialog.IsImeOpen());
            EXPECT_FALSE(PrefersLatin(dialog));
            QTest::keyClicks(dialog.GetEdit(), QStringLiteral("abc"));
            QTest::keyClick(dialog.GetEdit(), Qt::Key_Escape);
        });
        QString text;
        EXPECT_EQ(app.GetCommandManager()->RunTextEditDialog(text), platform::kIdCancel);
        EXPECT_FALSE(app.GetSystemEnvironment()->GetImeState());

        // With keeping off the options are left alone.
        SystemEnvironment options = *app.GetSystemEnvironment();
        options.SetImeStateSaveEnabled(false);
        options.SetImeState(true);
        app.ApplySystemEnvironment(options);
        WhenShown([](CTextEditDialog& dialog) {
            EXPECT_FALSE(dialog.IsImeOpen());
            QTest::keyClick(dialog.GetEdit(), Qt::Key_Escape);
        });
        app.GetCommandManager()->RunTextEditDialog(text);
        EXPECT_TRUE(app.GetSystemEnvironment()->GetImeState());
    });
}

}  // namespace
