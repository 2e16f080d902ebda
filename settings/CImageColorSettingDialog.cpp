/*
 * Edits contrast and brightness as percentages, with a live preview of a sample picture.
 * SetImageSetting turns stored fractions into percents, and GetImageSetting turns them back.
 * Sliders and edits both write the two percent members through TakeSlider and TakeEdit, each
 * updating its partner control. Every change ends in ValuesChanged, which drops the cached picture
 * and requests a repaint; the repaint then rebuilds the picture through GetPreviewImage. A special
 * unset value travels through all of this untouched, shown as an empty edit and no picture.
 */
#include "settings/CImageColorSettingDialog.h"

#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/tools/ImageTool.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/ConverterPageControls.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum ImageColorStringId : unsigned {
    kIdsImageColorTitle = 51301,
    kIdsImageContrast = 51302,
    kIdsImageBrightness = 51303,
    kIdsImagePercentRange = 51304,
};

constexpr int kImagePreviewSide = 240;

// Exact comparison works because the marker is copied around and never calculated with.
bool IsUnsetPercent(float value) {
    return value == kUnsetSettingFloat;
}

// Uses the C locale, so the decimal separator is a point whatever the system language; six
// significant digits turn 40.60 into 40.6.
QString PercentText(float value) {
    return IsUnsetPercent(value) ? QString() : QLocale::c().toString(double(value), 'g', 6);
}

}  // namespace

