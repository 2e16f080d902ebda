/*
 * Adapts the framework's document template to CQK2Doc and adds two ways to open a file. Opening a
 * template file creates an empty document, then its frame, then loads the contents, and shows the
 * frame last, so a failed load never gets that far. A recovery copy goes through the framework's
 * ordinary open.
 */
#include "app/CQK2MultiDocTemplate.h"

#include "app/CQK2Doc.h"
#include "platform/WaitCursor.h"

#include <QWidget>

CQK2MultiDocTemplate::CQK2MultiDocTemplate(unsigned resourceId, CQK2DocFactory createDocument,
                                           FrameFactory createFrame,
                                           InitialUpdateHook initialUpdate)
    : platform::MultiDocTemplate(
          resourceId,
          [create = std::move(createDocument)]() -> std::unique_ptr<platform::Document> {
              // An empty factory yields null instead of being called, which would throw
              // std::bad_function_call.
              return create ? create() : nullptr;
          },
          std::move(createFrame), std::move(initialUpdate)) {}

CQK2MultiDocTemplate::~CQK2MultiDocTemplate() = default;

CQK2Doc* CQK2MultiDocTemplate::OpenTemplateAsUntitled(const QString& path, bool makeVisible) {
    if (path.isEmpty()) {
        ReportCreateFailure();
        return nullptr;
    }
    platform::Document* created = CreateNewDocument();
    auto* document = qobject_cast<CQK2Doc*>(created);
    // Covers both a failed creation and a document of another class; the latter still exists, so
    // created is passed on for destruction.
    if (document == nullptr) {
        ReportCreateFailure();
        DestroyFrameAndDocument(nullptr, created);
        return nullptr;
    }

    QWidget* frame = CreateFrameForNewDocument(*document);
    if (frame == nullptr) {
        return nullptr;
    }

    SetDefaultTitle(*document);
    if (!makeVisible) {
        document->SetEmbedded(true);
    }
    {
        const platform::WaitCursor wait;
        if (!document->OpenTemplateAsUntitled(path)) {
            DestroyFrameAndDocument(frame, document);
            return nullptr;
        }
    }
    // Counted only after the load succeeded, so a failed template uses up no untitled number.
    CountUntitledDocument();
    InitialUpdateFrame(*frame, *document, makeVisible);
    return document;
}

CQK2Doc* CQK2MultiDocTemplate::OpenRecoveryCopy(const QString& path, bool makeVisible) {
    return qobject_cast<CQK2Doc*>(OpenDocumentFile(path, false, makeVisible));
}
