/*
 * Ties a drawing model to the files, windows and commands of the desktop program. Opening picks a
 * reader by file type, fills the model, then connects the change callback and completes the list
 * of tabs. Saving runs from DoFileSave or DoSave through SaveAs to OnSaveDocument;
 * m_saveFormatVersion and m_rememberStorage tell the last step whether it writes a copy or the
 * document's own file. OnCommand and OnUpdateCommand read one table of id ranges, so a command and
 * its menu state follow the same route. Change records from the model reach the tabs, the main
 * frame and the command manager through OnDocumentNotify.
 */
#include "app/CQK2Doc.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2OleDataSource.h"
#include "app/CQK2SrvrItem.h"
#include "app/CQK2TabView.h"
#include "app/DrawEnvironment.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/EmbeddedObjectOpener.h"
#include "commands/framework/NumericTextConversion.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/GridSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"
#include "core/vivoru/tools/FileTool.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/DrawingManager.h"
#include "panels/CDrawComponentBar.h"
#include "platform/ClipboardFormats.h"
#include "platform/CompoundFile.h"
#include "platform/DocTemplate.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "properties/ShapeFeaturePropertyBase.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

// These names are part of the file format. LoadFromStorage takes a compound file without the
// document stream for a foreign one, so a changed name would shut out the files already saved.
const QString CQK2Doc::kDocumentStreamName = QStringLiteral("QK2Document");
const QString CQK2Doc::kThumbnailStreamName = QStringLiteral("QK2Thumbnail");

namespace {

enum : unsigned {
    kIdsRecoveredSuffix = 10053,
    kIdsReadOnlySuffix = 10054,
    kIdsTemplateWord = 10055,
    kIdsDocumentWord = 10056,
    kIdsOlderFileQuestion = 10057,
    kIdsRecoveredSaveQuestion = 10058,
    kIdsUnsupportedFile = 10059,
    kIdsOlderFileOpened = 10060,
    kIdsSaveFailed = 10061,
    kIdsLoadFailed = 10062,
    kIdsLoadNewerVersion = 10063,
    kIdsLoadNotDocument = 10064,
    kIdsSaveAsTitle = 61441,
    kIdsOpenFailed = 61697,
    kIdsFileMissing = 49004,
    kIdsDamagedParts = 49135,
    kIdsDamagedPropertiesKept = 49136,
    kIdsDamagedThumbnail = 49137,
    kIdsDamagedEntry = 49138,
    kIdsDamagedPropertiesLost = 49139,
    kIdsDamagedStreamPart = 52802,
    kIdsDamagedStreamPartNames = 52803,  // the parts' names, one a part, "|" between
    kIdsDamagedInDrawing = 52804,
    kIdsDamagedInComponent = 52805,
    kIdsDamagedNumberedFeature = 52806,
    kIdsDamagedFeature = 52807,
    kIdsDamagedFeatureOfUnknownKind = 52808,
};

// File kinds (FileTool::GetFileType).
enum : int {
    kTypeDocument = 0,
    kTypeTemplate = 1,
    kTypeBackup = 2,
    kTypeOlder3 = 3,
    kTypeFlat = 4,
    kTypeOlder5 = 5,
    kTypeOlder6 = 6,
    kTypeRecovery = 7,
    kTypeDxf = 10,
    kTypeDwg = 11,
    kTypeJwc = 12,
    kTypeJww = 14,
    kTypeSfc = 15,
    kTypeP21 = 16,
    kTypePdf = 18,
};

// Document commands.
enum : unsigned {
    kIdFileClose = 57602,
    kIdFileSave = 57603,
    kIdFileSaveAs = 57604,
    kIdSaveAsTemplate = 33204,
    kIdEditUndo = 57643,
    kIdEditRedo = 57644,
};

// Program folders and services; null outside the program (tests of the core side).
CQK2App* App() {
    return CQK2App::GetCurrent();
}

// Native files are written by SaveToStorage and open as unmodified. The older compound kinds 3, 5
// and 6 are left out: they can be read, but DoFileSave sends them to the dialog to get a new name.
bool IsNativeType(int type) {
    return type == kTypeDocument || type == kTypeTemplate || type == kTypeBackup ||
           type == kTypeRecovery;
}

// Tested by number: 0 to 3 and 5 to 7 are compound files, while 4, the flat file between them, has
// its own reader. A new kind must not be given a number inside these ranges unless it is a
// compound file too.
bool IsCompoundType(int type) {
    return (type >= kTypeDocument && type <= kTypeOlder3) ||
           (type >= kTypeOlder5 && type <= kTypeRecovery);
}

QWidget* DialogParent() {
    if (App() != nullptr && App()->GetMainFrame() != nullptr) {
        return App()->GetMainFrame();
    }
    return QApplication::activeWindow();
}

void ShowNotAvailable() {
    platform::MessageBox::NotAvailable(DialogParent());
}

// The suffix is shown, not part of the name.
QString StripTitleSuffix(QString title) {
    // One pass, the recovered suffix first. That is enough because SetTitle puts at most one
    // suffix on a title it has stripped before.
    for (const unsigned id : {kIdsRecoveredSuffix, kIdsReadOnlySuffix}) {
        const QString suffix = LoadResString(id);
        if (!suffix.isEmpty() && title.endsWith(suffix)) {
            title.chop(suffix.size());
        }
    }
    return title;
}

// How the document hands on the command ids of its table.
enum class Route {
    kStart,             // the command manager starts it
    kStartOfToolGroup,  // started, remembered by its tool group, the command bar shown
    kStartShowBar,      // started, the command bar shown
    kNest,              // started on top of a running command, which waits
    kNestBasicShape,    // the colour, line type and width pickers: the basic shape setting
    kToolGroup,         // the command the group's button shows now
    kCancelAll,
    kSelectAll,
    kInvertSelection,
    kSelectionFilterDialog,
    kShowProperties,
    kShowLayerTable,
    kExport,  // asks for a file and writes the drawing through a converter
    kInsertJwFigures,
    kNotAvailable,  // its dialog or converter comes with a later part of the program
    kDocumentProperties,
    kOleItem,     // acts on OLE items, which drawings here cannot hold
    kOpenObject,  // opens the selected embedded object with the desktop's handler
    kNone,
};

// A run of command ids and what the document makes of them.
template <typename Value>
struct IdRange {
    // Both ends belong to the range, so a single id is written with first equal to last.
    unsigned first;
    unsigned last;
    Value value;
};

// The value of the first range that holds id; none when no range does.
template <typename Value, std::size_t N>
Value FindInRanges(const IdRange<Value> (&ranges)[N], unsigned id, Value none) {
    // The first match wins, so if ranges ever overlap, the earlier row decides. For example 34132
    // lies in 34131 to 34132 and gives kNest, while 34133 falls through to its own row.
    for (const IdRange<Value>& range : ranges) {
        if (id >= range.first && id <= range.last) {
            return range.value;
        }
    }
    return none;
}

// An id outside these ranges gets Route::kNone, and OnCommand then returns false to leave it to
// others. The style ids 34783 to 34894 are handled before this table is read, so a row for them
// here would have no effect.
constexpr IdRange<Route> kRoutes[] = {
    {33402, 33722, Route::kStartOfToolGroup},  // shapes
    {33723, 33923, Route::kStartOfToolGroup},  // edits
    {33924, 34024, Route::kToolGroup},
    {34732, 34782, Route::kStartShowBar},  // measuring
    {57632, 57632, Route::kStart},         // delete
    {57634, 57635, Route::kStart},         // copy, cut
    {57637, 57637, Route::kStart},         // paste
    {57639, 57639, Route::kStart},         // paste special
    {57856, 57856, Route::kStart},         // insert object
    {57643, 57644, Route::kNest},          // undo, redo
    {34342, 34342, Route::kStart},         // add paper
    {34328, 34328, Route::kStart},         // add drawing
    {34343, 34343, Route::kStart},         // delete the active drawing
    {39562, 39562, Route::kStart},         // print range
    {34631, 34643, Route::kNest},          // feature, grid and table settings, drawing setting
    {34646, 34648, Route::kNestBasicShape},
    {34665, 34665, Route::kNest},  // custom hatch
    {34669, 34670, Route::kNest},  // grid origin and range
    {34131, 34132, Route::kNest},  // selection filter mode and setting
    {34133, 34133, Route::kSelectionFilterDialog},
    {34134, 34134, Route::kSelectAll},
    {34135, 34135, Route::kInvertSelection},
    {34126, 34126, Route::kCancelAll},
    {39102, 39102, Route::kShowProperties},
    {33306, 33306, Route::kShowLayerTable},
    {33202, 33202, Route::kDocumentProperties},
    {33201, 33201, Route::kInsertJwFigures},  // JWK
    {33215, 33215, Route::kInsertJwFigures},  // JWS
    {33208, 33209, Route::kExport},           // DXF, DWG
    {33210, 33210, Route::kExport},           // SFC
    {33211, 33211, Route::kExport},           // P21
    {33212, 33212, Route::kExport},           // JWW
    {33216, 33216, Route::kExport},           // PDF
    {57857, 57858, Route::kOleItem},          // links, convert
    {57872, 57872, Route::kOpenObject},       // object verbs: open
};

Route RouteOf(unsigned id) {
    return FindInRanges(kRoutes, id, Route::kNone);
}

constexpr unsigned kIdBasicShapeSetting = 34631;
constexpr unsigned kIdShowGrid = 34639;
constexpr unsigned kIdSelectionFilterMode = 34131;
constexpr unsigned kIdPaste = 57637;
constexpr unsigned kIdPasteSpecial = 57639;
constexpr unsigned kIdDeleteActiveDrawing = 34343;

// The pick mode's own command lends the selection tool its picture.
platform::CommandId PickModeImage(int pickMode) {
    // The result is a picture's command id, not a command to run. Modes other than 2, 8 and 16
    // share the picture of 34127.
    switch (pickMode) {
        case 2:
            return 34128;
        case 8:
            return 34129;
        case 16:
            return 34130;
        default:
            return 34127;
    }
}

// The setting-style entries of the context menus: seven kinds of eleven ids
// (ten styles and "more"), then one "no styles yet" id per kind.
constexpr unsigned kStyleIdFirst = 34783;
// Seven kinds of eleven ids take 77 numbers, 34783 to 34859. The rest up to 34883 works out to a
// kind of 7 or more, which the handlers below drop.
constexpr unsigned kStyleIdsPerKind = 11;
constexpr unsigned kStyleKindCount = 7;
constexpr unsigned kStyleIdLast = 34883;
constexpr unsigned kEmptyStyleIdFirst = 34884;
constexpr unsigned kEmptyStyleIdLast = 34894;
constexpr unsigned kIdsNoStylesQuestion = 10072;
constexpr unsigned kIdsKeepClipboardQuestion = 10065;
// The menus show at most this many names of a kind before "more".
constexpr int kStylesShown = 9;

struct StyleKind {
    int settingKind;
    unsigned settingCommand;
};
// The row number is the kind worked out from a menu id, so the order of the rows must match the
// order of the id blocks. Changing it would set the style of another kind of feature.
constexpr StyleKind kStyleKinds[kStyleKindCount] = {
    {kSettingKindGeneral, 34631}, {kSettingKindPointMarker, 34632}, {kSettingKindText, 34633},
    {kSettingKindLead, 34634},    {kSettingKindBalloon, 34635},     {kSettingKindDimension, 34636},
    {kSettingKindHatch, 34637},
};

}  // namespace

