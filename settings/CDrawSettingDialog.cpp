#include "settings/CDrawSettingDialog.h"

#include "controls/CLineCapComboBox.h"
#include "controls/CLineJoinComboBox.h"
#include "panels/DialogHelpButton.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/PrecisionComboBoxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

enum DrawSettingDialogStringId : unsigned {
    kIdsDrawSettingTitle = 10655,
    kIdsPitchFollowsScale = 10155,
    kIdsPitchFixedOnScreen = 10156,
    kIdsPitchSolid = 10157,
    kIdsWidthTrue = 10158,
    kIdsWidthOnePixel = 10159,
    kIdsWidthFixedOnScreen = 10160,
    kIdsDrawSettingPapers = 51930,
    kIdsDrawSettingParts = 51931,
    kIdsDrawSettingLinePitch = 51932,
    kIdsDrawSettingLineWidth = 51933,
    kIdsDrawSettingLines = 51934,
    kIdsDrawSettingLineCap = 51935,
    kIdsDrawSettingLineJoin = 51936,
    kIdsDrawSettingUnits = 51937,
    kIdsDrawSettingLength = 51938,
    kIdsDrawSettingDistPrecision = 51939,
    kIdsDrawSettingAngle = 51940,
    kIdsDrawSettingAnglePrecision = 51941,
    kIdsFirstLengthFormat = 51942,  // five, in LengthUnitFormatType order
    kIdsFirstAngleFormat = 51947,   // four, in AngleUnitFormatType order
};

constexpr int kDrawSettingLengthFormatCount = 5;
constexpr int kDrawSettingAngleFormatCount = 4;

QComboBox* MakeDrawSettingCombo(QWidget* parent, int id) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void AddDrawSettingEntries(QComboBox* combo, std::initializer_list<unsigned> ids) {
    for (const unsigned id : ids) {
        combo->addItem(LoadResString(id));
    }
}

void AddDrawSettingEntryRun(QComboBox* combo, unsigned first, int count) {
    for (int i = 0; i < count; ++i) {
        combo->addItem(LoadResString(first + static_cast<unsigned>(i)));
    }
}

// A group of two labelled combos (pitch above width) for one kind of drawing.
QGroupBox* MakeDisplayModeGroup(QWidget* parent, unsigned title, QComboBox* pitch,
                                QComboBox* width) {
    auto* group = new QGroupBox(LoadResString(title), parent);
    auto* form = new QFormLayout(group);
    form->addRow(LoadResString(kIdsDrawSettingLinePitch), pitch);
    form->addRow(LoadResString(kIdsDrawSettingLineWidth), width);
    return group;
}

}  // namespace

CDrawSettingDialog::CDrawSettingDialog(QWidget* parent) : QDialog(parent) {}

CDrawSettingDialog::~CDrawSettingDialog() = default;

int CDrawSettingDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CDrawSettingDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

