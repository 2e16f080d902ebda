#pragma once

#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "settings/CHatchPatternEditorDialog.h"

// Edits the name and the repetition grid (two spacings along two angles)
// of a copy of one shape hatch pattern over a live rendering; the tile's
// features are not edited here. With m_confirmOverwrite a name another
// pattern has is taken once the user agrees.
class CShapeHatchPatternSettingDialog : public CHatchPatternEditorDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 529;
    static constexpr int kIdAngle1 = 2512;
    static constexpr int kIdAngle1Spin = 2513;
    static constexpr int kIdSpace1 = 2511;
    static constexpr int kIdSpace1Spin = 2514;
    static constexpr int kIdAngle2 = 2049;
    static constexpr int kIdAngle2Spin = 2051;
    static constexpr int kIdSpace2 = 2505;
    static constexpr int kIdSpace2Spin = 2515;

    explicit CShapeHatchPatternSettingDialog(QWidget* parent = nullptr);
    ~CShapeHatchPatternSettingDialog() override;

    ShapeHatchPattern m_pattern;
    bool m_confirmOverwrite = false;

    void accept() override;

protected:
    void InitDialog() override;
    bool Exchange(bool save) override;
    bool CommitTyped() override;

private:
    double m_angle1 = 0.0;
    double m_space1 = 0.0;
    double m_angle2 = 0.0;
    double m_space2 = 0.0;
};
