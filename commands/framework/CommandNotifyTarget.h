#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/FeatureLayout.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ColorFeatureTable;
class DimensionSetting;
class Draw2dDocument;
class GridSetting;
class Draw2dViewHost;
class DrawingFeatureBase;
class FeatureAttribute;
class ImageSetting;
class OleObjectSetting;
class QImage;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class PartDrawingLayout;
class SelectionFilter;
class ShapeHatchPattern;
class UpdatedDocumentInfo;
namespace platform {
class MenuDescription;
}

namespace QK2Command {

class ClipboardDocument;
struct FeatureSettingEdit;
class ParameterHistory;
class ParameterItemBase;
struct MeasureResult;

// What the command manager tells the main frame: the idle prompt after a
// command starts or ends, and that another document became active (the
// frame hands the record to its panels and toolbar pickers).
class CommandNotifyTarget {
public:
    // The frame's set-message-string message (0x0362).
    static constexpr unsigned kSetMessageString = 0x0362;
    // The notification code of a document switch.
    static constexpr unsigned kDocumentSwitchCode = 32868;
    // The framework's idle prompt text.
    static constexpr unsigned kIdleMessageId = 57345;

    virtual ~CommandNotifyTarget() = default;

    virtual void SetMessageString(unsigned stringId) = 0;
    // info lives only for the call.
    virtual void OnDocumentSwitched(UpdatedDocumentInfo& info) = 0;
    // The overview panel follows a zoom or pan.
    virtual void InvalidateSkyView() {}
    // Esc with nothing pending shows the command bar.
    virtual int ShowCommandBar(bool show) = 0;
    // The layer table of the window in front; 0 when there is none.
    virtual int ShowLayerTable() { return 0; }
    // The features' properties in the property bar, and the bar shown when
    // asked; 0 when there is no bar.
    virtual int ShowFeatureProperties(const std::vector<FeatureLayout>& /*features*/,
                                      bool /*show*/) {
        return 0;
    }

