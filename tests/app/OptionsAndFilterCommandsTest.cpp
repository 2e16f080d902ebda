// The options and selection filter commands in the running program: each
// option changed in the dialog acts at once, constants typed in their
// dialog are read by numeric input, and the filter sheet restricts the next
// pick until its switch turns it off.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/view/Draw2dView.h"
#include "panels/CLayerTreeCtrl.h"
#include "platform/CommandRouter.h"
#include "settings/CAddInManagerDialog.h"
#include "settings/CConstValueSettingDialog.h"
#include "settings/CCursorOptionsPage.h"
#include "settings/CFeatureSelectionAttributePropertyPage.h"
#include "settings/CFeatureSelectionLayerPropertyPage.h"
#include "settings/CFeatureSelectionPropertySheet.h"
#include "settings/CFileSaveOptionsPage.h"
#include "settings/CInputOptionsPage.h"
#include "settings/COptionsTreeDialog.h"
#include "settings/CSelectionOptionsPage.h"
#include "settings/CSnapOptionsPage.h"
#include "settings/OptionsStartPage.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Opens modal dialogs through their command numbers, fills them in as a user would and checks the
// effect on the running program. A test first arms OnNextDialog with a script, then routes the
// command, then waits until the script has run or its effect shows; the commands and the scripts
// meet in the event loop. The filter test draws four features, clicks each of them under one
// filter after another and compares the set that could be picked.
class OptionsAndFilterCommandsTest : public apptest::ProgramTest {};

// Runs fill on the next modal dialog of that class while the command that
// opened it waits.
template <class Dialog>
void OnNextDialog(std::function<void(Dialog&)> fill) {
    // Call this before the command that opens the dialog. The timer is on the heap because this
    // function returns long before the dialog comes. Anything the script captures by reference
    // must live until it has run, so callers wait for that before leaving the scope.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            // The timer stops before fill, since fill may open a further dialog whose loop would
            // let it tick again and run the script twice. It is inside its own signal here, so it
            // is deleted later, when control is back in the event loop.
            timer->stop();
            timer->deleteLater();
            fill(*dialog);
        }
    });
    timer->start(5);
}

// Controls carry their number in decimal as object name. The search goes through all levels below
// parent and gives null if no child of that class has the name.
template <class Control>
Control* Child(const QWidget* parent, int id) {
    return parent->findChild<Control*>(QString::number(id));
}

