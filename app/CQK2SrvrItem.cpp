/*
 * Holds the last copied clipboard document with its base point and renders it on demand as native
 * data, bitmap, PNG, SVG or text. CopyToClipboard puts a data source tied to this item on the
 * system clipboard, and that tie is cut before the held document is replaced or the item goes.
 * Both pictures start from GetPictureFrame, which gives the picture's size and the world box to
 * draw. GetDibSize or GetMetafileSize turns that size into pixels, and DrawPicture paints the box
 * onto them. With nothing to show, the renderers return an empty or null result.
 */
#include "app/CQK2SrvrItem.h"

#include "app/CQK2OleDataSource.h"
#include "commands/framework/ClipboardDocument.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureRecordLayerList.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/view/DrawingManager.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kMaxExtent = 32000.0;
constexpr double kMinExtent = 1000.0;
constexpr double kLargestExtent = 2000000000.0;
constexpr double kHimetricPerInch = 2540.0;
constexpr double kDibPerInch = 200.0;
constexpr double kMetafilePerInch = 1200.0;
constexpr double kLongDibSide = 3000.0;
constexpr double kShortDibSide = 1000.0;
constexpr double kMarginShare = 0.05;
constexpr double kHimetricPerMillimetre = 100.0;

// The upper limit comes before the cast because converting a double beyond the range of int is
// undefined; the lower limit keeps a side from becoming 0 pixels.
int ToPixels(double value) {
    return std::max(1, static_cast<int>(std::min(value, 1e9)));
}

}  // namespace

CQK2SrvrItem::CQK2SrvrItem(CQK2Doc* document) : m_document(document) {}

CQK2SrvrItem::~CQK2SrvrItem() {
    // The clipboard may keep the source longer than this item lives, so the source has to let go
    // of it here. The pointer is null by itself once the source has been deleted.
    if (m_source != nullptr) {
        m_source->ClearItem();
    }
}

void CQK2SrvrItem::SetClipboardDocument(std::unique_ptr<QK2Command::ClipboardDocument> document,
                                        const TqGePnt2d& basePoint) {
    // A source still on the clipboard rendered the old copy; it renders
    // nothing of the new one.
    if (m_source != nullptr) {
        m_source->ClearItem();
        m_source = nullptr;
    }
    m_clipboard = std::move(document);
    m_basePoint = basePoint;
}

bool CQK2SrvrItem::CopyToClipboard() {
    if (m_clipboard == nullptr) {
        return false;
    }
    if (m_source != nullptr) {
        m_source->ClearItem();
    }
    // The clipboard takes ownership of the source and deletes it when other content replaces it.
    // That is why m_source is a QPointer and is not deleted here.
    auto* source = new CQK2OleDataSource(this);
    m_source = source;
    QGuiApplication::clipboard()->setMimeData(source);
    return true;
}

int CQK2SrvrItem::GetFeatureCount() const {
    return m_clipboard != nullptr ? m_clipboard->GetModel().GetFeatureCount() : 0;
}

DrawingFeatureBase* CQK2SrvrItem::GetItemDrawing() const {
    return m_clipboard != nullptr ? m_clipboard->GetCurrentDrawing() : nullptr;
}

// True only if there is a current drawing, it shows something and the box is not void, so after
// true callers may use GetItemDrawing without a null check.
bool CQK2SrvrItem::GetShownBox(TqGeBndBox2d& box) const {
    const DrawingFeatureBase* drawing = GetItemDrawing();
    return drawing != nullptr &&
           DrawingManager::GetShownBox(m_clipboard->GetModel(), drawing->GetDrawingID(), box) &&
           !box.IsVoid();
}

bool CQK2SrvrItem::GetDrawingBox(TqGePnt2d& min, TqGePnt2d& max) const {
    TqGeBndBox2d box;
    if (!GetShownBox(box)) {
        return false;
    }
    min = box.GetMinPoint();
    max = box.GetMaxPoint();
    // Each margin is a share of its own side: a box 200 wide and 100 high grows by 10 left and
    // right and by 5 above and below, to 220 by 110. A side of 0 stays 0.
    const double dx = (max.X() - min.X()) * kMarginShare;
    const double dy = (max.Y() - min.Y()) * kMarginShare;
    min = TqGePnt2d(min.X() - dx, min.Y() - dy);
    max = TqGePnt2d(max.X() + dx, max.Y() + dy);
    return true;
}

