#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGePnt2d.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CommandManager;
class Drag;
class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;
class FeatureLayout;
class NotifyInfoBase;
class PartDrawingLayout;
class Rubberband;

namespace QK2Command {

class CommandParameter;
class ParameterItemBase;
class ParameterModifierBase;

// Answers of Execute.
enum ExecuteResult : int {
    kExecuteEnd = 0,
    // A step was completed; the command repeats or ends by its end mode.
    kExecuteDone = 1,
    kExecuteMoreInput = 2,
    // The input was rejected and nothing was done.
    kExecuteRejected = 3,
    // A step was completed and the command starts over.
    kExecuteDoneRestart = 4,
};

// What happens after a completed step.
enum CommandEndMode : int {
    kEndModeRepeat = 0,
    kEndModeEnd = 1,
    // Ends only when the input came from the preselection.
    kEndModeEndAfterPreselection = 2,
};

// The base of every command. A command object is created once per registry
// identifier by the command manager, cached, and reused for every start of
// that identifier: it owns its input steps (parameters, each with alternative
// items), the running modifier chain and the preview tools, and tells the
// manager through its flags how to run it. A class serving several
// identifiers branches on GetIdentifier().
class CommandBase {
public:
    CommandBase();
    virtual ~CommandBase();
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;

    // ---- set by the registry when the object is created
    CommandManager* GetManager() const { return m_manager; }
    void SetManager(CommandManager* manager) { m_manager = manager; }
    QString GetIdentifier() const { return m_identifier; }
    void SetIdentifier(const QString& identifier) { m_identifier = identifier; }
    QString GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    // Whether the command of identifier can act on what is selected in document.
    static bool IsCommandEnabled(const QString& identifier, Draw2dDocument* document);

    // ---- flags
    int GetCurrentParameter() const { return m_currentParameter; }
    int GetViewInputParameter() const { return m_viewInputParameter; }
    bool IsClearSelectionOnStart() const { return m_clearSelectionOnStart; }
    int GetEndMode() const { return m_endMode; }
    bool IsRestartable() const { return m_restartable; }
    std::uint32_t GetHistoryVersion() const { return m_historyVersion; }
    bool IsSaveHistory() const { return m_saveHistory; }
    bool IsStarted() const { return m_started; }
    void SetStarted(bool started) { m_started = started; }
    bool IsDocumentNeeded() const { return m_needsDocument; }
    bool IsKeptOnDrawingChange() const { return m_keepOnDrawingChange; }
    bool IsFromPreselection() const { return m_fromPreselection; }
    void SetFromPreselection(bool from) { m_fromPreselection = from; }
    const TqArrayOfGePnt2d& GetTemporaryPoints() const { return m_temporaryPoints; }
    // True when the command ends after a completed step.
    bool ShouldEndAfterStep() const;

