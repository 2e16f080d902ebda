// Printing, page setup and the print preview of the drawing view.

#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/CQK2PreviewView.h"
#include "app/CQK2PrintDialog.h"
#include "app/CQK2TabView.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/view/Draw2dView.h"
#include "core/vivoru/view/DrawingManager.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

using printersupport::PrinterChoice;

namespace {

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

// Nothing starts without a printer: the user is told so.
bool CheckPrinter(QWidget* parent) {
    if (printersupport::HasDefaultPrinter()) {
        return true;
    }
    platform::MessageBox::Warning(parent, LoadResString(CQK2View::kIdsNoPrinter));
    return false;
}

}  // namespace

PrinterChoice* CQK2View::GetPlotDevice() const {
    for (QObject* up = parent(); up != nullptr; up = up->parent()) {
        if (auto* tabs = qobject_cast<CQK2TabView*>(up)) {
            auto* doc = qobject_cast<CQK2Doc*>(tabs->GetDocument());
            return doc != nullptr ? &doc->GetPlotDevice() : nullptr;
        }
    }
    return nullptr;
}

void CQK2View::PostFrameCommand(platform::CommandId id) {
    Q_EMIT commandPosted(id);
    if (CMainFrame* frame = MainFrame()) {
        frame->PostCommand(id);
    }
}

int CQK2View::ApplyPlotSetting(PrinterChoice*, PlotSetting* setting) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (document == nullptr || setting == nullptr) {
        return 0;
    }
    document->SetPlotSetting(*setting);
    m_view->UpdateView(0, 0);
    return 1;
}

int CQK2View::ApplyPreviewPlotSetting(PrinterChoice*, PlotSetting* setting,
                                      CQK2PreviewView* preview) {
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

int CQK2View::RunPageSetup(PrinterChoice* device, bool showPreview, bool showPrint,
                           bool showPrinter, const CQK2PageSetupDialog::ApplyCallback& apply) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return CQK2PageSetupDialog::kResultCancel;
    }
    if (device->printerName.isEmpty()) {
        device->printerName = printersupport::DefaultPrinterName();
    }
    const PlotSetting& stored = *document->GetPlotSetting();
    device->paper = stored.GetPaperType();
    device->orientation = stored.GetOrientType() == kPaperOrientLandscape
                              ? PrinterChoice::kLandscape
                              : PrinterChoice::kPortrait;
    CQK2PageSetupDialog dialog(this);
    dialog.SetPlotDevice(device);
    dialog.SetPlotSetting(stored);
    dialog.SetShowPreview(showPreview);
    dialog.SetShowPrint(showPrint);
    dialog.SetShowPrinter(showPrinter);
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    dialog.SetRangeRadioEnabled(drawing != nullptr && drawing->GetDrawingType() == kDrawingPaper);
    dialog.SetApplyCallback(apply);
    const int result = dialog.RunModal();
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
    if (result == CQK2PageSetupDialog::kResultPreview) {
        PostFrameCommand(kIdPrintPreview);
    } else if (result == CQK2PageSetupDialog::kResultPrint) {
        PostFrameCommand(kIdPrint);
    } else if (result == CQK2PageSetupDialog::kResultPrintRange) {
        PostFrameCommand(kIdPrintRange);
    }
    return result;
}

int CQK2View::RunPrintDialog(CQK2PrintDialog& dialog, PrinterChoice* device) {
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return CQK2PageSetupDialog::kResultCancel;
    }
    // A printer that went away gives way to the default one.
    if (!printersupport::PrinterNames().contains(device->printerName)) {
        device->printerName = printersupport::DefaultPrinterName();
    }
    // The dialog works on a copy: a cancelled choice leaves the device.
    PrinterChoice choice = *device;
    dialog.SetPlotDevice(&choice);
    dialog.SetPlotSetting(*document->GetPlotSetting());
    const int result = dialog.RunModal();
    switch (result) {
        case CQK2PageSetupDialog::kResultCancel:
        case CQK2PageSetupDialog::kResultPrinterChangedCancel:
            return CQK2PageSetupDialog::kResultCancel;
        case CQK2PageSetupDialog::kResultPreview:
            *device = choice;
            document->SetPlotSetting(dialog.GetPlotSetting());
            PostFrameCommand(kIdPrintPreview);
            return CQK2PageSetupDialog::kResultCancel;
        case CQK2PageSetupDialog::kResultPageSetup: {
            *device = choice;
            document->SetPlotSetting(dialog.GetPlotSetting());
            const int setup = RunPageSetup(
                device, false, false, false,
                [this](PrinterChoice* d, PlotSetting* s) { return ApplyPlotSetting(d, s); });
            if (setup == CQK2PageSetupDialog::kResultPrintRange) {
                return CQK2PageSetupDialog::kResultCancel;
            }
            return RunPrintDialog(dialog, device);
        }
        default:
            // Printing keeps the stored setting; the printer choice stays.
            *device = choice;
            m_copies = dialog.GetCopies();
            return CQK2PageSetupDialog::kResultOk;
    }
}

