#include "commands/modify/Drawing2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsShowPaperFirst = 10131;
constexpr unsigned kIdsPartLayoutFailed = 10136;
constexpr unsigned kIdsDeleteDrawingWithFeatures = 10997;

// A drawing in document's drawing list, not another document's.
bool IsDrawingOf(const Draw2dDocument& document, const DrawingFeatureBase* drawing) {
    return drawing != nullptr && drawing->GetDrawingID() > 0 &&
           document.ChangeDrawingFeature(drawing->GetDrawingID()) == drawing;
}

// The paper that a new part drawing goes on: the only one, else the paper of
// the active tab. False when the user must show a paper first (and was told)
// or there is no frame to ask; true leaves the paper to be checked.
bool FindTargetPaper(const Draw2dDocument& document, CommandNotifyTarget* frame,
                     DrawingFeatureBase*& paper) {
    if (document.GetPaperFeatureCount() == 1) {
        paper = document.GetPaperFeature(0);
        return true;
    }
    if (frame == nullptr) {
        return false;
    }
    if (frame->GetActiveViewType(&document) != kViewTypePaper) {
        CommandManager::ShowMessageBox(LoadResString(kIdsShowPaperFirst), platform::mb::kOk);
        return false;
    }
    paper = frame->GetActiveViewDrawing(&document);
    return true;
}

void ShowNewDrawing(Draw2dDocument* document, DrawingFeatureBase* drawing,
                    CommandNotifyTarget* frame) {
    if (frame != nullptr) {
        frame->ShowNewDrawing(document, drawing);
    }
}

}  // namespace

bool Drawing2dCommand::AddPaper(Draw2dDocument* document, const QString& name,
                                CommandNotifyTarget* frame) {
    if (document == nullptr) {
        return false;
    }
    document->BeginUndoOperation(nullptr);
    const RecordId id = document->AddPaperFeature(name);
    DrawingFeatureBase* paper = id != kNoRecord ? document->ChangeDrawingFeature(id) : nullptr;
    if (paper == nullptr) {
        document->EndUndoOperation();
        return false;
    }
    document->ActivateDrawingFeature(paper, 1);
    ShowNewDrawing(document, paper, frame);
    document->EndUndoOperation();
    return true;
}

bool Drawing2dCommand::AddDrawing(Draw2dDocument* document, const QString& name,
                                  CommandNotifyTarget* frame) {
    if (document == nullptr) {
        return false;
    }
    DrawingFeatureBase* paper = nullptr;
    if (!FindTargetPaper(*document, frame, paper)) {
        return false;
    }
    // A part layout goes only on a live paper of this document; anything else
    // would leave the new part drawing shown on no paper.
    if (!IsDrawingOf(*document, paper) || !paper->IsPaperFeature()) {
        CommandManager::ShowMessageBox(LoadResString(kIdsPartLayoutFailed),
                                       platform::mb::kOk | platform::mb::kIconWarning);
        return false;
    }
    document->BeginUndoOperation(nullptr);
    const RecordId id = document->AddPartDrawingFeature(name);
    DrawingFeatureBase* part = id != kNoRecord ? document->ChangeDrawingFeature(id) : nullptr;
    if (part == nullptr) {
        document->EndUndoOperation();
        return false;
    }
    const RecordId selfLayout = paper->GetSelfPartLayoutID();
    const int order = selfLayout != kNoRecord ? paper->GetPartLayoutOrder(selfLayout) : -1;
    if (document->AddPartLayout(paper->GetDrawingID(), id, QString(), order, 1) == kNoRecord) {
        // Taken back inside the same step: no part drawing may stay on no
        // paper.
        document->DeleteDrawingFeature(id, 1);
        document->EndUndoOperation();
        CommandManager::ShowMessageBox(LoadResString(kIdsPartLayoutFailed),
                                       platform::mb::kOk | platform::mb::kIconWarning);
        return false;
    }
    document->ActivateDrawingFeature(part, 1);
    ShowNewDrawing(document, part, frame);
    document->EndUndoOperation();
    return true;
}

bool Drawing2dCommand::DeleteDrawing(Draw2dDocument* document, DrawingFeatureBase* drawing) {
    if (document == nullptr || !IsDrawingOf(*document, drawing)) {
        return false;
    }
    if (drawing->GetFeatureCount() > 0) {
        const QString question =
            LoadResString(kIdsDeleteDrawingWithFeatures).arg(drawing->GetDrawingName());
        const unsigned style =
            platform::mb::kYesNo | platform::mb::kIconWarning | platform::mb::kDefButton2;
        if (CommandManager::ShowMessageBox(question, style) != platform::kIdYes) {
            return false;
        }
    }
    document->BeginUndoOperation(nullptr);
    const int deleted = document->DeleteDrawingFeature(drawing->GetDrawingID(), 1);
    document->EndUndoOperation();
    return deleted != 0;
}

int Drawing2dCommand::Execute(int /*parameterIndex*/) {
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    if (document == nullptr) {
        return kExecuteRejected;
    }
    const QString identifier = GetIdentifier();
    if (identifier == QLatin1String("Talwick.Settings.AddPaper")) {
        return AddPaper(document, QString(), manager->GetNotifyTarget()) ? kExecuteEnd
                                                                         : kExecuteRejected;
    }
    if (identifier == QLatin1String("Talwick.Settings.AddDrawing")) {
        return AddDrawing(document, QString(), manager->GetNotifyTarget()) ? kExecuteEnd
                                                                           : kExecuteRejected;
    }
    if (identifier == QLatin1String("Talwick.Settings.DeleteActiveDrawing")) {
        DrawingFeatureBase* drawing = manager->GetActiveViewDrawing();
        if (drawing == nullptr) {
            return kExecuteNoDrawingView;
        }
        // Papers are deleted from the drawing panel only; a component
        // editor's definition is no drawing of the document's list.
        if (!drawing->IsPartFeature()) {
            return kExecuteRejected;
        }
        return DeleteDrawing(document, drawing) ? kExecuteEnd : kExecuteRejected;
    }
    return kExecuteRejected;
}

}  // namespace QK2Command