CQK2Doc::CQK2Doc() : m_document(std::make_unique<Draw2dDocument>()), m_properties(this) {
    m_document->SetOwner(this);
}

CQK2Doc::~CQK2Doc() {
    // No record may reach a document that is going.
    m_document->SetNotifyFunction(nullptr, nullptr);
    // The opener is one instance shared by the program and knows documents by their address, so it
    // has to let go of this one before the model is freed.
    QK2Command::EmbeddedObjectOpener::Instance().ForgetDocument(m_document.get());
}

CQK2SrvrItem* CQK2Doc::GetEmbeddedItem() {
    // Made on first use and owned by the document. As long as it is null, HandOverClipboard knows
    // that nothing on the clipboard can come from here.
    if (m_serverItem == nullptr) {
        m_serverItem = std::make_unique<CQK2SrvrItem>(this);
    }
    return m_serverItem.get();
}

void CQK2Doc::HandOverClipboard() {
    // The clipboard may still hold a data source that refers to this document's item, and the item
    // goes when the document does. So the data is either rendered into a copy that stands alone or
    // taken off the clipboard.
    QClipboard* clipboard = QApplication::clipboard();
    const auto* source = qobject_cast<const CQK2OleDataSource*>(clipboard->mimeData());
    // The cast gives null for data of another kind, and the item is compared because another open
    // document may have filled the clipboard. In these cases the clipboard is left alone.
    if (m_serverItem == nullptr || source == nullptr || source->GetItem() != m_serverItem.get()) {
        return;
    }
    bool keep = true;
    // Small contents are kept without a question; above the limit the user chooses, and any answer
    // but Yes drops them.
    if (m_serverItem->GetFeatureCount() > kClipboardKeepWithoutAsking) {
        keep = platform::MessageBox::Show(
                   DialogParent(), LoadResString(kIdsKeepClipboardQuestion), QString(),
                   platform::mb::kYesNo | platform::mb::kIconQuestion) == platform::kIdYes;
    }
    if (keep) {
        const platform::WaitCursor wait;
        // The copy is made while the source and its item still exist. setMimeData takes ownership
        // of the copy and replaces the old source, which must not be used after this line.
        clipboard->setMimeData(source->CreateRenderedCopy());
    } else {
        // The item is detached first, so the source no longer refers to it while the clipboard
        // lets go. The const_cast is needed because QClipboard hands out its data as const.
        const_cast<CQK2OleDataSource*>(source)->ClearItem();
        clipboard->clear();
    }
}

int CQK2Doc::SetDrawViewInfo(const DrawViewInfo& views) {
    m_viewInfo = views;
    return 1;
}

// ---- new document

void CQK2Doc::ApplyDocumentDefaults() {
    // Gives a fresh drawing the program's hatch patterns and its colour, line type and line width
    // tables. The tables go in before the current numbers are set, so that the numbers 0 count in
    // the new tables. Without the application, or where one of its tables is null, the model keeps
    // the table it has.
    m_document->LoadDefaultHatchPattern(CQK2App::GetHatchFolder());
    if (App() != nullptr) {
        const DrawEnvironment* environment = App()->GetDrawEnvironment();
        if (environment->GetColorTable() != nullptr) {
            m_document->SetColorFeatureTable(*environment->GetColorTable(), 1);
        }
        if (environment->GetLineTypeTable() != nullptr) {
            m_document->SetLineTypeFeatureTable(*environment->GetLineTypeTable(), 1);
        }
        if (environment->GetLineWidthTable() != nullptr) {
            m_document->SetLineWidthFeatureTable(*environment->GetLineWidthTable(), 1);
        }
    }
    m_document->SetCurrentColorNo(0);
    m_document->SetCurrentLineTypeNo(0);
    m_document->SetCurrentLineWidthNo(0);
    if (DrawingFeatureBase* paper = m_document->GetDrawingFeatureByIndex(0)) {
        m_document->ActivateDrawingFeature(paper, 1);
    }
}

// Builds the starting drawing: one paper sheet, two part drawings laid out on it, and one layer.
// The model works silently meanwhile, and the callback is connected when the drawing is complete.
bool CQK2Doc::OnNewDocument() {
    if (!platform::Document::OnNewDocument()) {
        return false;
    }
    // Nothing is told while the drawing is being built.
    m_document->SetNotifyFunction(nullptr, nullptr);
    m_document->InitDocument();
    ApplyDocumentDefaults();

    // The drawing at index 0 after InitDocument is used as the paper. Its id is kept, as the loop
    // looks the sheet up again after adding a drawing.
    DrawingFeatureBase* paper = m_document->GetDrawingFeatureByIndex(0);
    const RecordId paperId = paper->GetDrawingID();
    m_viewInfo.AddViewInfo(kViewTypePaper, paperId);
    for (int i = 0; i < 2; ++i) {
        const RecordId drawingId = m_document->AddPartDrawingFeature(QString());
        const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(drawingId);
        auto* sheet = static_cast<Paper2dFeature*>(m_document->ChangeDrawingFeature(paperId));
        PartDrawingLayout layout;
        layout.SetPaperID(paperId);
        layout.SetDrawingID(drawingId);
        layout.SetLayoutName(sheet->GetNewPartLayoutName(drawing->GetDrawingName()));
        const RecordId layoutId = m_document->AddPartLayout(layout, i, 1);
        // Only the first of the two layouts is made active; the second pass must not take the
        // activation away from it.
        if (i == 0) {
            m_document->ActivateDrawingFeature(paperId, layoutId, 0);
        }
        m_viewInfo.AddViewInfo(kViewTypePartDrawing, drawingId);
    }
    m_document->SetCurrentLayerID(m_document->AddLayer(QString(), kNoRecord, 0), 1);
    // Cleared after the last building step, so that Undo in a new drawing cannot take apart the
    // sheet, the part drawings or the layer.
    m_document->ClearUndoRedoHistory();

    SetModifiedFlag(false);
    RegisterNotify();
    // The tab order is now paper, first drawing, second drawing, layer table, and index 0 brings
    // the paper to the front.
    m_viewInfo.AddViewInfo(kViewTypeLayerTable, kNoRecord);
    m_viewInfo.SetCurrentIndex(0);
    return true;
}

void CQK2Doc::RegisterNotify() {
    // The context pointer is this object, which OnDocumentNotify casts back. The callback must be
    // taken off with two nulls before the object goes, as the destructor and OnCloseDocument do.
    m_document->SetNotifyFunction(&CQK2Doc::OnDocumentNotify, this);
}

void CQK2Doc::FillEmptyViewInfo() {
    // A list that came with the file is the user's own arrangement and is kept. An empty one, as
    // after an import that sets no views, gets a tab for each drawing in drawing order, then the
    // layer table.
    if (!m_viewInfo.IsEmpty()) {
        return;
    }
    for (const RecordId id : m_document->GetDrawingOrderList()) {
        const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(id);
        m_viewInfo.AddViewInfo(
            drawing != nullptr && drawing->IsPaperFeature() ? kViewTypePaper : kViewTypePartDrawing,
            id);
    }
    m_viewInfo.AddViewInfo(kViewTypeLayerTable, kNoRecord);
    m_viewInfo.SetCurrentIndex(0);
}

