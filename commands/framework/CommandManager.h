#pragma once

#include "commands/framework/CommandHistory.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/SnapInfo.h"
#include "commands/framework/ViewCommand.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class DimensionSetting;
class Draw2dDocument;
class Draw2dView;
class Draw2dViewHost;
class DrawingFeatureBase;
class ImageSetting;
class OleObjectSetting;
class QImage;
class Feature2dBase;
class FeatureTrackerBase;
class NotifyInfoBase;
class QPainter;
class SelectionFilter;
class SelectionManager;
namespace platform {
class MenuDescription;
}

namespace QK2Command {
class CommandBarTarget;
class CommandBase;
class CommandParameter;
class CommandNotifyTarget;
class FeatureGroupParameterItem;
struct MeasureResult;
class ParameterItemBase;
class PointParameterItem;
struct CommandInfo;
}  // namespace QK2Command

// The one command dispatcher of the program. It is bound to one document and
// one drawing view at a time, owns every command it created (one per
// identifier, cached), runs them on a stack (the top is active, the ones
// below are suspended), feeds them the view's input and acts on the result
// of each step.
class CommandManager {
public:
    // Mouse key flags as the view passes them.
    enum KeyFlags : unsigned {
        kLeftButton = 0x1,
        kRightButton = 0x2,
        kShift = 0x4,
        kControl = 0x8,
        kMiddleButton = 0x10,
    };

    // What the cursor marks, the grid snap and the picks use of the user's
    // options.
    struct InputOptions {
        bool snapBoxVisible = true;
        int snapBoxSize = 5;
        ColorRef cursorColor = 0xFFFFFF;
        int gridSnapMode = 1;
        // The snap (kind bits as Snap::Kind), its marks and text; colours in
        // COLORREF layout.
        bool snapEnabled = true;
        std::uint32_t snapType = 0xFFFF;
        int snapDivisionCount = 4;
        bool snapMarkerVisible = true;
        int snapMarkerSize = 5;
        ColorRef snapMarkerColor = 0xFF00FF;
        bool snapToolTipVisible = true;
        bool snapAngularEnabled = true;
        double snapAngle = 45.0;
        int snapAngularMode = 0;
        // On: features of locked layers and drawings snap too.
        bool snapDisplayStateMode = true;
        // The tracker's preview while the selection's handles move.
        ColorRef selectionColor = 0xFFC057;
        int selectionShapeMode = 1;
        int selectionPartMode = 1;
        int selectionSideMode = 1;
        bool selectionDisplayStateMode = false;
        // The arrow keys move the selection (mode 0 pixels, 1 drawing units,
        // 2 grid steps) instead of panning.
        bool nudgeEnabled = true;
        int nudgeMode = 0;
        double nudgeSteps = 1.0;
    };

    CommandManager();
    virtual ~CommandManager();

    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    // Application exit: cancels the running commands, drops the marquee,
    // saves the parameter histories and deletes the cached commands. Runs
    // while the views and the core's graphics are still alive, because a
    // cancelled command may still restore its view.
    void Terminate();
    bool IsTerminated() const { return m_terminated; }

    // ---- binding
    // The core document the commands work on; null when none is bound.
    Draw2dDocument* GetDocument() const { return m_document; }
    // Another document: cancels the running commands, takes the document's
    // unit formats and tells the notify target. 0 when it is already bound.
    int SetDocument(Draw2dDocument* document);
    // The drawing view the commands work in; null when none is bound.
    Draw2dView* GetView() const { return m_view; }
    void SetView(Draw2dView* view);
    // The main frame; null detaches it.
    void SetNotifyTarget(QK2Command::CommandNotifyTarget* target) { m_notifyTarget = target; }
    QK2Command::CommandNotifyTarget* GetNotifyTarget() const { return m_notifyTarget; }
    // The command bar that shows the running command; null detaches it.
    void SetCommandBar(QK2Command::CommandBarTarget* bar) { m_commandBar = bar; }
    QK2Command::CommandBarTarget* GetCommandBar() const { return m_commandBar; }
    void SetInputOptions(const InputOptions& options) { m_inputOptions = options; }
    const InputOptions& GetInputOptions() const { return m_inputOptions; }
    // The document's active drawing; null without a document.
    DrawingFeatureBase* GetActiveDrawingFeature() const;

    // ---- the cursor over the bound view
    // In client pixels; the world and local points follow from the view
    // (local: its active drawing through its layout).
    void SetCursorPoint(const QPoint& client, int keyFlags);
    const QPoint& GetCursorClientPoint() const { return m_cursorClientPoint; }
    const TqGePnt2d& GetCursorWorldPoint() const { return m_cursorWorldPoint; }
    const TqGePnt2d& GetCursorLocalPoint() const { return m_cursorLocalPoint; }
    // The local cursor point measured from the active drawing's user origin;
    // (DBL_MAX, DBL_MAX) while no cursor point is known.
    TqGePnt2d GetCursorPointFromUserOrigin() const;
    // Between world (paper) points and local points of the active drawing
    // and layout of the bound view; false without a view.
    bool ConvertPointWorldToLocal(const TqGePnt2d& world, TqGePnt2d& local) const;
    bool ConvertPointLocalToWorld(const TqGePnt2d& local, TqGePnt2d& world) const;
    // The last point entered through a point parameter, in world
    // coordinates; typed relative points start from it. Each document keeps
    // its own; the origin without a document.
    TqGePnt2d GetLastInputPoint() const;
    // Local points against the active drawing's user origin; unchanged
    // without a view. 1.
    int ConvertPointToUserOrigin(TqGePnt2d& point) const;
    int ConvertPointFromUserOrigin(TqGePnt2d& point) const;
    // The point of a point item, or of a multi item holding a point,
    // measured from the user origin, as the command bar shows it; 0 for
    // null, else 1.
    int ConvertPointItemToUserOrigin(QK2Command::ParameterItemBase* item) const;

