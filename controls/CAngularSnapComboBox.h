#pragma once

#include "controls/CQK2EditComboBox.h"

// The angular snap step in degrees: the presets 15, 30, 45, 60 and 90, or
// any angle typed in the program's angle format (30, 22.5°, 30d15', 0.5r).
// A typed angle that does not parse keeps the angle: Enter leaves the text
// selected (the owner hears nothing), Esc and the loss of the focus show
// the angle again.
class CAngularSnapComboBox : public CQK2EditComboBox {
    Q_OBJECT

public:
    explicit CAngularSnapComboBox(QWidget* parent = nullptr);

    // Normalised to 0..360; shown when it changed. Always true.
    bool SetAngle(double degrees);
    // The typed or chosen angle, or the previous one when the text does not
    // parse.
    double GetAngle();
    // The presets again, in the program's angle format.
    void FillAngles();

protected:
    void OnEditEnter() override;
    void OnEditCancel() override;

private:
    bool ParseAngle();
    void ShowAngle();
    // The chosen preset, or -1 while the text is typed or the angle's own.
    int GetChosenIndex() const;

    double m_angle = 0.0;
    // The user changed the text since it was last shown.
    bool m_typed = false;
    // The text shows the angle, not a preset.
    bool m_showsAngle = false;
};