    // ---- services
    // An information text in the status bar for milliseconds; 0 when there
    // is no status bar.
    virtual int ShowStatusInformation(const QString& /*text*/, int /*milliseconds*/) { return 0; }
    // The drawing-table tab of the window in front; 0 when there is none.
    virtual int ShowDrawingTable() { return 0; }
    // The attribute dialog in mode 0 (features' sets), 1 (a component
    // definition's list; prompt is its "ask on placing" check) or 2 (placed
    // components' values, names fixed); the sets are keyed as the mode says
    // and edited in place. 1 when the user confirmed.
    virtual int RunAttributeDialog(int /*mode*/, Draw2dDocument* /*document*/,
                                   std::map<std::int32_t, FeatureAttribute>& /*sets*/,
                                   int& /*prompt*/) {
        return 0;
    }
    // ---- the component panel
    virtual bool IsComponentBarVisible() const { return false; }
    // 0 when there is no panel.
    virtual int ShowComponentBar(bool /*show*/) { return 0; }
    // The panel shows the components of document with definition id
    // selected; 0 when there is no panel.
    virtual int SelectComponentInBar(Draw2dDocument* /*document*/, RecordId /*defineId*/) {
        return 0;
    }
    // The tab of the drawing becomes the active one (a part drawing or
    // component editor without a tab gets one); 0 when that is not possible.
    virtual int ActivateDrawingTab(DrawingFeatureBase* /*drawing*/) { return 0; }
    // The view type of the active tab of the window in front when that
    // window shows document (a ViewType value); -1 without such a window or
    // without an active tab.
    virtual int GetActiveViewType(const Draw2dDocument* /*document*/) const { return -1; }
    // The drawing of that window's active tab when the tab is a drawing
    // view; null otherwise.
    virtual DrawingFeatureBase* GetActiveViewDrawing(const Draw2dDocument* /*document*/) const {
        return nullptr;
    }
    // A drawing just added to document: selected in the drawing panel and
    // its properties in the property bar, which comes up. 0 without a frame.
    virtual int ShowNewDrawing(Draw2dDocument* /*document*/, DrawingFeatureBase* /*drawing*/) {
        return 0;
    }
    // A part layout just placed or changed: selected in the drawing panel
    // and its properties (drawing and layout) in the property bar, which
    // comes up. 0 without a frame.
    virtual int ShowNewPartLayout(Draw2dDocument* /*document*/, DrawingFeatureBase* /*drawing*/,
                                  const PartDrawingLayout* /*layout*/) {
        return 0;
    }
    // Whether the window under the screen point is the view window of host.
    virtual bool IsViewHostAtScreenPoint(const Draw2dViewHost* /*host*/,
                                         const QPoint& /*screen*/) const {
        return false;
    }
    // The property bar mirrors the selection of the bound document: it drops
    // the properties of unselected records and shows those of newly selected
    // features (after the ones shown when append). Without a bar both answer
    // 0; SetFeatureProperties also answers 0 when the bar refuses them.
    virtual bool HasPropertyBar() const { return false; }
    virtual int RemoveFeatureProperties(const std::vector<RecordId>& /*ids*/) { return 0; }
    virtual int SetFeatureProperties(const std::vector<FeatureLayout>& /*features*/,
                                     bool /*append*/) {
        return 0;
    }
    // The status bar's progress display. Every call answers 0 when there is
    // no frame to show it. kind 0 is a bar from low to high, 1 and 2 a busy
    // animation; cancelPane offers a cancel button (and lets Esc cancel).
    // A second begin while a display is shown is ignored.
    virtual int ShowProgress(bool /*begin*/, int /*kind*/, bool /*cancelPane*/, int /*low*/,
                             int /*high*/, bool /*infinite*/, bool /*busyCursor*/) {
        return 0;
    }
    virtual int SetProgressText(const QString& /*text*/) { return 0; }
    // 0 once the user asked to cancel (as without a frame), else 1.
    virtual int SetProgressRange(int /*low*/, int /*high*/) { return 0; }
    virtual int SetProgressPos(int /*position*/) { return 0; }
    // -1 when no bar is shown.
    virtual int GetProgressPos() const { return -1; }
    // Serves timers and the cancel button inside a long operation; Esc asks
    // to cancel, other pointer input is dropped.
    virtual int PumpProgressMessages() { return 0; }
    virtual int IsProgressCancelled() const { return 0; }
    // The callback a long operation of the core or its libraries (the
    // region search) reports to, so that the status bar shows its progress
    // and Esc cancels it, with the user data to hand over; null when there
    // is no frame to show it.
    virtual NotifyProgressFunction GetNotifyProgressFunction(void*& userData) {
        userData = nullptr;
        return nullptr;
    }

    // ---- idle selection
    // The command id runs after the current input has been handled (a
    // queued command message to the frame); 0 when nothing can run it.
    virtual int PostCommand(unsigned /*commandId*/) { return 0; }
    // The selection filter sheet over the frame, modal, listing what the
    // document holds; on confirmation the sheet's choices are written into
    // filter. The answer is platform::kIdOk or kIdCancel; 0 without a frame.
    virtual int RunSelectionFilterSheet(const QString& /*title*/, Draw2dDocument* /*document*/,
                                        SelectionFilter& /*filter*/) {
        return 0;
    }
    // The selection filter command's sheet over the frame, modal, loaded with
    // filter (its on/off switch included) and listing what document holds;
    // after OK filter holds the sheet's choices. platform::kIdOk or
    // kIdCancel; 0 without a frame.
    virtual int RunSelectionFilterEditSheet(Draw2dDocument* /*document*/,
                                            SelectionFilter& /*filter*/) {
        return 0;
    }
    // The options dialog over the frame, modal, on the program's options,
    // opened on startPage (0: the page shown last); the options confirmed
    // take effect at once. platform::kIdOk or kIdCancel; 0 without a frame.
    virtual int RunOptionsDialog(int /*startPage*/) { return 0; }
    // The add-in manager over the frame, modal; its answer, 0 without a
    // frame.
    virtual int RunAddInManagerDialog() { return 0; }
    // The kind of objects the property bar shows (0 none, 1 shape features,
    // 2 a layer, 3 a drawing), and its rows dropped when they show shape
    // features (1 then).
    virtual int GetPropertyBarShownKind() const { return 0; }
    virtual int ClearFeatureProperties() { return 0; }
    // The label and property id of the property bar's selected row; false
    // without a bar or a selected row.
    virtual bool GetPropertyBarSelection(QString& /*label*/, std::uint16_t& /*id*/) const {
        return false;
    }
    // A value for the property bar's targets that have its id (the item's
    // id), applied as one undo step; 0 without a bar.
    virtual int SetPropertyBarValue(const ParameterItemBase& /*item*/) { return 0; }
    // Shows (or hides) the property bar; 0 without one.
    virtual int ShowPropertyBar(bool /*show*/) { return 0; }

