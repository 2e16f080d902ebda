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
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "platform/CommandRouter.h"
#include "platform/CommandUI.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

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

// The document of the active document window.
inline CQK2Doc* ActiveDocument(const CQK2App& app) {
    CQK2TabView* tabs = app.GetMainFrame()->GetActiveTabView();
    return tabs != nullptr ? qobject_cast<CQK2Doc*>(tabs->GetDocument()) : nullptr;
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

// A component definition named name holding one line from (0, 0) to
// (length, 0); its record id.
inline RecordId AddComponentDefine(Draw2dDocument& core, const QString& name, double length) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(length, 0));
    line.SetLayerID(core.GetCurrentLayerID());
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(name);
    define.AddComponentFeature(line);
    return core.AddDrawComponentDefine(define);
}

// Mouse and key input to a window as the window system sends it.
class Pointer {
public:
    explicit Pointer(QWidget& view) : m_view(view) {}

    void Press(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = {}) {
        m_buttons |= button;
        Send(QEvent::MouseButtonPress, button, at, keys);
    }
    void Move(QPoint at, Qt::KeyboardModifiers keys = {}) {
        Send(QEvent::MouseMove, Qt::NoButton, at, keys);
    }
    void Release(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = {}) {
        m_buttons &= ~button;
        Send(QEvent::MouseButtonRelease, button, at, keys);
    }
    void Click(QPoint at) {
        Press(Qt::LeftButton, at);
        Release(Qt::LeftButton, at);
    }
    void Wheel(QPoint at, int delta) {
        const QPointF point(at);
        QWheelEvent wheel(point, m_view.mapToGlobal(point), QPoint(), QPoint(0, delta), m_buttons,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_view, &wheel);
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &press);
    }

private:
    void Send(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys) {
        const QPointF point(at);
        QMouseEvent event(type, point, m_view.mapToGlobal(point), button, m_buttons, keys);
        QApplication::sendEvent(&m_view, &event);
    }

    QWidget& m_view;
    Qt::MouseButtons m_buttons;
};

}  // namespace apptest
