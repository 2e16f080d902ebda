/*
 * Edits the snap kinds, the division count, the angular snap and the grid snap. The kinds live as
 * bits in m_snapType, and the rows of kSnapKindRows tie each bit to its check box. A click that
 * changes what is enabled first exchanges the controls into the members and then calls
 * ApplyEnableRules, which reads just the members. The division kind can be switched by its check
 * box or by a click on the count's label.
 */
#include "settings/CSnapOptionsPage.h"

#include "controls/CAngularSnapComboBox.h"
#include "controls/CSpinButtonCtrl.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/ConverterPageControls.h"
#include "settings/OptionsPageControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <utility>

namespace {

enum : unsigned {
    kIdsSnapEnabled = 52116,
    kIdsSnapKinds = 52117,
    kIdsSnapDivisionCount = 52118,
    kIdsSnapDisplayState = 52119,
    kIdsSnapAngular = 52120,
    kIdsSnapAngle = 52121,
    kIdsSnapAngularEvery = 52122,
    kIdsSnapAngularRight = 52123,
    kIdsSnapGrid = 52124,
    kIdsSnapGridOff = 52125,
    kIdsSnapGridOn = 52126,
};

// The position in the table is the bit number, so a row moved or inserted changes the meaning of
// stored m_snapType values.
struct SnapKindRow {
    int checkBoxId;
    unsigned textId;  // the snap menu's entry of the kind
};
// Bit 0x1 first.
constexpr std::array<SnapKindRow, 13> kSnapKindRows = {{
    {2358, 49715},
    {2354, 49716},
    {2356, 49717},
    {2352, 49718},
    {2355, 49719},
    {2357, 49720},
    {2353, 49721},
    {2361, 49722},
    {2360, 49723},
    {2359, 49724},
    {2362, 49725},
    {2363, 49726},
    {2364, 49727},
}};

// Limits of the division count, used both for the edit itself and for the exchange.
constexpr int kSnapMinDivisions = 2;
constexpr int kSnapMaxDivisions = 100;

// The division count's label: a click on it toggles the division kind.
class SnapDivisionToggleLabel : public QLabel {
public:
    SnapDivisionToggleLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {}

protected:
    // Acts when the left button is released and the label is enabled. The callback runs before
    // QLabel's own handling.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isEnabled() && event->button() == Qt::LeftButton) {
            m_onClick();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

}  // namespace

// Gives the check box of a bit in m_snapType: bit 0 has 2358 and bit 7 has 2361. An index outside
// the 13 rows gives -1.
int CSnapOptionsPage::GetKindCheckBoxId(int bitIndex) {
    return bitIndex >= 0 && bitIndex < static_cast<int>(kSnapKindRows.size())
               ? kSnapKindRows[static_cast<std::size_t>(bitIndex)].checkBoxId
               : -1;
}

CSnapOptionsPage::CSnapOptionsPage() : CQK2PropertyPage(kTemplateId) {}

bool CSnapOptionsPage::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QCheckBox* enabled = converterpage::MakeCheckBox(this, kIdSnapEnabled, kIdsSnapEnabled);
    layout->addWidget(enabled);
    connect(enabled, &QCheckBox::clicked, this, [this] {
        // Stores the new state first, since ApplyEnableRules looks at m_snapEnabled and not at the
        // box.
        UpdateData(true);
        ApplyEnableRules();
    });