TEST_F(OptionsAndFilterCommandsTest, OptionsChangedInTheDialogActAtOnce) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CommandManager& manager = *app.GetCommandManager();
        // The start page is a global that outlives a dialog. Setting it to 0 makes the later check
        // for the input page show that this dialog changed it.
        OptionsStartPage = 0;
        OnNextDialog<COptionsTreeDialog>([](COptionsTreeDialog& dialog) {
            dialog.SelectPage(dialog.GetCursorPage());
            Child<QSlider>(dialog.GetCursorPage(), CCursorOptionsPage::kIdSnapBoxSize)
                ->setValue(12);
            dialog.SelectPage(dialog.GetSnapPage());
            // Toggles the snap kind with index 1, which is on at the start; the check on 0x2 below
            // relies on that.
            Child<QCheckBox>(dialog.GetSnapPage(), CSnapOptionsPage::GetKindCheckBoxId(1))->click();
            dialog.SelectPage(dialog.GetSelectionPage());
            // The second shape button, which the input options report as mode 2: the buttons count
            // from 0, the modes from 1.
            Child<QRadioButton>(dialog.GetSelectionPage(), CSelectionOptionsPage::kIdShapeFirst + 1)
                ->click();
            dialog.SelectPage(dialog.GetFileSavePage());
            Child<QLineEdit>(dialog.GetFileSavePage(), CFileSaveOptionsPage::kIdAutoRecoverTime)
                ->setText(QStringLiteral("25"));
            dialog.SelectPage(dialog.GetInputPage());
            // The script for the inner dialog is armed from within the outer one, ahead of the
            // click that opens it. The click comes back when the constants dialog has closed, and
            // then the options dialog is accepted.
            OnNextDialog<CConstValueSettingDialog>([](CConstValueSettingDialog& constants) {
                Child<QLineEdit>(&constants, CConstValueSettingDialog::kIdName)->setText("x");
                Child<QLineEdit>(&constants, CConstValueSettingDialog::kIdValue)->setText("2.5");
                // The Set button enters the typed pair; it is pressed before accept closes the
                // dialog.
                Child<QPushButton>(&constants, CConstValueSettingDialog::kIdSet)->click();
                constants.accept();
            });
            Child<QPushButton>(dialog.GetInputPage(), CInputOptionsPage::kIdConstants)->click();
            dialog.accept();
        });
        // Copied before the command runs, because the dialog changes the option in place.
        const quint32 kindsBefore = manager.GetInputOptions().snapType;
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34644));  // Tools > Options
        // Runs the event loop for up to 5 seconds until the new size is there, so the checks after
        // it see the accepted options.
        QTRY_COMPARE_WITH_TIMEOUT(app.GetSystemEnvironment()->GetSnapBoxSize(), 12, 5000);

        const CommandManager::InputOptions& input = manager.GetInputOptions();
        EXPECT_EQ(input.snapBoxSize, 12);
        // The mask keeps bits 0 to 12, and the kind that was clicked off is bit 1. If all thirteen
        // were set, 0x1FFF becomes 0x1FFD.
        EXPECT_EQ(input.snapType, (kindsBefore & 0x1FFFu) & ~0x2u);
        EXPECT_EQ(input.selectionShapeMode, 2);
        // The page takes minutes and the timer has milliseconds: 25 x 60 x 1000 = 1500000.
        EXPECT_EQ(app.GetAutoSaveTimerInterval(), 25 * 60 * 1000);
        double value = 0.0;
        // A number directly followed by a constant is a product, so 2x with x = 2.5 gives 5.
        EXPECT_TRUE(ParseLengthText(QStringLiteral("2x"), value));
        EXPECT_DOUBLE_EQ(value, 5.0) << "the new constant is read by numeric input";
        // The input page was the last one selected before the dialog was accepted, and it is
        // remembered as the next start page.
        EXPECT_EQ(OptionsStartPage, COptionsTreeDialog::kPageInput);

        // Cancel changes nothing; the angular snap step command opens the Snap page.
        int shownPage = 0;
        OnNextDialog<COptionsTreeDialog>([&shownPage](COptionsTreeDialog& dialog) {
            shownPage = dialog.GetCurrentPageIndex();
            Child<QSlider>(dialog.GetCursorPage(), CCursorOptionsPage::kIdSnapBoxSize);
            dialog.reject();
        });
        // Angular snapping is switched on before the command for its step is routed. The
        // remembered start page is still the input page, so finding the Snap page shows that this
        // command picks its own.
        app.SetSnapAngularEnabled(true);
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34663));
        QTRY_COMPARE_WITH_TIMEOUT(shownPage, static_cast<int>(COptionsTreeDialog::kPageSnap), 5000);
        EXPECT_EQ(app.GetSystemEnvironment()->GetSnapBoxSize(), 12);
    });
}

// Four features far enough apart for the pick aperture: a line and a circle on layer A carrying
// part=bolt, a line on layer B carrying part=nut and a bare line on B.
struct FilterDrawing {
    RecordId layerA = kNoRecord;
    RecordId layerB = kNoRecord;
    // ids and points run in parallel: entry i of both belongs to the same feature, and the tests
    // name features by that index.
    std::vector<RecordId> ids;
    std::vector<TqGePnt2d> points;  // where each is clicked

    explicit FilterDrawing(Draw2dDocument& core) {
        layerA = core.AddLayer(QStringLiteral("A"));
        layerB = core.AddLayer(QStringLiteral("B"));
        const auto add = [&](std::unique_ptr<Feature2dBase> feature, RecordId layer,
                             const char* part, TqGePnt2d at) {
            // Layer and attribute are set before the feature is handed to the document. The local
            // object is freed when the lambda ends, so only the id that AddFeature returns is
            // kept.
            feature->SetLayerID(layer);
            if (part != nullptr) {
                FeatureAttribute attributes;
                attributes.AddAttribute(QStringLiteral("part"), QString::fromLatin1(part));
                feature->SetAttribute(attributes);
            }
            core.BeginUndoOperation();
            ids.push_back(core.AddFeature(feature.get(), core.GetActiveDrawingID(), 1));
            core.EndUndoOperation();
            points.push_back(at);
        };
        // The order of these calls fixes the indexes 0 to 3. A line is clicked at its middle, here
        // (5, 2.5) between (0, 0) and (10, 5). The circle is clicked on its curve, at 60 + 5 = 65,
        // and not at its centre.
        add(FeatureCreator::CreateLineFeature(TqGePnt2d(0, 0), TqGePnt2d(10, 5)), layerA, "bolt",
            TqGePnt2d(5, 2.5));
        add(FeatureCreator::CreateCircleFeature(TqGePnt2d(60, 0), 5.0), layerA, "bolt",
            TqGePnt2d(65, 0));
        add(FeatureCreator::CreateLineFeature(TqGePnt2d(120, 0), TqGePnt2d(130, 5)), layerB, "nut",
            TqGePnt2d(125, 2.5));
        add(FeatureCreator::CreateLineFeature(TqGePnt2d(180, 0), TqGePnt2d(190, 5)), layerB,
            nullptr, TqGePnt2d(185, 2.5));
    }
};

