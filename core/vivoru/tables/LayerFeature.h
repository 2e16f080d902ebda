#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class LayerFeatureTable;

// One layer or layer group of the document's layer table. A group holds other
// layers and groups (its child list, in order) and never features. The state
// word carries independent bits; the state value 0/1/2 is the user's view of
// the displayed and editable bits, and hiding overrides both without
// forgetting them, so showing a layer again restores its state.
class VIVORU_API LayerFeature {
public:
    static constexpr int kStateUsed = 0x01;
    static constexpr int kStateDisplayed = 0x02;
    static constexpr int kStateEditable = 0x04;
    static constexpr int kStatePrintable = 0x08;
    static constexpr int kStateHidden = 0x10;
    static constexpr int kDefaultStateFlags =
        kStateUsed | kStateDisplayed | kStateEditable | kStatePrintable;

    static constexpr int kStateEditableValue = 0;
    static constexpr int kStateDisplayOnlyValue = 1;
    static constexpr int kStateNotDisplayedValue = 2;
    // Only summaries of a group's layers carry it: the layers' states differ.
    static constexpr int kStateMixedValue = 3;

    static constexpr std::int16_t kDefaultColorNo = 1;
    static constexpr std::int16_t kDefaultLineTypeNo = 1;
    static constexpr std::int16_t kDefaultLineWidthNo = 1;

    LayerFeature() = default;
    LayerFeature(RecordId id, const QString& name, RecordId parentId = kNoRecord,
                 bool isGroup = false);

    QString GetLayerName() const { return m_name; }
    void SetLayerName(const QString& name) { m_name = name; }

    RecordId GetLayerID() const { return m_layerId; }
    void SetLayerID(RecordId id) { m_layerId = id; }
    // -1 for an entry at the top of the tree.
    RecordId GetParentID() const { return m_parentId; }
    void SetParentID(RecordId id) { m_parentId = id; }

    // Position among the table's plain layers in drawing order, from 0; -1 for
    // groups and for a layer not in a table. The table keeps it.
    int GetDisplayOrder() const { return m_displayOrder; }
    void SetDisplayOrder(int order) { m_displayOrder = order; }

    std::int16_t GetColorNo() const { return m_colorNo; }
    void SetColorNo(std::int16_t number) { m_colorNo = number; }
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    void SetLineTypeNo(std::int16_t number) { m_lineTypeNo = number; }
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    void SetLineWidthNo(std::int16_t number) { m_lineWidthNo = number; }

    int GetLayerStateFlags() const { return m_stateFlags; }
    void SetLayerStateFlags(int flags) { m_stateFlags = flags; }

    // 0 displayed and editable, 1 displayed only, 2 not displayed (the hidden
    // bit is not looked at), 3 after SetLayerState(3).
    int GetLayerState() const;
    // 0 and no change outside 0..3. Values 0..2 set the displayed and editable
    // bits; 3 marks the record as a mixed summary and leaves the bits alone.
    int SetLayerState(int state);

    bool IsGroup() const { return m_isGroup; }
    void SetGroup(int isGroup) { m_isGroup = isGroup != 0; }

    bool IsUsed() const { return (m_stateFlags & kStateUsed) != 0; }
    bool IsPrintable() const { return (m_stateFlags & kStatePrintable) != 0; }
    bool IsHide() const { return (m_stateFlags & kStateHidden) != 0; }
    bool IsDisplay() const {
        return (m_stateFlags & (kStateDisplayed | kStateHidden)) == kStateDisplayed;
    }
    bool IsEditable() const {
        return (m_stateFlags & (kStateEditable | kStateHidden)) == kStateEditable;
    }
    void SetHide(int hide) { SetStateBit(kStateHidden, hide != 0); }
    void SetPrintable(int printable) { SetStateBit(kStatePrintable, printable != 0); }

    // Direct children, layers and groups, in tree order.
    int GetChildLayerCount() const { return static_cast<int>(m_children.size()); }
    // Throws std::out_of_range outside 0..GetChildLayerCount()-1.
    RecordId GetChildLayerID(int index) const;
    const std::vector<RecordId>& GetChildLayerList() const { return m_children; }
    // Stores the list as given, for readers restoring a saved tree.
    void SetChildLayerList(const std::vector<RecordId>& children) { m_children = children; }

    bool operator==(const LayerFeature& other) const = default;

private:
    friend class LayerFeatureTable;

    void SetStateBit(int bit, bool on);

    RecordId m_layerId = kNoRecord;
    RecordId m_parentId = kNoRecord;
    int m_stateFlags = kDefaultStateFlags;
    bool m_mixedState = false;
    std::int16_t m_colorNo = kDefaultColorNo;
    std::int16_t m_lineTypeNo = kDefaultLineTypeNo;
    std::int16_t m_lineWidthNo = kDefaultLineWidthNo;
    // Mutable so that the table can renumber lazily behind its const readers.
    mutable int m_displayOrder = -1;
    bool m_isGroup = false;
    QString m_name;
    std::vector<RecordId> m_children;
};
