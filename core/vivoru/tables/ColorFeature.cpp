#include "core/vivoru/tables/ColorFeature.h"

QRgb ColorFeature::ToQRgb(ColorRef color) {
    return qRgb(GetRed(color), GetGreen(color), GetBlue(color));
}

QColor ColorFeature::ToQColor(ColorRef color) {
    return QColor(GetRed(color), GetGreen(color), GetBlue(color));
}

ColorRef ColorFeature::FromQRgb(QRgb rgb) {
    return MakeColorRef(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

ColorRef ColorFeature::FromQColor(const QColor& color) {
    return FromQRgb(color.rgb());
}
