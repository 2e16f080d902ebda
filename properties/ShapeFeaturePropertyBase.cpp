/*
 * Presents one feature of a 2D drawing document as property rows and writes edited rows back to
 * it. The adapter keeps ids and the document, and looks the feature up afresh in each operation.
 * BuildPropertyIdList announces the rows, GetProperty fills an item for one, CanSetProperty judges
 * an edited item, and SetProperty changes a copy of the feature that UpdateFeature hands to the
 * document. Helpers for centre, ellipse and sweep rows serve kinds that have them. Two static
 * factories choose the adapter class by feature kind, and large selections share a single set
 * adapter.
 */
#include "properties/ShapeFeaturePropertyBase.h"

#include "commands/framework/ColorParameterItem.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LayerParameterItem.h"
#include "commands/framework/LineTypeParameterItem.h"
#include "commands/framework/LineWidthParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/tqge/TqGe.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/ArcSweep.h"
#include "core/vivoru/features/Conic2dFeature.h"
#include "core/vivoru/features/DrawingLayout2dFeature.h"
#include "core/vivoru/features/EllipseBase2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "properties/AngularDimension2dFeatureProperty.h"
#include "properties/Arc2dFeatureProperty.h"
#include "properties/ArcDimension2dFeatureProperty.h"
#include "properties/BSplineCurve2dFeatureProperty.h"
#include "properties/Balloon2dFeatureProperty.h"
#include "properties/Circle2dFeatureProperty.h"
#include "properties/DiameterDimension2dFeatureProperty.h"
#include "properties/DrawComponent2dFeatureProperty.h"
#include "properties/DrawGroup2dFeatureProperty.h"
#include "properties/DrawingFeatureProperty.h"
#include "properties/Ellipse2dFeatureProperty.h"
#include "properties/EllipseArc2dFeatureProperty.h"
#include "properties/Hatch2dFeatureProperty.h"
#include "properties/Image2dFeatureProperty.h"
#include "properties/InfiniteLine2dFeatureProperty.h"
#include "properties/Lead2dFeatureProperty.h"
#include "properties/Line2dFeatureProperty.h"
#include "properties/LinearDimension2dFeatureProperty.h"
#include "properties/OleObject2dFeatureProperty.h"
#include "properties/PointMarker2dFeatureProperty.h"
#include "properties/Polyline2dFeatureProperty.h"
#include "properties/RadiusDimension2dFeatureProperty.h"
#include "properties/ShapeFeatureSetProperty.h"
#include "properties/Text2dFeatureProperty.h"
#include "properties/Tolerance2dFeatureProperty.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace QK2Command {

namespace {

// Labels of the shared rows.
constexpr unsigned kIdsKindName = 10857;
constexpr unsigned kIdsFeatureNumber = 10858;
constexpr unsigned kIdsDrawing = 10859;
constexpr unsigned kIdsLayer = 10860;
constexpr unsigned kIdsColor = 10861;
constexpr unsigned kIdsLineType = 10862;
constexpr unsigned kIdsLineWidth = 10863;
// Labels and options of the rows some kinds share.
constexpr unsigned kIdsCenter = 10868;
constexpr unsigned kIdsMajorRadius = 10872;
constexpr unsigned kIdsMinorRadius = 10873;
constexpr unsigned kIdsAxisAngle = 10879;
constexpr unsigned kIdsStartAngle = 10877;
constexpr unsigned kIdsEndAngle = 10878;
constexpr unsigned kIdsArcDirection = 10881;
// "Counterclockwise|Clockwise", by the arc's direction.
constexpr unsigned kIdsArcDirectionOptions = 10943;

// What the layer picker of a feature's layer row offers.
constexpr std::uint16_t kLayerChoiceCompound = 15;
constexpr std::uint16_t kLayerChoiceFeature = 11;

// Groups and components may have no layer of their own: CanSetProperty accepts layer id 0 for them
// alone. They also get no colour, line type or line width row, through LacksColor.
bool IsCompoundKind(int kind) {
    return kind == kFeatureGroup || kind == kFeatureComponent;
}

// A range test, so it depends on the order of the kind constants. A new kind numbered between the
// linear and the parallel dimension counts as a dimension and loses its line type and line width
// rows.
bool IsDimensionKind(int kind) {
    return kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension;
}

// Kinds without a colour of their own.
bool LacksColor(int kind) {
    return kind == kFeatureHatch || IsCompoundKind(kind) || kind == kFeatureImage ||
           kind == kFeatureOleObject;
}

// Builds on LacksColor, so a kind without a colour has no line type either. Leads and balloons are
// listed here but not in LacksLineWidth, because the two rows are decided separately.
bool LacksLineType(int kind) {
    return kind == kFeaturePointMarker || kind == kFeatureText || kind == kFeatureLead ||
           kind == kFeatureBalloon || IsDimensionKind(kind) || LacksColor(kind);
}

// The three Lacks tests decide both which rows BuildPropertyIdList adds and which ids GetProperty
// and SetProperty answer. Changing a kind here therefore changes the list, the reading and the
// writing together.
bool LacksLineWidth(int kind) {
    return kind == kFeaturePointMarker || kind == kFeatureText || IsDimensionKind(kind) ||
           LacksColor(kind);
}

}  // namespace

