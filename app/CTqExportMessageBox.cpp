#include "app/CTqExportMessageBox.h"

#include "app/CQK2MessageBox.h"
#include "platform/LoadResString.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUuid>

#include <algorithm>

namespace {

// "&OK"
constexpr unsigned kIdsFirstLabel = 11551;

// The box's own layout: margins, the gap between icon and text and the width
// range of the message text.
constexpr int kMargin = 16;
constexpr int kIconGap = 12;
constexpr int kMinTextWidth = 240;
constexpr int kMaxTextWidth = 520;
// The buttons below the text: the first button's fixed width, the gap above
// them and between them, and what the second button adds to its label.
constexpr int kFirstButtonWidth = 80;
constexpr int kButtonTop = 12;
constexpr int kButtonGap = 8;
constexpr int kLabelPadWidth = 50;
constexpr int kLabelPadHeight = 10;
// The focus rectangle of the painted first button lies this far inside it.
constexpr int kFocusInset = 3;

// Eight bytes of a fresh GUID read as a narrow string; the text is never shown,
// so it only has to differ from box to box and must not make a mnemonic.
QString RandomWindowText() {
    const QByteArray bytes = QUuid::createUuid().toRfc4122().right(8);
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0) {
            break;
        }
        const QChar read = QChar::fromLatin1(static_cast<char>(byte));
        const bool keep = read.isPrint() && !read.isSpace() && read != QLatin1Char('&');
        text.append(keep ? read : QChar::fromLatin1(static_cast<char>('a' + byte % 26)));
    }
    return text;
}

int TextFlags(const QWidget* widget, const QStyleOption& option) {
    const bool underline =
        widget->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, widget) != 0;
    return Qt::AlignCenter | Qt::TextSingleLine |
           (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

}  // namespace

CTqExportMessageBox::CTqExportMessageBox(QWidget* parent)
    : QDialog(parent), m_firstLabel(LoadResString(kIdsFirstLabel)) {
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The user may select the path to copy it; Enter there answers as the first button.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFocusPolicy(Qt::ClickFocus);
    m_text->installEventFilter(this);
}

CTqExportMessageBox::~CTqExportMessageBox() = default;

int CTqExportMessageBox::DoModal() {
    InitDialog();
    return exec();
}

// Only the buttons end this box; Esc, the close box and any default-button
// path must not.
void CTqExportMessageBox::accept() {}

void CTqExportMessageBox::reject() {}

void CTqExportMessageBox::closeEvent(QCloseEvent* event) {
    event->ignore();
}

unsigned CTqExportMessageBox::DrawTitleNumber() const {
    QRandomGenerator generator(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()));
    return generator.generate();
}

void CTqExportMessageBox::InitDialog() {
    CQK2MessageBox::ShowKindIcon(m_icon, m_iconKind);

    QString title = m_caption;
    if (!m_fileName.isEmpty()) {
        static constexpr char kBrackets[3][2] = {{'[', ']'}, {'(', ')'}, {'<', '>'}};
        const unsigned r = DrawTitleNumber() % 6;
        const QString inside = r % 2 == 1 ? QStringLiteral(" ") : QString();
        title += QLatin1Char(' ') + QLatin1Char(kBrackets[r / 2][0]) + inside + m_fileName +
                 inside + QLatin1Char(kBrackets[r / 2][1]);
    }
    setWindowTitle(title);
    m_text->setText(m_messageText);

    // A second run of the box gets new buttons, with a new random text.
    delete m_firstButton;
    delete m_secondButton;
    m_secondButton = nullptr;
    m_firstButton = new QPushButton(RandomWindowText(), this);
    m_firstButton->setObjectName(QStringLiteral("firstButton"));
    m_firstButton->installEventFilter(this);
    connect(m_firstButton, &QPushButton::clicked, this,
            [this] { OnButtonClicked(m_firstButton, kIdFirstButton); });
    if (!m_secondLabel.isEmpty()) {
        m_secondButton = new QPushButton(m_secondLabel, this);
        m_secondButton->setObjectName(QStringLiteral("secondButton"));
        // The label's mnemonic is handled with the first button's, without
        // the pointer check a shortcut's click would meet.
        m_secondButton->setShortcut(QKeySequence());
        m_secondButton->installEventFilter(this);
        connect(m_secondButton, &QPushButton::clicked, this,
                [this] { OnButtonClicked(m_secondButton, kIdSecondButton); });
    }
    for (QPushButton* button : {m_firstButton, m_secondButton}) {
        if (button != nullptr) {
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::StrongFocus);
        }
    }
    PlaceButtons();
}

