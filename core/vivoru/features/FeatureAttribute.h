#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/FeatureAttributeItem.h"

#include <QList>
#include <QString>

#include <cstdint>

// A feature's user attributes: named text values in order, and a flag word.
// Indexed access outside [0, GetAttributeCount()) throws std::out_of_range.
class VIVORU_API FeatureAttribute {
public:
    FeatureAttribute() = default;

    int GetAttributeCount() const { return static_cast<int>(m_items.size()); }
    const FeatureAttributeItem* GetAttributeItem(int index) const;
    FeatureAttributeItem* GetAttributeItem(int index);
    // By name (case-sensitive); null when none.
    const FeatureAttributeItem* GetAttributeItem(const QString& name) const;
    FeatureAttributeItem* GetAttributeItem(const QString& name);
    QString GetAttributeName(int index) const;
    QString GetAttributeValue(int index) const;
    std::int32_t GetAttributeId(int index) const;
    bool HasAttribute(const QString& name) const;

    // Appends an item; flag 1 marks a component definition's list entry (the
    // prompt flag of the item). Returns the new index.
    int AddAttribute(const QString& name, const QString& value, int flag = 0);
    // False when no item has that name.
    bool SetAttributeValue(const QString& name, const QString& value);
    void RemoveAttribute(int index);
    bool RemoveAttribute(const QString& name);
    void RemoveAllAttributes() { m_items.clear(); }

    // The id the next added item gets. Readers restore it with the item ids so
    // that an id is never handed out twice over a save and load.
    std::int32_t GetNextAttributeId() const { return m_nextId; }
    // Refuses (0) an id not above every item's id.
    int SetNextAttributeId(std::int32_t id);

    std::uint32_t GetFlag() const { return m_flag; }
    void SetFlag(std::uint32_t flag) { m_flag = flag; }
    // The flag word's low byte names the kind of entity an exchange file
    // gave the feature as, where the feature's own kind does not tell (a
    // multi-line text of one line, a filled triangle read as a solid hatch),
    // so that writing that format again gives it back as it came; 0 for
    // none. The converters give the values their meaning.
    static constexpr std::uint32_t kImportedKindMask = 0xFF;
    static FeatureAttribute WithImportedKind(int kind) {
        FeatureAttribute attribute;
        attribute.SetImportedKind(kind);
        return attribute;
    }
    int GetImportedKind() const { return static_cast<int>(m_flag & kImportedKindMask); }
    void SetImportedKind(int kind) {
        m_flag =
            (m_flag & ~kImportedKindMask) | (static_cast<std::uint32_t>(kind) & kImportedKindMask);
    }

    // Items compare by name and value in order; ids are not compared.
    bool operator==(const FeatureAttribute& other) const;
    bool operator!=(const FeatureAttribute& other) const { return !(*this == other); }

private:
    void Check(int index) const;

    QList<FeatureAttributeItem> m_items;
    std::uint32_t m_flag = 0;
    std::int32_t m_nextId = 1;
};
