/*
 * Drives CQK2FileDialog with simulated keys and clicks and checks what it hands back: the chosen
 * type bit, the paths, the name it shows, the replace question and the remembered view mode. A
 * test sets folder and filter first, then calls RunDialog, which blocks while its act works inside
 * the dialog's own event loop. Acts copy what they see into locals of the test, since most checks
 * come after the run. The view mode is static in the dialog class, so it outlives each dialog and
 * the fixture resets it before every test.
 */
#include "app/CQK2FileDialog.h"
#include "platform/LanguageLibrary.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

using platform::MessageBoxRequest;
using platform::ScopedMessageBoxHook;

namespace {

using DialogAct = std::function<void(CQK2FileDialog&)>;

// The lookup uses the object name that Qt's own file dialog gives this child, so it depends on
// Qt's widgets being used instead of a native dialog. findChild gives null when nothing matches.
QLineEdit* NameBox(CQK2FileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QComboBox* TypeBox(CQK2FileDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

QStringList TypeNames(CQK2FileDialog& dialog) {
    QStringList names;
    QComboBox* box = TypeBox(dialog);
    // The null check sits in the loop condition, so a dialog without a type box gives an empty
    // list instead of a crash.
    for (int i = 0; box != nullptr && i < box->count(); ++i) {
        names.append(box->itemText(i));
    }
    return names;
}

// Types a name into the name box and presses Enter, as the user would.
void EnterName(CQK2FileDialog& dialog, const QString& name) {
    QLineEdit* edit = NameBox(dialog);
    // A failed ASSERT returns from this helper only; the calling act carries on with its next
    // statement. The macro also needs a function returning void.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // setText replaces the whole content, so a proposed name cannot mix with the typed one.
    edit->setText(name);
    // keyClick returns only after the key has been handled, so callers can read the name box or
    // the dialog's visibility on the very next line.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Picks the type entry whose text ends with patterns (e.g. "(*.dwg)") with the keyboard.
void ChooseType(CQK2FileDialog& dialog, const QString& patterns) {
    QComboBox* box = TypeBox(dialog);
    ASSERT_NE(box, nullptr);
    // indexOf accepts only a match of the whole entry, hence the leading ".*". The patterns are
    // escaped because parentheses, dots and stars are regex syntax. "(*.dwg)" finds an entry
    // ending in exactly that, but not "DWG/DXF file (*.dwg *.dxf)".
    const int index = TypeNames(dialog).indexOf(QRegularExpression(
        QStringLiteral(".*") + QRegularExpression::escape(patterns) + QStringLiteral("$")));
    ASSERT_GE(index, 0) << patterns;
    box->setFocus();
    // Home goes to entry 0 and each Down moves one further, so index 2 takes two presses. Keys
    // make the combo box emit its activated signal, which setCurrentIndex alone does not. The
    // entries passed on the way are chosen in turn too.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
    ASSERT_EQ(box->currentIndex(), index);
}

// Runs the dialog, acting in it once it is on screen. A dialog the act leaves open is
// cancelled, so that a failing test cannot hang.
int RunDialog(CQK2FileDialog& dialog, const DialogAct& act) {
    // The timer is queued before DoModal blocks and can fire only once the dialog's event loop
    // runs. Passing the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        EXPECT_TRUE(dialog.isVisible());
        act(dialog);
        // An act that confirmed the dialog has already hidden it, and its result must stand. This
        // also runs when an ASSERT ends the act early, because that returns from the act alone.
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
    return dialog.DoModal();
}

// Answers given in turn; yes once they run out.
struct BoxRecorder : platform::MessageBoxRecorder {
    BoxRecorder() : platform::MessageBoxRecorder(platform::kIdYes) {}
};

class FileDialog : public EnglishLanguageSuite {
protected:
    void SetUp() override {
        m_folder = testsupport::MakeScratchDir(QStringLiteral("filedialog"));
        // Without this reset a test would start with whatever view mode the previous one left in
        // the static setting.
        CQK2FileDialog::SetViewMode(CQK2FileDialog::kViewModeList);
    }

    QString PathOf(const QString& name) const { return QDir(m_folder).filePath(name); }

    // Creates the file, or truncates an existing one, and leaves one byte in it. The QFile
    // destructor closes it, so the file is complete when the helper returns.
    void Touch(const QString& name) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write("x");
    }

    // Builds a save dialog on the scratch folder with the given type preselected. The bit has to
    // belong to one entry of the set below, otherwise the first entry stays current.
    std::unique_ptr<CQK2FileDialog> SaveDialog(std::uint32_t bit) const {
        auto dialog = std::make_unique<CQK2FileDialog>(false, nullptr);
        dialog->SetInitialFolder(m_folder);
        dialog->SetFilter(CQK2FileDialog::kFilterSetDocumentSaveAs |
                          CQK2FileDialog::kFilterAllFiles);
        // The selection follows SetFilter because it picks from the entries which that call puts
        // in the list.
        dialog->SelectFilter(bit);
        return dialog;
    }

    QString m_folder;
};

}  // namespace

TEST_F(FileDialog, ListsTheTypesInTheFixedOrderAndTheBitFollowsTheChosenEntry) {
    const QStringList expected = {
        QStringLiteral(
            "Talwick CAD drawing and template, all versions (*.vmcd *.vmct *.qkc *.qk2 *.qkt)"),
        QStringLiteral("DWG/DXF file (*.dwg *.dxf)"),
        QStringLiteral("Jw_cad file (*.jwc *.jww)"),
        QStringLiteral("SXF file (*.sfc *.p21)"),
        QStringLiteral("All files (*)"),
    };
    // Runs parallel to expected: entry i of the list must report bits[i]. Choosing "(*.dwg *.dxf)"
    // at index 1, for example, must give 0x100.
    const std::uint32_t bits[] = {0x40, 0x100, 0x800, 0x8000, 0x1};
    for (int i = 0; i < expected.size(); ++i) {
        // A fresh dialog for each entry makes every round start from the first type, so no choice
        // carries over.
        CQK2FileDialog dialog(true, nullptr);
        dialog.SetInitialFolder(m_folder);
        // Bits of no entry change nothing.
        dialog.SetFilter(CQK2FileDialog::kFilterSetFileOpen | 0x40000000u | 0x01000000u);
        EXPECT_EQ(dialog.GetCurrentFilterBit(), 0x40u) << "the first entry before the run";
        QStringList shown;
        QString title;
        EXPECT_EQ(RunDialog(dialog,
                            [&](CQK2FileDialog& d) {
                                shown = TypeNames(d);
                                title = d.windowTitle();
                                // Cuts the entry text from its last parenthesis, so index 2 passes
                                // "(*.jwc *.jww)" to ChooseType. The act confirms nothing, so
                                // RunDialog cancels and the expected result is 0.
                                ChooseType(d, expected[i].mid(expected[i].lastIndexOf('(')));
                            }),
                  0);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(title, QStringLiteral("Open"));
        // The bit follows the type box even when the dialog is cancelled, so callers can read the
        // last choice after either result.
        EXPECT_EQ(dialog.GetCurrentFilterBit(), bits[i]) << "after Cancel, entry " << i;
    }
    CQK2FileDialog save(false, nullptr);
    QString title;
    RunDialog(save, [&](CQK2FileDialog& d) { title = d.windowTitle(); });
    EXPECT_EQ(title, QStringLiteral("Save As"));
}

TEST_F(FileDialog, SelectFilterPreselectsOnlyAnEntryOfExactlyThatBit) {
    struct Case {
        std::uint32_t bit;
        std::uint32_t current;
        int index;
    };
    // A bit that is refused leaves the first entry, 0x40 at index 0. 0x8941 is the sum of 0x40,
    // 0x100, 0x800, 0x8000 and 0x1: each part has an entry, but the combination has none.
    const Case cases[] = {
        {0x800, 0x800, 2},
        {0x200, 0x40, 0},   // no DXF entry in the open set
        {0x8941, 0x40, 0},  // several bits are no entry
        {0x0, 0x40, 0},
    };
    for (const Case& c : cases) {
        CQK2FileDialog dialog(true, nullptr);
        dialog.SetInitialFolder(m_folder);
        dialog.SetFilter(CQK2FileDialog::kFilterSetFileOpen);
        dialog.SelectFilter(c.bit);
        EXPECT_EQ(dialog.GetCurrentFilterBit(), c.current) << std::hex << c.bit;
        int index = -1;
        // Reads the visible type box, since the reported bit and the entry the user sees must
        // agree. The bit is checked again afterwards because merely showing the dialog must not
        // change it.
        RunDialog(dialog, [&](CQK2FileDialog& d) { index = TypeBox(d)->currentIndex(); });
        EXPECT_EQ(index, c.index) << std::hex << c.bit;
        EXPECT_EQ(dialog.GetCurrentFilterBit(), c.current) << std::hex << c.bit;
    }
}

TEST_F(FileDialog, SavingGivesTheNameTheExtensionOfTheChosenType) {
    struct Case {
        const char* typed;
        std::uint32_t bit;
        const char* saved;
        // The type saved as, when not the one chosen.
        std::uint32_t savedBit = 0;
    };
    // An extension counts only when a type in the list owns it, ignoring case. So "plan.txt" saved
    // as DXF becomes "plan.txt.dxf", while "PLAN.DXF" stays as typed. When the chosen type already
    // uses the typed extension, as with "plan.vmcd", that type is kept.
    const Case cases[] = {
        {"plan", CQK2FileDialog::kFilterDxf, "plan.dxf"},
        // The extension of another type of the list saves as that type.
        {"plan.dxf", CQK2FileDialog::kFilterDocument, "plan.dxf", CQK2FileDialog::kFilterDxf},
        {"Plan.PDF", CQK2FileDialog::kFilterDxf, "Plan.PDF", CQK2FileDialog::kFilterPdf},
        {"plan.txt", CQK2FileDialog::kFilterDxf, "plan.txt.dxf"},
        {"PLAN.DXF", CQK2FileDialog::kFilterDxf, "PLAN.DXF"},
        {"plan.vmcd", CQK2FileDialog::kFilterDocument310, "plan.vmcd"},
        // A type without an extension of its own adds nothing, not even a bare dot.
        {"plan.txt", CQK2FileDialog::kFilterAllFiles, "plan.txt"},
        {"plan", CQK2FileDialog::kFilterAllFiles, "plan"},
    };
    BoxRecorder boxes;
    for (const Case& c : cases) {
        auto dialog = SaveDialog(c.bit);
        QString nameBox;
        // An ASSERT is used here because GetPathName(0) below would throw if the dialog had not
        // been confirmed.
        ASSERT_EQ(RunDialog(*dialog,
                            [&](CQK2FileDialog& d) {
                                EnterName(d, QString::fromLatin1(c.typed));
                                // The dialog has already accepted the name at this point, but its
                                // widgets still exist, so the box can be read for the completed
                                // name.
                                nameBox = NameBox(d)->text();
                            }),
                  1)
            << c.typed;
        ASSERT_EQ(dialog->GetPathCount(), 1);
        EXPECT_EQ(dialog->GetPathName(0), PathOf(QString::fromLatin1(c.saved))) << c.typed;
        EXPECT_EQ(nameBox, QString::fromLatin1(c.saved)) << "the name box shows the name saved";
        EXPECT_EQ(dialog->GetCurrentFilterBit(), c.savedBit != 0 ? c.savedBit : c.bit) << c.typed;
    }
    // "plan.dxf" is the result of more than one case and still raises no question: the dialog only
    // returns a path and does not create the file.
    EXPECT_TRUE(boxes.boxes.isEmpty()) << "no file existed, so nothing was asked";
}

TEST_F(FileDialog, ProposesTheDefaultNameAsGiven) {
    struct Case {
        QString name;
        QString shown;
    };
    // This is the longest name accepted, one character below kMaxPath. A name of kMaxPath
    // characters is dropped entirely, leaving the box empty instead of showing a shortened name.
    const QString longest = QString(CQK2FileDialog::kMaxPath - 1, QLatin1Char('n'));
    const Case cases[] = {
        // The preselected type does not rewrite the proposed name.
        {QStringLiteral("plan.vmcd"), QStringLiteral("plan.vmcd")},
        {longest, longest},
        {QString(CQK2FileDialog::kMaxPath, QLatin1Char('n')), QString()},
    };
    for (const Case& c : cases) {
        auto dialog = SaveDialog(CQK2FileDialog::kFilterDxf);
        dialog->SetDefaultFileName(c.name);
        QString shown;
        RunDialog(*dialog, [&](CQK2FileDialog& d) { shown = NameBox(d)->text(); });
        EXPECT_EQ(shown, c.shown) << c.name.size() << " characters";
    }
}

TEST_F(FileDialog, ChangingTheTypeWhileSavingChangesTheNamesExtension) {
    struct Case {
        const char* typed;
        const char* patterns;
        std::uint32_t bit;
        const char* shown;
        const char* saved;
    };
    // A type change swaps a known extension and keeps the stem's case, so "PLAN.DXF" becomes
    // "PLAN.dwg". A bare "plan" stays bare in the box and gains ".dwg" only on Enter. All files
    // has no extension to offer, so ".dxf" is simply removed.
    const Case cases[] = {
        {"plan.dxf", "(*.dwg)", CQK2FileDialog::kFilterDwg, "plan.dwg", "plan.dwg"},
        {"PLAN.DXF", "(*.dwg)", CQK2FileDialog::kFilterDwg, "PLAN.dwg", "PLAN.dwg"},
        {"plan", "(*.dwg)", CQK2FileDialog::kFilterDwg, "plan", "plan.dwg"},
        {"plan.dxf", "(*)", CQK2FileDialog::kFilterAllFiles, "plan", "plan"},
    };
    for (const Case& c : cases) {
        auto dialog = SaveDialog(CQK2FileDialog::kFilterDxf);
        QString shown;
        ASSERT_EQ(RunDialog(*dialog,
                            [&](CQK2FileDialog& d) {
                                // The name is set without Enter, so the dialog is still open when
                                // the type changes. Enter follows only after the changed name has
                                // been captured.
                                NameBox(d)->setText(QString::fromLatin1(c.typed));
                                ChooseType(d, QString::fromLatin1(c.patterns));
                                shown = NameBox(d)->text();
                                QTest::keyClick(NameBox(d), Qt::Key_Return);
                            }),
                  1)
            << c.typed;
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.typed << " " << c.patterns;
        EXPECT_EQ(dialog->GetCurrentFilterBit(), c.bit) << c.typed;
        EXPECT_EQ(dialog->GetPathName(0), PathOf(QString::fromLatin1(c.saved))) << c.typed;
    }

    // An open dialog follows the type but leaves the name alone.
    Touch(QStringLiteral("plan.dxf"));
    CQK2FileDialog open(true, nullptr);
    open.SetInitialFolder(m_folder);
    // The combined DWG/DXF entry is in the list as well, so the test also depends on ChooseType
    // telling "(*.dwg)" from "(*.dwg *.dxf)".
    open.SetFilter(CQK2FileDialog::kFilterDwgDxf | CQK2FileDialog::kFilterDwg |
                   CQK2FileDialog::kFilterDxf);
    QString shown;
    EXPECT_EQ(RunDialog(open,
                        [&](CQK2FileDialog& d) {
                            NameBox(d)->setText(QStringLiteral("plan.dxf"));
                            ChooseType(d, QStringLiteral("(*.dwg)"));
                            shown = NameBox(d)->text();
                        }),
              0);
    EXPECT_EQ(shown, QStringLiteral("plan.dxf"));
    EXPECT_EQ(open.GetCurrentFilterBit(), CQK2FileDialog::kFilterDwg);
}

TEST_F(FileDialog, ReplacingAFileIsAskedOnceForEachOk) {
    Touch(QStringLiteral("plan.dxf"));
    BoxRecorder boxes;
    // No comes first, so the first Enter must leave the dialog open; Yes then lets the second
    // Enter finish it.
    boxes.answers = {platform::kIdNo, platform::kIdYes};
    auto dialog = SaveDialog(CQK2FileDialog::kFilterDxf);
    bool openAfterNo = false;
    int asksAfterNo = 0;
    QString nameAfterNo;
    EXPECT_EQ(RunDialog(*dialog,
                        [&](CQK2FileDialog& d) {
                            EnterName(d, QStringLiteral("plan"));
                            openAfterNo = d.isVisible();
                            asksAfterNo = static_cast<int>(boxes.boxes.size());
                            // The extension is written into the box before the question is asked
                            // and stays there after No, so "plan" now reads "plan.dxf".
                            nameAfterNo = NameBox(d)->text();
                            // Pressing Enter again without retyping must ask again: an earlier No
                            // is not remembered, and the total comes to two questions.
                            QTest::keyClick(NameBox(d), Qt::Key_Return);
                        }),
              1);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(asksAfterNo, 1);
    EXPECT_EQ(nameAfterNo, QStringLiteral("plan.dxf"));
    ASSERT_EQ(boxes.boxes.size(), 2);
    const MessageBoxRequest& asked = boxes.boxes.first();
    EXPECT_EQ(asked.text, QStringLiteral("plan.dxf already exists.\nDo you want to replace it?"));
    EXPECT_EQ(asked.Icon(), platform::mb::kIconWarning);
    EXPECT_EQ(asked.Buttons(), platform::mb::kYesNo);
    EXPECT_EQ(dialog->GetPathName(0), PathOf(QStringLiteral("plan.dxf")));
}

TEST_F(FileDialog, PathsAreThereOnlyAfterOkAndOtherIndexesThrow) {
    Touch(QStringLiteral("a.vmcd"));
    CQK2FileDialog dialog(true, nullptr);
    dialog.SetInitialFolder(m_folder);
    dialog.SetFilter(CQK2FileDialog::kFilterDocument);
    EXPECT_EQ(dialog.GetPathCount(), 0);
    // With no paths even index 0 is out of range, so callers must check GetPathCount or the result
    // of DoModal first.
    EXPECT_THROW(dialog.GetPathName(0), std::out_of_range);

    ASSERT_EQ(RunDialog(dialog, [](CQK2FileDialog& d) { EnterName(d, QStringLiteral("a.vmcd")); }),
              1);
    ASSERT_EQ(dialog.GetPathCount(), 1);
    EXPECT_EQ(dialog.GetPathName(0), PathOf(QStringLiteral("a.vmcd")));
    EXPECT_FALSE(dialog.GetReadOnly());
    EXPECT_THROW(dialog.GetPathName(1), std::out_of_range);
    EXPECT_THROW(dialog.GetPathName(-1), std::out_of_range);

    // The same dialog is run again and cancelled, which must clear the path left by the successful
    // first run.
    EXPECT_EQ(RunDialog(dialog, [](CQK2FileDialog&) {}), 0);
    EXPECT_EQ(dialog.GetPathCount(), 0) << "Cancel leaves no paths";
}

TEST_F(FileDialog, OpenDialogHandsBackTheChosenFiles) {
    // Both "plan" and "plan.vmcd" exist, so typing "plan" is ambiguous on purpose; "notes" exists
    // only without an extension.
    for (const char* name : {"a.vmcd", "b.vmcd", "c.vmcd", "plan.vmcd", "plan", "notes"}) {
        Touch(QString::fromLatin1(name));
    }
    CQK2FileDialog multiple(true, nullptr);
    multiple.SetInitialFolder(m_folder);
    multiple.SetFilter(CQK2FileDialog::kFilterDocument);
    multiple.SetMultiSelect(true);
    ASSERT_EQ(
        RunDialog(multiple,
                  [](CQK2FileDialog& d) { EnterName(d, QStringLiteral("\"c.vmcd\" \"a.vmcd\"")); }),
        1);
    EXPECT_EQ(multiple.GetPathCount(), 2);
    EXPECT_EQ(multiple.GetPathName(0), PathOf(QStringLiteral("c.vmcd")));
    EXPECT_EQ(multiple.GetPathName(1), PathOf(QStringLiteral("a.vmcd")));

    // A name without extension means the file of the chosen type when there is one; otherwise
    // it is the file of that very name that was chosen.
    struct Case {
        const char* typed;
        const char* opened;
    };
    for (const Case& c : {Case{"plan", "plan.vmcd"}, Case{"notes", "notes"}}) {
        CQK2FileDialog single(true, nullptr);
        single.SetInitialFolder(m_folder);
        single.SetFilter(CQK2FileDialog::kFilterDocument);
        ASSERT_EQ(RunDialog(single,
                            [&](CQK2FileDialog& d) { EnterName(d, QString::fromLatin1(c.typed)); }),
                  1)
            << c.typed;
        ASSERT_EQ(single.GetPathCount(), 1);
        EXPECT_EQ(single.GetPathName(0), PathOf(QString::fromLatin1(c.opened))) << c.typed;
    }

    // An open dialog takes existing files only: Qt's own box says so, and the dialog stays.
    CQK2FileDialog missing(true, nullptr);
    missing.SetInitialFolder(m_folder);
    missing.SetFilter(CQK2FileDialog::kFilterDocument);
    QString warning;
    bool stayed = false;
    EXPECT_EQ(RunDialog(missing,
                        [&](CQK2FileDialog& d) {
                            // Has to be queued before EnterName, because the warning box runs its
                            // own event loop inside that key press and would block there. The
                            // timer fires in that inner loop, notes the text and closes the box.
                            QTimer::singleShot(0, &d, [&warning] {
                                // The cast gives null if some other widget is modal, for instance
                                // the file dialog itself when no warning appeared. The text then
                                // stays empty and the check below fails.
                                if (auto* box = qobject_cast<QMessageBox*>(
                                        QApplication::activeModalWidget())) {
                                    warning = box->text();
                                    box->close();
                                }
                            });
                            EnterName(d, QStringLiteral("none.vmcd"));
                            stayed = d.isVisible();
                        }),
              0);
    EXPECT_TRUE(warning.contains(QStringLiteral("none.vmcd"))) << warning;
    EXPECT_TRUE(stayed);
    EXPECT_EQ(missing.GetPathCount(), 0);
}

TEST_F(FileDialog, RemembersTheViewModeOfDocumentAndImageListsOnly) {
    struct Case {
        bool open;
        std::uint32_t bit;
        bool applied;
    };
    const Case cases[] = {
        {true, CQK2FileDialog::kFilterDocument, true},
        {true, CQK2FileDialog::kFilterNativeDocuments, true},
        {true, CQK2FileDialog::kFilterImages, true},
        {true, CQK2FileDialog::kFilterDwgDxf, false},
        {true, CQK2FileDialog::kFilterTemplate, false},
        {false, CQK2FileDialog::kFilterDocument, false},
    };
    QDir(m_folder).mkdir(QStringLiteral("sub"));
    for (const Case& c : cases) {
        // The stored mode is Detail while the dialog is set to List further down, so seeing Detail
        // on screen proves that the stored mode was applied.
        CQK2FileDialog::SetViewMode(CQK2FileDialog::kViewModeDetail);
        CQK2FileDialog dialog(c.open, nullptr);
        dialog.SetInitialFolder(m_folder);
        // Sets the low 21 bits, so one broad type list serves every case and SelectFilter alone
        // decides which entry is current.
        dialog.SetFilter(0x1FFFFF);
        dialog.SelectFilter(c.bit);
        dialog.setViewMode(QFileDialog::List);
        QFileDialog::ViewMode shown = QFileDialog::List;
        QFileDialog::ViewMode afterFolders = QFileDialog::List;
        RunDialog(dialog, [&](CQK2FileDialog& d) {
            shown = d.viewMode();
            // The user switches to the other mode and enters a folder: the mode is applied
            // once a run, and only a dialog that got it remembers the user's.
            auto* listButton = d.findChild<QToolButton*>(QStringLiteral("listModeButton"));
            auto* detailButton = d.findChild<QToolButton*>(QStringLiteral("detailModeButton"));
            ASSERT_NE(listButton, nullptr);
            ASSERT_NE(detailButton, nullptr);
            // Clicks the button of the mode not shown. In an applied case that means Detail is on
            // screen, the list button is clicked, and the list mode must be the one remembered.
            QTest::mouseClick(shown == QFileDialog::Detail ? listButton : detailButton,
                              Qt::LeftButton);
            // Entering a folder's name moves into it and leaves the dialog open, unlike entering a
            // file's name.
            EnterName(d, QStringLiteral("sub"));
            EXPECT_EQ(d.directory().dirName(), QStringLiteral("sub"));
            auto* up = d.findChild<QToolButton*>(QStringLiteral("toParentButton"));
            ASSERT_NE(up, nullptr);
            QTest::mouseClick(up, Qt::LeftButton);
            EXPECT_EQ(d.directory(), QDir(m_folder));
            afterFolders = d.viewMode();
        });
        EXPECT_EQ(shown, c.applied ? QFileDialog::Detail : QFileDialog::List)
            << std::hex << c.bit << " open " << c.open;
        // After going into the folder and back, the user's mode must still be in force; applying
        // the stored mode again on a folder change would undo the click.
        EXPECT_NE(afterFolders, shown) << std::hex << c.bit << " open " << c.open;
        EXPECT_EQ(CQK2FileDialog::GetViewMode(),
                  c.applied ? CQK2FileDialog::kViewModeList : CQK2FileDialog::kViewModeDetail)
            << std::hex << c.bit << " open " << c.open;
    }

    // Ids stored by the Windows program: its two details views, or any other view as a list.
    struct Stored {
        int mode;
        QFileDialog::ViewMode shown;
    };
    for (const Stored& s : {Stored{28716, QFileDialog::Detail}, Stored{28750, QFileDialog::List},
                            Stored{CQK2FileDialog::kViewModeList, QFileDialog::List}}) {
        CQK2FileDialog::SetViewMode(s.mode);
        CQK2FileDialog::SetViewMode(0);
        EXPECT_EQ(CQK2FileDialog::GetViewMode(), s.mode) << "0 is ignored";
        CQK2FileDialog dialog(true, nullptr);
        dialog.SetInitialFolder(m_folder);
        dialog.SetFilter(CQK2FileDialog::kFilterDocument);
        // Starts the dialog in the opposite view, so the expected one can appear only if the
        // stored id was applied during the run.
        dialog.setViewMode(s.shown == QFileDialog::List ? QFileDialog::Detail : QFileDialog::List);
        QFileDialog::ViewMode shown = QFileDialog::List;
        RunDialog(dialog, [&](CQK2FileDialog& d) { shown = d.viewMode(); });
        EXPECT_EQ(shown, s.shown) << s.mode;
    }
}

TEST_F(FileDialog, IsCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(60, 40, 700, 520);
    owner.show();
    CQK2FileDialog dialog(true, &owner);
    dialog.SetInitialFolder(m_folder);
    dialog.resize(420, 300);
    QPoint centre;
    // The position is read while the dialog is on screen, since centring has to be judged on the
    // window as shown, frame included.
    RunDialog(dialog, [&](CQK2FileDialog& d) { centre = d.frameGeometry().center(); });
    // manhattanLength adds the horizontal and vertical distances, so being one pixel off in both
    // directions gives 2 and still passes. That leaves room for rounding when sizes are halved.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2)
        << centre.x() << "," << centre.y();
}
