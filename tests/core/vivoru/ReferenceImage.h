#pragma once

// Pictures compared with stored references. KESTRAD_WRITE_REFERENCES=1 stores
// them afresh after a deliberate change of the drawing code; look at them
// before committing.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace reference {

// The share of pixels whose channels differ by more than a few levels.
inline double DifferentShare(const QImage& first, const QImage& second) {
    if (first.size() != second.size()) {
        return 1.0;
    }
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8) {
                ++different;
            }
        }
    }
    return static_cast<double>(different) / (a.width() * a.height());
}

// Compares image with references/<name>.png beside the tests.
inline void ExpectMatchesReference(const QImage& image, const QString& name,
                                   double tolerance = 0.002) {
    const QString path = QStringLiteral(QT_TESTCASE_SOURCEDIR "/references/") + name +
                         QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("KESTRAD_WRITE_REFERENCES")) {
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }
    const QImage stored(path);
    ASSERT_FALSE(stored.isNull()) << path.toStdString();
    EXPECT_LT(DifferentShare(image, stored), tolerance) << name.toStdString();
}

}  // namespace reference