    // ---- parameters (an index outside the array throws std::out_of_range
    // unless said otherwise)
    int GetParameterCount() const { return static_cast<int>(m_parameters.size()); }
    CommandParameter* GetParameter(int index) const;
    // -1 (nothing inserted, the caller keeps it) when an item id of the new
    // parameter is in use; else the index, and the command owns it.
    int InsertParameter(int index, std::unique_ptr<CommandParameter>& parameter);
    int AddParameter(std::unique_ptr<CommandParameter>& parameter);
    // Appends a parameter whose only, current alternative is a copy of item,
    // given the id and the texts of the two string ids; as AddParameter.
    int AddSingleItemParameter(ParameterItemBase& item, int id, unsigned nameId,
                               unsigned descriptionId);
    // Adds a copy of item, given the id and the texts of the two string ids,
    // as the next alternative of parameter; the first one added is current.
    static void AddAlternative(CommandParameter& parameter, ParameterItemBase& item, int id,
                               unsigned nameId, unsigned descriptionId);
    // The parameter AddSingleItemParameter appends, made but not added.
    static std::unique_ptr<CommandParameter> MakeSingleItemParameter(ParameterItemBase& item,
                                                                     int id, unsigned nameId,
                                                                     unsigned descriptionId);
    // Rows changed while the command may run: through the manager when one
    // is bound, so the command bar follows, else on the command alone.
    void AddParameterRow(std::unique_ptr<CommandParameter> parameter);
    void InsertParameterRow(int index, std::unique_ptr<CommandParameter> parameter);
    void RemoveParameterRow(int index);
    // False for an index out of range.
    bool RemoveParameter(int index);
    void RemoveAllParameters();
    // Null when the parameter has no valid current alternative.
    ParameterItemBase* GetCurrentItem(int index) const;
    std::uint16_t GetCurrentItemId(int index) const;
    // The type code of parameter index's current item; throws when the
    // parameter has no valid current alternative.
    int GetCurrentItemType(int index) const;
    // Of the current parameter; 0 when there is none.
    int GetCurrentParameterItemType() const;
    // The current item of the current parameter; null when that parameter
    // has no valid current alternative. Throws std::out_of_range when no
    // parameter is current.
    ParameterItemBase* GetCurrentParameterItem() const;
    bool IsParameterEmpty(int index) const;
    ParameterItemBase* FindItemById(int id) const;
    int FindParameterIndexByItemId(int id) const;
    int FindFirstEmptyEditableParameter() const;
    // No empty current item and no unfinished point sequence.
    bool IsInputComplete() const;
    // False for an index out of range.
    bool SetCurrentParameter(int index);
    // False outside -1..count-1.
    bool SetViewInputParameter(int index);
    // The parameter that takes clicks and picks: the current one when it is
    // a pick item, else the first still waiting for pointer input.
    bool UpdateViewInputParameter();
    // Clears every alternative of the parameter.
    void ResetParameter(int index);

    // ---- life cycle (the manager)
    // Once, after creation: tools, parameters, remembered values.
    void Initialize();
    // Each start, after the preselection was taken: defaults, the current
    // and the view-input parameter. OnBegin's answer.
    bool Begin();
    // When the command ends or is cancelled.
    void Reset();
    int ExecuteStep(int parameterIndex) { return Execute(parameterIndex); }
    void DrawPreviewStep(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                         unsigned keyFlags) {
        DrawPreview(client, world, local, keyFlags);
    }
    bool CanChangeItemTo(int parameterIndex, int alternative) {
        return CanChangeItem(parameterIndex, alternative);
    }
    bool ValidateItemValue(int parameterIndex, const ParameterItemBase& item) {
        return ValidateItem(parameterIndex, item);
    }
    int AfterExecute() { return OnAfterExecute(); }

    // ---- other services
    // Kind 2 adds a point the snap offers while the command runs; other
    // kinds are ignored (0).
    int AddTemporaryPoint(int kind, const TqGePnt2d& point);
    void ClearTemporaryPoints() { m_temporaryPoints.Clear(); }
    // The command this one reports its result to (null cuts the link).
    void SetLinkedCommand(CommandBase* receiver);
    CommandBase* GetResultReceiver() const { return m_resultReceiver; }
    CommandBase* GetResultReporter() const { return m_resultReporter; }

    // ---- the modifier chain of one parameter
    // A new modifier of a type code, working on parameter index; null for
    // an unknown code.
    std::unique_ptr<ParameterModifierBase> CreateModifier(int type, int parameterIndex);
    // Ends a running chain and starts the modifier on parameter index; false
    // (a running chain untouched) when the current item does not allow
    // modifiers or the code does not fit its type.
    bool StartModifier(int parameterIndex, int type);
    // Whether StartModifier would take the code for parameter index.
    bool CanStartModifier(int parameterIndex, int type) const;
    // Ends and deletes the whole chain; false when none runs.
    bool EndModifier();
    // Ends only the innermost modifier of a longer chain; the whole chain
    // when it holds one.
    bool EndInnermostModifier();
    // The outermost modifier; null when none runs.
    ParameterModifierBase* GetModifier() const { return m_modifier.get(); }
    int GetModifierParameter() const { return m_modifierParameter; }
    bool IsModifierActive() const { return m_modifier != nullptr; }
    bool IsModifierOnParameter(int index) const {
        return m_modifier != nullptr && m_modifierParameter == index;
    }
    // The modifier that takes the input; null when none runs.
    ParameterModifierBase* GetActiveModifier() const;
    // 0 without a chain, 1 without nesting, one more per nested level.
    int GetModifierDepth() const;
    // A modifier runs and its innermost modifier has a current item.
    bool IsModifierInputPending() const;
    // -1 when no modifier runs.
    int GetModifierCurrentParameterIndex() const;
    // The current parameter while a modifier runs, else -1.
    int GetCurrentParameterIfModifying() const;
    // Item k of the innermost modifier; null (type 0) when none runs or k is
    // out of range.
    ParameterItemBase* GetModifierItem(int k) const;
    int GetModifierItemType(int k) const;
    // The innermost modifier's current item; null when no modifier runs,
    // throws std::out_of_range when it has no current item.
    ParameterItemBase* GetModifierCurrentParameter() const;
    int GetModifierCurrentItemType() const;
    // False when no modifier runs or k is out of range.
    bool ClearModifierItem(int k);
    Rubberband* GetRubberband() const { return m_rubberband.get(); }
    Drag* GetDrag() const { return m_drag.get(); }

