#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace QK2Command {

// Type codes of the parameter items; the base class itself reports 0.
enum ParameterItemType : int {
    kItemNone = 0,
    kItemDouble = 1,
    kItemLength = 2,
    kItemAngle = 3,
    kItemInteger = 4,
    kItemText = 5,
    kItemList = 6,
    kItemScale = 7,
    kItemPoint = 8,
    kItemPointArray = 9,
    kItemFeature = 10,
    kItemFeatureList = 11,
    kItemFeatureSequenceList = 12,
    kItemFeatureSequence = 13,
    kItemFeatureGroup = 14,
    kItemColor = 15,
    kItemLineType = 16,
    kItemLineWidth = 17,
    kItemLayer = 18,
    kItemDrawing = 19,
    kItemSetting = 20,
    kItemImageSetting = 21,
    kItemDrawComponent = 22,
    kItemFilePath = 23,
    kItemMulti = 24,
    kItemTolerance = 25,
};

// What happens to an item's value: 0 cleared after every executed step, 1
// kept across steps until the command's input is reset, 2 kept always and
// remembered in the registry between runs.
enum ItemKeepMode : int {
    kKeepNone = 0,
    kKeepWhileRunning = 1,
    kKeepAlways = 2,
};

// No base point item.
constexpr std::uint16_t kNoBasePointItem = 0xFFFF;

// One typed input value of a command (a number, a point, a picked feature,
// a colour, ...). Holders own their items; items are copied, never shared.
// The value lives in the derived classes; the flags here say how the
// command bar, the manager and the history treat it.
class ParameterItemBase {
public:
    ParameterItemBase() = default;
    virtual ~ParameterItemBase() = default;

    // A new default item of the class of a type code (1 to 25); null for any
    // other code.
    static std::unique_ptr<ParameterItemBase> CreateItem(int type);
    // A new item of this item's type with everything copied; null when the
    // type code is not 1 to 25.
    std::unique_ptr<ParameterItemBase> Clone() const;

    virtual bool IsEmpty() const { return m_empty; }
    // Empties the item when it is clearable (the stored value stays but is
    // no longer valid); false and no change otherwise.
    virtual bool Clear();
    virtual void ClearDefaultValue() { m_noDefault = true; }
    // Items with a default take it as their value unless no default is set.
    virtual void ApplyDefaultValue() {}
    virtual bool IsSettingItem() const { return false; }
    virtual bool IsImageSettingItem() const { return false; }
    virtual bool IsFilePathItem() const { return false; }
    // Takes the value of source (an empty source empties this item). Flags,
    // name and id stay. False when the source's class does not fit.
    virtual bool SetValueFrom(const ParameterItemBase& source);
    // Every base field but the type code, which belongs to the class; derived
    // classes add their own. Onto itself: nothing.
    virtual void Copy(const ParameterItemBase& source);
    // Both empty: equal; one empty: not; else the values compared.
    virtual bool IsEqual(const ParameterItemBase& other) const;
    // Keeps the value only when other holds the same (the property bar's
    // shared values); always true.
    virtual bool IntersectWith(const ParameterItemBase& other);

    std::uint16_t GetId() const { return m_id; }
    // Refuses negative ids; ids are 16-bit, so a larger one keeps its low 16
    // bits.
    bool SetId(int id);
    int GetType() const { return m_type; }
    QString GetName() const { return m_name; }
    // The text of a string id; a string that does not load keeps the name.
    void SetName(unsigned stringId);
    void SetNameText(const QString& name) { m_name = name; }
    QString GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }

    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    bool IsLabelInParentheses() const { return m_labelInParentheses; }
    void SetLabelInParentheses(bool on) { m_labelInParentheses = on; }
    bool IsModifiersAllowed() const { return m_modifiersAllowed; }
    void SetModifiersAllowed(bool allowed) { m_modifiersAllowed = allowed; }
    bool IsClearable() const { return m_clearable; }
    void SetClearable(bool clearable) { m_clearable = clearable; }
    int GetKeepMode() const { return m_keepMode; }
    void SetKeepMode(int mode) { m_keepMode = mode; }
    bool IsResetOnDrawingChange() const { return m_resetOnDrawingChange; }
    void SetResetOnDrawingChange(bool reset) { m_resetOnDrawingChange = reset; }
    bool IsHistoryEnabled() const { return m_historyEnabled; }
    void SetHistoryEnabled(bool enabled) { m_historyEnabled = enabled; }
    bool HasNoDefault() const { return m_noDefault; }
    std::uint16_t GetBasePointItemId() const { return m_basePointItemId; }
    void SetBasePointItemId(std::uint16_t id) { m_basePointItemId = id; }

protected:
    explicit ParameterItemBase(int type) : m_type(type) {}
    ParameterItemBase(const ParameterItemBase&) = default;
    ParameterItemBase& operator=(const ParameterItemBase&) = default;

    void SetEmpty(bool empty) { m_empty = empty; }
    void SetNoDefault(bool noDefault) { m_noDefault = noDefault; }
    // The emptiness part of every IsEqual: true when emptiness alone decides,
    // with the answer in equal; false when both hold values to compare.
    bool IsEqualByEmptiness(const ParameterItemBase& other, bool& equal) const;

private:
    std::uint16_t m_id = 0;
    int m_type = kItemNone;
    QString m_name;
    QString m_description;
    bool m_editable = true;
    bool m_labelInParentheses = false;
    bool m_modifiersAllowed = true;
    bool m_clearable = true;
    int m_keepMode = kKeepNone;
    bool m_resetOnDrawingChange = true;
    bool m_historyEnabled = false;
    bool m_empty = true;
    bool m_noDefault = true;
    std::uint16_t m_basePointItemId = kNoBasePointItem;
};

}  // namespace QK2Command
