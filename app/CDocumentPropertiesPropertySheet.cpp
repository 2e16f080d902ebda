/*
 * Builds a three-page modal sheet, fills its pages from a document and hands the edited values
 * back on request. SetDocument comes before DoModal, which picks the first page and runs the
 * dialog; ApplyTo follows when the answer was OK. The page in front at destruction is kept in a
 * file-wide variable for the next sheet.
 */
#include "app/CDocumentPropertiesPropertySheet.h"

#include "app/CFileInfoPropertyPage.h"
#include "app/CQK2Doc.h"
#include "app/CSummaryInfoPropertyPage.h"
#include "app/CUserDefinedPropertiesPropertyPage.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/PropertyPage.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsSheetCaption = 10128;
constexpr unsigned kIdsFilePage = 52402;  // then summary and user-defined

int g_rememberedPropertiesPage = 0;

}  // namespace

CDocumentPropertiesPropertySheet::CDocumentPropertiesPropertySheet(QWidget* parent, int startPage)
    : QDialog(parent), m_startPage(startPage) {
    setObjectName(QStringLiteral("DocumentPropertiesSheet"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Pages"));
    m_fileInfo = new CFileInfoPropertyPage;
    m_summary = new CSummaryInfoPropertyPage;
    m_userDefined = new CUserDefinedPropertiesPropertyPage;
    m_tabs->addTab(m_fileInfo, LoadResString(kIdsFilePage));
    m_tabs->addTab(m_summary, LoadResString(kIdsFilePage + 1));
    m_tabs->addTab(m_userDefined, LoadResString(kIdsFilePage + 2));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { OnPageChanged(index); });

    QHBoxLayout* bottom = MakeSheetButtonRow(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(bottom);
    resize(460, 440);
}

CDocumentPropertiesPropertySheet::~CDocumentPropertiesPropertySheet() {
    // The tabs are still alive here: child widgets are deleted by the base class destructor, after
    // this body.
    g_rememberedPropertiesPage = m_tabs->currentIndex();
}

int CDocumentPropertiesPropertySheet::GetRememberedPage() {
    return g_rememberedPropertiesPage;
}

void CDocumentPropertiesPropertySheet::SetDocument(const CQK2Doc* document) {
    m_fileInfo->SetDocument(document);
    if (document != nullptr) {
        m_summary->LoadFrom(document->GetDocumentProperties());
        m_userDefined->LoadFrom(document->GetDocumentProperties());
        setWindowTitle(document->GetTitle() + LoadResString(kIdsSheetCaption));
    }
}

int CDocumentPropertiesPropertySheet::DoModal() {
    const int wanted = m_startPage < 0 ? g_rememberedPropertiesPage : m_startPage;
    // With three tabs, a wanted page of 3 or more opens page 0.
    const int start = wanted >= 0 && wanted < m_tabs->count() ? wanted : 0;
    {
        // Signals are blocked because setCurrentIndex reports only a real change; OnPageChanged is
        // called by hand below, so it runs exactly once even when the start page is already in
        // front.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(start);
    }
    m_currentPage = -1;
    OnPageChanged(start);
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

int CDocumentPropertiesPropertySheet::ApplyTo(QK2DocumentProperties& properties) const {
    // The file page is read-only and has nothing to hand over.
    m_summary->SaveTo(properties);
    m_userDefined->SaveTo(properties);
    return 1;
}

void CDocumentPropertiesPropertySheet::OnPageChanged(int index) {
    platform::SwitchPropertyPage(*m_tabs, m_currentPage, index);
}

void CDocumentPropertiesPropertySheet::accept() {
    // A refusal by the page in front keeps the sheet open.
    if (platform::CanCloseWithCurrentPropertyPage(*m_tabs)) {
        QDialog::accept();
    }
}
