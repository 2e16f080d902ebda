#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/NotifyInfoBase.h"

// The record the program builds when another document becomes active. It
// starts as kind kDocumentActivated with sub-kind 0; the sender sets sub-kind
// kDocumentActivated and the new document (or null), or uses the second
// constructor, which does both.
class VIVORU_API UpdatedDocumentInfo : public NotifyInfoBase {
public:
    UpdatedDocumentInfo() : NotifyInfoBase(NotifyKind::kDocumentActivated, 0) {}
    explicit UpdatedDocumentInfo(Draw2dDocument* document);
    ~UpdatedDocumentInfo() override;
};
