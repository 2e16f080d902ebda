#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/FeatureRecord.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/QK2FileVersion.h"
#include "core/vivoru/model/QK2ProductVersion.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class QDataStream;
class ColorFeatureTable;
class DocumentReader;
class DocumentWriter;
class DrawViewInfo;
class DrawComponent2dFeatureDefine;
class DrawComponent2dFeatureDefineTable;
struct DrawComponentMembers;
class HatchPatternBase;
class HatchPatternTable;
class DrawingFeatureBase;
class Feature2dBase;
class FeatureAttribute;
class FeatureSettingBase;
class FeatureSettingStylesBase;
class GeneralFeatureSetting;
class GeneralFeatureSettingStyles;
class GridSetting;
class PointMarkerSetting;
class PointMarkerSettingStyles;
class TextSetting;
class TextSettingStyles;
class LeadSetting;
class LeadSettingStyles;
class BalloonSetting;
class BalloonSettingStyles;
class DimensionSetting;
class DimensionSettingStyles;
class HatchSetting;
class HatchSettingStyles;
class PlotSetting;
class LayerFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class Paper2dFeature;
class PartDrawingLayout;
class RecordTable;
class RenderGate;
class FeatureRecordLayerList;
class FeatureRecordInfo;
struct PendingNotify;
struct RecordChange;
struct FeatureSlot;
enum class ChangeTarget : std::uint8_t;
class SelectionFilter;
class SelectionManager;
class UndoManager;
class NotifyQueue;
class ViewControlSetting;

// The document values that are neither tables nor settings: units, display
// modes, the standard line width and the current layer.
struct VIVORU_API DocumentValues {
    int lengthUnitFormat = 0;           // 0..4
    int distancePrecision = 3;          // 0..8
    int angleUnitFormat = 0;            // 0..3
    int anglePrecision = 3;             // 0..8; at most 6 in format 1
    int paperLinePitchDisplayMode = 0;  // 0..2, as the three below
    int paperLineWidthDisplayMode = 0;
    int partLinePitchDisplayMode = 0;
    int partLineWidthDisplayMode = 0;
    int lineCapMode = 0;              // 0..3
    int lineJoinMode = 0;             // 0..2
    double standardLineWidth = 0.25;  // mm
    int linkLineWidthOfFeature = 0;
    RecordId currentLayerId = kNoRecord;
    bool operator==(const DocumentValues&) const = default;
};

// The drawing document: every record of a drawing by record id (features,
// drawings, part layouts, layers, ...), the tables and settings, the undo
// history and the change records sent to the program.
//
// Every change goes through the document inside BeginUndoOperation /
// EndUndoOperation (a mutator called outside opens its own), so it is one
// undo step; an operation that changed nothing leaves no step. After each
// change the notify function gets a NotifyInfoBase record synchronously;
// mutators with a notify flag of 0 queue their records until the outermost
// operation ends (or UpdateAllFeatures(1)), and bulk runs are collapsed into
// the records their listeners rebuild from.
//
// Ids: one id space for every record, starting at 1, never reused (the
// counter is saved). Id 0 names nothing and throws std::out_of_range in every
// id-taking query, as does an index outside its range; unknown ids answer
// null or -1.
class VIVORU_API Draw2dDocument {
public:
    static constexpr int kViewSlotCount = 10;
    static constexpr int kUndoDepth = 100;

    // A new document is already initialised (InitDocument's state).
    Draw2dDocument();
    ~Draw2dDocument();
    Draw2dDocument(const Draw2dDocument&) = delete;
    Draw2dDocument& operator=(const Draw2dDocument&) = delete;

    // Empties the document: default tables and settings, one paper named
    // "Paper 1", no layer, no history. Sends nothing.
    void InitDocument();

    // The program's document object; the core never touches it.
    void SetOwner(void* owner) { m_owner = owner; }
    void* GetDocument() const { return m_owner; }

    // ---- notification
    void SetNotifyFunction(NotifyFunction function, void* context);

    // ---- operations and undo
    void BeginUndoOperation(const QString* name = nullptr);
    void EndUndoOperation();
    bool IsInUndoOperation() const { return m_operationDepth > 0; }
    // Refused (false) inside an open operation and when there is nothing to do.
    bool Undo(int count = 1);
    bool Redo(int count = 1);
    bool CanUndo() const;
    bool CanRedo() const;
    // The name given to BeginUndoOperation of the step Undo would undo.
    QString GetUndoName() const;
    QString GetRedoName() const;
    void ClearUndoRedoHistory();
    void ClearRedoHistory();
    // Modified: the undo position differs from the one at the last save.
    bool IsModified() const;
    void SetModified(bool modified);
    // Names the state at the undo position: it changes with every undoable
    // change, undo and redo, and comes back with the state.
    std::uint64_t GetUndoSerial() const;

