/*
 * Shows and edits the properties of one drawing and, where a layout is given, of that layout on
 * its paper. The object keeps the document and two record ids and looks the records up again on
 * each call. BuildPropertyIdList picks the rows for a paper, a drawing with a layout or a drawing
 * alone; GetProperty and SetProperty then serve them by id, and edits go through the document's
 * setters. Switching the layout region on starts the layout command instead of writing, and
 * GetUpdateAction translates document notices into an action code.
 */
#include "properties/DrawingFeatureProperty.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/DrawingParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "platform/LoadResString.h"

namespace QK2Command {

namespace {

constexpr unsigned kIdsPartDrawingName = 10919;
constexpr unsigned kIdsPaperName = 10920;
constexpr unsigned kIdsLayoutName = 10921;
constexpr unsigned kIdsState = 10912;
constexpr unsigned kIdsLayoutOrigin = 10922;
constexpr unsigned kIdsLayoutAngle = 10923;
constexpr unsigned kIdsScaleNumerator = 10924;
constexpr unsigned kIdsScaleDenominator = 10925;
constexpr unsigned kIdsScaleNumeratorX = 10926;
constexpr unsigned kIdsScaleDenominatorX = 10927;
constexpr unsigned kIdsSeparateScales = 10928;
constexpr unsigned kIdsScaleNumeratorY = 10929;
constexpr unsigned kIdsScaleDenominatorY = 10930;
constexpr unsigned kIdsPrintable = 10934;
constexpr unsigned kIdsPaperSize = 10936;
constexpr unsigned kIdsOrientation = 10937;
constexpr unsigned kIdsPaperWidth = 10938;
constexpr unsigned kIdsPaperHeight = 10939;
constexpr unsigned kIdsPrintScale = 10941;
constexpr unsigned kIdsLayoutRegion = 10942;
// Option lists: the drawing states, "same|separate", "yes|no", the paper
// orientations and sizes.
constexpr unsigned kIdsStateOptions = 10827;
constexpr unsigned kIdsSeparateOptions = 10844;
constexpr unsigned kIdsYesNoOptions = 12960;
constexpr unsigned kIdsOrientationOptions = 10944;
constexpr unsigned kIdsPaperSizeOptions = 10945;

// "Talwick.Settings.ChangeLayout" and the ids of its items the region row
// fills: the drawing and layout, the region drawn next, the scale, the angle.
constexpr unsigned kIdChangeLayoutCommand = 34347;
constexpr int kLayoutItemDrawing = 0;
constexpr int kLayoutItemRegion = 1;
constexpr int kLayoutItemScale = 4;
constexpr int kLayoutItemAngle = 5;

// Hands a copy of the command's item id, changed by change, to the item's
// setter; nothing when the command has no such item of that class.
template <typename Item, typename Change, typename Setter>
void FillLayoutCommandItem(QK2Command::CommandBase& command, int id, Change change, Setter setter) {
    // Both lookups are needed: the item gives the value to start from, while the manager's setters
    // take the parameter index and not the item id.
    const auto* item = dynamic_cast<const Item*>(command.FindItemById(id));
    const int index = command.FindParameterIndexByItemId(id);
    if (item == nullptr || index < 0) {
        return;
    }
    // The change is made on a copy, so when it answers false the command keeps its item as it was
    // and the setter is not called.
    Item copy;
    copy.Copy(*item);
    if (change(copy)) {
        setter(index, copy);
    }
}

}  // namespace

// Takes no target; Clone starts from this and lets Copy bring the document and ids.
DrawingFeatureProperty::DrawingFeatureProperty() : FeaturePropertyBase(kKindDrawing) {}

// Keeps the ids and not the record pointers, so later calls do not rely on the records staying
// where they were. A null drawing or layout becomes kNoRecord, which the lookups below turn into a
// null result.
DrawingFeatureProperty::DrawingFeatureProperty(Draw2dDocument* document,
                                               const DrawingFeatureBase* drawing,
                                               const PartDrawingLayout* layout)
    : FeaturePropertyBase(kKindDrawing),
      m_document(document),
      m_drawingId(drawing != nullptr ? drawing->GetDrawingID() : kNoRecord),
      m_layoutId(layout != nullptr ? layout->GetLayoutID() : kNoRecord) {}

DrawingFeatureProperty::~DrawingFeatureProperty() = default;

// Looked up on each call and never cached; callers have to test for null before they use it.
DrawingFeatureBase* DrawingFeatureProperty::GetDrawing() const {
    // Id 0 is no record; the document refuses it.
    return m_document != nullptr && m_drawingId > 0 ? m_document->ChangeDrawingFeature(m_drawingId)
                                                    : nullptr;
}

// Answers a layout only if it belongs to this drawing. With drawing id 7 and layout id 3, a layout
// 3 that names drawing 9 gives null, the same as no layout at all.
const PartDrawingLayout* DrawingFeatureProperty::GetLayout() const {
    if (m_document == nullptr || m_layoutId <= 0 || GetDrawing() == nullptr) {
        return nullptr;
    }
    const PartDrawingLayout* layout = m_document->GetPartLayoutByID(m_layoutId);
    return layout != nullptr && layout->GetDrawingID() == m_drawingId ? layout : nullptr;
}

// The layout id counts too: one drawing shown through two layouts makes two different targets. A
// null or an object of another class fails the cast and is never the same.
bool DrawingFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const {
    const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other);
    return drawing != nullptr && drawing->m_document == m_document &&
           drawing->m_drawingId == m_drawingId && drawing->m_layoutId == m_layoutId;
}

