/*
 * Keeps an ordered list of named settings, each entry owning its own copy, next to the name of the
 * current one. Look-ups by name all end in FindSettingStyle, a linear search that ignores case.
 * The current style is held by name and not by index, so removing another entry cannot shift it,
 * but each change to a stored name has to carry the current name along. Write streams the entries
 * and then the current name, and Read checks the same sequence into locals before it replaces the
 * members.
 */
#include "core/vivoru/settings/FeatureSettingStylesBase.h"

#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace {

// Ignores case but not accents or blanks: "Wall" and "WALL" are one name, "Wall" and "Wall " are
// two.
bool IsSameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

FeatureSettingStylesBase::~FeatureSettingStylesBase() = default;

// The entries hold unique pointers, so the styles need cloning by CopyStyles. The class pointer
// can be shared, as type_info objects live until the program ends.
FeatureSettingStylesBase::FeatureSettingStylesBase(const FeatureSettingStylesBase& other)
    : m_kind(other.m_kind), m_settingClass(other.m_settingClass) {
    CopyStyles(other);
}

FeatureSettingStylesBase& FeatureSettingStylesBase::operator=(
    const FeatureSettingStylesBase& other) {
    if (this != &other) {
        m_kind = other.m_kind;
        m_settingClass = other.m_settingClass;
        CopyStyles(other);
    }
    return *this;
}

void FeatureSettingStylesBase::CopyStyles(const FeatureSettingStylesBase& source) {
    // The clones are gathered in a local list, so if a CopyObject throws, the old styles and
    // current name are still whole.
    std::vector<Style> styles;
    styles.reserve(source.m_styles.size());
    for (const Style& style : source.m_styles) {
        styles.push_back({style.name, style.setting->CopyObject()});
    }
    m_styles = std::move(styles);
    m_currentName = source.m_currentName;
}

int FeatureSettingStylesBase::Copy(const FeatureSettingStylesBase* source) {
    // Compares the dynamic classes. Kind and setting class are fixed per subclass, so after this
    // test only the styles and the current name need copying.
    if (source == nullptr || typeid(*source) != typeid(*this)) {
        return 0;
    }
    if (source != this) {
        CopyStyles(*source);
    }
    return 1;
}

bool FeatureSettingStylesBase::IsEqual(const FeatureSettingStylesBase& other) const {
    // Equal sizes have to be established first, because the loop uses one index for both lists.
    if (typeid(other) != typeid(*this) || m_currentName != other.m_currentName ||
        m_styles.size() != other.m_styles.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i].name != other.m_styles[i].name ||
            !m_styles[i].setting->IsEqual(*other.m_styles[i].setting)) {
            return false;
        }
    }
    return true;
}