    // ---- features
    // Stores a copy with a new record id and feature number in drawing (null:
    // the active drawing). -1 when there is no such drawing, the feature is
    // null or its box reaches beyond TqGe::kModelExtent. notify 1 sends 5/1
    // and 2/0 now, 0 defers them.
    RecordId AddFeature(const Feature2dBase* feature, DrawingFeatureBase* drawing = nullptr,
                        int notify = 1);
    RecordId AddFeature(const Feature2dBase* feature, RecordId drawingId, int notify);
    // The feature itself stored, not a copy, notices deferred: a reader of
    // many features made for the document saves a copy of each.
    RecordId AddFeature(std::unique_ptr<Feature2dBase> feature, RecordId drawingId);
    // A feature of another document (pasted, copied to the clipboard): its
    // layer, the component definitions it places and its user hatch pattern
    // are matched here by name (a layer by its whole path, ignoring case), and
    // those this document lacks are brought over first (a layer with its
    // groups, state and numbers; a definition with its members). A
    // definition of the same name here is the one the copy places. -1 when
    // there is no such drawing or a definition or pattern cannot be brought
    // over. A null source, or this document, adds the feature as it is.
    RecordId AddFeature(const Feature2dBase* feature, DrawingFeatureBase* drawing,
                        const Draw2dDocument* source, int notify);
    // The layer of this document at the same path as the source's layer; -1
    // when there is none (or the source does not hold the layer).
    RecordId FindMatchingLayerID(const Draw2dDocument& source, RecordId sourceLayerId) const;
    // mask: kCopyBase, kCopyGeometry, kCopyAttribute bits; a feature of another
    // kind replaces the stored value whole. Record id and number are kept.
    // Update, delete and move refuse the members of component definitions,
    // which change only with their definition unless it is open as a drawing
    // (BeginEditDrawComponentDefine); update refuses a feature whose box
    // reaches beyond TqGe::kModelExtent. Add, update and move into an open
    // definition refuse a feature that would make it hold itself.
    bool UpdateFeature(RecordId id, const Feature2dBase* feature, int notify = 1,
                       std::uint16_t mask = 0xFFFF);
    // Marks the record deleted (undo can restore it) and unselects it.
    bool DeleteFeature(RecordId id, int notify = 1);
    // Moves a record to another drawing (sends 5/5).
    bool MoveFeatureToDrawing(RecordId id, RecordId drawingId, int notify = 1);

    // Null for unknown and deleted records. A record with a key word other
    // than -1 names a member of a compound (not stored in this version: null).
    const Feature2dBase* GetFeature(RecordId id) const;
    const Feature2dBase* GetFeature(const FeatureRecord& record) const;
    // The shared value, for readers that keep it past the next change.
    std::shared_ptr<const Feature2dBase> GetSharedFeature(RecordId id) const;
    int GetFeatureType(RecordId id) const;
    // 1 for a deleted record and for an id the document does not know.
    int IsDeletedFeature(RecordId id) const;
    // The layer and number also answer for a deleted record that undo still
    // keeps, so a listener told of a deletion can find where it was; -1 once
    // the record is purged.
    RecordId GetFeatureLayerID(RecordId id) const;
    std::int32_t GetFeatureNo(RecordId id) const;
    RecordId GetFeatureDrawingID(RecordId id) const;
    // The record's place in its drawing's record list (-1 for none).
    std::int32_t GetFeaturePosition(RecordId id) const;
    // The paper or part drawing that holds the record, deleted records kept
    // for undo included; null once purged.
    DrawingFeatureBase* GetParentDrawingFeature(RecordId id) const;
    TqGeBndBox2d GetFeatureBox(RecordId id) const;
    bool GetFeatureBox(RecordId id, TqGeBndBox2d& box) const;
    bool GetFeatureBox(RecordId id, TqGeBndBox2d& box, TqArrayOfGePnt2d& points) const;
    const TqArrayOfGePnt2d* GetFeaturePoints(RecordId id) const;
    bool GetFeaturePoints(RecordId id, TqArrayOfGePnt2d& points) const;
    // The record's info with its resolved members built (the member list
    // with each member's local box and points: GetResolveFeatureList,
    // GetResolveBoxList, GetResolvePointsList) for a feature that resolves
    // (Feature2dBase::ResolveMembers); null for any other feature and for
    // unknown or deleted records. Built on first use, dropped when the
    // feature changes.
    const FeatureRecordInfo* GetResolveData(RecordId id) const;
    // Live features of every drawing.
    int GetFeatureCount() const;
    // Live features of one drawing.
    int GetFeatureCount(RecordId drawingId) const;
    // The live records of a drawing in position order: start with -1; -1 after
    // the last. The form without a drawing walks the active drawing.
    RecordId GetNextFeatureRecordID(RecordId drawingId, RecordId previousId, int flag) const;
    RecordId GetNextFeatureRecordID(RecordId previousId, int flag) const;
    // Its drawing and its layer are editable (or current).
    int IsFeatureEditable(RecordId id) const;
    int IsSelectedFeature(const FeatureRecord& record) const;
    // The box of the active drawing's live features (local coordinates).
    bool GetAllFeatureBox(TqGeBndBox2d& box, int mode = 0) const;
    // The drawing's live features grouped by layer in the layer display order
    // (records on layers the table does not hold follow, by id). A paper
    // lists what its part layouts show first, in layout order, each through
    // its layout, then its own features through its own layout; a part
    // drawing lists its features with layout -1. withLayouts 0 leaves the
    // layouts out; displayedOnly 1 leaves out layers and drawings that are not
    // shown. progress, when given, gets the records listed so far and stops
    // the walk (false) by answering false.
    bool GetFeatureRecordListInDisplayOrder(RecordId drawingId, FeatureRecordLayerList& list,
                                            const std::function<bool(int)>& progress = nullptr,
                                            int withLayouts = 1, int displayedOnly = 1) const;
    // Takes the tables, settings, style sets, units and display modes of
    // source as one undo step (not its layers, drawings or features).
    void CopyDocumentSettings(const Draw2dDocument& source);
    // The live features of a drawing by their local boxes (an empty index for
    // a drawing without features). UI thread: it brings the index up to date.
    const FeatureSpatialIndex* GetSpatialIndex(RecordId drawingId) const;
    // Render jobs hold the gate while they read the document.
    RenderGate* GetRenderGate() const { return m_renderGate.get(); }

    // What the last redraw record (2/0) asked to redraw: its drawing (-1
    // every drawing) and the local box (void: the whole drawing).
    void GetLastRedrawArea(RecordId& drawingId, TqGeBndBox2d& box) const;
    // Flushes deferred records and sends 2/0 for everything (flag 1), or 2/1
    // (flag 0).
    void UpdateAllFeatures(int flag);
    // Sends 13/1 with the records' drawings and ids.
    void ShowFeatures(const std::vector<FeatureRecord>& records, const TqGeBndBox2d& worldBox);

