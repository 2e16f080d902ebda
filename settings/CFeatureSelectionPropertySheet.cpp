#include "settings/CFeatureSelectionPropertySheet.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsPendingPageTab = 49190,
    kIdsPendingPageText = 49191,
};

}  // namespace

CFeatureSelectionPropertySheet::CFeatureSelectionPropertySheet(const QString& caption,
                                                               QWidget* parent, int /*startPage*/)
    : QDialog(parent) {
    setWindowTitle(caption);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    auto* pending = new QWidget(m_pages);
    auto* text = new QLabel(LoadResString(kIdsPendingPageText), pending);
    text->setObjectName(QStringLiteral("PendingText"));
    text->setWordWrap(true);
    auto* pageLayout = new QVBoxLayout(pending);
    pageLayout->addWidget(text);
    pageLayout->addStretch();
    m_pages->addTab(pending, LoadResString(kIdsPendingPageTab));

    // No Apply button: the caller takes the choices only after OK.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    resize(420, 300);
}

CFeatureSelectionPropertySheet::~CFeatureSelectionPropertySheet() = default;

int CFeatureSelectionPropertySheet::SetSelectionFilter(const SelectionFilter& filter) {
    m_filterMode = filter.GetSelectionFilterMode() != 0 ? 1 : 0;
    m_choices = filter;
    return 1;
}

int CFeatureSelectionPropertySheet::DoModal() {
    m_pages->setCurrentIndex(0);
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

int CFeatureSelectionPropertySheet::GetSelectionFilter(SelectionFilter* filter) const {
    if (filter == nullptr) {
        return 0;
    }
    filter->SetSelectionFilterMode(m_filterMode != 0 ? 1 : 0);
    filter->SetFeatureFilter(*m_choices.GetFeatureFilter());
    filter->SetLayerFilter(*m_choices.GetLayerFilter());
    filter->SetDrawingFilter(*m_choices.GetDrawingFilter());
    filter->SetColorFilter(*m_choices.GetColorFilter());
    filter->SetLineTypeFilter(*m_choices.GetLineTypeFilter());
    filter->SetLineWidthFilter(*m_choices.GetLineWidthFilter());
    filter->SetAttributeFilter(*m_choices.GetAttributeFilter());
    return 1;
}
