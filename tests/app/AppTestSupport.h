#pragma once

// Helpers of the program-level tests: the whole program run with a test body
// inside its event loop, and drawings filled in code.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2TabView.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace apptest {

using testsupport::g_argc;
using testsupport::g_argv;

// How many documents the program has open.
inline int DocumentCount(const CQK2App& app) {
    QList<CQK2Doc*> documents;
    app.GetAllDocuments(documents);
    return static_cast<int>(documents.size());
}

// The document of the active tab.
inline CQK2Doc* ActiveDoc(CQK2App& app) {
    return qobject_cast<CQK2Doc*>(app.GetMainFrame()->GetActiveTabView()->GetDocument());
}

// The enabled and checked state the frame's command routing gives the command.
inline platform::CommandUI StateOf(CMainFrame& frame, platform::CommandId id) {
    platform::CommandUI ui(id);
    frame.GetCommandRouter()->UpdateCommand(ui);
    return ui;
}

// Tests of the whole program: each starts and leaves with no settings of the
// program's in the profile.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Registry::Instance(platform::RegistryScope::User)
            .DeleteTree(QStringLiteral("Software\\Talwick"));
    }
    void TearDown() override { ProgramTest::SetUp(); }
};

// Runs the program (start-up, event loop, exit); inside runs once the loop
// turns, then the program quits. The exit code.
inline int RunProgram(const std::function<void(CQK2App&)>& inside) {
    CQK2App app(g_argc, g_argv);
    // Dies with this call, so a start that never reached the loop leaves no
    // pending call behind.
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        inside(app);
        app.Quit(0);
    });
    turn.start(0);
    return app.Run();
}

// A line from (x, 0) to (x + 10, 5) on the current layer of the active
// drawing, in one undo step; its record id.
inline RecordId AddLine(CQK2Doc& doc, double x) {
    Draw2dDocument& core = *doc.GetDraw2dDocument();
    const auto line = FeatureCreator::CreateLineFeature(TqGePnt2d(x, 0), TqGePnt2d(x + 10, 5));
    line->SetLayerID(core.GetCurrentLayerID());
    core.BeginUndoOperation();
    const RecordId id = core.AddFeature(line.get(), core.GetActiveDrawingID(), 1);
    core.EndUndoOperation();
    return id;
}

}  // namespace apptest
