#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <vector>

class Draw2dDocument;
class DrawingFeatureBase;
class PartDrawingLayout;
class NotifyInfoBase;

// The document's listener: called synchronously after each change; null
// switches notification off.
using NotifyFunction = int (*)(NotifyInfoBase* info, void* context);

// Record kinds. Receivers ignore kinds they do not know; new kinds take the
// next free numbers.
namespace NotifyKind {
constexpr int kDocumentActivated = 1;
constexpr int kRedraw = 2;
constexpr int kDrawing = 3;
constexpr int kLayer = 4;
constexpr int kFeature = 5;
constexpr int kComponentDefine = 6;
constexpr int kHatchPattern = 7;
constexpr int kColorTable = 8;
constexpr int kLineTypeTable = 9;
constexpr int kLineWidthTable = 10;
constexpr int kCurrentNumber = 11;
// The sub-kind is the setting kind whose current setting or style set changed.
constexpr int kCurrentSetting = 12;
constexpr int kShowFeatures = 13;
constexpr int kUnitFormat = 14;
constexpr int kDisplayMode = 15;
constexpr int kViewSlot = 16;
constexpr int kDocumentSetting = 17;
}  // namespace NotifyKind

// Sub-kinds, named after their kind; values repeat across kinds.
namespace NotifySubKind {
// Kind 1 (built by the program): document = the new document, may be null.
constexpr int kDocumentActivated = 1;

// Kind 2: id1 drawing (-1 all), box the dirty local box (void = whole).
constexpr int kRedrawContent = 0;
constexpr int kRedrawSelection = 1;

// Kind 3: drawing, hostDrawing (the paper for layouts and activation through
// a layout), layout, index; flag of kDrawingChanged holds NotifyDrawingChange bits.
constexpr int kDrawingAdded = 1;
constexpr int kDrawingRemoved = 2;
constexpr int kDrawingChanged = 3;
constexpr int kDrawingActivated = 4;
constexpr int kDrawingMoved = 5;
constexpr int kDrawingOrderReplaced = 6;
constexpr int kLayoutAdded = 7;
constexpr int kLayoutRemoved = 8;
constexpr int kLayoutChanged = 9;
constexpr int kLayoutMoved = 10;
constexpr int kLayoutOrderReplaced = 11;
constexpr int kComponentEditBegun = 12;
constexpr int kComponentEditEnded = 13;

// Kind 4: id1 layer (-1 several), id2 parent, id3 reference, index in parent;
// flag NotifyLayerChange::kRecursive for changes applied over a group.
constexpr int kLayerAdded = 1;
// Never sent: its receivers ignore it, so a replaced table sends kLayerTableReplaced.
constexpr int kLayerReserved = 2;
constexpr int kLayerRemoved = 3;
constexpr int kLayerMovedTo = 4;
constexpr int kLayerMovedInto = 5;
constexpr int kLayerMovedAfter = 6;
constexpr int kLayerMovedBefore = 7;
constexpr int kLayerCurrentChanged = 8;
constexpr int kLayerNameChanged = 9;
constexpr int kLayerStateChanged = 10;
constexpr int kLayerPrintableChanged = 11;
constexpr int kLayerColorChanged = 12;
constexpr int kLayerLineTypeChanged = 13;
constexpr int kLayerLineWidthChanged = 14;
constexpr int kLayerHideChanged = 15;
constexpr int kLayerTableReplaced = 16;

// Kind 5: id1 record (-1 several), id2 drawing.
constexpr int kFeatureAdded = 1;
// Collapsed deferred adds, deletes, updates and layer moves; id2 drawing (-1
// several).
constexpr int kFeaturesChanged = 2;
constexpr int kFeatureDeleted = 3;
constexpr int kFeatureUpdated = 4;
constexpr int kFeatureMoved = 5;

// Kind 6: id1 definition.
constexpr int kComponentDefineAdded = 1;
constexpr int kComponentDefineTableReplaced = 2;
constexpr int kComponentDefineDeleted = 3;
constexpr int kComponentDefineChanged = 4;
constexpr int kComponentDefineRenamed = 5;

// Kind 7: id1 pattern.
constexpr int kHatchPatternAdded = 1;
constexpr int kHatchPatternRebuilt = 2;
constexpr int kHatchPatternDeleted = 3;
constexpr int kHatchPatternChanged = 4;
constexpr int kHatchPatternRenamed = 5;

// Kind 8: index = colour number.
constexpr int kColorTableReplaced = 1;
constexpr int kColorChanged = 2;

// Kind 9: index = line type number.
constexpr int kLineTypeTableReplaced = 1;
constexpr int kLineTypeAdded = 2;
constexpr int kLineTypeDeleted = 3;
// The line-width link or the standard width changed.
constexpr int kLineWidthLinkChanged = 4;
constexpr int kLineTypeChanged = 5;

// Kind 10.
constexpr int kLineWidthTableReplaced = 1;
constexpr int kLineWidthChanged = 2;

// Kind 11.
constexpr int kCurrentColorChanged = 1;
constexpr int kCurrentLineTypeChanged = 2;
constexpr int kCurrentLineWidthChanged = 3;

// Kind 13: list1 drawing ids, list2 record ids, box (world).
constexpr int kShowFeatures = 1;

// Kinds 14 and 15.
constexpr int kUnitFormatChanged = 1;
constexpr int kDisplayModeChanged = 1;

// Kind 16: index = slot.
constexpr int kViewSlotStored = 1;
constexpr int kViewSlotCurrentChanged = 2;

// Kind 17.
constexpr int kSelectionFilterChanged = 1;
constexpr int kPlotSettingChanged = 2;
}  // namespace NotifySubKind