    // ---- the text edit dialog
    // The program's text dialog over the frame, modal, starting with text
    // and offering the recent texts of history (not owned; null offers
    // none); allowEmpty lets OK take an empty text. After OK the dialog's
    // text is in text. platform::kIdOk or kIdCancel; 0 without a frame.
    virtual int RunTextEditDialog(QString& /*text*/, ParameterHistory* /*history*/,
                                  bool /*allowEmpty*/) {
        return 0;
    }
    // The tolerance dialog over the frame, modal, composing a frame of
    // document from text; option is handed to the dialog for its caller.
    // After OK the frame text is in text. platform::kIdOk or kIdCancel; 0
    // without a frame.
    virtual int RunToleranceEditDialog(QString& /*text*/, Draw2dDocument* /*document*/,
                                       const DimensionSetting* /*option*/) {
        return 0;
    }

    // ---- the file dialog
    // The program's open-file dialog over the frame, modal, listing the
    // types of filterBits (the file dialog's type bits, the first of them
    // preselected) under title, one file to choose. After OK its path is in
    // path. platform::kIdOk or kIdCancel; 0 without a frame.
    virtual int RunOpenFileDialog(std::uint32_t /*filterBits*/, const QString& /*title*/,
                                  QString& /*path*/) {
        return 0;
    }

    // ---- the image colour dialog
    // Contrast and brightness (unset values allowed: mixed among images)
    // over a preview of picture, modal over the frame; after OK the
    // dialog's values are in setting. platform::kIdOk or kIdCancel; 0
    // without a frame.
    virtual int RunImageColorSettingDialog(ImageSetting& /*setting*/, const QImage& /*picture*/) {
        return 0;
    }
    // The embedded-object setting dialog with the document's colour table
    // (unset values allowed: mixed among objects), modal over the frame;
    // after OK the dialog's values are in setting. platform::kIdOk or
    // kIdCancel; 0 without a frame.
    virtual int RunOleObjectSettingDialog(OleObjectSetting& /*setting*/,
                                          const Draw2dDocument* /*document*/,
                                          RecordId /*layerId*/) {
        return 0;
    }

    // ---- the table dialogs
    // The colour, line type and line width table dialogs over the frame,
    // modal, each editing the table it is given, which holds the result
    // after OK. The line type dialog also edits whether line pitches follow
    // the line width and the standard width they follow, and asks document
    // whether a line type is in use. platform::kIdOk or kIdCancel; 0
    // without a frame.
    virtual int RunColorSettingDialog(ColorFeatureTable& /*table*/) { return 0; }
    virtual int RunLineTypeSettingDialog(LineTypeFeatureTable& /*table*/,
                                         const Draw2dDocument* /*document*/, int& /*pitchMode*/,
                                         double& /*standardLineWidth*/) {
        return 0;
    }
    virtual int RunLineWidthSettingDialog(LineWidthFeatureTable& /*table*/) { return 0; }
    // The hatch pattern table of document over the frame, modal, changing
    // the document's patterns at once, with initialPatternId selected (-1:
    // the first). platform::kIdOk, kIdCancel or 100 (go on to the hatch
    // setting); commandToPost is the command to run after it (a pattern
    // from shapes) or 0. Shape patterns are confirmed in their own dialog:
    // RunShapeHatchPatternDialog edits pattern's name, spacings and angles,
    // a name in otherNames taken once the user agrees. 0 without a frame.
    virtual int RunHatchPatternTableDialog(Draw2dDocument* /*document*/,
                                           RecordId /*initialPatternId*/,
                                           unsigned& /*commandToPost*/) {
        return 0;
    }
    virtual int RunShapeHatchPatternDialog(Draw2dDocument* /*document*/,
                                           ShapeHatchPattern& /*pattern*/,
                                           const QStringList& /*otherNames*/) {
        return 0;
    }

