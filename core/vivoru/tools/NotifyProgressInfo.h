#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

// The record a long operation (region search, file conversion) hands to its
// progress callback.
class VIVORU_API NotifyProgressInfo {
public:
    // What happens now.
    enum Stage : std::int32_t {
        kStageBegin = 1,
        // The lower and upper bounds are new.
        kStageRange = 2,
        // One step; the callback's answer is used (0 cancels).
        kStageStep = 3,
        // Either ends the progress display.
        kStageFinish = 4,
        kStageEnd = 5,
    };

    NotifyProgressInfo() = default;
    NotifyProgressInfo(const NotifyProgressInfo&) = default;
    NotifyProgressInfo& operator=(const NotifyProgressInfo&) = default;
    virtual ~NotifyProgressInfo();

    std::int32_t m_stage = 0;
    // How the receiver shows it; the region search sends 2.
    std::int32_t m_kind = 0;
    std::int32_t m_lower = 0;
    std::int32_t m_position = 0;
    std::int32_t m_upper = 100;
    // UTF-16, null-terminated, null when there is no text; not owned and
    // valid only during the call.
    const char16_t* m_text = nullptr;
};

// Nonzero goes on, 0 cancels. userData is what the caller set with the
// function.
using NotifyProgressFunction = std::int32_t (*)(NotifyProgressInfo* info, void* userData);
