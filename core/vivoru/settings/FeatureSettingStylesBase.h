#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/settings/FeatureSettingBase.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <typeinfo>
#include <vector>

class DocumentReader;
class DocumentWriter;

// The named styles of one setting kind: owned copies of settings of that
// kind, in the order they were added, and the name of the current style (""
// when the document's current setting is not a style). Names are 1..255
// characters and unique without regard to case, as the register dialog asks
// before it overwrites a name that differs only in case; look-ups ignore case
// too, and a name keeps the spelling it was last stored under.
// A subclass per kind fixes the kind and the setting class; a style must be
// of exactly that class.
class VIVORU_API FeatureSettingStylesBase {
public:
    static constexpr int kMaxStyleNameLength = 255;

    virtual ~FeatureSettingStylesBase();

    int GetSettingKind() const { return m_kind; }

    // Takes the source's styles and current name. 0 for null or a set of
    // another class.
    int Copy(const FeatureSettingStylesBase* source);
    virtual std::unique_ptr<FeatureSettingStylesBase> CopyObject() const = 0;
    // Same class, the same names (spelling included) in the same order with
    // equal settings, and the same current name.
    bool IsEqual(const FeatureSettingStylesBase& other) const;

    int GetSettingStyleCount() const { return static_cast<int>(m_styles.size()); }
    // The index of the style named name, -1 when there is none.
    int FindSettingStyle(const QString& name) const;
    // std::out_of_range unless 0 <= index < count.
    const QString& GetSettingStyleName(int index) const;
    const FeatureSettingBase& GetSettingStyleAt(int index) const;
    // The style named name, null when there is none.
    const FeatureSettingBase* GetSettingStyle(const QString& name) const;
    // sorted 0: the stored order; otherwise by name, ignoring case.
    void GetSettingStyleNameArray(QStringList& names, int sorted) const;

    // Stores a copy of setting under name. An existing style of that name is
    // replaced (and takes the new spelling) when replace is non-zero;
    // otherwise it is a refusal. A new style goes to the end. Refuses a null
    // setting, one of another class than the set's, and names that are empty
    // or too long. index, when given, receives the style's position. 1 or 0.
    int SetSettingStyle(const QString& name, const FeatureSettingBase* setting, int replace = 1,
                        int* index = nullptr);
    // Removing the current style leaves no style current. 0 when there is none.
    int RemoveSettingStyle(const QString& name);
    // The current name follows the style. Refuses an unknown old name and a
    // new name that is invalid or belongs to another style; a change of case
    // only is a rename.
    int RenameSettingStyle(const QString& oldName, const QString& newName);
    // Also leaves no style current.
    void RemoveAllSettingStyles();

    const QString& GetCurrentSettingStyleName() const { return m_currentName; }
    // "" for none, else the name of a stored style (kept in its stored
    // spelling). Refuses unknown names.
    int SetCurrentSettingStyleName(const QString& name);
    // The current style, null when none is current.
    const FeatureSettingBase* GetCurrentSettingStyle() const;

    static bool IsValidStyleName(const QString& name);

    // The styles (name and setting) in order and the current name in the
    // document stream. Read refuses invalid or repeated names and a current
    // name no style has; it keeps this set unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

protected:
    // settingClass is the one setting class the set takes.
    FeatureSettingStylesBase(FeatureSettingKind kind, const std::type_info& settingClass)
        : m_kind(kind), m_settingClass(&settingClass) {}
    FeatureSettingStylesBase(const FeatureSettingStylesBase& other);
    FeatureSettingStylesBase& operator=(const FeatureSettingStylesBase& other);

    // An empty setting of the set's class, for Read to fill.
    virtual std::unique_ptr<FeatureSettingBase> CreateSetting() const = 0;

private:
    struct Style {
        QString name;
        std::unique_ptr<FeatureSettingBase> setting;
    };

    const Style& StyleAt(int index) const;
    bool IsStyleClass(const FeatureSettingBase& setting) const;
    void CopyStyles(const FeatureSettingStylesBase& source);

    FeatureSettingKind m_kind;
    const std::type_info* m_settingClass;
    std::vector<Style> m_styles;
    QString m_currentName;
};