    // ---- pointer and key input of the bound view (client pixels)
    void OnLButtonDown(unsigned keyFlags, const QPoint& client);
    void OnLButtonUp(unsigned keyFlags, const QPoint& client);
    void OnLButtonDblClk(unsigned keyFlags, const QPoint& client);
    void OnRButtonDown(unsigned keyFlags, const QPoint& client);
    void OnMButtonDown(unsigned keyFlags, const QPoint& client);
    void OnMButtonUp(unsigned keyFlags, const QPoint& client);
    void OnMouseMove(unsigned keyFlags, const QPoint& client);
    // Page Up and Page Down zoom about the view centre, the arrows pan by 30
    // pixels; Enter, Esc and Backspace go to their handlers. Always 1.
    int OnKeyDown(int key, int repeatCount, unsigned flags);
    int OnEnterKey();
    // Never ends a running command: it drops what is pending, or shows the
    // command bar.
    void OnEscape();
    void OnBackspace();
    // A click in the view for the running command's input; the setter's
    // result.
    int PutViewPoint(const TqGePnt2d& world, unsigned keyFlags);
    // The bound view's zoom and pan; 0 when the view did not change.
    int ZoomIn(double factor);
    int ZoomOut(double factor);
    int ZoomInAt(double factor, const QPoint& client);
    int ZoomOutAt(double factor, const QPoint& client);
    int PanView(int dx, int dy);

    // ---- document changes
    // A change record of the bound document, for the running commands.
    void OnDocumentNotify(NotifyInfoBase* info);
    // The bound tab view switched tabs.
    void OnActiveDrawingChanged();
    // The document reports a new active drawing.
    void OnActiveDrawingNotify(DrawingFeatureBase* drawing);
    // Picked features that became uneditable leave the active command's
    // items that take only editable ones.
    void ReleaseUneditableFeatures();
    // The document whose component definitions component items choose from;
    // 0 when it is already that one or null.
    int SetComponentDocument(Draw2dDocument* document);
    Draw2dDocument* GetComponentDocument() const { return m_componentDocument; }
    // On: the component document follows the bound document.
    void SetUseActiveDocumentComponents(bool use);
    // Back to the defaults, for every parameter that allows it.
    void ResetAllParameters();
    int ResetParameterValue(int index);

    // ---- the command registry
    // The entry of an identifier (exact, case-sensitive); null when none.
    static const QK2Command::CommandInfo* FindCommandInfo(const QString& identifier);
    // Empty for an id that is not registered.
    static QString GetCommandIdentifier(unsigned commandId);
    // -1 for an identifier that is not registered.
    static int GetCommandId(const QString& identifier);
    // Loaded afresh on every call; empty for an id that is not registered.
    QString GetCommandDisplayName(unsigned commandId) const;
    // A new, uninitialised command of the identifier's class, bound to this
    // manager; null for an identifier that is not registered.
    std::unique_ptr<QK2Command::CommandBase> CreateCommand(const QString& identifier);
    // The cached command of an identifier, created and initialised on first
    // use; null for an identifier that is not registered.
    QK2Command::CommandBase* GetOrCreateCommand(const QString& identifier);
    // Takes a command made outside the registry (an add-in, a test) into the
    // cache under its identifier, bound to this manager and initialised; it
    // then starts by its identifier. Null (nothing taken) when the
    // identifier is empty or already cached.
    QK2Command::CommandBase* AddCachedCommand(std::unique_ptr<QK2Command::CommandBase> command);

    // ---- running commands
    QK2Command::CommandBase* GetActiveCommand() const;
    QString GetActiveCommandIdentifier() const;
    int GetRunningCommandCount() const { return static_cast<int>(m_runningCommands.size()); }
    // Bottom first; null outside the stack.
    QK2Command::CommandBase* GetRunningCommand(int index) const;
    // A top-level start cancels what runs; a nested one suspends it. False
    // when nothing started.
    bool StartCommand(const QString& identifier);
    bool StartNestedCommand(const QString& identifier);
    bool StartCommandById(unsigned commandId);
    bool StartNestedCommandById(unsigned commandId);
    // Runs the active command's step; 1 for results 0 to 2, 0 otherwise.
    int ExecuteStep(int parameterIndex, bool selectNext);
    // Null means the active command; 0 when none runs.
    int EndCommand(QK2Command::CommandBase* command, bool resume);
    void CancelAllCommands();
    // Ends everything above the bottom command and resumes it.
    void EndNestedCommands();
    void SuspendCommand(QK2Command::CommandBase* command);
    // Drops picks of features deleted meanwhile, then resumes.
    void ResumeCommand(QK2Command::CommandBase* command);
    bool TakePreselection();
    // After a step: every parameter whose current item is not kept is
    // cleared.
    void ClearParameterValues(QK2Command::CommandBase* command);
    // Clears the picked-feature items and, for the active command, the
    // selection.
    void UnpickParameterFeatures(QK2Command::CommandBase* command);
    void SaveCommandParameterHistories();
    int DeleteCachedCommands();
    // The ids of the commands started last, and the values typed last.
    QK2Command::CommandHistory& GetCommandHistory() { return m_commandHistory; }
    QK2Command::ParameterHistory& GetParameterHistory() { return m_parameterHistory; }

