/*
 * Asks for a style name in an editable list and keeps the dialog open until the name is usable or
 * the user cancels. The caller sets the known names and a proposal first, since exec rebuilds the
 * list from them on each run. On OK, accept checks the text and stores it for GetName.
 */
#include "settings/CRegisterSettingStyleDialog.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CRegisterSettingStyleDialog::CRegisterSettingStyleDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(51600));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LoadResString(51601), this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(kIdName));
    m_combo->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as if it were a stored
    // style.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumWidth(250);
    // The line edit and the completer exist only once the combo box is editable, so setEditable
    // has to come first.
    m_combo->lineEdit()->setMaxLength(kMaxNameLength);
    // Completing "thin" to "Thin" would overwrite a style the user did not
    // name; only a name spelt alike completes.
    m_combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    layout->addWidget(m_combo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRegisterSettingStyleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

CRegisterSettingStyleDialog::~CRegisterSettingStyleDialog() = default;

int CRegisterSettingStyleDialog::exec() {
    m_combo->clear();
    m_combo->addItems(m_names);
    // MatchFixedString ignores case, so the proposal "thin" selects an existing "Thin". A proposal
    // that matches nothing leaves the field empty.
    const int proposed =
        m_proposal.isEmpty() ? -1 : m_combo->findText(m_proposal, Qt::MatchFixedString);
    m_combo->setCurrentIndex(proposed);
    if (proposed < 0) {
        m_combo->setEditText(QString());
    }
    return QDialog::exec();
}

void CRegisterSettingStyleDialog::accept() {
    const QString name = m_combo->currentText();
    if (name.isEmpty()) {
        platform::MessageBox::Show(this, LoadResString(10370), QString(),
                                   platform::mb::kIconWarning);
        m_combo->setFocus();
        return;
    }
    // Names differing only in case count as the same here, so typing "thin" asks about "Thin". The
    // second button is the default, and any answer but Yes returns to the dialog with the text
    // kept.
    for (const QString& existing : m_names) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0 &&
            platform::MessageBox::Show(this, LoadResString(10371).arg(name), QString(),
                                       platform::mb::kYesNo | platform::mb::kIconWarning |
                                           platform::mb::kDefButton2) != platform::kIdYes) {
            return;
        }
    }
    // Set after both checks have passed; Cancel leaves the name of an earlier run.
    m_name = name;
    QDialog::accept();
}