TEST_F(OptionsAndFilterCommandsTest, TheFilterSheetRestrictsTheNextPickUntilSwitchedOff) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2View* view = frame.FindActiveDrawingView();
        ASSERT_NE(view, nullptr);
        auto* doc = qobject_cast<CQK2Doc*>(frame.GetActiveTabView()->GetDocument());
        ASSERT_NE(doc, nullptr);
        Draw2dDocument& core = *doc->GetDraw2dDocument();
        const FilterDrawing drawing(core);
        CommandManager& manager = *app.GetCommandManager();
        apptest::Pointer pointer(*view);

        // What is to be checked in the sheet, and which features may still be picked with it.
        struct Case {
            const char* name;
            bool lines;                  // the kind row of lines
            RecordId layer;              // checked in the layer tree, or none
            const char* attributeValue;  // part=<value> checked, or none
            std::set<int> picked;        // indexes of drawing.ids
        };
        // Conditions on different pages must all hold: layer A has features 0 and 1, lines are 0,
        // 2 and 3, so both together leave 0. Keep part=bolt last, because the cancel and switch
        // checks after the loop go on with its filter.
        const Case cases[] = {
            {"layer A and lines", true, drawing.layerA, nullptr, {0}},
            {"part=nut", false, kNoRecord, "nut", {2}},
            {"layer B", false, drawing.layerB, nullptr, {2, 3}},
            {"part=bolt", false, kNoRecord, "bolt", {0, 1}},
        };
        // Clicks each feature on its own and gives the indexes of those that became selected.
        const auto pickEach = [&] {
            std::set<int> picked;
            for (std::size_t i = 0; i < drawing.ids.size(); ++i) {
                // Selection and marquee are cleared before each click. Otherwise an earlier pick
                // could count for this feature, or a marquee begun by a click that hit nothing
                // could be finished by this one.
                core.GetSelectionManager()->UnselectAll(1);
                manager.ClearMarquee();
                const QPointF client =
                    view->GetDraw2dView()->ConvertPointWorldToClient(drawing.points[i]);
                pointer.Move(client.toPoint());
                pointer.Click(client.toPoint());
                if (core.GetSelectionManager()->IsFeatureSelected(
                        FeatureRecord(drawing.ids[i], -1))) {
                    picked.insert(static_cast<int>(i));
                }
            }
            manager.ClearMarquee();
            return picked;
        };
        // Shows first that each click point hits its feature. Without this, a feature missing
        // later could be due to a bad point and not to the filter.
        ASSERT_EQ(pickEach(), (std::set<int>{0, 1, 2, 3})) << "no filter";
        for (const Case& entry : cases) {
            SCOPED_TRACE(entry.name);
            // Starts from an empty filter, so the marks of the case before do not show up again in
            // the sheet.
            core.SetSelectionFilter(SelectionFilter());
            bool shown = false;
            OnNextDialog<CFeatureSelectionPropertySheet>(
                [&](CFeatureSelectionPropertySheet& sheet) {
                    shown = true;
                    if (entry.lines) {
                        // Row 1 of the kind list is the one for lines.
                        sheet.GetPage(0)->findChild<QListWidget*>()->item(1)->setCheckState(
                            Qt::Checked);
                    }
                    if (entry.layer != kNoRecord) {
                        sheet.GetPages()->setCurrentIndex(1);
                        CLayerTreeCtrl* tree =
                            static_cast<CFeatureSelectionLayerPropertyPage*>(sheet.GetPage(1))
                                ->GetTree();
                        QTreeWidgetItem* item = tree->FindLayerItem(entry.layer);
                        item->setCheckState(0, Qt::Checked);
                        // Setting the check state only changes the mark; the tree's own click
                        // handling is called by hand so that it takes notice of it.
                        tree->OnCheckClicked(item);
                    }
                    if (entry.attributeValue != nullptr) {
                        sheet.GetPages()->setCurrentIndex(6);
                        QTreeWidget* grid =
                            static_cast<CFeatureSelectionAttributePropertyPage*>(sheet.GetPage(6))
                                ->GetGrid();
                        // Column 2 holds the attribute value and column 0 the check box. The loop
                        // does not stop at a match, so it checks all rows with the value.
                        for (int row = 0; row < grid->topLevelItemCount(); ++row) {
                            if (grid->topLevelItem(row)->text(2) ==
                                QLatin1String(entry.attributeValue)) {
                                grid->topLevelItem(row)->setCheckState(0, Qt::Checked);
                            }
                        }
                    }
                    // The checked conditions need this switch as well: with it on, the filter mode
                    // reads 1 after OK.
                    sheet.GetEnableCheckBox()->setChecked(true);
                    sheet.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))
                        ->button(QDialogButtonBox::Ok)
                        ->click();
                });
            ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34132));
            // shown is set at the start of the script, while the sheet is still open. The wait
            // therefore also asks that no modal widget is left before clicks go to the view.
            QTRY_VERIFY_WITH_TIMEOUT(shown && QApplication::activeModalWidget() == nullptr, 5000);
            EXPECT_EQ(core.GetSelectionFilterMode(), 1);
            EXPECT_EQ(pickEach(), entry.picked);
        }
        // Cancel leaves the document's filter as it was.
        const SelectionFilter before = *core.GetSelectionFilter();
        bool cancelled = false;
        OnNextDialog<CFeatureSelectionPropertySheet>([&](CFeatureSelectionPropertySheet& sheet) {
            // Two real changes, a further kind and the switch turned off, so that an unchanged
            // filter afterwards shows that cancelling dropped them.
            sheet.GetPage(0)->findChild<QListWidget*>()->item(0)->setCheckState(Qt::Checked);
            sheet.GetEnableCheckBox()->setChecked(false);
            sheet.reject();
            cancelled = true;
        });
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34132));
        QTRY_VERIFY_WITH_TIMEOUT(cancelled && QApplication::activeModalWidget() == nullptr, 5000);
        EXPECT_EQ(*core.GetSelectionFilter(), before);
        // The switch turns the filter off, and on again.
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34131));
        // Switching off changes the mode but keeps the conditions. That is why the second switch
        // below brings back the part=bolt result, features 0 and 1, without the sheet being
        // opened.
        EXPECT_EQ(core.GetSelectionFilterMode(), 0);
        EXPECT_EQ(pickEach(), (std::set<int>{0, 1, 2, 3}));
        ASSERT_TRUE(frame.GetCommandRouter()->RouteCommand(34131));
        EXPECT_EQ(pickEach(), (std::set<int>{0, 1}));
    });
}

