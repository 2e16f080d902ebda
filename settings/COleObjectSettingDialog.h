#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class CSelectColorComboBox;
class ColorFeatureTable;
class LayerFeatureTable;
class OleObjectSetting;
class QCheckBox;
class QLineEdit;
class QWidget;

// The placement of embedded objects: width and height, or the same as
// scales in percent of the object's natural size, kept in step when an
// edit is left, and a filled background with its colour. With unset values
// allowed an edit may stay empty: the value differs among the objects and
// each keeps its own.
class COleObjectSettingDialog : public QDialog {
public:
    // Object names of the controls, for tests and the help.
    static constexpr int kIdWidthEdit = 2482;
    static constexpr int kIdHeightEdit = 2483;
    static constexpr int kIdScaleXEdit = 2484;
    static constexpr int kIdScaleYEdit = 2485;
    static constexpr int kIdBackgroundCheck = 2486;
    static constexpr int kIdBackColorCombo = 2488;

    COleObjectSettingDialog(QWidget* parent, bool unsetAllowed);
    ~COleObjectSettingDialog() override;

    // The background colour picker's table (not owned).
    void SetColorTable(const ColorFeatureTable* colors, const LayerFeatureTable* layers,
                       RecordId layerId);
    void SetOleObjectSetting(const OleObjectSetting& setting);
    int GetOleObjectSetting(OleObjectSetting& setting) const;

    // Runs the dialog modally; platform::kIdOk or kIdCancel.
    int DoModal();
    void accept() override;

    QLineEdit* GetWidthEdit() const { return m_edits[0]; }
    QLineEdit* GetHeightEdit() const { return m_edits[1]; }
    QLineEdit* GetScaleXEdit() const { return m_edits[2]; }
    QLineEdit* GetScaleYEdit() const { return m_edits[3]; }
    QCheckBox* GetBackgroundCheck() const { return m_background; }
    CSelectColorComboBox* GetBackColorCombo() const { return m_color; }

private:
    // Reads edit index (width, height, scale x, scale y): true with value
    // set when it holds a number above 0 or is empty where allowed (value
    // unset); otherwise, with tell, says why.
    bool ReadEdit(int index, double& value, bool tell);
    // The edit just left changes its partner (width and scale x, height and
    // scale y) through the natural size.
    void TakeEdit(int index);
    void ShowValue(int index);
    void ShowValues();

    bool m_unsetAllowed;
    // Width, height, scale x, scale y as shown; unset is DBL_MAX.
    double m_values[4];
    double m_naturalWidth;
    double m_naturalHeight;
    int m_backgroundMode = 0;
    std::int16_t m_backColorNo = 0x7FFF;
    QLineEdit* m_edits[4] = {};
    // The texts the edits were given, to tell a value typed from one shown.
    QString m_shownTexts[4];
    QCheckBox* m_background = nullptr;
    CSelectColorComboBox* m_color = nullptr;
};
