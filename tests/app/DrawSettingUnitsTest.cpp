// The draw setting dialog run from the program as a user would: the unit
// format chosen there shows at once in the property bar, and in the values
// typed into the command bar afterwards.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "panels/CCommandBar.h"
#include "properties/CFeaturePropertyListCtrl.h"
#include "properties/CPropertyBar.h"
#include "properties/CPropertyListCtrl.h"
#include "properties/PropertyListItem.h"
#include "settings/CDrawSettingDialog.h"
#include "tests/app/AppTestSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using DrawSettingUnits = apptest::ProgramTest;

constexpr platform::CommandId kIdDrawSetting = 34643;
constexpr unsigned kIdLineCommand = 33412;
constexpr int kFeetInchDecimal = 2;

QString RowTexts(const CPropertyListCtrl& list) {
    QStringList texts;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        texts.append(list.GetItem(i)->GetValueText());
    }
    return texts.join(u'|');
}

TEST_F(DrawSettingUnits, TheChosenLengthFormatShowsInThePropertyAndCommandBars) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        CQK2Doc& doc = *apptest::ActiveDocument(app);
        Draw2dDocument& core = *doc.GetDraw2dDocument();
        const RecordId line = apptest::AddLine(doc, 2);
        frame.ShowPropertyBar(true);
        ASSERT_EQ(manager.ApplyPickToSelection(&core, {FeatureLayout(line, -1)}, 0,
                                               TqArrayOfGePnt2d(), 0),
                  1);
        const CPropertyListCtrl& properties = *frame.GetPropertyBar()->GetList();
        const QString before = RowTexts(properties);
        ASSERT_FALSE(before.contains(u'"')) << before.toStdString();

        // The user picks feet and inches with decimals and confirms.
        bool shown = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CDrawSettingDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            chooser.stop();
            shown = true;
            auto* format =
                dialog->findChild<QComboBox*>(QString::number(CDrawSettingDialog::kIdLengthFormat));
            format->setFocus();
            while (format->currentIndex() < kFeetInchDecimal) {
                QTest::keyClick(format, Qt::Key_Down);
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        chooser.start(10);
        EXPECT_TRUE(frame.GetCommandRouter()->RouteCommand(kIdDrawSetting));
        ASSERT_TRUE(shown);
        EXPECT_EQ(core.GetLengthUnitFormatType(), kFeetInchDecimal);
        EXPECT_EQ(NumericTextConversion::GetUnitSettings().lengthUnitFormat, kFeetInchDecimal);
        // The command took the selection; picked again, the line's rows
        // read in the new format.
        EXPECT_EQ(properties.GetItemCount(), 0);
        const auto pickLine = [&] {
            return manager.ApplyPickToSelection(&core, {FeatureLayout(line, -1)}, 0,
                                                TqArrayOfGePnt2d(), 0);
        };
        ASSERT_EQ(pickLine(), 1);
        const QString after = RowTexts(properties);
        EXPECT_TRUE(after.contains(u'"')) << after.toStdString();

        // A point typed for a new line reads back in feet and inches.
        ASSERT_TRUE(manager.StartCommandById(kIdLineCommand));
        manager.SetParameterText(0, QStringLiteral("24,36"), true);
        const CPropertyListCtrl& bar = *frame.GetCommandBar()->GetList();
        const int row = frame.GetCommandBar()->GetParameterRow(0);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(bar.GetItem(row)->GetValueText().contains(QStringLiteral("2'")))
            << bar.GetItem(row)->GetValueText().toStdString();
        manager.CancelAllCommands();

        // One undo step brings the old format back everywhere.
        core.Undo(1);
        ASSERT_EQ(pickLine(), 1);
        EXPECT_EQ(core.GetLengthUnitFormatType(), 0);
        EXPECT_EQ(RowTexts(properties), before);
        NumericTextConversion::ResetUnitSettings();
    });
}

}  // namespace