    auto* kinds = new QGroupBox(LoadResString(kIdsSnapKinds), this);
    auto* grid = new QGridLayout(kinds);
    for (std::size_t i = 0; i < kSnapKindRows.size(); ++i) {
        QCheckBox* box =
            converterpage::MakeCheckBox(this, kSnapKindRows[i].checkBoxId, kSnapKindRows[i].textId);
        // Fills the grid in columns of seven: entry 6 is in row 6 of the first column, entry 7
        // starts the second. Entry 12 ends in row 5, which leaves row 6 of the second column free
        // for the division count below.
        grid->addWidget(box, static_cast<int>(i % 7), static_cast<int>(i / 7));
        // Of the kinds, this one alone decides whether other controls are enabled, so the
        // remaining boxes need no handler.
        if (kSnapKindRows[i].checkBoxId == GetKindCheckBoxId(7)) {
            connect(box, &QCheckBox::clicked, this, [this] {
                UpdateData(true);
                ApplyEnableRules();
            });
        }
    }
    CSpinButtonCtrl* spin = nullptr;
    QLineEdit* count = optionspage::MakeWholeNumberEdit(
        this, kIdDivisionCount, kIdDivisionSpin, kSnapMinDivisions, kSnapMaxDivisions, &spin);
    auto* toggle = new SnapDivisionToggleLabel(LoadResString(kIdsSnapDivisionCount), this,
                                               [this] { OnToggleDivision(); });
    // The name lets ApplyEnableRules find the label and disable it, which also stops its clicks.
    toggle->setObjectName(QString::number(kIdDivisionToggle));
    toggle->setBuddy(count);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(toggle);
    countRow->addLayout(converterpage::EditRow(count, spin));
    grid->addLayout(countRow, 6, 1);
    layout->addWidget(kinds);
    layout->addWidget(converterpage::MakeCheckBox(this, kIdDisplayState, kIdsSnapDisplayState));

    auto* angular = new QGroupBox(this);
    auto* angularLayout = new QGridLayout(angular);
    QCheckBox* angularOn = converterpage::MakeCheckBox(this, kIdAngularEnabled, kIdsSnapAngular);
    connect(angularOn, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        ApplyEnableRules();
    });
    auto* angle = new CAngularSnapComboBox(this);
    angle->setObjectName(QString::number(kIdAngle));
    angle->SetNotifyOnKillFocus(false);
    angularLayout->addWidget(angularOn, 0, 0, 1, 2);
    angularLayout->addWidget(converterpage::MakeLabel(this, kIdsSnapAngle, angle), 1, 0);
    angularLayout->addWidget(angle, 1, 1);
    // The offset from the first id is the mode: the first radio stands for 0, the second for 1.
    // The grid radios below work the same way.
    angularLayout->addWidget(
        converterpage::MakeRadio(this, kIdAngularModeFirst, kIdsSnapAngularEvery), 2, 0, 1, 2);
    angularLayout->addWidget(
        converterpage::MakeRadio(this, kIdAngularModeFirst + 1, kIdsSnapAngularRight), 3, 0, 1, 2);
    // Adding the radios to this box's layout makes them children of the box. Qt's automatic
    // exclusion works among siblings, so a choice here does not clear an angular radio, and
    // findChild still finds them because it searches deeper levels.
    auto* gridSnap = new QGroupBox(LoadResString(kIdsSnapGrid), this);
    auto* gridLayout = new QVBoxLayout(gridSnap);
    gridLayout->addWidget(converterpage::MakeRadio(this, kIdGridModeFirst, kIdsSnapGridOff));
    gridLayout->addWidget(converterpage::MakeRadio(this, kIdGridModeFirst + 1, kIdsSnapGridOn));
    auto* lower = new QHBoxLayout;
    lower->addWidget(angular, 1);
    lower->addWidget(gridSnap, 1);
    layout->addLayout(lower);
    layout->addStretch();
    return true;
}

void CSnapOptionsPage::OnInitDialog() {
    UpdateData(false);
    ApplyEnableRules();
}

void CSnapOptionsPage::OnToggleDivision() {
    // Has to come before the flip: the exchange rebuilds m_snapType from the boxes and would undo
    // a bit changed earlier.
    UpdateData(true);
    m_snapType ^= kDivisionBit;
    auto* box = findChild<QCheckBox*>(QString::number(GetKindCheckBoxId(7)));
    if (box != nullptr) {
        // setChecked does not send clicked, so the box's own handler stays silent and the enable
        // rules are applied by the call below.
        box->setChecked((m_snapType & kDivisionBit) != 0);
    }
    ApplyEnableRules();
}

