/*
 * Turns picked features into a small document of their own and hands it to the program's notify
 * target together with a base point. Execute collects the picks and the point;
 * CopySelectionToClipboard then sorts the picks by drawing and builds the copy in stages:
 * drawings, part layouts, features, current layer, tabs. The stages must keep this order, because
 * layouts, features and tabs look up their target in drawingFor, which the drawing stage fills.
 * The source document is only read until the clipboard document has been accepted, and a cut
 * deletes after that, so a copy that fails takes nothing out of the drawing.
 */
#include "commands/modify/ClipboardCopy2dCommand.h"

#include "commands/framework/ClipboardDocument.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureGroupParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <map>
#include <set>

namespace QK2Command {

namespace {

enum StringId : unsigned {
    kIdsFeatures = 10715,
    kIdsFeaturesHelp = 10504,
    kIdsBasePoint = 10728,
    kIdsBasePointHelp = 10505,
    kIdsTwoLayouts = 10506,
};

// Copies the part drawing's name, state, printable flag and grid into a new
// part drawing of the clipboard model; its id, -1 when it cannot be added.
RecordId AddPartDrawingLike(Draw2dDocument& model, const DrawingFeatureBase& source,
                            const QString& name) {
    const RecordId id = model.AddPartDrawingFeature(name);
    if (id == kNoRecord) {
        return kNoRecord;
    }
    model.SetDrawingState(id, source.GetDrawingState(), 1);
    model.SetDrawingPrintable(id, source.IsPrintable());
    // A source without a grid setting leaves the new drawing with the grid it was created with.
    if (source.GetGridSetting() != nullptr) {
        model.SetDrawingGridSetting(id, *source.GetGridSetting(), 1);
    }
    return id;
}

// Tells which kind of tab would show a drawing, for the one tab made up when the frame reports
// none. The tab loop skips a null drawing, so the -1 goes no further.
int ViewTypeOf(const DrawingFeatureBase* drawing) {
    if (drawing == nullptr) {
        return -1;
    }
    if (drawing->IsPaperFeature()) {
        return kViewTypePaper;
    }
    return drawing->IsDrawComponentDefine() ? kViewTypeComponentEditor : kViewTypePartDrawing;
}

}  // namespace

const QString ClipboardCopy2dCommand::kComponentDrawingName =
    QStringLiteral("__drawComponentDrawingFeatureName__");

ClipboardCopy2dCommand::ClipboardCopy2dCommand() {
    SetEndMode(kEndModeEndAfterPreselection);
}

// One class serves both commands, and the identifier it was started under tells them apart; with
// any other identifier it copies.
bool ClipboardCopy2dCommand::IsCut() const {
    return GetIdentifier() == QLatin1String("Talwick.Edit.ClipboardCut");
}

void ClipboardCopy2dCommand::CreateParameters() {
    FeatureGroupParameterItem features;
    features.SetFromPreselection(true);
    // What is cut must be deletable; a copy may come from locked layers.
    features.SetEditableOnly(IsCut());
    AddSingleItemParameter(features, kFeatures, kIdsFeatures, kIdsFeaturesHelp);
    PointParameterItem base;
    AddSingleItemParameter(base, kBasePoint, kIdsBasePoint, kIdsBasePointHelp);
}

// The index of the changed parameter is ignored: both items are checked afresh at each call, and
// more input is asked for until both are filled. A group that is filled but yields no features is
// rejected.
int ClipboardCopy2dCommand::Execute(int) {
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(FindItemById(kFeatures));
    const ParameterItemBase* baseItem = FindItemById(kBasePoint);
    if (group == nullptr || group->IsEmpty() || baseItem == nullptr || baseItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    std::vector<FeatureLayout> features;
    if (!group->GetFeatures(features) || features.empty()) {
        return kExecuteRejected;
    }
    TqGePnt2d base;
    if (!GetItemPoint(baseItem, base, 1)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (document == nullptr || view == nullptr) {
        return kExecuteEnd;
    }
    // On a paper the point is kept on the sheet, so that a paste finds it
    // again through whatever layout it lands in.
    if (view->GetDrawingFeature() != nullptr && view->GetDrawingFeature()->IsPaperFeature()) {
        manager->ConvertPointLocalToWorld(base, base);
    }
    // A copy that was refused ends the command instead of asking for the same input again.
    return CopySelectionToClipboard(*document, *view, features, base, IsCut()) ? kExecuteDone
                                                                               : kExecuteEnd;
}

bool ClipboardCopy2dCommand::CopySelectionToClipboard(Draw2dDocument& document,
                                                      const Draw2dView& view,
                                                      const std::vector<FeatureLayout>& features,
                                                      const TqGePnt2d& base, bool cut) {
    const DrawingFeatureBase* shown = view.GetDrawingFeature();
    if (features.empty() || shown == nullptr) {
        return false;
    }
    const bool onPaper = shown->IsPaperFeature();
    const bool inComponent = shown->IsDrawComponentDefine();

    // One drawing is reached through one layout only: the clipboard keeps
    // one placement of each drawing.
    std::map<RecordId, RecordId> layoutOfDrawing;
    // Three sets from the same picks: the drawings decide which part drawings are made, the
    // layouts which placements go along, and the records which features are copied and later cut.
    // A feature picked twice counts once.
    std::set<RecordId> pickedDrawings;
    std::set<RecordId> pickedLayouts;
    std::set<RecordId> pickedRecords;
    for (const FeatureLayout& picked : features) {
        const RecordId id = picked.GetRecordID();
        // While a component is edited, its definition is taken as the parent of whatever was
        // picked, without asking the document.
        const DrawingFeatureBase* parent =
            inComponent ? shown : document.GetParentDrawingFeature(id);
        if (parent == nullptr || document.GetFeature(id) == nullptr) {
            continue;
        }
        const PartDrawingLayout* layout = document.GetPartLayoutByID(picked.GetLayoutID());
        // A pick made through a part layout reaches the drawing which that layout shows; without a
        // layout it is the drawing that holds the feature.
        const RecordId reached =
            layout != nullptr ? layout->GetDrawingID() : parent->GetDrawingID();
        // An existing entry is not overwritten, so later picks are compared with the first layout.
        // Drawing 5 picked twice through layout 8 passes; picked through 8 and then through 9 it
        // stops the copy before anything was built.
        const auto [entry, added] = layoutOfDrawing.emplace(reached, picked.GetLayoutID());
        if (!added && entry->second != picked.GetLayoutID()) {
            CommandManager::ShowMessageBox(LoadResString(kIdsTwoLayouts),
                                           platform::mb::kOk | platform::mb::kIconWarning);
            return false;
        }
        pickedDrawings.insert(parent->GetDrawingID());
        pickedLayouts.insert(picked.GetLayoutID());
        pickedRecords.insert(id);
    }
    if (pickedRecords.empty()) {
        return false;
    }
    // Created after the last message box, so that the wait cursor is not shown while the user has
    // to answer.
    const platform::WaitCursor wait;

    auto clipboard = std::make_unique<ClipboardDocument>();
    Draw2dDocument& model = clipboard->GetModel();
    model.CopyDocumentSettings(document);
    // The drawing at index 0 of the new model serves as its paper. It is there in a copy from a
    // part drawing too, and then just keeps its initial size and name.
    DrawingFeatureBase* paper = model.GetDrawingFeatureByIndex(0);
    const RecordId paperId = paper->GetDrawingID();
    // The clipboard drawing that stands for each source drawing.
    std::map<RecordId, RecordId> drawingFor;

    if (onPaper) {
        const auto& sheet = static_cast<const Paper2dFeature&>(*shown);
        model.SetPaperSize(paperId, sheet.GetPaperWidth(), sheet.GetPaperHeight(),
                           sheet.GetPaperSizeType(), sheet.GetPaperOrientation(), 1);
        model.SetDrawingName(paperId, sheet.GetDrawingName(), 0);
        // With the sheet in the map, features lying on the paper itself are copied by the same
        // lookup as those in part drawings.
        drawingFor[shown->GetDrawingID()] = paperId;
    }
    if (inComponent) {
        const RecordId id = AddPartDrawingLike(model, *shown, kComponentDrawingName);
        if (id != kNoRecord) {
            drawingFor[shown->GetDrawingID()] = id;
        }
    } else {
        // Walking the document instead of the set of ids creates the part drawings in document
        // order. One that cannot be added stays out of the map, and the later stages pass over
        // what belongs to it.
        for (int i = 0; i < document.GetDrawingFeatureCount(); ++i) {
            const DrawingFeatureBase* drawing = document.GetDrawingFeatureByIndex(i);
            if (drawing->IsPartFeature() && pickedDrawings.count(drawing->GetDrawingID()) != 0) {
                const RecordId id = AddPartDrawingLike(model, *drawing, drawing->GetDrawingName());
                if (id != kNoRecord) {
                    drawingFor[drawing->GetDrawingID()] = id;
                }
            }
        }
    }

    // The layouts of the paper through which features were picked, so that
    // the paste finds them placed as they were.
    if (onPaper) {
        for (int i = 0; i < shown->GetPartLayoutCount(); ++i) {
            const PartDrawingLayout* layout = shown->GetPartLayout(i);
            const auto target = drawingFor.find(layout->GetDrawingID());
            // The sheet's self layout is not copied, since the clipboard paper has one to take its
            // role; its order is set below.
            if (layout->IsSelfPartLayout() || pickedLayouts.count(layout->GetLayoutID()) == 0 ||
                target == drawingFor.end()) {
                continue;
            }
            PartDrawingLayout copy(*layout);
            // The copy still carries ids of the source document, which mean nothing in this model,
            // so all three are replaced.
            copy.SetLayoutID(kNoRecord);
            copy.SetPaperID(paperId);
            copy.SetDrawingID(target->second);
            model.AddPartLayout(copy, -1, 1);
        }
        const RecordId self = shown->GetSelfPartLayoutID();
        const DrawingFeatureBase* ownPaper = model.ChangeDrawingFeature(paperId);
        if (self != kNoRecord && ownPaper->GetSelfPartLayoutID() != kNoRecord) {
            // Set after the picked layouts were added, when those it is ordered among are in
            // place.
            model.SetPartLayoutOrder(ownPaper->GetSelfPartLayoutID(),
                                     shown->GetPartLayoutOrder(self), 1);
        }
    }

    // The features, each in the clipboard drawing of its drawing, in the
    // stacking order of the source.
    const auto copyInto = [&](RecordId id, RecordId sourceDrawing) {
        const auto target = drawingFor.find(sourceDrawing);
        const Feature2dBase* feature = document.GetFeature(id);
        if (target != drawingFor.end() && feature != nullptr) {
            // A feature the clipboard model refuses is left out; the rest is copied.
            model.AddFeature(feature, model.ChangeDrawingFeature(target->second), &document, 1);
        }
    };
    if (inComponent) {
        // The definition lists its own records, so they are taken from there and not from the walk
        // by drawing id used below.
        for (const RecordId id : shown->GetFeatureRecordIDList()) {
            if (pickedRecords.count(id) != 0) {
                copyInto(id, shown->GetDrawingID());
            }
        }
    } else {
        for (const auto& [sourceDrawing, clipboardDrawing] : drawingFor) {
            (void)clipboardDrawing;
            // The walk goes through the whole drawing and filters, because the picks come in the
            // order of picking. With A, B and C stacked in that order and C picked before A, the
            // copy receives A, then C. kNoRecord both starts the walk and ends it.
            for (RecordId id = document.GetNextFeatureRecordID(sourceDrawing, kNoRecord, 0);
                 id != kNoRecord; id = document.GetNextFeatureRecordID(sourceDrawing, id, 0)) {
                if (pickedRecords.count(id) != 0) {
                    copyInto(id, sourceDrawing);
                }
            }
        }
    }

    // Layer ids differ between models, so the current layer is looked up by its match in the
    // clipboard model. Without a match the first layer becomes current, and with no layers at all
    // the setting is left alone.
    RecordId current = model.FindMatchingLayerID(document, document.GetCurrentLayerID());
    if (current == kNoRecord && model.GetLayerTable()->GetLayerCount() > 0) {
        current = model.GetLayerTable()->GetLayerID(0);
    }
    if (current != kNoRecord) {
        model.SetCurrentLayerID(current, 1);
    }

    // The tabs that show what was copied, the active one current.
    std::vector<CommandNotifyTarget::ViewTab> tabs;
    int active = -1;
    CommandNotifyTarget* frame =
        GetManager() != nullptr ? GetManager()->GetNotifyTarget() : nullptr;
    // Without a frame, or when it knows no tabs, the shown drawing stands in as the one active
    // tab.
    if (frame == nullptr || !frame->GetViewTabs(&document, tabs, active) || tabs.empty()) {
        tabs = {{ViewTypeOf(shown), view.GetDrawingFeature()}};
        active = 0;
    }
    DrawViewInfo views;
    bool paperEntry = false;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const int type = tabs[static_cast<std::size_t>(i)].viewType;
        const DrawingFeatureBase* drawing = tabs[static_cast<std::size_t>(i)].drawing;
        if ((type != kViewTypePaper && type != kViewTypePartDrawing &&
             type != kViewTypeComponentEditor) ||
            drawing == nullptr) {
            continue;
        }
        const bool isActive = i == active;
        // The active tab stays even if nothing was picked from its own drawing, as on a sheet
        // where the picks all lie in part drawings. The others stay only if something was picked
        // from theirs.
        if (!isActive && pickedDrawings.count(drawing->GetDrawingID()) == 0) {
            continue;
        }
        const auto target = drawingFor.find(drawing->GetDrawingID());
        if (target == drawingFor.end()) {
            continue;
        }
        const int entry = views.AddViewInfo(type, target->second);
        paperEntry = paperEntry || type == kViewTypePaper;
        if (isActive) {
            // The index comes from AddViewInfo and not from i, since skipped tabs shift the
            // positions: if the first of three tabs is left out, the third one becomes the second
            // entry.
            views.SetCurrentIndex(entry);
        }
    }
    // The paper gets a tab in any case. It becomes current only when no copied tab did, so a copy
    // made in a part drawing still opens on that part.
    if (!paperEntry) {
        const int entry = views.AddViewInfo(kViewTypePaper, paperId);
        if (views.GetCurrentIndex() < 0) {
            views.SetCurrentIndex(entry);
        }
    }
    clipboard->SetDrawViewInfo(views);
    model.ClearUndoRedoHistory();

    // Ownership of the clipboard document passes to the frame here, so neither clipboard nor model
    // may be used below. A result of 0 means it was not taken, and then the cut must not run.
    if (frame == nullptr ||
        frame->SetClipboardDocument(&document, std::move(clipboard), base) == 0) {
        return false;
    }
    if (cut) {
        document.BeginUndoOperation();
        for (const FeatureLayout& picked : features) {
            // Picks that were skipped while sorting, because they had no parent drawing or no
            // longer existed, are passed over here as well.
            if (pickedRecords.count(picked.GetRecordID()) != 0) {
                document.DeleteFeature(picked.GetRecordID(), 0);
            }
        }
        document.EndUndoOperation();
        document.UpdateAllFeatures(1);
    }
    return true;
}

}  // namespace QK2Command
