#pragma once

#include <QColor>

class QPalette;

namespace platform {

// The system colours the owner-drawn controls ask for by name, taken from
// the palette the widget paints with.
enum class SysColor {
    kWindow,         // a list's or edit's background
    kWindowText,     // its text
    kHighlight,      // a selected item's background
    kHighlightText,  // a selected item's text
    kBtnFace,        // a button's or dialog's face
    kBtnShadow,      // the dark edge of a raised frame
    kBtnHighlight,   // the light edge of a raised frame
    k3DLight,        // the face-coloured inner edge of a frame
    kGrayText,       // disabled text
    kActiveCaption,  // an active window's caption, the frame of a current cell
};

QColor GetSysColor(SysColor color, const QPalette& palette);
// From the application's palette.
QColor GetSysColor(SysColor color);

}  // namespace platform