// Applies two separate switches: m_snapEnabled governs the kinds, the display state and the
// divisions, while m_snapAngularEnabled governs the angle and its modes. The grid radios depend on
// neither.
void CSnapOptionsPage::ApplyEnableRules() {
    const bool on = m_snapEnabled != 0;
    for (const SnapKindRow& row : kSnapKindRows) {
        if (QWidget* box = findChild<QWidget*>(QString::number(row.checkBoxId))) {
            box->setEnabled(on);
        }
    }
    const auto enable = [this](int id, bool state) {
        if (QWidget* control = findChild<QWidget*>(QString::number(id))) {
            control->setEnabled(state);
        }
    };
    enable(kIdDivisionToggle, on);
    enable(kIdDisplayState, on);
    // The count needs both the main switch and the division kind. The label needs just the main
    // switch, since a click on it is a way to turn the kind on.
    const bool divisions = on && (m_snapType & kDivisionBit) != 0;
    enable(kIdDivisionCount, divisions);
    enable(kIdDivisionSpin, divisions);
    const bool angular = m_snapAngularEnabled != 0;
    enable(kIdAngle, angular);
    enable(kIdAngularModeFirst, angular);
    enable(kIdAngularModeFirst + 1, angular);
}

void CSnapOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Check(dx, kIdSnapEnabled, m_snapEnabled);
    // Collects the checked boxes in a local, so loading leaves m_snapType alone. With boxes 0 and
    // 7 checked the result is 0x1 | 0x80 = 0x81.
    quint32 kinds = 0;
    for (std::size_t i = 0; i < kSnapKindRows.size(); ++i) {
        const quint32 bit = 1u << i;
        int checked = (m_snapType & bit) != 0 ? 1 : 0;
        platform::DDX_Check(dx, kSnapKindRows[i].checkBoxId, checked);
        kinds |= checked != 0 ? bit : 0;
    }
    // Saving replaces the whole value with the bits of the 13 boxes.
    if (dx.IsSaving()) {
        m_snapType = kinds;
    }
    // When saving, a disabled count is skipped: its text cannot fail the exchange, and
    // m_snapDivisionCount keeps its last value. Loading writes the edit even while it is disabled.
    if (QWidget* count = findChild<QWidget*>(QString::number(kIdDivisionCount));
        count == nullptr || count->isEnabled() || !dx.IsSaving()) {
        optionspage::DDX_WholeNumber(dx, kIdDivisionCount, m_snapDivisionCount, kSnapMinDivisions,
                                     kSnapMaxDivisions);
    }
    platform::DDX_Check(dx, kIdDisplayState, m_snapDisplayStateMode);
    platform::DDX_Check(dx, kIdAngularEnabled, m_snapAngularEnabled);
    // The angle box has its own getter and setter instead of a DDX function, so the direction and
    // an earlier failure are checked here by hand.
    if (auto* angle = qobject_cast<CAngularSnapComboBox*>(dx.PrepareCtrl(kIdAngle));
        angle != nullptr && !dx.HasFailed()) {
        if (dx.IsSaving()) {
            m_snapAngle = angle->GetAngle();
        } else {
            angle->SetAngle(m_snapAngle);
        }
    }
    // Any mode other than 0 selects the second radio. The locals keep the members unchanged until
    // the exchange is known to have succeeded.
    int angularMode = m_snapAngularMode != 0 ? 1 : 0;
    platform::DDX_Radio(dx, {kIdAngularModeFirst, kIdAngularModeFirst + 1}, angularMode);
    int gridMode = m_gridSnapMode != 0 ? 1 : 0;
    platform::DDX_Radio(dx, {kIdGridModeFirst, kIdGridModeFirst + 1}, gridMode);
    if (dx.IsSaving() && !dx.HasFailed()) {
        m_snapAngularMode = angularMode;
        m_gridSnapMode = gridMode;
    }
}