    // ---- services for derived commands
    // The value parameter index would have now, into out (an item of the
    // same class): a given value as it is, else the live one for previews
    // (the cursor for an empty point, the points and the cursor for an
    // unfinished sequence). False when there is none.
    bool GetParameterValue(int index, ParameterItemBase& out) const;
    // The same for the parameter holding item id; false when none does.
    bool GetParameterValueById(int id, ParameterItemBase& out) const;
    // A feature in the local coordinates of the active drawing as rubber
    // band in the bound view; the draw result, 0 when drawing cannot begin.
    int DrawRubberbandFeature(const Feature2dBase& feature);
    // Every feature of the list in one drawing, stopping at the first that
    // does not draw; the last result, 0 for an empty list.
    int DrawRubberbandFeatureList(const Feature2dList& features);
    // Local points as one green polyline; 0 when drawing cannot begin.
    int DrawRubberbandPolyline(const TqArrayOfGePnt2d& points);
    // The axis-parallel rectangle of two local corners, closed.
    int DrawRubberbandRectangle(const TqGePnt2d& p1, const TqGePnt2d& p2);
    // The rectangle between the points of two parameters, the cursor standing
    // in for an empty one; nothing (0) while they coincide (1e-7).
    int DrawRubberbandCornerRectangle(int firstIndex, int secondIndex);
    int DrawRubberbandLine(const TqGePnt2d& p1, const TqGePnt2d& p2);
    // 1 / the scale of the active part layout while a paper view shows a
    // part drawing, else (1, 1); false without a view or for a scale of
    // (nearly) zero or below.
    bool GetPartLayoutInverseScale(double& sx, double& sy) const;
    // A point of layout from in the local coordinates of the view's active
    // layout; unconverted without a view or when from is that layout.
    void ConvertPointToViewLayout(const PartDrawingLayout* from, const TqGePnt2d& point,
                                  TqGePnt2d& out) const;
    // Whether the features of item id that scale with their layout (point
    // markers, leads, balloons, dimensions) lie in layouts of one scale in x
    // and y; true outside a paper view.
    bool HasUniformPartScale(int itemId) const;
    // A copy of a feature of layout from in the local coordinates of the
    // view's active layout; null without a view, without an active layout
    // in it, or when the feature cannot take the map.
    std::unique_ptr<Feature2dBase> ConvertFeatureToViewLayout(const PartDrawingLayout* from,
                                                              const Feature2dBase& feature) const;
    // The document's feature of a pick, in the local coordinates of the
    // view's active layout; as it is in a view without one (a part drawing
    // shown by itself). Null when the document no longer has the feature or
    // it cannot take the map.
    std::unique_ptr<Feature2dBase> ConvertPickedFeature(const FeatureLayout& picked) const;
    // The document's current colour, line type, line width and layer, as a
    // new feature takes them.
    void ApplyCurrentAttributes(Feature2dBase& feature) const;
    // Gives a new shape the current attributes and adds it to the active
    // drawing in an undo operation of its own: kExecuteDone when it was
    // added, else failed (no shape, no document, or the document refused it);
    // no shape refused with kExecuteRejected tells the user so.
    int AddShapeFeature(std::unique_ptr<Feature2dBase> feature, int failed = kExecuteRejected);
    // Tells the user in the status bar why an input was refused (the text of
    // stringId) and answers kExecuteRejected, for Execute to return.
    int RefuseInput(unsigned stringId) const;

