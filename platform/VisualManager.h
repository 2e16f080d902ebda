#pragma once

#include <QPalette>
#include <QString>

#include <memory>

namespace platform {

// The UI kit's visual manager: the look of the whole program, a widget style
// with a palette. One manager is current at a time.
class VisualManager {
public:
    VisualManager() = default;
    virtual ~VisualManager();

    VisualManager(const VisualManager&) = delete;
    VisualManager& operator=(const VisualManager&) = delete;

    // The QStyleFactory key of the widget style.
    virtual QString GetStyleName() const;
    // The palette, derived from the style's standard one.
    virtual QPalette GetPalette(const QPalette& standard) const;

    // Makes the manager current and applies it to the application; null goes
    // back to the look the program started with.
    static void SetDefaultManager(std::unique_ptr<VisualManager> manager);
    static const VisualManager* GetInstance();
};

// The kit's office look in its four colour schemes.
class VisualManager2007 : public VisualManager {
public:
    enum Style { kLunaBlue = 0, kObsidianBlack = 1, kAqua = 2, kSilver = 3 };

    explicit VisualManager2007(Style style) : m_style(style) {}

    Style GetStyle() const { return m_style; }
    QPalette GetPalette(const QPalette& standard) const override;

private:
    Style m_style;
};

}  // namespace platform
