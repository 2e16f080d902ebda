#include "app/CQK2Doc.h"

#include "app/CJwkImportSettingDialog.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2TabView.h"
#include "app/CTqExportMessageBox.h"
#include "app/ConverterLibrary.h"
#include "app/FileOpener.h"
#include "commands/framework/CommandManager.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/jw/JWConvert.h"
#include "core/converters/jw/JWSetting.h"
#include "core/converters/pdf/PdfConvert.h"
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/tools/FileTool.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <vector>

namespace {

constexpr unsigned kIdsInsertJwsTitle = 10069;
constexpr unsigned kIdsInsertJwkTitle = 10070;
constexpr unsigned kIdsExportTitle = 10066;
constexpr unsigned kIdsNotWritable = 10068;
constexpr unsigned kIdsReadFailed = 10071;
constexpr unsigned kIdsActiveDrawingOnly = 10073;
constexpr unsigned kIdsImageReadOnly = 10074;
constexpr unsigned kIdsImageExists = 10075;
constexpr unsigned kIdsWriteCancelled = 10076;
constexpr unsigned kIdsWriteFailed = 10077;
constexpr unsigned kIdsExportedLine = 10078;
constexpr unsigned kIdsNotOnAPaper = 10079;
constexpr unsigned kIdsTifExists = 10080;
constexpr unsigned kIdsTifRefused = 10081;
constexpr unsigned kIdsReadCancelled = 10085;
constexpr unsigned kIdsImported = 10086;
constexpr unsigned kIdsImportedWithoutParts = 52905;
constexpr unsigned kIdsSxfReadFailed = 10087;
constexpr unsigned kIdsNotReadable = 11567;
constexpr unsigned kIdsNoConverter = 12780;
constexpr unsigned kIdsNoPdfConverter = 12781;
constexpr unsigned kIdsNoSxfConverter = 52600;
constexpr unsigned kIdsNotJwcad = 10088;
constexpr unsigned kIdsNoJwConverter = 52500;
constexpr unsigned kIdsJwKindNotReadable = 52501;
constexpr unsigned kIdsPdfNotWritable = 11430;
constexpr unsigned kIdsOpenTheFile = 11552;
constexpr unsigned kIdsProgramName = 57344;
// The head of the damage report a native file gives, and its DXF lines.
constexpr unsigned kIdsDxfDamagedParts = 49135;
constexpr unsigned kIdsDxfSkippedEntities = 50300;
constexpr unsigned kIdsDxfSkippedData = 50301;
constexpr unsigned kIdsDxfInsertsCut = 50850;
constexpr unsigned kIdsSxfSkippedHead = 52601;
constexpr unsigned kIdsSxfSkippedKind = 52602;
constexpr unsigned kIdsSxfSkippedShapeless = 52603;
constexpr unsigned kIdsSxfSkippedOtherKinds = 52604;
constexpr unsigned kIdsSxfConvertedHead = 52650;
constexpr unsigned kIdsSxfConvertedClothoids = 52651;
constexpr unsigned kIdsSxfConvertedSymbols = 52652;
constexpr unsigned kIdsSxfNoFeatureRecords = 52610;
constexpr unsigned kIdsSxfUnwritten = 52653;
constexpr unsigned kIdsSxfErrorLine = 52654;

constexpr int kTypeDxf = 10;
constexpr int kTypeDwg = 11;
constexpr int kTypeSfc = 15;
constexpr int kTypeP21 = 16;
constexpr int kTypeJwc = 12;
constexpr int kTypeJww = 14;
constexpr int kTypePdf = 18;

CQK2App* App() {
    return CQK2App::GetCurrent();
}

CMainFrame* Frame() {
    return App() != nullptr ? App()->GetMainFrame() : nullptr;
}

QWidget* DialogParent() {
    if (CMainFrame* frame = Frame()) {
        return frame;
    }
    return QApplication::activeWindow();
}

// "[name.ext]", the text the settings sheet's title ends with.
QString SheetFileText(const QString& path) {
    const QString name = FileTool::SplitFileName(path, FileTool::kName);
    return name.isEmpty() ? QString() : QLatin1Char('[') + name + QLatin1Char(']');
}

// A converter of a library (made by create) with the frame's progress
// display, or null after telling why with the library's message.
template <typename Converter>
std::unique_ptr<Converter> MakeConverter(std::unique_ptr<Converter> (*create)(QString*),
                                         unsigned missingId) {
    QString why;
    std::unique_ptr<Converter> converter = create(&why);
    if (!converter) {
        platform::MessageBox::Warning(DialogParent(), LoadResString(missingId).arg(why));
        return nullptr;
    }
    if (CMainFrame* frame = Frame()) {
        converter->SetNotifyProgressFunction(&CMainFrame::NotifyProgressCallback, frame);
    }
    return converter;
}

std::unique_ptr<AcadConvert> MakeAcadConvert() {
    return MakeConverter(&ConverterLibrary::CreateAcadConvert, kIdsNoConverter);
}

// Every image file the export is about to write that exists already is the
// user's to give up; false stops the export.
// imagePath(i, path) gives the path of image file i, false when there is none.
bool MayWriteImageFiles(const std::function<bool(int, QString&)>& imagePath, int count) {
    for (int i = 1; i <= count; ++i) {
        QString path;
        if (!imagePath(i, path) || !QFileInfo::exists(path)) {
            continue;
        }
        if (!QFileInfo(path).isWritable()) {
            platform::MessageBox::Error(DialogParent(), LoadResString(kIdsImageReadOnly).arg(path));
            return false;
        }
        if (platform::MessageBox::Question(
                DialogParent(), LoadResString(kIdsImageExists).arg(path)) != platform::kIdYes) {
            return false;
        }
    }
    return true;
}

// The box a person closes, naming the written file; a second label adds the
// second button. The button that closed it.
// A note adds a line below.
int ShowExportResult(const QString& path, const QString& secondLabel = QString(),
                     const QString& note = QString()) {
    const QString name = FileTool::SplitFileName(path, FileTool::kName);
    CTqExportMessageBox box(DialogParent());
    box.SetMessageText(name + QLatin1Char('\n') + LoadResString(kIdsExportedLine) +
                       (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
    box.SetCaption(LoadResString(kIdsProgramName));
    box.SetFileName(name);
    box.SetSecondLabel(secondLabel);
    return box.DoModal();
}

}  // namespace

void CQK2Doc::ShowImportedStatus() {
    // A file read with parts left out is no clean import: the report of
    // what was left out follows when the drawing shows.
    if (CMainFrame* frame = Frame()) {
        frame->SetStatusInformation(
            LoadResString(m_loadMessage.isEmpty() ? kIdsImported : kIdsImportedWithoutParts), 3000);
    }
}

bool CQK2Doc::ImportDxfDwg(const QString& path) {
    CQK2App* app = App();
    ACadConvSetting* setting = app != nullptr ? app->GetAcadConvSetting() : nullptr;
    if (setting == nullptr) {
        return false;
    }
    setting->InitDxfToTqOptions();
    if (app->GetDxfShowSettingsFlag() != 0 &&
        !app->ShowConverterSettingsDxf(SheetFileText(path), 1, setting)) {
        return false;
    }
    ApplyDocumentDefaults();
    std::unique_ptr<AcadConvert> converter = MakeAcadConvert();
    if (!converter) {
        return false;
    }
    int result = 0;
    {
        const platform::WaitCursor wait;
        result = converter->ReadFile(path, m_document.get(), setting);
    }
    if (result < 0) {
        QString text;
        if (result == AcadConvert::kCancelled) {
            text = LoadResString(kIdsReadCancelled);
        } else if (result == AcadConvert::kNotReadable) {
            text = LoadResString(kIdsNotReadable);
        } else {
            text = LoadResString(kIdsReadFailed).arg(result);
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }

    // The tabs: the papers the file names, in its order, then the part drawings.
    if (m_document->GetDrawingFeatureCount() > 0 && m_viewInfo.IsEmpty()) {
        const QString active = setting->GetActiveDrawingFeatureName();
        QStringList names;
        setting->GetDrawingFeatureNameArray(names);
        std::vector<RecordId> order;
        int activeIndex = 0;
        const auto addEntry = [&](int viewType, const DrawingFeatureBase& drawing) {
            if (drawing.GetDrawingName() == active) {
                activeIndex = m_viewInfo.GetViewInfoCount();
            }
            m_viewInfo.AddViewInfo(viewType, drawing.GetDrawingID());
            order.push_back(drawing.GetDrawingID());
        };
        for (const QString& name : names) {
            const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(name);
            if (drawing != nullptr && drawing->IsPaperFeature()) {
                addEntry(kViewTypePaper, *drawing);
            }
        }
        // Papers the file did not name keep a tab too, after the named ones.
        for (const RecordId id : m_document->GetDrawingOrderList()) {
            const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(id);
            if (drawing != nullptr && drawing->IsPaperFeature() &&
                !names.contains(drawing->GetDrawingName())) {
                addEntry(kViewTypePaper, *drawing);
            }
        }
        for (const RecordId id : m_document->GetDrawingOrderList()) {
            const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(id);
            if (drawing != nullptr && !drawing->IsPaperFeature()) {
                addEntry(kViewTypePartDrawing, *drawing);
            }
        }
        m_viewInfo.AddViewInfo(kViewTypeLayerTable, kNoRecord);
        m_viewInfo.SetCurrentIndex(activeIndex);
        if (!active.isEmpty()) {
            m_document->ActivateDrawingFeature(active, 0);
        }
        m_document->SetDrawingOrderList(order);
    }
    m_document->ClearUndoRedoHistory();
    // What the file's damage cost, shown once the drawing is open.
    QStringList skipped;
    for (const auto& [type, count] : setting->GetSkippedEntities()) {
        skipped << (type.isEmpty() ? LoadResString(kIdsDxfSkippedData).arg(count)
                                   : LoadResString(kIdsDxfSkippedEntities).arg(type).arg(count));
    }
    if (!skipped.isEmpty()) {
        m_loadMessage = LoadResString(kIdsDxfDamagedParts)
                            .arg(FileTool::SplitFileName(path, FileTool::kDisplayName)) +
                        u'\n' + skipped.join(u'\n');
    }
    if (setting->GetCutInsertCount() > 0) {
        const QString cut = LoadResString(kIdsDxfInsertsCut)
                                .arg(FileTool::SplitFileName(path, FileTool::kDisplayName))
                                .arg(setting->GetExpansionLimit())
                                .arg(setting->GetCutInsertCount());
        m_loadMessage =
            m_loadMessage.isEmpty() ? cut : m_loadMessage + QStringLiteral("\n\n") + cut;
    }
    ShowImportedStatus();
    return true;
}

bool CQK2Doc::ImportSxf(const QString& path) {
    CQK2App* app = App();
    SXFSetting* setting = app != nullptr ? app->GetSxfSetting() : nullptr;
    if (setting == nullptr) {
        return false;
    }
    ApplyDocumentDefaults();
    std::unique_ptr<SxfFileConverter> converter =
        MakeConverter(&ConverterLibrary::CreateSxfFileConverter, kIdsNoSxfConverter);
    if (!converter) {
        return false;
    }
    int result = 0;
    QString error;
    {
        const platform::WaitCursor wait;
        result = converter->ReadFile(path, m_document.get(), setting, error);
    }
    if (result < 0) {
        if (result == SxfFileConverter::kNotSxf && error.isEmpty() &&
            FileTool::GetFileType(path) == kTypeP21) {
            // A STEP file of another schema holds no SXF drawing.
            error = LoadResString(kIdsSxfNoFeatureRecords)
                        .arg(FileTool::SplitFileName(path, FileTool::kDisplayName));
        }
        if (setting->GetErrorLine() > 0) {
            // The place in the user's words; the kind is the format's own name.
            error = LoadResString(kIdsSxfErrorLine).arg(setting->GetErrorLine());
            if (!setting->GetErrorKind().isEmpty()) {
                error += QStringLiteral(": ") + setting->GetErrorKind();
            }
        }
        platform::MessageBox::Warning(
            DialogParent(), result == SxfFileConverter::kCancelled
                                ? LoadResString(kIdsReadCancelled)
                                : LoadResString(kIdsSxfReadFailed).arg(result).arg(error));
        return false;
    }
    m_document->ClearUndoRedoHistory();
    // What the file held that the drawing lacks, shown once it is open.
    QStringList skipped;
    for (const SXFSetting::SkippedKind& kind : setting->GetSkippedKinds()) {
        skipped << (kind.name.isEmpty()
                        ? LoadResString(kIdsSxfSkippedOtherKinds).arg(kind.count)
                        : LoadResString(kIdsSxfSkippedKind).arg(kind.name).arg(kind.count));
    }
    if (setting->GetSkippedShapelessCount() > 0) {
        skipped << LoadResString(kIdsSxfSkippedShapeless).arg(setting->GetSkippedShapelessCount());
    }
    const QString fileName = FileTool::SplitFileName(path, FileTool::kDisplayName);
    if (!skipped.isEmpty()) {
        m_loadMessage =
            LoadResString(kIdsSxfSkippedHead).arg(fileName) + u'\n' + skipped.join(u'\n');
    }
    // Kinds the drawing has none of, read as the nearest it has.
    QStringList converted;
    for (const SXFSetting::SkippedKind& kind : setting->GetConvertedKinds()) {
        converted << LoadResString(kind.name == QLatin1String("clothoid_feature")
                                       ? kIdsSxfConvertedClothoids
                                       : kIdsSxfConvertedSymbols)
                         .arg(kind.count);
    }
    if (!converted.isEmpty()) {
        m_loadMessage += (m_loadMessage.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                         LoadResString(kIdsSxfConvertedHead).arg(fileName) + u'\n' +
                         converted.join(u'\n');
    }
    ShowImportedStatus();
    return true;
}

bool CQK2Doc::ImportJwcad(const QString& path) {
    const int type = FileTool::GetFileType(path);
    ApplyDocumentDefaults();
    std::unique_ptr<JWConvert> converter =
        MakeConverter(&ConverterLibrary::CreateJWConvert, kIdsNoJwConverter);
    if (!converter) {
        return false;
    }
    int result = 0;
    QString error;
    {
        const platform::WaitCursor wait;
        result = type == kTypeJwc ? converter->ReadJWCFile(path, m_document.get(), 0)
                                  : converter->ReadJWWFile(path, m_document.get(), error, 0);
    }
    if (result < 0) {
        // The library's own text, when it gave one, says most.
        QString text = error;
        if (text.isEmpty()) {
            if (result == JWConvert::kCancelled) {
                text = LoadResString(kIdsReadCancelled);
            } else if (result == JWConvert::kNotJwFile) {
                text = LoadResString(kIdsNotJwcad);
            } else if (result == JWConvert::kNotSupported) {
                text = LoadResString(kIdsJwKindNotReadable);
            } else {
                text = LoadResString(kIdsReadFailed).arg(result);
            }
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    m_document->ClearUndoRedoHistory();
    ShowImportedStatus();
    return true;
}

void CQK2Doc::InsertJwFigures(bool jws) {
    if (App() != nullptr && App()->GetCommandManager() != nullptr) {
        App()->GetCommandManager()->CancelAllCommands();
    }
    const std::uint32_t filter = jws ? CQK2FileDialog::kFilterJws : CQK2FileDialog::kFilterJwk;
    CQK2FileDialog open(true, DialogParent());
    open.SetMultiSelect(true);
    open.SetFilter(filter);
    open.SelectFilter(filter);
    open.LoadTitle(jws ? kIdsInsertJwsTitle : kIdsInsertJwkTitle);
    if (open.DoModal() == 0 || open.GetPathCount() == 0) {
        return;
    }
    CMainFrame* frame = Frame();
    if (frame != nullptr) {
        frame->ShowComponentBar(true);
    }
    const QString folder = FileTool::SplitFileName(open.GetPathName(0), FileTool::kFolder);
    JWSetting setting;
    QStringList names;
    bool askedJwk = false;
    for (int i = 0; i < open.GetPathCount(); ++i) {
        const QString path = open.GetPathName(i);
        const int kind = FileTool::GetFileType(path);
        if (kind != FileTool::kJwkFile && kind != FileTool::kJwsFile) {
            continue;
        }
        names.append(FileTool::SplitFileName(path, FileTool::kName));
        if (kind == FileTool::kJwkFile && !askedJwk) {
            askedJwk = true;
            CJwkImportSettingDialog settings(DialogParent());
            settings.SetDocument(m_document.get());
            if (settings.DoModal() != platform::kIdOk) {
                return;
            }
            setting.TargetLayerID = settings.GetLayerId();
            setting.LayerMode = settings.GetLayerMode() == 1 ? 1 : 0;
            setting.UseReferenceFile = settings.GetUseReference();
            setting.SetJwkReferenceJwcFilePath(settings.GetReferencePath());
        }
    }
    if (names.isEmpty()) {
        return;
    }
    std::unique_ptr<JWConvert> converter =
        MakeConverter(&ConverterLibrary::CreateJWConvert, kIdsNoJwConverter);
    if (!converter) {
        return;
    }
    // The figures come in without progress: a figure file is small.
    converter->SetNotifyProgressFunction(nullptr, nullptr);
    int result = 0;
    {
        // Busy only while reading: the settings dialog wants the normal cursor.
        const platform::WaitCursor wait;
        m_document->BeginUndoOperation(nullptr);
        result = jws ? converter->ReadJWSFile(folder, names, m_document.get(), &setting)
                     : converter->ReadJWKFile(folder, names, m_document.get(), &setting);
        m_document->EndUndoOperation();
    }
    if (result < 0) {
        platform::MessageBox::Warning(DialogParent(),
                                      result == JWConvert::kNotSupported
                                          ? LoadResString(kIdsJwKindNotReadable)
                                          : LoadResString(kIdsReadFailed).arg(result));
        return;
    }
    if (frame != nullptr) {
        frame->ShowCommandBar(true);
    }
}

void CQK2Doc::OnExport(unsigned filterBit) {
    CQK2FileDialog dialog(false, DialogParent());
    dialog.SetFilter(filterBit);
    dialog.LoadTitle(kIdsExportTitle);
    PrepareSaveDialog(dialog, true, filterBit, QString());
    if (dialog.DoModal() != 0 && dialog.GetPathCount() == 1) {
        ExportToFile(dialog.GetPathName(0));
    }
}

bool CQK2Doc::ExportToFile(const QString& path) {
    if (!FileTool::IsWritableFile(path)) {
        platform::MessageBox::Warning(DialogParent(), LoadResString(kIdsNotWritable));
        return false;
    }
    const platform::WaitCursor wait;
    switch (FileTool::GetFileType(path)) {
        case kTypeDxf:
        case kTypeDwg:
            return ExportDxfDwg(path);
        case kTypeSfc:
        case kTypeP21:
            return ExportSxf(path);
        case kTypePdf:
            return ExportPdf(path);
        case kTypeJww:
            return ExportJww(path);
        default:
            platform::MessageBox::NotAvailable(DialogParent());
            return false;
    }
}

bool CQK2Doc::ExportDxfDwg(const QString& path) {
    CQK2App* app = App();
    ACadConvSetting* setting = app != nullptr ? app->GetAcadConvSetting() : nullptr;
    if (setting == nullptr) {
        return false;
    }
    // DWG has no writer on this platform: say so before anything is asked.
    if (FileTool::GetFileType(path) == kTypeDwg) {
        platform::MessageBox::Warning(DialogParent(), LoadResString(kIdsNotReadable));
        return false;
    }
    setting->InitTqToDwgOptions(m_document.get());
    if (app->GetDxfShowSettingsFlag() != 0 &&
        !app->ShowConverterSettingsDxf(SheetFileText(path), 2, setting)) {
        return false;
    }
    std::unique_ptr<AcadConvert> converter = MakeAcadConvert();
    if (!converter) {
        return false;
    }
    if (CQK2TabView* tabs = GetFrontTabView(); tabs != nullptr && tabs->IsInitialised()) {
        tabs->SaveViewInfo(m_viewInfo);
    }
    const int current = m_viewInfo.GetCurrentIndex();
    const bool hasCurrent = current >= 0 && current < m_viewInfo.GetViewInfoCount();
    const int viewType = hasCurrent ? m_viewInfo.GetViewType(current) : -1;
    setting->DrawingID = hasCurrent ? m_viewInfo.GetViewID(current) : kNoRecord;
    if (setting->QKDrawingSaveType == 1 && viewType != kViewTypePaper &&
        viewType != kViewTypePartDrawing) {
        platform::MessageBox::Show(DialogParent(), LoadResString(kIdsActiveDrawingOnly), QString(),
                                   platform::mb::kOk | platform::mb::kIconWarning);
        return false;
    }
    setting->IsDxf = FileTool::GetFileType(path) == kTypeDxf ? 1 : 0;

    QString drawingName;
    if (setting->QKDrawingSaveType == 1) {
        if (const DrawingFeatureBase* active = m_document->GetActiveDrawingFeature()) {
            drawingName = active->GetDrawingName();
        }
    }
    const int images = converter->GetMaxCountConvertableImageFeature(m_document.get(), drawingName);
    const int imageKind = setting->GetImageFileType();
    const auto imagePath = [&converter, &path, imageKind](int index, QString& image) {
        return converter->GetImageFilePath(path, index, imageKind, image);
    };
    if (!MayWriteImageFiles(imagePath, images)) {
        return false;
    }
    const int result = converter->WriteFile(path, m_document.get(), setting);
    if (result < 0) {
        QString text;
        if (result == AcadConvert::kCancelled) {
            text = LoadResString(kIdsWriteCancelled);
        } else if (result == AcadConvert::kNotReadable) {
            text = LoadResString(kIdsNotReadable);
        } else {
            text = LoadResString(kIdsWriteFailed).arg(result);
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    ShowExportResult(path);
    return true;
}

bool CQK2Doc::ChooseExportPaper(RecordId& paper) {
    if (CQK2TabView* tabs = GetFrontTabView(); tabs != nullptr && tabs->IsInitialised()) {
        tabs->SaveViewInfo(m_viewInfo);
    }
    // One paper goes from any tab; of several, the one the current tab shows.
    paper = kNoRecord;
    int papers = 0;
    for (const RecordId id : m_document->GetDrawingOrderList()) {
        const DrawingFeatureBase* drawing = m_document->ChangeDrawingFeature(id);
        if (drawing != nullptr && drawing->IsPaperFeature() && papers++ == 0) {
            paper = id;
        }
    }
    if (papers >= 2) {
        const int current = m_viewInfo.GetCurrentIndex();
        if (current < 0 || current >= m_viewInfo.GetViewInfoCount() ||
            m_viewInfo.GetViewType(current) != kViewTypePaper) {
            platform::MessageBox::Show(DialogParent(), LoadResString(kIdsNotOnAPaper), QString(),
                                       platform::mb::kOk | platform::mb::kIconWarning);
            return false;
        }
        paper = m_viewInfo.GetViewID(current);
    }
    return true;
}

bool CQK2Doc::ExportJww(const QString& path) {
    RecordId paper = kNoRecord;
    if (!ChooseExportPaper(paper)) {
        return false;
    }
    std::unique_ptr<JWConvert> converter =
        MakeConverter(&ConverterLibrary::CreateJWConvert, kIdsNoJwConverter);
    if (!converter) {
        return false;
    }
    converter->PaperID = paper;
    const int images = converter->GetMaxCountConvertableImageFeature(m_document.get(), paper);
    const auto imagePath = [&converter, &path](int index, QString& image) {
        image = converter->CreateImageFilePath(path, index);
        return !image.isEmpty();
    };
    if (!MayWriteImageFiles(imagePath, images)) {
        return false;
    }
    QString error;
    const int result = converter->WriteJWWFile(path, m_document.get(), error);
    if (result < 0) {
        QString text = result == JWConvert::kCancelled ? LoadResString(kIdsWriteCancelled)
                                                       : LoadResString(kIdsWriteFailed).arg(result);
        if (result != JWConvert::kCancelled && !error.isEmpty()) {
            text += QLatin1Char('\n') + error;
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    ShowExportResult(path);
    return true;
}

bool CQK2Doc::ExportSxf(const QString& path) {
    CQK2App* app = App();
    SXFSetting* setting = app != nullptr ? app->GetSxfSetting() : nullptr;
    if (setting == nullptr) {
        return false;
    }
    if (app->GetSxfShowSettingsFlag() != 0 &&
        !app->ShowConverterSettingsSxf(SheetFileText(path), 0, setting)) {
        return false;
    }
    RecordId paper = kNoRecord;
    if (!ChooseExportPaper(paper)) {
        return false;
    }
    setting->PaperID = paper;
    std::unique_ptr<SxfFileConverter> converter =
        MakeConverter(&ConverterLibrary::CreateSxfFileConverter, kIdsNoSxfConverter);
    if (!converter) {
        return false;
    }
    setting->SetTifFilePathName(QString());
    if (converter->IsConvertableImageFeatureInQK(m_document.get(), paper)) {
        const QString tif = FileTool::SplitFileName(path, FileTool::kFolder) +
                            FileTool::SplitFileName(path, FileTool::kTitle) +
                            QStringLiteral(".tif");
        if (QFileInfo::exists(tif) &&
            platform::MessageBox::Question(DialogParent(), LoadResString(kIdsTifExists)) !=
                platform::kIdYes) {
            return false;
        }
        if (!setting->SetTifFilePathName(tif)) {
            platform::MessageBox::Warning(DialogParent(), LoadResString(kIdsTifRefused));
            return false;
        }
    }
    QString error;
    const int result = converter->WriteFile(path, m_document.get(), setting, error);
    if (result < 0) {
        QString text;
        if (result == SxfFileConverter::kCancelled) {
            text = LoadResString(kIdsWriteCancelled);
        } else {
            text = LoadResString(kIdsWriteFailed).arg(result);
            if (!error.isEmpty()) {
                text += QLatin1Char('\n') + error;
            }
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    const int unwritten = setting->GetUnwrittenCount();
    ShowExportResult(path, QString(),
                     unwritten > 0 ? LoadResString(kIdsSxfUnwritten).arg(unwritten) : QString());
    return true;
}

bool CQK2Doc::ExportPdf(const QString& path) {
    RecordId paper = kNoRecord;
    if (!ChooseExportPaper(paper)) {
        return false;
    }
    CQK2App* app = App();
    PdfSetting* setting = app != nullptr ? app->GetPdfSetting() : nullptr;
    if (setting == nullptr) {
        return false;
    }
    if (app->GetPdfShowSettingsFlag() != 0 &&
        !app->ShowConverterSettingsPdf(SheetFileText(path), 0, setting)) {
        return false;
    }
    std::unique_ptr<PdfConvert> converter =
        MakeConverter(&ConverterLibrary::CreatePdfConvert, kIdsNoPdfConverter);
    if (!converter) {
        return false;
    }
    const int result = converter->WriteFile(path, m_document.get(), paper, setting);
    if (result != PdfConvert::kDone) {
        QString text;
        if (result == PdfConvert::kCancelled) {
            text = LoadResString(kIdsWriteCancelled);
        } else {
            text = LoadResString(kIdsWriteFailed).arg(result);
            if (result == PdfConvert::kNotWritable) {
                text += QLatin1Char('\n') + LoadResString(kIdsPdfNotWritable);
            }
        }
        platform::MessageBox::Warning(DialogParent(), text);
        return false;
    }
    const QString open =
        FileOpener::HasProgramFor(path) ? LoadResString(kIdsOpenTheFile) : QString();
    if (ShowExportResult(path, open) == CTqExportMessageBox::kIdSecondButton) {
        FileOpener::Open(path);
    }
    return true;
}