    // ---- the manager's calls into the command
    virtual void OnLinkedCommandResult(CommandBase* reporter, const TqGePnt2d* points);
    // Fills the first fitting feature parameter from the document's
    // selection; false when nothing fits.
    virtual bool TakePreselection(Draw2dDocument* document);
    // The base point of parameter index's current item for previews.
    virtual bool GetBasePoint(int index, TqGePnt2d& point) const;
    virtual void OnDocumentChanging(Draw2dDocument* oldDocument);
    virtual void OnDocumentNotify(const NotifyInfoBase* info);
    virtual void OnViewChanged();
    virtual bool OnSuspend() { return true; }
    virtual bool OnResume() { return true; }
    virtual bool GetItemPoint(const ParameterItemBase* item, TqGePnt2d& point, int unused) const;
    // Remembered alternatives and kept values, under
    // "CommandParameter\<identifier>\Index" and "...\Parameter".
    virtual void LoadParameterHistory();
    virtual void SaveParameterHistory();

protected:
    virtual void CreateParameters() {}
    virtual bool OnBegin() { return true; }
    virtual bool ValidateItem(int /*parameterIndex*/, const ParameterItemBase& /*item*/) {
        return true;
    }
    virtual int Execute(int parameterIndex);
    virtual void DrawPreview(const QPoint& /*client*/, const TqGePnt2d& /*world*/,
                             const TqGePnt2d& /*local*/, unsigned /*keyFlags*/) {}
    // Makes the first empty editable parameter current; -1 when every
    // parameter has a value.
    virtual int OnAfterExecute();
    virtual void OnReset() {}
    virtual bool CanChangeItem(int /*parameterIndex*/, int /*alternative*/) { return true; }
    virtual void OnActiveDrawingChanged(DrawingFeatureBase* drawing, PartDrawingLayout* layout);

    void SetHistoryVersion(std::uint16_t major, std::uint16_t minor);
    void SetClearSelectionOnStart(bool clear) { m_clearSelectionOnStart = clear; }
    void SetEndMode(int mode) { m_endMode = mode; }
    void SetRestartable(bool restartable) { m_restartable = restartable; }
    void SetSaveHistory(bool save) { m_saveHistory = save; }
    void SetDocumentNeeded(bool needed) { m_needsDocument = needed; }
    void SetKeptOnDrawingChange(bool kept) { m_keepOnDrawingChange = kept; }

private:
    void CheckIndex(int index) const;
    void ClearDragState();
    QString HistorySection(const char* part) const;

    CommandManager* m_manager = nullptr;
    QString m_identifier;
    QString m_displayName;
    int m_currentParameter = -1;
    int m_viewInputParameter = -1;
    bool m_clearSelectionOnStart = true;
    int m_endMode = kEndModeRepeat;
    bool m_restartable = true;
    std::uint32_t m_historyVersion = 0x0003000A;
    bool m_saveHistory = true;
    bool m_started = false;
    bool m_needsDocument = true;
    bool m_keepOnDrawingChange = true;
    bool m_fromPreselection = false;
    TqArrayOfGePnt2d m_temporaryPoints;
    std::vector<std::unique_ptr<CommandParameter>> m_parameters;
    int m_modifierParameter = -1;
    std::unique_ptr<ParameterModifierBase> m_modifier;
    std::unique_ptr<Rubberband> m_rubberband;
    std::unique_ptr<Drag> m_drag;
    CommandBase* m_resultReceiver = nullptr;
    CommandBase* m_resultReporter = nullptr;
};

// A copy of the current item of parameter index when it is of class Item;
// null without a command or for an item of another class. The manager's
// setters change such a copy and hand it over, so a refusal leaves the
// command's item untouched.
template <typename Item>
std::unique_ptr<Item> CopyOfCurrentItem(const CommandBase* command, int index) {
    const auto* current =
        command != nullptr ? dynamic_cast<const Item*>(command->GetCurrentItem(index)) : nullptr;
    if (current == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<Item>();
    copy->Copy(*current);
    return copy;
}

}  // namespace QK2Command
