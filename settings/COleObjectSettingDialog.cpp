/*
 * Edits the width, height and percent scales of embedded objects together with a background mode
 * and colour. Inside the dialog DBL_MAX marks an unset value, and GetOleObjectSetting turns it
 * into the setting's own marks. SetOleObjectSetting fills the values and the controls, leaving an
 * edit recalculates its partner, and accept checks all four edits before it takes anything over.
 * The texts last put into the edits are remembered, so a number that was merely rounded for
 * display is not read back over the exact one.
 */
#include "settings/COleObjectSettingDialog.h"

#include "controls/CSelectColorComboBox.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace {

enum OleObjectSettingStringId : unsigned {
    kIdsOleObjectSettingTitle = 10897,
    kIdsOleWidth = 51313,
    kIdsOleHeight = 51314,
    kIdsOleScaleX = 51315,
    kIdsOleScaleY = 51316,
    kIdsOleBackground = 51317,
    kIdsOleBackColor = 51318,
    kIdsOleSizeRange = 51319,
    kIdsOleScaleRange = 51320,
};

constexpr double kUnsetOleValue = DBL_MAX;
// The largest width or height an edit accepts.
constexpr double kMaxOleSize = 2.5e15;
// The order matters: each scale sits two places after its size, which TakeEdit uses to find the
// partner and the constructor to lay out the grid.
constexpr int kOleWidth = 0;
constexpr int kOleHeight = 1;
constexpr int kOleScaleX = 2;
constexpr int kOleScaleY = 3;

// An exact comparison is enough, because the mark is copied and not calculated.
bool IsOleValueSet(double value) {
    return value != kUnsetOleValue;
}

// No float widened to double equals DBL_MAX, so the setting's float mark has to be mapped by hand.
double OleValueOf(float percent) {
    return percent == kUnsetSettingFloat ? kUnsetOleValue : double(percent);
}

// Six significant digits with a decimal point whatever the user's locale: 123.456789 shows as
// 123.457. An unset value shows as an empty edit.
QString OleValueText(double value) {
    return IsOleValueSet(value) ? QLocale::c().toString(value, 'g', 6) : QString();
}

}  // namespace

// The natural sizes start at 0, which TakeEdit treats as unknown, so sizes and scales are not
// linked until a setting is loaded.
COleObjectSettingDialog::COleObjectSettingDialog(QWidget* parent, bool unsetAllowed)
    : QDialog(parent),
      m_unsetAllowed(unsetAllowed),
      m_values{0.0, 0.0, 100.0, 100.0},
      m_naturalWidth(0.0),
      m_naturalHeight(0.0) {
    setWindowTitle(LoadResString(kIdsOleObjectSettingTitle));
    auto* grid = new QGridLayout;
    const unsigned labels[4] = {kIdsOleWidth, kIdsOleHeight, kIdsOleScaleX, kIdsOleScaleY};
    const int ids[4] = {kIdWidthEdit, kIdHeightEdit, kIdScaleXEdit, kIdScaleYEdit};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString::number(ids[i]));
        auto* label = new QLabel(LoadResString(labels[i]), this);
        label->setBuddy(m_edits[i]);
        // Sizes on the left, their scales beside them.
        grid->addWidget(label, i % 2, (i / 2) * 2);
        // Index 3, scale y, lands in row 1 with its label in column 2 and its edit in column 3.
        grid->addWidget(m_edits[i], i % 2, (i / 2) * 2 + 1);
        // Enter or a loss of focus ends an edit; TakeEdit skips one whose text is still as shown.
        connect(m_edits[i], &QLineEdit::editingFinished, this, [this, i] { TakeEdit(i); });
    }
    m_background = new QCheckBox(LoadResString(kIdsOleBackground), this);
    m_background->setObjectName(QString::number(kIdBackgroundCheck));
    m_color = new CSelectColorComboBox(true, true, false, false, this);
    m_color->setObjectName(QString::number(kIdBackColorCombo));
    auto* colorLabel = new QLabel(LoadResString(kIdsOleBackColor), this);
    colorLabel->setBuddy(m_color);
    grid->addWidget(m_background, 2, 0, 1, 4);
    grid->addWidget(colorLabel, 3, 0);
    grid->addWidget(m_color, 3, 1, 1, 3);
    // Qt counts a partly checked box as checked, so the colour stays open for a mixed background
    // too.
    connect(m_background, &QCheckBox::toggled, m_color, &QWidget::setEnabled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    ShowValues();
}

