/*
 * Creates, opens, closes and owns the documents of one template, together with their frames.
 * OpenDocumentFile runs the whole sequence: make the document, make its frame, initialise or load
 * the content, then update and show the frame. Ownership lies in m_documents, and each document's
 * m_docTemplate points back here; AddDocument, RemoveDocument and ForgetDocument change the two
 * together. Closing a document or deleting a frame can destroy documents along the way, so code
 * that does either holds them through QPointer.
 */
#include "platform/DocTemplate.h"

#include "platform/Document.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace platform {

MultiDocTemplate::MultiDocTemplate(unsigned resourceId, DocumentFactory createDocument,
                                   FrameFactory createFrame, InitialUpdateHook initialUpdate)
    : m_resourceId(resourceId),
      m_docStrings(LoadResString(resourceId)),
      m_createDocument(std::move(createDocument)),
      m_createFrame(std::move(createFrame)),
      m_initialUpdate(std::move(initialUpdate)) {}

MultiDocTemplate::~MultiDocTemplate() {
    // Documents first get the chance to close through OnCloseDocument; the loop then destroys
    // those still listed. It ends because DestroyDocument takes the front entry out of the list
    // each time.
    CloseAllDocuments();
    while (!m_documents.empty()) {
        DestroyDocument(m_documents.front().get());
    }
}

QString MultiDocTemplate::GetDocString(DocStringIndex index) const {
    // Empty fields are kept by the split, so later fields hold their positions: in "A\n\nC" index
    // 1 is empty and index 2 is "C".
    const QStringList fields = m_docStrings.split(QLatin1Char('\n'));
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

QList<Document*> MultiDocTemplate::GetDocuments() const {
    QList<Document*> documents;
    documents.reserve(static_cast<qsizetype>(m_documents.size()));
    for (const auto& document : m_documents) {
        documents.append(document.get());
    }
    return documents;
}

void MultiDocTemplate::AddDocument(std::unique_ptr<Document> document) {
    if (document == nullptr) {
        return;
    }
    if (document->m_docTemplate != nullptr) {
        // The former template must release its entry without deleting it, since `document` already
        // owns the object here and two owners would destroy it twice.
        document->m_docTemplate->ForgetDocument(document.get());
    }
    document->m_docTemplate = this;
    m_documents.push_back(std::move(document));
}

std::unique_ptr<Document> MultiDocTemplate::RemoveDocument(Document* document) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const auto& entry) { return entry.get() == document; });
    if (it == m_documents.end()) {
        return nullptr;
    }
    // Ownership is moved out before the erase, which would otherwise destroy the document with its
    // entry. The caller now decides how long it lives.
    std::unique_ptr<Document> removed = std::move(*it);
    m_documents.erase(it);
    removed->m_docTemplate = nullptr;
    return removed;
}

void MultiDocTemplate::DestroyDocument(Document* document) {
    // The document is already out of the list, with its m_docTemplate null, when its destructor
    // runs. One that is not in this list is left alone.
    RemoveDocument(document).reset();
}

// Drops the entry without deleting the document, for callers where something else owns it.
// `document` must not be null, as its back pointer is cleared even when no entry is found.
void MultiDocTemplate::ForgetDocument(Document* document) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const auto& entry) { return entry.get() == document; });
    if (it != m_documents.end()) {
        [[maybe_unused]] Document* released = it->release();
        m_documents.erase(it);
    }
    document->m_docTemplate = nullptr;
}

Document* MultiDocTemplate::CreateNewDocument() {
    std::unique_ptr<Document> document = m_createDocument ? m_createDocument() : nullptr;
    if (document == nullptr) {
        return nullptr;
    }
    // Taken before the move empties the unique_ptr. The returned pointer does not own the
    // document; the template does.
    Document* created = document.get();
    AddDocument(std::move(document));
    return created;
}

QWidget* MultiDocTemplate::CreateNewFrame(Document& document) {
    QWidget* frame = m_createFrame ? m_createFrame(document) : nullptr;
    if (frame != nullptr) {
        document.AddFrame(frame);
    }
    return frame;
}

void MultiDocTemplate::InitialUpdateFrame(QWidget& frame, Document& document, bool makeVisible) {
    // The hook runs for hidden frames too, and before activation; only the activation depends on
    // makeVisible.
    if (m_initialUpdate) {
        m_initialUpdate(frame, document, makeVisible);
    }
    if (makeVisible) {
        ActivateFrame(frame);
    }
}

