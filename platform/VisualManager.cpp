/*
 * Gives the whole program a widget style and a palette, and can go back to the look it started
 * with. SetDefaultManager keeps the current manager in one shared state, switches the style first
 * and then asks the manager for a palette built on that style's standard one. The starting look is
 * saved there before the first change.
 */
#include "platform/VisualManager.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace platform {

namespace {

// startStyle and startPalette mean something only once saved is true; current is null while no
// manager is set.
struct LookState {
    std::unique_ptr<VisualManager> current;
    bool saved = false;
    QString startStyle;
    QPalette startPalette;
};

LookState& State() {
    static LookState state;
    return state;
}

struct Scheme {
    QRgb window;
    QRgb base;
    QRgb text;
    QRgb button;
    QRgb highlight;
    QRgb highlightedText;
};

// VisualManager2007::Style values index this table directly, so the rows must stay in the order of
// that enum: kAqua = 2 picks the third row. Each number is 0xAARRGGBB.
constexpr Scheme kSchemes[] = {
    {0xFFD6E4F5, 0xFFFFFFFF, 0xFF15428B, 0xFFE3EDFA, 0xFF3D7BD1, 0xFFFFFFFF},  // Luna blue
    {0xFF3B3B3B, 0xFF2A2A2A, 0xFFEDEDED, 0xFF4A4A4A, 0xFFE8A33D, 0xFF1C1C1C},  // Obsidian black
    {0xFFCFE3EA, 0xFFFFFFFF, 0xFF1E3F4F, 0xFFE0EEF2, 0xFF2E9BC4, 0xFFFFFFFF},  // Aqua
    {0xFFE3E6EB, 0xFFFFFFFF, 0xFF2B2B2B, 0xFFEEF0F3, 0xFF6E8CB4, 0xFFFFFFFF},  // Silver
};

}  // namespace

VisualManager::~VisualManager() = default;

QString VisualManager::GetStyleName() const {
    return QStringLiteral("Fusion");
}

QPalette VisualManager::GetPalette(const QPalette& standard) const {
    return standard;
}

QPalette VisualManager2007::GetPalette(const QPalette& standard) const {
    const Scheme& scheme = kSchemes[m_style];
    QPalette palette = standard;
    palette.setColor(QPalette::Window, QColor::fromRgb(scheme.window));
    palette.setColor(QPalette::Base, QColor::fromRgb(scheme.base));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgb(scheme.button));
    palette.setColor(QPalette::Button, QColor::fromRgb(scheme.button));
    // Disabled text lies halfway between the text and the window, so that a
    // disabled menu entry or button reads as one.
    const QColor text = QColor::fromRgb(scheme.text);
    const QColor window = QColor::fromRgb(scheme.window);
    // In Luna blue, text (21, 66, 139) and window (214, 228, 245) give (117, 147, 192), since the
    // integer division rounds down.
    const QColor disabled((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                          (text.blue() + window.blue()) / 2);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgb(scheme.base));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(scheme.highlight));
    palette.setColor(QPalette::HighlightedText, QColor::fromRgb(scheme.highlightedText));
    return palette;
}

void VisualManager::SetDefaultManager(std::unique_ptr<VisualManager> manager) {
    LookState& state = State();
    // Saved once: a later call would record a manager's look as the starting one.
    if (!state.saved && QApplication::style() != nullptr) {
        state.startStyle = QApplication::style()->name();
        state.startPalette = QApplication::palette();
        state.saved = true;
    }
    // The previous manager is destroyed here, so a pointer obtained earlier from GetInstance must
    // not be used after this.
    state.current = std::move(manager);
    const QString styleName = state.current ? state.current->GetStyleName() : state.startStyle;
    if (!styleName.isEmpty() && QApplication::style() != nullptr &&
        QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0) {
        // An unknown style name yields null, and the running style then stays; setStyle takes
        // ownership of a new one.
        if (QStyle* style = QStyleFactory::create(styleName)) {
            QApplication::setStyle(style);
        }
    }
    if (state.current) {
        const QPalette standard =
            QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
        QApplication::setPalette(state.current->GetPalette(standard));
    } else if (state.saved) {
        QApplication::setPalette(state.startPalette);
    }
}

const VisualManager* VisualManager::GetInstance() {
    return State().current.get();
}

}  // namespace platform