    // Whether commands load and save their remembered parameters (the
    // user's option).
    bool IsCommandParameterSaveEnabled() const { return m_parameterSaveEnabled; }
    void SetCommandParameterSaveEnabled(bool enabled) { m_parameterSaveEnabled = enabled; }

    // ---- parameter input (the active command; null command = the active one)
    // Makes parameter index current and chooses the view-input parameter
    // again; for the active command its modifiers end first and the command
    // bar selects the row. 1, or 0 when no such command or parameter exists.
    int SetCurrentParameter(QK2Command::CommandBase* command, int index);
    // The next parameter after the current one that is editable and empty
    // (or an unfinished point sequence); 0 when none.
    int SelectNextEmptyParameter(QK2Command::CommandBase* command);
    // The command bar row of the parameter; 0 without a command bar.
    int RefreshParameterRow(QK2Command::CommandBase* command, int index, bool redraw);
    // Each setter stores the value in the current item of parameter index,
    // runs the step and puts the old value back when the command rejects
    // it. 1 when the value was taken (or was already there).
    int SetDoubleParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetLengthParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetAngleParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetIntegerParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetTextParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetListParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetScaleParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetPointParameter(int index, const QK2Command::PointParameterItem& item, bool selectNext);
    int SetPointArrayParameter(int index, const QK2Command::ParameterItemBase& item,
                               bool selectNext);
    int SetFeatureParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetFeatureListParameter(int index, const QK2Command::ParameterItemBase& item,
                                bool selectNext);
    int SetFeatureSequenceParameter(int index, const QK2Command::ParameterItemBase& item,
                                    bool selectNext);
    // Keeps only the picks the item accepts; without execute and selectNext
    // the value is stored without a step.
    int SetFeatureGroupParameter(int index, const QK2Command::ParameterItemBase& item, bool execute,
                                 bool selectNext);
    int SetDrawingParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    int SetComponentParameter(int index, const QK2Command::ParameterItemBase& item,
                              bool selectNext);
    int SetMultiParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    // By the item's type; 0 for types that have no setter (12, 15 to 18,
    // 20, 21, 23, 25).
    int SetParameterItem(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    // Clears the value through its setter, so the command is asked again.
    int ClearParameterValue(int index, bool selectNext);
    // Typed text for parameter index, parsed by its current item's type
    // (numbers with the user's constants, lengths, angles, integers, scales,
    // points, point sequences, multi items); an empty text clears it. 0 when
    // the text does not parse, the type takes no text or the value is
    // refused.
    int SetParameterText(int index, const QString& text, bool selectNext);
    // A copy of the current item takes the value and goes to its setter.
    int SetIntegerValue(int index, int value, bool selectNext);
    int SetDoubleValue(int index, double value, bool selectNext);
    int SetLengthValue(int index, double value, bool selectNext);
    int SetAngleValue(int index, double value, bool selectNext);
    int SetScaleValue(int index, double x, double y, bool selectNext);
    // Polar: (distance, angle in degrees); relative: from the last input
    // point.
    int SetPointValue(int index, const TqGePnt2d& point, bool relative, bool polar);
    // A point on the last one ends the sequence instead of being added.
    int AddPointArrayPoint(int index, const TqGePnt2d& point, bool finish, bool relative,
                           bool polar);
    // Switches parameter index of the command (null: the active one) to its
    // item of index alternative when the command allows it; the old item's
    // picks leave the selection and its value is cleared. 0 when refused or
    // out of range.
    int ChangeParameterItem(QK2Command::CommandBase* command, int index, int alternative);
    // A parameter added, inserted or removed while the command runs; the
    // current parameter stays on the same parameter. 0 on an item-id clash
    // or an index out of range.
    int AddParameter(QK2Command::CommandBase* command,
                     std::unique_ptr<QK2Command::CommandParameter>& parameter);
    int InsertParameter(QK2Command::CommandBase* command, int index,
                        std::unique_ptr<QK2Command::CommandParameter>& parameter);
    int RemoveParameter(QK2Command::CommandBase* command, int index);
    // The next parameter after the current one whose current item has the
    // type becomes current; 0 when none.
    int SetCurrentParameterByItemType(int type);
    // Appends one picked feature to the feature-sequence-list item.
    int AddFeatureToSequenceList(int index, const FeatureLayout& feature,
                                 const TqGePnt2d& pickPoint, bool selectNext);
    // Backspace during point-sequence input.
    int RemoveLastArrayPoint(int index);
    // Closes the multi-point or multi-feature input of the current parameter
    // and runs the step; 0 for other items.
    int FinishMultiPick();
    // Drops from the feature group what the filter does not allow.
    int ApplySelectionFilterToGroup(int index, const SelectionFilter* filter);
    // Fills the view-input multi item from the cursor: a point, or the
    // feature under it.
    int PickMultiAtCursor();
    // Applies the typed point forms: polar (length, angle in degrees), then
    // relative to the last input point.
    bool ConvertTypedPoint(TqGePnt2d& point, bool relative, bool polar) const;
    // The feature under the cursor from the last snap; record id -1 none.
    const FeatureLayout& GetSnappedFeature() const { return m_snappedFeature; }
    void SetSnappedFeature(const FeatureLayout& feature) { m_snappedFeature = feature; }

    // ---- modifiers of the active command (the innermost one takes input)
    bool IsModifierInputPending() const;
    // The type code of the item that takes input now (a waiting modifier's
    // item, else the command's); 0 when no command runs.
    int GetCurrentItemType() const;
    int GetActiveCommandItemType() const;
    int GetModifierCurrentParameterIndex() const;
    // 0 when no modifier runs.
    int SetModifierCurrentParameter(int index);
    // The modifier's next empty editable item becomes current; 0 when none.
    int SelectNextEmptyModifierParameter();
    int RefreshModifierParameterRow(int index, bool redraw);
    // Ends the innermost modifier and selects the command parameter it
    // worked on again; 0 when none runs.
    int EndModifier();
    // Ends every modifier of the active command; 0 when none runs.
    int EndAllModifiers();
    // Starts a modifier of the type on parameter index, emptying the
    // parameter first (an unfinished point sequence keeps its points).
    // Always 0.
    int StartParameterModifier(int index, int type);
    // Starts the modifier on the next parameter it fits, an empty one first
    // (from the current parameter on, wrapping). True when one started.
    bool StartModifierOnFittingParameter(int type);
    // The picks of the innermost modifier leave the selection and its items
    // are emptied; 0 when no modifier runs.
    int ReleaseModifierPicks();
    // Runs the innermost modifier's step after an input into item index; a
    // finished value goes to the parameter (or the outer modifier) it works
    // on. 1 for the results end, done and more input.
    int ExecuteModifierStep(int index, bool selectNext);
    // By the item's type (length, angle, point, feature); 0 for another.
    int SetModifierParameterItem(int index, const QK2Command::ParameterItemBase& item,
                                 bool selectNext);
    int SetModifierPointParameter(int index, const QK2Command::ParameterItemBase& item,
                                  bool selectNext);
    int SetModifierLengthParameter(int index, const QK2Command::ParameterItemBase& item,
                                   bool selectNext);
    int SetModifierAngleParameter(int index, const QK2Command::ParameterItemBase& item,
                                  bool selectNext);
    int SetModifierFeatureParameter(int index, const QK2Command::ParameterItemBase& item,
                                    bool selectNext);
    int SetModifierPointValue(int index, const TqGePnt2d& point, bool relative, bool polar,
                              bool selectNext = true);
    int SetModifierLengthValue(int index, double value, bool selectNext = true);
    int SetModifierAngleValue(int index, double value, bool selectNext = true);
    int SetModifierFeatureValue(int index, const FeatureLayout& feature,
                                const TqGePnt2d& pickPoint);
    // A click for the modifier's feature item; empty space empties it.
    int PickModifierFeature(int index, const TqGePnt2d& world);
    int ClearModifierParameterValue(int index, bool selectNext);
    // Typed text for a length, angle or point item of the modifier; an empty
    // text clears it. 0 when it does not parse.
    int SetModifierParameterText(int index, const QString& text, bool selectNext);
    // Unselects the feature unless a parameter or (index not -1) another
    // item of the modifier holds it; true when it was unselected.
    bool UnpickModifierFeature(const FeatureLayout& feature, int index);
    // ---- modifiers
    // The feature type mask of the innermost modifier's item index, as
    // GetParameterFeatureMask answers for a parameter; 0 when none.
    std::uint32_t GetModifierParameterFeatureMask(int index) const;
    // What an ending modifier holds goes: ReleaseModifierPicks' answer.
    int ReleaseModifierInput(bool release = true);

    // ---- what a pick for parameter index may do
    std::uint32_t GetParameterFeatureMask(int index) const;
    int GetParameterSelectionShapeMode(int index) const;
    int GetParameterSelectionPartMode(int index) const;
    int GetParameterSelectionSideMode(int index) const;
    int GetPickMode() const;
    bool IsPickModeAllowed(int modeBit) const;
    int GetParameterDisplayStateMode(int index) const;
    // The same for the feature item index of the innermost modifier.
    int GetModifierParameterDisplayStateMode(int index) const;

    // ---- the selection (idle picks, Select All, Invert Selection)
    // Applies a pick to the selection: mode 0 replaces it, 1 adds, 2
    // toggles; shapeMode 0 records no pick shape. 1 when applied; 0 while a
    // command runs or for an empty list.
    int ApplyPickToSelection(Draw2dDocument* document, const std::vector<FeatureLayout>& features,
                             int shapeMode, const TqArrayOfGePnt2d& points, int mode);
    // Unselects those of the ids that are selected; 1 when any was.
    int UnselectFeatures(Draw2dDocument* document, const std::vector<RecordId>& ids);
    // Adds picks to the feature group of parameter index (add nonzero
    // toggles them into the earlier picks); the setter's result.
    int AddFeatureGroupValues(int index, const std::vector<FeatureLayout>& features, int shapeMode,
                              const TqArrayOfGePnt2d& points, int add, bool execute,
                              bool selectNext);
    // Everything the bound view lets the user select, through the document's
    // filter: into the selection, or into the feature group a running command
    // waits for. Null means the bound document.
    int SelectAllFeatures(Draw2dDocument* document);
    // The selectable features not selected (or not in the waiting group)
    // take the place of those that are.
    int InvertSelection();
    // Select All and Invert Selection work with a view, when no command runs
    // or its feature group takes picks of any shape.
    bool CanSelectAllFeatures() const;
    // The filter narrows the waiting feature group, or else the selection:
    // whichever of them is not empty.
    bool CanShowSelectionFilterDialog() const;
    // The bound tab view's layer table; 0 when no frame shows one.
    int ShowLayerTable();
    // The features' properties in the property bar, shown when asked; 0 for
    // an empty list.
    int ShowFeatureProperties(const std::vector<FeatureLayout>& features, bool show);

    // ---- idle selection
    // A click while no command runs: a marquee being drawn takes the point
    // (a rectangle or line ends with it), a tracked handle is put down, a
    // handle is grabbed (Shift: picked), or the feature under the point is
    // selected (Shift toggles it, Ctrl with Shift makes its layer current
    // instead); empty space starts a marquee when marqueeAllowed. Without
    // Shift the selection is cleared first.
    void SelectAtPoint(const TqGePnt2d& world, unsigned keyFlags, bool marqueeAllowed);
    // 1 when something was selected and now nothing is; 0 while a command
    // runs, for null, or with nothing selected.
    int ClearSelection(Draw2dDocument* document);
    // The one feature picked at point into the selection (mode as
    // ApplyPickToSelection).
    int SelectPickedFeature(Draw2dDocument* document, const FeatureLayout& picked,
                            const TqGePnt2d& point, int mode);
    // Double click or Enter: a polygon or polyline marquee picks what it
    // catches (Shift or Ctrl held toggles it) and ends, for the selection or
    // for the feature group a command waits for; a rectangle or line marquee
    // waits for its second click. 0 when no marquee is drawn, else 1.
    int FinishMarquee();
    // The marquee to the cursor, into the open overlay session; 0 when none
    // is drawn.
    int DrawMarquee();
    // A double click on a text with no command running selects it and
    // starts the text edit.
    void OnIdleDoubleClick();
    // Opens an embedded object of the bound document with the desktop's
    // handler for its type; a message says why when it cannot. 1 when
    // opened.
    int OpenEmbeddedObject(RecordId id);
    // The one selected feature of the bound document when it is an
    // embedded object; else -1.
    RecordId GetSelectedEmbeddedObject() const;
    // The selection filter sheet; on OK its filter narrows the selection or
    // the waiting feature group.
    void ShowSelectionFilterDialog();
    // Drops what the filter rejects from the waiting feature group, or else
    // from the selection; 1 when anything was dropped.
    int ApplySelectionFilter(const SelectionFilter* filter);
    // The selection's properties in the property bar, unless it shows
    // features already; 1 when handed over.
    int ShowSelectionProperties();

    // The selection marquee in world coordinates.
    void AddMarqueePoint(const TqGePnt2d& point);
    void ClearMarquee();
    // Clears it only while a marquee is being drawn.
    void ClearMarqueePoints();
    bool IsMarqueeActive() const { return m_marqueeActive; }
    const TqArrayOfGePnt2d& GetMarqueePoints() const { return m_marqueePoints; }

    // ---- services
    // The bound document's selection (null when unbound) and its handles
    // (null also while nothing is selected).
    SelectionManager* GetSelectionManager() const;
    FeatureTrackerBase* GetFeatureTracker() const;
    // The selection's handles are being dragged.
    int IsFeatureTrackerActive() const;
    int IsCommandRunning() const { return m_runningCommands.empty() ? 0 : 1; }
    // Embedded objects are never edited in place in the view here (they open
    // with the desktop's handler): always 0.
    int IsInPlaceItemActive() const { return 0; }
    // The bound tab view's drawing-table tab, created when missing; 0 when
    // no frame shows one.
    int ShowDrawingTable();
    // The bound document's window in front: its active tab's view type (-1
    // none) and the drawing of that tab when it is a drawing view (null
    // otherwise); the frame answers.
    int GetActiveViewType() const;
    DrawingFeatureBase* GetActiveViewDrawing() const;
    // A message box of the mb:: style bits and its answer; a null text shows
    // nothing (0).
    static int ShowMessageBox(const QString& text, unsigned style);
    // An information text in the frame's status bar for milliseconds; 0
    // when there is no frame to show it.
    int ShowStatusInformation(const QString& text, int milliseconds) const;
    // The text edit dialog with the recent texts of the value history,
    // starting with text and taking an empty one; on OK the edited text is
    // in text (and recorded in the history). platform::kIdOk or kIdCancel; 0
    // when there is no frame to show it.
    int RunTextEditDialog(QString& text);
    // The tolerance dialog composing a frame of document from text; on OK
    // the frame text is in text. platform::kIdOk or kIdCancel; 0 when there
    // is no frame to show it.
    int RunToleranceEditDialog(QString& text, Draw2dDocument* document,
                               const DimensionSetting* option);
    int RunOpenFileDialog(std::uint32_t filterBits, const QString& title, QString& path) const;
    int RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) const;
    int RunOleObjectSettingDialog(OleObjectSetting& setting, const Draw2dDocument* document,
                                  RecordId layerId) const;
    // The measure result dialog showing result; its answer, 0 when there is
    // no frame to show it.
    int RunMeasureResultDialog(const QK2Command::MeasureResult& result) const;
    // Ctrl and Shift are both held down now.
    static bool IsCtrlShiftDown();
    // The bound view when the window under the screen point is its window,
    // else null: the manager knows no widgets, so it asks the frame.
    Draw2dView* GetWindowFromPoint(const QPoint& screen) const;
    // The feature's layer becomes the current layer, in one undo step; the
    // document's answer, 0 for a feature without a layer.
    int SetCurrentLayerFromFeature(const Feature2dBase* feature);
    // The client pixel that shows a world point; 0 without a view.
    int ConvertPointWorldToClient(const TqGePnt2d& world, QPoint& client) const;
    // Backspace while a marquee is drawn: its last point goes, and the
    // marquee with it when none remains. 1.
    int RemoveLastMarqueePoint();
    // A view operation (real-time zoom 1, zoom window 2, real-time pan 9) or
    // a view drag owns the pointer.
    int IsViewOperationActive() const;
    // The zoom window's rectangle to the cursor, drawn into the open overlay
    // session; 0 without a view or view operation.
    int DrawViewCommandOverlay();
    // Empties the bound view's overlay.
    void RestoreView();

