// The application's converter settings sheets: the menu commands and the
// conversions open them with their title and page, and only OK takes the
// pages and the show flag over.

#include "app/CQK2App.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "platform/LoadResString.h"
#include "settings/CFileConverterSettingPropertySheet.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ConverterSheets : public apptest::ProgramTest {};

// What the open sheet showed.
struct Shown {
    QString title;
    // Stays at -1 when no sheet was seen, which no real page index can match.
    int page = -1;
    QStringList tabs;
    bool checked = false;
};

// Once the next sheet opens: records it, runs act on it, then presses the
// button unless act closed it.
void OnNextSheet(Shown& shown, QDialogButtonBox::StandardButton press,
                 const std::function<void(CFileConverterSettingPropertySheet&)>& act = {}) {
    // Call this before the code that opens the sheet: the sheet blocks its caller, and the timer
    // fires inside the sheet's own event loop. The button and act are copied because OnNextSheet
    // has returned by then, whereas shown is a reference and must outlive the sheet.
    QTimer::singleShot(0, [&shown, press, act] {
        auto* sheet =
            qobject_cast<CFileConverterSettingPropertySheet*>(QApplication::activeModalWidget());
        // A failed assertion here leaves only the timer callback, not the test that set it.
        ASSERT_NE(sheet, nullptr);
        shown.title = sheet->windowTitle();
        shown.page = sheet->GetTabControl()->currentIndex();
        for (int i = 0; i < sheet->GetTabControl()->count(); ++i) {
            // Tabs are appended, so a Shown used again without a reset still holds those of the
            // earlier sheet.
            shown.tabs.append(sheet->GetTabControl()->tabText(i));
        }
        // Controls are found by their number as object name; 2395 is the checkbox behind the show
        // flag. It is read before act runs, so checked tells how the sheet opened.
        shown.checked = sheet->findChild<QCheckBox*>(QStringLiteral("2395"))->isChecked();
        if (act) {
            act(*sheet);
        }
        if (sheet->isVisible()) {
            // The click ends the sheet, and only then does the call that opened it go on.
            sheet->findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))->button(press)->click();
        }
    });
}

TEST_F(ConverterSheets, MenuCommandsOpenEachSheetOnItsFirstPageUnderItsTitleAlone) {
    apptest::RunProgram([](CQK2App& app) {
        struct Case {
            unsigned command;
            unsigned title;
            QStringList tabs;
        };
        const Case cases[] = {
            {33213, 10039, {LoadResString(12800), LoadResString(12801)}},
            {33214, 10040, {LoadResString(12802)}},
            {33218, 11548, {LoadResString(12803)}},
        };
        // Each sheet is cancelled, so one case leaves no settings behind for the next.
        for (const Case& c : cases) {
            Shown shown;
            OnNextSheet(shown, QDialogButtonBox::Cancel);
            EXPECT_TRUE(app.OnCommand(c.command));
            EXPECT_EQ(shown.title, LoadResString(c.title)) << c.command;
            // If the title string could not be loaded, both sides of the comparison above might be
            // empty and still agree, so this check is needed as well.
            EXPECT_FALSE(shown.title.isEmpty());
            EXPECT_EQ(shown.page, 0) << c.command;
            EXPECT_EQ(shown.tabs, c.tabs) << c.command;
        }
    });
}

