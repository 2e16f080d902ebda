#pragma once

#include "commands/framework/CommandBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

namespace QK2Command {

// Groups the selected features or dissolves selected groups; branches on its identifier.
class DrawGroup2dCommand : public CommandBase {
public:
    DrawGroup2dCommand();

    // "Talwick.Edit.Group": 1 when features are selected, unless the only one is
    // a group. "Talwick.Edit.UnGroup": 1 when features are selected and all are
    // groups. 0 for any other identifier.
    static int IsValidSelection(const QString& identifier, Draw2dDocument* document);

    // Replaces the features (one drawing, not a component definition) by one
    // group of copies of them in that order, in one undo step; ownLayers
    // gives the group layer id 0 (the members keep theirs), else the current
    // layer. False, nothing changed, for no feature, a lone group, features of
    // several drawings or of a definition, or a group the document refuses.
    static bool GroupFeatures(Draw2dDocument& document, const std::vector<RecordId>& ids,
                              bool ownLayers);
    // Replaces each group among the features by its members, in one undo
    // step; other kinds are left alone. False for no feature.
    static bool UngroupFeatures(Draw2dDocument& document, const std::vector<RecordId>& ids);

protected:
    void CreateParameters() override;
    int Execute(int parameterIndex) override;

private:
    bool IsGroupCommand() const;
};

}  // namespace QK2Command
