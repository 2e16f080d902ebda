#pragma once

#include "core/vivoru/model/FeatureLayout.h"

#include <vector>

class UpdatedDocumentInfo;

namespace QK2Command {

// What the command manager tells the main frame: the idle prompt after a
// command starts or ends, and that another document became active (the
// frame hands the record to its panels and toolbar pickers).
class CommandNotifyTarget {
public:
    // The frame's set-message-string message (0x0362).
    static constexpr unsigned kSetMessageString = 0x0362;
    // The notification code of a document switch.
    static constexpr unsigned kDocumentSwitchCode = 32868;
    // The framework's idle prompt text.
    static constexpr unsigned kIdleMessageId = 57345;

    virtual ~CommandNotifyTarget() = default;

    virtual void SetMessageString(unsigned stringId) = 0;
    // info lives only for the call.
    virtual void OnDocumentSwitched(UpdatedDocumentInfo& info) = 0;
    // The overview panel follows a zoom or pan.
    virtual void InvalidateSkyView() {}
    // Esc with nothing pending shows the command bar.
    virtual int ShowCommandBar(bool show) = 0;
    // The layer table of the window in front; 0 when there is none.
    virtual int ShowLayerTable() { return 0; }
    // The features' properties in the property bar, and the bar shown when
    // asked; 0 when there is no bar.
    virtual int ShowFeatureProperties(const std::vector<FeatureLayout>& /*features*/,
                                      bool /*show*/) {
        return 0;
    }
};

}  // namespace QK2Command