    // ---- drawings
    int GetDrawingFeatureCount() const;
    DrawingFeatureBase* GetDrawingFeatureByIndex(int index) const;
    DrawingFeatureBase* GetDrawingFeatureByID(RecordId id) const {
        return ChangeDrawingFeature(id);
    }
    // Any drawing by id (null when none or deleted).
    DrawingFeatureBase* ChangeDrawingFeature(RecordId id) const;
    DrawingFeatureBase* ChangeDrawingFeature(const QString& name) const;
    int GetDrawingIndex(RecordId id) const;
    // The papers alone, in drawing order; null for an index out of range.
    int GetPaperFeatureCount() const;
    Paper2dFeature* GetPaperFeature(int index) const;
    const std::vector<RecordId>& GetDrawingOrderList() const { return *m_drawingOrder; }
    // New drawings go to the end of the drawing order; an empty or taken name
    // (ignoring case) gives a unique one. The new id, or -1.
    RecordId AddPaperFeature(const QString& name);
    RecordId AddPartDrawingFeature(const QString& name);
    // Deletes the drawing, its features and the layouts that show it. The
    // last paper is kept (0).
    int DeleteDrawingFeature(RecordId id, int notify = 1);
    int SetDrawingName(RecordId id, const QString& name, int notify = 1);
    int SetDrawingState(RecordId id, int state, int notify = 1);
    int SetDrawingPrintable(RecordId id, int printable);
    int SetDrawingGridSetting(RecordId id, const GridSetting& setting, int notify = 1);
    int SetDrawingUserOrigin(RecordId id, const TqGePnt2d& origin, int notify = 1);
    int SetDrawingPrintRange(RecordId id, const TqGeBndBox2d& box);
    int SetDrawingOrder(RecordId id, int index);
    int SetDrawingOrderList(const std::vector<RecordId>& ids);
    int SetPaperSize(RecordId paperId, double width, double height, int sizeType, int orientation,
                     int notify = 1);
    int SetPaperPrintScale(RecordId paperId, double scale, int notify = 1);
    int IsDisplayDrawingFeature(const DrawingFeatureBase* drawing) const;
    int IsEditableDrawingFeature(const DrawingFeatureBase* drawing) const;

    // ---- active drawing (view state, not undone)
    DrawingFeatureBase* GetActiveDrawingFeature() const;
    RecordId GetActiveDrawingID() const { return m_activeDrawingId; }
    // The layout the active drawing is shown through: the paper's own layout
    // for a paper, a layout on a paper, or -1.
    RecordId GetActiveLayoutID() const { return m_activeLayoutId; }
    int ActivateDrawingFeature(DrawingFeatureBase* drawing, int notify = 1);
    // drawingId: the paper that holds layoutId (its own layout included), or
    // a part drawing with layout -1.
    int ActivateDrawingFeature(RecordId drawingId, RecordId layoutId, int notify = 1);
    int ActivateDrawingFeature(const QString& name, int notify = 1);

    // ---- command input (not saved, not undone, not compared)
    // The last point entered into a command, in world coordinates: typed
    // relative points start from it, each document from its own.
    const TqGePnt2d& GetLastInputPoint() const { return m_lastInputPoint; }
    void SetLastInputPoint(const TqGePnt2d& point) { m_lastInputPoint = point; }

    // ---- part layouts
    // The new layout id or -1. order -1 appends to the paper's layout order.
    RecordId AddPartLayout(const PartDrawingLayout& layout, int order = -1, int notify = 1);
    RecordId AddPartLayout(RecordId paperId, RecordId drawingId, const QString& name,
                           int order = -1, int notify = 1);
    int DeletePartLayout(RecordId layoutId, int notify = 1);
    // Replaces the layout's values (ids kept).
    int SetPartLayout(const PartDrawingLayout& layout, int notify = 1);
    int SetPartLayoutName(RecordId layoutId, const QString& name);
    int SetPartLayoutOrder(RecordId layoutId, int position, int notify = 1);
    // The paper's layouts in this order (every layout once; sends 3/11).
    int SetPartLayoutOrderList(RecordId paperId, const std::vector<RecordId>& ids, int notify = 1);
    const PartDrawingLayout* GetPartLayoutByID(RecordId layoutId) const;
    int IsPartLayoutExists(RecordId layoutId) const;
    Paper2dFeature* GetPartLayoutPaper(RecordId layoutId) const;

