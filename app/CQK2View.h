#pragma once

#include "app/CQK2BaseView.h"
#include "app/CQK2PageSetupDialog.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/view/Draw2dViewHost.h"
#include "platform/CommandTarget.h"

#include <QPageLayout>

#include <memory>

class CQK2Doc;
class CQK2PreviewView;
class CQK2PrintDialog;
class CommandManager;
class PlotManager;
class PlotSetting;
class QPainter;
class QPrinter;
class QRectF;
class QSizeF;
class QContextMenuEvent;
class QEnterEvent;
class QMouseEvent;
class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class PartDrawingLayout;

// The window of one drawing tab (paper, part drawing or component editor):
// it owns the core view that renders the drawing, paints it and handles the
// view's own zoom input and zoom commands.
class CQK2View : public CQK2BaseView, public Draw2dViewHost, public platform::CommandTarget {
    Q_OBJECT

public:
    // The zoom step of the wheel, the page keys and the zoom commands.
    static constexpr double kZoomFactor = 0.2;

    explicit CQK2View(Draw2dDocument* document, QWidget* parent = nullptr);
    ~CQK2View() override;

    Draw2dView* GetDraw2dView() const { return m_view.get(); }

    // The core view asks this while it draws on the calling thread: 0 gives
    // the drawing up because wheel, drag or navigation input came for the
    // view since the drawing began, 1 goes on.
    static int DrawInterruptCallback(Draw2dView* view);
    // A drawing begins: input from now on interrupts it.
    void BeginInterruptWatch();
    // The status panes of the cursor coordinates (168) and the selection
    // count (169), shown while this view is the command manager's.
    void UpdateStatusPanes() const;
    DrawingFeatureBase* GetDrawingFeature() const;
    PartDrawingLayout* GetActiveLayout() const;

    // Takes the user's display options and zooms to the drawing's start
    // view (at once when the window has a size, else at its first resize).
    // The paper of an embedded document keeps the view its container gives.
    void OnInitialUpdate(bool embedded = false);
    // The start view: the paper for a paper, the layout area for an empty
    // drawing, else everything.
    void ZoomInitial();
    // Whether the view still shows the start view ZoomInitial gave it.
    bool IsStartView() const;

    // Draw2dViewHost
    QSize GetClientSize() const override;
    qreal GetDevicePixelRatio() const override;
    void RequestRepaint(const QRect& clientRect) override;
    bool IsShown() const override;
    void SetCursorShape(int shape) override;
    bool GetCursorClientPoint(QPoint& client) const override;

    // platform::CommandTarget: the view commands.
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // CQK2BaseView
    void OnDocumentUpdated(NotifyInfoBase* info) override;

    // ---- printing, page setup and preview (CQK2ViewPrint.cpp)
    static constexpr platform::CommandId kIdPageSetup = 57605;
    static constexpr platform::CommandId kIdPrint = 57607;
    static constexpr platform::CommandId kIdDirectPrint = 57608;
    static constexpr platform::CommandId kIdPrintPreview = 57609;
    static constexpr platform::CommandId kIdPrintRange = 39562;
    // "No printer", offering a PDF file in its place.
    static constexpr unsigned kIdsNoPrinterExportPdf = 50200;

    // The document's printer and paper, and what plots its sheets; null
    // outside a document.
    PlotDevice* GetPlotDevice() const;
    PlotManager* GetPlotManager() const;
    // The page setup on the device: a result code of CQK2PageSetupDialog.
    // Results that keep the setting store it in the document; preview,
    // print and print range are then posted to the frame.
    int RunPageSetup(PlotDevice* device, bool showPreview, bool showPrint, bool showPrinter,
                     const CQK2PageSetupDialog::ApplyCallback& apply);
    // The print dialog on the device: 1 to print, 2 not to print.
    int RunPrintDialog(CQK2PrintDialog& dialog, PlotDevice* device);
    // Stores the setting in the document and redraws.
    int ApplyPlotSetting(PlotDevice* device, PlotSetting* setting);
    int ApplyPreviewPlotSetting(PlotDevice* device, PlotSetting* setting, CQK2PreviewView* preview);
    void OnPageSetup();
    // Asks with the print dialog, then prints.
    void OnPrintDocument();
    // Prints at once on the document's printer.
    void OnDirectPrint();
    void OnPrintPreview();
    // The device gets a printer and the document's paper; interactive asks
    // with the print dialog. Without a printer the sheet is laid out on a
    // PDF page of the document's paper, for the preview; printing then has
    // nothing to print on. False when there is nothing to lay out on or the
    // user did not go on.
    bool PreparePrinting(bool interactive);
    // Printing without a printer: the user may write the drawing as a PDF
    // file instead. True when there is a printer after all.
    bool CheckPrinterOrOfferPdf();
    // One page on the printer: false when it could not be opened.
    bool PrintPage(QPrinter& printer, int copies = 1);
    // The paper's size in millimetres as the last preparation found it.
    bool GetPaperMillimetres(QSizeF& size) const;
    // The sheet on the paper's rectangle page of the painter.
    void DrawSheet(QPainter& painter, const QRectF& page) const;
    bool IsPreviewing() const { return m_preview != nullptr; }
    CQK2PreviewView* GetPreview() const { return m_preview; }
    void OnEndPrintPreview(CQK2PreviewView* preview);
    // Queued to the main frame, as a menu pick of id.
    void PostFrameCommand(platform::CommandId id);

Q_SIGNALS:
    void commandPosted(unsigned id);

public:
    // The pointer's shape for what the command manager does now, on every
    // move and when something changes under a still pointer: a zoom or pan
    // cursor during a view operation, none while the view draws its own
    // cross-hair, else the shape of the selection handle under the pointer
    // or the arrow.
    void UpdateCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The command manager while this view is the one it works in, else null.
    // The mouse key flags the command manager reads (buttons held, Shift,
    // Ctrl).
    static unsigned MouseKeyFlags(const QMouseEvent& event);
    CommandManager* GetBoundManager() const;

    std::unique_ptr<Draw2dView> m_view;
    // The watcher's count when the current drawing began.
    quint64 m_interruptCount = 0;
    // The command manager's view operation: set, or ended when it is the
    // one set already.
    void ToggleViewCommandMode(int mode);
    // After the right button's release, as the command manager expects it:
    // a view drag with the right button ends there.
    void RequestContextMenu(const QPoint& screen);

    void FitStartView();

    bool m_zoomPending = false;
    bool m_startView = false;
    double m_startScale = 0.0;
    TqGePnt2d m_startCorner;
    bool m_embedded = false;
    // The view-operation cursor shown (CommandManager::kPanCursor or
    // kZoomCursor), 0 for none.
    int m_viewCursor = 0;
    CQK2Doc* GetPrintDocument() const;

    CQK2PreviewView* m_preview = nullptr;
    // The print dialog while printing is prepared (its copies count).
    int m_copies = 1;
    // The paper the last print preparation found, with the printer's
    // unprintable margins.
    QPageLayout m_printPage;
};
