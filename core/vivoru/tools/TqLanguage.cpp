#include "core/vivoru/tools/TqLanguage.h"

#include <QHash>

#include <bit>
#include <iterator>
#include <mutex>

namespace {

struct Strings {
    std::mutex mutex;
    TqLanguage::StringLoader loader;
    QHash<int, QString> cache;
};

Strings& GetStrings() {
    static Strings strings;
    return strings;
}

QString BuiltIn(int id) {
    static const char* const snapNames[TqLanguage::kSnapNameCount] = {
        "Nearest",       "End point",     "Mid point",     "Centre",        "Intersection",
        "Quadrant",      "Point",         "Division",      "Perpendicular", "Tangent",
        "Horizontal/vertical", "Extension", "Perpendicular line",
    };
    if (id >= TqLanguage::kSnapNameBase && id < TqLanguage::kSnapNameBase + TqLanguage::kSnapNameCount) {
        return QString::fromLatin1(snapNames[id - TqLanguage::kSnapNameBase]);
    }
    if (id == TqLanguage::kAngularSnapName) {
        return QStringLiteral("Angle");
    }
    if (id == TqLanguage::kDegreeMark) {
        return QString(QChar(0x00B0));
    }
    switch (id) {
        case TqLanguage::kLayerNameFormat:
            return QStringLiteral("Layer %1");
        case TqLanguage::kLayerGroupNameFormat:
            return QStringLiteral("Group %1");
        case TqLanguage::kPaperNameFormat:
            return QStringLiteral("Paper %1");
        case TqLanguage::kPartDrawingNameFormat:
            return QStringLiteral("Part %1");
        case TqLanguage::kPartLayoutName:
            return QStringLiteral("Layout");
        case TqLanguage::kHatchPatternNameFormat:
            return QStringLiteral("Pattern %1");
        default:
            break;
    }
    static const char* const colorNames[] = {
        "Black",    "Red",        "Green",     "Blue",  "Yellow", "Magenta", "Cyan",       "White",
        "Dark red", "Dark green", "Dark blue", "Olive", "Purple", "Teal",    "Light grey", "Grey",
    };
    constexpr int colorCount = static_cast<int>(std::size(colorNames));
    if (id > TqLanguage::kColorNameBase && id <= TqLanguage::kColorNameBase + colorCount) {
        return QString::fromLatin1(colorNames[id - TqLanguage::kColorNameBase - 1]);
    }
    static const char* const lineTypeNames[] = {
        "By layer",
        "Continuous",
        "Dashed",
        "Dashed fine",
        "Dashed long",
        "Dotted",
        "Dash dot",
        "Dash dot fine",
        "Dash dot long",
        "Dash dot dot",
        "Dash dot dot fine",
        "Dash dot dot long",
        "Long dash short dash",
        "Long dash two short dashes",
        "Dash three dots",
        "Dash four dots",
    };
    static const char* const shippedHatchPatternNames[TqLanguage::kShippedHatchPatternNameCount] = {
        "Lines 45", "Cross 45", "Grid", "Lines 45 pair"};
    if (id >= TqLanguage::kShippedHatchPatternNameBase &&
        id < TqLanguage::kShippedHatchPatternNameBase + TqLanguage::kShippedHatchPatternNameCount) {
        return QString::fromLatin1(
            shippedHatchPatternNames[id - TqLanguage::kShippedHatchPatternNameBase]);
    }
    constexpr int lineTypeCount = static_cast<int>(std::size(lineTypeNames));
    if (id >= TqLanguage::kLineTypeNameBase && id < TqLanguage::kLineTypeNameBase + lineTypeCount) {
        return QString::fromLatin1(lineTypeNames[id - TqLanguage::kLineTypeNameBase]);
    }
    return QString();
}

}  // namespace

void TqLanguage::SetStringLoader(StringLoader loader) {
    Strings& strings = GetStrings();
    std::lock_guard lock(strings.mutex);
    strings.loader = std::move(loader);
    strings.cache.clear();
}

void TqLanguage::Clear() {
    Strings& strings = GetStrings();
    std::lock_guard lock(strings.mutex);
    strings.cache.clear();
}

QString TqLanguage::GetString(int id) {
    Strings& strings = GetStrings();
    std::lock_guard lock(strings.mutex);
    const auto cached = strings.cache.constFind(id);
    if (cached != strings.cache.constEnd()) {
        return *cached;
    }
    QString text = strings.loader ? strings.loader(id) : QString();
    if (text.isEmpty()) {
        text = BuiltIn(id);
    }
    strings.cache.insert(id, text);
    return text;
}

QString TqLanguage::GetBuiltInString(int id) {
    return BuiltIn(id);
}

QString TqLanguage::GetSnapKindName(int snapKind) {
    if (snapKind <= 0) {
        return QString();
    }
    const int bit = std::countr_zero(static_cast<unsigned>(snapKind));
    return bit < kSnapNameCount ? GetString(kSnapNameBase + bit) : QString();
}
