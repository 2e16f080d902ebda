#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "platform/CommandTarget.h"

#include <QDockWidget>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CFeaturePropertyListCtrl;
class CMainFrame;
class CPropertyToolBar;
class CommandManager;
class Draw2dDocument;
class NotifyInfoBase;
class PropertyListItem;
struct PropertyListNotify;
struct PropertyListNotifyHeader;

namespace QK2Command {
class FeaturePropertyBase;
class ParameterItemBase;
}  // namespace QK2Command

// The property bar: the properties of what the user selected (the features
// selected in the drawing, one layer or one drawing) as rows of a property
// list. It keeps one adapter per shown target, shows only the rows every
// target has, a row's value when all targets agree (empty when they
// differ), and applies an edited value to every target in one undo step.
// A toolbar above the list offers, for a length, angle or point row, ways
// to take the value from the drawing.
class CPropertyBar : public QDockWidget, public platform::CommandTarget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59425;
    // The kind of property objects shown: 0 none, 1 shape features, 2 layer, 3 drawing.
    static constexpr int kKindNone = 0;
    static constexpr int kKindShapeFeature = 1;
    static constexpr int kKindLayer = 2;
    static constexpr int kKindDrawing = 3;
    // GetSelectedPropertyId without a selected row.
    static constexpr std::uint16_t kNoPropertyId = 0xFFFF;

    using PropertyList = std::vector<std::unique_ptr<QK2Command::FeaturePropertyBase>>;

    explicit CPropertyBar(QWidget* parent = nullptr);
    ~CPropertyBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // Binds the bar to the frame that shows it and to the command manager,
    // whose value history the rows offer and receive.
    void SetCommandManager(CMainFrame* frame, CommandManager* manager);
    CommandManager* GetCommandManager() const { return m_commandManager; }
    // The document whose targets are shown; set by every document switch.
    Draw2dDocument* GetDocument() const { return m_document; }
    int GetShownKind() const { return m_shownKind; }
    CFeaturePropertyListCtrl* GetList() const { return m_list; }
    CPropertyToolBar* GetToolBar() const { return m_toolBar; }

    // Drops the rows and the held adapters when they show objects of kind;
    // 1, or 0 when another kind or nothing is shown.
    int ClearProperties(int kind);
    // Shows one target: the bar keeps a clone of property; null empties the
    // bar. Without append the held adapters are replaced, except that the
    // same single target handed again changes nothing (false); with append
    // the clone joins adapters of its kind (another kind is replaced).
    bool SetFeatureProperty(const QK2Command::FeaturePropertyBase* property, int append);
    // Shows several targets of one kind. With clone the bar keeps clones and
    // the caller its objects; without, the bar takes the objects over (they
    // are moved out of properties) unless it refuses them: an empty list,
    // or targets of mixed kinds (the rows are gone then).
    bool SetFeatureProperties(PropertyList& properties, bool append, bool clone);
    // Drops the first shape adapter of each feature id; whether any went.
    bool RemoveFeatureProperties(const std::vector<RecordId>& ids);
    const PropertyList& GetFeatureProperties() const { return m_properties; }

    // A value taken by a property-edit command, applied in one undo step to
    // every target that has its id (the item's id); true.
    bool SetPropertyValue(const QK2Command::ParameterItemBase* item);
    // The selected row; null when none.
    PropertyListItem* GetSelectedItem() const;
    std::uint16_t GetSelectedPropertyId() const;

    // A change record of the active document: what it means for the rows is
    // done at the next idle time, a document switch and unit formats at once.
    void OnDocumentNotify(NotifyInfoBase* info);
    void RefreshPropertyValues();
    void BuildPropertyRows();

    // The toolbar's commands: the property-edit commands.
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DeleteProperties();
    void RemoveAllRows();
    // Shape adapters whose feature is gone are dropped; whether any were.
    bool DropGoneTargets();
    // The rows of shape features follow a selection that changed without a
    // pick while no command runs (an undo, a dialog).
    void FollowSelection();
    // Asks the adapters what a change record means for them.
    void ApplyUpdateActions(const NotifyInfoBase& info);
    // The item of row id merged over every adapter: false when an adapter
    // lacks the row and skipMissing is off.
    std::unique_ptr<QK2Command::ParameterItemBase> ReadMergedValue(std::uint16_t id, int type,
                                                                   bool skipMissing) const;
    // The adapters whose target lets row id (of the item type) be edited.
    std::vector<QK2Command::FeaturePropertyBase*> GetEditingTargets(std::uint16_t id,
                                                                    int type) const;
    bool ApplyValue(const QK2Command::ParameterItemBase& item);
    void OnValueEdited(PropertyListNotify& notify);
    void OnTextCommitted(PropertyListNotify& notify);
    void OnEscapePressed(const PropertyListNotifyHeader& header);
    void OnSelectionChanged(int row);
    // The shape adapters by feature id, made when a feature record needs them.
    const std::unordered_map<RecordId, QK2Command::FeaturePropertyBase*>& ShapeIndex();

    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    Draw2dDocument* m_document = nullptr;
    CFeaturePropertyListCtrl* m_list = nullptr;
    CPropertyToolBar* m_toolBar = nullptr;
    int m_shownKind = kKindNone;
    int m_lastSelectedId = -1;
    PropertyList m_properties;
    std::unordered_map<RecordId, QK2Command::FeaturePropertyBase*> m_shapeIndex;
    // The set adapters (many features each), found with the index.
    std::vector<QK2Command::FeaturePropertyBase*> m_shapeSets;
    bool m_shapeIndexValid = false;
};
