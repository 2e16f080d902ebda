/*
 * Edits how picks select and how the selection is nudged, translating between the option values
 * and the indexes the controls use. The public members carry the options in and out, and
 * DoDataExchange does the translation. ApplyEnableRules works from the members, so a handler has
 * to bring them up to date before calling it. The nudge mode decides the kind, limits and reset
 * value of the step edit, and the code sets the kind before it writes a value.
 */
#include "settings/CSelectionOptionsPage.h"

#include "controls/CQK2DoubleEdit.h"
#include "controls/CSpinButtonCtrl.h"
#include "controls/QK2DataExchange.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

enum : unsigned {
    kIdsSelectionSideLabel = 52131,
    kIdsSelectionInside = 52132,
    kIdsSelectionOutside = 52133,
    kIdsSelectionShapeGroup = 52134,
    // First of four consecutive labels, 52135 to 52138, one for each shape radio.
    kIdsSelectionFirstShape = 52135,
    kIdsSelectionWhole = 52139,
    kIdsSelectionCrossing = 52140,
    kIdsSelectionDisplayState = 52141,
    kIdsSelectionNudge = 52142,
    kIdsSelectionNudgeMode = 52143,
    kIdsSelectionNudgeSteps = 52144,
    // First of three consecutive names, 10376 to 10378, listed in the order of nudge modes 0 to 2.
    kIdsSelectionFirstNudgeMode = 10376,
};

// The shape modes of the four radios, in order.
constexpr std::array<int, 4> kSelectionShapeModes = {1, 2, 8, 16};
// Upper limits of the step edit: the first for whole steps in mode 0, the second for lengths in
// the other modes.
constexpr double kSelectionMaxPixelSteps = 32767.0;
constexpr double kSelectionMaxLengthSteps = 1e15;
// Values put into the step edit when the user picks a mode: 1 for mode 0, 10 for the others.
constexpr double kSelectionPixelStepsReset = 1.0;
constexpr double kSelectionLengthStepsReset = 10.0;

// Turns an option value into a radio index: 8 gives 2 and 16 gives 3. A value not in the table,
// such as 4, falls back to the first radio.
int ShapeModeIndex(int mode) {
    const auto* found = std::find(kSelectionShapeModes.begin(), kSelectionShapeModes.end(), mode);
    return found != kSelectionShapeModes.end()
               ? static_cast<int>(found - kSelectionShapeModes.begin())
               : 0;
}

}  // namespace

CSelectionOptionsPage::CSelectionOptionsPage() : CQK2PropertyPage(kTemplateId) {}

bool CSelectionOptionsPage::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shapes = new QGroupBox(LoadResString(kIdsSelectionShapeGroup), this);
    auto* shapeLayout = new QHBoxLayout(shapes);
    // Radio i takes both its id and its label by offset, so the ids 2449 to 2452 and the strings
    // must keep the order of kSelectionShapeModes.
    for (int i = 0; i < static_cast<int>(kSelectionShapeModes.size()); ++i) {
        QRadioButton* radio =
            converterpage::MakeRadio(this, kIdShapeFirst + i, kIdsSelectionFirstShape + i);
        shapeLayout->addWidget(radio);
        // The exchange comes first because the enable rules read m_selectionShapeMode, which still
        // holds the former shape at this point.
        connect(radio, &QRadioButton::clicked, this, [this] {
            UpdateData(true);
            ApplyEnableRules();
        });
    }
    layout->addWidget(shapes);
    auto* form = new QFormLayout;
    QComboBox* side =
        converterpage::MakeList(this, kIdSide, {kIdsSelectionInside, kIdsSelectionOutside});
    form->addRow(converterpage::MakeLabel(this, kIdsSelectionSideLabel, side), side);
    auto* parts = new QHBoxLayout;
    parts->addWidget(converterpage::MakeRadio(this, kIdPartFirst, kIdsSelectionWhole));
    parts->addWidget(converterpage::MakeRadio(this, kIdPartFirst + 1, kIdsSelectionCrossing));
    parts->addStretch();
    form->addRow(parts);
    layout->addLayout(form);
    layout->addWidget(
        converterpage::MakeCheckBox(this, kIdDisplayState, kIdsSelectionDisplayState));

    auto* nudge = new QGroupBox(this);
    auto* nudgeForm = new QFormLayout(nudge);
    QCheckBox* nudgeOn = converterpage::MakeCheckBox(this, kIdNudgeEnabled, kIdsSelectionNudge);
    connect(nudgeOn, &QCheckBox::clicked, this, [this] {
        // A failed exchange may leave the members out of step with the controls, so the enabled
        // states are then left alone.
        if (UpdateData(true)) {
            ApplyEnableRules();
        }
    });
    nudgeForm->addRow(nudgeOn);
    QComboBox* mode =
        converterpage::MakeList(this, kIdNudgeMode,
                                {kIdsSelectionFirstNudgeMode, kIdsSelectionFirstNudgeMode + 1,
                                 kIdsSelectionFirstNudgeMode + 2});
    // Connected to activated, which only a user's choice sends; loading the page therefore does
    // not reset the steps.
    connect(mode, &QComboBox::activated, this, &CSelectionOptionsPage::OnNudgeModeChosen);
    nudgeForm->addRow(converterpage::MakeLabel(this, kIdsSelectionNudgeMode, mode), mode);
    CSpinButtonCtrl* spin = nullptr;
    CQK2DoubleEdit* steps = converterpage::MakeNumericEdit(
        this, kIdNudgeSteps, CQK2DoubleEdit::kKindWholeNumber, kIdNudgeSpin, &spin);
    nudgeForm->addRow(converterpage::MakeLabel(this, kIdsSelectionNudgeSteps, steps),
                      converterpage::EditRow(steps, spin));
    layout->addWidget(nudge);
    layout->addStretch();
    return true;
}

