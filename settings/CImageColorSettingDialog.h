#pragma once

#include <QDialog>
#include <QImage>

class ImageSetting;
class QLineEdit;
class QSlider;
class QWidget;

// The contrast and brightness of image features in percent, each as an edit
// and a slider kept together, over a preview of a picture with the values
// applied. With unset values allowed an edit may stay empty: the value is
// mixed among several images and is kept as each image has it.
class CImageColorSettingDialog : public QDialog {
public:
    // Object names of the controls, for tests and the help.
    static constexpr int kIdContrastEdit = 2419;
    static constexpr int kIdBrightnessEdit = 2422;
    static constexpr int kIdPreview = 2427;
    static constexpr int kIdContrastSlider = 2428;
    static constexpr int kIdBrightnessSlider = 2429;

    CImageColorSettingDialog(QWidget* parent, bool unsetAllowed);
    ~CImageColorSettingDialog() override;

    void SetImageSetting(const ImageSetting& setting);
    // Unset values are handed on unset.
    void GetImageSetting(ImageSetting& setting) const;
    // The picture the preview shows (a reduced copy will do: it is scaled to
    // the preview anyway). 1.
    int SetImage(const QImage& image);

    // Runs the dialog modally; platform::kIdOk or kIdCancel.
    int DoModal();
    void accept() override;

    QLineEdit* GetContrastEdit() const { return m_contrastEdit; }
    QLineEdit* GetBrightnessEdit() const { return m_brightnessEdit; }
    QSlider* GetContrastSlider() const { return m_contrastSlider; }
    QSlider* GetBrightnessSlider() const { return m_brightnessSlider; }
    // The preview as it is shown now; null when it shows nothing (no
    // picture, or a value unset).
    const QImage& GetPreviewImage();

private:
    class Preview;
    // Reads an edit: true with value set when it holds 0..100 or is empty
    // where that is allowed (value then unset); otherwise says why.
    bool ReadEdit(QLineEdit* edit, float& value, bool tell);
    void TakeEdit(QLineEdit* edit, float& value, QSlider* slider);
    void TakeSlider(QSlider* slider, float& value, QLineEdit* edit);
    void ShowValues();
    void ValuesChanged();

    bool m_unsetAllowed;
    float m_contrast = 0.0f;
    float m_brightness = 0.0f;
    QImage m_source;
    QImage m_scaled;
    QImage m_adjusted;
    bool m_adjustedValid = false;
    QLineEdit* m_contrastEdit = nullptr;
    QLineEdit* m_brightnessEdit = nullptr;
    QSlider* m_contrastSlider = nullptr;
    QSlider* m_brightnessSlider = nullptr;
    Preview* m_preview = nullptr;
};