COleObjectSettingDialog::~COleObjectSettingDialog() = default;

// The number is selected after the table is set, and again in ShowValues, so this may be called
// before or after SetOleObjectSetting.
void COleObjectSettingDialog::SetColorTable(const ColorFeatureTable* colors,
                                            const LayerFeatureTable* /*layers*/,
                                            RecordId /*layerId*/) {
    m_color->SetColorTable(colors);
    m_color->SetSelectedColorNumber(m_backColorNo);
}

void COleObjectSettingDialog::SetOleObjectSetting(const OleObjectSetting& setting) {
    m_values[kOleWidth] = setting.GetWidth();
    m_values[kOleHeight] = setting.GetHeight();
    m_naturalWidth = setting.GetNaturalWidth();
    m_naturalHeight = setting.GetNaturalHeight();
    // A width of 50 with a natural width of 200 gives 25 percent. The lower bound keeps a zero or
    // vanishing natural size out of the division.
    auto scaleOf = [](double size, double natural) {
        return IsOleValueSet(size) && IsOleValueSet(natural) && natural > 1e-7
                   ? size / natural * 100.0
                   : kUnsetOleValue;
    };
    // A scale worked out from the sizes wins; the setting's own scale is read only where this
    // yields none.
    m_values[kOleScaleX] = scaleOf(m_values[kOleWidth], m_naturalWidth);
    m_values[kOleScaleY] = scaleOf(m_values[kOleHeight], m_naturalHeight);
    // Without a size to go by, a scale the objects share still shows.
    if (!IsOleValueSet(m_values[kOleScaleX])) {
        m_values[kOleScaleX] = OleValueOf(setting.GetScaleX());
    }
    if (!IsOleValueSet(m_values[kOleScaleY])) {
        m_values[kOleScaleY] = OleValueOf(setting.GetScaleY());
    }
    // Folds the mode to three values: 0 is off, 2 is mixed and anything else counts as 1.
    m_backgroundMode = setting.GetBackgroundMode() != 0 ? 1 : 0;
    if (setting.GetBackgroundMode() == 2) {
        m_backgroundMode = 2;
    }
    m_backColorNo = setting.GetBackColorNo();
    ShowValues();
}

// Writes the stored values, not the edits' texts, so typed text counts only after TakeEdit has
// taken it. The natural size is not written, and the answer is always 1.
int COleObjectSettingDialog::GetOleObjectSetting(OleObjectSetting& setting) const {
    auto size = [](double value) { return IsOleValueSet(value) ? value : kUnsetSettingDouble; };
    auto percent = [](double value) {
        return IsOleValueSet(value) ? float(value) : kUnsetSettingFloat;
    };
    setting.SetWidth(size(m_values[kOleWidth]));
    setting.SetHeight(size(m_values[kOleHeight]));
    setting.SetScaleX(percent(m_values[kOleScaleX]));
    setting.SetScaleY(percent(m_values[kOleScaleY]));
    // A mixed mode goes back as 2, the value it was loaded with.
    setting.SetBackgroundMode(m_backgroundMode);
    setting.SetBackColorNo(m_backColorNo);
    return 1;
}