    // ---- layers
    const LayerFeatureTable* GetLayerTable() const { return m_layers.get(); }
    // The new id or -1. parentId -1 is the top level.
    RecordId AddLayer(const QString& name = QString(), RecordId parentId = kNoRecord,
                      int notify = 1);
    RecordId AddLayerGroup(const QString& name = QString(), RecordId parentId = kNoRecord,
                           int notify = 1);
    // Deletes the layer (a group with everything below it) together with
    // every live feature on it, as one undo step; the features' records are
    // queued until the outermost operation ends. Refuses (0, nothing
    // changed) unknown ids, the root, the current layer and a group holding
    // it, and layers that component definitions or group features use.
    int DeleteLayer(RecordId id, int notify = 1);
    // A live feature lies on the layer (or below the group).
    int IsLayerUsed(RecordId id) const;
    // The component definitions with at least one live member on the layer
    // (or on a layer below the group), in definition order; the count.
    int FindComponentDefineIDUsingLayer(RecordId id, std::vector<RecordId>& ids) const;
    // 1 when a live group feature lies on the layer (or below the group).
    int IsUsedDrawGroupLayerID(RecordId id) const;
    // Whether a live feature or a layer draws with the line type number.
    int IsUsedLineTypeNo(int number) const;
    // The colour, line type and line width numbers the live features use, as
    // they store them (0 the layer's own).
    void GetUsedFeatureColorNoMap(std::set<int>& numbers) const;
    void GetUsedFeatureLineTypeNoMap(std::set<int>& numbers) const;
    void GetUsedFeatureLineWidthNoMap(std::set<int>& numbers) const;
    // Every live feature of every drawing, in record order; a feature handed
    // to visit is valid only during its call.
    void ForEachLiveFeature(const std::function<void(RecordId, const Feature2dBase&)>& visit) const;
    // 1 when a live feature of any drawing lies on the layer (or below the
    // group); members of component definitions count too.
    int IsExistFeatureInLayer(RecordId id) const;
    // The live features on that layer itself (not on layers below a group).
    int GetFeatureCountByLayer(RecordId id) const;
    // The same for every layer holding features, in one pass.
    std::unordered_map<RecordId, int> GetFeatureCountsByLayer() const;
    int SetLayerName(RecordId id, const QString& name);
    int SetLayerState(RecordId id, int state, int notify = 1);
    int SetLayerHide(RecordId id, int hide, int notify = 1);
    // The hidden flag of the entry id alone: a group's own record changes,
    // what lies below it keeps its flags.
    int SetLayerOwnHide(RecordId id, int hide, int notify = 1);
    int SetLayerPrintable(RecordId id, int printable);
    int SetLayerColorNo(RecordId id, std::int16_t number, int notify = 1);
    int SetLayerLineTypeNo(RecordId id, std::int16_t number, int notify = 1);
    int SetLayerLineWidthNo(RecordId id, std::int16_t number, int notify = 1);
    int MoveInLayer(RecordId id, RecordId groupId, int position = -1, int notify = 1);
    int MoveBeforeLayer(RecordId id, RecordId referenceId, int notify = 1);
    int MoveAfterLayer(RecordId id, RecordId referenceId, int notify = 1);
    RecordId GetCurrentLayerID() const { return m_values->currentLayerId; }
    // Refuses groups and unknown layers.
    int SetCurrentLayerID(RecordId id, int notify = 1);
    int IsDisplayLayerID(RecordId id) const;
    int IsEditableLayerID(RecordId id) const;
    // Replaces the whole table (sends 4/16).
    int SetLayerFeatureTable(const LayerFeatureTable& table, int notify = 1);

    // ---- component definitions
    const DrawComponent2dFeatureDefineTable* GetComponentDefineTable() const {
        return m_componentDefines.get();
    }
    // Takes a copy of the definition under a new id; the definition's held
    // features and the live records its member ids name become the new
    // definition's member records, in that order (members that are
    // components must place definitions the document holds). -1, nothing
    // changed, for an invalid or taken name (ignoring case), a member id the
    // document does not hold, a component of an unknown definition, and
    // definitions nested deeper than kMaxComponentDepth. Sends 6/1.
    RecordId AddDrawComponentDefine(const DrawComponent2dFeatureDefine& definition, int notify = 1);
    // Deletes the definition with its members (6/3). Refuses (0) an unknown
    // id, a definition a live component places and an open one.
    int DeleteDrawComponentDefine(RecordId id, int notify = 1);
    // 1 when a live component of any drawing or definition places it, also
    // as a member of a group.
    int IsDrawComponentIdUsed(RecordId id) const;
    // The definition id of source's definition in this document: the id
    // itself when source is this document and holds it, else the held
    // definition of the same name (ignoring case) or a copy made now; -1
    // when source does not hold the id or the copy cannot be made.
    RecordId AddDrawComponentDefine(const Draw2dDocument& source, RecordId defineId,
                                    int notify = 1);
    // Renames the definition (6/5); 0, nothing changed, for an unknown id, a
    // name the name rule refuses or one another definition has (ignoring
    // case). The same name answers 1 without a change.
    int SetDrawComponentDefineName(RecordId id, const QString& name, int notify = 1);
    // Replaces the attribute list and the prompt flag (6/4); 0 for an
    // unknown id.
    int SetDrawComponentDefineAttribute(RecordId id, const FeatureAttribute& attribute, int prompt,
                                        int notify = 1);
    // What components of the definition draw, built on first use; null for
    // an id the table does not hold.
    std::shared_ptr<const DrawComponentMembers> GetDrawComponentMembers(RecordId id) const;
    // Definitions using definitions: at most this many levels.
    static constexpr int kMaxComponentDepth = 32;

    // ---- component editor
    // Opens the definition as a drawing of its own (drawing type 3, the
    // definition itself): its members are then that drawing's features,
    // added, changed and deleted as any drawing's, and the drawing is
    // reached through ChangeDrawingFeature while it is open (it is in no
    // drawing order). At the end of every operation that changed the members
    // the definition's member list follows and each placed component, in
    // drawings and in other definitions, is bound to the new members, all in
    // the same undo step. Opening is view state, not a step. activate 1 also
    // makes it the active drawing. Sends 3/12. 0 for an id the table does
    // not hold; 1 when it is open already.
    int BeginEditDrawComponentDefine(RecordId id, int activate = 1, int notify = 1);
    // Closes the drawing (3/13); the first paper becomes active when the
    // definition was. 0 when it is not open.
    int EndEditDrawComponentDefine(RecordId id, int notify = 1);
    int IsEditingDrawComponent(RecordId id) const;
    // 1 when placing chosenId inside containerId would make containerId hold
    // itself: chosenId is containerId, or a member of chosenId at any depth,
    // groups included, places containerId.
    int IsDrawComponentIncluding(RecordId containerId, RecordId chosenId) const;

