#pragma once

#include "core/tqge/TqGePnt2d.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CommandManager;
class Rubberband;

namespace QK2Command {

class CommandBase;
class ParameterItemBase;

// Type codes of the modifiers. Codes 1 to 9 fit length items, 10 to 19
// angle items, 20 to 29 point and point-sequence items.
enum ParameterModifierType : int {
    kModifierLengthOf2Point = 1,
    kModifierFeatureLength = 2,
    kModifierAngleOf2Point = 10,
    kModifierAngleOf3Point = 11,
    kModifierFeatureAngle = 12,
    kModifierFeatureRelativeAngle = 13,
    kModifierRelativePoint = 20,
    kModifierMiddlePointOf2Point = 21,
};

// Answers of a modifier's Execute.
enum ModifierExecuteResult : int {
    kModifierEnd = 0,
    // The value was written into the target item.
    kModifierDone = 1,
    kModifierMoreInput = 2,
    // The picked feature is no longer in the document.
    kModifierFeatureMissing = 3,
    // The value cannot be formed (the feature does not convert to the view's
    // layout, or points coincide).
    kModifierNotConvertible = 4,
};

// Computes the value of one item from inputs of its own: a length from two
// points, an angle from a feature, the middle of two points. It works on a
// parameter of a command, or (nested) on the current item of another
// modifier. Its own items are the rows the command bar shows below the
// parameter; the manager feeds them and runs Execute after each input.
class ParameterModifierBase {
public:
    // A nested modifier has no command; its parent is set when it is nested.
    ParameterModifierBase(CommandManager* manager, CommandBase* command, int ownerIndex, int type,
                          unsigned nameStringId);
    virtual ~ParameterModifierBase();
    ParameterModifierBase(const ParameterModifierBase&) = delete;
    ParameterModifierBase& operator=(const ParameterModifierBase&) = delete;

    // A new modifier of a type code, without items yet; null for an unknown
    // code.
    static std::unique_ptr<ParameterModifierBase> CreateByType(int type, CommandManager* manager,
                                                               CommandBase* command,
                                                               int ownerIndex);

    CommandManager* GetManager() const { return m_manager; }
    CommandBase* GetCommand() const { return m_command; }
    ParameterModifierBase* GetParent() const { return m_parent; }
    int GetOwnerIndex() const { return m_ownerIndex; }
    // The command's parameters moved: the modifier follows its parameter.
    void SetOwnerIndex(int index) { m_ownerIndex = index; }
    int GetType() const { return m_type; }
    // The header row's text.
    QString GetName() const { return m_name; }

    // ---- own items (one input each, no alternatives)
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Throws std::out_of_range outside 0..count-1.
    ParameterItemBase* GetItemAt(int index) const;
    // Stores a clone.
    void AddItem(const ParameterItemBase& item);
    void RemoveAllItems();
    // -1 / null when no item has the id.
    int FindItemIndex(std::uint16_t id) const;
    ParameterItemBase* GetItem(std::uint16_t id) const;
    // The value item index would have now, into out (of the same type): a
    // given value as it is, else the nested modifier's live value, the
    // cursor for a point, the snapped feature for a feature. False when
    // there is none.
    bool GetItemValue(int index, ParameterItemBase& out) const;
    bool GetItemValueById(std::uint16_t id, ParameterItemBase& out) const;
    int GetCurrentIndex() const { return m_currentIndex; }
    // Takes -1 or a valid index; answers the index asked for.
    int SetCurrentIndex(int index);
    int GetFirstEmptyEditableItem() const;
    // The item that takes clicks and picks: the current one when it is a
    // point or feature item, else the first empty one of those that waits
    // for pointer input; -1 when none.
    int GetViewInputItemIndex() const;

