/*
 * Lets the user edit a PlotSetting and, when a device is present, that device's printer, paper and
 * orientation. RunModal loads the values into the controls, runs the dialog and returns a code for
 * the way it ended. Apply, OK, Print, Preview and the print range button all go through
 * ReadValues, which stores nothing until the number fields have passed their checks; a refused
 * value keeps the dialog open. Without a device, paper and orientation are taken from the setting
 * and written back to it alone.
 */
#include "app/CQK2PageSetupDialog.h"

#include "app/PrinterSupport.h"
#include "core/tqplot/PlotDevice.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum StringId : unsigned {
    kIdsTitle = 49900,
    kIdsPrinter = 49901,
    kIdsPaperGroup = 49902,
    kIdsPaperSize = 49903,
    kIdsPortrait = 49905,
    kIdsLandscape = 49906,
    kIdsOffsetGroup = 49907,
    kIdsOffsetX = 49908,
    kIdsOffsetY = 49909,
    kIdsScaleGroup = 49910,
    kIdsScaleFit = 49911,
    kIdsScaleFactor = 49912,
    kIdsRangeGroup = 49913,
    kIdsRangePaper = 49914,
    kIdsRangeDrawing = 49915,
    kIdsRangePrintRange = 49916,
    kIdsSetPrintRange = 49917,
    kIdsLineWidth = 49918,
    kIdsPointMarker = 49919,
    kIdsConvertColor = 49920,
    kIdsApply = 49921,
    kIdsPrint = 49922,
    kIdsPreview = 49923,
    kIdsNotANumber = 49933,
};

// Sets the control's number as its object name, so that it can be found by id, and returns the
// widget with its own type so the call can wrap the new expression.
template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// Twelve significant digits hide binary rounding: a scale of 0.07 times 100 is 7.000000000000001
// as a double but is shown as 7.
QString NumberText(double value) {
    return QString::number(value, 'g', 12);
}

}  // namespace

CQK2PageSetupDialog::CQK2PageSetupDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));
    BuildControls();
}

