/*
 * Starts from a copy of the standard palette and fixes six roles; setColor without a colour group
 * covers disabled and inactive widgets too, and the remaining roles pass through unchanged.
 */
#include "controls/CQK2VisualManager.h"

QPalette CQK2VisualManager::GetPalette(const QPalette& standard) const {
    QPalette palette = standard;
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    palette.setColor(QPalette::Button, QColor(0xF4, 0xF4, 0xF4));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF6, 0xF6, 0xF6));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xC6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}
