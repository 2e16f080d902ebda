#pragma once

#include "core/vivoru/tables/ShapeHatchPattern.h"

#include <QDialog>
#include <QStringList>

class CQK2DoubleEdit;
class CSpinButtonCtrl;
class Draw2dDocument;
class HatchPatternPreview;
class QLineEdit;

// Edits the name and the repetition grid (two spacings along two angles)
// of a copy of one shape hatch pattern over a live rendering; the tile's
// features are not edited here. With m_confirmOverwrite a name another
// pattern has is taken once the user agrees.
class CShapeHatchPatternSettingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 529;
    static constexpr int kIdName = 2405;
    static constexpr int kIdAngle1 = 2512;
    static constexpr int kIdAngle1Spin = 2513;
    static constexpr int kIdSpace1 = 2511;
    static constexpr int kIdSpace1Spin = 2514;
    static constexpr int kIdAngle2 = 2049;
    static constexpr int kIdAngle2Spin = 2051;
    static constexpr int kIdSpace2 = 2505;
    static constexpr int kIdSpace2Spin = 2515;
    static constexpr int kIdPreview = 2516;

    explicit CShapeHatchPatternSettingDialog(QWidget* parent = nullptr);
    ~CShapeHatchPatternSettingDialog() override;

    ShapeHatchPattern m_pattern;
    QStringList m_otherNames;
    bool m_confirmOverwrite = false;
    Draw2dDocument* m_document = nullptr;

    // platform::kIdOk or kIdCancel.
    int DoModal();
    HatchPatternPreview* GetPreview() const { return m_preview; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    bool Exchange(bool save);
    bool ReadControls();
    // Reads the fields into the pattern; false when one is refused.
    bool CommitTyped();

    double m_angle1 = 0.0;
    double m_space1 = 0.0;
    double m_angle2 = 0.0;
    double m_space2 = 0.0;
    bool m_initialised = false;
    bool m_reading = false;
    QLineEdit* m_name = nullptr;
    HatchPatternPreview* m_preview = nullptr;
};
