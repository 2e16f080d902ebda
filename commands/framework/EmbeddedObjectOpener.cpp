/*
 * Opens an embedded object in an outside program through a temporary file and brings saved edits
 * back into the drawing. Open writes the object's bytes to a watched copy and passes its URL on; a
 * change to that file leads through OnFileChanged, after a pause, to TakeBack, which updates the
 * feature as one undo step. The list of copies ties each path to a document and an object id. It
 * holds plain document pointers, so ForgetDocument has to run before a document goes away.
 */
#include "commands/framework/EmbeddedObjectOpener.h"

#include "commands/framework/EmbeddedObjectPicture.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/LoadResString.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace QK2Command {

namespace {

enum EmbeddedObjectOpenerStringId : unsigned {
    kIdsCopyNotWritten = 51308,
    kIdsNoHandler = 51309,
    kIdsObjectEdited = 51312,
};

// Editors save in bursts (write, rename, touch): the copy is read once
// they are done.
constexpr int kSettleMilliseconds = 300;

// A name the handler recognises the type by, without folders in it.
QString CopyFileName(const QString& fileName) {
    // Only the last part of a path is kept: "a/b/plan.txt" gives "plan.txt", and "a/.." gives
    // "..", which cannot name a file and becomes "object".
    const QString name = QFileInfo(fileName).fileName();
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
               ? QStringLiteral("object")
               : name;
}

}  // namespace

EmbeddedObjectOpener& EmbeddedObjectOpener::Instance() {
    static EmbeddedObjectOpener opener;
    return opener;
}

EmbeddedObjectOpener::EmbeddedObjectOpener() {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this,
            &EmbeddedObjectOpener::OnFileChanged);
}

EmbeddedObjectOpener::~EmbeddedObjectOpener() = default;

void EmbeddedObjectOpener::SetUrlOpener(UrlOpener opener) {
    m_urlOpener = std::move(opener);
}

// Type, picture and natural size are worked out from the same bytes and set along with them, so
// none is left over from earlier content.
void EmbeddedObjectOpener::SetObjectContent(OleObject2dFeature& object, const QByteArray& bytes,
                                            const QString& fileName) {
    const EmbeddedObjectPicture shown = EmbeddedObjectPicture::Make(bytes, fileName);
    object.SetContent(bytes, QFileInfo(fileName).fileName(), shown.mimeType);
    object.SetPicture(shown.picture);
    object.SetNaturalWidth(shown.widthMm);
    object.SetNaturalHeight(shown.heightMm);
}