    // Progress of a long operation in the frame's status bar. Each answers 0
    // and shows nothing without a frame. animationKind 0 shows a bar from
    // lower to upper, 1 or 2 a busy animation.
    int BeginProgress(const QString& text, int lower, int upper, bool cancelPane,
                      int animationKind);
    // One step further; pump serves timers and the cancel button first, and
    // a text that is not null replaces the shown one. 0 once the user
    // cancelled.
    int StepProgress(bool pump, const QString& text = QString());
    int PumpProgressMessages();
    int EndProgress();
    int IsProgressCancelled() const;
    // The frame's progress callback for a long operation of the core (the
    // region search) and its user data; null without a frame.
    NotifyProgressFunction GetNotifyProgressFunction(void*& userData) const;

    // The bound document's registered views. Saving (slots 0 to 7) stores
    // what the bound view shows as one undo step; 0 for another slot or
    // without a view. Restoring brings the slot's drawing to the front and
    // gives the view the slot's place; the view's answer, 0 for an unset
    // slot. The slot asked for is remembered as the last restored one either
    // way.
    int SaveViewControlSetting(int index);
    int RestoreViewControlSetting(int index);
    // The bound view shows exactly slot index (0 to 7).
    int IsViewControlSettingCurrent(int index) const;

    // ---- view picks
    // The window of the bound view; null when no drawing is shown.
    Draw2dViewHost* GetActiveViewWnd() const;
    // A click for the feature item that takes the view's input (a waiting
    // modifier's, else the command's): add 2 (Shift) toggles it into a
    // feature group's earlier picks without running the step. 0 when no
    // feature item waits.
    int PickFeatureAtPoint(const TqGePnt2d& world, int add);
    // The feature under the point into the feature item of parameter index;
    // empty space empties it.
    int PickFeatureParameter(int index, const TqGePnt2d& world);
    // The feature under the point toggled into the list, or appended to the
    // sequence; empty space changes nothing (0).
    int PickFeatureListParameter(int index, const TqGePnt2d& world, bool selectNext);
    int PickFeatureSequenceParameter(int index, const TqGePnt2d& world, bool selectNext);
    // What a marquee of the shape (1 rectangle, 2 polygon, 8 line, 16
    // polyline; world points) catches goes into the feature group; nothing
    // caught, or another shape, clears it.
    int PickFeatureGroupByShape(int index, int shape, const TqArrayOfGePnt2d& points, int add,
                                bool execute, bool selectNext);
    // A copy of the current item takes the pick and goes to its setter.
    int SetFeatureValue(int index, const FeatureLayout& feature, const TqGePnt2d& pickPoint,
                        bool selectNext);
    // A feature already listed leaves the list again.
    int AddFeatureListValue(int index, const FeatureLayout& feature, const TqGePnt2d& pickPoint,
                            bool selectNext);
    int AddFeatureSequenceValue(int index, const FeatureLayout& feature, const TqGePnt2d& pickPoint,
                                bool selectNext);
    // A component definition of the component document (-1 empties the
    // item).
    int SetDrawComponentParameter(int index, int definitionId);
    // Backspace during feature-sequence input: the last pick goes and the
    // sequence is open again.
    int RemoveLastSequenceFeature(int index);
    // The features the current item of parameter index holds leave the
    // selection, unless (force off) another parameter holds them; null
    // command means the active one. 1 when any was unselected; update
    // redraws them.
    int UnpickParameterItemFeatures(QK2Command::CommandBase* command, int index, bool force,
                                    bool update);

