#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CommandManager;
class NotifyInfoBase;
class TqGePnt2d;

namespace QK2Command {

class ParameterItemBase;

// One row a target offers: its property id (unique across every adapter,
// so rows of different kinds match by id) and the parameter item type code
// its value is read into.
struct PropertyIdEntry {
    std::uint16_t id = 0;
    int itemType = 0;
    bool operator==(const PropertyIdEntry&) const = default;
};

// The property bar's view of one target (features, a layer or a drawing):
// which rows it has, how to read a row into a parameter item and how to
// apply an edited item to the document. Adapters hold no attribute of their
// target; each read asks the document, so an adapter outlives undo and redo
// as long as its target exists.
class FeaturePropertyBase {
public:
    static constexpr int kKindBase = 0;
    static constexpr int kKindShape = 1;
    static constexpr int kKindLayer = 2;
    static constexpr int kKindDrawing = 3;

    FeaturePropertyBase() = default;
    virtual ~FeaturePropertyBase();
    FeaturePropertyBase(const FeaturePropertyBase&) = delete;
    FeaturePropertyBase& operator=(const FeaturePropertyBase&) = delete;

    int GetKind() const { return m_kind; }
    const std::vector<PropertyIdEntry>& GetPropertyIdList() const { return m_propertyIds; }
    // The manager through which a row starts a command (not owned; the
    // property bar sets it on the adapters it shows); copied by Copy.
    CommandManager* GetCommandManager() const { return m_commandManager; }
    void SetCommandManager(CommandManager* manager) { m_commandManager = manager; }

    // Sets the item's id, enabled flag and value (with full also its label
    // and lookup data); false, item unchanged, when there is no such row or
    // the target is gone.
    virtual bool GetProperty(std::uint16_t id, ParameterItemBase* item, bool full);
    virtual bool IsShapeProperty() const;
    virtual bool IsSameTarget(const FeaturePropertyBase* other) const;
    // Takes kind and id list of other; nothing when other is this or null.
    virtual void Copy(const FeaturePropertyBase* other);
    virtual void BuildPropertyIdList();
    virtual bool CanSetProperty(std::uint16_t id, const ParameterItemBase* item);
    virtual bool SetProperty(std::uint16_t id, const ParameterItemBase* item);
    virtual void OnClearPropertyIdList();
    // 0 nothing to do, 1 the rows changed, 2 the values changed, 3 the
    // target is gone.
    virtual int GetUpdateAction(const NotifyInfoBase* info);
    // A new adapter of the same class filled by Copy.
    virtual std::unique_ptr<FeaturePropertyBase> Clone() const;

    void RebuildPropertyIdList();
    // The bar calls it before it lets an adapter go.
    void ClearPropertyIdList();
    // SetProperty when CanSetProperty allows it; false when it refuses.
    bool SetPropertyIfAllowed(std::uint16_t id, const ParameterItemBase* item);
    // The same for the id at index of the id list (which must exist).
    bool SetPropertyByIndex(int index, const ParameterItemBase* item);
    // The first position of id in the id list; -1 when absent.
    int FindPropertyIndex(std::uint16_t id) const;

    // Parses typed text into a number, scale or point item (types 1-4, 7, 8):
    // an empty text clears the item; a point typed in polar form (length,
    // angle in degrees) becomes the point at that distance and angle from
    // the origin. False, item unchanged, for other types and text that does
    // not parse. A number no drawing can hold is refused too; refusal, when
    // given, then receives the string id of the reason (else 0).
    static bool ParsePropertyText(ParameterItemBase* item, const QString& text,
                                  unsigned* refusal = nullptr);

protected:
    explicit FeaturePropertyBase(int kind) : m_kind(kind) {}
    void AddPropertyId(std::uint16_t id, int itemType) { m_propertyIds.push_back({id, itemType}); }

    // Sets id, the label (full) and the enabled flag of an own row.
    static void PrepareItem(ParameterItemBase* item, std::uint16_t id, unsigned labelId, bool full,
                            bool editable);
    // Values of own rows. The stores answer false when the item is not of
    // the row's type; they mark the item as holding a value.
    static bool StorePoint(ParameterItemBase* item, const TqGePnt2d& point);
    static bool StoreNumber(ParameterItemBase* item, double value);
    static bool StoreInteger(ParameterItemBase* item, int value);
    static bool StoreText(ParameterItemBase* item, const QString& text);
    // A list row: the options of a string (full) and the chosen index. A
    // negative index (a layer group whose members differ) chooses nothing.
    static bool StoreChoice(ParameterItemBase* item, unsigned optionsId, bool full, int index);
    static bool ReadPoint(const ParameterItemBase* item, TqGePnt2d& point);
    static bool ReadNumber(const ParameterItemBase* item, double& value);
    static bool ReadChoice(const ParameterItemBase* item, int& index);

private:
    int m_kind = kKindBase;
    std::vector<PropertyIdEntry> m_propertyIds;
    CommandManager* m_commandManager = nullptr;
};

}  // namespace QK2Command
