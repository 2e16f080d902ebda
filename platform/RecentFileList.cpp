/*
 * Keeps recent paths in memory, newest first, and copies them to and from numbered registry
 * values. Add and Remove touch only the list; ReadList and WriteList do the exchange, so a change
 * lasts once WriteList has run.
 */
#include "platform/RecentFileList.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// Relative paths are taken from the current folder and dot parts are removed, so "/a/b/../c.txt"
// and "/a/c.txt" become one entry.
QString FullPath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString EntryName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

}  // namespace

RecentFileList::RecentFileList(const QString& sectionPath, int maxSize)
    : m_sectionPath(sectionPath), m_maxSize(std::clamp(maxSize, 1, kMaxSizeLimit)) {}

const QString& RecentFileList::operator[](int index) const {
    if (index < 0 || index >= GetSize()) {
        throw std::out_of_range("recent file index out of range");
    }
    return m_names.at(index);
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    const QString fullPath = FullPath(path);
    // Removed before it is put first, so the path stays unique and moves up.
    m_names.removeAll(fullPath);
    m_names.prepend(fullPath);
    while (m_names.size() > m_maxSize) {
        m_names.removeLast();
    }
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= GetSize()) {
        throw std::out_of_range("recent file index out of range");
    }
    m_names.removeAt(index);
}

void RecentFileList::ReadList() {
    m_names.clear();
    const RegistryKey key = Registry::Instance(RegistryScope::User).OpenKey(m_sectionPath);
    if (!key.IsValid()) {
        return;
    }
    for (int i = 0; i < m_maxSize; ++i) {
        const QString name = key.String(EntryName(i));
        if (name.isEmpty()) {
            // A gap does not end the list: with File2 missing, File3 becomes the second entry.
            continue;
        }
        if (!m_names.contains(name)) {
            m_names.append(name);
        }
    }
}

bool RecentFileList::WriteList() const {
    RegistryKey key = Registry::Instance(RegistryScope::User).CreateKey(m_sectionPath);
    if (!key.IsValid()) {
        return false;
    }
    // Entries of a longer list written before must not come back.
    static const QRegularExpression entryPattern(QStringLiteral("^File[0-9]+$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    bool ok = true;
    // ValueNames returns a copy, so deleting inside the loop is fine.
    for (const QString& valueName : key.ValueNames()) {
        if (entryPattern.match(valueName).hasMatch() && !key.DeleteValue(valueName)) {
            ok = false;
        }
    }
    for (int i = 0; i < GetSize(); ++i) {
        if (!key.SetString(EntryName(i), m_names.at(i))) {
            ok = false;
        }
    }
    // Close comes first, so the entries that did succeed are saved even when ok is false.
    return key.Close() && ok;
}

}  // namespace platform