void DrawingFeatureProperty::Copy(const FeaturePropertyBase* other) {
    if (other == nullptr || other == this) {
        return;
    }
    FeaturePropertyBase::Copy(other);
    // The target moves over only from an object of this class; from another class just the base
    // part is taken and the old target stays.
    if (const auto* drawing = dynamic_cast<const DrawingFeatureProperty*>(other)) {
        m_document = drawing->m_document;
        m_drawingId = drawing->m_drawingId;
        m_layoutId = drawing->m_layoutId;
    }
}

std::unique_ptr<FeaturePropertyBase> DrawingFeatureProperty::Clone() const {
    auto clone = std::make_unique<DrawingFeatureProperty>();
    clone->Copy(this);
    return clone;
}

// Fills the item for one row from the current records. The layout and paper pointers set up first
// act as gates: a row that needs the one that is null answers false before the item is prepared.
bool DrawingFeatureProperty::GetProperty(std::uint16_t id, ParameterItemBase* item, bool full) {
    DrawingFeatureBase* drawing = GetDrawing();
    if (drawing == nullptr || item == nullptr) {
        return false;
    }
    const PartDrawingLayout* layout = drawing->IsPartFeature() ? GetLayout() : nullptr;
    // The cast is unchecked and relies on IsPaperFeature being true for a Paper2dFeature alone.
    const auto* paper =
        drawing->IsPaperFeature() ? static_cast<const Paper2dFeature*>(drawing) : nullptr;
    // Decides the labels of the X scale rows and whether the Y scale rows can be edited.
    const bool separate = layout != nullptr && layout->IsScaleYEnabled() != 0;
    switch (id) {
        case kIdDrawingName:
            // With a layout the drawing's name is shown locked, and the layout name row is the
            // editable one.
            PrepareItem(item, id, paper != nullptr ? kIdsPaperName : kIdsPartDrawingName, full,
                        layout == nullptr);
            return StoreText(item, drawing->GetDrawingName());
        case kIdLayoutName:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLayoutName, full, true);
            return StoreText(item, layout->GetLayoutName());
        case kIdState:
            PrepareItem(item, id, kIdsState, full, true);
            // The state itself serves as the list index, and SetProperty writes the index back
            // unchanged, so the option list has to keep the order of the state values.
            return StoreChoice(item, kIdsStateOptions, full, drawing->GetDrawingState());
        case kIdPrintable:
            PrepareItem(item, id, kIdsPrintable, full, true);
            // "Yes" is the first option, so the flag is turned round: printable gives index 0, not
            // printable gives 1. SetProperty turns it back.
            return StoreChoice(item, kIdsYesNoOptions, full, drawing->IsPrintable() != 0 ? 0 : 1);
        case kIdLayoutOrigin: {
            auto* point = dynamic_cast<PointParameterItem*>(item);
            if (layout == nullptr || point == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLayoutOrigin, full, true);
            return point->SetValue(layout->GetOrigin());
        }
        case kIdLayoutAngle:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLayoutAngle, full, true);
            return StoreNumber(item, layout->GetAngle());
        case kIdScaleNumeratorX:
            if (layout == nullptr) {
                return false;
            }
            // With one common scale this row stands for both axes and takes the plain label; the X
            // label appears once the scales are separate.
            PrepareItem(item, id, separate ? kIdsScaleNumeratorX : kIdsScaleNumerator, full, true);
            return StoreNumber(item, layout->GetScaleNumeratorX());
        case kIdScaleDenominatorX:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, separate ? kIdsScaleDenominatorX : kIdsScaleDenominator, full,
                        true);
            return StoreNumber(item, layout->GetScaleDenominatorX());
        case kIdSeparateScales:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsSeparateScales, full, true);
            return StoreChoice(item, kIdsSeparateOptions, full, separate ? 1 : 0);
        case kIdScaleNumeratorY:
            if (layout == nullptr) {
                return false;
            }
            // The Y rows stay in the list under a common scale, but locked; they open when the
            // separate scales row is set to 1.
            PrepareItem(item, id, kIdsScaleNumeratorY, full, separate);
            return StoreNumber(item, layout->GetScaleNumeratorY());
        case kIdScaleDenominatorY:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsScaleDenominatorY, full, separate);
            return StoreNumber(item, layout->GetScaleDenominatorY());
        case kIdLayoutRegion:
            if (layout == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsLayoutRegion, full, true);
            // Same order as the printable row: index 0 means a region is set, 1 means none.
            return StoreChoice(item, kIdsYesNoOptions, full,
                               layout->IsRegionEnabled() != 0 ? 0 : 1);
        case kIdPaperSize:
            if (paper == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsPaperSize, full, true);
            // As with the state, the size type is the list index and is written back as such; the
            // orientation row below works the same way.
            return StoreChoice(item, kIdsPaperSizeOptions, full, paper->GetPaperSizeType());
        case kIdOrientation:
            if (paper == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsOrientation, full, true);
            return StoreChoice(item, kIdsOrientationOptions, full, paper->GetPaperOrientation());
        case kIdPaperWidth:
        case kIdPaperHeight: {
            if (paper == nullptr) {
                return false;
            }
            const bool width = id == kIdPaperWidth;
            // Width and height can be typed only for the free paper size. PrepareItem gets no name
            // id and no full flag because the name is put together below with its unit.
            PrepareItem(item, id, 0, false, paper->GetPaperSizeType() == kPaperFree);
            if (full) {
                item->SetNameText(LoadResString(width ? kIdsPaperWidth : kIdsPaperHeight) +
                                  QStringLiteral(" (mm)"));
            }
            return StoreNumber(item, width ? paper->GetPaperWidth() : paper->GetPaperHeight());
        }
        case kIdPrintScale:
            if (paper == nullptr) {
                return false;
            }
            PrepareItem(item, id, kIdsPrintScale, full, true);
            return StoreNumber(item, paper->GetPrintScale());
        default:
            return false;
    }
}