    // ---- view operations
    // A transparent zoom or pan on top of whatever runs: the running command
    // keeps its values and preview and goes on afterwards. Mode 0 ends it.
    void SetViewCommandMode(int mode);
    int GetViewCommandMode() const { return m_viewCommand.GetViewMode(); }
    QK2Command::ViewCommand& GetViewCommand() { return m_viewCommand; }
    const QK2Command::ViewCommand& GetViewCommand() const { return m_viewCommand; }
    // Ends a view operation, gives the pointer back and refreshes the
    // overview; nothing when none is set.
    void CancelViewOperation();
    // The view drag (middle button, or right button with Shift) pans while
    // the button is held. Begin: false without a view. Drag: the view's
    // answer, 0 when nothing moved; moves of at most a pixel each way add
    // up instead of panning. End: false when no drag runs.
    bool BeginViewDrag(const QPoint& client);
    int DragView(const QPoint& client);
    bool EndViewDrag();
    bool IsViewDragActive() const { return m_viewDragActive; }
    // Any mouse move arrived during the drag, even one too small to pan.
    bool IsViewDragMoved() const { return m_viewDragMoved; }
    // The context-menu request after the right button's release: a running
    // view drag ends here; true when it had moved, so no menu opens.
    bool EndViewDragForContextMenu();
    // The cursor the view shows meanwhile: kPanCursor while panning (mode 9
    // or a view drag), kZoomCursor during real-time zoom, 0 otherwise.
    static constexpr int kPanCursor = 432;
    static constexpr int kZoomCursor = 433;
    int GetViewOperationCursor() const;
    // The pointer shape over the bound view after something changed under a
    // still cursor (the selection, a modifier key): the tracker's handle
    // shape, else the arrow; only while features are picked.
    void RefreshCursor();
    // The view commands' zoom to everything and to the paper; 0 when the
    // view did not change.
    int ZoomAll();
    int ZoomPaper();

