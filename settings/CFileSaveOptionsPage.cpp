/*
 * Builds the page of saving options and moves its values between the controls and the public
 * members. CreateControls makes three check boxes and a minutes edit with a spin button, each
 * under its own id. DoDataExchange names the same ids, so the controls have to exist before an
 * exchange runs. Between exchanges the members hold the values, and the owner of the page sets and
 * reads them there.
 */
#include "settings/CFileSaveOptionsPage.h"

#include "controls/CSpinButtonCtrl.h"
#include "platform/DataExchange.h"
#include "settings/ConverterPageControls.h"
#include "settings/OptionsPageControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsFileSavePreview = 52150,
    kIdsFileSaveBackup = 52151,
    kIdsFileSaveAutoRecover = 52152,
    kIdsFileSaveMinutes = 52153,
};

// The edit made in CreateControls and the exchange in DoDataExchange share these two limits, so a
// change here reaches both.
constexpr int kFileSaveMinMinutes = 1;
constexpr int kFileSaveMaxMinutes = 120;

}  // namespace

CFileSaveOptionsPage::CFileSaveOptionsPage() : CQK2PropertyPage(kTemplateId) {}

bool CFileSaveOptionsPage::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(converterpage::MakeCheckBox(this, kIdPreviewSave, kIdsFileSavePreview));
    layout->addWidget(converterpage::MakeCheckBox(this, kIdBackupSave, kIdsFileSaveBackup));
    layout->addWidget(converterpage::MakeCheckBox(this, kIdAutoRecover, kIdsFileSaveAutoRecover));
    // MakeWholeNumberEdit returns the edit and hands back its spin button through this pointer;
    // EditRow needs both.
    CSpinButtonCtrl* spin = nullptr;
    QLineEdit* minutes =
        optionspage::MakeWholeNumberEdit(this, kIdAutoRecoverTime, kIdAutoRecoverSpin,
                                         kFileSaveMinMinutes, kFileSaveMaxMinutes, &spin);
    auto* form = new QFormLayout;
    form->addRow(converterpage::MakeLabel(this, kIdsFileSaveMinutes, minutes),
                 converterpage::EditRow(minutes, spin));
    layout->addLayout(form);
    layout->addStretch();
    return true;
}

void CFileSaveOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Check(dx, kIdPreviewSave, m_previewSaveEnabled);
    platform::DDX_Check(dx, kIdBackupSave, m_backupSaveEnabled);
    platform::DDX_Check(dx, kIdAutoRecover, m_autoRecoverEnabled);
    optionspage::DDX_WholeNumber(dx, kIdAutoRecoverTime, m_autoRecoverTime, kFileSaveMinMinutes,
                                 kFileSaveMaxMinutes);
}