void CTqExportMessageBox::PlaceButtons() {
    const QFontMetrics metrics = fontMetrics();
    const QSize firstSize = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, m_firstLabel);
    QSize secondSize;
    if (m_secondButton != nullptr) {
        secondSize = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, m_secondLabel) +
                     QSize(kLabelPadWidth, kLabelPadHeight);
    }
    const int totalWidth =
        kFirstButtonWidth + (secondSize.width() > 0 ? secondSize.width() + kButtonGap : 0);

    // The text is at least as wide as the buttons, so they never stick out on
    // the left, and at least as high as the icon, so they stay clear of it.
    const int iconSize =
        m_icon->isHidden() ? 0 : style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const int textLeft = kMargin + (iconSize > 0 ? iconSize + kIconGap : 0);
    const int textWidth = std::max(totalWidth, std::clamp(metrics.size(0, m_messageText).width(),
                                                          kMinTextWidth, kMaxTextWidth));
    const int textHeight = std::max(m_text->heightForWidth(textWidth), iconSize);
    m_text->setGeometry(textLeft, kMargin, textWidth, textHeight);
    if (iconSize > 0) {
        m_icon->setGeometry(kMargin, kMargin, iconSize, textHeight);
    }

    const QRect text = m_text->geometry();
    const int left = text.left() + text.width() / 2 - totalWidth / 2;
    const int top = text.top() + text.height() + kButtonTop;
    m_firstButton->setGeometry(left, top, kFirstButtonWidth, firstSize.height() + kLabelPadHeight);
    int right = left + kFirstButtonWidth;
    int bottom = m_firstButton->geometry().bottom() + 1;
    if (m_secondButton != nullptr) {
        m_secondButton->setGeometry(right + kButtonGap, top, secondSize.width(),
                                    secondSize.height());
        right = m_secondButton->geometry().right() + 1;
        bottom = std::max(bottom, m_secondButton->geometry().bottom() + 1);
    }
    setFixedSize(std::max(right, text.right() + 1) + kMargin, bottom + kMargin);
}

void CTqExportMessageBox::OnButtonClicked(QPushButton* button, int id) {
    // A click sent by anything but the pointer over the button is ignored.
    if (button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
        done(id);
    }
}

int CTqExportMessageBox::MnemonicAnswer(const QKeyEvent* event) const {
    if (!event->modifiers().testFlag(Qt::AltModifier)) {
        return 0;
    }
    const auto matches = [event](const QString& label) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(label);
        return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event->key());
    };
    if (matches(m_firstLabel)) {
        return kIdFirstButton;
    }
    if (m_secondButton != nullptr && matches(m_secondLabel)) {
        return kIdSecondButton;
    }
    return 0;
}

bool CTqExportMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_firstButton && event->type() == QEvent::Paint) {
        PaintFirstButton();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the mnemonics before any shortcut does.
        if (MnemonicAnswer(static_cast<QKeyEvent*>(event)) != 0) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    int answer = MnemonicAnswer(key);
    if (answer == 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !key->modifiers().testFlag(Qt::AltModifier)) {
        answer = watched == m_secondButton && m_secondButton != nullptr ? kIdSecondButton
                                                                        : kIdFirstButton;
    }
    if (answer == 0) {
        return false;
    }
    done(answer);
    return true;
}

void CTqExportMessageBox::keyPressEvent(QKeyEvent* event) {
    if (const int answer = MnemonicAnswer(event); answer != 0) {
        done(answer);
        return;
    }
    // Enter without a focused button does nothing; Esc ends in reject(), which does nothing.
    QDialog::keyPressEvent(event);
}

void CTqExportMessageBox::PaintFirstButton() {
    QPushButton* button = m_firstButton;
    QStylePainter painter(button);
    QStyleOptionButton option;
    option.initFrom(button);
    option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // The focus is shown by the own rectangle below.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect textRect = button->rect().adjusted(kFocusInset + 1, 0, -kFocusInset - 1, 0);
    const int flags = TextFlags(button, option);
    const QString shown =
        button->fontMetrics().elidedText(m_firstLabel, Qt::ElideRight, textRect.width(), flags);
    painter.drawItemText(textRect, flags, option.palette, button->isEnabled(), shown,
                         QPalette::ButtonText);

    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // Shown whenever the button has the focus, not only after keyboard use.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect = button->rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
        focus.backgroundColor = option.palette.button().color();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
