/*
 * Fills an activation notice with its kind, sub-kind and document in one construction.
 */
#include "core/vivoru/model/UpdatedDocumentInfo.h"

UpdatedDocumentInfo::UpdatedDocumentInfo(Draw2dDocument* document)
    : NotifyInfoBase(NotifyKind::kDocumentActivated, NotifySubKind::kDocumentActivated) {
    SetDocument(document);
}

UpdatedDocumentInfo::~UpdatedDocumentInfo() = default;