bool CQK2SrvrItem::GetContentExtent(QSize& extent) const {
    TqGeBndBox2d box;
    if (!GetShownBox(box)) {
        return false;
    }
    // Not null here, since GetShownBox has succeeded. The X scale serves both directions, and 1
    // stands in without an own layout or with a denominator of 0. A box of 200 by 100 at 1:2 gives
    // 200 * 0.5 * 100 = 10000 by 5000.
    const DrawingFeatureBase* drawing = GetItemDrawing();
    double scale = 1.0;
    if (const PartDrawingLayout* own = drawing->GetPartLayoutByID(drawing->GetSelfPartLayoutID());
        own != nullptr && own->GetScaleDenominatorX() != 0.0) {
        scale = own->GetScaleNumeratorX() / own->GetScaleDenominatorX();
    }
    double width =
        std::fabs(scale * (box.GetMaxPoint().X() - box.GetMinPoint().X()) * kHimetricPerMillimetre);
    double height =
        std::fabs(scale * (box.GetMaxPoint().Y() - box.GetMinPoint().Y()) * kHimetricPerMillimetre);
    ClampExtent(width, height);
    extent = QSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void CQK2SrvrItem::ClampExtent(double& width, double& height) {
    // Catches NaN and infinity first, as they would pass through the comparisons and divisions
    // below and end in the callers' casts to int.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.0 || height < 0.0) {
        width = kMinExtent;
        height = kMinExtent;
        return;
    }
    // The order of the steps decides the result: 100000 by 1000 is divided by 3.125 to 32000 by
    // 320, and the minimum step below then divides by 0.32, back to 100000 by 1000. So the minimum
    // wins over the maximum.
    if (width > kMaxExtent || height > kMaxExtent) {
        const double factor = (width >= height ? width : height) / kMaxExtent;
        width /= factor;
        height /= factor;
    }
    // Has to come before the minimum step, whose factor would be 0 for such a side and would
    // divide by zero.
    if (width == 0.0 || height == 0.0) {
        // A line along an axis (or a point): nothing to keep in proportion,
        // so each side takes the least size by itself.
        width = std::max(width, kMinExtent);
        height = std::max(height, kMinExtent);
        return;
    }
    if (width < kMinExtent || height < kMinExtent) {
        const double factor = (width <= height ? width : height) / kMinExtent;
        width /= factor;
        height /= factor;
    }
    // Sizes are whole numbers of 32 bits.
    width = std::min(width, kLargestExtent);
    height = std::min(height, kLargestExtent);
}

QSize CQK2SrvrItem::GetDibSize(const QSize& extent) {
    // An extent of 21000 by 29700 gives 1653 by 2338 pixels, about 3.9 million, and passes
    // unchanged. One of 32000 by 1000 gives 2519 by 78, too few: the shorter side goes to 1000 and
    // the longer to about 32295. That is too many, so both shrink by about 0.528 to 17048 by 527.
    double width = std::max(1.0, std::floor(extent.width() * kDibPerInch / kHimetricPerInch));
    double height = std::max(1.0, std::floor(extent.height() * kDibPerInch / kHimetricPerInch));
    // Each step sets one side and keeps the proportion in the other.
    if (width * height > kMaxDibPixels) {
        if (width >= height) {
            height = height * kLongDibSide / width;
            width = kLongDibSide;
        } else {
            width = width * kLongDibSide / height;
            height = kLongDibSide;
        }
    }
    if (width * height < kMinDibPixels) {
        if (width <= height) {
            height = height * kShortDibSide / width;
            width = kShortDibSide;
        } else {
            width = width * kShortDibSide / height;
            height = kShortDibSide;
        }
    }
    // For a long, thin box the second step overshoots what the first one
    // held: both sides then scale together onto the bound.
    const double pixels = width * height;
    if (pixels > kMaxDibPixels) {
        const double factor = std::sqrt(kMaxDibPixels / pixels);
        width = std::max(1.0, std::floor(width * factor));
        height = std::max(1.0, std::floor(height * factor));
        if (width * height > kMaxDibPixels) {
            // One side was raised to a whole pixel: the other gives way.
            (width >= height ? width : height) =
                std::floor(kMaxDibPixels / std::min(width, height));
        }
    } else if (pixels < kMinDibPixels) {
        // Rounded up, where the branch above rounds down, so that whole pixels do not carry the
        // count back across the bound.
        const double factor = std::sqrt(kMinDibPixels / pixels);
        width = std::ceil(width * factor);
        height = std::ceil(height * factor);
    }
    return QSize(ToPixels(width), ToPixels(height));
}

