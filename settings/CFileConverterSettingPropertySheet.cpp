/*
 * Runs a modal dialog of tabbed property pages with one extra check box in its button row. Pages
 * are added first, then DoModal opens the start page and maps the dialog's result to an OK or
 * Cancel id. Tab changes pass through OnPageChanged, and the check box is copied back to
 * m_showFlag only on an accepted OK, so Cancel leaves the flag as it was.
 */
#include "settings/CFileConverterSettingPropertySheet.h"

#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/PropertyPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsShowAtConvert = 10203;

}  // namespace

CFileConverterSettingPropertySheet::CFileConverterSettingPropertySheet(const QString& title,
                                                                       QWidget* parent,
                                                                       int startPage)
    : QDialog(parent), m_startPage(startPage) {
    setWindowTitle(title);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Pages"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnPageChanged(index); });

    // The help button on the left, the check box beside it, then OK and
    // Cancel; the sheet has no Apply.
    m_showCheck = new QCheckBox(LoadResString(kIdsShowAtConvert), this);
    m_showCheck->setObjectName(QString::number(kIdShowCheckBox));
    QHBoxLayout* bottom = MakeSheetButtonRow(this, m_showCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
}

CFileConverterSettingPropertySheet::~CFileConverterSettingPropertySheet() {
    // A page left in the tabs would be deleted with them as a child widget; unparenting leaves its
    // deletion to its owner. Pages already destroyed read as null here.
    for (const QPointer<platform::PropertyPage>& page : m_pages) {
        if (page != nullptr) {
            m_tabs->removeTab(m_tabs->indexOf(page));
            page->setParent(nullptr);
        }
    }
}

void CFileConverterSettingPropertySheet::AddPage(platform::PropertyPage* page,
                                                 const QString& caption) {
    m_pages.append(page);
    // Adding the first tab emits currentChanged, which would switch to a page before DoModal runs.
    const QSignalBlocker blocker(m_tabs);
    m_tabs->addTab(page, caption);
}

int CFileConverterSettingPropertySheet::DoModal() {
    // With three tabs, a start page of -1 or 3 falls back to 0.
    const int start = m_startPage >= 0 && m_startPage < m_tabs->count() ? m_startPage : 0;
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(start);
    }
    // The blocked signal announced no page, so the first switch is made by hand, with -1 as no
    // previous page.
    m_currentPage = -1;
    OnPageChanged(m_tabs->currentIndex());
    m_showCheck->setChecked(m_showFlag != 0);
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CFileConverterSettingPropertySheet::OnPageChanged(int index) {
    platform::SwitchPropertyPage(*m_tabs, m_currentPage, index);
}

void CFileConverterSettingPropertySheet::accept() {
    // Returning early keeps the dialog open and m_showFlag unchanged.
    if (!platform::CanCloseWithCurrentPropertyPage(*m_tabs)) {
        return;
    }
    m_showFlag = m_showCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}