TEST_F(ConverterSheets, ExportOpensTheWritePageAndOkTakesThePagesAndTheFlagOver) {
    apptest::RunProgram([](CQK2App& app) {
        // A setting of the test's own, separate from the application's, shows that the sheet works
        // on the object it is given.
        ACadConvSetting setting;
        setting.ResolveDimensionWrite = 0;
        app.SetDxfShowSettingsFlag(1);

        // Cancel changes nothing, whatever the user did.
        Shown shown;
        OnNextSheet(shown, QDialogButtonBox::Cancel, [](CFileConverterSettingPropertySheet& s) {
            // 2332 is the checkbox for ResolveDimensionWrite. Both clicks here must be lost, and
            // the same clicks with OK further down must take effect.
            s.findChild<QCheckBox*>(QStringLiteral("2332"))->click();
            s.findChild<QCheckBox*>(QStringLiteral("2395"))->click();
        });
        EXPECT_FALSE(app.ShowConverterSettingsDxf(QStringLiteral("[plan.dxf]"), 2, &setting));
        EXPECT_EQ(shown.title, LoadResString(10039) + QStringLiteral(" [plan.dxf]"));
        // The second argument chooses the page: 2 opens index 1 for writing, 1 opens index 0 for
        // reading.
        EXPECT_EQ(shown.page, 1);
        EXPECT_TRUE(shown.checked);
        EXPECT_EQ(setting.ResolveDimensionWrite, 0);
        EXPECT_EQ(app.GetDxfShowSettingsFlag(), 1);

        // The import opens the read page.
        shown = Shown();
        OnNextSheet(shown, QDialogButtonBox::Cancel);
        EXPECT_FALSE(app.ShowConverterSettingsDxf(QStringLiteral("[plan.dxf]"), 1, &setting));
        EXPECT_EQ(shown.page, 0);

        shown = Shown();
        OnNextSheet(shown, QDialogButtonBox::Ok, [](CFileConverterSettingPropertySheet& s) {
            s.findChild<QCheckBox*>(QStringLiteral("2332"))->click();
            s.findChild<QCheckBox*>(QStringLiteral("2395"))->click();
        });
        EXPECT_TRUE(app.ShowConverterSettingsDxf(QString(), 2, &setting));
        // The setting began at 0 and the flag at 1. One click on each checkbox turns them round,
        // so OK leaves 1 and 0.
        EXPECT_EQ(setting.ResolveDimensionWrite, 1);
        EXPECT_EQ(app.GetDxfShowSettingsFlag(), 0) << "no sheet at the next conversion";

        // The application's own objects when none is given.
        SXFSetting* sxf = app.GetSxfSetting();
        // Starting from 0 makes the result certain: one click on 2374 must give 1.
        sxf->ResolveLeadWrite = 0;
        // A cleared flag does not stop the sheet from opening when it is asked for directly. The
        // box starts unchecked, and the click sets the flag to 1.
        app.SetSxfShowSettingsFlag(0);
        OnNextSheet(shown, QDialogButtonBox::Ok, [](CFileConverterSettingPropertySheet& s) {
            s.findChild<QCheckBox*>(QStringLiteral("2374"))->click();
            s.findChild<QCheckBox*>(QStringLiteral("2395"))->click();
        });
        EXPECT_TRUE(app.ShowConverterSettingsSxf(QString(), 0, nullptr));
        EXPECT_EQ(sxf->ResolveLeadWrite, 1);
        EXPECT_EQ(app.GetSxfShowSettingsFlag(), 1);

        PdfSetting* pdf = app.GetPdfSetting();
        pdf->MarkerPrintable = 0;
        OnNextSheet(shown, QDialogButtonBox::Ok, [](CFileConverterSettingPropertySheet& s) {
            s.findChild<QCheckBox*>(QStringLiteral("1030"))->click();
        });
        // With no setting passed, the change has to arrive in the object that GetPdfSetting
        // returned.
        EXPECT_TRUE(app.ShowConverterSettingsPdf(QStringLiteral("[plan.pdf]"), 0, nullptr));
        EXPECT_EQ(shown.title, LoadResString(11548) + QStringLiteral(" [plan.pdf]"));
        EXPECT_EQ(pdf->MarkerPrintable, 1);
        // 2395 was not clicked this time, so OK takes the box over as it opened and the flag is 1.
        EXPECT_EQ(app.GetPdfShowSettingsFlag(), 1);
    });
}

}  // namespace
