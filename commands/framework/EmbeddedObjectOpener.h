#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class Draw2dDocument;
class OleObject2dFeature;
class QTemporaryDir;

namespace QK2Command {

// Opens embedded objects with the desktop's handler for their type: each
// gets a private copy in a folder of this session only readable by the
// user, and a change saved to that copy while the drawing is open comes
// back into the object as one undo step, with a new picture. The copies go
// when the program ends.
class EmbeddedObjectOpener : public QObject {
    Q_OBJECT
public:
    static EmbeddedObjectOpener& Instance();
    ~EmbeddedObjectOpener() override;

    using UrlOpener = std::function<bool(const QUrl&)>;
    // Tests open nothing on the desktop; null restores the desktop's.
    void SetUrlOpener(UrlOpener opener);

    // 1 when the copy was written and handed to the desktop; else 0 with
    // the id of the message that says why.
    int Open(Draw2dDocument& document, RecordId id, unsigned& errorStringId);
    // The copy of an opened object; empty when it was not opened.
    QString GetCopyPath(const Draw2dDocument& document, RecordId id) const;
    // Takes back what the copy at path holds now: 1 when the object changed.
    int TakeBack(const QString& path);
    // The document closes: its copies are no longer watched.
    void ForgetDocument(const Draw2dDocument* document);

    // A new object's content and picture from a file's bytes; the size it
    // has of its own becomes its natural size.
    static void SetObjectContent(OleObject2dFeature& object, const QByteArray& bytes,
                                 const QString& fileName);

private:
    EmbeddedObjectOpener();
    struct Copy {
        Draw2dDocument* document = nullptr;
        RecordId id = kNoRecord;
        QString path;
        QByteArray bytes;
    };
    Copy* FindCopy(const QString& path);
    void OnFileChanged(const QString& path);

    std::unique_ptr<QTemporaryDir> m_folder;
    QFileSystemWatcher m_watcher;
    std::vector<Copy> m_copies;
    UrlOpener m_urlOpener;
    int m_copyCount = 0;
};

}  // namespace QK2Command
