/*
 * Creates the help button and the bottom button row of a sheet. The button joins its box under
 * HelpRole, so a press arrives as the box's helpRequested signal. MakeSheetButtonRow gives help a
 * box of its own, which keeps it at the left edge, apart from OK and Cancel.
 */
#include "panels/DialogHelpButton.h"

#include "platform/Application.h"
#include "platform/CommandTarget.h"
#include "platform/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kIdHelpButton = 57670;
// The application's "Help Topics" command.
constexpr platform::CommandId kIdHelpIndex = 57666;

}  // namespace

QPushButton* AddDialogHelpButton(QDialogButtonBox* buttons) {
    auto* help = new QPushButton(QIcon(QStringLiteral(":/icons/404-0.svg")), QString(), buttons);
    help->setObjectName(QString::number(kIdHelpButton));
    help->setAutoDefault(false);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, buttons, [buttons] {
        // The application object is looked up at each press. Without one the cast gives null, and
        // that case ends in the same message as a command that is not handled.
        auto* target = dynamic_cast<platform::CommandTarget*>(platform::Application::Current());
        if (target == nullptr || !target->OnCommand(kIdHelpIndex)) {
            platform::MessageBox::NotAvailable(buttons->window());
        }
    });
    return help;
}

QHBoxLayout* MakeSheetButtonRow(QDialog* sheet, QWidget* middle) {
    auto* helpBox = new QDialogButtonBox(sheet);
    QPushButton* help = AddDialogHelpButton(helpBox);
    help->setFixedWidth(26);
    helpBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    buttons->setObjectName(QStringLiteral("Buttons"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    // The row is created without a parent; the caller must add it to the sheet's layout, which
    // then takes ownership.
    auto* row = new QHBoxLayout;
    row->addWidget(helpBox);
    if (middle != nullptr) {
        row->addSpacing(15);
        row->addWidget(middle);
    }
    row->addStretch();
    row->addWidget(buttons);
    return row;
}