void CDrawSettingDialog::InitDialog() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    setWindowTitle(LoadResString(kIdsDrawSettingTitle));

    QComboBox* paperPitch = MakeDrawSettingCombo(this, kIdPaperLinePitch);
    QComboBox* paperWidth = MakeDrawSettingCombo(this, kIdPaperLineWidth);
    QComboBox* partPitch = MakeDrawSettingCombo(this, kIdPartLinePitch);
    QComboBox* partWidth = MakeDrawSettingCombo(this, kIdPartLineWidth);
    // Entry index = mode.
    for (QComboBox* pitch : {paperPitch, partPitch}) {
        AddDrawSettingEntries(pitch,
                              {kIdsPitchFollowsScale, kIdsPitchFixedOnScreen, kIdsPitchSolid});
    }
    for (QComboBox* width : {paperWidth, partWidth}) {
        AddDrawSettingEntries(width, {kIdsWidthTrue, kIdsWidthOnePixel, kIdsWidthFixedOnScreen});
    }
    m_lineCapCombo = new CLineCapComboBox(this);
    m_lineCapCombo->setObjectName(QString::number(kIdLineCap));
    m_lineJoinCombo = new CLineJoinComboBox(this);
    m_lineJoinCombo->setObjectName(QString::number(kIdLineJoin));
    QComboBox* lengthFormat = MakeDrawSettingCombo(this, kIdLengthFormat);
    AddDrawSettingEntryRun(lengthFormat, kIdsFirstLengthFormat, kDrawSettingLengthFormatCount);
    m_distPrecisionCombo = MakeDrawSettingCombo(this, kIdDistPrecision);
    QComboBox* angleFormat = MakeDrawSettingCombo(this, kIdAngleFormat);
    AddDrawSettingEntryRun(angleFormat, kIdsFirstAngleFormat, kDrawSettingAngleFormatCount);
    m_anglePrecisionCombo = MakeDrawSettingCombo(this, kIdAnglePrecision);

    auto* lines = new QGroupBox(LoadResString(kIdsDrawSettingLines), this);
    auto* linesForm = new QFormLayout(lines);
    linesForm->addRow(LoadResString(kIdsDrawSettingLineCap), m_lineCapCombo);
    linesForm->addRow(LoadResString(kIdsDrawSettingLineJoin), m_lineJoinCombo);

    auto* units = new QGroupBox(LoadResString(kIdsDrawSettingUnits), this);
    auto* unitsGrid = new QGridLayout(units);
    const auto addUnitRow = [&](int row, unsigned formatLabel, QComboBox* format,
                                unsigned precisionLabel, QComboBox* precision) {
        auto* label = new QLabel(LoadResString(formatLabel), units);
        label->setBuddy(format);
        auto* precisionText = new QLabel(LoadResString(precisionLabel), units);
        precisionText->setBuddy(precision);
        unitsGrid->addWidget(label, row, 0);
        unitsGrid->addWidget(format, row, 1);
        unitsGrid->addWidget(precisionText, row, 2);
        unitsGrid->addWidget(precision, row, 3);
    };
    addUnitRow(0, kIdsDrawSettingLength, lengthFormat, kIdsDrawSettingDistPrecision,
               m_distPrecisionCombo);
    addUnitRow(1, kIdsDrawSettingAngle, angleFormat, kIdsDrawSettingAnglePrecision,
               m_anglePrecisionCombo);
    unitsGrid->setColumnStretch(1, 1);
    unitsGrid->setColumnStretch(3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* modes = new QHBoxLayout;
    modes->addWidget(MakeDisplayModeGroup(this, kIdsDrawSettingPapers, paperPitch, paperWidth));
    modes->addWidget(MakeDisplayModeGroup(this, kIdsDrawSettingParts, partPitch, partWidth));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(lines);
    layout->addWidget(units);
    layout->addWidget(buttons);

    UpdateData(false);
    // The lists are filled for the formats shown, the stored precisions
    // selected.
    FillLengthPrecisionComboBox(m_lengthUnitFormatType, m_distPrecisionCombo);
    FillAnglePrecisionComboBox(m_angleUnitFormatType, m_anglePrecisionCombo, QString());
    m_distPrecisionCombo->setCurrentIndex(m_distPrecision);
    m_anglePrecisionCombo->setCurrentIndex(m_anglePrecision);

    connect(lengthFormat, &QComboBox::activated, this, [this] { OnLengthFormatChosen(); });
    connect(angleFormat, &QComboBox::activated, this, [this] { OnAngleFormatChosen(); });
}

bool CDrawSettingDialog::UpdateData(bool save) {
    platform::DataExchange dx(this, save);
    platform::DDX_CBIndex(dx, kIdPaperLinePitch, m_paperLinePitch);
    platform::DDX_CBIndex(dx, kIdPaperLineWidth, m_paperLineWidth);
    platform::DDX_CBIndex(dx, kIdPartLinePitch, m_partLinePitch);
    platform::DDX_CBIndex(dx, kIdPartLineWidth, m_partLineWidth);
    if (save) {
        m_lineCap = m_lineCapCombo->GetLineCap();
        m_lineJoin = m_lineJoinCombo->GetLineJoin();
    } else {
        // A mode the pickers do not know selects nothing.
        m_lineCapCombo->SetLineCap(m_lineCap);
        m_lineJoinCombo->SetLineJoin(m_lineJoin);
    }
    platform::DDX_CBIndex(dx, kIdLengthFormat, m_lengthUnitFormatType);
    platform::DDX_CBIndex(dx, kIdDistPrecision, m_distPrecision);
    platform::DDX_CBIndex(dx, kIdAngleFormat, m_angleUnitFormatType);
    platform::DDX_CBIndex(dx, kIdAnglePrecision, m_anglePrecision);
    return !dx.HasFailed();
}

void CDrawSettingDialog::OnLengthFormatChosen() {
    if (!UpdateData(true)) {
        return;
    }
    m_distPrecision = FillLengthPrecisionComboBox(m_lengthUnitFormatType, m_distPrecisionCombo);
}

void CDrawSettingDialog::OnAngleFormatChosen() {
    if (!UpdateData(true)) {
        return;
    }
    m_anglePrecision =
        FillAnglePrecisionComboBox(m_angleUnitFormatType, m_anglePrecisionCombo, QString());
}

void CDrawSettingDialog::OnOk() {
    if (UpdateData(true)) {
        accept();
    }
}