// Chooses the rows by what the target is now, in the order they are added. A drawing that cannot
// be found adds none.
void DrawingFeatureProperty::BuildPropertyIdList() {
    const DrawingFeatureBase* drawing = GetDrawing();
    if (drawing == nullptr) {
        return;
    }
    if (drawing->IsPaperFeature()) {
        for (const std::uint16_t id :
             {kIdDrawingName, kIdState, kIdPaperSize, kIdOrientation, kIdPaperWidth, kIdPaperHeight,
              kIdPrintable, kIdPrintScale}) {
            // The name is a text, four ids are choices, and what remains (width, height and print
            // scale) falls through to a number.
            AddPropertyId(id, id == kIdDrawingName ? kItemText
                              : id == kIdState || id == kIdPaperSize || id == kIdOrientation ||
                                      id == kIdPrintable
                                  ? kItemList
                                  : kItemDouble);
        }
        return;
    }
    // Also taken when a layout id is held but GetLayout refuses it; the layout rows would all
    // answer false then.
    if (GetLayout() == nullptr) {
        AddPropertyId(kIdDrawingName, kItemText);
        AddPropertyId(kIdState, kItemList);
        AddPropertyId(kIdPrintable, kItemList);
        return;
    }
    AddPropertyId(kIdLayoutName, kItemText);
    AddPropertyId(kIdDrawingName, kItemText);
    AddPropertyId(kIdState, kItemList);
    AddPropertyId(kIdPrintable, kItemList);
    AddPropertyId(kIdLayoutOrigin, kItemPoint);
    AddPropertyId(kIdLayoutAngle, kItemAngle);
    // Comes ahead of the four scale numbers because it decides how they are labelled and which of
    // them are open.
    AddPropertyId(kIdSeparateScales, kItemList);
    AddPropertyId(kIdScaleNumeratorX, kItemDouble);
    AddPropertyId(kIdScaleDenominatorX, kItemDouble);
    AddPropertyId(kIdScaleNumeratorY, kItemDouble);
    AddPropertyId(kIdScaleDenominatorY, kItemDouble);
    AddPropertyId(kIdLayoutRegion, kItemList);
}

