#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

class Draw2dDocument;
class Draw2dView;

namespace QK2Command {

// Copy and Cut: the picked features, with the drawings, part layouts and
// tabs they were picked in, become a small document of their own that goes
// onto the clipboard with the base point; Cut then deletes them in one undo
// step. Started on a selection it copies that and ends.
class ClipboardCopy2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kFeatures = 0,
        kBasePoint = 1,
    };
    // The part drawing that stands for a component definition copied in its
    // editor.
    static const QString kComponentDrawingName;

    ClipboardCopy2dCommand();

    // Fills the clipboard with the picked features of document as view
    // shows them; base is a world point for a paper view, else a point of
    // the view's drawing. With cut the features are deleted afterwards. True
    // when the clipboard was filled; false, with nothing done, when nothing
    // was picked, a part drawing was picked through two different part
    // layouts (after telling the user) or the program took no clipboard
    // document.
    bool CopySelectionToClipboard(Draw2dDocument& document, const Draw2dView& view,
                                  const std::vector<FeatureLayout>& features, const TqGePnt2d& base,
                                  bool cut);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;

private:
    bool IsCut() const;
};

}  // namespace QK2Command
