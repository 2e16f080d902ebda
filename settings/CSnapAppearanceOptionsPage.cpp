/*
 * Edits how a snap is marked and repaints a preview after each change. OnControlChanged is the
 * centre: it reads the controls into the members, sets which controls are enabled and copies the
 * values to m_shown, which the preview paints. The cursor part of the picture comes from m_cursor,
 * which has no control on this page. While the page is being filled, m_loading holds this handler
 * back.
 */
#include "settings/CSnapAppearanceOptionsPage.h"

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
    kIdsAppearanceMarkerVisible = 52127,
    kIdsAppearanceMarkerColor = 52128,
    kIdsAppearanceMarkerSize = 52129,
    kIdsAppearanceToolTip = 52130,
};

constexpr int kAppearanceMaxMarkerSize = 20;

// Adapts the painter to the pane's untyped callback. The pointer must lead to a SnapPreviewValues,
// as &m_shown in CreateControls does.
QImage PaintSnapPane(const QSize& size, const void* values) {
    return optionspage::PaintSnapPreview(
        size, *static_cast<const optionspage::SnapPreviewValues*>(values));
}

}  // namespace

CSnapAppearanceOptionsPage::CSnapAppearanceOptionsPage(const ColorFeatureTable* table)
    : CQK2PropertyPage(kTemplateId), m_table(table) {}

// The order of the values has to match the fields of SnapPreviewValues, since nothing names them
// here.
optionspage::SnapPreviewValues CSnapAppearanceOptionsPage::GetPreviewValues() const {
    return {m_cursor, m_snapMarkerVisible != 0, m_snapMarkerColor, m_snapMarkerSize,
            m_snapToolTipVisible != 0};
}

bool CSnapAppearanceOptionsPage::CreateControls() {
    auto* form = new QFormLayout;
    QCheckBox* visible =
        converterpage::MakeCheckBox(this, kIdMarkerVisible, kIdsAppearanceMarkerVisible);
    form->addRow(visible);
    CSelectColorComboBox* picker = optionspage::MakeColorPicker(this, kIdMarkerColor, m_table);
    form->addRow(converterpage::MakeLabel(this, kIdsAppearanceMarkerColor, picker), picker);
    QSlider* size = optionspage::MakeSlider(this, kIdMarkerSize, 0, kAppearanceMaxMarkerSize);
    form->addRow(converterpage::MakeLabel(this, kIdsAppearanceMarkerSize, size), size);
    QCheckBox* tip = converterpage::MakeCheckBox(this, kIdToolTipVisible, kIdsAppearanceToolTip);
    form->addRow(tip);
    // The pane is given the address of m_shown, so assigning to that member and calling update is
    // enough to change the picture.
    m_preview = new optionspage::PreviewPane(this, kIdPreview, &PaintSnapPane, &m_shown);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);

    connect(visible, &QCheckBox::clicked, this, &CSnapAppearanceOptionsPage::OnControlChanged);
    connect(picker, &CSelectColorComboBox::selEndOk, this,
            &CSnapAppearanceOptionsPage::OnControlChanged);
    // Unlike clicked, valueChanged is also sent when code moves the slider, which is why
    // OnInitDialog needs m_loading.
    connect(size, &QSlider::valueChanged, this, &CSnapAppearanceOptionsPage::OnControlChanged);
    connect(tip, &QCheckBox::clicked, this, &CSnapAppearanceOptionsPage::OnControlChanged);
    return true;
}

void CSnapAppearanceOptionsPage::OnInitDialog() {
    // Without the flag, moving the slider would read all controls back in the middle of loading.
    // The tooltip box is filled after the slider, so m_snapToolTipVisible would be overwritten by
    // the box's old state.
    m_loading = true;
    UpdateData(false);
    m_loading = false;
    // The changes ignored during loading are made up for by one call that sets the enabled states
    // and the first picture.
    OnControlChanged();
}

void CSnapAppearanceOptionsPage::OnControlChanged() {
    if (m_loading) {
        return;
    }
    UpdateData(true);
    const bool visible = m_snapMarkerVisible != 0;
    // Colour and size matter only for a visible marker; the tooltip box is independent and stays
    // enabled.
    for (const int id : {kIdMarkerColor, kIdMarkerSize}) {
        if (QWidget* control = findChild<QWidget*>(QString::number(id))) {
            control->setEnabled(visible);
        }
    }
    m_shown = GetPreviewValues();
    m_preview->update();
}

void CSnapAppearanceOptionsPage::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Check(dx, kIdMarkerVisible, m_snapMarkerVisible);
    optionspage::DDX_ColorPicker(dx, kIdMarkerColor, m_snapMarkerColor);
    optionspage::DDX_Slider(dx, kIdMarkerSize, m_snapMarkerSize);
    platform::DDX_Check(dx, kIdToolTipVisible, m_snapToolTipVisible);
}