// Changes one of the five scale values and writes all five together, since SetScale takes them as
// a set. Under a common scale the Y pair follows the X pair: from 1:2, a new X numerator of 3
// gives nx = 3 and ny = 3, so both axes become 3:2.
bool DrawingFeatureProperty::SetLayoutScale(std::uint16_t id, const ParameterItemBase* item) const {
    const PartDrawingLayout* layout = GetLayout();
    if (layout == nullptr) {
        return false;
    }
    double nx = layout->GetScaleNumeratorX();
    double dx = layout->GetScaleDenominatorX();
    double ny = layout->GetScaleNumeratorY();
    double dy = layout->GetScaleDenominatorY();
    int separate = layout->IsScaleYEnabled();
    if (id == kIdSeparateScales) {
        int index = -1;
        if (!ReadChoice(item, index)) {
            return false;
        }
        // Only index 1 means separate; another index that ReadChoice accepts counts as common.
        separate = index == 1 ? 1 : 0;
        if (separate == 0) {
            // Going back to a common scale drops the Y pair: X 1:2 with Y 1:5 ends as 1:2 on both
            // axes. Switching to separate keeps all four numbers, so the scale looks the same
            // until one is edited.
            ny = nx;
            dy = dx;
        }
    } else {
        double value = 0.0;
        if (!ReadNumber(item, value)) {
            return false;
        }
        switch (id) {
            case kIdScaleNumeratorX:
                nx = value;
                // With separate scales Y keeps its own numerator; otherwise it takes the new one
                // so the axes stay equal.
                ny = separate != 0 ? ny : value;
                break;
            case kIdScaleDenominatorX:
                dx = value;
                dy = separate != 0 ? dy : value;
                break;
            case kIdScaleNumeratorY:
                ny = value;
                break;
            // This is the Y denominator: SetProperty sends just the five scale ids here, and the
            // other four are handled above.
            default:
                dy = value;
                break;
        }
    }
    PartDrawingLayout changed(*layout);
    // The order matters: when SetScale refuses the numbers, the document is not called and its
    // layout stays as it was.
    return changed.SetScale(nx, dx, separate, ny, dy) != 0 &&
           m_document->SetPartLayout(changed, 1) != 0;
}