// Creates the controls and connections once, in the constructor; values are filled in later by
// FillControls. The widgets are children of the dialog or its group boxes and are deleted with
// them.
void CQK2PageSetupDialog::BuildControls() {
    auto* paperBox = new QGroupBox(LoadResString(kIdsPaperGroup), this);
    auto* paperForm = new QFormLayout(paperBox);
    m_printer = Named(new QComboBox(paperBox), kIdPrinter);
    paperForm->addRow(LoadResString(kIdsPrinter), m_printer);
    m_paper = Named(new QComboBox(paperBox), kIdPaper);
    for (const std::int16_t code : printersupport::PaperCodes()) {
        // The code is kept as an int in the item data; FillControls searches for it as an int, and
        // ReadValues narrows it back to 16 bits.
        m_paper->addItem(printersupport::PaperName(code), static_cast<int>(code));
    }
    paperForm->addRow(LoadResString(kIdsPaperSize), m_paper);
    // These two radio buttons need no button group: having the same parent makes them exclusive,
    // and the scale and range buttons live in other boxes.
    m_portrait = Named(new QRadioButton(LoadResString(kIdsPortrait), paperBox), kIdPortrait);
    m_landscape = Named(new QRadioButton(LoadResString(kIdsLandscape), paperBox), kIdLandscape);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    paperForm->addRow(orientation);

    auto* offsetBox = new QGroupBox(LoadResString(kIdsOffsetGroup), this);
    auto* offsetForm = new QFormLayout(offsetBox);
    m_offsetX = Named(new QLineEdit(offsetBox), kIdOffsetX);
    m_offsetY = Named(new QLineEdit(offsetBox), kIdOffsetY);
    offsetForm->addRow(LoadResString(kIdsOffsetX), m_offsetX);
    offsetForm->addRow(LoadResString(kIdsOffsetY), m_offsetY);

    auto* scaleBox = new QGroupBox(LoadResString(kIdsScaleGroup), this);
    auto* scaleGrid = new QGridLayout(scaleBox);
    m_scaleMode = new QButtonGroup(this);
    auto* fit = Named(new QRadioButton(LoadResString(kIdsScaleFit), scaleBox), kIdScaleFit);
    auto* factor =
        Named(new QRadioButton(LoadResString(kIdsScaleFactor), scaleBox), kIdScaleFactor);
    // The button ids are the setting's own mode values, so FillControls can look up a button by
    // mode and ReadValues can store checkedId() directly. The range group below works the same
    // way.
    m_scaleMode->addButton(fit, kPlotScaleFit);
    m_scaleMode->addButton(factor, kPlotScaleFactor);
    m_scalePercent = Named(new QLineEdit(scaleBox), kIdScalePercent);
    scaleGrid->addWidget(fit, 0, 0, 1, 2);
    scaleGrid->addWidget(factor, 1, 0);
    scaleGrid->addWidget(m_scalePercent, 1, 1);

    auto* rangeBox = new QGroupBox(LoadResString(kIdsRangeGroup), this);
    auto* rangeGrid = new QGridLayout(rangeBox);
    m_rangeMode = new QButtonGroup(this);
    auto* rangePaper =
        Named(new QRadioButton(LoadResString(kIdsRangePaper), rangeBox), kIdRangePaper);
    auto* rangeDrawing =
        Named(new QRadioButton(LoadResString(kIdsRangeDrawing), rangeBox), kIdRangeDrawing);
    auto* rangePrint =
        Named(new QRadioButton(LoadResString(kIdsRangePrintRange), rangeBox), kIdRangePrintRange);
    m_rangeMode->addButton(rangePaper, kPlotRangePaper);
    m_rangeMode->addButton(rangeDrawing, kPlotRangeDrawing);
    m_rangeMode->addButton(rangePrint, kPlotRangePrintRange);
    auto* setRange =
        Named(new QPushButton(LoadResString(kIdsSetPrintRange), rangeBox), kIdSetPrintRange);
    rangeGrid->addWidget(rangePaper, 0, 0, 1, 2);
    rangeGrid->addWidget(rangeDrawing, 1, 0, 1, 2);
    rangeGrid->addWidget(rangePrint, 2, 0);
    rangeGrid->addWidget(setRange, 2, 1);

    m_lineWidth = Named(new QCheckBox(LoadResString(kIdsLineWidth), this), kIdLineWidth);
    m_pointMarker = Named(new QCheckBox(LoadResString(kIdsPointMarker), this), kIdPointMarker);
    m_convertColor = Named(new QCheckBox(LoadResString(kIdsConvertColor), this), kIdConvertColor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    m_applyButton = Named(new QPushButton(LoadResString(kIdsApply), this), kIdApply);
    m_printButton = Named(new QPushButton(LoadResString(kIdsPrint), this), kIdPrint);
    m_previewButton = Named(new QPushButton(LoadResString(kIdsPreview), this), kIdPreview);
    for (QPushButton* button : {m_applyButton, m_printButton, m_previewButton}) {
        // Without auto-default, pressing Enter while one of these has the focus does not click it
        // but goes to the dialog's default button.
        button->setAutoDefault(false);
        // Buttons with the action role do not raise the box's accepted or rejected signals, so
        // each gets its own clicked connection below.
        buttons->addButton(button, QDialogButtonBox::ActionRole);
    }

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(paperBox);
    left->addWidget(offsetBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(scaleBox);
    right->addWidget(rangeBox);
    right->addWidget(m_lineWidth);
    right->addWidget(m_pointMarker);
    right->addWidget(m_convertColor);
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // accept and reject are virtual, so these connections reach the overrides in this class, with
    // their value check and result code.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_applyButton, &QPushButton::clicked, this, &CQK2PageSetupDialog::OnApply);
    connect(m_printButton, &QPushButton::clicked, this, [this] { EndWith(kResultPrint); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { EndWith(kResultPreview); });
    connect(setRange, &QPushButton::clicked, this, [this, rangePrint] {
        // The radio button must be checked first, because EndWith reads the range mode from the
        // group; the other way round the previous mode would be stored.
        rangePrint->setChecked(true);
        EndWith(kResultPrintRange);
    });
    connect(m_scaleMode, &QButtonGroup::idClicked, this, [this](int mode) {
        // The percent field can be edited only in factor mode; FillControls sets the same state
        // for the initial mode.
        m_scalePercent->setEnabled(mode == kPlotScaleFactor);
        OnChanged();
    });
    // textEdited, clicked, idClicked and activated, used here and below, fire on user action only.
    // Filling the controls from code therefore does not enable Apply.
    for (QLineEdit* edit : {m_offsetX, m_offsetY, m_scalePercent}) {
        connect(edit, &QLineEdit::textEdited, this, &CQK2PageSetupDialog::OnChanged);
    }
    connect(m_rangeMode, &QButtonGroup::idClicked, this, &CQK2PageSetupDialog::OnChanged);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_lineWidth), static_cast<QAbstractButton*>(m_pointMarker),
          static_cast<QAbstractButton*>(m_convertColor), static_cast<QAbstractButton*>(m_portrait),
          static_cast<QAbstractButton*>(m_landscape)}) {
        connect(button, &QAbstractButton::clicked, this, &CQK2PageSetupDialog::OnChanged);
    }
    for (QComboBox* combo : {m_printer, m_paper}) {
        connect(combo, &QComboBox::activated, this, &CQK2PageSetupDialog::OnChanged);
    }
}

