// Services of the command base that derived commands call: live parameter
// values for previews and rubber-band drawing.

#include "commands/framework/CommandBase.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/Rubberband.h"
#include "core/vivoru/view/Draw2dView.h"

namespace QK2Command {

bool CommandBase::GetParameterValue(int index, ParameterItemBase& out) const {
    const ParameterItemBase* item = GetCurrentItem(index);
    if (item == nullptr || item->GetType() != out.GetType()) {
        return false;
    }
    const bool final =
        !item->IsEmpty() && (item->GetType() != kItemPointArray ||
                             static_cast<const PointArrayParameterItem*>(item)->IsFinished());
    if (final) {
        out.Copy(*item);
        return true;
    }
    if (m_manager == nullptr) {
        return false;
    }
    switch (item->GetType()) {
        case kItemPoint:
            out.Copy(*item);
            return static_cast<PointParameterItem&>(out).SetValue(m_manager->GetCursorLocalPoint());
        case kItemPointArray: {
            out.Copy(*item);
            static_cast<PointArrayParameterItem&>(out).AddPoint(m_manager->GetCursorLocalPoint());
            return true;
        }
        default:
            return false;
    }
}

bool CommandBase::GetParameterValueById(int id, ParameterItemBase& out) const {
    const int index = FindParameterIndexByItemId(id);
    return index != -1 && GetParameterValue(index, out);
}

int CommandBase::DrawRubberbandFeature(const Feature2dBase& feature) {
    if (m_manager == nullptr || m_rubberband == nullptr) {
        return 0;
    }
    Draw2dView* view = m_manager->GetView();
    if (!m_rubberband->BeginDraw(view, m_manager->GetDocument())) {
        return 0;
    }
    const int drawn = m_rubberband->DrawFeature(m_manager->GetActiveDrawingFeature(),
                                                view->GetActiveLayout(), feature, 0.0);
    m_rubberband->EndDraw();
    return drawn;
}

void CommandBase::ApplyCurrentAttributes(Feature2dBase& feature) const {
    const Draw2dDocument* document = m_manager != nullptr ? m_manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    feature.SetColorNo(document->GetCurrentColorNo());
    feature.SetLineTypeNo(document->GetCurrentLineTypeNo());
    feature.SetLineWidthNo(document->GetCurrentLineWidthNo());
    feature.SetLayerID(document->GetCurrentLayerID());
}

}  // namespace QK2Command