// ---- change records

QList<CQK2TabView*> CQK2Doc::GetTabViews() const {
    QList<CQK2TabView*> views;
    // Frames of another class, and child frames that have no tab view yet, are passed over, so
    // callers get no null entries.
    for (QWidget* frame : GetFrames()) {
        if (auto* child = qobject_cast<CChildFrame*>(frame); child && child->GetTabView()) {
            views.append(child->GetTabView());
        }
    }
    return views;
}

CQK2TabView* CQK2Doc::GetFrontTabView() const {
    CQK2TabView* active = App() != nullptr && App()->GetMainFrame() != nullptr
                              ? App()->GetMainFrame()->GetActiveTabView()
                              : nullptr;
    // The active tab view counts only if it shows this document. Otherwise the first of the
    // document's own views serves, and with no view at all value(0) gives null, which callers must
    // test.
    if (active != nullptr && active->GetDocument() == this) {
        return active;
    }
    return GetTabViews().value(0);
}

int CQK2Doc::OnDocumentNotify(NotifyInfoBase* info, void* context) {
    auto* self = qobject_cast<CQK2Doc*>(static_cast<QObject*>(context));
    // Returns 0 when there is no receiver or no record, and 1 once the record has been passed
    // round.
    if (self == nullptr || info == nullptr) {
        return 0;
    }
    // Set before anyone sees the record, so that receivers serving several documents can tell
    // which one changed.
    info->SetDocument(self->m_document.get());
    CMainFrame* mainFrame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    CommandManager* manager = App() != nullptr ? App()->GetCommandManager() : nullptr;

    const int kind = info->GetKind();
    if (info->IsKind(NotifyKind::kDrawing, NotifySubKind::kDrawingActivated) ||
        kind == NotifyKind::kShowFeatures) {
        // Only the tab the user looks at follows an activation or a "show".
        CQK2TabView* active = mainFrame != nullptr ? mainFrame->GetActiveTabView() : nullptr;
        if (active != nullptr && active->GetDocument() == self) {
            active->OnDocumentNotify(info);
        }
    } else {
        // The formats are taken over only from the document the command manager works on, so a
        // change in a background document does not replace those in use. It happens before the
        // tabs are told, which then find the new formats in place.
        if (kind == NotifyKind::kUnitFormat && manager != nullptr &&
            manager->GetDocument() == self->m_document.get()) {
            SyncUnitFormatsFromDocument(self->m_document.get());
        }
        for (CQK2TabView* view : self->GetTabViews()) {
            view->OnDocumentNotify(info);
        }
    }
    // The main frame and the command manager get the record in both cases, also an activation that
    // no tab was told about.
    if (mainFrame != nullptr) {
        mainFrame->NotifyDocumentChanged(info);
    }
    if (manager != nullptr) {
        manager->OnDocumentNotify(info);
    }
    return 1;
}

// ---- title and flags

int CQK2Doc::GetAccessType() const {
    // Gives 1 for a file held open read-only and 2 for a writable one. A document without a
    // storage, such as a new or imported drawing, counts as writable because no file restricts it.
    if (m_rootStorage) {
        return m_rootStorage->GetMode() == platform::CompoundFile::Mode::ReadWrite ? 2 : 1;
    }
    return 2;
}

void CQK2Doc::MarkRecovered(const QString& originalPath, const QString& recoveryFilePath,
                            const QString& recoveryEntryName) {
    // The three fields are stored first; setting the title to itself then makes SetTitle work out
    // the suffix again with them in place.
    m_recoveredOriginalPath = originalPath;
    m_recoveryFilePath = recoveryFilePath;
    m_recoveryEntryName = recoveryEntryName;
    SetTitle(GetTitle());
}

QString CQK2Doc::GetBaseTitle() const {
    return StripTitleSuffix(GetTitle());
}

void CQK2Doc::SetTitle(const QString& title) {
    // The old suffix comes off first, so repeated calls do not pile suffixes up. One suffix at
    // most goes on, and recovered takes precedence over read-only.
    QString base = StripTitleSuffix(title);
    if (IsRecovered()) {
        base += LoadResString(kIdsRecoveredSuffix);
    } else if (GetAccessType() == 1) {
        base += LoadResString(kIdsReadOnlySuffix);
    }
    platform::Document::SetTitle(base);
    // The component panel offers the components of every open document.
    if (CMainFrame* frame = App() != nullptr ? App()->GetMainFrame() : nullptr;
        frame != nullptr && frame->GetComponentBar() != nullptr) {
        frame->GetComponentBar()->SetDocumentTitle(base, m_document.get());
    }
}

bool CQK2Doc::IsModified() const {
    // There are two flags, the framework's and the model's own, and either one makes the document
    // count as changed. SetModifiedFlag(false) therefore has to clear both.
    return platform::Document::IsModified() || m_document->IsModified();
}

void CQK2Doc::SetModifiedFlag(bool modified) {
    // Setting the flag also asks for an auto-save copy. Clearing it resets the model's flag too,
    // since IsModified would otherwise go on answering true, and notes the state as covered for
    // the auto-save.
    if (modified) {
        m_autoSaveModified = true;
    } else {
        m_document->SetModified(false);
        ClearAutoSaveModified();
    }
    platform::Document::SetModifiedFlag(modified);
}

bool CQK2Doc::IsAutoSaveModified() const {
    // Edits are noticed by the model's undo serial: any value other than the one noted at the last
    // clearing counts as a change, with no need for a call to SetModifiedFlag.
    return m_autoSaveModified || m_document->GetUndoSerial() != m_autoSaveSerial;
}

void CQK2Doc::ClearAutoSaveModified() {
    // Touches the auto-save state alone, so a document can need saving and yet need no auto-save
    // copy.
    m_autoSaveModified = false;
    m_autoSaveSerial = m_document->GetUndoSerial();
}

void CQK2Doc::DeleteContents() {
    // The kept property sets belong to the file that was open. If they stayed, the next save could
    // write them into a different drawing.
    m_keptPropertySets.clear();
    m_document->ClearUndoRedoHistory();
    m_viewInfo.DeleteAllViewInfo();
    platform::Document::DeleteContents();
}

// ---- open

QString CQK2Doc::GetLoadFailureText(const std::exception& error, const QString& path) {
    // Takes any exception, but only a CQK2ArchiveException carries a cause, a file name and a
    // damaged part. For others the text is the general failure message with the caller's path.
    const auto* archive = dynamic_cast<const CQK2ArchiveException*>(&error);
    const QString name =
        archive != nullptr && !archive->GetFileName().isEmpty() ? archive->GetFileName() : path;
    // A foreign file gets its own text with the name straight after it; the other causes add their
    // lines to the general message below.
    if (archive != nullptr && archive->GetCause() == CQK2ArchiveException::kNotDocument) {
        return LoadResString(kIdsLoadNotDocument) + name;
    }
    QString text = LoadResString(kIdsLoadFailed);
    if (archive != nullptr && archive->GetCause() == CQK2ArchiveException::kNewerVersion) {
        text += LoadResString(kIdsLoadNewerVersion);
    }
    if (archive != nullptr && archive->GetCause() == CQK2ArchiveException::kCorrupt) {
        // An empty part text means the place of the damage is not known, and then no blank line is
        // added for it.
        if (const QString part = GetDamagedPartText(*archive); !part.isEmpty()) {
            text += u'\n' + part;
        }
    }
    // With several files opening at once the user must know which one failed.
    if (!name.isEmpty()) {
        text += QStringLiteral("\n\n") + name;
    }
    return text;
}

QString CQK2Doc::GetDamagedPartText(const CQK2ArchiveException& damage) {
    // Builds the description from the outside in: the part of the stream, then the drawing or
    // component, then the feature, each step wrapping the text so far.
    const QStringList parts = LoadResString(kIdsDamagedStreamPartNames).split(u'|');
    const int part = damage.GetPart();
    // Parts count from 1 and list entries from 0, so part 2 reads entry 1. An unknown part, or one
    // beyond the list in the string resource, gives an empty text instead of an index out of
    // range.
    if (part <= CQK2ArchiveException::kPartUnknown || part > parts.size()) {
        return QString();
    }
    QString where = parts.at(part - 1);
    // An owner's name says more than the part's name, so it replaces it. The wording speaks of a
    // component for the components part and of a drawing for the others.
    if (!damage.GetOwnerName().isEmpty()) {
        where = LoadResString(part == CQK2ArchiveException::kPartComponents ? kIdsDamagedInComponent
                                                                            : kIdsDamagedInDrawing)
                    .arg(damage.GetOwnerName());
    }
    // Kind 0 means that no feature was being read. A kind without a name of its own is shown by
    // its number, and the feature's number is added only when it is above 0.
    if (const int kind = damage.GetFeatureKind(); kind != 0) {
        const unsigned kindName = QK2Command::ShapeFeaturePropertyBase::GetKindNameStringId(kind);
        const QString kindText = kindName != 0
                                     ? LoadResString(kindName)
                                     : LoadResString(kIdsDamagedFeatureOfUnknownKind).arg(kind);
        where = damage.GetFeatureNo() > 0
                    ? LoadResString(kIdsDamagedNumberedFeature)
                          .arg(where, QString::number(damage.GetFeatureNo()), kindText)
                    : LoadResString(kIdsDamagedFeature).arg(where, kindText);
    }
    return LoadResString(kIdsDamagedStreamPart).arg(where);
}