// Clone starts from this form and lets Copy fill in the feature, layout and document.
ShapeFeaturePropertyBase::ShapeFeaturePropertyBase() : FeaturePropertyBase(kKindShape) {}

// Stores the target without looking it up. A feature id that names nothing shows later, when
// GetFeature returns null and the row methods refuse or add nothing.
ShapeFeaturePropertyBase::ShapeFeaturePropertyBase(Draw2dDocument* document, RecordId featureId,
                                                   RecordId layoutId)
    : FeaturePropertyBase(kKindShape),
      m_featureId(featureId),
      m_layoutId(layoutId),
      m_document(document) {}

ShapeFeaturePropertyBase::~ShapeFeaturePropertyBase() = default;

// Looks the feature up on every call instead of keeping a pointer, since an update or deletion in
// the document may replace or remove the object. Callers must be ready for null.
const Feature2dBase* ShapeFeaturePropertyBase::GetFeature() const {
    // Id 0 names nothing; the document refuses it.
    return m_document != nullptr && m_featureId > 0 ? m_document->GetFeature(m_featureId) : nullptr;
}

// Sets editable in every case, to false when there is no feature. A false flag alone therefore
// does not tell a locked feature from a missing one; the returned pointer does.
const Feature2dBase* ShapeFeaturePropertyBase::FindFeature(bool& editable) const {
    const Feature2dBase* feature = GetFeature();
    editable = feature != nullptr && m_document->IsFeatureEditable(m_featureId) != 0;
    return feature;
}

// Fills item with the current value of row id. False means that there is no feature or item, that
// the kind lacks the row, or that the item has the wrong type. The type is tested before
// PrepareItem, so a refused item stays as it was and the static_casts below match the real class.
// With full false, parts of the picker data, such as the layer's own values, are left out.
bool ShapeFeaturePropertyBase::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    bool editable = false;
    const Feature2dBase* feature = FindFeature(editable);
    if (feature == nullptr || item == nullptr) {
        return false;
    }
    const int kind = feature->GetFeatureType();
    const LayerFeatureTable* layers = m_document->GetLayerTable();
    const RecordId layerId = feature->GetLayerID();
    // The layer table is asked for a colour, line type or width number only when this holds.
    // Otherwise the rows get -1 as the layer's number, which also covers a compound feature with
    // layer id 0.
    const bool layerKnown = layers != nullptr && layerId > 0 && layers->IsExistLayerID(layerId);
    switch (id) {
        case kIdKindName:
            if (item->GetType() != kItemText) {
                return false;
            }
            // The last argument is the editable flag. The kind name, the number and the drawing
            // pass false and so are read-only whatever the feature's state, while the layer and
            // style rows follow the feature.
            PrepareItem(item, id, kIdsKindName, full, false);
            // A kind without a name string gives 0, and the row then keeps its label but gets no
            // text.
            if (const unsigned name = GetKindNameStringId(kind); name != 0) {
                static_cast<TextParameterItem*>(item)->SetText(LoadResString(name));
            }
            return true;
        case kIdFeatureNumber: {
            if (item->GetType() != kItemInteger) {
                return false;
            }
            PrepareItem(item, id, kIdsFeatureNumber, full, false);
            auto* number = static_cast<IntegerParameterItem*>(item);
            // A feature number of -1 is not stored, so the item is left without a value from here
            // instead of showing -1.
            if (feature->GetFeatureNo() != -1) {
                number->SetValue(feature->GetFeatureNo());
            }
            return true;
        }
        case kIdDrawing: {
            if (item->GetType() != kItemDrawing) {
                return false;
            }
            PrepareItem(item, id, kIdsDrawing, full, false);
            auto* drawing = static_cast<DrawingParameterItem*>(item);
            drawing->SetDocument(m_document);
            // Adds one bit to the kinds the item already offers; assigning 1 outright would drop
            // the others.
            drawing->SetDrawingKinds(drawing->GetDrawingKinds() | 1U);
            drawing->SetDrawing(m_document->GetParentDrawingFeature(m_featureId), nullptr);
            return true;
        }
        case kIdLayer: {
            if (item->GetType() != kItemLayer) {
                return false;
            }
            PrepareItem(item, id, kIdsLayer, full, editable);
            auto* layer = static_cast<LayerParameterItem*>(item);
            layer->SetDocument(m_document);
            layer->SetLayerId(static_cast<int>(layerId));
            layer->SetLayerPickerFlags(IsCompoundKind(kind) ? kLayerChoiceCompound
                                                            : kLayerChoiceFeature);
            return true;
        }
        case kIdColor: {
            if (LacksColor(kind) || item->GetType() != kItemColor) {
                return false;
            }
            PrepareItem(item, id, kIdsColor, full, editable);
            auto* color = static_cast<ColorParameterItem*>(item);
            color->SetColorNo(feature->GetColorNo());
            if (full) {
                color->SetTable(m_document->GetColorFeatureTable());
                color->SetLayerNumber(layerKnown ? layers->GetLayerColorNo(layerId) : -1);
                color->SetPickerMode(1);
            }
            return true;
        }
        case kIdLineType: {
            if (LacksLineType(kind) || item->GetType() != kItemLineType) {
                return false;
            }
            PrepareItem(item, id, kIdsLineType, full, editable);
            auto* lineType = static_cast<LineTypeParameterItem*>(item);
            lineType->SetLineTypeNo(feature->GetLineTypeNo());
            // Unlike the colour and line width tables, this one is handed over even when full is
            // false.
            lineType->SetTable(m_document->GetLineTypeFeatureTable());
            if (full) {
                lineType->SetLayerNumber(layerKnown ? layers->GetLayerLineTypeNo(layerId) : -1);
            }
            return true;
        }
        case kIdLineWidth: {
            if (LacksLineWidth(kind) || item->GetType() != kItemLineWidth) {
                return false;
            }
            PrepareItem(item, id, kIdsLineWidth, full, editable);
            auto* lineWidth = static_cast<LineWidthParameterItem*>(item);
            lineWidth->SetLineWidth(feature->GetLineWidthNo(), feature->GetLineWidth());
            if (full) {
                lineWidth->SetTable(m_document->GetLineWidthFeatureTable());
                lineWidth->SetLayerNumber(layerKnown ? layers->GetLayerLineWidthNo(layerId) : -1);
            }
            return true;
        }
        default:
            return false;
    }
}

