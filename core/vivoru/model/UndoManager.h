#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// What a RecordChange changed. Each side of a change is a shared immutable
// value of the target's type (null: the record did not exist or was deleted).
enum class ChangeTarget : std::uint8_t {
    kFeature,  // Feature2dBase; owners are the drawing ids
    // A run of count records from id on, added to (or deleted from) the
    // drawing afterOwner (beforeOwner). No values: a record keeps its value
    // while it is deleted, so it comes back as it was.
    kFeatureAdds,
    kFeatureDeletes,
    kDrawing,          // DrawingFeatureBase values without the record list
    kDrawingOrder,     // std::vector<RecordId>
    kLayerTable,       // LayerFeatureTable
    kColorTable,       // ColorFeatureTable
    kLineTypeTable,    // LineTypeFeatureTable
    kLineWidthTable,   // LineWidthFeatureTable
    kSetting,          // FeatureSettingBase; id is the setting kind
    kSettingStyles,    // FeatureSettingStylesBase; id is the setting kind
    kDocumentValues,   // DocumentValues
    kViewSlot,         // ViewControlSetting; id is the slot index
    kSelectionFilter,  // SelectionFilter
    kPlotSetting,      // PlotSetting
    kHatchPattern,     // HatchPatternBase; id is the pattern id
    kComponentDefine,  // DrawComponent2dFeatureDefine; id is the definition id
};

struct RecordChange {
    ChangeTarget target;
    RecordId id;
    std::shared_ptr<const void> before;
    std::shared_ptr<const void> after;
    RecordId beforeOwner = kNoRecord;
    RecordId afterOwner = kNoRecord;
    std::int32_t count = 1;
};

struct UndoStep {
    QString name;
    std::uint64_t serial = 0;
    std::vector<RecordChange> changes;
};

// The document's undo history: steps of record changes, at most a depth of
// steps (the oldest are dropped). Every step has a serial number; the
// document is unmodified when the serial of the step at the undo position is
// the one remembered at the last save.
class VIVORU_API UndoManager {
public:
    explicit UndoManager(int depth) : m_depth(depth) {}

    void Open(const QString& name);
    bool IsOpen() const { return m_open.has_value(); }
    void Record(RecordChange change);
    // Records one record of a run (kFeatureAdds, kFeatureDeletes): it joins
    // the last change when that is the same run and the id follows on, so a
    // bulk add costs one change.
    void RecordRun(ChangeTarget target, RecordId id, RecordId owner);
    // Closes the open step; an empty step is dropped. True when a step was
    // made (the redo steps are then gone).
    bool Close();

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_steps.size(); }
    const UndoStep* GetUndoStep() const;
    const UndoStep* GetRedoStep() const;
    void StepBack() { --m_position; }
    void StepForward() { ++m_position; }
    void Clear();
    void ClearRedo();

    bool IsModified() const { return CurrentSerial() != m_savedSerial; }
    void SetModified(bool modified);
    // The serial of the state at the undo position: equal serials, equal states.
    std::uint64_t CurrentSerial() const;

private:
    int m_depth;
    std::deque<UndoStep> m_steps;
    std::size_t m_position = 0;
    std::optional<UndoStep> m_open;
    std::uint64_t m_nextSerial = 1;
    // The serial of the state before the oldest kept step.
    std::uint64_t m_baseSerial = 0;
    std::uint64_t m_savedSerial = 0;
};