void MultiDocTemplate::SetDefaultTitle(Document& document) {
    const QString docName = GetDocString(kDocName);
    // With the name "Plan" and a count of 2 the title is "Plan3"; without a name it is "Untitled"
    // with no number. The count is only read here, and OpenDocumentFile calls
    // CountUntitledDocument once OnNewDocument has succeeded.
    document.SetTitle(docName.isEmpty() ? QStringLiteral("Untitled")
                                        : docName + QString::number(m_untitledCount + 1));
}

QWidget* MultiDocTemplate::CreateFrameForNewDocument(Document& document) {
    // A frame that fails half-way must not take the document with it.
    const bool autoDelete = document.IsAutoDelete();
    document.SetAutoDelete(false);
    QWidget* frame = CreateNewFrame(document);
    // Restored before the result is examined, so the document has its own setting again on success
    // and failure alike.
    document.SetAutoDelete(autoDelete);
    if (frame == nullptr) {
        ReportCreateFailure();
        // Destroys the document as well, so after a null result the caller must not touch its
        // reference again.
        DestroyFrameAndDocument(nullptr, &document);
    }
    return frame;
}

Document* MultiDocTemplate::OpenDocumentFile(const QString& path, bool addToRecentFiles,
                                             bool makeVisible) {
    Document* document = CreateNewDocument();
    if (document == nullptr) {
        ReportCreateFailure();
        return nullptr;
    }
    QWidget* frame = CreateFrameForNewDocument(*document);
    // The failure has already been reported and the document destroyed, so there is nothing left
    // to clean up.
    if (frame == nullptr) {
        return nullptr;
    }

    if (path.isEmpty()) {
        SetDefaultTitle(*document);
        if (!makeVisible) {
            // Set before OnNewDocument, which thus runs with the document already marked as
            // embedded.
            document->SetEmbedded(true);
        }
        if (!document->OnNewDocument()) {
            DestroyFrameAndDocument(frame, document);
            return nullptr;
        }
        CountUntitledDocument();
    } else {
        const WaitCursor wait;
        if (!document->OnOpenDocument(path)) {
            DestroyFrameAndDocument(frame, document);
            return nullptr;
        }
        // Reached only after a successful load, so a file that fails to open is never passed on
        // for the recent files.
        document->SetPathName(path, addToRecentFiles);
    }
    InitialUpdateFrame(*frame, *document, makeVisible);
    return document;
}

void MultiDocTemplate::CloseAllDocuments() {
    // Works on a copy because OnCloseDocument may remove entries from m_documents during the loop.
    // A document destroyed by an earlier close reads as null and is skipped.
    QList<QPointer<Document>> documents;
    for (Document* document : GetDocuments()) {
        documents.append(document);
    }
    for (const QPointer<Document>& document : documents) {
        if (!document.isNull()) {
            document->OnCloseDocument();
        }
    }
}

bool MultiDocTemplate::SaveAllModified() {
    QList<QPointer<Document>> documents;
    for (Document* document : GetDocuments()) {
        documents.append(document);
    }
    for (const QPointer<Document>& document : documents) {
        // The first refusal stops the loop, and the documents after it are not asked.
        if (!document.isNull() && !document->SaveModified()) {
            return false;
        }
    }
    return true;
}

void MultiDocTemplate::ActivateFrame(QWidget& frame) {
    auto* subWindow = qobject_cast<QMdiSubWindow*>(&frame);
    QMdiArea* area = subWindow != nullptr ? subWindow->mdiArea() : nullptr;
    // A frame that is no MDI sub-window, or one that sits in no area, is shown as an ordinary
    // window below.
    if (area != nullptr) {
        if (!subWindow->isMinimized()) {
            subWindow->show();
        } else if (area->viewMode() == QMdiArea::TabbedView) {
            // A tab fills its area.
            subWindow->showMaximized();
        } else {
            subWindow->showNormal();
        }
        area->setActiveSubWindow(subWindow);
        return;
    }
    frame.show();
    frame.raise();
    frame.activateWindow();
}

void MultiDocTemplate::DestroyFrameAndDocument(QWidget* frame, Document* document) {
    // Deleting the frame may already delete an auto-delete document, so the guarded pointer
    // decides whether it still has to be destroyed. A null frame is fine, as deleting null does
    // nothing.
    const QPointer<Document> survivor(document);
    delete frame;
    if (!survivor.isNull()) {
        DestroyDocument(survivor.data());
    }
}

void MultiDocTemplate::ReportCreateFailure() {
    MessageBox::Warning(QApplication::activeWindow(), LoadResString(kIdpFailedToCreateDoc));
}

}  // namespace platform