    // ---- tables
    const HatchPatternTable* GetHatchPatternTable() const { return m_hatchPatterns.get(); }
    // User hatch patterns (records of kind 7, id1 the pattern). Names are
    // unique ignoring case. Add stores a copy under a new id and sends 7/1
    // now; -1 and nothing changed for an invalid name or one that is taken.
    RecordId AddHatchPattern(const HatchPatternBase& pattern);
    // Replaces the pattern of id whole, its kind too, keeping the id (7/4);
    // 0 for an unknown id, an invalid name or another pattern's name.
    int SetHatchPattern(RecordId id, const HatchPatternBase& pattern, int notify = 1);
    // 7/5; 0 for an unknown id, an invalid name or another pattern's name. A
    // case variant of the pattern's own name is accepted.
    int SetHatchPatternName(RecordId id, const QString& name);
    // 7/3; 0 for an unknown id and for a pattern that features use.
    int DeleteHatchPattern(RecordId id);
    int IsHatchPatternUsed(RecordId id) const;
    // Adds the patterns of the pattern files (*.vmch) in folder, in the order
    // of their file names; a file that cannot be read, is no pattern file or
    // names a pattern the document already has is skipped. The number added;
    // 0 for a missing folder.
    int LoadDefaultHatchPattern(const QString& folder);
    RecordTable* GetFeatureRecordTable() { return m_records.get(); }
    const RecordTable* GetFeatureRecordTable() const { return m_records.get(); }
    const ColorFeatureTable* GetColorFeatureTable() const { return m_colors.get(); }
    const LineTypeFeatureTable* GetLineTypeFeatureTable() const { return m_lineTypes.get(); }
    const LineWidthFeatureTable* GetLineWidthFeatureTable() const { return m_lineWidths.get(); }
    int SetColorFeatureTable(const ColorFeatureTable& table, int notify = 1);
    int SetLineTypeFeatureTable(const LineTypeFeatureTable& table, int notify = 1);
    int SetLineWidthFeatureTable(const LineWidthFeatureTable& table, int notify = 1);

    // ---- settings (kinds of FeatureSettingKind)
    const GeneralFeatureSetting* GetGeneralFeatureSetting() const;
    const GeneralFeatureSettingStyles* GetGeneralFeatureSettingStyles() const;
    const PointMarkerSetting* GetPointMarkerSetting() const;
    const PointMarkerSettingStyles* GetPointMarkerSettingStyles() const;
    const TextSetting* GetTextSetting() const;
    const TextSettingStyles* GetTextSettingStyles() const;
    const LeadSetting* GetLeadSetting() const;
    const LeadSettingStyles* GetLeadSettingStyles() const;
    const BalloonSetting* GetBalloonSetting() const;
    const BalloonSettingStyles* GetBalloonSettingStyles() const;
    const DimensionSetting* GetDimensionSetting() const;
    const DimensionSettingStyles* GetDimensionSettingStyles() const;
    const HatchSetting* GetHatchSetting() const;
    const HatchSettingStyles* GetHatchSettingStyles() const;
    // The current setting of a kind, null for an unknown kind.
    const FeatureSettingBase* GetFeatureSetting(int kind) const;
    const FeatureSettingStylesBase* GetFeatureSettingStyles(int kind) const;
    // Takes a copy of a setting of the kind's class; sends 12/kind.
    int SetFeatureSetting(const FeatureSettingBase& setting, int notify = 1);
    int SetFeatureSettingStyles(const FeatureSettingStylesBase& styles, int notify = 1);
    // The general setting's numbers (sends 11/1, 11/2, 11/3).
    std::int16_t GetCurrentColorNo() const;
    std::int16_t GetCurrentLineTypeNo() const;
    std::int16_t GetCurrentLineWidthNo() const;
    int SetCurrentColorNo(std::int16_t number);
    int SetCurrentLineTypeNo(std::int16_t number);
    int SetCurrentLineWidthNo(std::int16_t number);

    // ---- units and display modes (send 14/1 and 15/1 + 2/0)
    const DocumentValues& GetDocumentValues() const { return *m_values; }
    int GetLengthUnitFormatType() const { return m_values->lengthUnitFormat; }
    int GetDistancePrecision() const { return m_values->distancePrecision; }
    int GetAngleUnitFormatType() const { return m_values->angleUnitFormat; }
    int GetAnglePrecision() const { return m_values->anglePrecision; }
    int SetLengthUnitFormatType(int format);
    int SetDistancePrecision(int precision);
    int SetAngleUnitFormatType(int format);
    int SetAnglePrecision(int precision);
    int GetPaperLineWidthDisplayMode() const { return m_values->paperLineWidthDisplayMode; }
    int GetPaperLinePitchDisplayMode() const { return m_values->paperLinePitchDisplayMode; }
    int GetPartLineWidthDisplayMode() const { return m_values->partLineWidthDisplayMode; }
    int GetPartLinePitchDisplayMode() const { return m_values->partLinePitchDisplayMode; }
    int GetLineCapMode() const { return m_values->lineCapMode; }
    int GetLineJoinMode() const { return m_values->lineJoinMode; }
    double GetStandardLineWidth() const { return m_values->standardLineWidth; }
    int GetLinkLineWidthOfFeature() const { return m_values->linkLineWidthOfFeature; }
    // Checks every range; sends 15/1 and 2/0, and 9/4 when the standard
    // width or the link flag changed. The units and the current layer of
    // values are not taken.
    int SetDisplayModes(const DocumentValues& values);
    // Every value but the current layer (which SetCurrentLayerID sets).
    int SetDocumentValues(const DocumentValues& values);

    // ---- view slots
    int GetViewControlSettingCount() const { return kViewSlotCount; }
    const ViewControlSetting& GetViewControlSetting(int index) const;
    int SetViewControlSetting(int index, const ViewControlSetting& setting);
    int GetViewControlSettingActiveCount() const;
    int GetViewControlSettingCurrentIndex() const { return m_viewSlotCurrent; }
    void SetViewControlSettingCurrentIndex(int index);
    int GetViewControlSettingNextIndex(int index, int previous) const;

