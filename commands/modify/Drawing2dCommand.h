#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

class Draw2dDocument;
class DrawingFeatureBase;

namespace QK2Command {

class CommandNotifyTarget;

// Adds a paper ("Talwick.Settings.AddPaper"), adds a part drawing placed on
// the current paper ("Talwick.Settings.AddDrawing") and deletes the part
// drawing of the active tab ("Talwick.Settings.DeleteActiveDrawing"). Each
// change is one undo step. The command has no parameters: it acts as soon as
// it starts.
//
// The statics serve the drawing panel as well. frame is the application's
// side (the active tab decides the paper of a new part drawing when the
// document has several; a new drawing is shown in the drawing panel and the
// property bar); it may be null, and then nothing is shown and a part
// drawing is added only to a document with one paper. A null name lets the
// document name the new drawing.
class Drawing2dCommand : public CommandBase {
public:
    static bool AddPaper(Draw2dDocument* document, const QString& name, CommandNotifyTarget* frame);
    static bool AddDrawing(Draw2dDocument* document, const QString& name,
                           CommandNotifyTarget* frame);
    // A drawing holding features is deleted only when the user confirms.
    static bool DeleteDrawing(Draw2dDocument* document, DrawingFeatureBase* drawing);

    // Execute's answer when there is no active drawing view to delete from.
    static constexpr int kExecuteNoDrawingView = 4;

protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
