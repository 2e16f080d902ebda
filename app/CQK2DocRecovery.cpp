// The document's recovery copy: written by the auto-save and when the program
// ends without asking, removed after a save and on close, offered again at the
// next start while it is left.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/SystemEnvironment.h"
#include "core/vivoru/tools/FileTool.h"
#include "platform/DocTemplate.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRecoverySection = QStringLiteral("DocumentRecovery");
const QString kOriginalFilePathValue = QStringLiteral("OriginalFilePath");
const QString kRecoveryFilePathValue = QStringLiteral("RecoveryFilePath");
const QString kRecoveryExtension = QStringLiteral("vmcr");
const QString kDocumentExtension = QStringLiteral(".vmcd");
constexpr unsigned kIdsRecoverQuestion = 10042;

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

// The visible name a copy takes back at the start: the original's name and
// extension (a drawing's when it had none), numbered from 2 when taken. Empty
// when every number is.
QString RecoveryTargetPath(const QString& folder, const QString& original) {
    const QString fileName = QFileInfo(original).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : kDocumentExtension;
    QString target = folder + base + extension;
    constexpr int kMaxNumber = 10000;
    for (int number = 2; QFileInfo::exists(target); ++number) {
        if (number > kMaxNumber) {
            return QString();
        }
        target = folder + QStringLiteral("%1 (%2)").arg(base).arg(number) + extension;
    }
    return target;
}

// Whether the path lies in the recovery folder: an entry never makes the start
// rename or delete a file anywhere else.
bool IsInRecoveryFolder(const QString& path) {
    const QString folder = CQK2App::GetUserDataFolder();
    return !folder.isEmpty() && QFileInfo(path).absoluteDir() == QDir(folder);
}

}  // namespace

void CQK2Doc::RefreshRecoveryEntries() {
    // Only a store without pending changes may be read anew, or they are lost.
    if (UserStore().Flush()) {
        UserStore().Reload();
    }
}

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
    // Another instance may have taken a number since we last looked.
    RefreshRecoveryEntries();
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
    // A store that refuses the entry now will refuse it on every try: the copy
    // then stays without one.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (key.CreateSubKey(name).IsValid() && UserStore().Flush()) {
            m_recoveryEntryName = name;
            return name;
        }
    }
    return QString();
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
    ClearAutoSaveModified();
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
    if (!saved) {
        // The changes stay unprotected: the next pass tries again.
        return false;
    }
    ClearAutoSaveModified();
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
    if (!IsAutoSaveModified()) {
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

// ---- the application's share: the pass and the start-up offer

void CQK2App::OnAutoSave() {
    StopAutoSaveTimer();
    if (!m_options->GetAutoRecoverEnabled()) {
        return;
    }
    // The copies of another running instance must keep their names.
    CQK2Doc::RefreshRecoveryEntries();
    QList<CQK2Doc*> documents;
    GetAllDocuments(documents);
    for (CQK2Doc* document : documents) {
        document->AutoSaveRecoveryFile();
    }
    StartAutoSaveTimer();
}

void CQK2App::RecoverDocumentsAtStartup() {
    if (m_anotherInstanceRuns) {
        return;
    }
    const QString sectionPath = CQK2Doc::GetRecoverySectionPath();
    if (sectionPath.isEmpty()) {
        return;
    }
    platform::RegistryKey section =
        UserStore().OpenKey(sectionPath, platform::RegistryAccess::ReadWrite);
    QStringList names = section.IsValid() ? section.SubKeyNames() : QStringList();
    // Entries whose copy is gone (deleted by hand, or never written) are
    // dropped without asking about copies that are not there.
    for (auto it = names.begin(); it != names.end();) {
        platform::RegistryKey entry = section.OpenSubKey(*it);
        const QString copy = entry.String(kRecoveryFilePathValue);
        entry.Close();
        if (!copy.isEmpty() && QFileInfo(copy).isFile()) {
            ++it;
            continue;
        }
        section.DeleteSubTree(*it);
        it = names.erase(it);
    }
    if (names.isEmpty()) {
        return;
    }
    const int answer =
        platform::MessageBox::Show(GetMainFrame(), LoadResString(kIdsRecoverQuestion), QString(),
                                   platform::mb::kYesNo | platform::mb::kIconWarning);
    for (const QString& name : names) {
        platform::RegistryKey entry = section.OpenSubKey(name, platform::RegistryAccess::ReadWrite);
        const QString copy = entry.String(kRecoveryFilePathValue);
        const QString original = entry.String(kOriginalFilePathValue);
        const bool copyExists = !copy.isEmpty() && QFileInfo(copy).isFile();
        const bool ours = copyExists && IsInRecoveryFolder(copy);
        if (answer != platform::kIdYes || original.isEmpty() || !ours) {
            if (ours) {
                QFile::remove(copy);
            }
            entry.Close();
            section.DeleteSubTree(name);
            continue;
        }
        const QString target = RecoveryTargetPath(QFileInfo(copy).absolutePath() + u'/', original);
        if (target.isEmpty() || !QFile::rename(copy, target)) {
            // Left as it is: the next start tries again.
            continue;
        }
        // A copy that does not open stays under its new name; its entry still
        // names the old one, so the next start lets it go.
        auto* document = qobject_cast<CQK2Doc*>(OpenRecoveryCopy(target));
        if (document != nullptr) {
            document->MarkRecovered(original, target, name);
            entry.SetString(kRecoveryFilePathValue, target);
        }
        entry.Close();
    }
    section.Close();
}