    // ---- plot setting (17/2)
    const PlotSetting* GetPlotSetting() const { return m_plotSetting.get(); }
    int SetPlotSetting(const PlotSetting& setting);

    // ---- selection filter
    const SelectionFilter* GetSelectionFilter() const { return m_selectionFilter.get(); }
    int GetSelectionFilterMode() const;
    int SetSelectionFilter(const SelectionFilter& filter);
    // The filter as it is, switched on (1) or off (0).
    int SetSelectionFilterMode(int mode);
    SelectionManager* GetSelectionManager() { return m_selection.get(); }
    const SelectionManager* GetSelectionManager() const { return m_selection.get(); }

    // ---- archive
    // Writes the whole document at the stream's position; formatVersion 0
    // writes the current format.
    void SaveToArchive(QDataStream& stream, const DrawViewInfo& views,
                       std::uint32_t formatVersion = 0);
    // The same bytes behind the prefix, built in place: a large drawing is
    // not copied once more through a stream.
    QByteArray SaveToArchive(const QByteArray& prefix, const DrawViewInfo& views,
                             std::uint32_t formatVersion = 0);
    // Reads a whole document; on success the document is replaced (history
    // cleared, not modified) and message holds lines about repairs. Throws
    // CQK2ArchiveException and leaves the document unchanged on failure.
    void LoadFromArchive(QDataStream& stream, DrawViewInfo& views, QString& message);
    // Files of the older flat format: this version cannot read them, so
    // opening answers failure (the program then reports a damaged file).
    bool OpenDrawFlatFile(const QString& path, int mode);
    bool LoadDrawData(DrawViewInfo& views, QString& message);
    void CloseDrawFlatFile();

    // The version of the file last read (the format number it recorded).
    const QK2FileVersion& GetFileVersion() const { return m_fileVersion; }
    // The program version written into every saved stream.
    const QK2ProductVersion& GetProductVersion() const { return m_productVersion; }
    void SetProductVersion(const QK2ProductVersion& version) { m_productVersion = version; }

    // Same records (ids, numbers, values, layers, drawings, positions),
    // tables, settings, styles, layouts, view slots and filter. The history
    // and the active drawing are not compared.
    bool IsEqual(const Draw2dDocument& other) const;

    // The next id the document would hand out; saved with the document.
    RecordId GetNextRecordID() const { return m_nextId; }

private:
    // Opens an operation for a mutator called outside one, so that every
    // change is an undo step.
    class AutoOperation {
    public:
        explicit AutoOperation(Draw2dDocument& document) : m_document(document) {
            m_document.BeginUndoOperation();
        }
        ~AutoOperation() { m_document.EndUndoOperation(); }
        AutoOperation(const AutoOperation&) = delete;
        AutoOperation& operator=(const AutoOperation&) = delete;

    private:
        Draw2dDocument& m_document;
    };

    RecordId NewId() { return m_nextId++; }
    // AddFeature of the copy it stores.
    RecordId AddStoredFeature(std::unique_ptr<Feature2dBase> copy, RecordId drawingId, int notify);
    // Id 0 names nothing: std::out_of_range.
    static void CheckId(RecordId id);
    int SetCurrentNumber(int (GeneralFeatureSetting::*setter)(std::int16_t), std::int16_t number);
    void ResetModel();
    // What a new document starts from, shared by every document.
    struct DefaultModel {
        DefaultModel();
        std::shared_ptr<const LayerFeatureTable> layers;
        std::shared_ptr<const ColorFeatureTable> colors;
        std::shared_ptr<const LineTypeFeatureTable> lineTypes;
        std::shared_ptr<const LineWidthFeatureTable> lineWidths;
        std::shared_ptr<const DocumentValues> values;
        std::shared_ptr<const SelectionFilter> selectionFilter;
        std::shared_ptr<const PlotSetting> plotSetting;
        std::shared_ptr<DrawComponent2dFeatureDefineTable> componentDefines;
        std::shared_ptr<const HatchPatternTable> hatchPatterns;
        std::map<int, std::shared_ptr<const FeatureSettingBase>> settings;
        std::map<int, std::shared_ptr<const FeatureSettingStylesBase>> styles;
        std::array<std::shared_ptr<const ViewControlSetting>, kViewSlotCount> viewSlots;
    };

    // Sends now (notify != 0) or defers.
    void Notify(PendingNotify pending, int notify);
    void NotifyRedraw(RecordId drawingId, const TqGeBndBox2d& box, int notify);
    void NotifyFeature(int subKind, RecordId id, RecordId drawingId, int notify);
    void NotifyDrawing(int subKind, RecordId drawingId, RecordId hostId, RecordId layoutId,
                       int index, int flag, int notify);
    void NotifyLayer(int subKind, RecordId id, RecordId parentId, int flag, int notify);
    void NotifySimple(int kind, int subKind, int index, int notify);
    void ResolveNotify(PendingNotify& pending) const;

    void Record(ChangeTarget target, RecordId id, std::shared_ptr<const void> before,
                std::shared_ptr<const void> after, RecordId beforeOwner, RecordId afterOwner);
    void ApplyChange(const RecordChange& change, bool redo);
    void AfterHistoryMove();
    void Purge();