bool ShapeFeaturePropertyBase::IsShapeProperty() const {
    return true;
}

// Compares the feature id alone; layout and document play no part. Two adapters for one feature
// seen through different layouts count as the same target. A null other fails the cast and gives
// false.
bool ShapeFeaturePropertyBase::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(other);
    return shape != nullptr && shape->m_featureId == m_featureId;
}

// The base part is copied from any property, but the target only from another shape property.
// After copying from a different sort of adapter, this one still points at its old feature.
void ShapeFeaturePropertyBase::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    if (const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(other)) {
        m_featureId = shape->m_featureId;
        m_layoutId = shape->m_layoutId;
        m_document = shape->m_document;
    }
}

// The order of the calls is the order in which the rows are added. The first four rows go to every
// kind, the last three depend on the Lacks tests. A hatch, for example, gets just the first four,
// and a text gets those and the colour. If the feature is gone, nothing is added.
void ShapeFeaturePropertyBase::BuildPropertyIdList() {
    const Feature2dBase* feature = GetFeature();
    if (feature == nullptr) {
        return;
    }
    const int kind = feature->GetFeatureType();
    AddPropertyId(kIdKindName, kItemText);
    AddPropertyId(kIdFeatureNumber, kItemInteger);
    AddPropertyId(kIdDrawing, kItemDrawing);
    AddPropertyId(kIdLayer, kItemLayer);
    if (!LacksColor(kind)) {
        AddPropertyId(kIdColor, kItemColor);
    }
    if (!LacksLineType(kind)) {
        AddPropertyId(kIdLineType, kItemLineType);
    }
    if (!LacksLineWidth(kind)) {
        AddPropertyId(kIdLineWidth, kItemLineWidth);
    }
}

