// Printing, page setup and the print preview of the drawing view.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2PreviewView.h"
#include "app/CQK2PrintDialog.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "app/PrinterSupport.h"
#include "commands/framework/CommandManager.h"
#include "core/tqplot/PlotManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/view/Draw2dView.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace {

// The result is null while there is no current application, so each caller tests it before use.
CommandManager* AppCommandManager() {
    CQK2App* app = CQK2App::GetCurrent();
    return app != nullptr ? app->GetCommandManager() : nullptr;
}

void CancelAllCommands() {
    if (CommandManager* manager = AppCommandManager()) {
        manager->CancelAllCommands();
    }
}

CMainFrame* MainFrame() {
    CQK2App* app = CQK2App::GetCurrent();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

}  // namespace

// Answers whether the caller may go on to print. A yes to the question runs the PDF export right
// here, but the result is still false, so OnPrintDocument and OnDirectPrint stop whichever way the
// user answers.
bool CQK2View::CheckPrinterOrOfferPdf() {
    if (printersupport::HasDefaultPrinter()) {
        return true;
    }
    if (platform::MessageBox::Question(this, LoadResString(kIdsNoPrinterExportPdf)) ==
        platform::kIdYes) {
        if (CQK2Doc* doc = GetPrintDocument()) {
            doc->OnExport(CQK2FileDialog::kFilterPdf);
        }
    }
    return false;
}

// Climbs from this widget's parent to the nearest CQK2TabView and takes that one's document. The
// search ends there even when the cast to CQK2Doc fails, so null means no tab view above or a
// document of another class. Nothing is cached, so a view moved to another parent finds its new
// document on the next call.
CQK2Doc* CQK2View::GetPrintDocument() const {
    for (QObject* up = parent(); up != nullptr; up = up->parent()) {
        if (auto* tabs = qobject_cast<CQK2TabView*>(up)) {
            return qobject_cast<CQK2Doc*>(tabs->GetDocument());
        }
    }
    return nullptr;
}

// The pointer leads into the document, which keeps the ownership. What a preparation or page setup
// changes on the device therefore stays for the next print.
PlotDevice* CQK2View::GetPlotDevice() const {
    CQK2Doc* doc = GetPrintDocument();
    return doc != nullptr ? &doc->GetPlotDevice() : nullptr;
}

PlotManager* CQK2View::GetPlotManager() const {
    CQK2Doc* doc = GetPrintDocument();
    return doc != nullptr ? &doc->GetPlotManager() : nullptr;
}

// The signal goes out first and also when there is no main frame; only the queued command depends
// on the frame.
void CQK2View::PostFrameCommand(platform::CommandId id) {
    Q_EMIT commandPosted(id);
    if (CMainFrame* frame = MainFrame()) {
        frame->PostCommand(id);
    }
}

// Gives 1 when the setting was stored and 0 when the document or the setting is missing. The
// device is ignored; it is there because the page setup's callback passes one.
int CQK2View::ApplyPlotSetting(PlotDevice*, PlotSetting* setting) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (document == nullptr || setting == nullptr) {
        return 0;
    }
    document->SetPlotSetting(*setting);
    m_view->UpdateView(0, 0);
    return 1;
}

// Differs from ApplyPlotSetting in what it refreshes: the preview if given, not the drawing view
// beneath it.
int CQK2View::ApplyPreviewPlotSetting(PlotDevice*, PlotSetting* setting, CQK2PreviewView* preview) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (document == nullptr || setting == nullptr) {
        return 0;
    }
    document->SetPlotSetting(*setting);
    if (preview != nullptr) {
        preview->RefreshAfterPageSetup();
    }
    return 1;
}