int EmbeddedObjectOpener::Open(Draw2dDocument& document, RecordId id, unsigned& errorStringId) {
    const auto* object = dynamic_cast<const OleObject2dFeature*>(document.GetFeature(id));
    // Set up front, so each failure up to the writing of the copy reports this message. A refused
    // URL replaces it, and success sets 0.
    errorStringId = kIdsCopyNotWritten;
    if (object == nullptr) {
        return 0;
    }
    if (m_folder == nullptr) {
        // QTemporaryDir makes its folder readable by the user alone.
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/kestrad-objects-XXXXXX"));
        if (!m_folder->isValid()) {
            // Dropping the invalid folder makes the next call try again, since only a null pointer
            // leads to creating one.
            m_folder.reset();
            return 0;
        }
        QFile::setPermissions(m_folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An object opened again gets the copy it has, so an editor that still
    // shows it keeps saving to the one the drawing watches.
    QString path = GetCopyPath(document, id);
    if (path.isEmpty()) {
        // Each copy gets a numbered folder of its own, so two objects both called "plan.txt" lie
        // in folders 1 and 2 without overwriting each other.
        const QString folder = m_folder->path() + QStringLiteral("/%1").arg(++m_copyCount);
        if (!QDir().mkpath(folder)) {
            return 0;
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path = folder + QLatin1Char('/') + CopyFileName(object->GetFileName());
        // QSaveFile puts the file in place only on commit, so a failed write leaves no partial
        // copy under this path.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(object->GetContentData()) != object->GetContentData().size() ||
            !file.commit()) {
            return 0;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The bytes are kept as the state TakeBack compares with. The entry is made before the URL
        // is opened, so a retry after a failed opening finds this copy again.
        m_copies.push_back(Copy{&document, id, path, object->GetContentData()});
        m_watcher.addPath(path);
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = m_urlOpener ? m_urlOpener(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        errorStringId = kIdsNoHandler;
        return 0;
    }
    errorStringId = 0;
    return 1;
}

QString EmbeddedObjectOpener::GetCopyPath(const Draw2dDocument& document, RecordId id) const {
    const auto found = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& copy) {
        return copy.document == &document && copy.id == id;
    });
    return found != m_copies.end() ? found->path : QString();
}

EmbeddedObjectOpener::Copy* EmbeddedObjectOpener::FindCopy(const QString& path) {
    const auto found = std::find_if(m_copies.begin(), m_copies.end(),
                                    [&](const Copy& copy) { return copy.path == path; });
    // The pointer leads into the vector, so it is good only until a copy is added or erased.
    return found != m_copies.end() ? &*found : nullptr;
}

void EmbeddedObjectOpener::OnFileChanged(const QString& path) {
    // Each signal starts its own timer. When a save raises three signals, the first reading that
    // updates the object also stores the new bytes, and later ones find nothing changed. Passing
    // this as context drops the call if the opener is destroyed first, and the path is captured by
    // value because the reference may not outlive the signal.
    QTimer::singleShot(kSettleMilliseconds, this, [this, path] {
        // An editor that saves by replacing the file ends the watch on it.
        if (!m_watcher.files().contains(path) && QFileInfo::exists(path)) {
            m_watcher.addPath(path);
        }
        // Read only after the watch is back in place, so a save made from here on raises a signal
        // again.
        TakeBack(path);
    });
}

int EmbeddedObjectOpener::TakeBack(const QString& path) {
    Copy* copy = FindCopy(path);
    // The document may have been forgotten during the pause, which leaves the path without an
    // entry.
    if (copy == nullptr || copy->document == nullptr) {
        return 0;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray bytes = file.readAll();
    // An empty file is an editor half way through saving, not the object.
    if (bytes.isEmpty() || bytes == copy->bytes) {
        return 0;
    }
    Draw2dDocument& document = *copy->document;
    const auto* object = dynamic_cast<const OleObject2dFeature*>(document.GetFeature(copy->id));
    if (object == nullptr) {
        // Deleted since it was opened: nothing to take it back into.
        return 0;
    }
    // The edit goes into a clone, and the document's own object changes only through
    // UpdateFeature, inside the undo operation. The cast below relies on the clone having the type
    // just checked on the original.
    auto changed = object->CopyObject(kCopyAll);
    auto& edited = static_cast<OleObject2dFeature&>(*changed);
    // The object keeps where it is and how large it shows.
    SetObjectContent(edited, bytes, object->GetFileName());
    const QString name = LoadResString(kIdsObjectEdited);
    document.BeginUndoOperation(&name);
    const bool updated = document.UpdateFeature(copy->id, &edited, 0, 3);
    // Closed before the result is tested, so a refused update does not leave the operation open.
    document.EndUndoOperation();
    if (!updated) {
        return 0;
    }
    // Moved on only after a successful update: refused bytes still differ from the stored ones and
    // are tried again at the next signal.
    copy->bytes = bytes;
    document.UpdateAllFeatures(1);
    return 1;
}

void EmbeddedObjectOpener::ForgetDocument(const Draw2dDocument* document) {
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (it->document == document) {
            // The path is read from the entry, so the watch must end before the erase, which in
            // turn gives the next position to go on from.
            m_watcher.removePath(it->path);
            it = m_copies.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace QK2Command
