#pragma once

#include "controls/CQK2Edit.h"

// The numeric edit of the settings pages and dialogs: it shows a double in
// the program's unit format (or a form of its own), knows an unset state
// (empty text) and steps its value with an attached spin button. Typed text
// is taken over only by the data exchange (DDX_QK2Double), which parses it
// while the edit is marked modified: lengths in the edit's length format
// (10, 10mm, 1'2" in feet and inches), angles in any angle form (30, 30d15',
// 0.5r), numbers as plain numbers.
class CQK2DoubleEdit : public CQK2Edit {
    Q_OBJECT

public:
    // Value kinds: 0-2 lengths, 3 angles in degrees, 4 plain numbers with
    // two decimals, 5-7 whole numbers, 8 numbers exchanged as floats; any
    // other is formatted as a length.
    enum : int {
        kKindLength = 0,
        kKindAngle = 3,
        kKindNumber = 4,
        kKindWholeNumber = 5,
        kKindFloat = 8,
    };

    explicit CQK2DoubleEdit(QWidget* parent = nullptr);

    void SetValueKind(int kind);
    int GetValueKind() const { return m_valueKind; }
    // Shows value; false (nothing changed) when it cannot be formatted.
    bool SetValue(double value);
    // The value last stored, not the text.
    double GetValue() const { return m_value; }
    // zeroFlag: -1 the program's setting, 0 trailing zeros left out, 1 kept.
    bool FormatValue(double value, QString& text, int zeroFlag) const;
    // Empty text and the unset marker as value.
    void SetUnset();
    bool IsUnset() const;
    // The marker an unset edit of this kind holds.
    double UnsetMarker() const;

    // Reads a typed text in the form of the edit's kind; false (value
    // unchanged) when it is none.
    bool ParseText(const QString& text, double& value) const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    double GetStep() const { return m_step; }

    // One spin notification, delta as the spin button reports it: negative
    // for the up arrow, whose press adds the step. Deltas of more than one
    // (the button held) widen the step to the next digit while that shows 0.
    void OnDeltaPos(int delta);

    // Public settings the owner sets after construction; -1 takes the
    // program's unit format and precision.
    bool m_allowNegative = false;
    int m_lengthFormat = -1;
    int m_lengthPrecision = -1;
    int m_angleFormat = -1;
    int m_anglePrecision = -1;

private:
    void ComputeStep(int digit);
    bool CanWidenStep() const;
    static double GetScientificStep(double value, int precision);
    // Takes a typed text over through the owning page's exchange.
    bool UpdateOwnerData();
    int EffectiveLengthFormat() const;
    int EffectiveLengthPrecision() const;
    int EffectiveAngleFormat() const;
    int EffectiveAnglePrecision() const;

    double m_value = 0.0;
    int m_valueKind = -1;
    bool m_modified = false;
    double m_step = 1.0;
    int m_repeatCount = 0;
    int m_stepDigit = 1;
};
