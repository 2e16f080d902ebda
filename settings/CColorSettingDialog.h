#pragma once

#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tables/ColorFeatureTable.h"

#include <QDialog>
#include <QRect>

class CColorCellsCtrl;
class CColorPickerCtrl;
class CQK2Edit;
class QLabel;
class QPushButton;

// Hue, luminance and saturation, each 0..1, of the colour pickers' model.
struct ColorHls {
    double hue = 0.0;
    double luminance = 0.0;
    double saturation = 0.0;
};
ColorHls ColorRefToHls(ColorRef color);
ColorRef HlsToColorRef(const ColorHls& hls);

// Edits a copy of a document's colour table: colours 1..16 are only shown,
// colours 17..256 get a new RGB value from the hue/saturation picker, the
// luminance bar or typed red, green, blue or hue, luminance, saturation
// values, stored one colour at a time with the set button. The caller
// copies the table in, runs DoModal and stores the table after OK.
class CColorSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, also their object names.
    static constexpr int kIdFixedCells = 2280;
    static constexpr int kIdUserCells = 2281;
    static constexpr int kIdName = 2282;
    static constexpr int kIdSet = 2283;
    static constexpr int kIdRed = 2284;
    static constexpr int kIdGreen = 2286;
    static constexpr int kIdLuminance = 2288;
    static constexpr int kIdSaturation = 2289;
    static constexpr int kIdHue = 2290;
    static constexpr int kIdBlue = 2293;
    static constexpr int kIdPicker = 2303;
    static constexpr int kIdLuminanceBar = 2304;
    static constexpr int kIdNumber = 2305;
    static constexpr int kIdSwatches = 2306;

    explicit CColorSettingDialog(QWidget* parent = nullptr);
    ~CColorSettingDialog() override;

    void SetColorFeatureTable(const ColorFeatureTable& table) { m_table = table; }
    const ColorFeatureTable& GetColorFeatureTable() const { return m_table; }

    // platform::kIdOk or kIdCancel.
    int DoModal();

    int GetColorNumber() const { return m_number; }
    ColorRef GetNewColor() const { return m_newColor; }
    ColorRef GetCurrentColor() const { return m_currentColor; }
    // Makes the number the one shown, as a click on its cell does.
    void ChooseColor(int number);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void InitDialog();
    void SetNewColor(ColorRef color);
    void SetCurrentColor(ColorRef color);
    void EnableColorEdits(bool enable);
    void OnCellsChanged(bool fixed);
    void OnRgbChanged();
    void OnHlsChanged();
    void OnPickerChanged();
    void OnLuminanceBarChanged();
    void OnSet();
    // Reads the six edits; an empty or out-of-range text keeps its value.
    void ReadColorEdits();
    void WriteColorEdits();
    void SetHlsMembers(const ColorHls& hls);
    QRect SwatchBox() const;

    ColorFeatureTable m_table;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    int m_hue = 0;
    int m_luminance = 0;
    int m_saturation = 0;
    int m_number = 17;
    ColorRef m_newColor = 0;
    ColorRef m_currentColor = 0;
    bool m_initialised = false;
    bool m_writing = false;

    CColorCellsCtrl* m_fixedCells = nullptr;
    CColorCellsCtrl* m_userCells = nullptr;
    CColorPickerCtrl* m_picker = nullptr;
    CColorPickerCtrl* m_luminanceBar = nullptr;
    QLabel* m_numberText = nullptr;
    CQK2Edit* m_name = nullptr;
    QPushButton* m_set = nullptr;
    QWidget* m_swatches = nullptr;
    std::vector<QWidget*> m_colorEdits;
};