// Writes one row. A missing or empty item is refused for all rows alike, and a 0 from a document
// setter is passed on as false. True means that the document accepted the value or, for the
// drawing name and the print scale, that it already had it.
bool DrawingFeatureProperty::SetProperty(std::uint16_t id, const ParameterItemBase* item) {
    DrawingFeatureBase* drawing = GetDrawing();
    if (drawing == nullptr || item == nullptr || item->IsEmpty()) {
        return false;
    }
    const PartDrawingLayout* layout = drawing->IsPartFeature() ? GetLayout() : nullptr;
    const auto* paper =
        drawing->IsPaperFeature() ? static_cast<const Paper2dFeature*>(drawing) : nullptr;
    int index = -1;
    double value = 0.0;
    switch (id) {
        case kIdDrawingName: {
            const auto* text = dynamic_cast<const TextParameterItem*>(item);
            QString name;
            if (text == nullptr || !text->GetText(name)) {
                return false;
            }
            // An unchanged name succeeds without calling the document, so it causes no needless
            // change.
            return name == drawing->GetDrawingName() ||
                   m_document->SetDrawingName(m_drawingId, name, 1) != 0;
        }
        case kIdLayoutName: {
            const auto* text = dynamic_cast<const TextParameterItem*>(item);
            QString name;
            return layout != nullptr && text != nullptr && text->GetText(name) &&
                   m_document->SetPartLayoutName(m_layoutId, name) != 0;
        }
        case kIdState:
            return ReadChoice(item, index) &&
                   m_document->SetDrawingState(m_drawingId, index, 1) != 0;
        case kIdPrintable:
            // The reverse of GetProperty: index 0, "yes", becomes 1 and another index becomes 0.
            return ReadChoice(item, index) &&
                   m_document->SetDrawingPrintable(m_drawingId, index == 0 ? 1 : 0) != 0;
        case kIdLayoutOrigin: {
            const auto* point = dynamic_cast<const PointParameterItem*>(item);
            TqGePnt2d origin;
            if (layout == nullptr || point == nullptr || !point->GetValue(origin)) {
                return false;
            }
            // Layout edits are made on a copy and given to SetPartLayout; the layout from
            // GetLayout is const and is not changed in place. A refused origin stops before the
            // document is called.
            PartDrawingLayout changed(*layout);
            return changed.SetOrigin(origin) != 0 && m_document->SetPartLayout(changed, 1) != 0;
        }
        case kIdLayoutAngle: {
            if (layout == nullptr || !ReadNumber(item, value)) {
                return false;
            }
            PartDrawingLayout changed(*layout);
            return changed.SetAngle(value) != 0 && m_document->SetPartLayout(changed, 1) != 0;
        }
        case kIdScaleNumeratorX:
        case kIdScaleDenominatorX:
        case kIdSeparateScales:
        case kIdScaleNumeratorY:
        case kIdScaleDenominatorY:
            return layout != nullptr && SetLayoutScale(id, item);
        case kIdLayoutRegion: {
            if (layout == nullptr || !ReadChoice(item, index)) {
                return false;
            }
            // "Yes" cannot be carried out from the index alone, as the region's outline is still
            // to be drawn.
            if (index == 0) {
                // The region is drawn with the layout command; the change
                // comes from there, not from this row.
                StartLayoutRegionCommand();
                return false;
            }
            PartDrawingLayout changed(*layout);
            changed.ClearRegion();
            return m_document->SetPartLayout(changed, 1) != 0;
        }
        case kIdPaperSize:
            // SetPaperSize takes width, height, type and orientation at once, so each of these
            // four rows replaces its own value and repeats the paper's current ones for the rest.
            // Choosing size index 2, for example, passes the old width and height, 2 as the type
            // and the old orientation.
            return paper != nullptr && ReadChoice(item, index) &&
                   m_document->SetPaperSize(m_drawingId, paper->GetPaperWidth(),
                                            paper->GetPaperHeight(), index,
                                            paper->GetPaperOrientation(), 1) != 0;
        case kIdOrientation:
            return paper != nullptr && ReadChoice(item, index) &&
                   m_document->SetPaperSize(m_drawingId, paper->GetPaperWidth(),
                                            paper->GetPaperHeight(), paper->GetPaperSizeType(),
                                            index, 1) != 0;
        case kIdPaperWidth:
            // The size type is passed on as it is; typing a width does not switch the paper to the
            // free size.
            return paper != nullptr && ReadNumber(item, value) &&
                   m_document->SetPaperSize(m_drawingId, value, paper->GetPaperHeight(),
                                            paper->GetPaperSizeType(), paper->GetPaperOrientation(),
                                            1) != 0;
        case kIdPaperHeight:
            return paper != nullptr && ReadNumber(item, value) &&
                   m_document->SetPaperSize(m_drawingId, paper->GetPaperWidth(), value,
                                            paper->GetPaperSizeType(), paper->GetPaperOrientation(),
                                            1) != 0;
        case kIdPrintScale:
            if (paper == nullptr || !ReadNumber(item, value)) {
                return false;
            }
            // The comparison is exact, so an equal scale succeeds without a write.
            return value == paper->GetPrintScale() ||
                   m_document->SetPaperPrintScale(m_drawingId, value, 1) != 0;
        default:
            return false;
    }
}