    // ---- context menus
    // The right button's menus, built from the language library's menu
    // resources (219 idle, 220 a command runs, 221 features are selected)
    // and shown by the notify target at the screen point over window, the
    // view the request came from. The command menu needs a command on the
    // stack.
    void ShowIdleContextMenu(Draw2dViewHost* window, const QPoint& screen);
    void ShowCommandContextMenu(Draw2dViewHost* window, const QPoint& screen);
    void ShowSelectionContextMenu(Draw2dViewHost* window, const QPoint& screen);
    // The same menus as data, as they would show now; the command menu is
    // empty while the stack holds no command.
    platform::MenuDescription BuildIdleContextMenu() const;
    platform::MenuDescription BuildCommandContextMenu() const;
    platform::MenuDescription BuildSelectionContextMenu() const;
    // The entry at position repeats the last command (not the running one),
    // and the submenu at position + 1 lists the ones before it; with no
    // such command both stay as they are.
    void FillRecentCommandItems(platform::MenuDescription& menu, int position) const;
    // The named styles of the setting kind as a submenu at position (the
    // current one checked), or the new-style entry when the kind has none;
    // nothing without a document or for a kind without styles.
    void InsertSettingStyleMenu(platform::MenuDescription& menu, int position, int kind) const;
    // The view's context-menu request (screen point): the menu that fits
    // what runs and what is selected, unless a view drag that moved ends
    // with it.
    void OnContextMenu(Draw2dViewHost* window, const QPoint& screen);