// What changed in a kDrawingChanged record (its flag).
namespace NotifyDrawingChange {
constexpr int kName = 1;
constexpr int kState = 2;
constexpr int kPrintable = 4;
constexpr int kGrid = 8;
constexpr int kUserOrigin = 16;
constexpr int kPrintRange = 32;
constexpr int kPaper = 64;
}  // namespace NotifyDrawingChange

namespace NotifyLayerChange {
constexpr int kRecursive = 1;
}  // namespace NotifyLayerChange

// One change record of the document. The pointers are valid only during the
// call that delivers the record; which fields a record fills depends on its
// kind and sub-kind (see the constants above). A kind-3 record has two
// drawing fields and a layout, in this order: drawing, hostDrawing, layout.
class VIVORU_API NotifyInfoBase {
public:
    NotifyInfoBase() = default;
    NotifyInfoBase(int kind, int subKind) : m_kind(kind), m_subKind(subKind) {}
    NotifyInfoBase(const NotifyInfoBase&) = default;
    NotifyInfoBase(NotifyInfoBase&&) = default;
    NotifyInfoBase& operator=(const NotifyInfoBase&) = default;
    NotifyInfoBase& operator=(NotifyInfoBase&&) = default;
    virtual ~NotifyInfoBase();

    bool IsKind(int kind, int subKind) const { return m_kind == kind && m_subKind == subKind; }

    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetSubKind() const { return m_subKind; }
    void SetSubKind(int subKind) { m_subKind = subKind; }
    RecordId GetId1() const { return m_id1; }
    void SetId1(RecordId id) { m_id1 = id; }
    RecordId GetId2() const { return m_id2; }
    void SetId2(RecordId id) { m_id2 = id; }
    RecordId GetId3() const { return m_id3; }
    void SetId3(RecordId id) { m_id3 = id; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetFlag() const { return m_flag; }
    void SetFlag(int flag) { m_flag = flag; }
    DrawingFeatureBase* GetDrawing() const { return m_drawing; }
    void SetDrawing(DrawingFeatureBase* drawing) { m_drawing = drawing; }
    DrawingFeatureBase* GetHostDrawing() const { return m_hostDrawing; }
    void SetHostDrawing(DrawingFeatureBase* drawing) { m_hostDrawing = drawing; }
    PartDrawingLayout* GetLayout() const { return m_layout; }
    void SetLayout(PartDrawingLayout* layout) { m_layout = layout; }
    const TqGeBndBox2d& GetBox() const { return m_box; }
    void SetBox(const TqGeBndBox2d& box) { m_box = box; }
    const std::vector<RecordId>& GetList1() const { return m_list1; }
    void SetList1(std::vector<RecordId> ids) { m_list1 = std::move(ids); }
    const std::vector<RecordId>& GetList2() const { return m_list2; }
    void SetList2(std::vector<RecordId> ids) { m_list2 = std::move(ids); }

private:
    Draw2dDocument* m_document = nullptr;
    int m_kind = 0;
    int m_subKind = 0;
    RecordId m_id1 = kNoRecord;
    RecordId m_id2 = kNoRecord;
    RecordId m_id3 = kNoRecord;
    int m_index = -1;
    int m_flag = 0;
    DrawingFeatureBase* m_drawing = nullptr;
    DrawingFeatureBase* m_hostDrawing = nullptr;
    PartDrawingLayout* m_layout = nullptr;
    TqGeBndBox2d m_box;
    std::vector<RecordId> m_list1;
    std::vector<RecordId> m_list2;
};
