#include "panels/DialogHelpButton.h"

#include "platform/Application.h"
#include "platform/CommandTarget.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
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
        auto* target = dynamic_cast<platform::CommandTarget*>(platform::Application::Current());
        if (target == nullptr || !target->OnCommand(kIdHelpIndex)) {
            platform::MessageBox::NotAvailable(buttons->window());
        }
    });
    return help;
}
