#include "settings/CCursorOptionsPage.h"

#include "controls/CSelectColorComboBox.h"
#include "platform/DataExchange.h"
#include "settings/ConverterPageControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsCursorColor = 52113,
    kIdsCursorSnapBoxVisible = 52114,
    kIdsCursorSnapBoxSize = 52115,
};

constexpr int kCursorMaxBoxSize = 20;

QImage PaintCursorPane(const QSize& size, const void* values) {
    return optionspage::PaintCursorPreview(
        size, *static_cast<const optionspage::CursorPreviewValues*>(values));
}

}  // namespace

CCursorOptionsPage::CCursorOptionsPage(const ColorFeatureTable* table)
    : CQK2PropertyPage(kTemplateId), m_table(table) {}

optionspage::CursorPreviewValues CCursorOptionsPage::GetPreviewValues() const {
    return {m_paperColor, m_cursorColor, m_snapBoxVisible != 0, m_snapBoxSize};
}

bool CCursorOptionsPage::CreateControls() {
    auto* form = new QFormLayout;
    CSelectColorComboBox* picker = optionspage::MakeColorPicker(this, kIdCursorColor, m_table);
    form->addRow(converterpage::MakeLabel(this, kIdsCursorColor, picker), picker);
    QCheckBox* box = converterpage::MakeCheckBox(this, kIdSnapBoxVisible, kIdsCursorSnapBoxVisible);
    form->addRow(box);
    QSlider* size = optionspage::MakeSlider(this, kIdSnapBoxSize, 0, kCursorMaxBoxSize);
    form->addRow(converterpage::MakeLabel(this, kIdsCursorSnapBoxSize, size), size);
    m_preview = new optionspage::PreviewPane(this, kIdPreview, &PaintCursorPane, &m_shown);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);

    connect(picker, &CSelectColorComboBox::selEndOk, this, &CCursorOptionsPage::OnControlChanged);
    connect(box, &QCheckBox::clicked, this, &CCursorOptionsPage::OnControlChanged);
    connect(size, &QSlider::valueChanged, this, &CCursorOptionsPage::OnControlChanged);
    return true;
}

void CCursorOptionsPage::OnInitDialog() {
    m_loading = true;
    UpdateData(false);
    m_loading = false;
    m_shown = GetPreviewValues();
}

void CCursorOptionsPage::OnControlChanged() {
    if (m_loading) {
        return;
    }
    UpdateData(true);
    m_shown = GetPreviewValues();
    m_preview->update();
}

void CCursorOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    optionspage::DDX_ColorPicker(dx, kIdCursorColor, m_cursorColor);
    platform::DDX_Check(dx, kIdSnapBoxVisible, m_snapBoxVisible);
    optionspage::DDX_Slider(dx, kIdSnapBoxSize, m_snapBoxSize);
}
