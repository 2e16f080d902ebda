#include "controls/CQK2ToolbarComboBoxButton.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>

CQK2ToolbarComboBoxButton::CQK2ToolbarComboBoxButton(unsigned commandId, int width, QObject* parent)
    : QWidgetAction(parent), m_commandId(commandId), m_width(width) {}

CQK2ToolbarComboBoxButton::~CQK2ToolbarComboBoxButton() = default;

void CQK2ToolbarComboBoxButton::SetWidth(int width) {
    m_width = width;
    if (m_combo != nullptr) {
        m_combo->setFixedWidth(width);
    }
}

bool CQK2ToolbarComboBoxButton::IsOnHorizontalBar() const {
    const auto* bar =
        m_combo != nullptr ? qobject_cast<const QToolBar*>(m_combo->parentWidget()) : nullptr;
    return bar != nullptr && bar->orientation() == Qt::Horizontal;
}

bool CQK2ToolbarComboBoxButton::Repaint() {
    if (m_combo == nullptr) {
        return false;
    }
    m_combo->repaint();
    return true;
}

QComboBox* CQK2ToolbarComboBoxButton::CreateCombo(QWidget* parent) {
    return new QComboBox(parent);
}

QWidget* CQK2ToolbarComboBoxButton::createWidget(QWidget* parent) {
    // One combo a button: the program puts each button on one bar.
    if (m_combo != nullptr) {
        return nullptr;
    }
    QComboBox* combo = CreateCombo(parent);
    if (combo == nullptr) {
        return nullptr;
    }
    m_combo = combo;
    combo->setFixedWidth(m_width);
    combo->setToolTip(toolTip());
    combo->installEventFilter(this);
    if (combo->lineEdit() != nullptr) {
        combo->lineEdit()->installEventFilter(this);
    }
    OnChangeParentWnd();
    return combo;
}

bool CQK2ToolbarComboBoxButton::eventFilter(QObject* watched, QEvent* event) {
    const bool ours = m_combo != nullptr && (watched == m_combo || watched == m_combo->lineEdit());
    if (ours && !IsOnHorizontalBar()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
            case QEvent::KeyPress:
            case QEvent::Wheel:
                return true;
            default:
                break;
        }
    }
    return QWidgetAction::eventFilter(watched, event);
}
