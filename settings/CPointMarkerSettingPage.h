/*
 * Declares the point marker page, whose values live in plain members so that a setting can be
 * loaded before the controls exist.
 */
#pragma once

#include "settings/CFeatureSettingPropertyPage.h"

class CQK2DoubleEdit;
class CSelectColorComboBox;
class CSpinButtonCtrl;
class PointMarkerSetting;
class QComboBox;

// How new point markers look: type, colour, size and rotation, previewed
// on a sample marker between two reference markers.
class CPointMarkerSettingPage : public CFeatureSettingPropertyPage {
    Q_OBJECT

public:
    static constexpr int kKind = kPagePointMarker;
    static constexpr unsigned kTemplateId = 501;
    // The control ids also serve, written as decimal text, as Qt object names; changing one
    // changes the name its control is found by.
    static constexpr int kIdType = 2042;
    static constexpr int kIdSize = 2044;
    static constexpr int kIdSizeSpin = 2045;
    static constexpr int kIdAngle = 2047;
    static constexpr int kIdAngleSpin = 2048;
    static constexpr int kIdColor = 2074;

    CPointMarkerSettingPage();
    ~CPointMarkerSettingPage() override;

    void LoadSetting(const PointMarkerSetting& setting);
    // Writes the page's values into setting; 1.
    int ReadSetting(PointMarkerSetting& setting) const;

protected:
    bool CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    void BuildPreview() override;

private:
    void Refresh();

    // The controls belong to the page as their Qt parent, so these pointers must not be deleted
    // here.
    CSpinButtonCtrl* m_sizeSpin = nullptr;
    CSpinButtonCtrl* m_angleSpin = nullptr;
    QComboBox* m_typeList = nullptr;
    CQK2DoubleEdit* m_sizeEdit = nullptr;
    CQK2DoubleEdit* m_angleEdit = nullptr;
    double m_rotateAngle = 0.0;
    double m_size = 0.0;
    // Index in the type list; a negative value means no type is chosen.
    int m_type = -1;
    CSelectColorComboBox* m_colorPicker = nullptr;
    // With kNoLayerNumber the preview leaves the sample in its own colour.
    std::int16_t m_colorNo = kNoLayerNumber;
};