int COleObjectSettingDialog::DoModal() {
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

// The first pass only checks: it stops at the first bad edit with a message and leaves the dialog
// open, before the second pass changes any value. The numbers it reads are dropped.
void COleObjectSettingDialog::accept() {
    double values[4];
    for (int i = 0; i < 4; ++i) {
        if (!ReadEdit(i, values[i], true)) {
            return;
        }
    }
    // A value typed last, with OK pressed at once, still moves its partner.
    for (int i = 0; i < 4; ++i) {
        // Sizes come before scales. A size that is taken rewrites its scale's edit when the
        // natural size is known, so that scale then counts as shown and is skipped.
        TakeEdit(i);
    }
    // A box left partly checked keeps the mixed mode.
    if (m_background->checkState() != Qt::PartiallyChecked) {
        m_backgroundMode = m_background->isChecked() ? 1 : 0;
    }
    const int color = m_color->GetSelectedColorNumber();
    // A selection outside 1 to 256 leaves the earlier colour number in place.
    if (color >= 1 && color <= 256) {
        m_backColorNo = static_cast<std::int16_t>(color);
    }
    QDialog::accept();
}

// Empty text means unset only where that is allowed; elsewhere it has to pass as a number like any
// other text. Zero, negative numbers and NaN fail the test against 0.
bool COleObjectSettingDialog::ReadEdit(int index, double& value, bool tell) {
    QLineEdit* edit = m_edits[index];
    const QString text = edit->text().trimmed();
    if (text.isEmpty() && m_unsetAllowed) {
        value = kUnsetOleValue;
        return true;
    }
    double number = 0.0;
    const bool ok = converterpage::ReadTypedNumber(text, number);
    const bool isSize = index == kOleWidth || index == kOleHeight;
    // Scales leave the dialog as float, so 1e39 percent is refused because it would not fit.
    const double most = isSize ? kMaxOleSize : double(FLT_MAX);
    if (ok && number > 0.0 && number <= most && std::isfinite(number)) {
        value = number;
        return true;
    }
    // Only accept asks for the message. An edit left with a bad number keeps its text, while the
    // stored value stays as it was until OK reports it.
    if (tell) {
        platform::MessageBox::Show(this,
                                   LoadResString(isSize ? kIdsOleSizeRange : kIdsOleScaleRange),
                                   QString(), platform::mb::kOk);
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void COleObjectSettingDialog::TakeEdit(int index) {
    double value = 0.0;
    // A value left as shown keeps its full precision.
    if (m_edits[index]->text() == m_shownTexts[index] || !ReadEdit(index, value, false)) {
        return;
    }
    m_values[index] = value;
    const bool alongX = index == kOleWidth || index == kOleScaleX;
    const double natural = alongX ? m_naturalWidth : m_naturalHeight;
    // Pairs 0 with 2 and 1 with 3.
    const int partner = index < 2 ? index + 2 : index - 2;
    // With a natural width of 200, a typed width of 50 sets scale x to 25, and a typed scale of
    // 150 sets the width to 300. If the value is unset or the natural size unknown, the partner
    // stays as it is.
    if (IsOleValueSet(value) && IsOleValueSet(natural) && natural > 1e-7) {
        m_values[partner] = index < 2 ? value / natural * 100.0 : natural * value / 100.0;
        // Also records the partner's new text as shown, so its rounded form is not taken for typed
        // input later.
        ShowValue(partner);
    }
}

// Text and record must change together, or TakeEdit would mistake a shown value for a typed one.
// Since setText does not emit editingFinished, this cannot start TakeEdit again.
void COleObjectSettingDialog::ShowValue(int index) {
    m_shownTexts[index] = OleValueText(m_values[index]);
    m_edits[index]->setText(m_shownTexts[index]);
}

void COleObjectSettingDialog::ShowValues() {
    for (int i = 0; i < 4; ++i) {
        ShowValue(i);
    }
    // The third state is offered only for a mixed background; from plain on or off the user cannot
    // click into it.
    m_background->setTristate(m_backgroundMode == 2);
    m_background->setCheckState(m_backgroundMode == 2   ? Qt::PartiallyChecked
                                : m_backgroundMode == 1 ? Qt::Checked
                                                        : Qt::Unchecked);
    // Needed besides the toggled connection, which stays silent when the box was unchecked and
    // remains so.
    m_color->setEnabled(m_backgroundMode != 0);
    m_color->SetSelectedColorNumber(m_backColorNo);
}