bool CQK2View::PreparePrinting(bool interactive) {
    PrinterChoice* device = GetPlotDevice();
    Draw2dDocument* document = m_view->GetDrawDocument();
    if (device == nullptr || document == nullptr) {
        return false;
    }
    if (device->printerName.isEmpty()) {
        device->printerName = printersupport::DefaultPrinterName();
    }
    const PlotSetting& stored = *document->GetPlotSetting();
    device->paper = stored.GetPaperType();
    device->orientation = stored.GetOrientType() == kPaperOrientLandscape
                              ? PrinterChoice::kLandscape
                              : PrinterChoice::kPortrait;
    m_copies = 1;
    if (interactive) {
        CQK2PrintDialog dialog(this);
        if (RunPrintDialog(dialog, device) != CQK2PageSetupDialog::kResultOk) {
            return false;
        }
    }
    return !device->printerName.isEmpty();
}

bool CQK2View::GetPaperMillimetres(QSizeF& size) const {
    const PrinterChoice* device = GetPlotDevice();
    if (device == nullptr) {
        return false;
    }
    const QPageSize page = printersupport::PaperPageSize(device->paper);
    if (!page.isValid()) {
        return false;
    }
    size = page.size(QPageSize::Millimeter);
    if (device->orientation == PrinterChoice::kLandscape) {
        size.transpose();
    }
    return true;
}

void CQK2View::DrawSheet(QPainter& painter, const QRectF& page) const {
    const Draw2dDocument* document = m_view->GetDrawDocument();
    const auto* paper = dynamic_cast<const Paper2dFeature*>(m_view->GetDrawingFeature());
    if (document == nullptr || paper == nullptr || page.isEmpty()) {
        return;
    }
    // Until the plot library draws it, the paper's sheet fills the page.
    double width = 0.0;
    double height = 0.0;
    paper->GetPaperSize(width, height);
    painter.save();
    painter.translate(page.topLeft());
    TqArrayOfGePnt2d outline;
    DrawingManager::DrawDrawingFeature(painter, *document, paper->GetDrawingID(), TqGePnt2d(0, 0),
                                       TqGePnt2d(width, height), static_cast<int>(page.width()),
                                       static_cast<int>(page.height()), -1, -1, outline);
    painter.restore();
}

bool CQK2View::PrintPage(QPrinter& printer, int copies) {
    const PrinterChoice* device = GetPlotDevice();
    if (device == nullptr) {
        return false;
    }
    printersupport::ConfigurePrinter(printer, device->printerName, device->paper,
                                     device->orientation);
    printer.setCopyCount(copies);
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        return false;
    }
    // Every job is one page: the sheet.
    DrawSheet(painter, QRectF(QPointF(0, 0),
                              printer.pageLayout().fullRectPixels(printer.resolution()).size()));
    return painter.end();
}

void CQK2View::OnPageSetup() {
    CancelAllCommands();
    if (!CheckPrinter(this)) {
        return;
    }
    m_view->SetPrintRangeVisible(1);
    const bool buttons = !IsPreviewing();
    RunPageSetup(GetPlotDevice(), buttons, buttons, true,
                 [this](PrinterChoice* d, PlotSetting* s) { return ApplyPlotSetting(d, s); });
    m_view->SetPrintRangeVisible(0);
}

void CQK2View::OnPrintDocument() {
    CancelAllCommands();
    if (!CheckPrinter(this)) {
        return;
    }
    m_view->SetPrintRangeVisible(1);
    if (PreparePrinting(true)) {
        QPrinter printer(QPrinter::HighResolution);
        PrintPage(printer, m_copies);
    }
    m_view->SetPrintRangeVisible(0);
}

void CQK2View::OnDirectPrint() {
    if (PreparePrinting(false)) {
        QPrinter printer(QPrinter::HighResolution);
        PrintPage(printer);
    }
}

void CQK2View::OnPrintPreview() {
    CancelAllCommands();
    if (!CheckPrinter(this) || IsPreviewing()) {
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

void CQK2View::OnEndPrintPreview(CQK2PreviewView* preview) {
    if (preview == nullptr || preview != m_preview) {
        return;
    }
    m_preview = nullptr;
    if (CMainFrame* frame = MainFrame()) {
        frame->SetPreviewMode(nullptr);
    }
    preview->hide();
    preview->deleteLater();
    setFocus();
}