// Has to run before a number is written to the edit, so that the text is formed for the right
// kind.
void CSelectionOptionsPage::SetStepKind() {
    if (auto* steps = findChild<CQK2DoubleEdit*>(QString::number(kIdNudgeSteps))) {
        steps->SetValueKind(m_nudgeMode != 0 ? CQK2DoubleEdit::kKindLength
                                             : CQK2DoubleEdit::kKindWholeNumber);
    }
}

void CSelectionOptionsPage::OnInitDialog() {
    // Mode 0 takes whole steps from 1 to 32767, so a stored value is fitted first: 3.7 becomes 3,
    // 0.4 becomes 1 and 40000 becomes 32767. Lengths are shown as stored.
    if (m_nudgeMode == 0) {
        m_nudgeSteps = std::clamp(std::trunc(m_nudgeSteps), 1.0, kSelectionMaxPixelSteps);
    }
    SetStepKind();
    UpdateData(false);
    ApplyEnableRules();
}

void CSelectionOptionsPage::OnNudgeModeChosen(int index) {
    if (index < 0) {
        return;
    }
    m_nudgeMode = index;
    // A step count and a length are not comparable, so the old number is replaced instead of
    // carried over.
    m_nudgeSteps = index == 0 ? kSelectionPixelStepsReset : kSelectionLengthStepsReset;
    SetStepKind();
    if (auto* steps = findChild<CQK2DoubleEdit*>(QString::number(kIdNudgeSteps))) {
        // Writes this one edit directly. A full UpdateData(true) would first have to accept the
        // old text under the new mode's limits.
        DDX_QK2DoubleEditValue(false, steps, nullptr, m_nudgeSteps);
    }
    ApplyEnableRules();
}

void CSelectionOptionsPage::ApplyEnableRules() {
    const auto enable = [this](int id, bool state) {
        if (QWidget* control = findChild<QWidget*>(QString::number(id))) {
            control->setEnabled(state);
        }
    };
    const int shape = ShapeModeIndex(m_selectionShapeMode);
    // Shape options 1 and 2 use the side and the whole or crossing choice; 8 and 16 leave both
    // disabled.
    const bool areaSides = shape == 0 || shape == 1;
    enable(kIdPartFirst, areaSides);
    enable(kIdPartFirst + 1, areaSides);
    enable(kIdSide, areaSides);
    const bool nudge = m_nudgeEnabled != 0;
    enable(kIdNudgeMode, nudge);
    // Mode 2 keeps its mode list enabled but takes no typed step.
    enable(kIdNudgeSteps, nudge && m_nudgeMode != 2);
    enable(kIdNudgeSpin, nudge && m_nudgeMode != 2);
}

void CSelectionOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    // The options count side and part from 1, the controls from 0. A value other than 1 shows as
    // the second choice.
    int side = m_selectionSideMode == 1 ? 0 : 1;
    platform::DDX_CBIndex(dx, kIdSide, side);
    int shape = ShapeModeIndex(m_selectionShapeMode);
    platform::DDX_Radio(
        dx, {kIdShapeFirst, kIdShapeFirst + 1, kIdShapeFirst + 2, kIdShapeFirst + 3}, shape);
    int part = m_selectionPartMode == 1 ? 0 : 1;
    platform::DDX_Radio(dx, {kIdPartFirst, kIdPartFirst + 1}, part);
    platform::DDX_Check(dx, kIdDisplayState, m_selectionDisplayStateMode);
    platform::DDX_Check(dx, kIdNudgeEnabled, m_nudgeEnabled);
    platform::DDX_CBIndex(dx, kIdNudgeMode, m_nudgeMode);
    // The mode was exchanged just above, so when saving, the limits already follow the mode now in
    // the list.
    if (m_nudgeMode == 0) {
        DDX_QK2Double(dx, kIdNudgeSteps, m_nudgeSteps, 1.0, kSelectionMaxPixelSteps, true, true,
                      false);
    } else {
        DDX_QK2Double(dx, kIdNudgeSteps, m_nudgeSteps, 0.0, kSelectionMaxLengthSteps, true, true,
                      false);
    }
    // The translated values are stored only when the whole exchange succeeded; after a failure,
    // side, shape and part keep their old options.
    if (dx.IsSaving() && !dx.HasFailed()) {
        m_selectionSideMode = side == 0 ? 1 : 2;
        // The clamp keeps the lookup inside the table: a shape of -1, no radio set, gives option
        // 1, and index 2 gives option 8.
        m_selectionShapeMode =
            kSelectionShapeModes[static_cast<std::size_t>(std::clamp(shape, 0, 3))];
        m_selectionPartMode = part == 0 ? 1 : 2;
    }
}
