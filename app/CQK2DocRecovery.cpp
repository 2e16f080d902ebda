// The document's recovery copy: written by the auto-save and when the program
// ends without asking, removed after a save and on close, offered again at the
// next start while it is left.

#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "core/vivoru/tools/FileTool.h"
#include "platform/DocTemplate.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRecoverySection = QStringLiteral("DocumentRecovery");
const QString kOriginalFilePathValue = QStringLiteral("OriginalFilePath");
const QString kRecoveryFilePathValue = QStringLiteral("RecoveryFilePath");
const QString kRecoveryExtension = QStringLiteral("vmcr");

platform::Registry& UserStore() {
    return platform::Registry::Instance(platform::RegistryScope::User);
}

// What the next start names the copy after: the file, or the title of an
// untitled drawing; of an imported file only its name, since the copy is saved
// as a drawing of the program's own kind.
QString OriginalNameOf(const CQK2Doc& doc) {
    const QString path = doc.GetPathName();
    if (path.isEmpty()) {
        return doc.GetBaseTitle();
    }
    switch (FileTool::GetFileType(path)) {
        case 10:  // dxf
        case 11:  // dwg
        case 12:  // jwc
        case 14:  // jww
        case 15:  // sfc
        case 16:  // p21
            return QFileInfo(path).completeBaseName();
        default:
            return path;
    }
}

// Whether another open document of the program already keeps its copy there.
bool IsCopyOfAnotherDocument(const CQK2Doc& self, const QString& path) {
    const platform::MultiDocTemplate* docTemplate = self.GetDocTemplate();
    if (docTemplate == nullptr) {
        return false;
    }
    for (const platform::Document* document : docTemplate->GetDocuments()) {
        const auto* other = qobject_cast<const CQK2Doc*>(document);
        if (other != nullptr && other != &self && other->HasRecoveryFilePath(path)) {
            return true;
        }
    }
    return false;
}

// Whether an entry left by an earlier run names the file: that copy waits to
// be offered at a start and must not be taken over.
bool IsAwaitingRecovery(const QString& path, const QString& ownEntry) {
    platform::RegistryKey section = UserStore().OpenKey(CQK2Doc::GetRecoverySectionPath());
    if (!section.IsValid()) {
        return false;
    }
    for (const QString& name : section.SubKeyNames()) {
        if (name == ownEntry) {
            continue;
        }
        const QString copy = section.OpenSubKey(name).String(kRecoveryFilePathValue);
        if (!copy.isEmpty() && QFileInfo(copy) == QFileInfo(path)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString CQK2Doc::GetRecoverySectionPath() {
    return CQK2App::GetSectionKeyPath(kRecoverySection);
}

bool CQK2Doc::HasRecoveryFilePath(const QString& path) const {
    return !m_recoveryFilePath.isEmpty() && QFileInfo(m_recoveryFilePath) == QFileInfo(path);
}

QString CQK2Doc::GetRecoveryFilePath() {
    if (!m_recoveryFilePath.isEmpty()) {
        return m_recoveryFilePath;
    }
    const QString folder = CQK2App::GetUserDataFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return QString();
    }
    const QString title = QFileInfo(GetBaseTitle()).completeBaseName();
    // Numbered names stop somewhere: a folder that refuses this many files
    // refuses them all.
    constexpr int kMaxNumberedNames = 1000;
    for (int number = 0; number <= kMaxNumberedNames; ++number) {
        const QString name =
            number == 0
                ? QStringLiteral("~%1.%2").arg(title, kRecoveryExtension)
                : QStringLiteral("~%1 (%2).%3").arg(title).arg(number).arg(kRecoveryExtension);
        const QString path = folder + name;
        if (IsCopyOfAnotherDocument(*this, path) || IsAwaitingRecovery(path, m_recoveryEntryName)) {
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            file.close();
            m_recoveryFilePath = path;
            return path;
        }
    }
    return QString();
}

QString CQK2Doc::GetRecoveryEntryName() {
    if (!m_recoveryEntryName.isEmpty()) {
        return m_recoveryEntryName;
    }
    const QString section = GetRecoverySectionPath();
    if (section.isEmpty()) {
        return QString();
    }
    platform::RegistryKey key = UserStore().CreateKey(section);
    if (!key.IsValid()) {
        return QString();
    }
    const QStringList taken = key.SubKeyNames();
    int number = 1;
    while (taken.contains(QString::number(number))) {
        ++number;
    }
    const QString name = QString::number(number);
    if (!key.CreateSubKey(name).IsValid()) {
        return QString();
    }
    key.Close();
    m_recoveryEntryName = name;
    return name;
}

void CQK2Doc::DeleteRecoveryEntry() {
    if (m_recoveryEntryName.isEmpty()) {
        return;
    }
    platform::RegistryKey key =
        UserStore().OpenKey(GetRecoverySectionPath(), platform::RegistryAccess::ReadWrite);
    if (key.IsValid()) {
        key.DeleteSubTree(m_recoveryEntryName);
        key.Close();
    }
    m_recoveryEntryName.clear();
}

bool CQK2Doc::DiscardRecoveryCopy() {
    m_autoSaveModified = false;
    DeleteRecoveryEntry();
    if (!m_recoveryFilePath.isEmpty() &&
        (!QFileInfo::exists(m_recoveryFilePath) || QFile::remove(m_recoveryFilePath))) {
        m_recoveryFilePath.clear();
    }
    return true;
}

bool CQK2Doc::WriteRecoveryCopy() {
    const QString path = GetRecoveryFilePath();
    if (path.isEmpty()) {
        return false;
    }
    // A copy: the document keeps its own file, name and modified state. The
    // compound file replaces the previous copy only once the new one is whole.
    const unsigned formatVersion = m_saveFormatVersion;
    m_saveFormatVersion = 0;
    m_autoSaving = true;
    m_rememberStorage = false;
    const bool saved = OnSaveDocument(path);
    m_rememberStorage = true;
    m_autoSaving = false;
    m_saveFormatVersion = formatVersion;
    m_autoSaveModified = false;
    if (!saved) {
        return false;
    }
    const QString entry = GetRecoveryEntryName();
    if (entry.isEmpty()) {
        // The copy stays without an entry; the close removes it.
        return true;
    }
    platform::RegistryKey key = UserStore().CreateKey(GetRecoverySectionPath() + entry);
    if (key.IsValid()) {
        key.SetString(kOriginalFilePathValue,
                      IsRecovered() ? m_recoveredOriginalPath : OriginalNameOf(*this));
        key.SetString(kRecoveryFilePathValue, QFileInfo(path).absoluteFilePath());
        // Written at once: the point of the copy is a program that may not end well.
        key.Close();
    }
    return true;
}

bool CQK2Doc::AutoSaveRecoveryFile() {
    if (IsRecovered()) {
        return false;
    }
    if (!m_autoSaveModified) {
        return true;
    }
    return WriteRecoveryCopy();
}

bool CQK2Doc::PreserveForRecovery() {
    if (!IsModified()) {
        return true;
    }
    // Also a recovered document: its copy is the file it was reopened from,
    // and it holds the changes made since.
    if (!WriteRecoveryCopy()) {
        return false;
    }
    m_keepRecoveryCopy = true;
    return true;
}