// Brings the device in line with the document's setting, runs the dialog modally, stores the
// outcome and queues the command the user chose. The raw dialog result is returned so that
// RunPrintDialog can tell a print range pick from the rest.
int CQK2View::RunPageSetup(PlotDevice* device, bool showPreview, bool showPrint, bool showPrinter,
                           const CQK2PageSetupDialog::ApplyCallback& apply) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return CQK2PageSetupDialog::kResultCancel;
    }
    // A device that already has a printer keeps it, so an earlier choice by the user is not
    // replaced by the default.
    if (!device->HasPrinter()) {
        device->CreateDefaultDevice(printersupport::DefaultPrinterName());
    }
    const PlotSetting& stored = *document->GetPlotSetting();
    device->SetPaperSize(stored.GetPaperType());
    device->SetPaperOrientation(stored.GetOrientType() == kPaperOrientLandscape
                                    ? PlotDevice::kLandscape
                                    : PlotDevice::kPortrait);
    CQK2PageSetupDialog dialog(this);
    dialog.SetPlotDevice(device);
    dialog.SetPlotSetting(stored);
    dialog.SetShowPreview(showPreview);
    dialog.SetShowPrint(showPrint);
    dialog.SetShowPrinter(showPrinter);
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    // Only a drawing of type kDrawingPaper offers the range choice; without a drawing it is
    // disabled too.
    dialog.SetRangeRadioEnabled(drawing != nullptr && drawing->GetDrawingType() == kDrawingPaper);
    dialog.SetApplyCallback(apply);
    const int result = dialog.RunModal();
    // Other results, cancel among them, store nothing here. A setting already applied through the
    // callback while the dialog was open is not taken back.
    switch (result) {
        case CQK2PageSetupDialog::kResultOk:
        case CQK2PageSetupDialog::kResultPreview:
        case CQK2PageSetupDialog::kResultPrint:
        case CQK2PageSetupDialog::kResultPrintRange:
            document->SetPlotSetting(dialog.GetPlotSetting());
            break;
        default:
            break;
    }
    // The command is posted after the setting is stored, because PreparePrinting reads the paper
    // from the document.
    if (result == CQK2PageSetupDialog::kResultPreview) {
        PostFrameCommand(kIdPrintPreview);
    } else if (result == CQK2PageSetupDialog::kResultPrint) {
        PostFrameCommand(kIdPrint);
    } else if (result == CQK2PageSetupDialog::kResultPrintRange) {
        PostFrameCommand(kIdPrintRange);
    }
    return result;
}

// Reduces the dialog's results to two: kResultOk means print now, kResultCancel means this job
// goes no further, either because the user gave up or because a posted command takes over.
int CQK2View::RunPrintDialog(CQK2PrintDialog& dialog, PlotDevice* device) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return CQK2PageSetupDialog::kResultCancel;
    }
    // A printer that went away gives way to the default one.
    if (!printersupport::PrinterNames().contains(device->GetPrinterName())) {
        device->SetPrinterName(printersupport::DefaultPrinterName());
    }
    // The dialog works on a copy: a cancelled choice leaves the device.
    PlotDevice choice = *device;
    // The dialog gets the address of a local variable, so each round must hand over its own copy
    // before RunModal.
    dialog.SetPlotDevice(&choice);
    dialog.SetPlotSetting(*document->GetPlotSetting());
    const int result = dialog.RunModal();
    switch (result) {
        // Both cancels return before the copy is written back, so the printer chosen in the dialog
        // is dropped.
        case CQK2PageSetupDialog::kResultCancel:
        case CQK2PageSetupDialog::kResultPrinterChangedCancel:
            return CQK2PageSetupDialog::kResultCancel;
        case CQK2PageSetupDialog::kResultPreview:
            *device = choice;
            // Preview keeps the printer and the setting but answers cancel, so that the caller
            // does not print as well.
            document->SetPlotSetting(dialog.GetPlotSetting());
            PostFrameCommand(kIdPrintPreview);
            return CQK2PageSetupDialog::kResultCancel;
        case CQK2PageSetupDialog::kResultPageSetup: {
            *device = choice;
            document->SetPlotSetting(dialog.GetPlotSetting());
            const int setup = RunPageSetup(
                device, false, false, false,
                [this](PlotDevice* d, PlotSetting* s) { return ApplyPlotSetting(d, s); });
            // The page setup has already posted the print range command, so the print dialog must
            // not come back.
            if (setup == CQK2PageSetupDialog::kResultPrintRange) {
                return CQK2PageSetupDialog::kResultCancel;
            }
            // After any other outcome, a cancelled page setup included, the same dialog opens
            // again and reads the stored setting afresh.
            return RunPrintDialog(dialog, device);
        }
        default:
            // Printing keeps the stored setting; the printer choice stays.
            *device = choice;
            m_copies = dialog.GetCopies();
            return CQK2PageSetupDialog::kResultOk;
    }
}

