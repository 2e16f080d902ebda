// Writes the pattern files the program ships in its folder "Hatch": one
// .vmch file per pattern, read by Draw2dDocument::LoadDefaultHatchPattern
// into every new document.
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <initializer_list>

namespace {

struct Family {
    double angle;
    double space;
    double x = 0.0;
    double y = 0.0;
};

// The pattern is named by its English name in the core's texts: a new
// document gives it the name of the language in use.
LineHatchPattern MakeLinePattern(int nameIndex, std::initializer_list<Family> families) {
    LineHatchPattern pattern;
    pattern.SetPatternName(
        TqLanguage::GetBuiltInString(TqLanguage::kShippedHatchPatternNameBase + nameIndex));
    for (const Family& family : families) {
        LineHatchPatternLineItem item;
        item.SetAngle(family.angle);
        item.SetSpace(family.space);
        item.SetPoint(TqGePnt2d(family.x, family.y));
        pattern.AddLineItem(item);
    }
    return pattern;
}

bool WritePattern(const QDir& folder, const QString& fileName, const HatchPatternBase& pattern) {
    QFile file(folder.filePath(fileName));
    const QByteArray data = HatchPatternBase::WritePatternFile(pattern);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // Spacings in millimetres of the drawing at pattern scale 1.
    const bool written = WritePattern(folder, QStringLiteral("01-lines45.vmch"),
                                      MakeLinePattern(0, {{45.0, 3.0}})) &&
                         WritePattern(folder, QStringLiteral("02-cross45.vmch"),
                                      MakeLinePattern(1, {{45.0, 3.0}, {135.0, 3.0}})) &&
                         WritePattern(folder, QStringLiteral("03-grid.vmch"),
                                      MakeLinePattern(2, {{0.0, 5.0}, {90.0, 5.0}})) &&
                         WritePattern(folder, QStringLiteral("04-lines45-pair.vmch"),
                                      MakeLinePattern(3, {{45.0, 6.0}, {45.0, 6.0, 0.0, 1.0}}));
    if (!written) {
        std::fprintf(stderr, "cannot write the patterns into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
