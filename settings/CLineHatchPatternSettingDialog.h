#pragma once

#include "core/vivoru/tables/LineHatchPattern.h"
#include "settings/CHatchPatternEditorDialog.h"

class CQK2DoubleEdit;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class CSpinButtonCtrl;
class QComboBox;
class QPushButton;

// Edits a copy of one line hatch pattern: its name and up to 32 line
// families, each with base point, angle, spacing, colour, line type and
// width, over a live rendering. Values typed into a field reach the line
// when the focus moves on, before another line is chosen, and on OK.
class CLineHatchPatternSettingDialog : public CHatchPatternEditorDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 528;
    static constexpr int kIdLines = 2502;
    static constexpr int kIdAdd = 2497;
    static constexpr int kIdDelete = 2503;
    static constexpr int kIdX = 2505;
    static constexpr int kIdY = 2506;
    static constexpr int kIdXSpin = 2508;
    static constexpr int kIdYSpin = 2509;
    static constexpr int kIdAngle = 2047;
    static constexpr int kIdAngleSpin = 2048;
    static constexpr int kIdSpace = 2504;
    static constexpr int kIdSpaceSpin = 2510;
    static constexpr int kIdColor = 2074;
    static constexpr int kIdLineType = 2075;
    static constexpr int kIdLineWidth = 2076;

    explicit CLineHatchPatternSettingDialog(QWidget* parent = nullptr);
    ~CLineHatchPatternSettingDialog() override;

    LineHatchPattern m_pattern;
    bool m_startWithOneLine = true;

    void LoadLineItem(int index);
    void EnableLineControls(bool enable);

    void accept() override;

protected:
    void InitDialog() override;
    bool Exchange(bool save) override;
    bool CommitTyped() override;

private:
    void OnAdd();
    void OnDelete();
    void OnLineChosen(int index);
    void Repaint();
    void EnableEditing(bool enable);

    double m_x = 0.0;
    double m_y = 0.0;
    double m_angle = 0.0;
    double m_space = 0.0;
    QComboBox* m_lines = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_ok = nullptr;
    CQK2DoubleEdit* m_xEdit = nullptr;
    CQK2DoubleEdit* m_yEdit = nullptr;
    CQK2DoubleEdit* m_angleEdit = nullptr;
    CQK2DoubleEdit* m_spaceEdit = nullptr;
    CSpinButtonCtrl* m_xSpin = nullptr;
    CSpinButtonCtrl* m_ySpin = nullptr;
    CSpinButtonCtrl* m_angleSpin = nullptr;
    CSpinButtonCtrl* m_spaceSpin = nullptr;
    CSelectColorComboBox* m_color = nullptr;
    CSelectLineTypeComboBox* m_lineType = nullptr;
    CSelectLineWidthComboBox* m_lineWidth = nullptr;
};