// Starts the layout command and fills in the drawing, scale and angle of this layout, so that just
// the region is left to draw. It gives up silently when there is no manager or layout, or when the
// command does not start.
void DrawingFeatureProperty::StartLayoutRegionCommand() const {
    CommandManager* manager = GetCommandManager();
    const PartDrawingLayout* layout = GetLayout();
    if (manager == nullptr || layout == nullptr) {
        return;
    }
    // Read before the command starts: starting may change the document.
    const RecordId paperId = layout->GetPaperID();
    const double scaleX = layout->GetScaleX();
    const double scaleY = layout->GetScaleY();
    const double angle = layout->GetAngle();
    // A command that cannot start says why itself.
    if (!manager->StartCommandById(kIdChangeLayoutCommand)) {
        return;
    }
    // Drawing, paper and layout are looked up by id after the start; the layout pointer read
    // before it is not used again, as the start may have replaced the record.
    CommandBase* command = manager->GetActiveCommand();
    DrawingFeatureBase* drawing = GetDrawing();
    DrawingFeatureBase* paper = m_document->ChangeDrawingFeature(paperId);
    // The layout is taken from its paper because SetDrawing needs one that can be changed, while
    // GetLayout gives a const one.
    PartDrawingLayout* shown = paper != nullptr ? paper->ChangePartLayoutByID(m_layoutId) : nullptr;
    if (command == nullptr || drawing == nullptr || shown == nullptr) {
        return;
    }
    FillLayoutCommandItem<DrawingParameterItem>(
        *command, kLayoutItemDrawing,
        [&](DrawingParameterItem& copy) { return copy.SetDrawing(drawing, shown); },
        [&](int index, const DrawingParameterItem& copy) {
            manager->SetDrawingParameter(index, copy, false);
        });
    FillLayoutCommandItem<ScaleParameterItem>(
        *command, kLayoutItemScale,
        [&](ScaleParameterItem& copy) { return copy.SetValue(scaleX, scaleY); },
        [&](int index, const ScaleParameterItem& copy) {
            manager->SetScaleParameter(index, copy, false);
        });
    FillLayoutCommandItem<AngleParameterItem>(
        *command, kLayoutItemAngle, [&](AngleParameterItem& copy) { return copy.SetValue(angle); },
        [&](int index, const AngleParameterItem& copy) {
            manager->SetAngleParameter(index, copy, false);
        });
    // The user draws the region next.
    if (manager->GetActiveCommand() == command) {
        if (const int region = command->FindParameterIndexByItemId(kLayoutItemRegion);
            region >= 0) {
            manager->SetCurrentParameter(command, region);
        }
    }
}

// Answers 3 when the target was removed, 2 when it changed and 0 when the notice does not concern
// it. Notices of other kinds, and a null one, give 0.
int DrawingFeatureProperty::GetUpdateAction(const NotifyInfoBase* info) {
    if (info == nullptr || info->GetKind() != NotifyKind::kDrawing) {
        return 0;
    }
    const DrawingFeatureBase* drawing = info->GetDrawing();
    const PartDrawingLayout* layout = info->GetLayout();
    // Compared by id and not by pointer, since the object holds no record pointers.
    const bool isDrawing = drawing != nullptr && drawing->GetDrawingID() == m_drawingId;
    // The kNoRecord test keeps an object without a layout from matching a layout notice by its
    // empty id.
    const bool isLayout =
        layout != nullptr && m_layoutId != kNoRecord && layout->GetLayoutID() == m_layoutId;
    switch (info->GetSubKind()) {
        // Drawing notices also reach objects that hold a layout, because those keep the drawing id
        // as well. For drawing 7 with layout 3, removing drawing 7 gives 3, changing layout 3
        // gives 2 and changing layout 4 gives 0.
        case NotifySubKind::kDrawingRemoved:
            return isDrawing ? 3 : 0;
        case NotifySubKind::kDrawingChanged:
            return isDrawing ? 2 : 0;
        case NotifySubKind::kLayoutRemoved:
            return isLayout ? 3 : 0;
        case NotifySubKind::kLayoutChanged:
            return isLayout ? 2 : 0;
        default:
            return 0;
    }
}

}  // namespace QK2Command
