#include "app/CTextEditDialog.h"

#include "app/CQK2App.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/ParameterHistory.h"
#include "commands/framework/TextParameterItem.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum StringId : unsigned {
    kIdsOkTip = 10391,
    kIdsTitle = 49460,
    kIdsRecentTexts = 49461,
};

// The k-th recorded text of history, empty when it has none there.
QString RecordedText(const QK2Command::ParameterHistory& history, int k) {
    const auto* item =
        dynamic_cast<const QK2Command::TextParameterItem*>(history.GetAt(QK2Command::kItemText, k));
    QString text;
    if (item != nullptr) {
        item->GetText(text);
    }
    return text;
}

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CTextEditDialog::CTextEditDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsTitle));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QString::number(kIdText));
    // Enter makes a new line (Ctrl+Enter is OK); Tab leaves the edit.
    m_edit->setTabChangesFocus(true);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { OnTextChange(); });

    m_recentTexts = new QPushButton(LoadResString(kIdsRecentTexts), this);
    m_recentTexts->setObjectName(QString::number(kIdRecentTexts));
    m_recentTexts->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTextEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTextEditDialog::reject);

    auto* recentRow = new QHBoxLayout;
    recentRow->addStretch();
    recentRow->addWidget(m_recentTexts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(recentRow);
    layout->addWidget(buttons);
    resize(420, 260);

    // Ctrl+Enter is OK wherever the focus is.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    m_edit->setFocus();
}

CTextEditDialog::~CTextEditDialog() = default;

int CTextEditDialog::DoModal() {
    InitDialog();
    return exec();
}

void CTextEditDialog::InitDialog() {
    m_ok->setToolTip(LoadResString(kIdsOkTip));
    if (const CQK2App* app = CQK2App::GetCurrent()) {
        const SystemEnvironment* options = app->GetSystemEnvironment();
        if (options != nullptr && options->GetImeStateSaveEnabled()) {
            m_imeOpen = options->GetImeState();
        }
    }
    delete m_menu;
    m_menu = nullptr;
    if (m_history != nullptr) {
        m_menu = new QMenu(this);
        const int count = std::min(m_history->GetCount(QK2Command::kItemText), kRecentTextCount);
        for (int k = 0; k < count; ++k) {
            QString label = RecordedText(*m_history, k);
            // Shown as typed, not as a mnemonic.
            label.replace(QLatin1Char('&'), QStringLiteral("&&"));
            m_menu->addAction(label)->setData(kIdFirstRecentText + static_cast<unsigned>(k));
        }
        connect(m_menu, &QMenu::triggered, this, [this](QAction* entry) {
            OnInsertRecentText(static_cast<int>(entry->data().toUInt() - kIdFirstRecentText));
        });
    }
    m_recentTexts->setMenu(m_menu);
    m_recentTexts->setEnabled(m_history != nullptr);
    m_edit->setPlainText(m_text);
    OnTextChange();
}

void CTextEditDialog::OnTextChange() {
    m_text = m_edit->toPlainText();
    m_ok->setEnabled(m_allowEmpty || !m_text.isEmpty());
}

void CTextEditDialog::OnInsertRecentText(int index) {
    if (m_history == nullptr || index < 0 || index >= m_history->GetCount(QK2Command::kItemText)) {
        return;
    }
    m_edit->insertPlainText(RecordedText(*m_history, index));
    m_edit->setFocus();
}

void CTextEditDialog::accept() {
    m_text = m_edit->toPlainText();
    if (m_text.isEmpty() && !m_allowEmpty) {
        return;
    }
    if (m_history != nullptr) {
        // The history passes over empty and overlong texts itself.
        QK2Command::TextParameterItem item;
        item.SetText(m_text);
        m_history->AddValue(item);
    }
    done(platform::kIdOk);
}

void CTextEditDialog::reject() {
    done(platform::kIdCancel);
}

void CTextEditDialog::done(int result) {
    // The edit may still have the focus, and lose it only once hidden.
    OnTextKillFocus();
    QDialog::done(result);
    SaveImeState();
}

bool CTextEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (IsEnterKey(key->key()) && key->modifiers().testFlag(Qt::ControlModifier)) {
            // As a posted OK: the key has been handled before the dialog
            // closes.
            QMetaObject::invokeMethod(this, &CTextEditDialog::accept, Qt::QueuedConnection);
            return true;
        }
    }
    if (watched == m_edit) {
        switch (event->type()) {
            case QEvent::FocusIn:
                OnTextSetFocus();
                break;
            case QEvent::FocusOut:
                OnTextKillFocus();
                break;
            case QEvent::InputMethod:
            case QEvent::KeyPress:
                WatchInputMethod(*event);
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Qt can neither switch an input method's conversion on or off nor ask
// whether it is on. The edit asks for it through its hints (a closed input
// method prefers Latin input), and the state is read from what arrives: text
// being composed means the input method is on, a printable key that comes
// straight through means it is off.
void CTextEditDialog::OnTextSetFocus() {
    m_seenImeOpen = -1;
    m_edit->setInputMethodHints(m_imeOpen ? Qt::ImhNone : Qt::ImhPreferLatin);
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        input->update(Qt::ImHints);
    }
}

void CTextEditDialog::OnTextKillFocus() {
    if (m_seenImeOpen != -1) {
        m_imeOpen = m_seenImeOpen == 1;
    }
}

void CTextEditDialog::WatchInputMethod(const QEvent& event) {
    if (event.type() == QEvent::InputMethod) {
        if (!static_cast<const QInputMethodEvent&>(event).preeditString().isEmpty()) {
            m_seenImeOpen = 1;
        }
        return;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!key.text().isEmpty() && key.text().front().isPrint() && (key.modifiers() & chords) == 0) {
        m_seenImeOpen = 0;
    }
}

void CTextEditDialog::SaveImeState() {
    CQK2App* app = CQK2App::GetCurrent();
    const SystemEnvironment* options = app != nullptr ? app->GetSystemEnvironment() : nullptr;
    if (options == nullptr || !options->GetImeStateSaveEnabled() ||
        options->GetImeState() == m_imeOpen) {
        return;
    }
    SystemEnvironment changed = *options;
    changed.SetImeState(m_imeOpen);
    app->ApplySystemEnvironment(changed);
}