// Stored names are never empty and differ by more than case, so an empty name gives -1 and at most
// one entry can match.
int FeatureSettingStylesBase::FindSettingStyle(const QString& name) const {
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        if (IsSameName(m_styles[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const FeatureSettingStylesBase::Style& FeatureSettingStylesBase::StyleAt(int index) const {
    // The negative test has to come before the cast to an unsigned type, where -1 would become a
    // huge index.
    if (index < 0 || index >= GetSettingStyleCount()) {
        throw std::out_of_range("FeatureSettingStylesBase: style index out of range");
    }
    return m_styles[static_cast<std::size_t>(index)];
}

const QString& FeatureSettingStylesBase::GetSettingStyleName(int index) const {
    return StyleAt(index).name;
}

const FeatureSettingBase& FeatureSettingStylesBase::GetSettingStyleAt(int index) const {
    return *StyleAt(index).setting;
}

const FeatureSettingBase* FeatureSettingStylesBase::GetSettingStyle(const QString& name) const {
    const int index = FindSettingStyle(name);
    // The pointer stays owned by the set. It survives additions, since growing the list moves only
    // the owning pointers, but not the replacement or removal of its style.
    return index < 0 ? nullptr : m_styles[static_cast<std::size_t>(index)].setting.get();
}

void FeatureSettingStylesBase::GetSettingStyleNameArray(QStringList& names, int sorted) const {
    names.clear();
    names.reserve(GetSettingStyleCount());
    for (const Style& style : m_styles) {
        names.append(style.name);
    }
    if (sorted != 0) {
        // Names are unique without regard to case, so this order is total.
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
}

bool FeatureSettingStylesBase::IsValidStyleName(const QString& name) {
    // QString counts UTF-16 units, so a character outside the basic plane uses up two of the 255.
    return !name.isEmpty() && name.size() <= kMaxStyleNameLength;
}

bool FeatureSettingStylesBase::IsStyleClass(const FeatureSettingBase& setting) const {
    // The match is exact, so even a subclass of the setting class is refused. The typed look-ups
    // of the subclasses cast on the strength of this.
    return typeid(setting) == *m_settingClass;
}

int FeatureSettingStylesBase::SetSettingStyle(const QString& name,
                                              const FeatureSettingBase* setting, int replace,
                                              int* index) {
    if (setting == nullptr || !IsStyleClass(*setting) || !IsValidStyleName(name)) {
        return 0;
    }
    const int found = FindSettingStyle(name);
    if (found >= 0) {
        if (replace == 0) {
            return 0;
        }
        Style& style = m_styles[static_cast<std::size_t>(found)];
        // Replacing "wall" under the name "Wall" respells the entry. The current name must follow,
        // because Read and IsEqual compare it with case.
        if (IsSameName(m_currentName, style.name)) {
            m_currentName = name;
        }
        style.name = name;
        // The copy is complete before the old setting is released, so the caller may pass the very
        // setting stored here.
        style.setting = setting->CopyObject();
    } else {
        m_styles.push_back({name, setting->CopyObject()});
    }
    // With three styles stored, a new one lands at 4 - 1 = 3; a replaced one keeps its position.
    if (index != nullptr) {
        *index = found >= 0 ? found : GetSettingStyleCount() - 1;
    }
    return 1;
}

int FeatureSettingStylesBase::RemoveSettingStyle(const QString& name) {
    const int found = FindSettingStyle(name);
    if (found < 0) {
        return 0;
    }
    // The position was looked up beforehand because name may refer to m_currentName itself, which
    // is emptied here.
    if (IsSameName(m_currentName, name)) {
        m_currentName.clear();
    }
    m_styles.erase(m_styles.begin() + found);
    return 1;
}

int FeatureSettingStylesBase::RenameSettingStyle(const QString& oldName, const QString& newName) {
    const int found = FindSettingStyle(oldName);
    if (found < 0 || !IsValidStyleName(newName)) {
        return 0;
    }
    const int clash = FindSettingStyle(newName);
    // Renaming "wall" to "Wall" finds the entry itself, so clash equals found and the rename goes
    // on.
    if (clash >= 0 && clash != found) {
        return 0;
    }
    Style& style = m_styles[static_cast<std::size_t>(found)];
    // This must run before the entry gets its new name; afterwards the old current name would no
    // longer match it.
    if (IsSameName(m_currentName, style.name)) {
        m_currentName = newName;
    }
    style.name = newName;
    return 1;
}

void FeatureSettingStylesBase::RemoveAllSettingStyles() {
    m_styles.clear();
    m_currentName.clear();
}

int FeatureSettingStylesBase::SetCurrentSettingStyleName(const QString& name) {
    if (name.isEmpty()) {
        m_currentName.clear();
        return 1;
    }
    const int found = FindSettingStyle(name);
    if (found < 0) {
        return 0;
    }
    // Takes the stored spelling, not the caller's: "WALL" selects "Wall" and is kept as "Wall".
    m_currentName = m_styles[static_cast<std::size_t>(found)].name;
    return 1;
}

const FeatureSettingBase* FeatureSettingStylesBase::GetCurrentSettingStyle() const {
    return m_currentName.isEmpty() ? nullptr : GetSettingStyle(m_currentName);
}

void FeatureSettingStylesBase::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_styles.size());
    for (const Style& style : m_styles) {
        writer.WriteString(style.name);
        style.setting->Write(writer);
    }
    writer.WriteString(m_currentName);
}

void FeatureSettingStylesBase::Read(DocumentReader& reader) {
    // A name count and the setting's flag at least: 5 bytes a style.
    const std::size_t count = reader.ReadCount(5);
    std::vector<Style> styles;
    // Holds case-folded names, so "Wall" followed by "WALL" is caught as a repeat without
    // searching the list each time.
    QSet<QString> foldedNames;
    for (std::size_t i = 0; i < count; ++i) {
        QString name = reader.ReadString();
        reader.Require(IsValidStyleName(name));
        const QString folded = name.toCaseFolded();
        reader.Require(!foldedNames.contains(folded));
        foldedNames.insert(folded);
        // The stream names no class for a style; the subclass decides which setting is created to
        // read the values.
        std::unique_ptr<FeatureSettingBase> setting = CreateSetting();
        reader.Require(setting != nullptr && IsStyleClass(*setting));
        setting->Read(reader);
        styles.push_back({std::move(name), std::move(setting)});
    }
    const QString currentName = reader.ReadString();
    const bool resolves = currentName.isEmpty() || std::any_of(styles.begin(), styles.end(),
                                                               [&currentName](const Style& style) {
                                                                   // Compares with case on purpose, since the current
                                                                   // name is kept in the spelling of its entry.
                                                                   return style.name == currentName;
                                                               });
    reader.Require(resolves);
    // The members change only now, after the whole sequence has been read and checked.
    m_styles = std::move(styles);
    m_currentName = currentName;
}