// Must succeed before DrawSheet or GetPaperMillimetres can work, since it fills m_printPage. The
// order matters: printer and paper first, then the dialog, which may change the printer, and the
// page layout last, from the device as finally chosen.
bool CQK2View::PreparePrinting(bool interactive) {
    PlotDevice* device = GetPlotDevice();
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return false;
    }
    if (!device->HasPrinter()) {
        device->CreateDefaultDevice(printersupport::DefaultPrinterName());
    }
    const PlotSetting& stored = *document->GetPlotSetting();
    device->SetPaperSize(stored.GetPaperType());
    device->SetPaperOrientation(stored.GetOrientType() == kPaperOrientLandscape
                                    ? PlotDevice::kLandscape
                                    : PlotDevice::kPortrait);
    // Reset on each run, so that a count from an earlier job does not carry over; only an accepted
    // print dialog raises it.
    m_copies = 1;
    if (interactive) {
        CQK2PrintDialog dialog(this);
        if (RunPrintDialog(dialog, device) != CQK2PageSetupDialog::kResultOk) {
            return false;
        }
    }
    // Tested again because neither the default device nor the dialog is certain to have supplied a
    // printer.
    if (!device->HasPrinter()) {
        // No printer to print on, but a drafter previews before choosing
        // where the drawing goes: the whole sheet, as a PDF page has it.
        if (interactive) {
            return false;
        }
        m_printPage = device->GetPageLayout();
        return m_printPage.isValid();
    }
    // The preview shows the paper as this printer prints it.
    m_printPage = printersupport::PrinterPageLayout(*device);
    return m_printPage.isValid();
}

// False, with size untouched, until a preparation has left a valid layout. The full sheet is
// measured, margins included: A4 portrait gives 210 by 297.
bool CQK2View::GetPaperMillimetres(QSizeF& size) const {
    if (!m_printPage.isValid()) {
        return false;
    }
    size = m_printPage.fullRect(QPageLayout::Millimeter).size();
    return true;
}

void CQK2View::DrawSheet(QPainter& painter, const QRectF& page) const {
    const Draw2dDocument* document = m_view->GetDrawDocument();
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    QSizeF paper;
    // An empty page or paper leaves nothing to draw and would make the scale below zero or a
    // division by zero.
    if (document == nullptr || drawing == nullptr || page.isEmpty() ||
        !GetPaperMillimetres(paper) || paper.isEmpty()) {
        return;
    }
    // The plot draws in millimetres of the paper from its top-left corner.
    painter.save();
    // Moving before scaling keeps the corner in the painter's own units. For A4 portrait shown on
    // a page of 420 by 594, both factors are 2, so a point 10 mm from the left edge lands 20 units
    // from the page's left.
    painter.translate(page.topLeft());
    painter.scale(page.width() / paper.width(), page.height() / paper.height());
    if (PlotManager* plot = GetPlotManager()) {
        plot->SetGraphicsMode(m_view->GetGraphicsMode());
        plot->PlotOut(*document, drawing->GetDrawingID(), painter, m_printPage);
    }
    painter.restore();
}

