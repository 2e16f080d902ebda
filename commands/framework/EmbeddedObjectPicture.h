#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What an embedded file shows in the drawing: pictures (PNG, JPEG, SVG and
// the other raster types Qt reads) are their own picture, a PDF its first
// page, anything else the desktop's icon for its type over its file name.
struct EmbeddedObjectPicture {
    QImage picture;
    // The size the object has of its own, in millimetres: a picture's at
    // its resolution (96 dpi without one), a page's paper size, an icon's
    // at 96 dpi.
    double widthMm = 0.0;
    double heightMm = 0.0;
    QString mimeType;

    // Never fails for readable bytes: what cannot be shown gets the icon.
    static EmbeddedObjectPicture Make(const QByteArray& bytes, const QString& fileName);
};
