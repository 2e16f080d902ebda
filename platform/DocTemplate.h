#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class Document;

// The framework's multiple-document template: it creates documents with
// their frames, names the untitled ones and owns every document it made.
// Its string resource holds newline-separated fields (see DocStringIndex).
class MultiDocTemplate {
public:
    enum DocStringIndex {
        kWindowTitle = 0,
        kDocName,  // base of the untitled names: "Drawing" gives "Drawing1"
        kFileNewName,
        kFilterName,
        kFilterExt,
        kRegFileTypeId,
        kRegFileTypeName,
    };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Creates the frame with its view for the document and places it; null on
    // failure. The frame need not be visible yet.
    using FrameFactory = std::function<QWidget*(Document&)>;
    // The views' first update, before the frame is shown.
    using InitialUpdateHook = std::function<void(QWidget& frame, Document& document, bool visible)>;

    // The strings are read from the resource now; SetDocStrings replaces them.
    MultiDocTemplate(unsigned resourceId, DocumentFactory createDocument, FrameFactory createFrame,
                     InitialUpdateHook initialUpdate = {});
    // Closes and deletes the remaining documents.
    virtual ~MultiDocTemplate();

    MultiDocTemplate(const MultiDocTemplate&) = delete;
    MultiDocTemplate& operator=(const MultiDocTemplate&) = delete;

    unsigned GetResourceId() const { return m_resourceId; }
    void SetDocStrings(const QString& docStrings) { m_docStrings = docStrings; }
    // One field of the string resource; empty when the resource has none.
    QString GetDocString(DocStringIndex index) const;

    // The documents in creation order.
    QList<Document*> GetDocuments() const;
    // Adopts a document (a new one is added by CreateNewDocument).
    void AddDocument(std::unique_ptr<Document> document);
    // Gives up a document without deleting it; null when it is not ours.
    std::unique_ptr<Document> RemoveDocument(Document* document);
    // Deletes one of our documents (its frames are not touched).
    void DestroyDocument(Document* document);

    // A new document, adopted; null when the factory fails.
    virtual Document* CreateNewDocument();
    // A new frame for the document, registered with it; null on failure.
    virtual QWidget* CreateNewFrame(Document& document);
    // Runs the initial update and, when visible, shows and activates the frame.
    virtual void InitialUpdateFrame(QWidget& frame, Document& document, bool makeVisible);
    // The next untitled name: the document name with the untitled count + 1,
    // or "Untitled" when the resource names no document.
    virtual void SetDefaultTitle(Document& document);

    // An empty path makes a new untitled document, else the file is opened.
    // Failures to create the document or its frame are reported here; a failed
    // open or new document reported itself. Either way nothing is left behind
    // and the result is null.
    virtual Document* OpenDocumentFile(const QString& path, bool addToRecentFiles,
                                       bool makeVisible);

    // Closes every document; those that are not auto-delete stay.
    void CloseAllDocuments();
    // Asks every modified document; false when the user cancelled.
    bool SaveAllModified();

    // Brings a frame to the front: the active sub-window of its MDI area
    // (a minimised one restored, maximised in a tabbed area), or a raised and
    // activated window.
    static void ActivateFrame(QWidget& frame);
    // The message that a document or frame could not be created.
    static void ReportCreateFailure();

protected:
    // Counts one more untitled document, so that the next name differs.
    void CountUntitledDocument() { ++m_untitledCount; }
    // After a failure: the frame goes, and the document with it even when it
    // is not auto-delete. Either may be null.
    void DestroyFrameAndDocument(QWidget* frame, Document* document);
    // The frame of a document just created; on failure the user is told and
    // the document is gone (null).
    QWidget* CreateFrameForNewDocument(Document& document);

private:
    friend class Document;
    // A document being deleted by someone else lets go of its entry.
    void ForgetDocument(Document* document);

    unsigned m_resourceId;
    QString m_docStrings;
    DocumentFactory m_createDocument;
    FrameFactory m_createFrame;
    InitialUpdateHook m_initialUpdate;
    std::vector<std::unique_ptr<Document>> m_documents;
    int m_untitledCount = 0;
};

}  // namespace platform