// A check to make before SetProperty; it changes nothing in the feature. A missing feature does
// not fail the first test, since only a feature that exists and is locked is refused there. Ids
// without a case of their own, the colour among them, pass here and are judged by SetProperty.
bool ShapeFeaturePropertyBase::CanSetProperty(std::uint16_t id, const ParameterItemBase* item) {
    // A feature on a layer or drawing that is not editable takes no edit.
    bool editable = false;
    if (FindFeature(editable) != nullptr && !editable) {
        return false;
    }
    // An empty or null item is no objection here, though SetProperty refuses it. The test also
    // keeps the cases below from using a null document.
    if (item == nullptr || item->IsEmpty() || m_document == nullptr) {
        return true;
    }
    switch (id) {
        case kIdDrawing: {
            const auto* drawingItem = dynamic_cast<const DrawingParameterItem*>(item);
            DrawingFeatureBase* drawing = nullptr;
            PartDrawingLayout* layout = nullptr;
            // The drawing must be this document's own. Looking its id up has to give back the very
            // same object, so a drawing of another document that happens to have an equal id is
            // refused.
            return drawingItem != nullptr && drawingItem->GetValue(drawing, layout) &&
                   drawing != nullptr &&
                   m_document->ChangeDrawingFeature(drawing->GetDrawingID()) == drawing;
        }
        case kIdLayer: {
            const auto* layerItem = dynamic_cast<const LayerParameterItem*>(item);
            int layerId = -1;
            if (layerItem == nullptr || !layerItem->GetLayerId(layerId)) {
                return false;
            }
            const Feature2dBase* feature = GetFeature();
            // Layer id 0 stands for no layer and is allowed for groups and components. For other
            // kinds it falls through to the test below, which demands a positive id present in the
            // layer table.
            if (layerId == 0 && feature != nullptr && IsCompoundKind(feature->GetFeatureType())) {
                return true;
            }
            return layerId > 0 && m_document->GetLayerTable()->IsExistLayerID(layerId);
        }
        case kIdLineType: {
            const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
            std::int16_t number = 0;
            return lineType != nullptr && lineType->GetLineTypeNo(number) &&
                   m_document->GetLineTypeFeatureTable()->IsExistLineTypeNo(number);
        }
        case kIdLineWidth: {
            const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
            std::int16_t number = 0;
            double width = 0.0;
            if (lineWidth == nullptr || !lineWidth->GetLineWidth(number, width)) {
                return false;
            }
            // A number other than -1 is enough by itself; with -1 the width has to be usable. So
            // number -1 with width 0.25 passes, number -1 with a negative or NaN width is refused,
            // and number 3 passes whatever the width.
            return number != -1 || (!std::isnan(width) && width >= 0.0);
        }
        default:
            return true;
    }
}

// Every accepted change takes the same path: read the item, compare with the feature, alter the
// copy, and leave the switch for the one UpdateFeature call at the end. True means that the
// document took the change or that the value was already there, in which case no update is sent.
// False means that the item or the value was refused.
bool ShapeFeaturePropertyBase::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    if (item == nullptr || item->IsEmpty()) {
        return false;
    }
    const Feature2dBase* feature = GetFeature();
    if (feature == nullptr) {
        return false;
    }
    const int kind = feature->GetFeatureType();
    // The setters work on this copy, so a value refused halfway leaves the document's feature
    // untouched; the copy is simply dropped on return.
    std::unique_ptr<Feature2dBase> copy = feature->CopyObject(kCopyAll);
    switch (id) {
        case kIdLayer: {
            const auto* layerItem = dynamic_cast<const LayerParameterItem*>(item);
            int layerId = -1;
            if (layerItem == nullptr || !layerItem->GetLayerId(layerId)) {
                return false;
            }
            if (layerId == feature->GetLayerID()) {
                return true;
            }
            // Id 0 needs its own call to clear the layer, because SetLayerID is the path for a
            // real layer and its refusal ends the edit. Which kinds may go without a layer is
            // decided in CanSetProperty, not here.
            if (layerId == 0) {
                copy->SetLayerIDEmpty();
            } else if (copy->SetLayerID(layerId) == 0) {
                return false;
            }
            break;
        }
        case kIdColor: {
            const auto* color = dynamic_cast<const ColorParameterItem*>(item);
            std::int16_t number = 0;
            if (LacksColor(kind) || color == nullptr || !color->GetColorNo(number)) {
                return false;
            }
            if (number == feature->GetColorNo()) {
                return true;
            }
            // The limit is tested before the setter runs: 256 still reaches SetColorNo, 257 is
            // refused at once. A result of 0 from the setter refuses the number too.
            if (number > 256 || copy->SetColorNo(number) == 0) {
                return false;
            }
            break;
        }
        case kIdLineType: {
            const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
            std::int16_t number = 0;
            if (LacksLineType(kind) || lineType == nullptr || !lineType->GetLineTypeNo(number)) {
                return false;
            }
            if (number == feature->GetLineTypeNo()) {
                return true;
            }
            // The largest 16-bit number is refused before the setter sees it. CanSetProperty asks
            // the line type table whether the number exists; this method does not repeat that
            // test.
            if (number == 0x7FFF || copy->SetLineTypeNo(number) == 0) {
                return false;
            }
            break;
        }
        case kIdLineWidth: {
            const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
            std::int16_t number = 0;
            double width = 0.0;
            if (LacksLineWidth(kind) || lineWidth == nullptr ||
                !lineWidth->GetLineWidth(number, width)) {
                return false;
            }
            // Both parts must match to count as unchanged. A NaN width equals nothing, not even
            // another NaN, so such an item always goes on to the update.
            if (number == feature->GetLineWidthNo() && width == feature->GetLineWidth()) {
                return true;
            }
            // Number and width are taken over separately, and a part out of range keeps what the
            // copy had. Number -1 with width 0.25 sets both; number 3 with a NaN width sets just
            // the number, since the comparison with 0.0 fails for NaN.
            if (number <= 15) {
                copy->SetLineWidthNo(number);
            }
            if (width >= 0.0) {
                copy->SetLineWidth(width);
            }
            break;
        }
        default:
            return false;
    }
    return UpdateFeature(*copy);
}

