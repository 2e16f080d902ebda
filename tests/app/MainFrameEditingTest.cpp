// Editing through the main window as a user would: the undo keys wherever
// the focus is, the property bar following the selection, and a settings
// dialog confirmed without a change.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "platform/CommandRouter.h"
#include "properties/CFeaturePropertyListCtrl.h"
#include "properties/CPropertyBar.h"
#include "properties/PropertyListItem.h"
#include "properties/ShapeFeaturePropertyBase.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using MainFrameEditing = apptest::ProgramTest;

RecordId AddFeature(CQK2Doc& doc, Feature2dBase& feature) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    feature.SetLayerID(core.GetCurrentLayerID());
    core.BeginUndoOperation();
    const RecordId id = core.AddFeature(&feature, core.GetActiveDrawingID(), 1);
    core.EndUndoOperation();
    return id;
}

// The features whose rows the property bar shows.
std::set<RecordId> ShownFeatures(const CPropertyBar& bar) {
    std::set<RecordId> ids;
    for (const auto& property : bar.GetFeatureProperties()) {
        if (const auto* shape =
                dynamic_cast<const QK2Command::ShapeFeaturePropertyBase*>(property.get())) {
            ids.insert(shape->GetFeatureID());
        }
    }
    return ids;
}

// Presses OK of the next modal dialog to show, as soon as it shows.
void ConfirmNextModalDialog() {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        if (ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            dialog->accept();
        }
    });
    timer->start(5);
}

// The list itself, or a row's picker (a list of choices without text of
// its own to undo), has the focus: the keys undo and redo the drawing.
TEST_F(MainFrameEditing, UndoAndRedoKeysWorkWhileThePropertyListHasTheFocus) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.activateWindow();
        CQK2Doc& doc = *apptest::ActiveDocument(app);
        Draw2dDocument& core = *doc.GetDraw2dDocument();
        const RecordId line = apptest::AddLine(doc, 0);
        const int colourRow = 4;
        for (const bool onValue : {false, true}) {
            SCOPED_TRACE(onValue ? "the colour picker" : "the colour label");
            ASSERT_EQ(app.GetCommandManager()->SelectAllFeatures(&core), 1);
            CFeaturePropertyListCtrl* list = frame.GetPropertyBar()->GetList();
            QApplication::processEvents();
            const QPoint at = onValue ? list->GetValueRect(colourRow).center()
                                      : list->GetLabelDrawRect(colourRow).center();
            QWidget* target = list->childAt(at) != nullptr ? list->childAt(at) : list;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(list, at));
            QApplication::processEvents();
            if (QWidget* popup = QApplication::activePopupWidget()) {
                QTest::keyClick(popup, Qt::Key_Escape);
                QApplication::processEvents();
            }
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(qobject_cast<QComboBox*>(focus) != nullptr, onValue)
                << focus->metaObject()->className();
            ASSERT_TRUE(core.CanUndo());
            platform::CommandRouter::RefreshAllRouters();
            QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(core.GetFeature(line), nullptr) << "Ctrl+Z undid the line";
            platform::CommandRouter::RefreshAllRouters();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
            EXPECT_NE(core.GetFeature(line), nullptr) << "Ctrl+Y redid it";
        }
    });
}