QSize CQK2SrvrItem::GetMetafileSize(const QSize& extent) {
    // An extent of 10000 by 5000 becomes 4724 by 2362. The size rule is applied again because the
    // change of unit can move a side out of its range.
    double width = extent.width() * kMetafilePerInch / kHimetricPerInch;
    double height = extent.height() * kMetafilePerInch / kHimetricPerInch;
    ClampExtent(width, height);
    return QSize(ToPixels(width), ToPixels(height));
}

QByteArray CQK2SrvrItem::RenderNativeData() const {
    // Without a clipboard document the result is an empty array.
    return m_clipboard != nullptr ? m_clipboard->SaveNativeData(m_basePoint) : QByteArray();
}

bool CQK2SrvrItem::GetPictureFrame(QSize& extent, TqGePnt2d& min, TqGePnt2d& max) const {
    // The size comes from the plain box and the corners from the widened one. Both sides widen by
    // the same share, so the proportions still agree, unless the size rule changed a side by
    // itself.
    return GetItemDrawing() != nullptr && GetContentExtent(extent) && GetDrawingBox(min, max);
}

void CQK2SrvrItem::DrawPicture(QPainter& painter, const TqGePnt2d& min, const TqGePnt2d& max,
                               const QSize& size) const {
    TqArrayOfGePnt2d outline;
    // Needs a clipboard document with a current drawing and does not check for them: call it only
    // after GetPictureFrame has returned true.
    DrawingManager::DrawDrawingFeature(painter, m_clipboard->GetModel(),
                                       GetItemDrawing()->GetDrawingID(), min, max, size.width(),
                                       size.height(), -1, -1, outline);
}

QImage CQK2SrvrItem::RenderDib() const {
    QSize extent;
    TqGePnt2d min;
    TqGePnt2d max;
    if (!GetPictureFrame(extent, min, max)) {
        return QImage();
    }
    const QSize size = GetDibSize(extent);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image is null when its memory could not be had, and painting on it would fail.
    if (image.isNull()) {
        return QImage();
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPicture(painter, min, max, size);
    // The painter must finish with the image before the image is returned.
    painter.end();
    return image;
}

QByteArray CQK2SrvrItem::RenderPng() const {
    const QImage image = RenderDib();
    QByteArray png;
    // A null image, from an empty drawing or failed memory, gives an empty array instead of a PNG
    // without content.
    if (image.isNull()) {
        return png;
    }
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray CQK2SrvrItem::RenderMetafile() const {
    QSize extent;
    TqGePnt2d min;
    TqGePnt2d max;
    if (!GetPictureFrame(extent, min, max)) {
        return QByteArray();
    }
    const QSize size = GetMetafileSize(extent);
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // The same resolution as in GetMetafileSize, so the SVG states the real size: 4724 units at
    // 1200 per inch are about 100 mm.
    generator.setResolution(static_cast<int>(kMetafilePerInch));
    QPainter painter(&generator);
    DrawPicture(painter, min, max, size);
    // The generator writes the document to its device when painting ends, so this must come before
    // the array is returned.
    painter.end();
    return svg;
}

QString CQK2SrvrItem::RenderText() const {
    const DrawingFeatureBase* drawing = GetItemDrawing();
    if (drawing == nullptr) {
        return QString();
    }
    const Draw2dDocument& model = m_clipboard->GetModel();
    FeatureRecordLayerList list;
    model.GetFeatureRecordListInDisplayOrder(drawing->GetDrawingID(), list, nullptr, 1, 0);
    QStringList texts;
    std::set<RecordId> seen;
    for (const FeatureRecordLayerList::Entry& group : list.Entries()) {
        for (const FeatureLayout& record : group.records) {
            // A record can turn up more than once in the list; only its first place counts, so its
            // text is not repeated.
            if (!seen.insert(record.GetRecordID()).second) {
                continue;
            }
            // The cast gives null for a feature that is not a text as well as for a record without
            // a feature, and both are passed over.
            if (const auto* text =
                    dynamic_cast<const Text2dFeature*>(model.GetFeature(record.GetRecordID()))) {
                texts.append(text->GetText());
            }
        }
    }
    return texts.join(u'\n');
}