    const FeatureSlot* FindLive(RecordId id) const;
    // Deleted records too, while undo keeps them.
    const FeatureSlot* FindKept(RecordId id) const;
    void MoveRecord(RecordId id, FeatureSlot& record, RecordId drawingId);
    void SetRecordDeleted(RecordId id, FeatureSlot& record, bool deleted);
    // Stores a new value (and forgets the derived data).
    void SetRecordValue(RecordId id, FeatureSlot& record,
                        std::shared_ptr<const Feature2dBase> value);
    void UpdateIndex(RecordId id, const FeatureSlot& record);
    // Marks every drawing's index to be packed anew (a file was read).
    void MarkSpatialIndexesForPacking();
    // Brings the indexes up to date with the changes since; large ones are
    // packed anew, on a worker thread when inBackground and they are large
    // enough to be worth it (PackSpatialIndexesInBackground).
    void FlushSpatialIndexes(bool inBackground = false) const;
    // Packs the indexes on a worker thread that holds a render gate job, so
    // that the UI goes on: every change waits for the gate, and the indexes
    // make their readers wait (but for their extents) until they are
    // packed. Render jobs must not run as it starts.
    void PackSpatialIndexesInBackground(
        std::vector<std::pair<FeatureSpatialIndex*, std::vector<RecordId>>>&& loads) const;
    // Joins the worker of the last background packing; once the gate has
    // been waited for it has ended.
    void JoinSpatialIndexPacker() const;
    // The ids of a drawing's live records, as its index holds them.
    std::vector<RecordId> GetIndexedRecordIds(RecordId drawingId) const;
    // Bulk-loads the drawing's index from its live records.
    void LoadSpatialIndex(RecordId drawingId, FeatureSpatialIndex& index) const;
    void ApplyFeatureChange(const RecordChange& change, bool redo);
    // One record of a change: its value (null: deleted) and its drawing.
    void ApplyFeatureValue(RecordId id, const std::shared_ptr<const Feature2dBase>& value,
                           bool keepValue, RecordId owner);

    DrawingFeatureBase* FindDrawingObject(RecordId id) const;
    // The name, or with a number after it when the document has it; an empty
    // name takes the language's default format (a TqLanguage id).
    QString UniqueDrawingName(const QString& name, int defaultFormatId) const;
    static std::shared_ptr<const DrawingFeatureBase> SnapshotDrawing(
        const DrawingFeatureBase& drawing);
    void SetDrawingOrderValue(std::vector<RecordId> order);
    RecordId AddDrawing(std::unique_ptr<DrawingFeatureBase> drawing);
    void ActivateFirstDrawing(int notify);
    // Runs edit on the drawing and records the change; changeFlag 1 also sends
    // 3/3 with what changed.
    int EditDrawing(RecordId id, int changeFlag, int notify,
                    const std::function<int(DrawingFeatureBase&)>& edit);
    void ApplyDrawingValues(RecordId id, const std::shared_ptr<const DrawingFeatureBase>& previous,
                            const std::shared_ptr<const DrawingFeatureBase>& value);
    void ApplyDrawingOrder(const std::shared_ptr<const std::vector<RecordId>>& order);

    int EditLayers(const std::function<int(LayerFeatureTable&)>& edit);
    // The layer and the plain layers below it at any depth, sorted.
    std::vector<RecordId> GetLayerAndBelow(RecordId id) const;
    // Whether a live record on one of layers (sorted) passes accept.
    bool HasLiveRecordOn(const std::vector<RecordId>& layers,
                         const std::function<bool(const FeatureSlot&)>& accept) const;
    RecordId AddLayerEntry(const QString& name, RecordId parentId, bool group, int notify);
    int EditLayer(RecordId id, int subKind, int notify,
                  const std::function<int(LayerFeatureTable&)>& edit);
    int MoveLayer(RecordId id, RecordId referenceId, int subKind, int notify,
                  const std::function<int(LayerFeatureTable&)>& edit);
    // Records the change of one pattern (null: absent) and stores it.
    void StoreHatchPattern(RecordId id, std::shared_ptr<const HatchPatternBase> value);
    void ApplyHatchPattern(RecordId id, const std::shared_ptr<const HatchPatternBase>& value);
    // The table to change, copied first while another document shares it.
    DrawComponent2dFeatureDefineTable& EditComponentDefines();
    void ApplyComponentDefine(RecordId id,
                              const std::shared_ptr<const DrawComponent2dFeatureDefine>& value);
    void NotifyComponentDefine(int subKind, RecordId id, int notify);
    // The editor's part of the end of the outermost operation: member lists
    // and placed components follow the edited members.
    void RefreshEditedComponents();
    // After undo and redo: the open definitions' drawings list what the
    // definitions list.
    void RestoreEditedComponentLists();
    // An open definition's name follows its table value (3/3 on a rename).
    void FollowEditedComponentValues(const DrawComponent2dFeatureDefine& value);
    // Closes every open definition without a record (the model is replaced).
    void ForgetComponentEditors();
    // The live members of an open definition, in order, with their ids.
    std::vector<std::shared_ptr<const Feature2dBase>> GetEditedMemberValues(
        const DrawingFeatureBase& drawing, std::vector<RecordId>* ids) const;
    // Binds every placed component of the definitions (and of those that
    // hold them) to their members as they are now, recorded in the open step.
    void RebindPlacedComponents(std::vector<RecordId> defineIds);
    int GetComponentLevelsAbove(RecordId defineId, int depth) const;
    // A feature an open definition cannot take: one placing it, or one
    // nesting it deeper than kMaxComponentDepth.
    bool IsRefusedByEditedComponent(const Feature2dBase& feature, RecordId drawingId) const;
    // Binds a component read or taken to the definitions held so far; false
    // when it names none.
    bool BindComponent(Feature2dBase& feature) const;
    void WriteComponentDefines(DocumentWriter& writer) const;
    void ReadComponentDefines(const QByteArray& section, QString& message,
                              const std::function<void(DocumentReader&, RecordId)>& claimId);
    bool IsComponentDefinesEqual(const Draw2dDocument& other) const;
    void NotifyHatchPattern(int subKind, RecordId id, int notify);
    template <typename Table>
    int ReplaceTable(std::shared_ptr<const Table>& slot, ChangeTarget target, const Table& table,
                     int kind, int subKind, int notify);
    void ApplySetting(int kind, const std::shared_ptr<const FeatureSettingBase>& value, int notify);
    static bool IsValidDocumentValues(const DocumentValues& values);
    int SetUnitValue(int DocumentValues::*member, int value);
    void ApplyDocumentValues(const std::shared_ptr<const DocumentValues>& values, int notify,
                             bool record = false);

