/*
 * Lets the user pick one name from a list and hands back its index. AddSlotName collects the names
 * and the caller sets m_selection, both before exec(), which fills the combo and runs the dialog.
 * accept() writes the chosen index to m_selection, while Cancel leaves the preselection there, so
 * the result of exec() has to be checked first.
 */
#include "settings/CViewControlSettingDialog.h"

#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsViewSlotTitle = 52300;
constexpr unsigned kIdsViewSlotLabel = 52301;

}  // namespace

CViewControlSettingDialog::CViewControlSettingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsViewSlotTitle));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(kIdSlotCombo));
    m_combo->setMinimumContentsLength(24);
    auto* form = new QFormLayout;
    form->addRow(LoadResString(kIdsViewSlotLabel), m_combo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CViewControlSettingDialog::~CViewControlSettingDialog() = default;

void CViewControlSettingDialog::AddSlotName(const QString& name) {
    m_names.append(name);
}

int CViewControlSettingDialog::exec() {
    // The names stay in m_names between runs; without clearing, a second run would list them
    // twice.
    m_combo->clear();
    m_combo->addItems(m_names);
    // A preselection beyond the list leaves the combo without a choice.
    m_combo->setCurrentIndex(m_selection < 0 ? 0 : m_selection < m_names.size() ? m_selection : -1);
    return QDialog::exec();
}

void CViewControlSettingDialog::accept() {
    // Stored before the base class closes the dialog, so the value is ready when exec() returns.
    m_selection = m_combo->currentIndex();
    QDialog::accept();
}