// True only when the plot ran to its end with result 1; a cancelled plot gives false just as a
// printer that would not open.
bool CQK2View::PrintPage(QPrinter& printer, int copies) {
    const PlotDevice* device = GetPlotDevice();
    const Draw2dDocument* document = m_view->GetDrawDocument();
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    if (device == nullptr || document == nullptr || drawing == nullptr) {
        return false;
    }
    // The printer is set up before the painter begins on it, because beginning starts the job with
    // the settings it has then.
    printersupport::ConfigurePrinter(printer, *device);
    printer.setCopyCount(copies);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        return false;
    }
    // Every job is one page: the sheet. Esc in the status bar's progress
    // abandons a long one.
    PlotManager* plot = GetPlotManager();
    if (plot == nullptr) {
        return false;
    }
    plot->SetGraphicsMode(m_view->GetGraphicsMode());
    if (CMainFrame* frame = MainFrame()) {
        plot->SetNotifyProgressFunction(&CMainFrame::NotifyProgressCallback, frame);
    }
    const int result = plot->PlotOut(*document, drawing->GetDrawingID(), painter, printer);
    // The plot manager belongs to the document and outlives this job, so the callback and its
    // frame pointer are removed again.
    plot->SetNotifyProgressFunction(nullptr, nullptr);
    // The abort has to come before painter.end(), which would otherwise finish the job and hand it
    // over for printing.
    if (result == PlotManager::kCancelled) {
        printer.abort();
    }
    painter.end();
    return result == 1;
}

void CQK2View::OnPageSetup() {
    CancelAllCommands();
    // Without a printer the paper chosen is that of the PDF page the
    // preview and the PDF export use.
    m_view->SetPrintRangeVisible(1);
    // While a preview is open, the page setup shows neither its preview nor its print button; the
    // printer choice stays.
    const bool buttons = !IsPreviewing();
    RunPageSetup(GetPlotDevice(), buttons, buttons, true,
                 [this](PlotDevice* d, PlotSetting* s) { return ApplyPlotSetting(d, s); });
    m_view->SetPrintRangeVisible(0);
}

void CQK2View::OnPrintDocument() {
    CancelAllCommands();
    if (!CheckPrinterOrOfferPdf()) {
        return;
    }
    // The range stays visible through the dialog and the printing, and is hidden again also when
    // the preparation fails.
    m_view->SetPrintRangeVisible(1);
    if (PreparePrinting(true)) {
        QPrinter printer(QPrinter::HighResolution);
        PrintPage(printer, m_copies);
    }
    m_view->SetPrintRangeVisible(0);
}

// Takes the stored setting without a dialog and prints the default single copy.
void CQK2View::OnDirectPrint() {
    if (CheckPrinterOrOfferPdf() && PreparePrinting(false)) {
        QPrinter printer(QPrinter::HighResolution);
        PrintPage(printer);
    }
}

void CQK2View::OnPrintPreview() {
    CancelAllCommands();
    // One view has at most one preview; a second request leaves the open one as it is.
    if (IsPreviewing()) {
        return;
    }
    if (!PreparePrinting(false)) {
        return;
    }
    m_preview = new CQK2PreviewView(this);
    if (CMainFrame* frame = MainFrame()) {
        frame->SetPreviewMode(m_preview);
    } else {
        m_preview->resize(800, 600);
        m_preview->show();
    }
    m_preview->setFocus();
    m_preview->UpdatePageSize();
    m_preview->ZoomTo(CQK2PreviewView::kZoomFitPage);
}

// Ignores a preview that is not the current one, so a repeated call for the same preview does
// nothing.
void CQK2View::OnEndPrintPreview(CQK2PreviewView* preview) {
    if (preview == nullptr || preview != m_preview) {
        return;
    }
    // Cleared before the frame switches back, so IsPreviewing is already false for whatever that
    // switch triggers.
    m_preview = nullptr;
    if (CMainFrame* frame = MainFrame()) {
        frame->SetPreviewMode(nullptr);
    }
    preview->hide();
    // Deletion waits for the event loop, so a handler of the preview that led here can still
    // return into a living object.
    preview->deleteLater();
    setFocus();
}