// Paints the adjusted picture centred at its own size.
class CImageColorSettingDialog::Preview : public QWidget {
public:
    explicit Preview(CImageColorSettingDialog& dialog) : QWidget(&dialog), m_dialog(dialog) {
        setFixedSize(kImagePreviewSide, kImagePreviewSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        const QImage& shown = m_dialog.GetPreviewImage();
        if (!shown.isNull()) {
            painter.drawImage(
                QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        }
        // The outline of a drawn rectangle reaches one pixel past its width and height, so it is
        // shrunk by one to keep the right and bottom edges inside the widget.
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // The dialog is also the parent widget, so the reference stays valid for the preview's
    // lifetime.
    CImageColorSettingDialog& m_dialog;
};

CImageColorSettingDialog::CImageColorSettingDialog(QWidget* parent, bool unsetAllowed)
    : QDialog(parent), m_unsetAllowed(unsetAllowed) {
    setWindowTitle(LoadResString(kIdsImageColorTitle));
    auto makeRow = [this](QGridLayout* grid, int row, unsigned labelId, int editId, int sliderId,
                          QLineEdit*& edit, QSlider*& slider) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::number(editId));
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) + 16);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::number(sliderId));
        slider->setRange(0, 100);
        slider->setPageStep(10);
        auto* label = new QLabel(LoadResString(labelId), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(slider, row, 2);
    };
    auto* grid = new QGridLayout;
    makeRow(grid, 0, kIdsImageContrast, kIdContrastEdit, kIdContrastSlider, m_contrastEdit,
            m_contrastSlider);
    makeRow(grid, 1, kIdsImageBrightness, kIdBrightnessEdit, kIdBrightnessSlider, m_brightnessEdit,
            m_brightnessSlider);
    grid->setColumnMinimumWidth(2, 160);
    m_preview = new Preview(*this);
    m_preview->setObjectName(QString::number(kIdPreview));

    // Connected once all the controls exist, since each handler writes to the partner edit and
    // repaints the preview.
    connect(m_contrastSlider, &QSlider::valueChanged, this,
            [this] { TakeSlider(m_contrastSlider, m_contrast, m_contrastEdit); });
    connect(m_brightnessSlider, &QSlider::valueChanged, this,
            [this] { TakeSlider(m_brightnessSlider, m_brightness, m_brightnessEdit); });
    connect(m_contrastEdit, &QLineEdit::editingFinished, this,
            [this] { TakeEdit(m_contrastEdit, m_contrast, m_contrastSlider); });
    connect(m_brightnessEdit, &QLineEdit::editingFinished, this,
            [this] { TakeEdit(m_brightnessEdit, m_brightness, m_brightnessSlider); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
    ShowValues();
}

CImageColorSettingDialog::~CImageColorSettingDialog() = default;

void CImageColorSettingDialog::SetImageSetting(const ImageSetting& setting) {
    // The marker must skip the multiplication, or it would become an ordinary number that no later
    // test recognises. A stored 0.35 becomes 35.
    auto percent = [](float fraction) {
        return fraction == kUnsetSettingFloat ? kUnsetSettingFloat : fraction * 100.0f;
    };
    m_contrast = percent(setting.GetContrast());
    m_brightness = percent(setting.GetBrightness());
    ShowValues();
}

void CImageColorSettingDialog::GetImageSetting(ImageSetting& setting) const {
    auto fraction = [](float percent) {
        return IsUnsetPercent(percent) ? kUnsetSettingFloat : percent / 100.0f;
    };
    setting.SetContrast(fraction(m_contrast));
    setting.SetBrightness(fraction(m_brightness));
}

// Keeps a copy fitted into the preview square with its proportions: 1200 x 600 gives the factor
// 0.2 and 240 x 120. Smaller pictures are enlarged. A null image empties the preview.
int CImageColorSettingDialog::SetImage(const QImage& image) {
    m_source = image;
    m_scaled = QImage();
    if (!m_source.isNull()) {
        const double factor = std::min(double(kImagePreviewSide) / m_source.width(),
                                       double(kImagePreviewSide) / m_source.height());
        // A very flat picture would lose a side: 4800 x 10 gives a height of 0.5, cut to 0, so at
        // least one pixel is kept.
        const int width = std::max(1, int(m_source.width() * factor));
        const int height = std::max(1, int(m_source.height() * factor));
        m_scaled = m_source.convertToFormat(QImage::Format_ARGB32)
                       .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    ValuesChanged();
    return 1;
}

const QImage& CImageColorSettingDialog::GetPreviewImage() {
    if (!m_adjustedValid) {
        // Set before the work, so that a failed adjustment is not repeated at each repaint but
        // waits for the next change.
        m_adjustedValid = true;
        m_adjusted = QImage();
        if (!m_scaled.isNull() && !IsUnsetPercent(m_contrast) && !IsUnsetPercent(m_brightness)) {
            // Works on a clone, so m_scaled stays unadjusted and successive changes do not add up.
            // Fractions of a percent are cut here: 40.6 is previewed as 40, though the member
            // keeps 40.6.
            m_adjusted = ImageTool::CloneImage(m_scaled);
            if (!ImageTool::AdjustImageColor(m_adjusted, int(m_brightness), int(m_contrast))) {
                m_adjusted = QImage();
            }
        }
    }
    return m_adjusted;
}

int CImageColorSettingDialog::DoModal() {
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

// Reads both edits again, since typed text may not have been taken over yet. Locals hold the
// results until both are valid; otherwise the dialog stays open with its values unchanged, and
// only the first bad edit is reported.
void CImageColorSettingDialog::accept() {
    float contrast = 0.0f;
    float brightness = 0.0f;
    if (!ReadEdit(m_contrastEdit, contrast, true) ||
        !ReadEdit(m_brightnessEdit, brightness, true)) {
        return;
    }
    m_contrast = contrast;
    m_brightness = brightness;
    QDialog::accept();
}

// On failure value is left untouched, and with tell set the user is returned to the edit with its
// text selected. Both limits, 0 and 100, are accepted.
bool CImageColorSettingDialog::ReadEdit(QLineEdit* edit, float& value, bool tell) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty() && m_unsetAllowed) {
        value = kUnsetSettingFloat;
        return true;
    }
    double number = 0.0;
    const bool ok = converterpage::ReadTypedNumber(text, number);
    if (ok && number >= 0.0 && number <= 100.0) {
        value = float(number);
        return true;
    }
    if (tell) {
        platform::MessageBox::Show(this, LoadResString(kIdsImagePercentRange), QString(),
                                   platform::mb::kOk);
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void CImageColorSettingDialog::TakeEdit(QLineEdit* edit, float& value, QSlider* slider) {
    float read = 0.0f;
    // Leaving an edit without changing it also ends here, which spares rebuilding the preview.
    if (!ReadEdit(edit, read, true) || read == value) {
        return;
    }
    value = read;
    if (!IsUnsetPercent(value)) {
        // The slider holds whole percents. Unblocked, a typed 40.6 would move it to 41, and
        // TakeSlider would write 41 back over the typed value.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(std::lround(value)));
    }
    ValuesChanged();
}

// Setting the text from code does not emit editingFinished, so this does not come back through
// TakeEdit.
void CImageColorSettingDialog::TakeSlider(QSlider* slider, float& value, QLineEdit* edit) {
    value = float(slider->value());
    edit->setText(PercentText(value));
    ValuesChanged();
}

void CImageColorSettingDialog::ShowValues() {
    // Without the blockers, placing the sliders would run TakeSlider and replace an unset value by
    // the 50 used as its resting position, or a fractional value by its rounded one.
    const QSignalBlocker quietContrast(m_contrastSlider);
    const QSignalBlocker quietBrightness(m_brightnessSlider);
    m_contrastEdit->setText(PercentText(m_contrast));
    m_brightnessEdit->setText(PercentText(m_brightness));
    m_contrastSlider->setValue(IsUnsetPercent(m_contrast) ? 50 : int(std::lround(m_contrast)));
    m_brightnessSlider->setValue(IsUnsetPercent(m_brightness) ? 50
                                                              : int(std::lround(m_brightness)));
    ValuesChanged();
}

// Only marks the picture stale and schedules a repaint, so several changes in a row cost one
// adjustment at the next paint.
void CImageColorSettingDialog::ValuesChanged() {
    m_adjustedValid = false;
    if (m_preview != nullptr) {
        m_preview->update();
    }
}