TEST_F(MainFrameEditing, ThePropertyBarFollowsASelectionThatACommandOrAnUndoChanges) {
    apptest::RunProgram([](CQK2App& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CQK2Doc& doc = *apptest::ActiveDocument(app);
        Draw2dDocument& core = *doc.GetDraw2dDocument();
        CommandManager& manager = *app.GetCommandManager();
        const CPropertyBar& bar = *frame.GetPropertyBar();
        const RecordId first = apptest::AddLine(doc, 0);
        const RecordId second = apptest::AddLine(doc, 30);
        ASSERT_EQ(manager.SelectAllFeatures(&core), 1);
        ASSERT_EQ(ShownFeatures(bar), (std::set<RecordId>{first, second}));

        // An undo takes the second line away, and with it its rows.
        ASSERT_TRUE(core.Undo());
        EXPECT_EQ(ShownFeatures(bar), std::set<RecordId>{first});

        // A command run on the selection takes it and leaves none behind.
        ASSERT_EQ(manager.SelectAllFeatures(&core), 1);
        ASSERT_FALSE(ShownFeatures(bar).empty());
        ConfirmNextModalDialog();
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeShapeSetting")));
        manager.CancelAllCommands();
        EXPECT_EQ(core.GetSelectionManager()->GetSelectedFeatureCount(), 0);
        EXPECT_TRUE(ShownFeatures(bar).empty()) << "no rows of features no longer selected";
    });
}

// Each kind opens its own page of the dialog; OK without a change writes
// nothing.
TEST_F(MainFrameEditing, OkInChangeShapeSettingsWithoutAChangeLeavesNoUndoStep) {
    using Make = std::function<std::unique_ptr<Feature2dBase>()>;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"line",
         []() -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateLineFeature(TqGePnt2d(0, 0), TqGePnt2d(9, 4));
         }},
        {"circle",
         []() -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateCircleFeature(TqGePnt2d(0, 0), 5.0);
         }},
        {"marker",
         []() -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreatePointMarkerFeature(nullptr, TqGePnt2d(4, 0), nullptr);
         }},
        {"text",
         []() -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateTextFeature(QStringLiteral("AB"), TqGePnt2d(0, 20), 0,
                                                      nullptr);
         }},
        {"lead",
         []() -> std::unique_ptr<Feature2dBase> {
             const TqArrayOfGePnt2d points{TqGePnt2d(0, 0), TqGePnt2d(10, 10)};
             return FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("A"), points, 0,
                                                      TqGePnt2d(), nullptr);
         }},
        {"balloon",
         []() -> std::unique_ptr<Feature2dBase> {
             const TqArrayOfGePnt2d points{TqGePnt2d(0, 0), TqGePnt2d(10, 10)};
             return FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("1"), points,
                                                         nullptr);
         }},
        {"dimension",
         []() -> std::unique_ptr<Feature2dBase> {
             return FeatureCreator::CreateLinearDimensionFeature(
                 TqGePnt2d(0, 10), TqGePnt2d(30, 10), 5, 90, 0, 0, QString(), 0, TqGePnt2d(), 0,
                 nullptr, 0, 0);
         }},
        {"hatch",
         []() -> std::unique_ptr<Feature2dBase> {
             const TqArrayOfGePnt2d square{TqGePnt2d(0, 0), TqGePnt2d(20, 0), TqGePnt2d(20, 20),
                                           TqGePnt2d(0, 20)};
             return FeatureCreator::CreateHatchFeature(square, nullptr, nullptr, 0, nullptr);
         }},
    };
    apptest::RunProgram([&](CQK2App& app) {
        CQK2Doc& doc = *apptest::ActiveDocument(app);
        Draw2dDocument& core = *doc.GetDraw2dDocument();
        CommandManager& manager = *app.GetCommandManager();
        for (const auto& [name, make] : kinds) {
            SCOPED_TRACE(name);
            const std::unique_ptr<Feature2dBase> feature = make();
            ASSERT_NE(feature, nullptr);
            const RecordId id = AddFeature(doc, *feature);
            core.ClearUndoRedoHistory();
            core.SetModified(false);
            manager.ClearSelection(&core);
            ASSERT_EQ(
                manager.SelectPickedFeature(&core, FeatureLayout(id, kNoRecord), TqGePnt2d(), 0),
                1);
            ConfirmNextModalDialog();
            ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeShapeSetting")));
            manager.CancelAllCommands();
            EXPECT_FALSE(core.CanUndo()) << core.GetUndoName().toStdString();
            EXPECT_FALSE(core.IsModified());
            EXPECT_FALSE(doc.IsModified());
        }
    });
}

}  // namespace
