#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class CQK2DoubleEdit;
class CSelectColorComboBox;
class ColorFeatureTable;
class GridSetting;

// Edits the grid of one drawing: shown or not, dots or lines, origin, steps,
// angles, the colours of major and other lines, how often a line is major,
// and whether the grid fills the window or a range. Besides OK and Cancel it
// ends with kPickOrigin or kPickRange when the user asks to pick the origin
// or the range in the view; the values are stored before any of the three.
class CGridSettingDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPickOrigin = 100;
    static constexpr int kPickRange = 101;

    // The controls' ids, also their object names.
    static constexpr int kIdShow = 2248;
    static constexpr int kIdTypeDots = 2249;
    static constexpr int kIdTypeLines = 2250;
    static constexpr int kIdOriginX = 2252;
    static constexpr int kIdOriginY = 2253;
    static constexpr int kIdStepX = 2256;
    static constexpr int kIdStepY = 2258;
    static constexpr int kIdAngle1 = 2260;
    static constexpr int kIdAngle2 = 2262;
    static constexpr int kIdColor1 = 2264;
    static constexpr int kIdColor2 = 2265;
    static constexpr int kIdRangeMode = 2266;
    static constexpr int kIdMinX = 2267;
    static constexpr int kIdMinY = 2269;
    static constexpr int kIdMaxX = 2271;
    static constexpr int kIdMaxY = 2273;
    static constexpr int kIdCount = 2275;
    static constexpr int kIdCountSpin = 2276;
    static constexpr int kIdPickOrigin = 2277;
    static constexpr int kIdPickRange = 2278;

    explicit CGridSettingDialog(QWidget* parent = nullptr);
    ~CGridSettingDialog() override;

    // Binds the table (not owned) to both colour pickers.
    void SetColorTable(const ColorFeatureTable* table);
    void SetGridSetting(const GridSetting& setting);
    // Writes the dialog's values into setting (which keeps a value its
    // setters refuse).
    void GetGridSetting(GridSetting& setting) const;

    // platform::kIdOk, kIdCancel, kPickOrigin or kPickRange.
    int DoModal();

    // The caption is prefix, a separator and the suffix.
    QString m_captionPrefix;
    QString m_captionSuffix;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitDialog();
    // Moves the values into the controls (false) or reads and checks them
    // (true; false when a value was refused and the dialog stays).
    bool UpdateData(bool save);
    void UpdateEnabledStates();
    void EndWith(int result);

    int m_show = 0;
    int m_type = -1;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_stepX = 0.0;
    double m_stepY = 0.0;
    double m_angle1 = 0.0;
    double m_angle2 = 0.0;
    std::uint32_t m_color1 = 0;
    std::uint32_t m_color2 = 0;
    int m_rangeMode = 0;
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    int m_count = 0;
    bool m_initialised = false;
    const ColorFeatureTable* m_table = nullptr;
    CSelectColorComboBox* m_color1Combo = nullptr;
    CSelectColorComboBox* m_color2Combo = nullptr;
};