// Loads the device and the setting into the controls, before each run. The printer list is rebuilt
// every time, while the paper list is kept from BuildControls and may only grow.
void CQK2PageSetupDialog::FillControls() {
    m_printer->clear();
    const QString current = m_device != nullptr ? m_device->GetPrinterName() : QString();
    for (const QString& name : printersupport::PrinterNames()) {
        m_printer->addItem(name);
    }
    // findText gives -1 for a printer that is not in the list, or when there is no device; the
    // first printer is then shown.
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(current)));
    m_printer->setEnabled(m_showPrinter);
    m_printButton->setVisible(m_showPrint);
    m_previewButton->setVisible(m_showPreview);

    // The device's paper takes precedence over the one in the setting; the orientation below
    // follows the same rule.
    const std::int16_t paper =
        m_device != nullptr ? m_device->GetPaperSize() : m_setting.GetPaperType();
    int paperIndex = m_paper->findData(static_cast<int>(paper));
    // A paper code outside the known list gets an entry of its own, so that ReadValues returns the
    // same code if the user leaves the paper alone.
    if (paperIndex < 0) {
        m_paper->addItem(printersupport::PaperName(paper), static_cast<int>(paper));
        paperIndex = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(paperIndex);
    // For a device, anything other than kPortrait counts as landscape.
    const bool landscape = m_device != nullptr
                               ? m_device->GetPaperOrientation() != PlotDevice::kPortrait
                               : m_setting.GetOrientType() == kPaperOrientLandscape;
    (landscape ? m_landscape : m_portrait)->setChecked(true);

    m_offsetX->setText(NumberText(m_setting.GetOffsetX()));
    m_offsetY->setText(NumberText(m_setting.GetOffsetY()));
    m_scaleMode->button(m_setting.GetScaleMode())->setChecked(true);
    m_scalePercent->setEnabled(m_setting.GetScaleMode() == kPlotScaleFactor);
    // The setting holds a factor and the field shows percent: 0.5 appears as 50, and ReadValues
    // divides by 100 again.
    m_scalePercent->setText(NumberText(m_setting.GetScale() * 100.0));
    m_rangeMode->button(kPlotRangePaper)->setEnabled(m_rangeRadioEnabled);
    int range = m_setting.GetRangeMode();
    // If the paper range is not available, a setting that asks for it is shown as the drawing
    // range, since a disabled button should not be the checked one. m_setting itself changes only
    // when the values are read.
    if (range == kPlotRangePaper && !m_rangeRadioEnabled) {
        range = kPlotRangeDrawing;
    }
    m_rangeMode->button(range)->setChecked(true);
    m_lineWidth->setChecked(m_setting.IsLineWidthPrintable() != 0);
    m_pointMarker->setChecked(m_setting.IsPointMarkerPrintable() != 0);
    m_convertColor->setChecked(m_setting.GetConvertColorMode() == kPlotColorConverted);
    // The controls now match the stored values, so there is nothing to apply.
    m_applyButton->setEnabled(false);
}

int CQK2PageSetupDialog::RunModal() {
    // Cancel is the starting answer; accept and EndWith replace it only after the values have been
    // read.
    m_result = kResultCancel;
    FillControls();
    exec();
    return m_result;
}