// Takes the feature as a conic, so that every kind with a centre can share the row. The caller has
// already found the feature and its editable flag and passes both in.
bool ShapeFeaturePropertyBase::GetCenterProperty(const Conic2dFeature& conic, bool editable,
                                                 ParameterItemBase* item, bool full) {
    PrepareItem(item, kIdCenter, kIdsCenter, full, editable);
    return StorePoint(item, conic.GetCenterPoint());
}

bool ShapeFeaturePropertyBase::SetCenterProperty(const Conic2dFeature& conic,
                                                 const ParameterItemBase* item) const {
    TqGePnt2d point;
    if (!ReadPoint(item, point)) {
        return false;
    }
    // The tolerance is zero, so even a tiny move counts as a change and is written. An unchanged
    // point returns true without an update, as in SetProperty.
    if (point.IsEqual(conic.GetCenterPoint(), 0.0)) {
        return true;
    }
    const std::unique_ptr<Conic2dFeature> copy = CopyOf(conic);
    return copy->SetCenterPoint(point) != 0 && UpdateFeature(*copy);
}

// These ids are the ones GetEllipseProperty and SetEllipseProperty answer. A row added here needs
// a case in both, and an item type that fits the value stored there.
void ShapeFeaturePropertyBase::AddEllipseIds() {
    AddPropertyId(kIdCenter, kItemPoint);
    AddPropertyId(kIdMajorRadius, kItemLength);
    AddPropertyId(kIdMinorRadius, kItemLength);
    AddPropertyId(kIdAxisAngle, kItemAngle);
}

// False for an id that is not an ellipse row, so a caller can tell that the id was not handled
// here.
bool ShapeFeaturePropertyBase::GetEllipseProperty(const EllipseBase2dFeature& ellipse,
                                                  bool editable, std::uint16_t id,
                                                  ParameterItemBase* item, bool full) {
    switch (id) {
        case kIdCenter:
            return GetCenterProperty(ellipse, editable, item, full);
        case kIdMajorRadius:
            PrepareItem(item, id, kIdsMajorRadius, full, editable);
            return StoreNumber(item, ellipse.GetMajorRadius());
        case kIdMinorRadius:
            PrepareItem(item, id, kIdsMinorRadius, full, editable);
            return StoreNumber(item, ellipse.GetMinorRadius());
        case kIdAxisAngle:
            PrepareItem(item, id, kIdsAxisAngle, full, editable);
            return StoreNumber(item, ellipse.GetAngle());
        default:
            return false;
    }
}

bool ShapeFeaturePropertyBase::SetEllipseProperty(const EllipseBase2dFeature& ellipse,
                                                  std::uint16_t id,
                                                  const ParameterItemBase* item) const {
    // The centre goes first because its item holds a point; ReadNumber below would be asked for a
    // number it does not have.
    if (id == kIdCenter) {
        return SetCenterProperty(ellipse, item);
    }
    const std::unique_ptr<EllipseBase2dFeature> copy = CopyOf(ellipse);
    double value = 0.0;
    if (!ReadNumber(item, value)) {
        return false;
    }
    // Holds the setter's answer. Zero means that the feature refused the value, and the last line
    // then skips the update and returns false.
    int taken = 0;
    switch (id) {
        case kIdMajorRadius:
            if (value == ellipse.GetMajorRadius()) {
                return true;
            }
            taken = copy->SetRadius(value, ellipse.GetMinorRadius());
            break;
        case kIdMinorRadius:
            if (value == ellipse.GetMinorRadius()) {
                return true;
            }
            taken = copy->SetRadius(value, ellipse.GetMajorRadius());
            break;
        case kIdAxisAngle:
            // Compares the angle as entered. CorrectAngle is applied only on the way into the
            // copy, so an angle that equals the stored one only after correction still causes an
            // update.
            if (value == ellipse.GetAngle()) {
                return true;
            }
            taken = copy->SetAngle(TqGe::CorrectAngle(value));
            break;
        default:
            return false;
    }
    return taken != 0 && UpdateFeature(*copy);
}

