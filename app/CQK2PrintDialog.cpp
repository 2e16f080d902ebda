/*
 * Asks for a printer, its paper and the number of copies, and can also end with a request for page
 * setup or the preview. RunModal loads the device's values into the widgets and members, where
 * they are edited without touching the device. OK and the two extra buttons go through EndWith,
 * which writes the choices to device and setting before closing; reject writes nothing and only
 * reports whether the printer was changed. The answer is m_extraResult, as QDialog itself tells
 * just accepted from rejected.
 */
#include "app/CQK2PrintDialog.h"

#include "app/CQK2PageSetupDialog.h"
#include "app/PrinterSupport.h"
#include "core/tqplot/PlotDevice.h"
#include "platform/LoadResString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

enum StringId : unsigned {
    kIdsClose = 10116,
    kIdsPrinter = 49901,
    kIdsTitle = 49924,
    kIdsCopies = 49925,
    kIdsProperties = 49926,
    kIdsPageSetup = 49927,
    kIdsPreview = 49923,
};

constexpr int kMaxCopies = 999;

using Result = CQK2PageSetupDialog::Result;
constexpr int kResultOk = Result::kResultOk;
constexpr int kResultCancel = Result::kResultCancel;
constexpr int kResultPreview = Result::kResultPreview;
constexpr int kResultPageSetup = Result::kResultPageSetup;
constexpr int kResultPrinterChangedCancel = Result::kResultPrinterChangedCancel;

}  // namespace

CQK2PrintDialog::CQK2PrintDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QString::number(kIdPrinter));
    auto* properties = new QPushButton(LoadResString(kIdsProperties), this);
    properties->setObjectName(QString::number(kIdProperties));
    // Keeps Return for the OK button; the two extra buttons get the same treatment below.
    properties->setAutoDefault(false);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QString::number(kIdCopies));
    m_copies->setRange(1, kMaxCopies);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printer, 1);
    printerRow->addWidget(properties);
    auto* form = new QFormLayout;
    auto* printerLabel = new QLabel(LoadResString(kIdsPrinter), this);
    printerLabel->setBuddy(m_printer);
    form->addRow(printerLabel, printerRow);
    form->addRow(LoadResString(kIdsCopies), m_copies);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    // OnPrinterChanged replaces this text, and RunModal puts it back for the next run.
    m_cancelText = m_cancelButton->text();
    m_pageSetupButton = new QPushButton(LoadResString(kIdsPageSetup), this);
    m_pageSetupButton->setObjectName(QString::number(kIdPageSetup));
    m_previewButton = new QPushButton(LoadResString(kIdsPreview), this);
    m_previewButton->setObjectName(QString::number(kIdPreview));
    for (QPushButton* button : {m_pageSetupButton, m_previewButton}) {
        button->setAutoDefault(false);
        // The action role raises neither accepted nor rejected, so these buttons need the click
        // handlers connected below.
        buttons->addButton(button, QDialogButtonBox::ActionRole);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // accept and reject are virtual, so these connections reach the overrides of this class.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This signal comes from the user only, so filling the list in RunModal doesn't count as a
    // change. Picking the same printer again does.
    connect(m_printer, &QComboBox::activated, this, &CQK2PrintDialog::OnPrinterChanged);
    connect(properties, &QPushButton::clicked, this, &CQK2PrintDialog::OnProperties);
    connect(m_pageSetupButton, &QPushButton::clicked, this, [this] { EndWith(kResultPageSetup); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { EndWith(kResultPreview); });
}

// RunModal doesn't reset the copies, so a second run starts with the last count.
int CQK2PrintDialog::GetCopies() const {
    return m_copies->value();
}

int CQK2PrintDialog::RunModal() {
    m_printerChanged = false;
    m_extraResult = 1;
    m_cancelButton->setText(m_cancelText);
    const QString current = m_device != nullptr ? m_device->GetPrinterName() : QString();
    m_printer->clear();
    m_printer->addItems(printersupport::PrinterNames());
    // A name that isn't in the list gives -1, which becomes 0 and selects the first printer.
    m_printer->setCurrentIndex(std::max(0, m_printer->findText(current)));
    // Without a device the paper comes from the setting and the orientation is portrait.
    m_paper = m_device != nullptr ? m_device->GetPaperSize() : m_setting.GetPaperType();
    m_orientation = m_device != nullptr ? m_device->GetPaperOrientation() : PlotDevice::kPortrait;
    m_pageSetupButton->setVisible(m_showPageSetup);
    m_previewButton->setVisible(m_showPreview);
    exec();
    return m_extraResult;
}

void CQK2PrintDialog::OnPrinterChanged() {
    // Cancel now leaves the new choice behind: it says Close.
    m_cancelButton->setText(LoadResString(kIdsClose));
    // Makes reject answer kResultPrinterChangedCancel (103) instead of kResultCancel (2).
    m_printerChanged = true;
}

// Works on a temporary printer set up from the current choices. Accepted values go into the
// members only and reach the device through ReadPrinter.
void CQK2PrintDialog::OnProperties() {
    QPrinter printer;
    printersupport::ConfigurePrinter(printer, m_printer->currentText(), m_paper, m_orientation);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        printersupport::ReadPrinterPaper(printer, m_paper, m_orientation);
    }
    // Runs whichever way the properties dialog ended, so opening it already counts as a change.
    OnPrinterChanged();
}

void CQK2PrintDialog::ReadPrinter() {
    if (m_device == nullptr) {
        return;
    }
    m_device->SetPrinterName(m_printer->currentText());
    m_device->SetPaperSize(m_paper);
    m_device->SetPaperOrientation(m_orientation);
    // The setting is filled from the device after the writes, so both agree on what the device
    // holds. Any orientation but portrait becomes landscape. Without a device the setting isn't
    // changed either.
    m_setting.SetPaperType(m_device->GetPaperSize());
    m_setting.SetOrientType(m_device->GetPaperOrientation() != PlotDevice::kPortrait
                                ? kPaperOrientLandscape
                                : kPaperOrientPortrait);
}

void CQK2PrintDialog::EndWith(int result) {
    ReadPrinter();
    m_extraResult = result;
    // The base class must be named: the virtual accept would lead back here with kResultOk and
    // never end.
    QDialog::accept();
}

void CQK2PrintDialog::accept() {
    EndWith(kResultOk);
}

void CQK2PrintDialog::reject() {
    // Set before the base call ends exec, since RunModal returns it right afterwards. Escape and
    // closing the window come through here too.
    m_extraResult = m_printerChanged ? kResultPrinterChangedCancel : kResultCancel;
    QDialog::reject();
}