    // ---- the draw and grid setting dialogs
    // What the draw setting dialog edits; a mode of -1 is no selection.
    struct DrawSettingValues {
        int paperLinePitchDisplayMode = -1;
        int paperLineWidthDisplayMode = -1;
        int partLinePitchDisplayMode = -1;
        int partLineWidthDisplayMode = -1;
        int lineCapMode = -1;
        int lineJoinMode = -1;
        int lengthUnitFormat = 0;
        int distPrecision = 0;
        int angleUnitFormat = 0;
        int anglePrecision = 0;
    };
    // The draw setting dialog over the frame, modal, on values, which hold
    // the result after OK. platform::kIdOk or kIdCancel; 0 without a frame.
    virtual int RunDrawSettingDialog(DrawSettingValues& /*values*/) { return 0; }
    // The answers of the grid setting dialog besides OK and Cancel: the user
    // asks to pick the origin or the range in the view.
    static constexpr int kGridDialogPickOrigin = 100;
    static constexpr int kGridDialogPickRange = 101;
    // The grid setting dialog over the frame, modal, on setting, its caption
    // naming the drawing and its colours offered from table. After OK or a
    // pick answer setting holds the dialog's values. platform::kIdOk,
    // kIdCancel or a pick answer; 0 without a frame.
    virtual int RunGridSettingDialog(GridSetting& /*setting*/, const QString& /*drawingName*/,
                                     const ColorFeatureTable* /*table*/) {
        return 0;
    }
    // ---- the feature-setting dialog
    // The dialog over the frame, modal, on document's tables and current
    // layer, editing edit (which holds the result after OK).
    // platform::kIdOk, kIdCancel or 100 (OK, then the hatch patterns); 0
    // without a frame.
    virtual int RunFeatureSettingDialog(Draw2dDocument* /*document*/,
                                        FeatureSettingEdit& /*edit*/) {
        return 0;
    }
    // The page kind the feature-setting dialog last closed on (0 none).
    virtual int GetLastSettingPageKind() const { return 0; }

    // ---- the measure result dialog
    // The values of one measurement in the modal measure result dialog over
    // the frame, where the user chooses their precision and copies them.
    // The dialog's answer; 0 without a frame.
    virtual int RunMeasureResultDialog(const MeasureResult& /*result*/) { return 0; }

    // ---- the clipboard
    // One tab of a document window: its view type (a ViewType value) and the
    // drawing it shows (null for the tables).
    struct ViewTab {
        int viewType = -1;
        DrawingFeatureBase* drawing = nullptr;
    };
    // The tabs, in order, of the window in front when it shows document, and
    // the index of the active one (-1 none); false without such a window.
    virtual bool GetViewTabs(const Draw2dDocument* /*document*/, std::vector<ViewTab>& /*tabs*/,
                             int& /*active*/) const {
        return false;
    }
    // The copied features' document becomes the clipboard document of source,
    // the document they were copied from (closing the one it held before),
    // with the base point of the copy, and goes onto the system clipboard,
    // which renders its formats when a program asks for them. 0 when source
    // is no open document of the program.
    virtual int SetClipboardDocument(Draw2dDocument* /*source*/,
                                     std::unique_ptr<ClipboardDocument> /*document*/,
                                     const TqGePnt2d& /*basePoint*/) {
        return 0;
    }
    // Paste Special over the frame, modal: the formats offered, each with
    // its name and the text that tells what pasting it gives; chosen starts
    // at the entry to select and takes the one the user confirmed.
    // platform::kIdOk or kIdCancel; 0 without a frame.
    struct PasteFormat {
        QString name;
        QString result;
    };
    virtual int RunPasteSpecialDialog(const std::vector<PasteFormat>& /*formats*/,
                                      int& /*chosen*/) {
        return 0;
    }

    // ---- context menus
    // Shows the menu as a popup at the screen point over window (the view
    // the request came from) and routes the chosen entry's command id as the
    // menu bar's are routed. When alignItem is a position in the menu, the
    // popup moves up so that this item lies under the cursor. The chosen id;
    // 0 when the menu was dismissed or there is no frame.
    virtual unsigned ShowPopupMenu(const platform::MenuDescription& /*menu*/,
                                   Draw2dViewHost* /*window*/, const QPoint& /*screen*/,
                                   int /*alignItem*/) {
        return 0;
    }
};

}  // namespace QK2Command
