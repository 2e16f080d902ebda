#include "core/converters/pdf/PdfWriterConvert.h"

#include "core/converters/pdf/PdfSetting.h"
#include "core/tqplot/PlotManager.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/settings/PlotSetting.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

extern "C" PdfConvert* DaVazOdir_CreatePdfConvert() {
    return new PdfWriterConvert();
}

namespace {

// The page of a paper's sheet: its size exactly, no margins.
QPageLayout SheetPage(const Paper2dFeature& paper) {
    const double width = paper.GetPaperWidth();
    const double height = paper.GetPaperHeight();
    const QPageSize size(QSizeF(std::min(width, height), std::max(width, height)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, width > height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

// The sheet at full size as the settings ask for it.
PlotSetting SheetSetting(const PdfSetting& pdf) {
    PlotSetting setting;
    setting.SetRangeMode(kPlotRangePaper);
    setting.SetScaleMode(kPlotScaleFactor);
    setting.SetScale(1.0);
    setting.SetConvertColorMode(pdf.PrintBlackAndWhite != 0 ? kPlotColorConverted
                                                            : kPlotColorAsDrawn);
    setting.SetLineWidthPrintable(pdf.LineWidthPrintable);
    setting.SetPointMarkerPrintable(pdf.MarkerPrintable);
    return setting;
}

}  // namespace

void PdfWriterConvert::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_progressData = userData;
}

int PdfWriterConvert::WriteFile(const QString& path, const Draw2dDocument* document,
                                RecordId paperId, const PdfSetting* setting) {
    const DrawingFeatureBase* drawing =
        document != nullptr && paperId > 0 ? document->ChangeDrawingFeature(paperId) : nullptr;
    if (setting == nullptr || drawing == nullptr || !drawing->IsPaperFeature()) {
        return kNoPaper;
    }
    const auto& paper = static_cast<const Paper2dFeature&>(*drawing);
    const QPageLayout page = SheetPage(paper);
    const PlotSetting plotSetting = SheetSetting(*setting);

    // Written beside the target and put in its place only when complete: a
    // cancelled or failed export leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return kNotWritable;
    }
    PlotManager plot;
    plot.SetNotifyProgressFunction(m_progress, m_progressData);
    int drawn = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(page);
        writer.setTitle(paper.GetDrawingName());
        writer.setCreator(QStringLiteral("Kestrad"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return kNotWritable;
        }
        if (setting->BitmapPrint != 0) {
            // One picture of the sheet, as a raster printer would get it.
            const QRectF sheet = page.fullRect(QPageLayout::Millimeter);
            double dotsPerMm = kBitmapDpi / 25.4;
            const double pixels = sheet.width() * sheet.height() * dotsPerMm * dotsPerMm;
            if (pixels > static_cast<double>(kMaxBitmapPixels)) {
                dotsPerMm *= std::sqrt(static_cast<double>(kMaxBitmapPixels) / pixels);
            }
            QImage image(std::max(1, static_cast<int>(sheet.width() * dotsPerMm)),
                         std::max(1, static_cast<int>(sheet.height() * dotsPerMm)),
                         QImage::Format_RGB32);
            if (image.isNull()) {
                painter.end();
                file.cancelWriting();
                return kNotDrawn;
            }
            image.fill(Qt::white);
            {
                QPainter picture(&image);
                picture.scale(image.width() / sheet.width(), image.height() / sheet.height());
                drawn = plot.PlotOut(*document, paperId, picture, page, plotSetting);
            }
            if (drawn == 1) {
                painter.drawImage(
                    QRectF(QPointF(0.0, 0.0), QSizeF(writer.width(), writer.height())), image);
            }
        } else {
            drawn = plot.PlotOut(*document, paperId, painter, writer, plotSetting);
        }
        painter.end();
    }
    if (drawn != 1) {
        file.cancelWriting();
        return drawn == PlotManager::kCancelled ? kCancelled : kNotDrawn;
    }
    return file.commit() ? kDone : kNotWritable;
}