void CQK2Doc::ReportLoadFailure(const std::exception& error, const QString& path) {
    // A load can fail halfway, so what was read up to then is cleared before the message appears
    // and waits for the user.
    DeleteContents();
    platform::MessageBox::Warning(DialogParent(), GetLoadFailureText(error, path));
}

void CQK2Doc::LoadFromStorage(const platform::CompoundFile& storage) {
    // Sorts damage into two degrees. If the drawing's stream cannot be read, an exception ends the
    // load; a damaged thumbnail, property set or other entry is only collected here, and the
    // drawing opens with a message about the loss.
    QStringList damaged;
    const QStringList entries = storage.DamagedEntries();
    if (entries.contains(kDocumentStreamName)) {
        throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt, storage.Path());
    }
    const QStringList propertySets = {
        platform::CompoundFile::SummaryInformationStreamName(),
        platform::CompoundFile::DocumentSummaryInformationStreamName()};
    bool propertiesLost = false;
    for (const QString& entry : entries) {
        // The two property streams are noted with one flag, because they share a single line in
        // the message, worded after the read below has shown what is left of them.
        if (propertySets.contains(entry)) {
            propertiesLost = true;
        } else {
            // Control characters start the names of some standard entries.
            QString shown = entry;
            shown.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
            damaged.append(entry == kThumbnailStreamName
                               ? LoadResString(kIdsDamagedThumbnail)
                               : LoadResString(kIdsDamagedEntry).arg(shown));
        }
    }
    m_keptPropertySets.clear();
    if (!m_properties.ReadFromStorage(storage)) {
        // What could not be read stays as it is in the file: writing the
        // empty properties back would lose it for good.
        for (const QString& name : propertySets) {
            // The sets are kept as raw bytes for SaveToStorage to write back. A set that gives no
            // bytes at all is left out of the list.
            if (const std::optional<QByteArray> set = storage.ReadStream(name)) {
                m_keptPropertySets.append({name, *set});
            }
        }
        damaged.append(LoadResString(kIdsDamagedPropertiesKept));
    } else if (propertiesLost) {
        // Here reading went through although the container reported a property stream as damaged.
        // Nothing is kept for writing back, so the message speaks of a loss.
        damaged.append(LoadResString(kIdsDamagedPropertiesLost));
    }
    // A snapshot of the values as they came from the file. SaveToStorage compares with it to see
    // whether the user has edited the properties since.
    m_propertiesAsRead = m_properties;
    if (!storage.IsStream(kDocumentStreamName)) {
        // A compound file of someone else: opening it as an empty drawing
        // would lose nothing now but overwrite that file on the next save.
        throw CQK2ArchiveException(CQK2ArchiveException::kNotDocument, storage.Path());
    }
    // Read piece by piece from the file: a large drawing's stream is never held whole.
    const std::unique_ptr<QIODevice> device = storage.OpenStream(kDocumentStreamName);
    if (!device) {
        throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt, storage.Path());
    }
    QDataStream stream(device.get());
    // QDataStream is big-endian unless told otherwise, while the format is little-endian.
    // SaveToStorage sets the same order, and the two must stay alike.
    stream.setByteOrder(QDataStream::LittleEndian);
    // The framework's item list comes first; this program keeps no items.
    quint32 itemCount = 0;
    stream >> itemCount;
    // A count other than 0 would mean item data between here and the drawing, which cannot be
    // skipped without knowing its layout, so the file is refused. A stream too short for the count
    // ends here as well.
    if (stream.status() != QDataStream::Ok || itemCount != 0) {
        throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt, storage.Path());
    }
    DrawViewInfo views;
    QString message;
    // Views and message are read into locals and reach the members only after the call has
    // returned, so an exception does not leave a half-read list of tabs behind.
    m_document->LoadFromArchive(stream, views, message);
    m_viewInfo = views;
    m_loadMessage = message;
    // The damage report is put in front of the message from the drawing itself, separated by a
    // blank line; OnOpenDocument shows both in one box.
    if (!damaged.isEmpty()) {
        const QString parts =
            LoadResString(kIdsDamagedParts).arg(storage.Path()) + u'\n' + damaged.join(u'\n');
        m_loadMessage =
            m_loadMessage.isEmpty() ? parts : parts + QStringLiteral("\n\n") + m_loadMessage;
    }
}

bool CQK2Doc::OnOpenDocument(const QString& path) {
    // A text left from an earlier load must not show up with this file.
    m_loadMessage.clear();
    if (path.isEmpty()) {
        return false;
    }
    if (!FileTool::IsFileExist(path)) {
        platform::MessageBox::Warning(DialogParent(), LoadResString(kIdsFileMissing).arg(path));
        return false;
    }
    // The type decides the reader: compound files through LoadFromStorage, flat files through the
    // model, the others through their converters. A PDF can be written but not opened, so it ends
    // in the branch for unsupported files.
    const int type = FileTool::GetFileType(path);
    if (IsCompoundType(type)) {
        QString error;
        // Writing is tried first, because a save to the same path goes through this open storage.
        // If that fails the file is opened read-only, which GetAccessType reports as 1, so the
        // title gets its suffix and Save leads to the dialog.
        auto storage =
            platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadWrite, &error);
        if (!storage) {
            storage =
                platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, &error);
        }
        // Both attempts have failed. If HasSignature has no answer either, value_or(true) treats
        // the file as damaged rather than foreign.
        if (!storage) {
            // A compound file that cannot be opened is a damaged drawing; anything else is
            // not one of ours.
            const bool damaged = platform::CompoundFile::HasSignature(path).value_or(true);
            ReportLoadFailure(CQK2ArchiveException(damaged ? CQK2ArchiveException::kCorrupt
                                                           : CQK2ArchiveException::kNotDocument,
                                                   path),
                              path);
            return false;
        }
        try {
            // The old contents go first, inside the try block, so that a failure in either step is
            // reported the same way.
            DeleteContents();
            LoadFromStorage(*storage);
        } catch (const std::exception& failure) {
            ReportLoadFailure(failure, path);
            return false;
        }
        // Kept open from here on: OnSaveDocument writes into this storage when the path stays the
        // same. On a failed load the local pointer closes the file instead.
        m_rootStorage = std::move(storage);
    } else if (type == kTypeFlat) {
        m_document->OpenDrawFlatFile(path, 2);
        const bool loaded = m_document->LoadDrawData(m_viewInfo, m_loadMessage);
        // Closed before the result is looked at, so the file is released after a failed load too.
        m_document->CloseDrawFlatFile();
        if (!loaded) {
            ReportLoadFailure(CQK2ArchiveException(CQK2ArchiveException::kCorrupt), path);
            SetModifiedFlag(false);
            return false;
        }
    } else if (type == kTypeDxf || type == kTypeDwg || type == kTypeJwc || type == kTypeJww) {
        // Importing starts from an empty, initialised drawing with the callback off, so no tab
        // reacts to half-built contents. On success RegisterNotify below turns it on again.
        DeleteContents();
        m_document->SetNotifyFunction(nullptr, nullptr);
        m_document->InitDocument();
        const bool dxf = type == kTypeDxf || type == kTypeDwg;
        if (!(dxf ? ImportDxfDwg(path) : ImportJwcad(path))) {
            return false;
        }
    } else if (type == kTypeSfc || type == kTypeP21) {
        DeleteContents();
        m_document->SetNotifyFunction(nullptr, nullptr);
        m_document->InitDocument();
        if (!ImportSxf(path)) {
            return false;
        }
    } else {
        platform::MessageBox::Warning(
            DialogParent(), LoadResString(kIdsUnsupportedFile)
                                .arg(FileTool::SplitFileName(path, FileTool::kDisplayName)));
        return false;
    }
    // Shown once reading is done, then cleared, so that the text belongs to this one opening.
    if (!m_loadMessage.isEmpty()) {
        platform::MessageBox::Information(DialogParent(), m_loadMessage);
        m_loadMessage.clear();
    }

    RegisterNotify();
    FillEmptyViewInfo();
    if (IsNativeType(type)) {
        SetModifiedFlag(false);
    } else {
        // Older kinds are saved anew, but they are no reason for an auto-save copy.
        platform::Document::SetModifiedFlag(true);
        // The base class's setter was called above because this class's own would also set
        // m_autoSaveModified. This call also notes the undo serial, so changes made by the import
        // itself do not count.
        ClearAutoSaveModified();
    }
    const QK2FileVersion& version = m_document->GetFileVersion();
    // A version number of 0 is not taken as old. For a file older than the current format
    // DoFileSave asks before overwriting it, as the save would convert it.
    m_storedFileOlder = version.GetVersionNumber() != 0 && version.GetVersionNumber() < kVersion40;
    if (m_storedFileOlder && App() != nullptr && App()->GetMainFrame() != nullptr) {
        App()->GetMainFrame()->SetStatusInformation(LoadResString(kIdsOlderFileOpened)
                                                        .arg(version.GetMajorVersion())
                                                        .arg(version.GetMinorVersion()),
                                                    3000);
    }
    return true;
}

