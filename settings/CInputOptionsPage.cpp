/*
 * Builds the input options page and handles its two buttons. The point input mode and the two save
 * switches pass between controls and members in DoDataExchange, matched by control id. The buttons
 * work outside that exchange: the constants are taken over as soon as their own dialog is
 * confirmed, and the history is emptied right after the question is answered.
 */
#include "settings/CInputOptionsPage.h"

#include "commands/framework/ParameterHistory.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CConstValueSettingDialog.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsInputAbsolute = 10222,
    kIdsInputRelative = 10223,
    kIdsInputClearQuestion = 10224,
    kIdsInputPointMode = 52145,
    kIdsInputParameterSave = 52146,
    kIdsInputImeSave = 52147,
    kIdsInputConstants = 52148,
    kIdsInputClearHistory = 52149,
};

QPushButton* MakeInputPageButton(QWidget* parent, int id, unsigned textId) {
    auto* button = new QPushButton(LoadResString(textId), parent);
    button->setObjectName(QString::number(id));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press this one
    // instead of the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CInputOptionsPage::CInputOptionsPage() : CQK2PropertyPage(kTemplateId) {}

bool CInputOptionsPage::CreateControls() {
    auto* form = new QFormLayout;
    // The order of the entries fixes the stored value, because the exchange works by index:
    // absolute is 0, relative is 1. Reordering them would change what existing values mean.
    QComboBox* mode =
        converterpage::MakeList(this, kIdPointInputMode, {kIdsInputAbsolute, kIdsInputRelative});
    form->addRow(converterpage::MakeLabel(this, kIdsInputPointMode, mode), mode);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(
        converterpage::MakeCheckBox(this, kIdCommandParameterSave, kIdsInputParameterSave));
    layout->addWidget(converterpage::MakeCheckBox(this, kIdImeStateSave, kIdsInputImeSave));
    auto* buttons = new QHBoxLayout;
    QPushButton* constants = MakeInputPageButton(this, kIdConstants, kIdsInputConstants);
    QPushButton* clear = MakeInputPageButton(this, kIdClearHistory, kIdsInputClearHistory);
    buttons->addWidget(constants);
    buttons->addWidget(clear);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(constants, &QPushButton::clicked, this, &CInputOptionsPage::OnConstants);
    connect(clear, &QPushButton::clicked, this, &CInputOptionsPage::OnClearHistory);
    return true;
}

// The dialog starts from the page's current constants, and they are written back only on OK, so
// cancelling leaves the member as it was.
void CInputOptionsPage::OnConstants() {
    CConstValueSettingDialog dialog(window());
    dialog.SetInputConstValue(m_inputConstValue);
    if (dialog.DoModal() == platform::kIdOk) {
        dialog.GetInputConstValue(m_inputConstValue);
    }
}

void CInputOptionsPage::OnClearHistory() {
    // Any answer other than Yes keeps the history.
    if (platform::MessageBox::Question(this, LoadResString(kIdsInputClearQuestion),
                                       platform::mb::kYesNo | platform::mb::kIconWarning) !=
        platform::kIdYes) {
        return;
    }
    // The page can exist without a history; confirming then does nothing.
    if (m_history != nullptr) {
        m_history->RemoveAll();
    }
}

// The ids must be those given to the controls in CreateControls.
void CInputOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_CBIndex(dx, kIdPointInputMode, m_pointParameterInputMode);
    platform::DDX_Check(dx, kIdCommandParameterSave, m_commandParameterSaveEnabled);
    platform::DDX_Check(dx, kIdImeStateSave, m_imeStateSaveEnabled);
}