    // The ids of the command menu's own entries. Only the first ten
    // parameters get an entry of their own; each numbering below is the one
    // both the menu and the frame that applies a choice use.
    static constexpr unsigned kParameterMenuIdFirst = 39222;
    static constexpr int kParameterMenuIdCount = 10;
    static constexpr unsigned kAlternativeMenuIdFirst = 39252;
    static constexpr int kAlternativeMenuIdCount = 101;
    static constexpr unsigned kListOptionMenuIdFirst = 39362;
    static constexpr int kListOptionMenuIdCount = 101;
    struct MenuChoice {
        int parameter = -1;
        // The alternative item, or the option of the list item.
        int index = -1;
        bool operator==(const MenuChoice&) const = default;
    };
    // The k-th choice has the id first + k: the alternatives of every
    // parameter with two or more of them, and the options of every
    // parameter whose only alternative is a list, in parameter order; none
    // beyond the id range. Empty for null.
    static std::vector<MenuChoice> GetAlternativeMenuChoices(
        const QK2Command::CommandBase* command);
    static std::vector<MenuChoice> GetListOptionMenuChoices(const QK2Command::CommandBase* command);

    // ---- snapping
    // The snap of the last cursor update, and the virtual curves of recent
    // snaps that later ones track along.
    const QK2Command::SnapInfo& GetSnapInfo() const { return m_snapInfo; }
    // The result goes and the snapped feature is none; the recent curves
    // stay.
    void ResetSnap();
    // The recent curves go too: a command starts, the document or the
    // drawing changes, features change.
    void ClearSnapRecord();
    // The result of source into the cursor's record, and source's recent
    // curves added to its lists. 1.
    int RecordSnap(const QK2Command::SnapInfo& source);
    // The snap at point (world) into out: the features within the snap box,
    // the remembered points and the base point (world; either may be null),
    // the recent curves, the drawing's angle (GetSnapLayoutAngle). With
    // continueCheck a newer view input stops it (false). out must not own the
    // lists. True when something snapped.
    bool CalculateSnap(const TqGePnt2d& point, QK2Command::SnapInfo& out,
                       const TqArrayOfGePnt2d* points, const TqGePnt2d* base, double angle,
                       const TqArrayOfGeEntity2d& horzVertCurves,
                       const TqArrayOfGeEntity2d& extendedCurves,
                       const TqArrayOfGeEntity2d& perpendicularCurves, bool continueCheck);
    // The angle the snap's axes turn by: the active part layout's in a paper
    // view, else 0.
    double GetSnapLayoutAngle() const;
    // A click for a point input: the cursor points move onto the snap or
    // grid point. False leaves them where the click was.
    bool SnapInputPoint();
    // A cursor move while a command runs: a point input snaps (a nearest-
    // point snap yields to a feature under the cursor when a feature is
    // taken too), a feature input notes the feature under the cursor.
    bool UpdateCommandCursor(bool continueCheck);
    // A cursor move while the selection's handles are tracked.
    bool UpdateTrackerCursor(bool continueCheck);
    // The cursor, the snap mark, line, curves and text, the tracker's handle
    // mark, into the open overlay session.
    bool DrawCursorMarks();
    // The running command's preview (or the tracker's), recorded into the
    // overlay, or painted onto painter when given.
    bool DrawTemporaryFeatures(QPainter* painter);
    // The overlay afresh for the pointer over window (the bound view's):
    // after the view painted, and after what changes the overlay. painter
    // null records it.
    void DrawOverlay(Draw2dViewHost* window, QPainter* painter);
    // The input picks features (or nothing runs), so the system cursor
    // shows.
    bool IsFeaturePickState() const;

