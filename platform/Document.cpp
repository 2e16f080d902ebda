/*
 * Holds a document's title, path and modified state, tracks the frames that show it, and runs its
 * save and close sequences. Losing the last frame leads through CloseWhenFrameless to
 * OnCloseDocument, which for an auto-delete document ends with the template deleting this object,
 * so no member may be touched after those calls. Saving runs from SaveModified through DoFileSave
 * to DoSave, and a false from any of them means the data was not saved or the user cancelled.
 */
#include "platform/Document.h"

#include "platform/Application.h"
#include "platform/DocTemplate.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace platform {

namespace {

QString FullPath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

Document::Document() = default;

Document::~Document() {
    if (m_docTemplate != nullptr) {
        m_docTemplate->ForgetDocument(this);
    }
}

void Document::SetTitle(const QString& title) {
    m_title = title;
    Q_EMIT TitleChanged(m_title);
}

void Document::SetPathName(const QString& path, bool addToRecentFiles) {
    if (path.isEmpty()) {
        // Only the path goes: the title and the embedded flag keep their values.
        m_pathName.clear();
        return;
    }
    // For example "/data//a/../b.dat" is stored as "/data/b.dat" and gives the title "b.dat".
    m_pathName = FullPath(path);
    m_embedded = false;
    SetTitle(QFileInfo(m_pathName).fileName());
    if (addToRecentFiles && Application::Current() != nullptr) {
        Application::Current()->AddToRecentFileList(m_pathName);
    }
}

bool Document::IsPathName(const QString& path) const {
    if (m_pathName.isEmpty() || path.isEmpty()) {
        return false;
    }
    const QString other = FullPath(path);
    if (other == m_pathName) {
        return true;
    }
    // Two names of one file (a link, a doubled separator) are the same document.
    const QString canonical = QFileInfo(m_pathName).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; without the first test two
    // missing files would count as the same.
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

void Document::SetModifiedFlag(bool modified) {
    m_modified = modified;
    ReportModified();
}

void Document::CheckModified() {
    ReportModified();
    // However many changes come in one turn of the event loop, one later look is enough. With this
    // object as the context, Qt drops the queued call if the document is deleted first.
    if (!m_modifiedCheckQueued) {
        m_modifiedCheckQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_modifiedCheckQueued = false;
                ReportModified();
            },
            Qt::QueuedConnection);
    }
}

void Document::ReportModified() {
    const bool modified = IsModified();
    if (modified != m_reportedModified) {
        // Stored before the signal, so that a slot which calls back in here does not announce the
        // same state twice.
        m_reportedModified = modified;
        Q_EMIT ModifiedChanged(modified);
    }
}

QList<QWidget*> Document::GetFrames() const {
    QList<QWidget*> frames;
    for (const QPointer<QWidget>& frame : m_frames) {
        if (!frame.isNull()) {
            frames.append(frame.data());
        }
    }
    return frames;
}

void Document::AddFrame(QWidget* frame) {
    if (frame == nullptr || GetFrames().contains(frame)) {
        return;
    }
    m_frames.append(frame);
    connect(frame, &QObject::destroyed, this, &Document::OnFrameDestroyed);
    Q_EMIT FramesChanged();
}

void Document::RemoveFrame(QWidget* frame) {
    if (frame == nullptr || !GetFrames().contains(frame)) {
        return;
    }
    // Disconnected first, or the later destruction of this frame would be handled as a second
    // loss.
    disconnect(frame, &QObject::destroyed, this, &Document::OnFrameDestroyed);
    m_frames.removeAll(frame);
    Q_EMIT FramesChanged();
    CloseWhenFrameless();
}

void Document::OnFrameDestroyed(QObject* frame) {
    // A widget's destroyed() comes before its QPointers are cleared: compare addresses.
    m_frames.removeIf([frame](const QPointer<QWidget>& entry) {
        return entry.isNull() || static_cast<QObject*>(entry.data()) == frame;
    });
    Q_EMIT FramesChanged();
    // Must stay last: the document may be deleted when it returns.
    CloseWhenFrameless();
}

void Document::CloseWhenFrameless() {
    if (m_autoDelete && GetFrames().isEmpty()) {
        OnCloseDocument();
    }
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnOpenDocument(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        MessageBox::Warning(QApplication::activeWindow(), LoadResString(kIdpFailedToOpenDoc));
        return false;
    }
    // The old contents go only after the file has opened, so a failed open leaves them untouched.
    // The flag is reset afterwards, in case emptying the document set it.
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

void Document::DeleteContents() {}

void Document::OnCloseDocument() {
    // The frames go first, without their going closing the document again.
    const bool autoDelete = m_autoDelete;
    // With the flag off, CloseWhenFrameless does nothing while the frames below are destroyed.
    m_autoDelete = false;
    // A copy, because each deletion reaches OnFrameDestroyed, which edits m_frames. A frame that
    // went along with an earlier one is null here, and deleting null does nothing.
    const QList<QPointer<QWidget>> frames = m_frames;
    for (const QPointer<QWidget>& frame : frames) {
        delete frame.data();
    }
    m_frames.clear();
    m_autoDelete = autoDelete;

    DeleteContents();
    if (m_autoDelete && m_docTemplate != nullptr) {
        // Deletes this object, so it has to be the last step.
        m_docTemplate->DestroyDocument(this);
    }
}

bool Document::CanCloseFrame(QWidget* frame) {
    // With two frames open, closing either one asks nothing; the question comes with the last.
    for (QWidget* other : GetFrames()) {
        if (other != frame) {
            return true;
        }
    }
    return SaveModified();
}

bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString name = m_pathName.isEmpty() ? m_title : m_pathName;
    const int answer =
        MessageBox::Show(QApplication::activeWindow(), LoadResString(kIdpAskToSave).arg(name), {},
                         mb::kYesNoCancel | mb::kIconQuestion);
    switch (answer) {
        case kIdYes:
            // A save that fails or is cancelled answers false, which keeps the document open just
            // as Cancel does.
            return DoFileSave();
        case kIdNo:
            return true;
        default:
            return false;
    }
}

bool Document::DoFileSave() {
    const QFileInfo file(m_pathName);
    // A file that no longer exists is not taken as read-only: it is written again under its old
    // path.
    if (m_pathName.isEmpty() || (file.exists() && !file.isWritable())) {
        return DoSave({});
    }
    return DoSave(m_pathName);
}

bool Document::DoSave(const QString& path, bool replace) {
    const QString target = path.isEmpty() ? PromptForSavePath() : path;
    if (target.isEmpty() || !OnSaveDocument(target)) {
        return false;
    }
    // Only after a successful save, so that a failure leaves the old path and title in place.
    if (replace) {
        SetPathName(target);
    }
    return true;
}

QString Document::PromptForSavePath() {
    return {};
}

}  // namespace platform
