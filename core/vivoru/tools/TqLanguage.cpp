#include "core/vivoru/tools/TqLanguage.h"

#include <QHash>

#include <bit>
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

QString TqLanguage::GetSnapKindName(int snapKind) {
    if (snapKind <= 0) {
        return QString();
    }
    const int bit = std::countr_zero(static_cast<unsigned>(snapKind));
    return bit < kSnapNameCount ? GetString(kSnapNameBase + bit) : QString();
}