bool CQK2Doc::OpenTemplateAsUntitled(const QString& path) {
    // The framework's OnNewDocument is called, not this class's own, so no default sheet and
    // drawings are built only to be replaced by the template's.
    if (path.isEmpty() || !platform::Document::OnNewDocument()) {
        return false;
    }
    SetModifiedFlag(true);
    // Opened read-only and held in a local: the storage does not become m_rootStorage, so a later
    // save cannot end up in the template.
    QString error;
    auto storage =
        platform::CompoundFile::Open(path, platform::CompoundFile::Mode::ReadOnly, &error);
    try {
        // Thrown inside the try block so that a file that cannot be opened takes the same way out
        // as one that cannot be read.
        if (!storage) {
            throw CQK2ArchiveException(CQK2ArchiveException::kNotDocument, path);
        }
        LoadFromStorage(*storage);
    } catch (const std::exception& failure) {
        ReportLoadFailure(failure, path);
        return false;
    }
    // The template's contents become an untitled drawing without changes.
    SetModifiedFlag(false);
    RegisterNotify();
    FillEmptyViewInfo();
    return true;
}

// ---- save

QByteArray CQK2Doc::BuildThumbnailStream(const Draw2dDocument& document) {
    // Returns an empty array when there is nothing to show or the picture cannot be encoded. What
    // is drawn is the drawing named by the active layout's paper id.
    const PartDrawingLayout* layout = document.GetPartLayoutByID(document.GetActiveLayoutID());
    if (layout == nullptr) {
        return QByteArray();
    }
    const RecordId drawingId = layout->GetPaperID();
    const DrawingFeatureBase* drawing = document.ChangeDrawingFeature(drawingId);
    if (drawing == nullptr) {
        return QByteArray();
    }
    // These limits hold if the drawing is not a paper and has no extents to measure, such as an
    // empty one.
    TqGePnt2d min(0, 0);
    TqGePnt2d max(420, 297);
    if (drawing->IsPaperFeature()) {
        const auto* paper = static_cast<const Paper2dFeature*>(drawing);
        double width = 0;
        double height = 0;
        paper->GetPaperSize(width, height);
        const double scale = paper->GetPrintScale();
        // The paper is shown in drawing units, so its size is divided by the print scale: a width
        // of 400 at a scale of 0.5 becomes 800. A scale of zero, close to it or negative is passed
        // over, which avoids the division.
        if (scale > 1e-7 && scale != 1.0) {
            width /= scale;
            height /= scale;
        }
        max = TqGePnt2d(width, height);
    } else {
        TqGeBndBox2d box;
        if (document.GetAllFeatureBox(box, 0) && !box.IsVoid()) {
            // A margin of 5 percent goes on each side, so that lines at the edge are not cut: a
            // box 200 wide gets 10 left and right and is drawn 220 wide.
            const double dx = box.GetWidth() * 0.05;
            const double dy = box.GetHeight() * 0.05;
            const TqGePnt2d low = box.GetMinPoint();
            const TqGePnt2d high = box.GetMaxPoint();
            min = TqGePnt2d(low.X() - dx, low.Y() - dy);
            max = TqGePnt2d(high.X() + dx, high.Y() + dy);
        }
    }

    QImage image(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be painted before anything is
    // drawn.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded below; painting must be
        // finished by then.
        QPainter painter(&image);
        TqArrayOfGePnt2d outline;
        DrawingManager::DrawDrawingFeature(painter, document, drawingId, min, max, kThumbnailSize,
                                           kThumbnailSize, 1, 1, outline);
        // The outline comes back from the drawing call and goes on top of the picture. A single
        // point makes no line and is left out.
        if (outline.Length() > 1) {
            QPolygonF polygon;
            for (const TqGePnt2d& point : outline.Points()) {
                polygon.append(QPointF(point.X(), point.Y()));
            }
            painter.setPen(QPen(Qt::black, 1));
            painter.drawPolyline(polygon);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty()) {
        return QByteArray();
    }

    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The length field counts the PNG data and 16 bytes more, so a picture of 1000 bytes gives
    // 1016. Size, order and width of these fields are part of the file format.
    out << quint32(png.size() + 16) << qint32(-1) << kThumbnailFormatPng;
    out << quint16(1) << quint16(kThumbnailSize) << quint16(kThumbnailSize) << quint16(0);
    // Raw bytes on purpose: streaming the QByteArray with the operator would put another length in
    // front of the picture.
    out.writeRawData(png.constData(), static_cast<int>(png.size()));
    return stream;
}

bool CQK2Doc::WriteThumbnail(platform::CompoundFile& storage, bool write) {
    // With the preview switched off, an earlier thumbnail is removed, since it would go on showing
    // an older state of the drawing.
    if (!write) {
        if (storage.IsStream(kThumbnailStreamName)) {
            storage.Remove(kThumbnailStreamName);
        }
        return true;
    }
    const QByteArray stream = BuildThumbnailStream(*m_document);
    // Without a picture the storage is left as it is and false comes back. SaveToStorage does not
    // look at the result, so a missing preview does not stop the save.
    if (stream.isEmpty()) {
        return false;
    }
    return storage.WriteStream(kThumbnailStreamName, stream);
}

void CQK2Doc::SaveToStorage(platform::CompoundFile& storage) {
    // Fills the storage but does not commit it; that is left to OnSaveDocument. Property sets that
    // could not be understood at load go back byte for byte as long as the user has not edited the
    // properties.
    if (!m_keptPropertySets.isEmpty() && m_properties.HasSameValues(m_propertiesAsRead)) {
        for (const auto& [name, set] : std::as_const(m_keptPropertySets)) {
            storage.WriteStream(name, set);
        }
    } else {
        // The user's own properties take the place of what could not be read.
        m_keptPropertySets.clear();
        m_properties.WriteToStorage(storage);
    }
    // An auto-save neither writes nor removes a thumbnail. Otherwise the user's option decides,
    // and without the application a thumbnail is written.
    if (!m_autoSaving) {
        const SystemEnvironment* options =
            App() != nullptr ? App()->GetSystemEnvironment() : nullptr;
        WriteThumbnail(storage, options == nullptr || options->GetPreviewSaveEnabled());
    }
    // The tabs are stored as the user left them, those of the window in front.
    CQK2TabView* tabs = GetFrontTabView();
    // Tabs that are not set up yet would hand over an incomplete list, so the one from loading
    // stays in use.
    if (tabs != nullptr && tabs->IsInitialised()) {
        tabs->SaveViewInfo(m_viewInfo);
    }
    // Written piece by piece into the compound file's scratch space, so that the stream is
    // never held whole in memory beside the drawing.
    const auto write = [this](QIODevice& device) {
        QDataStream stream(&device);
        stream.setByteOrder(QDataStream::LittleEndian);
        // The framework's item list comes first: a count of 0.
        stream << quint32(0);
        // m_saveFormatVersion is 0 for the current format; SaveAs sets another value for a copy in
        // the older one.
        m_document->SaveToArchive(stream, m_viewInfo, m_saveFormatVersion);
        // QDataStream does not throw when the device fails but records it in its status. Returning
        // it makes WriteStream fail, which becomes the exception below.
        return stream.status() == QDataStream::Ok;
    };
    QString error;
    if (!storage.WriteStream(kDocumentStreamName, write, &error)) {
        throw std::runtime_error(error.toStdString());
    }
}

bool CQK2Doc::OnSaveDocument(const QString& path) {
    // The path's type alone decides what is written. SaveAs and the auto-save set their member
    // flags beforehand, and these decide what happens to the document's own state afterwards.
    const int type = FileTool::GetFileType(path);
    if (!IsNativeType(type)) {
        // A save under another program's type is that converter's export; the
        // auto-save never writes one.
        return !m_autoSaving && ExportToFile(path);
    }
    if (App() != nullptr) {
        m_document->SetProductVersion(App()->GetProductVersion());
    }
    bool saved = false;
    std::unique_ptr<platform::CompoundFile> created;
    platform::CompoundFile* storage = nullptr;
    // Saving over the file that is open here must go through the open storage, not create the file
    // anew underneath it. QFileInfo compares the files rather than the spelling of the paths. A
    // storage opened read-only does not qualify.
    const bool sameFile = m_rootStorage &&
                          m_rootStorage->GetMode() == platform::CompoundFile::Mode::ReadWrite &&
                          QFileInfo(m_rootStorage->Path()) == QFileInfo(path);
    QString error;
    if (sameFile) {
        storage = m_rootStorage.get();
    } else {
        // On failure the pointer is null and error holds the reason, so the block below is skipped
        // and saved stays false.
        created = platform::CompoundFile::Create(path, &error);
        storage = created.get();
    }
    if (storage != nullptr) {
        try {
            SaveToStorage(*storage);
            // Commit comes last: if SaveToStorage throws, it is not reached, and the new contents
            // are not made final.
            saved = storage->Commit(&error);
        } catch (const std::exception& failure) {
            saved = false;
            error = QString::fromLocal8Bit(failure.what());
        }
    }
    // The auto-save reports by its return value alone, without a message box. It also stops short
    // of the steps below, so the document keeps its own storage and its modified flag.
    if (m_autoSaving) {
        return saved;
    }
    if (!saved) {
        // The user needs the reason (a full disk, a locked folder) to mend it.
        QString text = LoadResString(kIdsSaveFailed);
        if (!error.isEmpty()) {
            text += QStringLiteral("\n\n") + error;
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    // Only a save in the current format that is not a copy becomes the document's file. When the
    // open storage was reused, created is null and m_rootStorage stays. The storage of a copy is
    // closed on return.
    if (m_saveFormatVersion == 0 && m_rememberStorage) {
        if (created) {
            m_rootStorage = std::move(created);
        }
        // The file now has the current format, so DoFileSave need not ask about an older one
        // again.
        m_storedFileOlder = false;
        SetModifiedFlag(false);
    }
    return true;
}

bool CQK2Doc::MakeBackupCopy() {
    const SystemEnvironment* options = App() != nullptr ? App()->GetSystemEnvironment() : nullptr;
    // Copies the document's present file as it lies on disk, so it has to run before the save
    // replaces the contents. It also returns false when backups are switched off or there is no
    // file yet; SaveAs carries on regardless.
    const QString path = GetPathName();
    if (options == nullptr || !options->GetBackupSaveEnabled() || path.isEmpty() ||
        !QFileInfo::exists(path)) {
        return false;
    }
    const QString backup = FileTool::SplitFileName(path, 7) + QStringLiteral(".vmcb");
    // QFile::copy does not overwrite, so the previous backup has to go first or the new one would
    // not be made.
    QFile::remove(backup);
    return QFile::copy(path, backup);
}

namespace {

struct SaveTarget {
    int type;
    unsigned bit;
    const char* extension;
};

// Read in both directions: GetSaveTarget looks up by type, PrepareSaveDialog by filter bit. The
// plain document has no row because GetSaveTarget starts from its values.
constexpr SaveTarget kSaveTargets[] = {
    {kTypeTemplate, 0x4, "vmct"}, {kTypeBackup, 0x8, "vmcb"}, {kTypeRecovery, 0x2, "vmcr"},
    {kTypeDxf, 0x200, "dxf"},     {kTypeDwg, 0x400, "dwg"},   {kTypeJww, 0x2000, "jww"},
    {kTypeSfc, 0x10000, "sfc"},   {kTypeP21, 0x20000, "p21"}, {kTypePdf, 0x80000, "pdf"},
};

}  // namespace

void CQK2Doc::GetSaveTarget(int fileType, unsigned& filterBit, QString& extension) {
    // These stand for the plain document and for types without a row. A DWG gives 0x400 and dwg,
    // while a JWC drawing, which has no row, is proposed as vmcd.
    filterBit = kFilterDocument;
    extension = QStringLiteral("vmcd");
    for (const SaveTarget& target : kSaveTargets) {
        if (target.type == fileType) {
            filterBit = target.bit;
            extension = QLatin1String(target.extension);
        }
    }
}

void CQK2Doc::PrepareSaveDialog(CQK2FileDialog& dialog, bool replace, unsigned filterBit,
                                QString extension) const {
    // The extension is looked for in three places: the caller's, the one that goes with the filter
    // bit, and the document template's. SaveAs passes 0 as the bit, which matches no row, so there
    // the second step finds nothing.
    if (extension.isEmpty()) {
        for (const SaveTarget& target : kSaveTargets) {
            if (target.bit == filterBit) {
                extension = QLatin1String(target.extension);
            }
        }
    }
    if (extension.isEmpty() && GetDocTemplate() != nullptr) {
        extension = GetDocTemplate()->GetDocString(platform::MultiDocTemplate::kFilterExt);
    }
    dialog.SetDefaultFileName(ProposeSaveName(GetPathName(), GetTitle(), replace, extension));
    // A new drawing has no folder of its own: the dialog's last one serves.
    const QString basePath = IsRecovered() ? m_recoveredOriginalPath : GetPathName();
    // For a recovered drawing basePath is the original file's, so the dialog opens where the user
    // keeps the drawing.
    if (!basePath.isEmpty()) {
        dialog.SetInitialFolder(FileTool::SplitFileName(basePath, 3));
    }
}

QString CQK2Doc::ProposeSaveName(const QString& pathName, const QString& title, bool replace,
                                 const QString& extension) {
    QString name = pathName;
    // The title serves when there is no path or the path has a foreign type, as after an import. A
    // title of Plan/2 is cut to Plan, and Plan with the extension vmcd is proposed as Plan.vmcd.
    if (replace && (pathName.isEmpty() || !IsNativeType(FileTool::GetFileType(pathName)))) {
        name = title;
        // Characters that cannot stand in a file name end the proposal.
        const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[#%;/\\\\]")));
        if (cut >= 0) {
            name.truncate(cut);
        }
    }
    name = FileTool::SplitFileName(name, 4);
    QString suffix = extension;
    // Callers may give the extension with or without its dot; an empty one stays empty, so no lone
    // dot is added.
    if (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.'))) {
        suffix.prepend(QLatin1Char('.'));
    }
    return name + suffix;
}

bool CQK2Doc::SaveAs(const QString& path, bool replace, unsigned filterBit,
                     const QString& extension) {
    // Reset on each call, since an earlier save in the older format leaves its value behind and
    // would make this one a copy too.
    m_saveFormatVersion = 0;
    QString target = path;
    const bool saveAsRoute = path.isEmpty();
    if (saveAsRoute) {
        CQK2FileDialog dialog(false, DialogParent());
        dialog.SetFilter(kSaveAsFilters);
        dialog.SelectFilter(filterBit);
        dialog.LoadTitle(kIdsSaveAsTitle);
        PrepareSaveDialog(dialog, replace, 0, extension);
        if (dialog.DoModal() == 0 || dialog.GetPathCount() == 0) {
            return false;
        }
        target = dialog.GetPathName(0);
        // The filter the user picked in the dialog counts from here on, not the one the caller
        // suggested; it can ask for the older format below.
        filterBit = dialog.GetCurrentFilterBit();
    } else {
        const int type = FileTool::GetFileType(target);
        // Taken before the save touches the file. A save through the dialog does not come this way
        // and makes no backup.
        if (replace && (type == kTypeDocument || type == kTypeTemplate)) {
            MakeBackupCopy();
        }
        const QString current = FileTool::SplitFileName(target, 16);
        // A different extension is added, not exchanged: plan.dxf with vmcd becomes plan.dxf.vmcd,
        // and plan. becomes plan.vmcd. Case is ignored, so PLAN.VMCD stays as it is.
        if (!extension.isEmpty() && current.compare(extension, Qt::CaseInsensitive) != 0) {
            if (target.endsWith(QLatin1Char('.'))) {
                target.chop(1);
            }
            target += QLatin1Char('.') + extension;
        }
    }
    if (filterBit == kFilterDocument310 || filterBit == kFilterTemplate310) {
        m_saveFormatVersion = kSaveFormat310;
        replace = true;
    }

    platform::WaitCursor wait;
    const int type = FileTool::GetFileType(target);
    // Has to be asked before the save, which creates the file; the clean-up at the end depends on
    // the answer.
    const bool existed = QFileInfo::exists(target);
    // A save in the older format, and a template made from a drawing, write
    // a copy: the document keeps its file, its title and its changes.
    const bool copy = m_saveFormatVersion != 0 ||
                      (type == kTypeTemplate && QFileInfo(target) != QFileInfo(GetPathName()));
    // Tells OnSaveDocument whether to take over the new file. It goes back to true straight after
    // the call, so that a later save reaching OnSaveDocument by another way is an ordinary one.
    m_rememberStorage = !copy;
    const bool saved = OnSaveDocument(target);
    m_rememberStorage = true;
    const bool native = type == kTypeDocument || type == kTypeTemplate;
    if (saved) {
        if (!m_autoSaving && native && !copy) {
            // A recovered drawing saved over the file it was reopened from
            // keeps that file: it is the user's drawing now.
            if (HasRecoveryFilePath(target)) {
                // Must come before DiscardRecoveryCopy, so that the path of the file just written
                // is no longer held as a recovery copy.
                m_recoveryFilePath.clear();
            }
            DiscardRecoveryCopy();
            m_recoveredOriginalPath.clear();
        }
        // The document takes its new path only after a successful save. An export or a copy leaves
        // the path, and with it the next plain Save, on the old file.
        if (replace && native && !copy) {
            SetPathName(target, true);
        }
        return true;
    }
    // A file that this save began and could not finish is removed. One that existed before is
    // left, as it may still hold the user's earlier work.
    if (saveAsRoute && native && !existed) {
        QFile::remove(target);
    }
    return false;
}

bool CQK2Doc::DoSave(const QString& path, bool replace) {
    // An empty path leads SaveAs to its dialog with the plain document as target. Otherwise the
    // file keeps its own type: for a template the target is the template filter with vmct.
    unsigned bit = kFilterDocument;
    QString extension;
    GetSaveTarget(path.isEmpty() ? kTypeDocument : FileTool::GetFileType(path), bit, extension);
    return SaveAs(path, replace, bit, extension);
}

bool CQK2Doc::DoFileSave() {
    const QString path = GetPathName();
    const int type = FileTool::GetFileType(path);
    const QFileInfo file(path);
    // Saves in place only for a native file that can be written, was not opened read-only and is
    // not a recovered drawing. A file that has vanished from disk counts as writable and is
    // created again. The other cases go to the dialog.
    if (!path.isEmpty() && IsNativeType(type) && (!file.exists() || file.isWritable()) &&
        GetAccessType() != 1 && !IsRecovered()) {
        // The save would turn an older file into the current format, so the user must agree first.
        // Anything but OK returns false, which also stops a close that asked for the save.
        if (m_storedFileOlder) {
            const QK2FileVersion& version = m_document->GetFileVersion();
            const QString what =
                LoadResString(type == kTypeTemplate ? kIdsTemplateWord : kIdsDocumentWord);
            const QString text = LoadResString(kIdsOlderFileQuestion)
                                     .arg(version.GetMajorVersion())
                                     .arg(version.GetMinorVersion())
                                     .arg(what);
            if (platform::MessageBox::Show(
                    DialogParent(), text, QString(),
                    platform::mb::kOkCancel | platform::mb::kIconInformation) != platform::kIdOk) {
                return false;
            }
        }
        return DoSave(path, true);
    }
    return DoSave(QString(), true);
}

bool CQK2Doc::SaveModified() {
    // The user decides now: a copy kept for a session that did not end goes with the document.
    m_keepRecoveryCopy = false;
    // A recovered drawing is asked about whether or not it was changed since, because its contents
    // may not be in the original file.
    if (!IsRecovered()) {
        return platform::Document::SaveModified();
    }
    const int answer = platform::MessageBox::Show(
        DialogParent(), LoadResString(kIdsRecoveredSaveQuestion).arg(GetTitle()), QString(),
        platform::mb::kYesNoCancel | platform::mb::kIconQuestion);
    // False keeps the document open. Yes passes on the result of the save, so leaving the file
    // dialog also keeps it open, while No returns true and lets it close.
    if (answer == platform::kIdCancel) {
        return false;
    }
    if (answer == platform::kIdYes) {
        return DoFileSave();
    }
    return true;
}

void CQK2Doc::OnCloseDocument() {
    // The command manager lets go first, as it must not go on working with a model that is about
    // to be freed. It is left alone if it serves another document.
    if (App() != nullptr && App()->GetCommandManager() != nullptr &&
        App()->GetCommandManager()->GetDocument() == m_document.get()) {
        App()->GetCommandManager()->SetDocument(nullptr);
    }
    // A program ending without the user's word keeps the copy for the next start.
    const bool keepCopy = m_keepRecoveryCopy;
    // Copied into a local because the members are gone by the time the file is deleted. It stays
    // empty when the copy is to be kept or the drawing was not recovered.
    const QString recoveryCopy = IsRecovered() && !keepCopy ? m_recoveryFilePath : QString();
    if (!keepCopy) {
        DiscardRecoveryCopy();
    }
    // Needs the item and the model alive, since rendering the clipboard's contents draws on them,
    // so it comes before the base class closes the document.
    HandOverClipboard();
    if (CMainFrame* frame = App() != nullptr ? App()->GetMainFrame() : nullptr;
        frame != nullptr && frame->GetComponentBar() != nullptr) {
        frame->GetComponentBar()->RemoveDocument(m_document.get());
    }
    m_document->SetNotifyFunction(nullptr, nullptr);
    // Closes the document's file. It may be the recovery copy itself, and Windows can refuse to
    // delete a file that is still open.
    m_rootStorage.reset();
    platform::Document::OnCloseDocument();
    // Nothing of this object may be touched from here on.
    if (!recoveryCopy.isEmpty() && QFileInfo::exists(recoveryCopy)) {
        QFile::remove(recoveryCopy);
    }
}

// ---- commands

bool CQK2Doc::OnStyleCommand(unsigned id) {
    CommandManager* manager = App() != nullptr ? App()->GetCommandManager() : nullptr;
    // The offset is the kind: 34886 gives 2, the text settings, and Yes starts their command
    // 34633. An offset of 7 or more has no kind, so the answer then starts nothing.
    if (id >= kEmptyStyleIdFirst && id <= kEmptyStyleIdLast) {
        const unsigned kind = id - kEmptyStyleIdFirst;
        if (platform::MessageBox::Question(DialogParent(), LoadResString(kIdsNoStylesQuestion)) ==
                platform::kIdYes &&
            kind < kStyleKindCount && manager != nullptr) {
            manager->StartNestedCommandById(kStyleKinds[kind].settingCommand);
        }
        return true;
    }
    // Quotient and remainder split the id: 34806 is 23 past the first, which gives kind 2 and
    // index 1, the second text style. Ids past the seventh block are taken as handled but do
    // nothing.
    const unsigned kind = (id - kStyleIdFirst) / kStyleIdsPerKind;
    const unsigned index = (id - kStyleIdFirst) % kStyleIdsPerKind;
    if (kind >= kStyleKindCount) {
        return true;
    }
    // The last id of a block is the entry for more styles. It opens the kind's setting command,
    // where the whole list can be reached.
    if (index == kStyleIdsPerKind - 1) {
        if (manager != nullptr) {
            manager->StartNestedCommandById(kStyleKinds[kind].settingCommand);
        }
        return true;
    }
    const FeatureSettingStylesBase* styles =
        m_document->GetFeatureSettingStyles(kStyleKinds[kind].settingKind);
    if (styles == nullptr) {
        return true;
    }
    QStringList names;
    // The names must be asked for with the same arguments as in OnUpdateStyleCommand, or the entry
    // marked and the style applied would not be the same.
    styles->GetSettingStyleNameArray(names, 1);
    // Only the menus send these ids, and they offer existing styles only; a
    // stale one is dropped rather than failing the command routing.
    if (static_cast<qsizetype>(index) >= names.size()) {
        return true;
    }
    const QString& name = names[static_cast<qsizetype>(index)];
    // The model hands its styles out as const. The change is made on a copy and stored through the
    // model, which puts it into the undo history.
    std::unique_ptr<FeatureSettingStylesBase> changed = styles->CopyObject();
    // A result of 0 leaves before the undo operation begins, so a name that is refused adds no
    // empty step to the history.
    if (changed->SetCurrentSettingStyleName(name) == 0) {
        return true;
    }
    // The setting in force and the choice of style change together, so one Undo takes both back.
    m_document->BeginUndoOperation();
    if (const FeatureSettingBase* style = changed->GetCurrentSettingStyle()) {
        m_document->SetFeatureSetting(*style);
    }
    m_document->SetFeatureSettingStyles(*changed);
    m_document->EndUndoOperation();
    return true;
}

void CQK2Doc::OnUpdateStyleCommand(platform::CommandUI& ui) const {
    const unsigned id = ui.GetId();
    ui.Enable(true);
    // The entries that stand for a kind without styles are enabled but have nothing to mark.
    if (id > kStyleIdLast) {
        return;
    }
    const unsigned kind = (id - kStyleIdFirst) / kStyleIdsPerKind;
    const unsigned index = (id - kStyleIdFirst) % kStyleIdsPerKind;
    // The kind is checked before the table is read, as ids past the seventh block would index
    // beyond it. They end up with null and stay unmarked.
    const FeatureSettingStylesBase* styles =
        kind < kStyleKindCount ? m_document->GetFeatureSettingStyles(kStyleKinds[kind].settingKind)
                               : nullptr;
    if (styles == nullptr || styles->GetCurrentSettingStyleName().isEmpty()) {
        return;
    }
    const QString& current = styles->GetCurrentSettingStyleName();
    QStringList names;
    styles->GetSettingStyleNameArray(names, 1);
    if (index == kStyleIdsPerKind - 1) {
        // "More" is marked when the current style is not among the names shown.
        const QStringList shown = names.mid(0, kStylesShown);
        if (!shown.contains(current, Qt::CaseInsensitive)) {
            ui.SetRadio(true);
        }
        return;
    }
    // Names are compared without regard to case, as for the last entry above, so exactly one of
    // the two tests decides where the mark goes.
    if (static_cast<qsizetype>(index) < names.size() &&
        names[static_cast<qsizetype>(index)].compare(current, Qt::CaseInsensitive) == 0) {
        ui.SetRadio(true);
    }
}

bool CQK2Doc::OnCommand(platform::CommandId id) {
    // The order of the tests matters: style ids first, then the file commands, then the route
    // table. False tells the caller that the id is not the document's, so it can be offered
    // elsewhere.
    if (id >= kStyleIdFirst && id <= kEmptyStyleIdLast) {
        return OnStyleCommand(id);
    }
    switch (id) {
        case kIdFileSave:
            // The result is not passed on: true means the command was taken care of, also when the
            // user cancelled the save.
            DoFileSave();
            return true;
        case kIdFileSaveAs:
            DoSave(QString(), true);
            return true;
        case kIdSaveAsTemplate:
            SaveAs(QString(), true, kFilterTemplate, QStringLiteral("vmct"));
            return true;
        case kIdFileClose:
            // OnCloseDocument may delete this object, so after it nothing but a constant is
            // returned.
            if (SaveModified()) {
                OnCloseDocument();
            }
            return true;
        default:
            break;
    }
    const Route route = RouteOf(id);
    if (route == Route::kNone) {
        return false;
    }
    if (route == Route::kDocumentProperties) {
        // Needs no command manager: the properties are the document's alone.
        OnDocumentProperties();
        return true;
    }
    CommandManager* manager = App() != nullptr ? App()->GetCommandManager() : nullptr;
    CMainFrame* frame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    // Without a command manager there is nobody to run the command. Known ids still count as
    // handled, except the OLE ones, which are refused with a manager too.
    if (manager == nullptr) {
        return route != Route::kOleItem;
    }
    switch (route) {
        case Route::kStart:
            manager->StartCommandById(id);
            break;
        case Route::kStartOfToolGroup:
            manager->StartCommandById(id);
            if (frame != nullptr) {
                // The group remembers the command so that its button shows and repeats the tool
                // used last. A group of 0 means the command belongs to none.
                if (const unsigned group = CMainFrame::GetToolGroupOf(id); group != 0) {
                    frame->SetToolGroupCommand(group, id);
                }
                frame->ShowCommandBar(true);
            }
            break;
        case Route::kStartShowBar:
            manager->StartCommandById(id);
            if (frame != nullptr) {
                frame->ShowCommandBar(true);
            }
            break;
        case Route::kNest:
            manager->StartNestedCommandById(id);
            break;
        case Route::kNestBasicShape:
            // The ids 34646 to 34648 all open this one command, so the id that was sent is not
            // passed on.
            manager->StartNestedCommandById(kIdBasicShapeSetting);
            break;
        case Route::kToolGroup: {
            // Runs the command the group remembers by sending its id through this method again, so
            // it gets its own route. Without a frame the value is -1, and anything not above 0 is
            // reported as not handled.
            const int command = frame != nullptr ? frame->GetToolGroupCommand(id) : -1;
            return command > 0 && OnCommand(static_cast<platform::CommandId>(command));
        }
        case Route::kCancelAll:
            manager->CancelAllCommands();
            break;
        case Route::kSelectAll:
            manager->SelectAllFeatures(m_document.get());
            break;
        case Route::kInvertSelection:
            manager->InvertSelection();
            break;
        case Route::kSelectionFilterDialog:
            manager->ShowSelectionFilterDialog();
            break;
        case Route::kShowProperties: {
            std::vector<FeatureLayout> selected;
            m_document->GetSelectionManager()->GetSelectedFeatureList(selected);
            manager->ShowFeatureProperties(selected, true);
            break;
        }
        case Route::kShowLayerTable:
            manager->ShowLayerTable();
            break;
        case Route::kInsertJwFigures:
            // The flag tells the two figure formats apart: true for 33215, JWS, and false for
            // 33201, JWK.
            InsertJwFigures(id == 33215);
            break;
        case Route::kExport:
            // The ids are told apart one by one, and PDF takes what is left. A further export id
            // in the route table therefore needs its own line here, or it would write a PDF.
            OnExport(id == 33208   ? CQK2FileDialog::kFilterDxf
                     : id == 33209 ? CQK2FileDialog::kFilterDwg
                     : id == 33210 ? CQK2FileDialog::kFilterSfc
                     : id == 33211 ? CQK2FileDialog::kFilterP21
                     : id == 33212 ? CQK2FileDialog::kFilterJww
                                   : CQK2FileDialog::kFilterPdf);
            break;
        case Route::kNotAvailable:
            ShowNotAvailable();
            break;
        case Route::kDocumentProperties:
            // Handled before the switch; the case stands here so that the switch names every
            // route.
            break;
        case Route::kOpenObject:
            if (const RecordId object = manager->GetSelectedEmbeddedObject(); object != kNoRecord) {
                manager->OpenEmbeddedObject(object);
            }
            break;
        case Route::kOleItem:
            return false;
        case Route::kNone:
            return false;
    }
    return true;
}

bool CQK2Doc::OnUpdateCommand(platform::CommandUI& ui) {
    // Works in two steps: the route gives the general state, then the switch on the id refines it
    // for single commands. The second must follow the first, because it overrides Enable. The
    // return values match those of OnCommand for an unknown id.
    const unsigned id = ui.GetId();
    if (id >= kStyleIdFirst && id <= kEmptyStyleIdLast) {
        OnUpdateStyleCommand(ui);
        return true;
    }
    if (id == kIdFileSave || id == kIdFileSaveAs || id == kIdSaveAsTemplate || id == kIdFileClose) {
        ui.Enable(true);
        return true;
    }
    const Route route = RouteOf(id);
    if (route == Route::kNone) {
        return false;
    }
    const CommandManager* manager = App() != nullptr ? App()->GetCommandManager() : nullptr;
    const CMainFrame* frame = App() != nullptr ? App()->GetMainFrame() : nullptr;
    // A command without a handler is shown disabled, never enabled and silent.
    const bool registered =
        manager != nullptr && !CommandManager::GetCommandIdentifier(id).isEmpty();
    switch (route) {
        case Route::kStart:
        case Route::kStartOfToolGroup:
        case Route::kStartShowBar:
        case Route::kNest:
            ui.Enable(registered);
            break;
        case Route::kNestBasicShape:
            ui.Enable(manager != nullptr);
            break;
        case Route::kToolGroup: {
            const int command = frame != nullptr ? frame->GetToolGroupCommand(id) : -1;
            // The remembered command is asked for its state through a temporary object, so its
            // check marks and picture do not land on the group's button. The max keeps -1 from
            // turning into a large unsigned id.
            platform::CommandUI shown(static_cast<platform::CommandId>(std::max(command, 0)));
            ui.Enable(command > 0 && OnUpdateCommand(shown) && shown.IsEnabled());
            break;
        }
        case Route::kCancelAll:
            ui.Enable(manager != nullptr);
            // This entry is the selection tool: it shows as pressed when no command is active, and
            // its picture follows the current pick mode.
            ui.SetCheck(manager != nullptr && manager->GetActiveCommand() != nullptr ? 0 : 1);
            if (manager != nullptr) {
                ui.SetImage(PickModeImage(manager->GetPickMode()));
            }
            break;
        case Route::kSelectAll:
        case Route::kInvertSelection:
            ui.Enable(manager != nullptr && manager->CanSelectAllFeatures());
            break;
        case Route::kSelectionFilterDialog:
            ui.Enable(manager != nullptr && manager->CanShowSelectionFilterDialog());
            break;
        case Route::kShowProperties:
        case Route::kShowLayerTable:
            ui.Enable(manager != nullptr);
            break;
        case Route::kExport:
        case Route::kInsertJwFigures:
        case Route::kNotAvailable:
        case Route::kDocumentProperties:
            ui.Enable(true);
            break;
        case Route::kOpenObject:
            // Uses the same test as OnCommand, so the entry is available just when there is an
            // object to open.
            ui.Enable(manager != nullptr && manager->GetSelectedEmbeddedObject() != kNoRecord);
            break;
        case Route::kOleItem:
        case Route::kNone:
            ui.Enable(false);
            break;
    }
    switch (id) {
        case kIdEditUndo:
            // A registered handler is not enough here: the history must also have a step to take
            // back, or for Redo one to repeat.
            ui.Enable(registered && m_document->CanUndo());
            break;
        case kIdEditRedo:
            ui.Enable(registered && m_document->CanRedo());
            break;
        case kIdPaste:
        case kIdPasteSpecial:
            // The clipboard is looked at on each update, so the entry follows what other programs
            // put there.
            ui.Enable(registered &&
                      platform::ClipboardFormats::CanPaste(QApplication::clipboard()->mimeData()));
            break;
        case kIdDeleteActiveDrawing: {
            // Looks at the drawing in the manager's current view. Only a part drawing can be
            // deleted, so the entry is disabled on a paper sheet and when there is no view.
            const Draw2dView* view = manager != nullptr ? manager->GetView() : nullptr;
            const DrawingFeatureBase* drawing =
                view != nullptr ? view->GetDrawingFeature() : nullptr;
            ui.Enable(registered && drawing != nullptr &&
                      drawing->GetDrawingType() == kDrawingPart);
            break;
        }
        case kIdShowGrid:
            // The mark shows the grid of the active drawing. With no active drawing the check
            // state is left as it was.
            if (const DrawingFeatureBase* active = m_document->GetActiveDrawingFeature()) {
                const GridSetting* grid = active->GetGridSetting();
                ui.SetCheck(grid != nullptr && grid->IsShowGrid() != 0 ? 1 : 0);
            }
            break;
        case kIdSelectionFilterMode:
            // This sets the check mark alone; whether the entry is enabled was settled by its
            // route above.
            ui.SetCheck(m_document->GetSelectionFilterMode() == 1 ? 1 : 0);
            break;
        default:
            break;
    }
    return true;
}
