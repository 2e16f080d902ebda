/*
 * Holds a path whose presence is told by the empty flag and not by the text. SetPath turns the
 * flag off for whatever string it gets, and GetPath leaves its argument alone while the flag is
 * on.
 */
#include "commands/framework/FilePathParameterItem.h"

namespace QK2Command {

bool FilePathParameterItem::GetPath(QString& path) const {
    if (IsEmpty()) {
        return false;
    }
    path = m_path;
    return true;
}

bool FilePathParameterItem::SetPath(const QString& path) {
    m_path = path;
    SetEmpty(false);
    return true;
}

bool FilePathParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        // This class has no Clear of its own, so m_path keeps its old text and the empty flag is
        // what hides it from GetPath.
        Clear();
        return true;
    }
    const auto* path = dynamic_cast<const FilePathParameterItem*>(&source);
    if (path == nullptr) {
        return false;
    }
    return SetPath(path->m_path);
}

void FilePathParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* path = dynamic_cast<const FilePathParameterItem*>(&source)) {
        m_path = path->m_path;
    }
}

bool FilePathParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* path = dynamic_cast<const FilePathParameterItem*>(&other);
    return path != nullptr && m_path == path->m_path;
}

}  // namespace QK2Command