TEST_F(OptionsAndFilterCommandsTest, TheAddInManagerListsTheProgramsFolderAndSaysItIsEmpty) {
    apptest::RunProgram([](CQK2App& app) {
        bool checked = false;
        // Expects a program folder without add-ins: the grid has its columns but no rows, the
        // notice names the folder, and the detail fields are empty.
        OnNextDialog<CAddInManagerDialog>([&checked](CAddInManagerDialog& dialog) {
            EXPECT_EQ(dialog.GetGrid()->columnCount(), 4);
            EXPECT_EQ(dialog.GetGrid()->rowCount(), 0);
            auto* none = Child<QLabel>(&dialog, CAddInManagerDialog::kIdNoAddIns);
            EXPECT_TRUE(none->isVisible());
            EXPECT_TRUE(none->text().contains(CAddInManagerDialog::GetAddInFolder()));
            for (const int id : CAddInManagerDialog::kDetailIds) {
                EXPECT_TRUE(Child<QLineEdit>(&dialog, id)->text().isEmpty());
            }
            checked = true;
            dialog.accept();
        });
        ASSERT_TRUE(app.GetMainFrame()->GetCommandRouter()->RouteCommand(34998));
        // Shows that the script ran. Without this wait its checks could be skipped and the test
        // would still pass.
        QTRY_VERIFY_WITH_TIMEOUT(checked, 5000);
    });
}

}  // namespace
