#pragma once

#include "platform/VisualManager.h"

// The program's own look: neutral greys that keep the drawing the brightest
// thing on the screen, with a blue accent for selection.
class CQK2VisualManager : public platform::VisualManager {
public:
    QPalette GetPalette(const QPalette& standard) const override;
};
