/*
 * Pastes drawing data of the program, text or a picture into the active drawing, with a scale, an
 * angle and an insertion point. OnBegin settles on one mode and fills the member that belongs to
 * it (m_loaded, m_text or m_bitmap); LoadPasteDocument then builds m_paste, a temporary document
 * from which the drag preview is made. Execute does not insert the features of m_paste but makes
 * them anew from the kept content, so m_paste can be rebuilt whenever the target document, its
 * settings or the view changes. A change of scale or angle just empties the drag data, and
 * DrawPreview fills it again.
 */
#include "commands/modify/ClipboardPaste2dCommand.h"

#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/ClipboardDocument.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/DragInputs.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/modify/TransformedFeatureFixUp.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/edit/FeatureResolver.h"
#include "core/vivoru/edit/TransformFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/tools/Drag.h"
#include "core/vivoru/tools/ImageTool.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/ClipboardFormats.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include <cmath>
#include <map>
#include <set>

namespace QK2Command {

namespace {

using platform::ClipboardFormats;

enum StringId : unsigned {
    kIdsScale = 10706,
    kIdsScaleHelp = 11073,
    kIdsAngle = 10707,
    kIdsAngleHelp = 14205,
    kIdsPoint = 10729,
    kIdsPointHelp = 10507,
    kIdsPictureFormat = 10508,
    kIdsTextFormat = 10509,
    kIdsNotIntoComponent = 10510,
    kIdsNativeFormatName = 14200,
    kIdsOlderNativeFormatName = 14201,
    kIdsDamagedClipboard = 14204,
    kIdsFeaturesLeftOut = 14206,
};

constexpr int kStatusMessageMs = 3000;
// Scale factors closer than this count as equal when a text is fitted to a part layout.
constexpr double kFactorTolerance = 1e-10;

// The kinds whose change the preview's document takes from the active
// document: its tables, settings, units and display modes.
bool ChangesPasteSettings(int kind) {
    switch (kind) {
        case NotifyKind::kHatchPattern:
        case NotifyKind::kColorTable:
        case NotifyKind::kLineTypeTable:
        case NotifyKind::kLineWidthTable:
        case NotifyKind::kCurrentNumber:
        case NotifyKind::kCurrentSetting:
        case NotifyKind::kUnitFormat:
        case NotifyKind::kDisplayMode:
        case NotifyKind::kDocumentSetting:
            return true;
        default:
            return false;
    }
}

bool IsImageFormat(const QString& format) {
    return format.startsWith(QLatin1String("image/"));
}

// A copy of a drawing's part layout for another model: its paper and the
// drawing it shows replaced.
PartDrawingLayout LayoutFor(const PartDrawingLayout& layout, RecordId paperId, RecordId drawingId) {
    PartDrawingLayout copy(layout);
    copy.SetLayoutID(kNoRecord);
    copy.SetPaperID(paperId);
    copy.SetDrawingID(drawingId);
    return copy;
}

// The point a record was copied about: the base point, which on a paper
// lies on the sheet and so is taken into the layout the record is shown
// through.
TqGePnt2d FromPoint(const TqGePnt2d& base, int viewType, const PartDrawingLayout* layout) {
    TqGePnt2d from = base;
    // In the other views the base point was stored in the coordinates of the drawing itself, so it
    // is used as it is.
    if (viewType == kViewTypePaper && layout != nullptr) {
        layout->ConvertPointWorldToLocal(base, from);
    }
    return from;
}

}  // namespace

ClipboardPaste2dCommand::ClipboardPaste2dCommand() = default;

// Defined where ClipboardDocument is a complete type, which deleting one through a unique_ptr
// requires.
ClipboardPaste2dCommand::~ClipboardPaste2dCommand() = default;

bool ClipboardPaste2dCommand::IsPasteSpecial() const {
    return GetIdentifier() == QLatin1String("Talwick.Edit.ClipboardPasteSpecial");
}

void ClipboardPaste2dCommand::CreateParameters() {
    // Scale and angle serve every kind of content this program pastes (the
    // Windows program left them out for OLE objects, which do not exist
    // here), so they are always offered.
    ScaleParameterItem scale;
    // Scale and angle start out filled. Execute asks for more input while an item is empty, so
    // with these values the insertion point is all the user has to give.
    scale.SetDefaultValue(1.0, 1.0);
    scale.SetValue(1.0, 1.0);
    scale.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(scale, kScale, kIdsScale, kIdsScaleHelp);
    AngleParameterItem angle;
    angle.SetDefaultValue(0.0);
    angle.SetValue(0.0);
    angle.SetKeepMode(kKeepWhileRunning);
    AddSingleItemParameter(angle, kAngle, kIdsAngle, kIdsAngleHelp);
    PointParameterItem point;
    AddSingleItemParameter(point, kInsertionPoint, kIdsPoint, kIdsPointHelp);
}

// ---- choosing and loading

int ClipboardPaste2dCommand::GetPasteModeFor(const QMimeData* data, const QString& chosenFormat) {
    if (data == nullptr) {
        return kPasteNone;
    }
    // Without a choice the question is what the clipboard holds; with one it is just whether the
    // choice is this format. Whether the data is really there is checked when it is read.
    const auto offered = [&](const QString& format) {
        return chosenFormat.isEmpty() ? data->hasFormat(format) : chosenFormat == format;
    };
    if (offered(ClipboardFormats::Native()) || offered(ClipboardFormats::OlderNative())) {
        return kPasteNative;
    }
    if (chosenFormat.isEmpty() ? data->hasText() : chosenFormat == ClipboardFormats::Text()) {
        return kPasteText;
    }
    // A picture whatever was chosen, as long as one can be read.
    if (!ClipboardFormats::ImageFormats(data).isEmpty() || data->hasImage()) {
        return kPasteBitmap;
    }
    return kPasteNone;
}

// Leaves m_paste alone, as that is replaced by LoadPasteDocument or dropped in OnReset. The base
// point goes too, since it belongs to the loaded data.
void ClipboardPaste2dCommand::ClearContent() {
    m_mode = kPasteNone;
    m_loaded.reset();
    m_text.clear();
    m_bitmap = QImage();
    m_basePoint = TqGePnt2d();
}

// True means that a mode was found, not that its content could be read. OnBegin checks the native
// data afterwards, while an empty text or a null picture makes the building of the preview
// document fail.
bool ClipboardPaste2dCommand::ChoosePasteMode(const QMimeData* data, const QString& chosenFormat) {
    ClearContent();
    m_mode = GetPasteModeFor(data, chosenFormat);
    const platform::WaitCursor wait;
    switch (m_mode) {
        case kPasteNative:
            LoadNativeDocument(data, chosenFormat);
            break;
        case kPasteText:
            ReadClipboardText(data);
            break;
        case kPasteBitmap:
            ReadClipboardBitmap(data, chosenFormat);
            break;
        default:
            break;
    }
    return m_mode != kPasteNone;
}

bool ClipboardPaste2dCommand::LoadNativeDocument(const QMimeData* data,
                                                 const QString& chosenFormat) {
    m_basePoint = TqGePnt2d();
    QString format = chosenFormat;
    if (format.isEmpty()) {
        // When both native formats are on the clipboard and none was chosen, the current one is
        // preferred to the older one.
        format = data->hasFormat(ClipboardFormats::Native()) ? ClipboardFormats::Native()
                                                             : ClipboardFormats::OlderNative();
    }
    if (!data->hasFormat(format)) {
        return false;
    }
    m_loaded = ClipboardDocument::LoadNativeData(data->data(format), m_basePoint);
    if (m_loaded == nullptr) {
        // The point was handed to the reader, so it is reset here in case it was set before the
        // reading failed.
        m_basePoint = TqGePnt2d();
    }
    return m_loaded != nullptr;
}

bool ClipboardPaste2dCommand::ReadClipboardText(const QMimeData* data) {
    m_basePoint = TqGePnt2d();
    if (!data->hasText()) {
        return false;
    }
    QString text = data->text();
    // Line breaks at the end would add empty lines to the pasted text. "A\r\nB\r\n" becomes
    // "A\r\nB"; breaks inside stay. A text made of nothing but breaks ends up empty and is not
    // pasted.
    while (text.endsWith(u'\r') || text.endsWith(u'\n')) {
        text.chop(1);
    }
    m_text = text;
    return !m_text.isEmpty();
}

bool ClipboardPaste2dCommand::ReadClipboardBitmap(const QMimeData* data,
                                                  const QString& chosenFormat) {
    m_basePoint = TqGePnt2d();
    QImage image;
    if (IsImageFormat(chosenFormat) && data->hasFormat(chosenFormat)) {
        QByteArray bytes = data->data(chosenFormat);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Applies the orientation stored in the picture's metadata, so that a photo taken sideways
        // comes in upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull()) {
        image = ClipboardFormats::ReadImage(data);
    }
    m_bitmap = image;
    return !m_bitmap.isNull();
}

bool ClipboardPaste2dCommand::RunPasteSpecial(const QMimeData* data, QString& chosenFormat) {
    std::vector<CommandNotifyTarget::PasteFormat> formats;
    std::vector<QString> mimeTypes;
    // Fills both lists together. The dialog returns a position in formats that is then used in
    // mimeTypes, so an entry added to one alone would pair names with the wrong types.
    const auto offer = [&](unsigned nameId, const QString& mimeType) {
        formats.push_back({LoadResString(nameId), LoadResString(nameId)});
        mimeTypes.push_back(mimeType);
    };
    if (data->hasFormat(ClipboardFormats::Native())) {
        offer(kIdsNativeFormatName, ClipboardFormats::Native());
    }
    if (data->hasFormat(ClipboardFormats::OlderNative())) {
        offer(kIdsOlderNativeFormatName, ClipboardFormats::OlderNative());
    }
    // Pictures get one entry however many encodings are offered; the first one is used. With
    // {image/png, image/bmp} the choice yields image/png. A bare image without an encoding gets a
    // type that does not begin with "image/", which sends the reading to the general reader.
    const QStringList pictures = ClipboardFormats::ImageFormats(data);
    if (!pictures.isEmpty() || data->hasImage()) {
        offer(kIdsPictureFormat,
              pictures.isEmpty() ? QStringLiteral("application/x-qt-image") : pictures.first());
    }
    if (data->hasText()) {
        offer(kIdsTextFormat, ClipboardFormats::Text());
    }
    CommandNotifyTarget* frame =
        GetManager() != nullptr ? GetManager()->GetNotifyTarget() : nullptr;
    if (formats.empty() || frame == nullptr) {
        return false;
    }
    int chosen = 0;
    // The output is written only after this test, so a cancelled dialog or a position outside the
    // list leaves chosenFormat as it was.
    if (frame->RunPasteSpecialDialog(formats, chosen) != platform::kIdOk || chosen < 0 ||
        chosen >= static_cast<int>(mimeTypes.size())) {
        return false;
    }
    chosenFormat = mimeTypes[static_cast<std::size_t>(chosen)];
    return true;
}

// The checks come first, then the dialog, then the reading, so nothing is decoded before the user
// has chosen. Only native data that cannot be read gets a message; text and pictures without
// usable content fail silently in LoadPasteDocument.
bool ClipboardPaste2dCommand::OnBegin() {
    CommandManager* manager = GetManager();
    if (manager == nullptr || manager->GetView() == nullptr || manager->GetDocument() == nullptr) {
        return false;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!ClipboardFormats::CanPaste(data)) {
        return false;
    }
    QString chosenFormat;
    if (IsPasteSpecial() && !RunPasteSpecial(data, chosenFormat)) {
        return false;
    }
    if (!ChoosePasteMode(data, chosenFormat)) {
        return false;
    }
    if (m_mode == kPasteNative && m_loaded == nullptr) {
        // Data of ours that does not read back is never half pasted.
        CommandManager::ShowMessageBox(LoadResString(kIdsDamagedClipboard),
                                       platform::mb::kOk | platform::mb::kIconWarning);
        ClearContent();
        return false;
    }
    return LoadPasteDocument();
}

// ---- the preview's document

void ClipboardPaste2dCommand::SetSingleViewInfo(ClipboardDocument& paste) {
    DrawViewInfo views;
    views.SetCurrentIndex(views.AddViewInfo(
        kViewTypePaper, paste.GetModel().GetDrawingFeatureByIndex(0)->GetDrawingID()));
    paste.SetDrawViewInfo(views);
}

// Can be called again at any time while the command runs, because it reads the kept clipboard
// content without changing it. The old m_paste goes first: after a failure there is no preview,
// and PasteByMode refuses to insert. The drag is emptied too, since its features were made from
// the old document.
bool ClipboardPaste2dCommand::LoadPasteDocument() {
    m_paste.reset();
    if (GetDrag() != nullptr) {
        GetDrag()->ClearDragData();
        GetDrag()->ClearFeature();
    }
    if (m_mode == kPasteNone) {
        return false;
    }
    auto paste = std::make_unique<ClipboardDocument>();
    Draw2dDocument& model = paste->GetModel();
    if (const Draw2dDocument* active =
            GetManager() != nullptr ? GetManager()->GetDocument() : nullptr) {
        // The preview is drawn with the tables and styles of the drawing it
        // goes into.
        model.CopyDocumentSettings(*active);
    }
    model.BeginUndoOperation();
    bool built = false;
    switch (m_mode) {
        case kPasteNative:
            built = BuildNativePasteDocument(*paste);
            break;
        case kPasteText:
            built = BuildTextPasteDocument(*paste);
            break;
        case kPasteBitmap:
            built = BuildBitmapPasteDocument(*paste);
            break;
        default:
            break;
    }
    model.EndUndoOperation();
    // The document is shown, not edited, so the undo records of its building are dropped.
    model.ClearUndoRedoHistory();
    if (!built) {
        return false;
    }
    // Handed over only when complete; a half built document is destroyed with the local pointer.
    m_paste = std::move(paste);
    return true;
}

// Copies m_loaded into a document that already has the active drawing's settings. Drawings come
// first, then layouts, active drawing, tabs and features, because the later steps translate loaded
// ids through drawingFor. What has no entry there is left out.
bool ClipboardPaste2dCommand::BuildNativePasteDocument(ClipboardDocument& paste) const {
    if (m_loaded == nullptr) {
        return false;
    }
    const Draw2dDocument& loaded = m_loaded->GetModel();
    Draw2dDocument& model = paste.GetModel();
    std::map<RecordId, RecordId> drawingFor;
    bool firstPaper = true;
    for (int i = 0; i < loaded.GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = loaded.GetDrawingFeatureByIndex(i);
        RecordId id = kNoRecord;
        if (drawing->IsPaperFeature()) {
            // The model brings one paper, which takes the first loaded sheet; further sheets are
            // added. With loaded papers 1 and 6, 1 maps to the drawing at index 0 and 6 to a new
            // paper.
            id = firstPaper ? model.GetDrawingFeatureByIndex(0)->GetDrawingID()
                            : model.AddPaperFeature(QString());
            firstPaper = false;
            if (id == kNoRecord) {
                continue;
            }
            const auto& sheet = static_cast<const Paper2dFeature&>(*drawing);
            model.SetDrawingName(id, sheet.GetDrawingName(), 0);
            model.SetPaperSize(id, sheet.GetPaperWidth(), sheet.GetPaperHeight(),
                               sheet.GetPaperSizeType(), sheet.GetPaperOrientation(), 1);
        } else {
            id = model.AddPartDrawingFeature(drawing->GetDrawingName());
        }
        if (id != kNoRecord) {
            drawingFor[drawing->GetDrawingID()] = id;
        }
    }
    // A second pass, because a paper may come before the part drawings it shows, and a layout can
    // be added only when both ends are in the map.
    for (int i = 0; i < loaded.GetPaperFeatureCount(); ++i) {
        const Paper2dFeature* sheet = loaded.GetPaperFeature(i);
        const auto paper = drawingFor.find(sheet->GetDrawingID());
        if (paper == drawingFor.end()) {
            continue;
        }
        for (int k = 0; k < sheet->GetPartLayoutCount(); ++k) {
            const PartDrawingLayout* layout = sheet->GetPartLayout(k);
            const auto shown = drawingFor.find(layout->GetDrawingID());
            if (!layout->IsSelfPartLayout() && shown != drawingFor.end()) {
                model.AddPartLayout(LayoutFor(*layout, paper->second, shown->second), -1, 1);
            }
        }
        const RecordId self = sheet->GetSelfPartLayoutID();
        const RecordId ownSelf = model.ChangeDrawingFeature(paper->second)->GetSelfPartLayoutID();
        if (self != kNoRecord && ownSelf != kNoRecord) {
            // The new sheet keeps its own self layout and takes over just the order of the loaded
            // one, once the other layouts are in.
            model.SetPartLayoutOrder(ownSelf, sheet->GetPartLayoutOrder(self), 1);
        }
    }
    // The drawing the copy was made in is the active one here too.
    if (const PartDrawingLayout* active = loaded.GetPartLayoutByID(loaded.GetActiveLayoutID())) {
        const auto paper = drawingFor.find(active->GetPaperID());
        const DrawingFeatureBase* own =
            paper != drawingFor.end() ? model.ChangeDrawingFeature(paper->second) : nullptr;
        // The loaded layout's id is of no use in this model, so its counterpart is found on the
        // matching sheet by name.
        const PartDrawingLayout* layout =
            own != nullptr ? own->GetPartLayoutByName(active->GetLayoutName()) : nullptr;
        if (layout != nullptr) {
            model.ActivateDrawingFeature(own->GetDrawingID(), layout->GetLayoutID(), 1);
        }
    } else if (const auto drawing = drawingFor.find(loaded.GetActiveDrawingID());
               drawing != drawingFor.end()) {
        model.ActivateDrawingFeature(model.ChangeDrawingFeature(drawing->second), 1);
    }

    const DrawViewInfo& loadedViews = m_loaded->GetDrawViewInfo();
    DrawViewInfo views;
    int current = -1;
    for (int i = 0; i < loadedViews.GetViewInfoCount(); ++i) {
        const auto drawing = drawingFor.find(loadedViews.GetViewID(i));
        if (drawing == drawingFor.end()) {
            continue;
        }
        const int entry = views.AddViewInfo(loadedViews.GetViewType(i), drawing->second);
        // Tabs whose drawing was not carried over are dropped, which shifts the rest: with three
        // tabs, the third current and the first dropped, the current index becomes 1 instead of 2.
        // If the current tab itself is dropped it stays -1.
        if (i == loadedViews.GetCurrentIndex()) {
            current = entry;
        }
    }
    views.SetCurrentIndex(current);
    paste.SetDrawViewInfo(views);

    for (const auto& [loadedDrawing, drawing] : drawingFor) {
        DrawingFeatureBase* target = model.ChangeDrawingFeature(drawing);
        for (RecordId id = loaded.GetNextFeatureRecordID(loadedDrawing, kNoRecord, 0);
             id != kNoRecord; id = loaded.GetNextFeatureRecordID(loadedDrawing, id, 0)) {
            if (const Feature2dBase* feature = loaded.GetFeature(id)) {
                // A feature the model refuses is simply absent from the preview. The insertion
                // adds from m_loaded again and does its own counting.
                model.AddFeature(feature, target, &loaded, 0);
            }
        }
    }
    return true;
}

bool ClipboardPaste2dCommand::BuildTextPasteDocument(ClipboardDocument& paste) const {
    if (m_text.isEmpty()) {
        return false;
    }
    SetSingleViewInfo(paste);
    Draw2dDocument& model = paste.GetModel();
    // Made at the default point, which is also what the base point is reset to for text, so the
    // drag takes hold of the text at its insertion point.
    const std::unique_ptr<Text2dFeature> text =
        MakeClipboardText(TqGePnt2d(), model.GetTextSetting());
    if (text == nullptr) {
        return false;
    }
    if (model.GetCurrentLayerID() != kNoRecord) {
        text->SetLayerID(model.GetCurrentLayerID());
    }
    return model.AddFeature(text.get(), model.GetDrawingFeatureByIndex(0), 1) != kNoRecord;
}

// Serves both the preview and the insertion, so that the text is inserted at the size it was shown
// with. Null when the text cannot be made or the scale of the layout cannot be found.
std::unique_ptr<Text2dFeature> ClipboardPaste2dCommand::MakeClipboardText(
    const TqGePnt2d& point, const TextSetting* setting) const {
    std::unique_ptr<Text2dFeature> text =
        FeatureCreator::CreateTextFeature(m_text, point, 0.0, setting);
    double sx = 1.0;
    double sy = 1.0;
    if (text == nullptr || !GetPartLayoutInverseScale(sx, sy)) {
        return nullptr;
    }
    // A text pasted through a scaled layout is written at the sheet's size.
    if (std::fabs(sx - 1.0) > kFactorTolerance && std::fabs(sx - sy) < kFactorTolerance) {
        text->ScaleSize(sx, 1);
    }
    // Follows the scaling, so that the frame is laid out for the final text size.
    text->SetAutoLayout(1);
    text->SetAutoLayoutRect();
    return text;
}

bool ClipboardPaste2dCommand::BuildBitmapPasteDocument(ClipboardDocument& paste) const {
    float width = 0.0F;
    float height = 0.0F;
    // PasteBitmap asks for the size in the same way, so preview and inserted picture have the same
    // dimensions before scale and angle.
    if (m_bitmap.isNull() || !ImageTool::GetImageSize(m_bitmap, width, height)) {
        return false;
    }
    const std::unique_ptr<Image2dFeature> image =
        FeatureCreator::CreateImageFeature(m_bitmap, TqGePnt2d(), 0, width, height, 0.0);
    if (image == nullptr) {
        return false;
    }
    SetSingleViewInfo(paste);
    Draw2dDocument& model = paste.GetModel();
    if (model.GetCurrentLayerID() != kNoRecord) {
        image->SetLayerID(model.GetCurrentLayerID());
    }
    return model.AddFeature(image.get(), model.GetDrawingFeatureByIndex(0), 1) != kNoRecord;
}

// ---- document and view changes

void ClipboardPaste2dCommand::OnDocumentChanging(Draw2dDocument* oldDocument) {
    CommandBase::OnDocumentChanging(oldDocument);
    LoadPasteDocument();
}

void ClipboardPaste2dCommand::OnDocumentNotify(const NotifyInfoBase* info) {
    CommandBase::OnDocumentNotify(info);
    // The insertion's own records change nothing the preview takes; a
    // redraw or a new feature neither.
    if (!m_inserting && info != nullptr && ChangesPasteSettings(info->GetKind())) {
        LoadPasteDocument();
    }
}

void ClipboardPaste2dCommand::OnViewChanged() {
    CommandBase::OnViewChanged();
    LoadPasteDocument();
}

// The size of a pasted text depends on the scale of the part layout, so another layout needs a new
// preview document even when the drawing stays the same.
void ClipboardPaste2dCommand::OnActiveDrawingChanged(DrawingFeatureBase* drawing,
                                                     PartDrawingLayout* layout) {
    CommandBase::OnActiveDrawingChanged(drawing, layout);
    LoadPasteDocument();
}

// The insertion flag is cleared as well: if it stayed set, the next run would ignore changes of
// the document's settings.
void ClipboardPaste2dCommand::OnReset() {
    ClearContent();
    m_paste.reset();
    m_inserting = false;
}

// ---- preview

bool ClipboardPaste2dCommand::ValidateItem(int, const ParameterItemBase& item) {
    const ParameterItemBase* current = FindItemById(item.GetId());
    if (current == nullptr || GetDrag() == nullptr) {
        return true;
    }
    bool changed = false;
    if (item.GetId() == kScale) {
        changed = DragInputs::IsScaleChanged(*current, item);
    } else if (item.GetId() == kAngle) {
        changed = DragInputs::IsAngleChanged(*current, item);
    }
    if (changed) {
        GetDrag()->ClearDragData();
    }
    return true;
}

// Fills the drag from m_paste. DrawPreview calls it whenever the drag data is empty, so emptying
// that data is how other methods ask for a rebuild.
void ClipboardPaste2dCommand::BuildDragPreview() {
    Drag* drag = GetDrag();
    CommandManager* manager = GetManager();
    if (m_paste == nullptr || drag == nullptr || manager == nullptr ||
        manager->GetView() == nullptr) {
        return;
    }
    drag->ClearDragData();
    drag->ClearFeature();
    const Draw2dView& view = *manager->GetView();
    const DrawingFeatureBase* target = manager->GetActiveDrawingFeature();
    const PartDrawingLayout* targetLayout = view.GetActiveLayout();
    double sx = 1.0;
    double sy = 1.0;
    const auto* scale = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    // An empty scale item is shown at 1 by 1; a filled one that yields no value leaves the preview
    // empty.
    if (scale != nullptr && !scale->IsEmpty() && !scale->GetValue(sx, sy)) {
        return;
    }
    drag->SetOrigin(m_basePoint);
    drag->SetScale(sx, sy);
    // The angle is given to each drawing of the drag.
    drag->SetAngle(0.0);

    const Draw2dDocument& model = m_paste->GetModel();
    const DrawingFeatureBase* drawing = m_paste->GetCurrentDrawing();
    if (drawing == nullptr) {
        return;
    }
    const int viewType = m_paste->GetCurrentViewType();
    FeatureRecordLayerList list;
    model.GetFeatureRecordListInDisplayOrder(drawing->GetDrawingID(), list, nullptr, 1, 0);
    TqGePnt2d to;
    // The base point as seen in the target drawing. The features are moved there first, and the
    // drag, whose origin is that same base point, carries them on to the cursor.
    view.ConvertPointWorldToLocal(target, targetLayout, m_basePoint, to);
    // The view draws with the target's layers: a part on a layer of the
    // same path there is shown in that layer's colours.
    const Draw2dDocument* document = manager->GetDocument();
    const auto onTargetLayer = [document, &model](Feature2dBase& part) {
        // Layer ids of m_paste mean nothing in the target, so a matching layer is looked up there.
        // Without a document, a layer or a match the part keeps the id it has.
        const RecordId own = document != nullptr && !part.IsLayerIDEmpty()
                                 ? document->FindMatchingLayerID(model, part.GetLayerID())
                                 : kNoRecord;
        if (own != kNoRecord) {
            part.SetLayerID(own);
        }
    };
    // Guards against a record that the display list names more than once; the first mention
    // decides the layout it is placed through.
    std::set<RecordId> seen;
    for (const FeatureRecordLayerList::Entry& group : list.Entries()) {
        for (const FeatureLayout& record : group.records) {
            const Feature2dBase* feature = model.GetFeature(record.GetRecordID());
            if (feature == nullptr || !seen.insert(record.GetRecordID()).second) {
                continue;
            }
            // Worked out for each record, because on a paper the features may lie in different
            // layouts, and the same point of the sheet has different coordinates in each.
            const TqGePnt2d from =
                FromPoint(m_basePoint, viewType, model.GetPartLayoutByID(record.GetLayoutID()));
            std::unique_ptr<Feature2dBase> moved = TransformFeature(from, to).Transformed(*feature);
            if (moved == nullptr) {
                continue;
            }
            if (moved->GetFeatureType() == kFeatureGroup ||
                moved->GetFeatureType() == kFeatureComponent) {
                // Shown by what it is made of.
                struct Receiver {
                    Drag* drag;
                    const DrawingFeatureBase* drawing;
                    const PartDrawingLayout* layout;
                    const decltype(onTargetLayer)* map;
                } receiver{drag, target, targetLayout, &onTargetLayer};
                // The callback captures nothing and gets what it needs through the void pointer.
                // The receiver lives on the stack, so it is valid only while this block runs.
                FeatureResolver::ResolveFeature(
                    target, moved.get(),
                    [](const DrawingFeatureBase*, const Feature2dBase* part, void* data) {
                        auto* into = static_cast<Receiver*>(data);
                        // The part is handed over as const, while the drag takes ownership of what
                        // it is given and the layer has to be changed; hence the clone.
                        std::unique_ptr<Feature2dBase> copy = part->Clone();
                        (*into->map)(*copy);
                        into->drag->AddFeature(into->drawing, into->layout, std::move(copy));
                        return 1;
                    },
                    &receiver);
                continue;
            }
            onTargetLayer(*moved);
            drag->AddFeature(target, targetLayout, std::move(moved));
        }
    }
}

void ClipboardPaste2dCommand::DrawPreview(const QPoint&, const TqGePnt2d& world, const TqGePnt2d&,
                                          unsigned) {
    CommandManager* manager = GetManager();
    if (manager == nullptr || GetDrag() == nullptr || m_paste == nullptr) {
        return;
    }
    // Built when first needed and then reused, so moving the cursor does not transform the
    // features again.
    if (GetDrag()->IsEmptyDragData()) {
        BuildDragPreview();
    }
    // A missing, empty or unreadable angle shows the preview unturned.
    double angle = 0.0;
    AngleParameterItem angleValue;
    if (GetParameterValueById(kAngle, angleValue) && !angleValue.IsEmpty() &&
        !angleValue.GetValue(angle)) {
        angle = 0.0;
    }
    GetDrag()->DrawDrag(&m_paste->GetModel(), manager->GetView(), world, angle);
}

// ---- insertion

int ClipboardPaste2dCommand::Execute(int) {
    if (GetDrag() != nullptr) {
        GetDrag()->ClearDragData();
    }
    const auto* scale = static_cast<const ScaleParameterItem*>(FindItemById(kScale));
    const auto* angle = static_cast<const DoubleParameterItem*>(FindItemById(kAngle));
    const ParameterItemBase* point = FindItemById(kInsertionPoint);
    if ((scale != nullptr && scale->IsEmpty()) || (angle != nullptr && angle->IsEmpty()) ||
        point == nullptr || point->IsEmpty()) {
        return kExecuteMoreInput;
    }
    double sx = 1.0;
    double sy = 1.0;
    double degrees = 0.0;
    TqGePnt2d at;
    if ((scale != nullptr && !scale->GetValue(sx, sy)) ||
        (angle != nullptr && !angle->GetValue(degrees)) || !GetItemPoint(point, at, 1)) {
        return kExecuteMoreInput;
    }
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager != nullptr ? manager->GetDocument() : nullptr;
    Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
    if (document == nullptr || view == nullptr) {
        return kExecuteRejected;
    }
    // Counted anew for each insertion, since the command may insert several times in one run.
    m_leftOut = 0;
    const bool pasted = PasteByMode(*document, *view, sx, sy, degrees, at);
    // Reported before the result is returned, so the user learns of the omitted features even
    // though the insertion then counts as rejected.
    if (m_leftOut > 0) {
        manager->ShowStatusInformation(LoadResString(kIdsFeaturesLeftOut).arg(m_leftOut),
                                       kStatusMessageMs);
    }
    return pasted ? kExecuteDone : kExecuteRejected;
}

// Needs m_paste although the insertion reads only the kept content: when the preview document
// could not be built, nothing is inserted either.
bool ClipboardPaste2dCommand::PasteByMode(Draw2dDocument& document, Draw2dView& view, double sx,
                                          double sy, double degrees, const TqGePnt2d& point) {
    if (m_paste == nullptr || m_mode == kPasteNone) {
        return false;
    }
    const DrawingFeatureBase* target = document.GetActiveDrawingFeature();
    if (target != nullptr && target->IsDrawComponentDefine()) {
        // A definition changes only as a whole, through its registration.
        if (GetManager() != nullptr) {
            GetManager()->ShowStatusInformation(LoadResString(kIdsNotIntoComponent),
                                                kStatusMessageMs);
        }
        return false;
    }
    // Adding features makes the document send notifications. While the flag is set,
    // OnDocumentNotify does not rebuild m_paste in the middle of the insertion.
    m_inserting = true;
    bool done = false;
    switch (m_mode) {
        case kPasteNative:
            done = InsertPastedFeatures(document, view, sx, sy, degrees, point);
            break;
        case kPasteText:
            done = PasteText(document, view, degrees, sx, sy, point);
            break;
        case kPasteBitmap:
            done = PasteBitmap(document, view, degrees, sx, sy, point);
            break;
        default:
            break;
    }
    m_inserting = false;
    return done;
}

// Works on m_loaded and not on m_paste, whose settings were taken from the active document, so the
// features reach the document together with the model they were copied with. True when no feature
// was left out; those that could be added stay in the document either way.
bool ClipboardPaste2dCommand::InsertPastedFeatures(Draw2dDocument& document, Draw2dView& view,
                                                   double sx, double sy, double degrees,
                                                   const TqGePnt2d& point) {
    if (m_loaded == nullptr) {
        return false;
    }
    const DrawingFeatureBase* drawing = m_loaded->GetCurrentDrawing();
    DrawingFeatureBase* target = document.GetActiveDrawingFeature();
    if (drawing == nullptr || target == nullptr) {
        return false;
    }
    const platform::WaitCursor wait;
    const int viewType = m_loaded->GetCurrentViewType();
    const PartDrawingLayout* targetLayout = view.GetActiveLayout();
    TqGePnt2d world;
    TqGePnt2d to;
    view.ConvertPointLocalToWorld(target, targetLayout, point, world);
    view.ConvertPointWorldToLocal(target, targetLayout, world, to);
    // Scales and turns about the insertion point, after each feature was moved from its base point
    // to there. Base (10, 0), a point at (12, 0), insertion at (100, 50), scale 2 and angle 180:
    // the move gives (102, 50), the scale (104, 50), the turn (96, 50).
    TransformFeature turn;
    const bool turnValid = turn.SetTransform(to, sx, sy, sx, degrees, to) != 0;

    const Draw2dDocument& loaded = m_loaded->GetModel();
    FeatureRecordLayerList list;
    loaded.GetFeatureRecordListInDisplayOrder(drawing->GetDrawingID(), list, nullptr, 1, 0);
    bool all = true;
    // A record listed through several layouts must be inserted once, or the paste would create
    // duplicates.
    std::set<RecordId> seen;
    document.BeginUndoOperation();
    for (const FeatureRecordLayerList::Entry& group : list.Entries()) {
        for (const FeatureLayout& record : group.records) {
            const Feature2dBase* feature = loaded.GetFeature(record.GetRecordID());
            if (feature == nullptr || !seen.insert(record.GetRecordID()).second) {
                continue;
            }
            const TqGePnt2d from =
                FromPoint(m_basePoint, viewType, loaded.GetPartLayoutByID(record.GetLayoutID()));
            const std::unique_ptr<Feature2dBase> moved =
                TransformFeature(from, to).Transformed(*feature);
            // When the scale and angle give no valid transformation, each feature ends up here as
            // null and is counted as left out.
            std::unique_ptr<Feature2dBase> placed =
                moved != nullptr && turnValid ? turn.Transformed(*moved) : nullptr;
            bool fixed = placed != nullptr;
            if (fixed) {
                // The attributes are taken from the untouched source feature, and before the
                // fix-up, so that the fix-up has the last word on the result.
                placed->CopyAttribute(feature);
                // The fix-up can refuse a feature as well, which is then left out like one that
                // could not be transformed.
                fixed = TransformedFeatureFixUp::UpdateTransformed(*placed);
            }
            const bool added =
                fixed && document.AddFeature(placed.get(), target, &loaded, 0) != kNoRecord;
            if (!added) {
                ++m_leftOut;
            }
            // One failure does not stop the loop. With ten features and two refused, eight are
            // added, m_leftOut is 2 and the result is false.
            all = all && added;
        }
    }
    // The loop has no early return, so the undo step opened above is closed whatever happens to
    // single features.
    document.EndUndoOperation();
    document.UpdateAllFeatures(1);
    return all;
}

bool ClipboardPaste2dCommand::PasteText(Draw2dDocument& document, Draw2dView&, double degrees,
                                        double sx, double sy, const TqGePnt2d& point) {
    if (m_text.isEmpty()) {
        return false;
    }
    // Made directly at the insertion point, so unlike native data it needs no move from a base
    // point. The text setting is the document's own.
    const std::unique_ptr<Text2dFeature> made = MakeClipboardText(point, document.GetTextSetting());
    TransformFeature transform;
    if (made == nullptr ||
        transform.SetTransform(point, sx, sy, std::fabs(sx), degrees, point) == 0) {
        return false;
    }
    const std::unique_ptr<Feature2dBase> text = transform.Transformed(*made);
    if (text == nullptr) {
        return false;
    }
    text->SetLayerID(document.GetCurrentLayerID());
    // Opened only when the text is ready, so that a failure above leaves no empty undo step
    // behind.
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(text.get(), document.GetActiveDrawingFeature(), 1);
    document.EndUndoOperation();
    return id != kNoRecord;
}

bool ClipboardPaste2dCommand::PasteBitmap(Draw2dDocument& document, Draw2dView&, double degrees,
                                          double sx, double sy, const TqGePnt2d& point) {
    float width = 0.0F;
    float height = 0.0F;
    if (m_bitmap.isNull() || !ImageTool::GetImageSize(m_bitmap, width, height)) {
        return false;
    }
    // Placed at its size, then scaled and turned about the point: a negative
    // factor mirrors it there.
    const std::unique_ptr<Image2dFeature> made =
        FeatureCreator::CreateImageFeature(m_bitmap, point, 0, width, height, 0.0);
    TransformFeature transform;
    // The picture may be missing or the factors unusable; both are found out before the document
    // is touched.
    if (made == nullptr ||
        transform.SetTransform(point, sx, sy, std::fabs(sx), degrees, point) == 0) {
        return false;
    }
    const std::unique_ptr<Feature2dBase> image = transform.Transformed(*made);
    if (image == nullptr) {
        return false;
    }
    // The new picture goes onto the document's current layer, which is asked for at the moment of
    // insertion and so may differ from the one current when the command began.
    image->SetLayerID(document.GetCurrentLayerID());
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(image.get(), document.GetActiveDrawingFeature(), 1);
    document.EndUndoOperation();
    return id != kNoRecord;
}

}  // namespace QK2Command
