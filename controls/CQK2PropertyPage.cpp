#include "controls/CQK2PropertyPage.h"

#include "platform/LoadResString.h"

#include <QDialog>
#include <QLayout>

CQK2PropertyPage::CQK2PropertyPage() = default;

CQK2PropertyPage::CQK2PropertyPage(unsigned templateId, unsigned captionId)
    : m_templateId(templateId), m_captionId(captionId) {}

CQK2PropertyPage::~CQK2PropertyPage() = default;

QString CQK2PropertyPage::GetCaption() const {
    return m_captionId != 0 ? LoadResString(m_captionId) : QString();
}

bool CQK2PropertyPage::CreatePage(QDialog* parent) {
    if (parent == nullptr || m_created) {
        return false;
    }
    setParent(parent, Qt::Widget);
    if (!CreateControls()) {
        DestroyPage();
        return false;
    }
    m_created = true;
    ResetInitialized();
    Initialize();
    return true;
}

void CQK2PropertyPage::DestroyPage() {
    hide();
    // Children first: the layout may manage some of them.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    delete layout();
    // Out of the dialog, which would otherwise delete the page with itself.
    setParent(nullptr);
    m_created = false;
}

void CQK2PropertyPage::DoDataExchange(platform::DataExchange& /*dx*/) {}
