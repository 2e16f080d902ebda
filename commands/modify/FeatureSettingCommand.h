#pragma once

#include "commands/framework/CommandBase.h"

#include <memory>

class GeneralFeatureSetting;

namespace QK2Command {

// Edits the current settings of every feature kind and their named styles
// in the feature-setting dialog, starting on the page of the kind its
// identifier names, and stores what the user confirms as one undo step. It
// has no parameters, so it runs as soon as it starts.
class FeatureSettingCommand : public CommandBase {
public:
    // The page the identifier opens on; lastPageKind is the page the dialog
    // last closed on, which the dimension settings reopen.
    static int StartPageKind(const QString& identifier, int lastPageKind);
    // The document's current colour, line type and line width as a setting,
    // and a setting's values made current where they differ.
    static std::unique_ptr<GeneralFeatureSetting> CurrentGeneralSetting(
        const Draw2dDocument& document);
    static void StoreCurrentGeneralSetting(Draw2dDocument& document,
                                           const GeneralFeatureSetting& setting);

protected:
    int Execute(int parameterIndex) override;
};

}  // namespace QK2Command
