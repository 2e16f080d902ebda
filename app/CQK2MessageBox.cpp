/*
 * Builds a question box with four buttons and runs it modally. The setters only store the icon
 * kind, caption and text; DoModal copies them into the widgets through InitDialog and then enters
 * exec, so they have to be set before DoModal. Each button ends the box through done with its own
 * code, and exec returns that code to the caller.
 */
#include "app/CQK2MessageBox.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// "Yes to &All"
constexpr unsigned kIdsYesToAll = 49010;

}  // namespace

CQK2MessageBox::CQK2MessageBox(QWidget* parent) : QDialog(parent) {
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setWordWrap(true);
    // Plain text shows a message containing something like "<b>" literally; the label's automatic
    // mode could take it for markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(QDialogButtonBox::Yes);
    yes->setObjectName(QStringLiteral("yesButton"));
    QPushButton* yesToAll =
        buttons->addButton(LoadResString(kIdsYesToAll), QDialogButtonBox::YesRole);
    yesToAll->setObjectName(QStringLiteral("yesToAllButton"));
    QPushButton* no = buttons->addButton(QDialogButtonBox::No);
    no->setObjectName(QStringLiteral("noButton"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    yes->setDefault(true);

    // The buttons are connected one by one because Yes and Yes to All share a role, so the button
    // box's accepted signal could not tell them apart.
    connect(yes, &QPushButton::clicked, this, [this] { done(platform::kIdYes); });
    connect(yesToAll, &QPushButton::clicked, this, [this] { done(kIdYesToAll); });
    connect(no, &QPushButton::clicked, this, [this] { done(platform::kIdNo); });
    connect(cancel, &QPushButton::clicked, this, &CQK2MessageBox::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // Keeps the box at the layout's size hint, so it refits when InitDialog changes the text or
    // hides the icon.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CQK2MessageBox::~CQK2MessageBox() = default;

int CQK2MessageBox::DoModal() {
    InitDialog();
    return exec();
}

void CQK2MessageBox::reject() {
    // Esc, the close box and Cancel all answer IDCANCEL, never "no".
    done(platform::kIdCancel);
}

// SP_CustomBase serves as the "no icon" mark: kind 2 gives the question icon, while kind 3 falls
// to default and hides the label.
void CQK2MessageBox::ShowKindIcon(QLabel* label, int kind) {
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (kind) {
        case kIconError:
            pixmap = QStyle::SP_MessageBoxCritical;
            break;
        case kIconInformation:
            pixmap = QStyle::SP_MessageBoxInformation;
            break;
        case kIconQuestion:
            pixmap = QStyle::SP_MessageBoxQuestion;
            break;
        default:
            break;
    }
    if (pixmap == QStyle::SP_CustomBase) {
        label->clear();
        label->hide();
        return;
    }
    QStyle* style = label->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, label);
    label->setPixmap(style->standardIcon(pixmap, nullptr, label).pixmap(size, size));
    // Needed because an earlier call with a kind without an icon may have hidden this label.
    label->show();
}

void CQK2MessageBox::InitDialog() {
    ShowKindIcon(m_icon, m_iconKind);
    setWindowTitle(m_caption);
    m_text->setText(m_messageText);
}