    // ---- command enabling
    // Whether the command of identifier can act on the bound document's
    // selection (the selection's context menu keeps only these); false
    // without a document.
    bool IsCommandEnabled(const QString& identifier) const;

private:
    bool StartCommand(const QString& identifier, bool nested);
    // The feature under the point as parameter index picks it (its mask and
    // display state, the document's filter, not inside groups).
    bool PickFeatureForParameter(int index, const TqGePnt2d& world, FeatureLayout& picked) const;
    // ExecuteStep, also handing back the command's own result (-1: none ran).
    int RunExecuteStep(int parameterIndex, bool selectNext, int& result);
    // The first parameter after the current one whose current item fits;
    // -1 when none.
    int FindNextParameter(
        const QK2Command::CommandBase* command,
        const std::function<bool(const QK2Command::ParameterItemBase&)>& fits) const;
    // A setter of one type: 0 for an item of another.
    int SetTypedParameter(int type, int index, const QK2Command::ParameterItemBase& item,
                          bool selectNext);
    // The common steps of the typed setters (all but the feature group).
    int SetValueParameter(int index, const QK2Command::ParameterItemBase& item, bool selectNext);
    void SelectPicked(const std::vector<FeatureLayout>& features);
    void UnselectPicked(QK2Command::CommandBase* command, int index,
                        const std::vector<FeatureLayout>& features);
    void ShowIdlePrompt();
    void SetLastInputPoint(const TqGePnt2d& world);
    // The common steps of the modifier's typed setters.
    int SetModifierValueParameter(int type, int index, const QK2Command::ParameterItemBase& item,
                                  bool selectNext);

    // The number is parsed for a double item in its own length format
    // first.
    bool ParseNumberText(const QK2Command::ParameterItemBase& item, const QString& text,
                         double& value) const;
    // A typed point (polar and relative as typed) in local coordinates:
    // absolute input is measured from the user origin.
    TqGePnt2d ResolveTypedPoint(TqGePnt2d point, bool relative, bool polar) const;
    // The active command's current item when it is a feature group.
    QK2Command::FeatureGroupParameterItem* GetCurrentFeatureGroup() const;
    // The feature group a marquee in the view is drawn for (null: none) and
    // its parameter.
    QK2Command::FeatureGroupParameterItem* GetMarqueeFeatureGroup(int& index) const;
    // What the bound view lets the user select, in display order, that the
    // document's filter accepts and skip (when given) does not reject.
    std::vector<FeatureLayout> CollectSelectableFeatures(
        int displayState, const std::function<bool(RecordId)>& skip) const;
    // The item that takes the view's input now (null: none) and its
    // parameter.
    QK2Command::ParameterItemBase* GetViewInputItem(int& index) const;
    // The item that takes the view's input for the snap, with its base
    // point (world) and the points the command remembers.
    struct SnapTarget;
    bool FindSnapTarget(SnapTarget& target) const;
    // The cursor's world and local points go to world.
    void MoveCursorPoints(const TqGePnt2d& world);
    int AfterViewMoved(int changed);
    // Another running command's current item holds the feature.
    bool IsFeatureHeldByOtherParameter(QK2Command::CommandBase* command, int index,
                                       RecordId recordId) const;

    // ---- idle selection
    // The pick arguments of the idle selection: the aperture of the snap box
    // in world length, the display-state rule and the document's filter
    // while it is on.
    struct IdlePick;
    bool GetIdlePick(IdlePick& pick) const;
    // The release of the left button while the selection's handles are
    // tracked.
    void OnIdleLButtonUp();
    // The arrow keys: the tracker nudges the selection; false when it does
    // not take the key (the view pans then).
    bool NudgeSelection(int key, int repeatCount);
    // Esc for the idle selection: a track is cancelled or the selection
    // cleared; false when nothing was there to drop.
    bool EscapeSelection();
    // The track under way grabbed the selection off its handles.
    bool m_trackerBodyGrabbed = false;

    Draw2dDocument* m_document = nullptr;
    Draw2dView* m_view = nullptr;
    Draw2dDocument* m_componentDocument = nullptr;
    bool m_useActiveDocumentComponents = true;
    QK2Command::CommandNotifyTarget* m_notifyTarget = nullptr;
    QK2Command::CommandBarTarget* m_commandBar = nullptr;
    InputOptions m_inputOptions;
    QPoint m_cursorClientPoint;
    int m_cursorKeyFlags = 0;
    bool m_cursorKnown = false;
    TqGePnt2d m_cursorWorldPoint;
    TqGePnt2d m_cursorLocalPoint;
    FeatureLayout m_snappedFeature;
    QK2Command::SnapInfo m_snapInfo;
    TqArrayOfGePnt2d m_marqueePoints;
    bool m_marqueeActive = false;
    // The transparent view operation and the view drag; their input is fed
    // by the view operations' routing.
    QK2Command::ViewCommand m_viewCommand{this};
    bool m_viewDragActive = false;
    // The last client point that moved the view.
    QPoint m_viewDragAnchor;
    bool m_viewDragMoved = false;
    bool m_terminated = false;
    bool m_parameterSaveEnabled = false;
    // Every command created so far, newest first; owned.
    std::list<std::unique_ptr<QK2Command::CommandBase>> m_commandCache;
    // Bottom first; the last is active. Not owned.
    std::vector<QK2Command::CommandBase*> m_runningCommands;
    QK2Command::CommandHistory m_commandHistory;
    QK2Command::ParameterHistory m_parameterHistory;
};