    // A copy of a feature of source with its references made this
    // document's (AddFeature with a source); null when one cannot be.
    std::unique_ptr<Feature2dBase> ImportFeatureReferences(const Feature2dBase& feature,
                                                           const Draw2dDocument& source, int depth,
                                                           int notify);
    RecordId ImportLayer(const Draw2dDocument& source, RecordId sourceLayerId, int notify);
    RecordId ImportComponentDefine(const Draw2dDocument& source, RecordId defineId, int depth,
                                   int notify);
    RecordId ImportHatchPattern(const Draw2dDocument& source, RecordId patternId);

    // Reads the whole stream into this (fresh) document.
    // Both saves: the document into the writer; with a seekable sink the
    // drawings' features go out to it as they are written.
    void WriteArchive(DocumentWriter& writer, QDataStream* sink, const DrawViewInfo& views,
                      std::uint32_t formatVersion);
    void ReadArchive(QDataStream& stream, DrawViewInfo& views, QString& message);
    // With drawingsStream, the drawings section is read from it as it is
    // parsed (drawingsLength bytes), and the sections after it from it then.
    void ReadSections(std::map<std::uint32_t, QByteArray>& sections, DrawViewInfo& views,
                      QString& message, QDataStream* drawingsStream = nullptr,
                      std::uint64_t drawingsLength = 0);
    void ReadDrawings(DocumentReader& reader,
                      const std::function<void(DocumentReader&, RecordId)>& claimId);
    // The repairs of references read before the drawings they name: each
    // takes any stored value that names nothing alike, 0 and negative ones
    // too, and adds a line to message.
    void RestoreActiveDrawing(RecordId drawingId, RecordId layoutId, QString& message);
    void ClearDanglingViewSlots(QString& message);
    void RepairHatchPatternReferences(QString& message);
    // Hatches read with a user pattern the file lacks.
    void RepairHatchFeaturePatterns(QString& message);
    // Empties the view slots that show the drawing or one of the layouts
    // that are going, inside the caller's undo step.
    void ClearViewSlotsShowing(RecordId drawingId, const std::vector<RecordId>& layoutIds);
    void RemoveDanglingTabs(DrawViewInfo& views, QString& message) const;
    // The paper holding the layout, or null; unlike GetPartLayoutPaper it
    // takes any id.
    const DrawingFeatureBase* FindLayoutPaper(RecordId layoutId) const;
    // The drawing of order named name (ignoring case), or null.
    DrawingFeatureBase* FindDrawingByName(const std::vector<RecordId>& order,
                                          const QString& name) const;
    void SwapModel(Draw2dDocument& other);

    void* m_owner = nullptr;
    int m_operationDepth = 0;

    RecordId m_nextId = 1;
    std::int32_t m_nextFeatureNo = 1;
    RecordId m_activeDrawingId = kNoRecord;
    RecordId m_activeLayoutId = kNoRecord;
    int m_viewSlotCurrent = -1;
    TqGePnt2d m_lastInputPoint;
    bool m_selectionChanged = false;

    std::unique_ptr<RenderGate> m_renderGate;
    std::unique_ptr<RecordTable> m_records;
    // The indexes follow the records at the end of each operation (and when
    // asked for); m_indexPending holds the records touched since, by drawing.
    mutable std::unordered_map<RecordId, FeatureSpatialIndex> m_spatialIndexes;
    struct SpatialIndexPacker;
    mutable std::unique_ptr<SpatialIndexPacker> m_indexPacker;
    mutable std::unordered_map<RecordId, std::vector<RecordId>> m_indexPending;
    std::unique_ptr<UndoManager> m_undo;
    std::unique_ptr<NotifyQueue> m_notify;
    std::unique_ptr<SelectionManager> m_selection;
    std::map<RecordId, std::unique_ptr<DrawingFeatureBase>> m_drawings;
    std::shared_ptr<const std::vector<RecordId>> m_drawingOrder;
    std::shared_ptr<const LayerFeatureTable> m_layers;
    std::shared_ptr<const ColorFeatureTable> m_colors;
    std::shared_ptr<const LineTypeFeatureTable> m_lineTypes;
    std::shared_ptr<const LineWidthFeatureTable> m_lineWidths;
    std::shared_ptr<const DocumentValues> m_values;
    std::shared_ptr<const SelectionFilter> m_selectionFilter;
    std::shared_ptr<const PlotSetting> m_plotSetting;
    // Shared with the defaults (and copied on the first change), so that a
    // file with thousands of blocks does not copy the table per definition.
    std::shared_ptr<DrawComponent2dFeatureDefineTable> m_componentDefines;
    mutable std::unordered_map<RecordId, std::shared_ptr<const DrawComponentMembers>>
        m_componentMembers;
    // The definitions open as drawings (their objects are in m_drawings) with
    // their members' values as the placed components were last bound to
    // them, and the objects of those closed again, kept so that a deferred
    // record and a view that still shows one never point at a freed drawing.
    std::map<RecordId, std::vector<std::shared_ptr<const Feature2dBase>>> m_editedComponents;
    std::map<RecordId, std::unique_ptr<DrawingFeatureBase>> m_closedComponentEditors;
    std::shared_ptr<const HatchPatternTable> m_hatchPatterns;
    std::map<int, std::shared_ptr<const FeatureSettingBase>> m_settings;
    std::map<int, std::shared_ptr<const FeatureSettingStylesBase>> m_styles;
    std::array<std::shared_ptr<const ViewControlSetting>, kViewSlotCount> m_viewSlots;
    QK2FileVersion m_fileVersion;
    QK2ProductVersion m_productVersion;
};
