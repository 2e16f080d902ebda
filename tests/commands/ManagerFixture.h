/*
 * Drives a real command manager without a window: simulated clicks, cursor moves and typed text go
 * in, and a test reads the outcome from the document, from counters and from recorded calls.
 * ManagerTest wires document, view, frame and manager together before a test starts, and the
 * document's notifications are routed back into the manager. Mouse input passes through the view's
 * world-to-client conversion, so it depends on the world window set there. ScriptCommand stands in
 * for a real command where a test is about the manager itself.
 */
#pragma once

// A command manager bound to a small document and an offscreen view, with a
// recording main frame and a command whose steps a test scripts.

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/FeatureParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace managertest {

using namespace QK2Command;

// The features of one class in a drawing of the document, in record order.
template <typename Feature>
std::vector<const Feature*> FeaturesIn(const Draw2dDocument& document, RecordId drawing) {
    // The pointers refer to features held by the document, so read them before an undo or another
    // edit can remove those features.
    std::vector<const Feature*> found;
    // Passing -1 asks for the first record; after that each found id is the starting point for the
    // next, until kNoRecord ends the walk.
    for (RecordId id = document.GetNextFeatureRecordID(drawing, -1, 0); id != kNoRecord;
         id = document.GetNextFeatureRecordID(drawing, id, 0)) {
        // The cast skips features of other classes, and also lets through classes derived from the
        // one asked for.
        if (const auto* feature = dynamic_cast<const Feature*>(document.GetFeature(id))) {
            found.push_back(feature);
        }
    }
    return found;
}

class Host : public Draw2dViewHost {
public:
    QSize GetClientSize() const override { return {400, 400}; }
    void RequestRepaint(const QRect&) override {}
};

class Frame : public CommandNotifyTarget {
public:
    void SetMessageString(unsigned id) override { prompts.push_back(id); }
    void OnDocumentSwitched(UpdatedDocumentInfo& info) override {
        // The kinds are copied out because info is only lent for the call. Entry i here and entry
        // i of switchedTo describe the same switch.
        switches.push_back({info.GetKind(), info.GetSubKind()});
        switchedTo.push_back(info.GetDocument());
    }
    // Returns the running count, so the first call answers 1 and no call answers 0.
    int ShowCommandBar(bool) override { return ++commandBarShown; }
    int ShowStatusInformation(const QString& text, int) override {
        information.push_back(text);
        return 1;
    }
    // The active tab as the test sets it, and the drawings shown as new.
    int GetActiveViewType(const Draw2dDocument*) const override { return activeViewType; }
    DrawingFeatureBase* GetActiveViewDrawing(const Draw2dDocument*) const override {
        return activeViewDrawing;
    }
    int ShowNewDrawing(Draw2dDocument*, DrawingFeatureBase* drawing) override {
        newDrawings.push_back(drawing);
        return 1;
    }
    int activeViewType = -1;
    DrawingFeatureBase* activeViewDrawing = nullptr;
    std::vector<DrawingFeatureBase*> newDrawings;
    std::vector<unsigned> prompts;
    std::vector<QString> information;
    std::vector<std::pair<int, int>> switches;
    std::vector<Draw2dDocument*> switchedTo;
    int commandBarShown = 0;
};

// A command whose steps the test scripts: point parameters 0 .. n-1 and,
// when asked, a feature parameter that takes the preselection.
class ScriptCommand : public CommandBase {
public:
    ScriptCommand(const char* identifier, int points, bool feature = false)
        : m_points(points), m_feature(feature) {
        SetIdentifier(QString::fromLatin1(identifier));
    }
    using CommandBase::SetEndMode;

    // When set, this decides the answer of Execute in place of the default; it gets the command
    // itself and the index Execute was called with.
    std::function<int(ScriptCommand&, int)> onExecute;
    bool beginAnswer = true;
    int executes = 0;
    int suspends = 0;
    int resumes = 0;
    int afterExecutes = 0;
    // A snapshot taken during OnResume, since the item may be filled or emptied later. It stays
    // false for a command without the feature parameter.
    bool featureEmptyAtResume = false;

protected:
    void CreateParameters() override {
        for (int i = 0; i < m_points; ++i) {
            PointParameterItem point;
            // The id equals the parameter's index, so a test can look a point up by either.
            point.SetId(i);
            auto parameter = std::make_unique<CommandParameter>();
            parameter->SetCurrentItem(parameter->AddItem(&point));
            AddParameter(parameter);
        }
        if (m_feature) {
            FeatureParameterItem feature;
            // Set apart from the point ids, which count up from 0; OnResume searches for this same
            // number.
            feature.SetId(50);
            feature.SetFromPreselection(true);
            auto parameter = std::make_unique<CommandParameter>();
            parameter->SetCurrentItem(parameter->AddItem(&feature));
            AddParameter(parameter);
        }
    }
    bool OnBegin() override { return beginAnswer; }
    int Execute(int index) override {
        // Counted before the script runs, so onExecute already sees 1 on the first call.
        ++executes;
        if (onExecute) {
            return onExecute(*this, index);
        }
        // Unscripted, a two-point command with one point given asks for more input, and reports
        // done once both are there.
        return IsInputComplete() ? kExecuteDone : kExecuteMoreInput;
    }
    bool OnSuspend() override {
        ++suspends;
        return true;
    }
    bool OnResume() override {
        ++resumes;
        if (const ParameterItemBase* item = FindItemById(50)) {
            featureEmptyAtResume = item->IsEmpty();
        }
        return true;
    }
    int OnAfterExecute() override {
        ++afterExecutes;
        // The base handling still runs, so counting does not change how the command goes on.
        return CommandBase::OnAfterExecute();
    }

private:
    int m_points;
    bool m_feature;
};

class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        // The layer is made current and also remembered, because features added directly by a test
        // must be given it explicitly.
        layer = document.AddLayer(QStringLiteral("L"));
        document.SetCurrentLayerID(layer);
        paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
        view.SetHost(&host);
        view.SetDrawDocument(&document);
        view.SetDrawingFeature(document.ChangeDrawingFeature(paper));
        view.SetAsyncRendering(false);
        view.InitializeView(0);
        view.SetWorldSpace(TqGePnt2d(0, 0), TqGePnt2d(100, 100));
        manager.SetNotifyTarget(&frame);
        // The document's records reach the manager, as the program's
        // document passes them on.
        document.SetNotifyFunction(
            [](NotifyInfoBase* info, void* context) {
                // The context is the address of the manager member, which therefore has to stay in
                // place while the document can notify.
                static_cast<CommandManager*>(context)->OnDocumentNotify(info);
                return 1;
            },
            &manager);
        manager.SetDocument(&document);
        manager.SetView(&view);
        // Binding the document and view may already have reported switches; dropping them lets a
        // test count from zero. The other records of the frame are not reset.
        frame.switches.clear();
        frame.switchedTo.clear();
    }
    // The destructor body runs before any member is destroyed, so the manager shuts down while
    // document, view and frame still exist.
    ~ManagerTest() override { manager.Terminate(); }

    ScriptCommand& Add(const char* identifier, int points, bool feature = false) {
        // The cast relies on AddCachedCommand giving back the command just handed over, which the
        // manager now owns.
        return static_cast<ScriptCommand&>(*manager.AddCachedCommand(
            std::make_unique<ScriptCommand>(identifier, points, feature)));
    }
    // A click at a world point.
    void Click(double x, double y) {
        // Floor rather than a plain cast, which would round towards zero: -0.3 must become pixel
        // -1, not 0. The manager receives whole pixels, so a test needing exact coordinates should
        // use Type.
        const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(x, y));
        manager.OnLButtonDown(CommandManager::kLeftButton,
                              QPoint(static_cast<int>(std::floor(client.x())),
                                     static_cast<int>(std::floor(client.y()))));
    }
    void Move(double x, double y) {
        const QPointF client = view.ConvertPointWorldToClient(TqGePnt2d(x, y));
        manager.OnMouseMove(0, QPoint(static_cast<int>(std::floor(client.x())),
                                      static_cast<int>(std::floor(client.y()))));
    }
    // Typed into the current row, as the command bar hands it over.
    int Type(const char* text) {
        QK2Command::CommandBase* command = manager.GetActiveCommand();
        // Without an active command the answer is 0, the same as for refused text, so a test that
        // expects 1 fails instead of crashing once the command has ended.
        return command != nullptr ? manager.SetParameterText(command->GetCurrentParameter(),
                                                             QString::fromUtf8(text), true)
                                  : 0;
    }
    std::vector<const Line2dFeature*> Lines() const {
        return FeaturesIn<Line2dFeature>(document, paper);
    }
    // The feature added to the paper as one undo step.
    RecordId AddToPaper(const Feature2dBase& feature) {
        // The bracket makes the addition an undo step of its own, so undoing a command's result
        // afterwards leaves this feature in place. The layer is the caller's task, as AddLine
        // shows.
        document.BeginUndoOperation();
        const RecordId id = document.AddFeature(&feature, paper, 1);
        document.EndUndoOperation();
        return id;
    }
    RecordId AddLine(double x1, double y1, double x2, double y2) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(x1, y1), TqGePnt2d(x2, y2));
        line.SetLayerID(layer);
        return AddToPaper(line);
    }

    // Order matters here: members are destroyed in reverse, so the manager goes first and the
    // objects it was given pointers to outlive it.
    Host host;
    Draw2dDocument document;
    Draw2dView view;
    Frame frame;
    CommandManager manager;
    RecordId layer = kNoRecord;
    RecordId paper = kNoRecord;
};

}  // namespace managertest
