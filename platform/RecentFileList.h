#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The framework's most-recently-used file list: full paths, newest first, each
// once, at most GetMaxSize() of them. It lives in a per-user registry section
// as the string values "File1" (newest) to "FileN".
class RecentFileList {
public:
    static constexpr int kMaxSizeLimit = 16;

    // sectionPath: the key below the per-user root; maxSize is kept within
    // 1..kMaxSizeLimit.
    RecentFileList(const QString& sectionPath, int maxSize);

    const QString& GetSectionPath() const { return m_sectionPath; }
    int GetMaxSize() const { return m_maxSize; }
    // The number of entries held.
    int GetSize() const { return static_cast<int>(m_names.size()); }
    // Throws std::out_of_range outside 0..GetSize()-1.
    const QString& operator[](int index) const;

    // Puts the path first; an entry already there moves up, and the oldest
    // falls off when the list is full. Paths are compared as full paths,
    // case-sensitively.
    void Add(const QString& path);
    // Throws std::out_of_range outside 0..GetSize()-1.
    void Remove(int index);

    // Replaces the entries with those stored (missing, empty and repeated
    // values skipped).
    void ReadList();
    // Stores the entries, dropping stored ones beyond them; false when the
    // section could not be written.
    bool WriteList() const;

private:
    QString m_sectionPath;
    int m_maxSize;
    QStringList m_names;
};

}  // namespace platform