// Parses one field and, on failure, warns and selects its text for correction. value is written in
// either case, so it is meaningful only when the result is true.
bool CQK2PageSetupDialog::ReadNumber(QLineEdit* edit, double& value) {
    bool ok = false;
    value = edit->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        platform::MessageBox::Warning(this, LoadResString(kIdsNotANumber));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

// Checks the number fields first and writes afterwards, so a false result leaves both m_setting
// and the device as they were. On success m_setting holds everything the controls show, except the
// percent value in fit mode.
bool CQK2PageSetupDialog::ReadValues() {
    double x = 0.0;
    double y = 0.0;
    double percent = 0.0;
    // The chain stops at the first bad field, so the user gets one warning at a time.
    if (!ReadNumber(m_offsetX, x) || !ReadNumber(m_offsetY, y) ||
        !ReadNumber(m_scalePercent, percent)) {
        return false;
    }
    // Works on a copy, because the setters below may accept the offset and then refuse the scale.
    PlotSetting setting = m_setting;
    // A value the setting refuses is a value the user must correct.
    QLineEdit* refused = nullptr;
    // The setters answer 0 for a refused value. The offset is tested as a pair, so the focus goes
    // to the X field whichever half was refused. The scale is set only in factor mode; in fit mode
    // the previous factor stays in the setting.
    if (setting.SetOffset(x, y) == 0) {
        refused = m_offsetX;
    } else if (m_scaleMode->checkedId() == kPlotScaleFactor &&
               setting.SetScale(percent / 100.0) == 0) {
        refused = m_scalePercent;
    }
    if (refused != nullptr) {
        platform::MessageBox::Warning(this, LoadResString(kIdsNotANumber));
        refused->setFocus();
        refused->selectAll();
        return false;
    }
    const auto paper = static_cast<std::int16_t>(m_paper->currentData().toInt());
    const std::int16_t orientation =
        m_landscape->isChecked() ? PlotDevice::kLandscape : PlotDevice::kPortrait;
    if (m_device != nullptr) {
        m_device->SetPrinterName(m_printer->currentText());
        m_device->SetPaperSize(paper);
        m_device->SetPaperOrientation(orientation);
        // Paper and orientation are read back from the device, so the setting records what the
        // device reports after the change and not merely what was requested.
        setting.SetPaperType(m_device->GetPaperSize());
        setting.SetOrientType(m_device->GetPaperOrientation() != PlotDevice::kPortrait
                                  ? kPaperOrientLandscape
                                  : kPaperOrientPortrait);
    } else {
        setting.SetPaperType(paper);
        setting.SetOrientType(m_landscape->isChecked() ? kPaperOrientLandscape
                                                       : kPaperOrientPortrait);
    }
    setting.SetScaleMode(m_scaleMode->checkedId());
    setting.SetRangeMode(m_rangeMode->checkedId());
    setting.SetConvertColorMode(m_convertColor->isChecked() ? kPlotColorConverted
                                                            : kPlotColorAsDrawn);
    setting.SetLineWidthPrintable(m_lineWidth->isChecked() ? 1 : 0);
    setting.SetPointMarkerPrintable(m_pointMarker->isChecked() ? 1 : 0);
    m_setting = setting;
    return true;
}

void CQK2PageSetupDialog::OnChanged() {
    m_applyButton->setEnabled(true);
}

// Stores the values and hands them to the callback, if one is set, while the dialog stays open.
// The device pointer passed on may be null. Values applied here remain in m_setting even if the
// user cancels afterwards.
void CQK2PageSetupDialog::OnApply() {
    if (!ReadValues()) {
        return;
    }
    if (m_apply) {
        m_apply(m_device, &m_setting);
    }
    m_applyButton->setEnabled(false);
}

// Closes the dialog with the code of a particular button. It calls QDialog::accept directly, since
// this class's own accept would read and write all the values a second time.
void CQK2PageSetupDialog::EndWith(int result) {
    if (!ReadValues()) {
        return;
    }
    m_result = result;
    QDialog::accept();
}

void CQK2PageSetupDialog::accept() {
    if (!ReadValues()) {
        return;
    }
    // Still the starting value from RunModal at this point, so a plain OK becomes kResultOk.
    if (m_result == kResultCancel) {
        m_result = kResultOk;
    }
    QDialog::accept();
}

// Cancel, Esc and the close box end here. Nothing is read from the controls, so edits that were
// not applied are dropped.
void CQK2PageSetupDialog::reject() {
    m_result = kResultCancel;
    QDialog::reject();
}