    // ---- the chain
    // The item the result goes into: the command's current item of the
    // owner parameter, or the parent's current item; null without either.
    ParameterItemBase* GetTargetItem() const;
    int GetTargetIndex() const;
    CommandBase* GetOwnerCommand() const;
    ParameterModifierBase* GetNestedModifier() const { return m_nested.get(); }
    int GetNestedIndex() const { return m_nestedIndex; }
    // Hangs a modifier on own item index; it gets this one as parent.
    void SetNestedModifier(int index, std::unique_ptr<ParameterModifierBase> nested);
    // Deletes the nested modifier (after it was ended).
    void RemoveNestedModifier();
    // The modifier that takes the input now: the last one nested.
    ParameterModifierBase* GetInnermost();
    const ParameterModifierBase* GetInnermost() const;
    // The items built afresh.
    void Recreate();
    // The nested chain first, then this one: OnEnd and the items go.
    void EndChain();
    // Ends this one only; it stays in the chain until its parent drops it.
    bool EndInnermost();
    bool DrawTemporaryChain(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                            unsigned keyFlags);
    // World coordinates, in green.
    bool DrawRubberLine(const TqGePnt2d& from, const TqGePnt2d& to);

    // The base point of own item index for previews: the point of the item
    // its base-point id names.
    virtual bool GetBasePoint(int index, TqGePnt2d& point) const;
    // Takes over everything of other but its rubber band: the items, the
    // current item and a copy of the nested modifier.
    virtual void Copy(const ParameterModifierBase& other);
    // The live value while the cursor moves, written into target; false
    // when there is none.
    virtual bool CalculateValue(ParameterItemBase& target);
    virtual bool ValidateItem(int index, const ParameterItemBase& item);
    // After an input into own item index; the value goes into target.
    virtual int Execute(int index, ParameterItemBase& target);
    // The local point stands in for empty point items.
    virtual void DrawTemporary(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                               unsigned keyFlags);

protected:
    virtual void CreateParameters() {}
    virtual void OnEnd() {}

    // An own point item, with the item whose point is its preview's base.
    void AddPointItem(std::uint16_t id, unsigned nameId, std::uint16_t basePointId);
    // An own feature item taking the kinds of mask.
    void AddFeatureItem(std::uint16_t id, unsigned nameId, std::uint32_t mask);
    // The live points of own items first and second (cursor for an empty
    // one); false when either has none.
    bool GetLivePoints(int first, int second, TqGePnt2d& p1, TqGePnt2d& p2) const;
    // The given points of own items; false when one is empty.
    bool GetGivenPoint(int index, TqGePnt2d& point) const;
    // A rubber line between two local points.
    void DrawLocalRubberLine(const TqGePnt2d& from, const TqGePnt2d& to);
    // Measures the feature item: a length or an angle (degrees). A Execute
    // result: kModifierDone with value, or why not.
    int MeasureFeature(const ParameterItemBase& featureItem, bool angle, double& value) const;
    // The measure of own feature item index, written into the target: the
    // live value (false when there is none) and the Execute result.
    bool CalculateFeatureMeasure(int index, bool angle, ParameterItemBase& target) const;
    int ExecuteFeatureMeasure(int index, bool angle, ParameterItemBase& target) const;
    // Computed lengths and angles below 1e-7 are exactly 0.
    static double ZeroIfTiny(double value);
    // Writes a number into a length or angle target; false for another.
    static bool WriteNumber(ParameterItemBase& target, double value);
    // Writes a point into a point target, or appends it to an unfinished
    // point sequence; an Execute result. A finished sequence takes no point:
    // kModifierEnd, nothing written.
    static int WritePoint(ParameterItemBase& target, const TqGePnt2d& point);

private:
    CommandManager* m_manager;
    CommandBase* m_command;
    ParameterModifierBase* m_parent = nullptr;
    int m_ownerIndex;
    int m_type;
    QString m_name;
    int m_currentIndex = -1;
    std::vector<std::unique_ptr<ParameterItemBase>> m_items;
    int m_nestedIndex = -1;
    std::unique_ptr<ParameterModifierBase> m_nested;
    std::unique_ptr<Rubberband> m_rubberband;
};

// The three families, by the items they fill.
class LengthParameterModifierBase : public ParameterModifierBase {
public:
    using ParameterModifierBase::ParameterModifierBase;
};

class AngleParameterModifierBase : public ParameterModifierBase {
public:
    using ParameterModifierBase::ParameterModifierBase;
};

class PointParameterModifierBase : public ParameterModifierBase {
public:
    using ParameterModifierBase::ParameterModifierBase;
};

}  // namespace QK2Command
