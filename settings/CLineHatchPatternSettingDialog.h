#pragma once

#include "core/vivoru/tables/LineHatchPattern.h"

#include <QDialog>
#include <QStringList>

class CQK2DoubleEdit;
class CSelectColorComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class CSpinButtonCtrl;
class Draw2dDocument;
class HatchPatternPreview;
class QComboBox;
class QLineEdit;
class QPushButton;

// Edits a copy of one line hatch pattern: its name and up to 32 line
// families, each with base point, angle, spacing, colour, line type and
// width, over a live rendering. Values typed into a field reach the line
// when the focus moves on, before another line is chosen, and on OK.
class CLineHatchPatternSettingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 528;
    static constexpr int kIdName = 2405;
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
    static constexpr int kIdPreview = 2516;

    explicit CLineHatchPatternSettingDialog(QWidget* parent = nullptr);
    ~CLineHatchPatternSettingDialog() override;

    LineHatchPattern m_pattern;
    QStringList m_otherNames;
    bool m_startWithOneLine = true;
    Draw2dDocument* m_document = nullptr;

    // platform::kIdOk or kIdCancel.
    int DoModal();
    void LoadLineItem(int index);
    void EnableLineControls(bool enable);
    HatchPatternPreview* GetPreview() const { return m_preview; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    void OnAdd();
    void OnDelete();
    void OnLineChosen(int index);
    // Reads the fields and writes them into the chosen line; false when a
    // field is refused.
    bool CommitTyped();
    bool ReadControls();
    bool Exchange(bool save);
    void Repaint();
    void EnableEditing(bool enable);

    double m_x = 0.0;
    double m_y = 0.0;
    double m_angle = 0.0;
    double m_space = 0.0;
    bool m_initialised = false;
    bool m_reading = false;
    QLineEdit* m_name = nullptr;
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
    HatchPatternPreview* m_preview = nullptr;
};