// The rows of kinds with a start and an end angle, answered by GetSweepProperty. The direction is
// a list item because it offers two fixed options instead of a number.
void ShapeFeaturePropertyBase::AddSweepIds() {
    AddPropertyId(kIdStartAngle, kItemAngle);
    AddPropertyId(kIdEndAngle, kItemAngle);
    AddPropertyId(kIdArcDirection, kItemList);
}

// Takes the sweep apart from the feature, so kinds that hold one can share these rows whatever
// their curve. Other ids give false and the item is left alone.
bool ShapeFeaturePropertyBase::GetSweepProperty(const ArcSweep& sweep, bool editable,
                                                std::uint16_t id, ParameterItemBase* item,
                                                bool full) {
    switch (id) {
        case kIdStartAngle:
            PrepareItem(item, id, kIdsStartAngle, full, editable);
            return StoreNumber(item, sweep.GetStartAngle());
        case kIdEndAngle:
            PrepareItem(item, id, kIdsEndAngle, full, editable);
            return StoreNumber(item, sweep.GetEndAngle());
        case kIdArcDirection:
            PrepareItem(item, id, kIdsArcDirection, full, editable);
            return StoreChoice(item, kIdsArcDirectionOptions, full, sweep.GetDirection());
        default:
            return false;
    }
}

// Writes base data and geometry under this adapter's feature id. The document pointer is not
// tested, so call this only after a feature has been found through it.
bool ShapeFeaturePropertyBase::UpdateFeature(const Feature2dBase& copy) const {
    // The records wait for the end of the property bar's operation, where a
    // run over many features arrives as one.
    return m_document->UpdateFeature(m_featureId, &copy, 0, kCopyBase | kCopyGeometry);
}

// For a single feature the question is just whether the notice names this id; the rest is decided
// in GetShapeUpdateAction.
int ShapeFeaturePropertyBase::GetUpdateAction(const NotifyInfoBase* info) {
    return GetShapeUpdateAction(info, [this](RecordId id) { return id == m_featureId; });
}

