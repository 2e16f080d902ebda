/*
 * Runs the modal dialog that settles layer mode, target layer and reference drawing for a JWK
 * insertion. Mode, check box and path live in members that the getters return; ReadControls copies
 * the controls into them and ShowMembers copies them back. Handlers therefore read first and show
 * afterwards, or typed input would be overwritten by older values. The layer itself stays in the
 * combo box and is asked for there.
 */
#include "app/CJwkImportSettingDialog.h"

#include "app/CQK2FileDialog.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "panels/CLayerComboBox.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsJwkBrowseTitle = 10227;
constexpr unsigned kIdsJwkNoReferenceFile = 10228;
constexpr unsigned kIdsJwkCaption = 52502;
constexpr unsigned kIdsJwkOneLayer = 52503;
constexpr unsigned kIdsJwkReferenceLayers = 52504;
constexpr unsigned kIdsJwkUseReference = 52505;
constexpr unsigned kIdsJwkPathLabel = 52506;
constexpr unsigned kIdsJwkBrowse = 52507;
// The layer tree of the combo: layers and groups, no "all layers" entry.
constexpr std::uint16_t kJwkLayerTreeOptions = 22;

}  // namespace

CJwkImportSettingDialog::CJwkImportSettingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsJwkCaption));
    m_oneLayer = new QRadioButton(LoadResString(kIdsJwkOneLayer), this);
    m_oneLayer->setObjectName(QString::number(kIdOneLayer));
    m_referenceLayers = new QRadioButton(LoadResString(kIdsJwkReferenceLayers), this);
    m_referenceLayers->setObjectName(QString::number(kIdReferenceLayers));
    m_layer = new CLayerComboBox(this);
    m_layer->setObjectName(QString::number(kIdLayer));
    m_layer->setMinimumWidth(220);
    m_use = new QCheckBox(LoadResString(kIdsJwkUseReference), this);
    m_use->setObjectName(QString::number(kIdUseReference));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QString::number(kIdPath));
    m_path->setMaxLength(kMaxPathLength);
    m_path->setMinimumWidth(300);
    m_browse = new QPushButton(LoadResString(kIdsJwkBrowse), this);
    m_browse->setObjectName(QString::number(kIdBrowse));
    auto* pathLabel = new QLabel(LoadResString(kIdsJwkPathLabel), this);
    pathLabel->setBuddy(m_path);

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_oneLayer),
          static_cast<QAbstractButton*>(m_referenceLayers), static_cast<QAbstractButton*>(m_use)}) {
        // clicked comes from the user only, not from setChecked, so the ShowMembers call at the
        // end of the update cannot start this handler again.
        connect(button, &QAbstractButton::clicked, this, [this] {
            // Takes over a path typed so far before the update writes the members back into the
            // controls.
            ReadControls();
            UpdateDependentControls();
        });
    }
    connect(m_browse, &QPushButton::clicked, this, &CJwkImportSettingDialog::Browse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(m_oneLayer, 0, 0);
    grid->addWidget(m_layer, 0, 1, 1, 2);
    grid->addWidget(m_referenceLayers, 1, 0, 1, 3);
    grid->addWidget(m_use, 2, 0, 1, 3);
    grid->addWidget(pathLabel, 3, 0);
    grid->addWidget(m_path, 3, 1);
    grid->addWidget(m_browse, 3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

RecordId CJwkImportSettingDialog::GetLayerId() const {
    // Read from the combo at the time of the call, so the answer is still available after the
    // dialog has closed, as long as the object lives.
    return m_layer->GetLayerId();
}

int CJwkImportSettingDialog::DoModal() {
    m_layer->SetDocument(m_document);
    m_layer->SetTreeOptions(kJwkLayerTreeOptions);
    if (m_document != nullptr) {
        // The document's current layer is preselected, which makes a plain OK insert onto the
        // layer being worked on.
        m_layer->SetLayerId(m_document->GetCurrentLayerID());
    }
    // Also shows the members' defaults: one layer, no reference, an empty path with its button
    // disabled.
    UpdateDependentControls();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CJwkImportSettingDialog::ReadControls() {
    m_layerMode = m_referenceLayers->isChecked() ? 1 : 0;
    m_useReference = m_use->isChecked();
    m_referencePath = m_path->text();
}

void CJwkImportSettingDialog::ShowMembers() {
    m_oneLayer->setChecked(m_layerMode == 0);
    // Both radio buttons share a parent and exclude each other, so checking this one also clears
    // the first.
    m_referenceLayers->setChecked(m_layerMode == 1);
    m_use->setChecked(m_useReference);
    m_path->setText(m_referencePath);
}

void CJwkImportSettingDialog::UpdateDependentControls() {
    // Mode 1 needs the reference file even when the check box is clear; in mode 0 the box alone
    // decides.
    const bool reference = m_layerMode == 1 || m_useReference;
    m_layer->setEnabled(m_layerMode == 0);
    m_path->setEnabled(reference);
    m_browse->setEnabled(reference);
    ShowMembers();
}

void CJwkImportSettingDialog::Browse() {
    // Keeps the other choices and any typed path, since a successful pick ends in ShowMembers,
    // which rewrites the controls.
    ReadControls();
    QWidget* owner = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : this;
    CQK2FileDialog dialog(true, owner);
    dialog.SetFilter(CQK2FileDialog::kFilterJwc);
    dialog.SelectFilter(CQK2FileDialog::kFilterJwc);
    dialog.SetTitle(LoadResString(kIdsJwkBrowseTitle));
    if (dialog.DoModal() == 1 && dialog.GetPathCount() == 1) {
        // Cut to the limit of the edit field, so that the member and the text shown stay equal.
        m_referencePath = dialog.GetPathName(0).left(kMaxPathLength);
        ShowMembers();
    }
}

void CJwkImportSettingDialog::accept() {
    ReadControls();
    // The path is checked only where it will be used. A folder fails isFile as an absent file
    // does, and the dialog then stays open with the focus on the path for correction.
    if ((m_layerMode == 1 || m_useReference) && !QFileInfo(m_referencePath).isFile()) {
        platform::MessageBox::Warning(this, LoadResString(kIdsJwkNoReferenceFile));
        m_path->setFocus();
        return;
    }
    QDialog::accept();
}
