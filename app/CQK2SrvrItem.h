#pragma once

#include "core/tqge/TqGePnt2d.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class CQK2Doc;
class CQK2OleDataSource;
class DrawingFeatureBase;
class QPainter;
class TqGeBndBox2d;

namespace QK2Command {
class ClipboardDocument;
}

// What a document puts on the clipboard: the clipboard document of its last
// copy (the copied features with their drawings, layouts and tabs) and the
// copy's base point, rendered on request as the program's native data, as
// PNG and SVG pictures of the copied drawing and as the copied texts. There
// is no OLE here, so the item serves the clipboard only.
class CQK2SrvrItem {
public:
    // Pictures keep their pixel count between these bounds.
    static constexpr double kMinDibPixels = 1000000.0;
    static constexpr double kMaxDibPixels = 9000000.0;

    explicit CQK2SrvrItem(CQK2Doc* document);
    ~CQK2SrvrItem();
    CQK2SrvrItem(const CQK2SrvrItem&) = delete;
    CQK2SrvrItem& operator=(const CQK2SrvrItem&) = delete;

    CQK2Doc* GetDocument() const { return m_document; }
    // The held clipboard document; null before the first copy.
    QK2Command::ClipboardDocument* GetClipboardDocument() const { return m_clipboard.get(); }
    const TqGePnt2d& GetBasePoint() const { return m_basePoint; }
    // Takes the copy's document in place of the one held before.
    void SetClipboardDocument(std::unique_ptr<QK2Command::ClipboardDocument> document,
                              const TqGePnt2d& basePoint);
    // A new data source for this item becomes the system clipboard's
    // content; false without a clipboard document.
    bool CopyToClipboard();
    // The features the clipboard document holds, 0 without one.
    int GetFeatureCount() const;

    // The drawing the pictures show: that of the clipboard document's
    // current tab.
    DrawingFeatureBase* GetItemDrawing() const;
    // The world box of what that drawing shows, widened on each side by 5 %
    // of its width and height; false when it shows nothing bounded.
    bool GetDrawingBox(TqGePnt2d& min, TqGePnt2d& max) const;
    // The content's size in HIMETRIC (0.01 mm): the box at the scale of the
    // drawing's own layout, held within the size rule.
    bool GetContentExtent(QSize& extent) const;

    // The size rule: the longer side at most 32000 and then the shorter side
    // at least 1000, each by scaling both (so a very long box ends longer
    // than 32000, though never above 2e9). A side of 0, where there is no
    // proportion to keep, becomes 1000 by itself.
    static void ClampExtent(double& width, double& height);
    // The pixels of the bitmap picture of a HIMETRIC extent at 200 per
    // inch: more than nine million pixels bring the longer side to 3000,
    // fewer than a million the shorter side to 1000, and when that leaves
    // the count outside those bounds (a long, thin box) both sides scale
    // together onto the bound; every side at least one pixel.
    static QSize GetDibSize(const QSize& extent);
    // The frame of the vector picture: the extent at 1200 per inch, held
    // within the size rule.
    static QSize GetMetafileSize(const QSize& extent);

    QByteArray RenderNativeData() const;
    // The bitmap picture (standing for the Windows device-independent
    // bitmap), drawn on white; null when there is nothing to draw.
    QImage RenderDib() const;
    QByteArray RenderPng() const;
    // The vector picture as SVG (standing for the Windows metafile).
    QByteArray RenderMetafile() const;
    // The texts of the copied text features, one per line in drawing order.
    QString RenderText() const;

private:
    // The world box of what the item's drawing shows; false when it shows
    // nothing bounded.
    bool GetShownBox(TqGeBndBox2d& box) const;
    // What both pictures are drawn from: the content's extent and the
    // widened drawing box; false when there is nothing to draw.
    bool GetPictureFrame(QSize& extent, TqGePnt2d& min, TqGePnt2d& max) const;
    // The item's drawing, the box from min to max, onto size pixels of the
    // painter's device.
    void DrawPicture(QPainter& painter, const TqGePnt2d& min, const TqGePnt2d& max,
                     const QSize& size) const;

    CQK2Doc* m_document;
    std::unique_ptr<QK2Command::ClipboardDocument> m_clipboard;
    TqGePnt2d m_basePoint;
    // The source that renders for this item on the clipboard, while there
    // is one: it must not outlive the item's data.
    QPointer<CQK2OleDataSource> m_source;
};