// Turns a document notice into an action code, 0 for none. The predicate shows tells whether the
// adapter covers a feature id, so adapters with other targets can share these rules. It is asked
// only when one feature was updated or deleted; drawing, layer and colour table notices and bulk
// feature changes get an action without it.
int ShapeFeaturePropertyBase::GetShapeUpdateAction(const NotifyInfoBase* info,
                                                   const std::function<bool(RecordId)>& shows) {
    if (info == nullptr) {
        return 0;
    }
    switch (info->GetKind()) {
        case NotifyKind::kDrawing:
            return info->GetSubKind() == NotifySubKind::kComponentEditEnded ? 3 : 2;
        case NotifyKind::kLayer:
        case NotifyKind::kColorTable:
            return 2;
        case NotifyKind::kFeature:
            switch (info->GetSubKind()) {
                case NotifySubKind::kFeatureUpdated:
                case NotifySubKind::kFeatureDeleted:
                    return shows(info->GetId1()) ? 2 : 0;
                case NotifySubKind::kFeaturesChanged:
                    return 2;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// Makes a plain object of this class. A subclass has to override this, or its clone would lose the
// subclass's own rows.
std::unique_ptr<FeaturePropertyBase> ShapeFeaturePropertyBase::Clone() const {
    auto clone = std::make_unique<ShapeFeaturePropertyBase>();
    clone->Copy(this);
    return clone;
}

// Returns 0 for a kind without a name, such as a placed drawing layout, and GetProperty then sets
// no text. Linear and parallel dimensions, like infinite and semi-infinite lines, have separate
// names although each pair shares one adapter class.
unsigned ShapeFeaturePropertyBase::GetKindNameStringId(int kind) {
    switch (kind) {
        case kFeaturePointMarker:
            return 10949;
        case kFeatureLine:
            return 10950;
        case kFeaturePolyline:
            return 10951;
        case kFeatureCircle:
            return 10952;
        case kFeatureArc:
            return 10953;
        case kFeatureEllipse:
            return 10954;
        case kFeatureEllipseArc:
            return 10955;
        case kFeatureBSplineCurve:
            return 10956;
        case kFeatureInfiniteLine:
            return 10957;
        case kFeatureSemiInfiniteLine:
            return 10958;
        case kFeatureText:
            return 10959;
        case kFeatureLead:
            return 10960;
        case kFeatureBalloon:
            return 10961;
        case kFeatureTolerance:
            return 10962;
        case kFeatureHatch:
            return 10963;
        case kFeatureLinearDimension:
            return 10964;
        case kFeatureParallelDimension:
            return 10965;
        case kFeatureRadiusDimension:
            return 10966;
        case kFeatureDiameterDimension:
            return 10967;
        case kFeatureAngularDimension:
            return 10968;
        case kFeatureArcDimension:
            return 10969;
        case kFeatureImage:
            return 10970;
        case kFeatureOleObject:
            return 10971;
        case kFeatureGroup:
            return 10972;
        case kFeatureComponent:
            return 10973;
        default:
            return 0;
    }
}

// Resizes feature in place between its own size and its size in the part layout it is seen
// through. It needs a current view and gives false without one. The scale stays 1 unless the view
// shows a paper drawing that has the layout. uniform, if given, reports whether both axes scale
// alike and is left unset when the result is false.
bool ShapeFeaturePropertyBase::ScaleByPartLayout(Feature2dBase* feature, bool toView,
                                                 int* uniform) const {
    const CommandManager* manager = GetCommandManager();
    const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (view == nullptr || feature == nullptr) {
        return false;
    }
    double scaleX = 1.0;
    double scaleY = 1.0;
    const DrawingFeatureBase* drawing = view->GetDrawingFeature();
    if (drawing != nullptr && drawing->IsPaperFeature()) {
        if (const PartDrawingLayout* layout = drawing->GetPartLayoutByID(m_layoutId)) {
            layout->GetScale(scaleX, scaleY);
        }
    }
    constexpr double kScaleTolerance = 1e-10;
    const bool same = std::fabs(scaleX - scaleY) < kScaleTolerance;
    // One factor serves both axes, so it is used only when they agree. A layout scale of 0.5 by
    // 0.5 gives 0.5 towards the view and 2.0 back. With 1.0 by 2.0 the factor stays 1.0: the
    // feature is not resized, uniform becomes 0 and the result is still true.
    const double factor = !same ? 1.0 : toView ? scaleX : 1.0 / scaleX;
    // A factor of practically 1 skips the work, so an unscaled feature keeps its exact values.
    if (std::fabs(factor - 1.0) > kScaleTolerance) {
        if (auto* text = dynamic_cast<Text2dFeature*>(feature)) {
            text->ScaleSize(factor, 0);
        } else {
            // The transformation is built as a new object and then copied back, so the caller's
            // pointer stays valid. If it fails, feature has not been changed.
            const std::unique_ptr<Feature2dBase> scaled = TransformFeature::Transformed(
                *feature, TqGePnt2d::kOrigin, 1.0, 1.0, factor, 0.0, TqGePnt2d::kOrigin);
            if (scaled == nullptr) {
                return false;
            }
            feature->Copy(scaled.get(), kCopyAll);
        }
    }
    if (uniform != nullptr) {
        *uniform = same ? 1 : 0;
    }
    return true;
}

// Picks the adapter class by kind; the caller owns the result. Null means no document, an id that
// names nothing, or a kind without an adapter, so callers have to test it. A new kind needs a case
// here to show its own rows.
std::unique_ptr<FeaturePropertyBase> ShapeFeaturePropertyBase::CreateFeatureProperty(
    Draw2dDocument* document, RecordId featureId, RecordId layoutId) {
    const Feature2dBase* feature =
        document != nullptr && featureId > 0 ? document->GetFeature(featureId) : nullptr;
    if (feature == nullptr) {
        return nullptr;
    }
    switch (feature->GetFeatureType()) {
        case kFeaturePointMarker:
            return std::make_unique<PointMarker2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureLine:
            return std::make_unique<Line2dFeatureProperty>(document, featureId, layoutId);
        case kFeaturePolyline:
            return std::make_unique<Polyline2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureCircle:
            return std::make_unique<Circle2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureArc:
            return std::make_unique<Arc2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureEllipse:
            return std::make_unique<Ellipse2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureEllipseArc:
            return std::make_unique<EllipseArc2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureBSplineCurve:
            return std::make_unique<BSplineCurve2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureInfiniteLine:
        case kFeatureSemiInfiniteLine:
            return std::make_unique<InfiniteLine2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureImage:
            return std::make_unique<Image2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureOleObject:
            return std::make_unique<OleObject2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureGroup:
            return std::make_unique<DrawGroup2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureComponent:
            return std::make_unique<DrawComponent2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureLinearDimension:
        case kFeatureParallelDimension:
            return std::make_unique<LinearDimension2dFeatureProperty>(document, featureId,
                                                                      layoutId);
        case kFeatureRadiusDimension:
            return std::make_unique<RadiusDimension2dFeatureProperty>(document, featureId,
                                                                      layoutId);
        case kFeatureDiameterDimension:
            return std::make_unique<DiameterDimension2dFeatureProperty>(document, featureId,
                                                                        layoutId);
        case kFeatureAngularDimension:
            return std::make_unique<AngularDimension2dFeatureProperty>(document, featureId,
                                                                       layoutId);
        case kFeatureArcDimension:
            return std::make_unique<ArcDimension2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureText:
            return std::make_unique<Text2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureLead:
            return std::make_unique<Lead2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureHatch:
            return std::make_unique<Hatch2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureTolerance:
            return std::make_unique<Tolerance2dFeatureProperty>(document, featureId, layoutId);
        case kFeatureBalloon:
            return std::make_unique<Balloon2dFeatureProperty>(document, featureId, layoutId);
        // A placed layout is shown through the drawing behind it, not as a shape. The path runs
        // from the feature to its layout id, the layout, the drawing id and the drawing; a break
        // at any step gives null. The layout handed on is the placed one, and the layoutId
        // argument is not used.
        case kFeatureDrawingLayout: {
            const auto* placed = static_cast<const DrawingLayout2dFeature*>(feature);
            const RecordId placedLayoutId = placed->GetLayoutID();
            const PartDrawingLayout* layout =
                placedLayoutId > 0 ? document->GetPartLayoutByID(placedLayoutId) : nullptr;
            const DrawingFeatureBase* drawing =
                layout != nullptr && layout->GetDrawingID() > 0
                    ? document->ChangeDrawingFeature(layout->GetDrawingID())
                    : nullptr;
            if (drawing == nullptr) {
                return nullptr;
            }
            return std::make_unique<DrawingFeatureProperty>(document, drawing, layout);
        }
        default:
            return nullptr;
    }
}

// Up to kManyFeatures entries get one adapter apiece; above that the result holds at most one set
// adapter. Features without an adapter are left out, so the result can be shorter than the input
// and its positions do not match. With a null document the result is empty, because
// CreateFeatureProperty then returns null for every entry.
std::vector<std::unique_ptr<FeaturePropertyBase>> ShapeFeaturePropertyBase::CreateFeatureProperties(
    Draw2dDocument* document, const std::vector<FeatureLayout>& features) {
    std::vector<std::unique_ptr<FeaturePropertyBase>> properties;
    if (features.size() > kManyFeatures && document != nullptr) {
        // One adapter for them all: an adapter a feature would cost far more
        // than the selection, and its own rows would mostly differ anyway.
        // Whether a kind has an adapter is asked once for each kind met.
        std::vector<std::pair<int, bool>> kinds;
        std::vector<RecordId> ids;
        ids.reserve(features.size());
        for (const FeatureLayout& feature : features) {
            const RecordId id = feature.GetRecordID();
            // Ids that are not positive, and ids for which the document reports a negative kind,
            // are skipped instead of failing the whole selection.
            const int kind = id > 0 ? document->GetFeatureType(id) : -1;
            if (kind < 0) {
                continue;
            }
            // A linear search is enough, since the list grows with the number of different kinds
            // and not with the number of features.
            auto known = std::find_if(kinds.begin(), kinds.end(),
                                      [&](const auto& entry) { return entry.first == kind; });
            if (known == kinds.end()) {
                const std::unique_ptr<FeaturePropertyBase> probe =
                    CreateFeatureProperty(document, id, feature.GetLayoutID());
                // The probe is built only to learn its kind and is then dropped. The answer from
                // the first feature of a kind holds for all later ones: with 5000 lines, one
                // adapter is made and 5000 ids are collected. Adapters that are not shape adapters
                // keep their kind out of the set.
                kinds.emplace_back(kind, probe != nullptr && probe->GetKind() == kKindShape);
                // Adding an entry may move the vector's storage and leaves the old iterator
                // invalid, so it is taken again from the end.
                known = std::prev(kinds.end());
            }
            if (known->second) {
                ids.push_back(id);
            }
        }
        // When no feature qualifies the result stays empty, and no set adapter without targets is
        // made.
        if (!ids.empty()) {
            properties.push_back(
                std::make_unique<ShapeFeatureSetProperty>(document, std::move(ids)));
        }
        return properties;
    }
    properties.reserve(features.size());
    for (const FeatureLayout& feature : features) {
        if (auto property =
                CreateFeatureProperty(document, feature.GetRecordID(), feature.GetLayoutID())) {
            properties.push_back(std::move(property));
        }
    }
    return properties;
}

}  // namespace QK2Command
