#pragma once

#include "platform/CommandTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

class MultiDocTemplate;

// The framework's document: its title and file, the modified and embedded
// flags, and the frames that show it. A document template creates and owns
// its documents; an auto-delete document (the default) closes and deletes
// itself when its last frame goes away.
class Document : public QObject, public CommandTarget {
    Q_OBJECT

public:
    Document();
    ~Document() override;

    const QString& GetTitle() const { return m_title; }
    virtual void SetTitle(const QString& title);

    // Empty for an untitled document.
    const QString& GetPathName() const { return m_pathName; }
    // Stores the full path, makes the file name the title, clears the embedded
    // flag and, when asked, adds the path to the application's recent files.
    virtual void SetPathName(const QString& path, bool addToRecentFiles = true);
    // Whether the path names this document's file (full paths compared).
    bool IsPathName(const QString& path) const;

    virtual bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true);
    // Tells ModifiedChanged when IsModified() changed since it last did: a
    // document whose changes also live elsewhere (a model's undo history)
    // calls it after the model changed. It looks again once the event loop
    // turns, because a model may finish a change after telling of it.
    void CheckModified();

    // An embedded document belongs to a container, not to a file of its own.
    bool IsEmbedded() const { return m_embedded; }
    void SetEmbedded(bool embedded) { m_embedded = embedded; }

    bool IsAutoDelete() const { return m_autoDelete; }
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Null until a template adopts the document.
    MultiDocTemplate* GetDocTemplate() const { return m_docTemplate; }

    // The live frames, first added first.
    QList<QWidget*> GetFrames() const;
    void AddFrame(QWidget* frame);
    // Also done when a frame is destroyed; losing the last frame closes an
    // auto-delete document.
    void RemoveFrame(QWidget* frame);

    // Makes the document a new empty one; false stops the creation.
    virtual bool OnNewDocument();
    // Reads the file; on failure the document has told the user and answers
    // false. The base checks only that the file can be read.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the file. The base has no contents of its own: derived documents
    // write theirs and then call it, which clears the modified flag.
    virtual bool OnSaveDocument(const QString& path);
    // Empties the document's data, before it is reused or deleted.
    virtual void DeleteContents();
    // Destroys the frames, empties the document and, when it is auto-delete,
    // deletes it: nothing of the document may be touched afterwards. Call it
    // from outside the frames' own event handlers; a frame that closes itself
    // simply goes away and the document follows.
    virtual void OnCloseDocument();

    // Asked before a frame closes: closing the last one needs SaveModified.
    virtual bool CanCloseFrame(QWidget* frame);
    // When modified, asks whether to save; false keeps the document open.
    virtual bool SaveModified();
    // Saves to the document's own file, or asks for one (DoSave with no path)
    // when it has none or the file is read-only.
    virtual bool DoFileSave();
    // Saves to the path; an empty path asks for one first. With replace, the
    // path becomes the document's.
    virtual bool DoSave(const QString& path, bool replace = true);

Q_SIGNALS:
    void TitleChanged(const QString& title);
    // A frame came or went: windows numbered by their place among the
    // document's frames renumber themselves.
    void FramesChanged();
    // What IsModified() answers now, each time it changes.
    void ModifiedChanged(bool modified);

protected:
    // The path for a save, asked from the user; empty means cancelled. The
    // framework has no file dialog of its own: the program's documents supply it.
    virtual QString PromptForSavePath();

private:
    friend class MultiDocTemplate;

    void OnFrameDestroyed(QObject* frame);
    void CloseWhenFrameless();
    void ReportModified();

    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    // What ModifiedChanged said last.
    bool m_reportedModified = false;
    bool m_modifiedCheckQueued = false;
    bool m_embedded = false;
    bool m_autoDelete = true;
    MultiDocTemplate* m_docTemplate = nullptr;
    QList<QPointer<QWidget>> m_frames;
};

}  // namespace platform
