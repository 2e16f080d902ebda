/*
 * Translates the named system colours into roles of a Qt palette, so controls that ask by name
 * follow the palette they are given, or the application's. Colours come from the Active group even
 * when a window is inactive, except kGrayText, which reads the Disabled group.
 */
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

QColor GetSysColor(SysColor color, const QPalette& palette) {
    switch (color) {
        case SysColor::kWindow:
            return palette.color(QPalette::Active, QPalette::Base);
        case SysColor::kWindowText:
            return palette.color(QPalette::Active, QPalette::Text);
        case SysColor::kHighlight:
        case SysColor::kActiveCaption:
            return palette.color(QPalette::Active, QPalette::Highlight);
        case SysColor::kHighlightText:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case SysColor::kBtnFace:
            return palette.color(QPalette::Active, QPalette::Button);
        case SysColor::kBtnShadow:
            return palette.color(QPalette::Active, QPalette::Dark);
        case SysColor::kBtnHighlight:
            return palette.color(QPalette::Active, QPalette::Light);
        case SysColor::k3DLight:
            return palette.color(QPalette::Active, QPalette::Midlight);
        case SysColor::kGrayText:
            return palette.color(QPalette::Disabled, QPalette::Text);
    }
    // Reached when color holds a number outside the enumerators, such as a cast integer; it then
    // counts as window text.
    return palette.color(QPalette::Active, QPalette::Text);
}

QColor GetSysColor(SysColor color) {
    return GetSysColor(color, QGuiApplication::palette());
}

}  // namespace platform
