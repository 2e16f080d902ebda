/*
 * Bridges an angle combo on a toolbar and the program's snap step. The button stores no angle: a
 * relevant notification or placement on a bar reads the step from m_source and sets it into the
 * combo, and a choice leaves through snapAngleChosen.
 */
#include "controls/CAngularSnapToolbarComboBoxButton.h"

#include "controls/CAngularSnapComboBox.h"
#include "core/vivoru/model/NotifyInfoBase.h"

CAngularSnapToolbarComboBoxButton::CAngularSnapToolbarComboBoxButton(QObject* parent)
    : CQK2ToolbarComboBoxButton(kCommandId, kWidth, parent) {}

bool CAngularSnapToolbarComboBoxButton::IsRelevantNotification(const NotifyInfoBase& info) {
    return info.GetKind() == NotifyKind::kDocumentActivated ||
           info.GetKind() == NotifyKind::kUnitFormat;
}

void CAngularSnapToolbarComboBoxButton::OnDocumentNotify(const NotifyInfoBase& info) {
    if (IsRelevantNotification(info)) {
        // The presets come first, so that the angle is then matched against a list already in the
        // current format.
        FillAngles();
        ShowSourceAngle();
    }
}

void CAngularSnapToolbarComboBoxButton::FillAngles() {
    if (CAngularSnapComboBox* combo = GetSnapCombo()) {
        combo->FillAngles();
    }
}

bool CAngularSnapToolbarComboBoxButton::SelectAngle(double degrees) {
    CAngularSnapComboBox* combo = GetSnapCombo();
    if (combo == nullptr) {
        return false;
    }
    combo->SetAngle(degrees);
    Repaint();
    return true;
}

CAngularSnapComboBox* CAngularSnapToolbarComboBoxButton::GetSnapCombo() const {
    return qobject_cast<CAngularSnapComboBox*>(GetCombo());
}

QComboBox* CAngularSnapToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    auto* combo = new CAngularSnapComboBox(parent);
    connect(combo, &CQK2EditComboBox::editEnter, this, [this, combo](bool* refuse) {
        // A refuse flag already set means the typed text was not taken, so no angle is told.
        if (refuse == nullptr || !*refuse) {
            Q_EMIT snapAngleChosen(combo->GetAngle());
        }
    });
    connect(combo, &QComboBox::activated, this,
            [this, combo] { Q_EMIT snapAngleChosen(combo->GetAngle()); });
    return combo;
}

void CAngularSnapToolbarComboBoxButton::OnChangeParentWnd() {
    ShowSourceAngle();
}

void CAngularSnapToolbarComboBoxButton::ShowSourceAngle() {
    // Calling an empty std::function throws, so without a source the combo keeps what it shows.
    if (m_source) {
        SelectAngle(m_source());
    }
}
