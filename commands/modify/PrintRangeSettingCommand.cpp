/*
 * Collects two corner points, previews the rectangle between them and stores it as the print range
 * of the view's drawing. OnBegin fetches the view, which Execute asks for its drawing and OnReset
 * releases again. The corners stay in local coordinates until Execute converts them to world
 * points for the stored box.
 */
#include "commands/modify/PrintRangeSettingCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/PointParameterItem.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFirstCorner = 10730,
    kIdsFirstCornerHelp = 11107,
    kIdsSecondCorner = 10731,
    kIdsSecondCornerHelp = 11108,
};

// Corners that agree within this tolerance span no rectangle and are rejected.
constexpr double kPointTolerance = 1e-7;

}  // namespace

void PrintRangeSettingCommand::CreateParameters() {
    PointParameterItem corner;
    AddSingleItemParameter(corner, kFirstCorner, kIdsFirstCorner, kIdsFirstCornerHelp);
    AddSingleItemParameter(corner, kSecondCorner, kIdsSecondCorner, kIdsSecondCornerHelp);
}

bool PrintRangeSettingCommand::OnBegin() {
    m_view = GetManager() != nullptr ? GetManager()->GetView() : nullptr;
    // Without a view there is no drawing to set a range for, so the command does not begin.
    if (m_view == nullptr) {
        return false;
    }
    m_view->SetPrintRangeVisible(1);
    return true;
}

void PrintRangeSettingCommand::OnReset() {
    // The view is null when OnBegin found none or a reset already ran, so the range is hidden once
    // per successful begin.
    if (m_view != nullptr) {
        m_view->SetPrintRangeVisible(0);
        m_view = nullptr;
    }
}

void PrintRangeSettingCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&,
                                           unsigned) {
    const ParameterItemBase* first = FindItemById(kFirstCorner);
    if (first == nullptr || first->IsEmpty()) {
        return;
    }
    PointParameterItem firstValue;
    PointParameterItem secondValue;
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (GetParameterValueById(kFirstCorner, firstValue) && firstValue.GetValue(p1) &&
        GetParameterValueById(kSecondCorner, secondValue) && secondValue.GetValue(p2)) {
        DrawRubberbandRectangle(p1, p2);
    }
}

int PrintRangeSettingCommand::Execute(int) {
    const auto* first = dynamic_cast<const PointParameterItem*>(FindItemById(kFirstCorner));
    const auto* second = dynamic_cast<const PointParameterItem*>(FindItemById(kSecondCorner));
    TqGePnt2d p1;
    TqGePnt2d p2;
    if (first == nullptr || second == nullptr || !first->GetValue(p1) || !second->GetValue(p2)) {
        return kExecuteMoreInput;
    }
    if (p1.IsEqual(p2, kPointTolerance)) {
        return kExecuteRejected;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const DrawingFeatureBase* drawing = m_view != nullptr ? m_view->GetDrawingFeature() : nullptr;
    TqGePnt2d w1;
    TqGePnt2d w2;
    // A null manager leaves the document null, so the first test also protects the manager calls
    // after it.
    if (document == nullptr || drawing == nullptr || !manager->ConvertPointLocalToWorld(p1, w1) ||
        !manager->ConvertPointLocalToWorld(p2, w2)) {
        return kExecuteRejected;
    }
    // The box grows around both points, so the corners can come in either order: (5, 8) then (1,
    // 2) spans the same box as (1, 2) then (5, 8).
    TqGeBndBox2d box;
    box.Add(w1);
    box.Add(w2);
    document->BeginUndoOperation();
    document->SetDrawingPrintRange(drawing->GetDrawingID(), box);
    document->EndUndoOperation();
    // The page setup is posted only after the undo operation is closed, so the range is already
    // stored by then.
    if (CommandNotifyTarget* frame = manager->GetNotifyTarget()) {
        frame->PostCommand(kIdPageSetup);
    }
    return kExecuteEnd;
}

}  // namespace QK2Command
